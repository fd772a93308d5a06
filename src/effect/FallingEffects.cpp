#include "effect/FallingEffects.h"

#include <cmath>

#include "parts/BoardOps.h"
#include "utility/Random.h"

namespace Effect {

namespace {

int Rand(int n) { return Utility::Random::Next() % n; }

// A falling speed of 0 to n - 1, raised to 8 when smaller.
float FallSpeed(int n) {
    const int v = Rand(n);
    return static_cast<float>(v < 8 ? 8 : v);
}

// One frame of a straight fall: the new point, which the animator is drawn at.
void Fall(EffectSprite& s) {
    s.refX = static_cast<std::int32_t>(std::trunc(static_cast<float>(s.refX) + s.vx));
    s.refY = static_cast<std::int32_t>(std::trunc(static_cast<float>(s.refY) + s.vy));
    s.SetPosition(s.refX, s.refY);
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
        s->vx = static_cast<float>(Rand(5));
        // Odd pieces drift left.
        if (i % 2 == 1) s->vx = -static_cast<float>(Rand(5));
        s->vy = FallSpeed(20);
        Parts::BoardOps::SetColour(s->GetBoard(), kColours[Rand(6)] & 0xFFFFFFu);
        SetSpriteScale(*s, 1.0f / static_cast<float>(depth));
        s->refX = Rand(depth * 1024);
        s->refY = -50 - Rand(150);
        // Drawn where it starts, also before its first update.
        s->SetPosition(s->refX, s->refY);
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
        if (!s->CanPlay()) continue;
        if (static_cast<float>(s->refY) < ScaledScreenBottom(s->scale)) return false;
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
        s->vx = static_cast<float>(-1 - 2 * Rand(5));
        if (i % 2 == 1) s->vx = static_cast<float>(Rand(5) - 10);
        s->vy = FallSpeed(20);
        SetSpriteScale(*s, 1.0f / static_cast<float>(depth));
        s->refX = Rand(depth * 1024) + 256;
        s->refY = (-21 - Rand(20)) * 20;
        s->SetPosition(s->refX, s->refY);
        StartSprite(*s, Parts::Animator::Looping);
    }
}

void RoseEffect::Unload() { ReleaseSprites(sprites_); }

void RoseEffect::Update() {
    for (const auto& s : sprites_) {
        Fall(*s);
        if (static_cast<float>(s->refY) > ScaledScreenBottom(s->scale)) {
            // Above the screen again, further right; speed and depth stay.
            const int column = Rand(3) + 5;
            s->refX = column * 256 + Rand(1024);
            s->refY = (-81 - Rand(20)) * 5;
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
        s->vx = static_cast<float>(-1 - 2 * Rand(6));
        s->vy = FallSpeed(16);
        s->refX = Rand(1024);
        s->refY = StartY;
        s->alpha = Alpha;
        float scale = 1.0f / static_cast<float>(Rand(4) + 3);
        if (k >= 2) {
            // A star: larger, slower and nearly straight down.
            scale = 1.0f / static_cast<float>(Rand(2) + 2);
            s->vx = -static_cast<float>(Rand(3));
            s->vy = static_cast<float>(Rand(2) + 4);
        }
        s->delay = Rand(90);
        s->state = Waiting;
        ApplySpriteAlpha(*s);
        PlaceSpriteBoard(*s, s->refX, s->refY);
        SetSpriteScale(*s, scale);
        StartSprite(*s, Parts::Animator::Looping);
    }
}

void RoseBlackEffect::Unload() { ReleaseSprites(sprites_); }

void RoseBlackEffect::Update() {
    for (const auto& s : sprites_) {
        if (s->state == Waiting) {
            if (--s->delay <= 0) s->state = Falling;
            continue;
        }
        Fall(*s);
        if (static_cast<float>(s->refY) > ScaledScreenBottom(s->scale)) {
            s->refX = Rand(1024);
            s->refY = StartY;
        }
    }
}

void RoseBlackEffect::Draw() { DrawSprites(sprites_); }

}  // namespace Effect
