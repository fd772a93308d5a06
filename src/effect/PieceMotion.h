// Small steps the sparkle and picture effects share: placing a sprite or picture by its middle,
// moving it by its speed one frame, turning a picture, and starting a sprite's animation.
#pragma once

#include <cstdint>

#include "effect/EffectSprites.h"

namespace Effect {

// trunc(value + step), as the pieces move in whole pixels.
std::int32_t StepPixels(std::int32_t value, float step);

// The sprite's board at its reference point less half its size.
void PlaceSpriteByMiddle(EffectSprite& sprite, int half);
// x := trunc(x + vx), y := trunc(y + vy), then placed by its middle.
void MoveSprite(EffectSprite& sprite, int half);
// Play mode, frame 0, and the frame timer starting now.
void StartAnimation(EffectSprite& sprite, int playMode);

// The record onto its board (ApplyImage), the board then at (x - half, y - half).
void ApplyImageByMiddle(const EffectImage& image, int half);
// x := trunc(x + vx), y := trunc(y + vy); rotation := rotation + 0.01, less 360 once above 360.
void MovePicture(EffectImage& image);

}  // namespace Effect
