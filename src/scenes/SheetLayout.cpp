/*
 * Turns one row of a static layout table into a finished button: name and place first, then three
 * images cut from the same sheet, then the normal image shown and the listener attached.
 */
#include "scenes/SheetLayout.h"

#include "constants/SystemSounds.h"
#include "control/Button.h"

namespace Scenes {

std::unique_ptr<Control::Button> MakeSheetButton(const SheetButton& row, const std::string& sheet,
                                                 Control::QuarnControl::IControlListener* listener) {
    auto button = std::make_unique<Control::Button>();
    button->SetCommandName(row.name);
    button->SetName(row.name);
    button->SetX(row.x);
    button->SetY(row.y);
    button->SetWidth(row.width);
    button->SetHeight(row.height);
    if (row.sound) button->SetClickSound(Constants::SE_003);
    Control::Button::SetNormalImage(button.get(), sheet, row.width, row.height, row.normal.x, row.normal.y, false,
                                    row.upsideDown);
    Control::Button::SetHoverImage(button.get(), sheet, row.width, row.height, row.hover.x, row.hover.y, false,
                                   row.upsideDown);
    Control::Button::SetPressedImage(button.get(), sheet, row.width, row.height, row.pressed.x, row.pressed.y, false,
                                     row.upsideDown);
    button->ShowNormalImage();
    // With a null listener nothing is attached here; the caller can still add one to the returned
    // button.
    if (listener) button->AddListener(listener);
    return button;
}

}  // namespace Scenes
