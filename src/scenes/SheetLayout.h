// Rows of the screens' static layout tables that cut from one sheet: a piece of picture (its size,
// its cell on the sheet, where it goes) and a button (its place and size, the cells of its normal,
// hover and pressed images, whether they are drawn upside down, whether it clicks).
#pragma once

#include <memory>
#include <string>

#include "control/QuarnControl.h"

namespace Control {
class Button;
}

namespace Scenes {

struct SheetPiece {
    int width;
    int height;
    int cellX;
    int cellY;
    int x;
    int y;
};

struct SheetButton {
    const char* name;
    int x;
    int y;
    int width;
    int height;
    platform::Point normal;
    platform::Point hover;
    platform::Point pressed;
    bool upsideDown;
    bool sound;  // "Ｓ_se_003" on a click
};

// A button of the row cut from the sheet at its three cells, named and commanded by the row's
// name, showing its normal image, reporting to the listener. The caller places it.
std::unique_ptr<Control::Button> MakeSheetButton(const SheetButton& row, const std::string& sheet,
                                 Control::QuarnControl::IControlListener* listener);

}  // namespace Scenes
