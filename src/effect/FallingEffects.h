// Particles that drift down over the scene: confetti, roses, and black roses with black stars.
// Each sprite falls in a straight line at its own speed. Confetti and roses lie at a depth d: the
// sprite's board is scaled by 1/d and, since the drawing scales the animator's position with the
// board, a sprite at (x, y) is drawn with its cell's middle at (x / d, y / d) plus half the cell;
// it has left the bottom of the screen once y passes 576 * d (ScaledScreenBottom). All three are
// of kind 0, on layer 16 of the scenario screen, and read neither position nor argument.
//
// The confetti ends once every piece has left the screen; the roses start again above the screen
// when they leave it and never end by themselves (saves keep them). A sprite whose animation or
// sheet cannot be read draws nothing and counts as fallen out.
#pragma once

#include <cstdint>
#include <vector>

#include "effect/EffectSprites.h"
#include "effect/QuarnEffect.h"

namespace Effect {

// "紙ふぶき": 150 tinted pieces of "kami01" or "kami02" at depths 1 to 5.
class PaperEffect : public QuarnEffect {
public:
    static constexpr int PieceCount = 150;
    // The pieces' vertex colours (0xAARRGGBB): red, green, blue, yellow, cyan, magenta.
    static constexpr std::uint32_t kColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                  0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    static constexpr const char* kAnimations[2] = {"kami01", "kami02"};

    PaperEffect();
    ~PaperEffect() override;

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    // True when every piece is below the screen.
    bool IsFinished() override;

    // Each piece keeps x, y (refX, refY), vx, vy and its depth's scale.
    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

// "バラ": 20 roses at depths 3 to 6 falling to the lower left, started again above the screen,
// further right, once they leave it.
class RoseEffect : public QuarnEffect {
public:
    static constexpr int RoseCount = 20;
    static constexpr const char* kAnimations[3] = {"薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04"};

    RoseEffect();
    ~RoseEffect() override;

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

// "ファリエ歌": 30 black roses and black stars, each waiting up to 90 frames before it falls, and
// started again at the top once it leaves the screen. Each sprite's board stays at its start
// point; the fall moves the animator's position, which the board's scale shrinks, so the drawn
// middle of a falling sprite is the start point plus half the cell plus scale * (x, y).
class RoseBlackEffect : public QuarnEffect {
public:
    static constexpr int SpriteCount = 30;
    // Picked by rand() mod 4; the last two are stars.
    static constexpr const char* kAnimations[4] = {"rose_black_01", "rose_black_02", "hoshi_black01",
                                                   "hoshi_black01"};
    static constexpr int StartY = -100;
    static constexpr float Alpha = 200.0f;
    // A sprite's step.
    enum SpriteState : std::int32_t { Waiting = 0, Falling = 1 };

    RoseBlackEffect();
    ~RoseBlackEffect() override;

    void Load() override;
    void Unload() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }

    const std::vector<std::unique_ptr<EffectSprite>>& GetSprites() const { return sprites_; }

private:
    std::vector<std::unique_ptr<EffectSprite>> sprites_;
};

}  // namespace Effect
