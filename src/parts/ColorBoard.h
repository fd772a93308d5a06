// A plain coloured rectangle as tall as the screen that fades in or out by 32 a frame. A board
// fading out deletes itself (deferred) at the end of the pass in which it reaches alpha 0.
#pragma once

#include <cstdint>

#include "drawing/BoardHandle.h"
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
    // Where its top-left corner is drawn.
    void SetPosition(std::int32_t atX, std::int32_t atY) {
        x = atX;
        y = atY;
    }
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    // Shown, FadingIn or FadingOut.
    std::int32_t GetState() const { return state; }
    void SetState(std::int32_t next) { state = next; }
    // The board, which the object deletes; SetBoard takes over one made elsewhere (a test's
    // board without a device) in place of CreateBoard's.
    Drawing::TextureBoard* GetBoard() const { return board.get(); }
    void SetBoard(Drawing::TextureBoard* made) { board.reset(made); }

private:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t state = Shown;
    Drawing::BoardHandle board;
};

}  // namespace Parts
