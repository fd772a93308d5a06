/*
 * Drops groups of looping sprites down the screen, each group with its own random spread of depth,
 * speed and start. Load fills the sprite list, Update moves the sprites in whole pixels and Unload
 * empties the list; since Load appends, an earlier set must be unloaded first. Scale stands for
 * depth: the smaller a sprite, the further it falls in its own coordinates before it leaves the
 * screen. Confetti falls once and then reports finished, while roses and stars are sent round
 * again.
 */
#include "effect/FallingEffects.h"

#include "parts/BoardOps.h"
#include "utility/Random.h"

namespace Effect {

namespace {

int Rand(int n) { return Utility::Random::Next() % n; }

// A falling speed of 0 to n - 1, raised to 8 when smaller.
float FallSpeed(int n) {
    // With n = 20, a draw of 5 becomes 8 and a draw of 13 stays 13, so the slowest speed is also
    // the commonest.
    const int v = Rand(n);
    return static_cast<float>(v < 8 ? 8 : v);
}

// One frame of a straight fall: the new point, which the animator is drawn at.
void Fall(EffectSprite& s) {
    s.StepReference();
    s.SetPosition(s.GetRefX(), s.GetRefY());
    s.Update();
}

}  // namespace

// Confetti.

PaperEffect::PaperEffect() { SetKind(LayerKind); }

PaperEffect::~PaperEffect() { ReleaseSprites(sprites_); }

void PaperEffect::Load() {
    for (int i = 0; i < PieceCount; ++i) {
        const int depth = Rand(5) + 1;
        EffectSprite* s = MakeSprite(sprites_, kAnimations[Rand(2)]);
        float vx = static_cast<float>(Rand(5));
        // Odd pieces drift left.
        if (i % 2 == 1) vx = -static_cast<float>(Rand(5));
        s->SetVelocity(vx, FallSpeed(20));
        Parts::BoardOps::SetColour(s->GetBoard(), kColours[Rand(6)] & 0xFFFFFFu);
        SetSpriteScale(*s, 1.0f / static_cast<float>(depth));
        // The range widens with depth to fill the screen's width after scaling: depth 4 has scale
        // 0.25 and takes x from 0 to 4095.
        const int atX = Rand(depth * 1024);
        s->SetReference(atX, -50 - Rand(150));
        // Drawn where it starts, also before its first update.
        s->SetPosition(s->GetRefX(), s->GetRefY());
        StartSprite(*s, Parts::Animator::Looping);
    }
}

void PaperEffect::Unload() { ReleaseSprites(sprites_); }

void PaperEffect::Update() {
    for (const auto& s : sprites_) Fall(*s);
}

void PaperEffect::Draw() { DrawSprites(sprites_); }

bool PaperEffect::IsFinished() {
    for (const auto& s : sprites_) {
        // A sprite that cannot play counts as ended, so missing files do not hold the effect open;
        // an empty list is finished too.
        if (!s->CanPlay()) continue;
        // At scale 0.25 the limit is 2304: a piece starting at -50 with speed 8 passes it on its
        // 295th update.
        if (static_cast<float>(s->GetRefY()) < ScaledScreenBottom(s->GetScale())) return false;
    }
    return true;
}

// Roses.

RoseEffect::RoseEffect() { SetKind(LayerKind); }

RoseEffect::~RoseEffect() { ReleaseSprites(sprites_); }

void RoseEffect::Load() {
    for (int i = 0; i < RoseCount; ++i) {
        const int depth = Rand(4) + 3;
        EffectSprite* s = MakeSprite(sprites_, kAnimations[Rand(3)]);
        float vx = static_cast<float>(-1 - 2 * Rand(5));
        // Both cases drift left: even roses at -1, -3, -5, -7 or -9, odd ones at -10 to -6.
        if (i % 2 == 1) vx = static_cast<float>(Rand(5) - 10);
        s->SetVelocity(vx, FallSpeed(20));
        SetSpriteScale(*s, 1.0f / static_cast<float>(depth));
        const int atX = Rand(depth * 1024) + 256;
        s->SetReference(atX, (-21 - Rand(20)) * 20);
        s->SetPosition(s->GetRefX(), s->GetRefY());
        StartSprite(*s, Parts::Animator::Looping);
    }
}

void RoseEffect::Unload() { ReleaseSprites(sprites_); }

void RoseEffect::Update() {
    for (const auto& s : sprites_) {
        Fall(*s);
        if (static_cast<float>(s->GetRefY()) > ScaledScreenBottom(s->GetScale())) {
            // Above the screen again, further right; speed and depth stay.
            const int column = Rand(3) + 5;
            // Gives x from 5 * 256 = 1280 to 7 * 256 + 1023 = 2815, to the right because roses
            // drift left.
            const int atX = column * 256 + Rand(1024);
            s->SetReference(atX, (-81 - Rand(20)) * 5);
        }
    }
}

void RoseEffect::Draw() { DrawSprites(sprites_); }

// Black roses and stars.

RoseBlackEffect::RoseBlackEffect() { SetKind(LayerKind); }

RoseBlackEffect::~RoseBlackEffect() { ReleaseSprites(sprites_); }

void RoseBlackEffect::Load() {
    for (int i = 0; i < SpriteCount; ++i) {
        const int k = Rand(4);
        EffectSprite* s = MakeSprite(sprites_, kAnimations[k]);
        const float vx = static_cast<float>(-1 - 2 * Rand(6));
        s->SetVelocity(vx, FallSpeed(16));
        s->SetReference(Rand(1024), StartY);
        s->SetAlpha(Alpha);
        float scale = 1.0f / static_cast<float>(Rand(4) + 3);
        // k picked the animation as well, so entries 2 and 3 of kAnimations must stay the stars.
        // Their speed of 4 or 5 replaces the one set above and goes below FallSpeed's minimum of
        // 8.
        if (k >= 2) {
            // A star: larger, slower and nearly straight down.
            scale = 1.0f / static_cast<float>(Rand(2) + 2);
            const float starVx = -static_cast<float>(Rand(3));
            s->SetVelocity(starVx, static_cast<float>(Rand(2) + 4));
        }
        s->SetDelay(Rand(90));
        s->SetState(Waiting);
        ApplySpriteAlpha(*s);
        PlaceSpriteBoard(*s, s->GetRefX(), s->GetRefY());
        SetSpriteScale(*s, scale);
        StartSprite(*s, Parts::Animator::Looping);
    }
}

void RoseBlackEffect::Unload() { ReleaseSprites(sprites_); }

void RoseBlackEffect::Update() {
    for (const auto& s : sprites_) {
        if (s->GetState() == Waiting) {
            // The count drops before the test, so delays of 0 and 1 both end on the first update.
            // The fall itself begins one update later.
            if (s->CountDownDelay() <= 0) s->SetState(Falling);
            continue;
        }
        Fall(*s);
        // The state stays Falling, so the delay staggers the first fall alone; later rounds start
        // at once.
        if (static_cast<float>(s->GetRefY()) > ScaledScreenBottom(s->GetScale())) s->SetReference(Rand(1024), StartY);
    }
}

void RoseBlackEffect::Draw() { DrawSprites(sprites_); }

}  // namespace Effect
