#include "scenes/SheetLayout.h"

#include "constants/SystemSounds.h"
#include "control/Button.h"

namespace Scenes {

Control::Button* MakeSheetButton(const SheetButton& spec, const std::string& sheet,
                                 Control::QuarnControl::IControlListener* listener) {
    auto* button = new Control::Button();
    button->commandName = spec.name;
    button->SetName(spec.name);
    button->x = spec.x;
    button->y = spec.y;
    button->width = spec.width;
    button->height = spec.height;
    if (spec.sound) button->clickSound = Constants::SE_003;
    Control::Button::SetNormalImage(button, sheet, spec.width, spec.height, spec.normal.x, spec.normal.y, false,
                                    spec.upsideDown);
    Control::Button::SetHoverImage(button, sheet, spec.width, spec.height, spec.hover.x, spec.hover.y, false,
                                   spec.upsideDown);
    Control::Button::SetPressedImage(button, sheet, spec.width, spec.height, spec.pressed.x, spec.pressed.y, false,
                                     spec.upsideDown);
    button->currentImage = button->normalImage;
    if (listener) button->AddListener(listener);
    return button;
}

}  // namespace Scenes
