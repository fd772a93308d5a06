/*
 * Holds the fade arithmetic, skip test and frame layout shared by the fading windows. The window
 * owns its state and alpha and passes them by reference to StepFade once per frame.
 */
#include "textbox/FadeWindow.h"

#include "scenario/PlayFields.h"
#include "textbox/TextBox.h"
#include "textbox/WindowParts.h"

namespace Parts {

const char* const MONOLOGUE_SPEAKER = "monologue";

bool IsSkipping(const Scenario::PlayFields* conductor) {
    return conductor && (conductor->GetMode() == Scenario::ModeSkipRead || conductor->GetMode() == Scenario::ModeSkipAll);
}

// The sum is made in int because a byte would wrap. From 0, 42 steps reach 252 and the 43rd gives
// 258, cut to 255; from 255, 42 steps leave 3 and the next is cut to 0. In the other states
// nothing changes.
bool StepFade(std::int32_t& windowState, std::uint8_t& windowAlpha) {
    if (windowState == TextBox::ComingIn) {
        const int v = windowAlpha + WINDOW_FADE_STEP;
        windowAlpha = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        if (windowAlpha == 255) {
            windowState = TextBox::Shown;
            return true;
        }
    } else if (windowState == TextBox::GoingOut) {
        const int v = windowAlpha - WINDOW_FADE_STEP;
        windowAlpha = static_cast<std::uint8_t>(v < 0 ? 0 : v);
        if (windowAlpha == 0) windowState = TextBox::Hidden;
    }
    return false;
}

void AddMonologueFrame(TextBox& box, bool closeHint) {
    const std::string panel = WindowParts::AdvPanelSheet();
    const std::string sheet = WindowParts::AdvSheet();
    // Each edge is two strips that meet: 92 + 480 = 572, where the 360 wide one starts.
    WindowParts::AddPiece(box, panel, 92, 24, 0, 0, 480, 8);
    WindowParts::AddPiece(box, panel, 572, 24, 0, 8, 360, 8);
    WindowParts::AddPiece(box, panel, 92, 544, 0, 0, 480, 8);
    WindowParts::AddPiece(box, panel, 572, 544, 0, 8, 360, 8);
    WindowParts::AddPiece(box, panel, 98, 1, 0, 16, 192, 24);
    if (closeHint) WindowParts::AddPiece(box, panel, 825, 556, 192, 16, 96, 16);
    WindowParts::AddPiece(box, sheet, 99, 394, 800, 200, 64, 160);
    WindowParts::AddPiece(box, sheet, 98, 466, 864, 200, 56, 88);
}

}  // namespace Parts
