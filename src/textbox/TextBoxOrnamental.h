// The click-wait ornament of a text box: a looping animation at the window's edge that shows the
// play mode (normal, auto, skipping), and the click-wait icon shown when the page is fully shown
// and the story waits for the player. Embedded in the box, built by its Load, and updated and
// drawn by the box under the window's slide.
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
    TextBoxOrnamental();
    virtual ~TextBoxOrnamental();

    void Build(TextBox* box);
    void Release();
    void Update();
    void Draw(const Drawing::Matrix* parent);

    std::int32_t currentIndex = 0;
    std::int32_t animate = 0;
    TextBox* owner = nullptr;
    std::vector<std::unique_ptr<Animator>> animations;
    BoardImages icon;
};

}  // namespace Parts
