// What the fading windows (monologue, phone, backlog viewer) share: the fade step, the skip test,
// the panel's frame pieces and the speaker their pages are logged under.
#pragma once

#include <cstdint>

namespace Scenario {
class PlayFields;
}

namespace Parts {

class TextBox;

// The speaker the monologue and phone pages are logged under.
extern const char* const MONOLOGUE_SPEAKER;
// Alpha change per frame of a fade: 43 frames from 0 to 255 and back.
inline constexpr int WINDOW_FADE_STEP = 6;

// The conductor runs in one of the skip modes.
bool IsSkipping(const Scenario::PlayFields* conductor);

// One frame of a fade: coming in (1) raises the alpha and ends shown (0) at 255, going out (2)
// lowers it and ends hidden (3) at 0. True when the fade in ended this frame.
bool StepFade(std::int32_t& windowState, std::uint8_t& windowAlpha);

// The monologue panel's frame: top and bottom edges, the title plate, then (the viewer only)
// the viewer's close hint, then the two side ornaments.
void AddMonologueFrame(TextBox& box, bool closeHint);

}  // namespace Parts
