// The hit animations: one sprite-sheet animation played once over the standing picture that the
// effect's position names, and then gone. The blow and the slash are centred on (X, 256) at twice
// their cell's size, the explosion hangs from the top of the screen centred on X, where X is the
// x of the standing-picture layer (StandingLayerX). Kind 0: they stand on layer 16 of the scenario
// screen, which updates and draws them; the argument is not read.
//
// The animation plays each of its frames once and vanishes instead of showing its first frame
// again; the effect is finished in that frame. An empty position makes no sprite, and a sprite
// whose animation or sheet cannot be read ends at once, so the effect never waits on a picture
// that is not there.
#pragma once

#include <cstdint>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"

namespace Effect {

class HitEffect : public QuarnEffect {
public:
    // A sprite's step: playing, or ended (faded out, play mode stopped).
    enum SpriteState : std::int32_t { Playing = 0, Ended = 3 };

    // What a hit animation shows and where.
    struct Look {
        const char* animation;
        int width;      // cell width used to centre the board on X
        int boardY;     // the board's y
        float scale;    // the board's scale, about its middle
        float alpha;    // 0 to 255
    };

    explicit HitEffect(const Look& look);
    ~HitEffect() override;

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    // True when every sprite has ended (also when there is none).
    bool IsFinished() override;

    const Look& GetLook() const { return look_; }
    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    Look look_;
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

// "攻撃ヒット殴る": a blow, "attack_w" (128 x 128 cells) at twice its size, alpha 200.
class AttackEffect : public HitEffect {
public:
    static constexpr Look kLook{"attack_w", 128, 256 - 64, 2.0f, 200.0f};
    AttackEffect() : HitEffect(kLook) {}
};

// "攻撃ヒット斬る": a slash, "cut" (256 x 256 cells) at twice its size, alpha 200.
class CutEffect : public HitEffect {
public:
    static constexpr Look kLook{"cut", 256, 256 - 128, 2.0f, 200.0f};
    CutEffect() : HitEffect(kLook) {}
};

// "ベルナ爆発": an explosion, "bomb" (128 wide) at its own size from the top of the screen, opaque.
class BernaBombEffect : public HitEffect {
public:
    static constexpr Look kLook{"bomb", 128, 0, 1.0f, 255.0f};
    BernaBombEffect() : HitEffect(kLook) {}
};

}  // namespace Effect
