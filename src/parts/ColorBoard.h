// A plain coloured rectangle as tall as the screen that fades in or out by 32 a frame. A board
// fading out deletes itself (deferred) at the end of the pass in which it reaches alpha 0.
#pragma once

#include <cstdint>

#include "parts/Object.h"

namespace Drawing {
class TextureBoard;
struct Matrix;
}  // namespace Drawing

namespace Parts {

class ColorBoard : public Object {
public:
    enum State { Shown = 0, FadingIn = 1, FadingOut = 2 };

    ColorBoard() = default;
    ~ColorBoard() override;

    void Unload() override;
    void Update() override;
    void Draw() override;
    void Draw(const Drawing::Matrix* parent);

    // An untextured white board, width x 576, alpha 255.
    void CreateBoard(int width);
    void SetBlack();
    std::uint8_t GetAlpha() const;
    void SetAlpha(std::uint8_t alpha);

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t state = Shown;
    Drawing::TextureBoard* board = nullptr;
};

}  // namespace Parts
