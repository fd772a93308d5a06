/*
 * Each builder creates a part on the heap, sets it up while still owning it, then moves it into
 * the TextBox it was given. From then on the box owns the part, so the button pointers handed back
 * are only borrowed. The Skip and Auto pair goes through the shared button builder before being
 * registered with the box. FollowSlide runs later, over whatever buttons the box holds at that
 * moment.
 */
#include "textbox/WindowParts.h"

#include <memory>

#include "control/Button.h"
#include "parts/BoardImages.h"
#include "parts/BoardOps.h"
#include "parts/ColorBoard.h"
#include "parts/Resources.h"
#include "textbox/TextBox.h"

namespace Parts::WindowParts {

std::string AdvSheet() { return Resources::TextureFolder() + "ADV\\ADV_a00.png"; }

std::string AdvPanelSheet() { return Resources::TextureFolder() + "ADV\\ADV_02.png"; }

void AddPiece(TextBox& box, const std::string& sheet, int x, int y, int sourceX, int sourceY, int width,
              int height) {
    auto piece = std::make_unique<BoardImages>();
    piece->LoadImage(sheet);
    piece->AddFrame(sourceX, sourceY, width, height, 0);
    piece->SetPosition(x, y);
    box.AddWindowPiece(std::move(piece));
}

Control::Button* AddButton(TextBox& box, const std::string& sheet, const ButtonLayout& layout, bool flashOnClick,
                           Control::QuarnControl::IControlListener* listener) {
    auto button = std::make_unique<Control::Button>();
    button->SetFlashOnClick(flashOnClick ? 1 : 0);
    button->SetPosition({layout.x, layout.y});
    button->SetWidth(layout.width);
    button->SetHeight(layout.height);
    if (layout.clickSound) button->SetClickSound(layout.clickSound);
    Control::Button::SetNormalImage(button.get(), sheet, layout.width, layout.height, layout.normalX, layout.normalY);
    Control::Button::SetHoverImage(button.get(), sheet, layout.width, layout.height, layout.hoverX, layout.hoverY);
    Control::Button::SetPressedImage(button.get(), sheet, layout.width, layout.height, layout.pressedX, layout.pressedY);
    // Only disabledX decides, and 0 counts as a real sheet column, so a layout without this image
    // needs a negative disabledX.
    if (layout.disabledX >= 0) Control::Button::SetDisabledImage(button.get(), sheet, layout.disabledX, layout.disabledY);
    if (listener) {
        button->SetCommandName(layout.name);
        button->AddListener(listener);
    }
    return box.AddButton(std::move(button));
}

void AddPanel(TextBox& box) {
    auto panel = std::make_unique<ColorBoard>();
    panel->SetPosition(92, 0);
    panel->CreateBoard(840);
    panel->SetAlpha(128);
    box.AddColorBoard(std::move(panel));
}

void AddSkipAndAuto(TextBox& box, Control::QuarnControl::IControlListener* listener) {
    // Skip's normal, hover and pressed images are stacked 24 apart (y 80, 104, 128), one button
    // height; Auto's lie side by side 64 apart (x 784, 848, 912), one button width.
    static const ButtonLayout skip{"Skip", 944, 344, 64, 24, 960, 80, 960, 104, 960, 128, 168, 440, "Ｓ_se_003"};
    static const ButtonLayout autoPlay{"Auto", 944, 384, 64, 24, 784, 152, 848, 152, 912, 152, 168, 464, "Ｓ_se_003"};
    const std::string sheet = AdvSheet();
    Control::Button* skipButton = AddButton(box, sheet, skip, false, listener);
    Control::Button* autoButton = AddButton(box, sheet, autoPlay, false, listener);
    box.SetModeButtons(skipButton, autoButton);
}

void FollowSlide(TextBox& box) {
    for (const std::unique_ptr<Control::Button>& button : box.GetButtons()) {
        // The slide is passed as the whole offset, not added to the previous one, so repeated
        // calls do not accumulate.
        button->SetOffsetX(box.GetSlideX());
        button->SetOffsetY(box.GetSlideY());
    }
}

}  // namespace Parts::WindowParts
