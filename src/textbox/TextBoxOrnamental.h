// The click-wait ornament of a text box: a looping animation at the window's edge that shows the
// play mode (normal, auto, skipping), and the click-wait icon shown when the page is fully shown
// and the story waits for the player. Embedded in the box, built by its Load, and updated and
// drawn by the box under the window's slide. Its state is its own: the windows place it and switch
// its animation through calls, tests read it through const queries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "parts/BoardImages.h"

namespace Drawing {
struct Matrix;
}

namespace Parts {

class Animator;
class TextBox;

class TextBoxOrnamental {
public:
    // The mode animations' frame files (below the texture folder's animation folder) and the
    // click-wait icon's sheet (below the texture folder).
    static constexpr int AnimationCount = 4;
    static const char* const AnimationNames[AnimationCount];
    static constexpr const char* IconSheet = "ADV\\ADV_a00.png";

    TextBoxOrnamental();
    // Release, then the members.
    virtual ~TextBoxOrnamental();

    // Makes the mode animations that load ("sam_00", "sam_02", "sam_03", "sam_04" in this order;
    // a missing one is left out and the later ones move down an index) and the click-wait icon;
    // the box is the owner whose conductor and page the ornament reads.
    void Build(TextBox* box);
    // Every animation and the icon's board released.
    void Release();
    // The animation of the owner's play mode steps; the icon steps only while it shows.
    void Update();
    // The animation of the play mode, then the icon while the conductor waits for the player
    // (text or key wait) on a fully shown page.
    void Draw(const Drawing::Matrix* parent);
    // Vertex alpha of every animation and of the icon (windows that fade draw with their alpha).
    void SetAlpha(std::uint8_t alpha);
    // Position of every animation.
    void SetPosition(int x, int y);
    // Position of the click-wait icon.
    void SetIconPosition(int x, int y);

    // The index of the animation that shows the owner's play mode.
    std::int32_t GetCurrentIndex() const { return currentIndex; }
    // 1: the play mode's animation steps and draws; 0: none does (the phone window's).
    std::int32_t GetAnimate() const { return animate; }
    void SetAnimate(std::int32_t value) { animate = value; }
    const std::vector<std::unique_ptr<Animator>>& GetAnimations() const { return animations; }
    const BoardImages& GetIcon() const { return icon; }

private:
    std::int32_t currentIndex = 0;
    std::int32_t animate = 0;
    TextBox* owner = nullptr;
    std::vector<std::unique_ptr<Animator>> animations;
    BoardImages icon;
};

}  // namespace Parts
