// The heart-shaped bruise ("ハート型のアザ", kind 1): twenty sparkles start one by one from a ring
// of points around the screen and converge on its middle, while a large pale heart shrinks to its
// size and brightens; once it has settled a red heart fades in over it, holds, then grows and
// fades away, and the effect ends. It reads neither position nor argument.
//
// Sparkles ("LoveUp02", 64 x 64 cells) are placed by their middle from the moment they are made.
// Both hearts are 256 x 256 boards whose corner stands at (384, 160), so that, scaled about their
// middle, they are centred on (512, 288). Missing pictures or a missing animation show nothing;
// the hearts keep their timetable, so the effect ends after its 113 frames all the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"
#include "platform/geometry.h"

namespace Effect {

class HeartEffect : public QuarnEffect {
public:
    // Sparkle steps: waiting, moving toward the middle, fading, done.
    enum SparkleState : std::int32_t { SparkleWaiting = 0, SparkleFading = 1, SparkleMoving = 2, SparkleDone = 4 };
    // Heart steps: appearing, holding, leaving, done (the red heart waits in Done until the pale
    // one settles).
    enum HeartState : std::int32_t { HeartAppearing = 0, HeartLeaving = 1, HeartHolding = 3, HeartDone = 4 };

    static constexpr int SparkleCount = 20;
    static constexpr int SparkleHalf = 32;
    // Frames a sparkle moves before it fades.
    static constexpr int MovingFrames = 30;
    static constexpr int HeartSize = 256;
    static constexpr int MiddleX = 512;
    static constexpr int MiddleY = 288;
    static constexpr int HoldFrames = 30;
    static constexpr std::int32_t Finished = 4;
    static const char* const SparkleAnimation;  // "LoveUp02"

    // The sparkles' start points, picked as rand() mod 12.
    static const platform::Point Ring[12];
    // Full paths of the two pictures under the texture folder.
    static std::string PaleHeartPath();
    static std::string RedHeartPath();

    ~HeartEffect() override;

    void Load() override;
    // The sparkles, then both hearts.
    void Unload() override;
    void Update() override;
    // Every sparkle, then the pale heart, then the red heart.
    void Draw() override;
    bool IsFinished() override { return finishMarker_ == Finished; }

    const std::vector<std::unique_ptr<EffectSprite>>& GetSparkles() const { return sparkles_; }
    const EffectImage* GetPaleHeart() const { return pale_.get(); }
    const EffectImage* GetRedHeart() const { return red_.get(); }

private:
    void UpdateSparkle(EffectSprite& s);
    void UpdatePale();
    void UpdateRed();

    std::vector<std::unique_ptr<EffectSprite>> sparkles_;
    EffectImagePtr pale_;
    EffectImagePtr red_;
    std::int32_t finishMarker_ = 0;
};

}  // namespace Effect
