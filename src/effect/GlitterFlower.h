// A spray of small animated sparkles from one point, marking what the player can click. While it
// emits, every frame a random number of sparkles is born at the point and flies off in a random
// direction, fading out over 51 frames as it goes. It is an effect of kind 1 that never finishes
// by itself: its owner either updates and draws it, or lists it with the effect manager. A burst
// the manager owns stays listed, idle once stopped, until the effects are cleared or its user
// takes it back (RemoveEffect) and deletes it, as the Skinship notice does once it has faded.
//
//     flower.SetOrigin(0, {x, y});   // sheet and centre point
//     flower.SetState(GlitterFlower::Emitting);
//     ...
//     flower.SetState(GlitterFlower::Stopping);   // idle once the last sparkle is gone
//
// Random choices come from Utility::Random. Construction reseeds it from the program clock.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "effect/QuarnEffect.h"
#include "parts/BoardImages.h"
#include "platform/region.h"

namespace Effect {

class GlitterFlower;

// One sparkle: its animation on a board of its sheet, drawn with its top-left at (x, y). It is the
// flower's own working record: the flower that bears it sets, moves, fades and deletes it, and
// everyone else reads it through its const queries.
class Glitter {
public:
    Glitter() = default;
    // Unloads the animation.
    ~Glitter();
    Glitter(const Glitter&) = delete;
    Glitter& operator=(const Glitter&) = delete;

    const Parts::BoardImages& GetImage() const { return image; }
    float GetVelocityX() const { return velocityX; }
    float GetVelocityY() const { return velocityY; }
    float GetX() const { return x; }
    float GetY() const { return y; }
    std::int32_t GetSheet() const { return sheet; }
    // A sparkle drawn where a test wants it, whatever way and fade it was born with.
    void SetVelocityForTest(float perFrameX, float perFrameY) {
        velocityX = perFrameX;
        velocityY = perFrameY;
    }
    void SetAlphaForTest(std::uint8_t alpha) { image.SetAlpha(alpha); }

private:
    friend class GlitterFlower;

    // The animation's own position stays (0, 0); the sparkle is drawn translated by (x, y).
    Parts::BoardImages image;
    float velocityX = 0.0f;  // pixels per frame
    float velocityY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t sheet = 0;
};

class GlitterFlower : public QuarnEffect {
public:
    // The sparkle sprite's size; callers centre sparkles on a point with it.
    static constexpr int SpriteWidth = 64;
    static constexpr int SpriteHeight = 64;
    static constexpr int SheetCount = 3;
    // Frames a sparkle lives: its alpha falls from 255 by FadeStep each frame.
    static constexpr int FadeStep = 5;
    // Display time of every animation frame.
    static constexpr int FrameMs = 200;

    enum State : std::int32_t { Emitting = 0, Idle = 1, Stopping = 2 };

    GlitterFlower();
    ~GlitterFlower() override;

    // Sheet index (0 to 2) of the sparkles born from now on, and the point they are born around:
    // their top-left is the centre less half the sprite. Emission does not start.
    void SetOrigin(int sheet, const platform::Point& centre);
    void SetState(int state) { state_ = state; }
    int GetState() const { return state_; }
    // Sparkles born per frame while emitting are 0 to maximum - 1 (none for 1 or less).
    void SetMaximumPerFrame(int maximum) { maximumPerFrame_ = maximum; }
    // Base speed in pixels per frame; each sparkle flies at about 0.5 to 1.5 times it.
    void SetSpeed(float speed) { speed_ = speed; }

    void Load() override {}
    // Deletes every sparkle at once.
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    // The sheet image of an index, under the texture folder ("" outside 0 to 2).
    static std::string SheetPath(int sheet);
    // Animations a sheet offers (0 outside 0 to 2).
    static int AnimationCount(int sheet);
    // The rectangles of the sheet image an animation shows, in order, each for FrameMs; empty
    // for a sheet or animation outside the table.
    static std::vector<platform::Cell> Frames(int sheet, int animation);

    float GetOriginX() const { return originX_; }
    float GetOriginY() const { return originY_; }
    int GetMaximumPerFrame() const { return maximumPerFrame_; }
    float GetSpeed() const { return speed_; }
    int GetSheet() const { return sheet_; }
    // In birth order.
    const std::list<std::unique_ptr<Glitter>>& GetSparkles() const { return sparkles_; }

private:
    void Birth();

    float originX_ = 0.0f;
    float originY_ = 0.0f;
    std::int32_t state_ = Idle;
    std::int32_t maximumPerFrame_ = 5;
    std::int32_t sheet_ = 0;
    float speed_ = 2.0f;
    std::list<std::unique_ptr<Glitter>> sparkles_;
};

}  // namespace Effect
