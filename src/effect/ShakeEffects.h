// Half a second of horizontal shaking on the scenario screen. ShakeEffect shakes one standing
// character or one picture; AllShakeEffect shakes the backgrounds and every standing-character
// layer at once, one ShakeEffect per layer that holds anything. Both are effects of kind 1 that
// draw nothing (the shaken objects draw themselves) and are not kept in saves.
//
// The position text names what to shake: a layer (its first character that is not fading out,
// or its first picture), else the object name of a character on any layer. The target is held by
// reference and looked up on the current object manager every frame, so a target deleted during
// the shake ends it (without touching the deleted object) instead of moving whatever stands at
// its address now.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effect/QuarnEffect.h"
#include "parts/Object.h"

namespace Parts {
class ObjectManager;
}  // namespace Parts

namespace Effect {

class ShakeEffect : public QuarnEffect {
public:
    // Updates the shake lasts; after the last the target stands at its rest position again.
    static constexpr int Frames = 30;
    // The first frame's offset in pixels; each frame shrinks it by a third of a pixel.
    static constexpr int Amplitude = 10;

    ShakeEffect() = default;
    // Finds the target on the current object manager and notes its rest position.
    void Load() override;
    // Puts a target that still stands on the layers back at its rest position.
    void Unload() override;
    // Moves the target to rest x plus this frame's offset (frames 0, 2, 4 ... to the left).
    void Update() override;
    void Draw() override {}
    // True without a target, once the target has gone, and from the 30th frame on (the target is
    // then put back at its rest position).
    bool IsFinished() override;

    // The offset of a frame, before it is truncated toward zero: -10, +9.67, -9.33, +9 ...
    static double OffsetOf(int frame);

    bool HasTarget() const { return static_cast<bool>(target_); }
    bool IsTargetGone() const { return targetGone_ != 0; }
    int GetFrame() const { return frame_; }
    int GetRestX() const { return restX_; }
    int GetRestY() const { return restY_; }
    double GetOffset() const { return offset_; }

private:
    // The target while it still stands on a layer of the current object manager; null otherwise.
    Parts::Object* Resolve() const;
    // Places the target (a character or a picture) at (x, y).
    void Place(Parts::Object* target, int x, int y) const;

    std::int32_t restX_ = 0;
    std::int32_t restY_ = 0;
    double offset_ = 0.0;
    std::int32_t frame_ = 0;
    std::int32_t targetGone_ = 0;
    // A Parts::Character or a Parts::BoardImages; empty when nothing was found.
    Parts::ObjectRef target_;
};

class AllShakeEffect : public QuarnEffect {
public:
    // The layers shaken, in the order their shakes are made.
    static constexpr int LayerCount = 11;
    static const char* const Layers[LayerCount];

    AllShakeEffect() = default;
    // Deletes the shakes still running (Unload, which always comes first, already put their
    // targets back).
    ~AllShakeEffect() override;

    // One shake for each layer of the table that holds an object, in table order.
    void Load() override;
    // Unloads and deletes every shake.
    void Unload() override;
    // Each shake's frame; a shake that has finished is unloaded and deleted.
    void Update() override;
    void Draw() override {}
    // True once no shake is left (at once on a screen with nothing on the shaken layers).
    bool IsFinished() override { return shakes_.empty(); }

    // In creation order; owned, not listed with the effect manager.
    const std::vector<std::unique_ptr<ShakeEffect>>& GetShakes() const { return shakes_; }

private:
    std::vector<std::unique_ptr<ShakeEffect>> shakes_;
};

}  // namespace Effect
