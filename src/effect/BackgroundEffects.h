// Effects on a picture that already stands on the scenario screen (as a rule the background): the
// position text names its layer and the first image there is the one worked on. Both are kind 1
// and draw nothing themselves.
//
// BackgroundFadeEffect starts the image's own fade: with the argument "in" (exactly; "In" fades
// out) from alpha 0 up, with any other argument from 255 down, 5 a frame, so 51 frames. The
// image fades with its layer; the effect only waits for that fade to end, or for the image to
// go. It is kept in saves, and a loaded save starts the fade again on whatever image is then the
// first on that layer.
//
// GaussEffect blurs the image's texture once, in its first frame: every pixel becomes the mean of
// the 5 x 5 pixels around it that lie inside the picture (the alpha stays). The texture itself
// changes, so every board showing the same file shows the blur until the texture is released.
// Only the top-left 1024 x 576 texels are worked on, or the whole texture when it is smaller: the
// blur never reads or writes outside the texture.
#pragma once

#include <cstdint>

#include "effect/QuarnEffect.h"
#include "parts/Object.h"

namespace Parts {
class BoardImages;
}  // namespace Parts

namespace Effect {

class BackgroundFadeEffect : public QuarnEffect {
public:
    static constexpr int FadeStep = 5;

    // Takes the layer's first image on the scenario screen's objects (the current object
    // manager's when no scenario screen is registered) and starts its fade. An image without a
    // picture has nothing to fade and is left alone.
    void Load() override;
    void Unload() override {}
    // Drops the image once it has left the current object manager's layers.
    void Update() override;
    void Draw() override {}
    // True without an image, once it has gone or lost its picture, and once its fade has ended.
    bool IsFinished() override;

    bool HasTarget() const { return static_cast<bool>(target_); }

private:
    Parts::BoardImages* Resolve() const;

    Parts::ObjectRef target_;
};

class GaussEffect : public QuarnEffect {
public:
    // The blurred area at most: the screen.
    // The window is (2 * Radius + 1) pixels square.
    static constexpr int Radius = 2;

    void Load() override {}
    void Unload() override {}
    // Blurs the first image of the position's layer on the current object manager; nothing for
    // an empty position, a layer without an image, or an image without a texture.
    void Update() override;
    void Draw() override {}
    // Done in one frame.
    bool IsFinished() override { return true; }

    // The blur of the top-left width x height pixels of B, G, R, A texels rows `pitch` bytes
    // apart: each colour byte becomes the integer mean of the window's pixels inside that area,
    // read from a copy so every pixel is computed from the unblurred picture. Alpha is kept.
    static void Blur(std::uint8_t* texels, int width, int height, int pitch);
};

}  // namespace Effect
