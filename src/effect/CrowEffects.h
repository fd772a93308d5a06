// Flocks of animated crows. The gathering brings 30 crows in from the four edges of the screen
// toward its middle, fading out as they come, one after another; it ends when every crow has
// stopped in the middle. The scattering bursts 25 crows upward from a standing picture in random
// directions at one speed for the whole flock; they fade out and the effect ends after 64 frames.
// The sheets face right: a crow flying left is mirrored. Each crow is placed by its animator's
// position, its middle less half the sheet's own cell (one sheet serves both flocks, so neither
// takes a fixed cell size), with its board at (0, 0) and scale 1.
//
// A crow whose animation or sheet cannot be read draws nothing and counts as stopped.
#pragma once

#include <cstdint>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"
#include "platform/geometry.h"

namespace Effect {

// The crows' sheets, picked by rand() mod 3.
inline constexpr const char* kCrowAnimations[3] = {"Crow01", "Crow02", "Crow03"};

// "カラス集合": kind 1, updated and drawn by the effect manager over the scene; reads neither
// position nor argument.
class CrowEffect : public QuarnEffect {
public:
    static constexpr int CrowCount = 30;
    // Frames a crow's path to the target is cut into.
    static constexpr float Steps = 50.0f;
    // Alpha lost per frame from 255: the 50th step leaves it just below 0, shown as 0.
    static constexpr float FadeStep = 5.1f;

    CrowEffect();
    ~CrowEffect() override;

    void Load() override;
    void Unload() override;
    // The crows in list order. A crow still waiting lowers its delay and ends the pass: each crow
    // starts once the delays of all before it have run out. A started crow moves, animates and
    // fades until it reaches the stop rectangle, where it stops.
    void Update() override;
    void Draw() override;
    // True when every crow has stopped in the rectangle.
    bool IsFinished() override;

    int GetTargetX() const { return targetX_; }
    int GetTargetY() const { return targetY_; }
    const platform::Rect& GetStopRect() const { return stop_; }
    // Each crow keeps its middle (refX, refY), vx, vy, alpha and delay.
    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::int32_t targetX_ = 0;
    std::int32_t targetY_ = 0;
    platform::Rect stop_;
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

// "カラス散開": kind 0, on layer 16 of the scenario screen; reads only the position, the layer
// name of the standing picture the crows burst from (at y 360). An empty position makes no crows.
class CrowFlyEffect : public QuarnEffect {
public:
    static constexpr int CrowCount = 25;
    static constexpr int StartY = 360;
    static constexpr float FadeStep = 4.0f;

    CrowFlyEffect();
    ~CrowFlyEffect() override;

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    // True when every crow has faded out (also when there are none).
    bool IsFinished() override;

    // The flock's speed in pixels per frame (14 to 17), 0 before Load.
    int GetSpeed() const { return speed_; }
    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::int32_t speed_ = 0;
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

}  // namespace Effect
