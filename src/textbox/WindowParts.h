// Building blocks the message windows share: still frame pieces and buttons cut from a sheet, the
// half-transparent panel, and the Skip and Auto buttons of the monologue and phone windows.
#pragma once

#include <cstdint>
#include <string>

#include "control/QuarnControl.h"

namespace Control {
class Button;
}

namespace Parts {

class TextBox;

namespace WindowParts {

// The sheet every window cuts from, and the monologue panel's sheet (texture folder included).
std::string AdvSheet();
std::string AdvPanelSheet();

// A piece showing one held frame (source x, y, width x height) of the sheet at (x, y), appended
// to the box's window pieces. A missing sheet leaves the piece without a board.
void AddPiece(TextBox& box, const std::string& sheet, int x, int y, int sourceX, int sourceY, int width,
              int height);

struct ButtonLayout {
    const char* name;
    int x, y, width, height;
    int normalX, normalY, hoverX, hoverY, pressedX, pressedY;
    // -1: no disabled image.
    int disabledX, disabledY;
    // Null: no click sound.
    const char* clickSound;
};

// Builds the button from the sheet and appends it to the box's buttons. The command name is set
// and the listener added only when a listener is given.
Control::Button* AddButton(TextBox& box, const std::string& sheet, const ButtonLayout& layout, bool flashOnClick,
                           Control::QuarnControl::IControlListener* listener);

// The monologue panel: a white untextured board of 840 x 576 at (92, 0) with alpha 128.
void AddPanel(TextBox& box);

// The Skip and Auto buttons of the monologue and phone windows (no click flash), made the box's
// mode buttons.
void AddSkipAndAuto(TextBox& box, Control::QuarnControl::IControlListener* listener);

// Every button's offset follows the window's slide.
void FollowSlide(TextBox& box);

}  // namespace WindowParts
}  // namespace Parts
