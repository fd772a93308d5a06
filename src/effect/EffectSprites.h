// The two small records the animation and particle effects are built from, and the placement of an
// effect at a standing picture.
//
// An effect sprite is a sprite-sheet animation (a Parts::Animator) that moves, fades and waits; an
// effect image is one picture on a board that moves, turns, grows and fades. An effect owns its
// sprites and images: it makes them in Load and releases them in Unload (which always comes before
// the effect is deleted). A sprite whose animation or sheet cannot be read has no board and shows
// nothing (CanPlay is false), and an effect that waits for its sprites to end counts it as ended;
// an image whose picture cannot be read has a null board, and drawing or moving it does nothing,
// so an effect with a missing file draws nothing instead of failing.
//
// A sprite's motion values (reference point, velocity, alpha, delay, state, scale) are its own:
// the effect moves them through the sprite's calls (StepReference moves the point by the
// velocity, CountDownDelay counts a wait down) and tests read them through const queries. An
// image record is the effect's plain working record, written field by field.
//
// Random numbers of these effects come from Utility::Random (0 to 32767); "rand() mod n" in a
// comment is Utility::Random::Next() % n.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parts/Animator.h"

namespace Drawing {
class TextureBoard;
}  // namespace Drawing

namespace Effect {

// The x of the standing-picture layer a position names, as the scenario places characters there
// (layers 3 to 13); any other layer, and a name that is no layer, gives the middle of the screen.
int StandingLayerX(int layer);
int StandingLayerX(const std::string& position);

// The texture folder's "Effect\" + folder + file: where the effects' pictures live.
std::string EffectPicturePath(const std::string& folderAndFile);

class EffectSprite : public Parts::Animator {
public:
    // True when the animation was read and its sheet gives a board: it can show and advance.
    bool CanPlay() const { return board != nullptr && GetFrameCount() > 0; }

    // The effect that owns the sprite places, scales, tints and fades its board; null without a
    // sheet.
    using Parts::Animator::GetBoard;
    Drawing::TextureBoard* GetBoard() { return board.get(); }

    // Reference point; the animator's own position stays the drawing offset.
    std::int32_t GetRefX() const { return refX; }
    std::int32_t GetRefY() const { return refY; }
    void SetReference(std::int32_t atX, std::int32_t atY) {
        refX = atX;
        refY = atY;
    }
    // Pixels per frame.
    float GetVx() const { return vx; }
    float GetVy() const { return vy; }
    void SetVelocity(float perFrameX, float perFrameY) {
        vx = perFrameX;
        vy = perFrameY;
    }
    // One frame of its straight motion: refX := trunc(refX + vx), refY := trunc(refY + vy), as
    // the pieces move in whole pixels.
    void StepReference();
    // The alpha the effect fades; ApplySpriteAlpha puts it on the board.
    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    // Frames to wait (or counted, as the effect uses it).
    std::int32_t GetDelay() const { return delay; }
    void SetDelay(std::int32_t frames) { delay = frames; }
    // delay := delay - 1; gives the new delay.
    std::int32_t CountDownDelay() { return --delay; }
    // The effect's own state of the sprite (its enum).
    std::int32_t GetState() const { return state; }
    void SetState(std::int32_t value) { state = value; }
    // The scale the effect gave the sprite (SetSpriteScale keeps its board's the same), kept here
    // too so that a sprite without a board still falls and wraps at its depth.
    float GetScale() const { return scale; }
    // The sprite's scale and its board's (the board scales about its middle).
    void SetScale(float value);

private:

    std::int32_t refX = 0;
    std::int32_t refY = 0;
    float vx = 0.0f;
    float vy = 0.0f;
    float alpha = 0.0f;
    std::int32_t delay = 0;
    std::int32_t state = 0;
    float scale = 1.0f;
};

// A new sprite playing the animation "Animation\" + name + ".frm" of the texture folder, appended
// to the list (also when its file is missing: it then cannot play).
// The list owns it; the sprite is given back as a reference.
EffectSprite* MakeSprite(std::vector<std::unique_ptr<EffectSprite>>& sprites, const std::string& animation);
// Each sprite's animator draws its current cell, in list order.
void DrawSprites(const std::vector<std::unique_ptr<EffectSprite>>& sprites);
// Unloads and deletes every sprite (their boards go back to the board manager) and empties the list.
void ReleaseSprites(std::vector<std::unique_ptr<EffectSprite>>& sprites);
// The board's alpha := trunc(alpha), clamped to 0..255; nothing without a board.
void ApplySpriteAlpha(EffectSprite& sprite);
// trunc(alpha) clamped to 0..255: a value that fades just below 0 shows as 0, never wraps round
// to an opaque byte.
std::uint8_t EffectAlpha(float alpha);
// Plays the animation from its first frame, counting its time from now, in the play mode
// (Parts::Animator::Looping or Once).
void StartSprite(EffectSprite& sprite, int playMode);
// Stops moving and animating: play mode stopped, frame 0, last change 0.
void StopSprite(EffectSprite& sprite);
// The sprite's scale and its board's (the board scales about its middle, and the animator's
// position with it).
void SetSpriteScale(EffectSprite& sprite, float scale);
// The board's top-left; nothing without a board.
void PlaceSpriteBoard(EffectSprite& sprite, int x, int y);
// The y below which a sprite of that scale has left the bottom of the screen in its own scaled
// space: 576 / scale.
float ScaledScreenBottom(float scale);

struct EffectImage {
    // The image's own (EffectImagePtr gives it back with the record); null when the picture is
    // missing.
    Drawing::TextureBoard* board = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float vx = 0.0f;
    float vy = 0.0f;
    float rotation = 0.0f;
    float scale = 1.0f;
    float targetScale = 1.0f;
    float alpha = 255.0f;
    std::int32_t counter = 0;
    std::int32_t state = 0;
    // Size of the board (the picture's own size when it was made at its own size).
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Deletes a record and gives its board back to the board manager.
struct EffectImageDeleter {
    void operator()(EffectImage* image) const;
};
// The owner of an image record and its board.
using EffectImagePtr = std::unique_ptr<EffectImage, EffectImageDeleter>;

// A new record with init's fields and no board.
EffectImagePtr NewImage(const EffectImage& init);
// A new image of the picture (a full texture-folder path) stretched to width x height, with the
// record's fields as given in init pushed onto its board. The record is made also when the picture
// is missing (board null).
EffectImagePtr MakeImage(const std::string& path, int width, int height, const EffectImage& init = {});
// The same at the picture's own size, read from the image file's header; a missing or unreadable
// picture gives a record without a board and with size 0.
EffectImagePtr MakeImageAtOwnSize(const std::string& path, const EffectImage& init = {});
// The picture's own size from its file in the archives; false when it cannot be read.
bool PictureSize(const std::string& path, int& width, int& height);
// The record's x, y, scale, rotation (about z) and trunc(alpha) onto its board.
void ApplyImage(const EffectImage& image);
// Draws the board with no parent transform.
void DrawImage(const EffectImage& image);
// Gives the board back to the board manager and deletes the record; the pointer becomes null.
void ReleaseImage(EffectImagePtr& image);
void ReleaseImages(std::vector<EffectImagePtr>& images);

}  // namespace Effect
