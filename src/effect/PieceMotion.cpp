/*
 * Moves pieces in whole pixels. A sprite or picture record holds its middle point, and the board
 * gets that point less half the size. MoveSprite places the board itself, but MovePicture changes
 * only the record, so its caller must apply it afterwards.
 */
#include "effect/PieceMotion.h"

#include "parts/BoardOps.h"
#include "platform/clock.h"

namespace Effect {

std::int32_t StepPixels(std::int32_t value, float step) {
    // Float to int drops the fraction toward zero.
    return static_cast<std::int32_t>(static_cast<float>(value) + step);
}

void PlaceSpriteByMiddle(EffectSprite& sprite, int half) {
    Parts::BoardOps::SetPosition(sprite.GetBoard(), sprite.GetRefX() - half, sprite.GetRefY() - half);
}

void MoveSprite(EffectSprite& sprite, int half) {
    sprite.StepReference();
    PlaceSpriteByMiddle(sprite, half);
}

void StartAnimation(EffectSprite& sprite, int playMode) { sprite.Start(playMode, platform::clock::Now()); }

void ApplyImageByMiddle(const EffectImage& image, int half) {
    ApplyImage(image);
    Parts::BoardOps::SetPosition(image.board, image.x - half, image.y - half);
}

void MovePicture(EffectImage& image) {
    image.x = StepPixels(image.x, image.vx);
    image.y = StepPixels(image.y, image.vy);
    image.rotation += 0.01f;
    if (image.rotation > 360.0f) image.rotation -= 360.0f;
}

}  // namespace Effect
