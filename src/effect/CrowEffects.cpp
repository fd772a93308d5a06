/*
 * Moves two flocks of crows, each built in Load, stepped in Update and finished once no crow is
 * still playing. A sprite's reference point carries the flight path, and the animator's position
 * is derived from it again after each step. The gathering stops a crow by place, when its point
 * enters the stop rectangle, while the scattering stops it by alpha, when it has faded out.
 */
#include "effect/CrowEffects.h"

#include <cmath>

#include "platform/geometry.h"
#include "utility/Random.h"

namespace Effect {

using platform::kScreenSize;

namespace {

constexpr int kGatherMargin = 256;

int Rand(int n) { return Utility::Random::Next() % n; }

// The animator's position that puts the crow's middle on its point.
void PlaceAtMiddle(EffectSprite& s) {
    s.SetPosition(s.GetRefX() - s.GetCellWidth() / 2, s.GetRefY() - s.GetCellHeight() / 2);
}

// A crow that cannot play counts as stopped, or one unreadable sheet would keep the effect from
// ever finishing.
bool Stopped(const EffectSprite& s) { return !s.CanPlay() || s.GetPlayMode() == Parts::Animator::Stopped; }

}  // namespace

// The gathering.

CrowEffect::CrowEffect() { SetKind(ManagerKind); }

CrowEffect::~CrowEffect() { ReleaseSprites(sprites_); }

void CrowEffect::Load() {
    targetX_ = kScreenSize.width / 2;
    targetY_ = kScreenSize.height / 2;
    stop_ = {448, 100, 576, 476};
    for (int i = 0; i < CrowCount; ++i) {
        int startX = 0;
        int startY = 0;
        // Picks the edge: above, below, left or right of the screen, 256 pixels outside it, at a
        // random place along it.
        switch (Rand(4)) {
            case 0:
                startX = Rand(kScreenSize.width);
                startY = -kGatherMargin;
                break;
            case 1:
                startX = Rand(kScreenSize.width);
                startY = kScreenSize.height + kGatherMargin;
                break;
            case 2:
                startX = -kGatherMargin;
                startY = Rand(kScreenSize.height);
                break;
            default:
                startX = kScreenSize.width + kGatherMargin;
                startY = Rand(kScreenSize.height);
                break;
        }
        EffectSprite* s = MakeSprite(sprites_, kCrowAnimations[Rand(3)]);
        SetSpriteScale(*s, 1.0f);
        if (startX > targetX_) s->SetFlipHorizontally(1);
        s->SetReference(startX, startY);
        // Each crow gets the same number of steps whatever its distance, so farther ones fly
        // faster: 500 pixels to cover give 10 a frame. Steps is a float, which keeps the
        // fractions.
        s->SetVelocity(static_cast<float>(targetX_ - startX) / Steps, static_cast<float>(targetY_ - startY) / Steps);
        // Hidden while it waits; Update raises the alpha to 255 when the crow's turn comes.
        s->SetAlpha(0.0f);
        PlaceAtMiddle(*s);
        StartSprite(*s, Parts::Animator::Looping);
        s->SetDelay(Rand(3) * 3);
        ApplySpriteAlpha(*s);
    }
}

void CrowEffect::Unload() { ReleaseSprites(sprites_); }

void CrowEffect::Update() {
    for (const auto& s : sprites_) {
        // Delays are 0, 3 or 6 and add up along the list. With 3, 0, 6 and one taken off per pass,
        // the first two crows start on pass 4, and the third counts from pass 4 to 9 and starts on
        // pass 10.
        if (s->GetDelay() > 0) {
            // The crows after a waiting one wait with it.
            s->CountDownDelay();
            return;
        }
        // The -1 marks the crow as started; left at 0, its alpha would go back to 255 on each pass
        // and never fade.
        if (s->GetDelay() == 0) {
            s->SetDelay(-1);
            s->SetAlpha(255.0f);
        }
        if (s->GetPlayMode() != Parts::Animator::Stopped) {
            s->StepReference();
            PlaceAtMiddle(*s);
            s->Update();
            if (stop_.Contains(s->GetRefX(), s->GetRefY())) StopSprite(*s);
        }
        // Outside the movement test, so a crow that has stopped in the rectangle goes on fading.
        if (s->GetAlpha() >= 0.0f) {
            s->SetAlpha(s->GetAlpha() - FadeStep);
            ApplySpriteAlpha(*s);
        }
    }
}

void CrowEffect::Draw() { DrawSprites(sprites_); }

// An empty list counts as finished, as before Load or after Unload.
bool CrowEffect::IsFinished() {
    for (const auto& s : sprites_)
        if (!Stopped(*s)) return false;
    return true;
}

// The scattering.

CrowFlyEffect::CrowFlyEffect() { SetKind(LayerKind); }

CrowFlyEffect::~CrowFlyEffect() { ReleaseSprites(sprites_); }

void CrowFlyEffect::Load() {
    const std::string where = GetPosition();
    // Without crows IsFinished is true at once, so the effect ends by itself.
    if (where.empty()) return;
    const int startX = StandingLayerX(where);
    speed_ = Rand(4) + 14;
    for (int i = 0; i < CrowCount; ++i) {
        EffectSprite* s = MakeSprite(sprites_, kCrowAnimations[Rand(3)]);
        SetSpriteScale(*s, 1.0f);
        const float dx = static_cast<float>(Rand(1024) - 512);
        const float dy = static_cast<float>(Rand(576) - 576);  // always upward
        // Scales the random direction to length 1 so that the whole flock shares one speed: (300,
        // -400) has length 500 and gives (0.6, -0.8), which at speed 15 is a velocity of (9, -12).
        const float length = std::sqrt(dx * dx + dy * dy);
        const float nx = length > 0.0f ? dx / length : 0.0f;
        const float ny = length > 0.0f ? dy / length : 0.0f;
        if (nx < 0.0f) s->SetFlipHorizontally(1);
        s->SetReference(startX, StartY);
        s->SetVelocity(nx * static_cast<float>(speed_), ny * static_cast<float>(speed_));
        s->SetAlpha(255.0f);
        PlaceAtMiddle(*s);
        StartSprite(*s, Parts::Animator::Looping);
        ApplySpriteAlpha(*s);
    }
}

void CrowFlyEffect::Unload() { ReleaseSprites(sprites_); }

void CrowFlyEffect::Update() {
    for (const auto& s : sprites_) {
        if (s->GetAlpha() >= 0.0f) {
            s->SetAlpha(s->GetAlpha() - FadeStep);
            ApplySpriteAlpha(*s);
        }
        if (s->GetPlayMode() == Parts::Animator::Stopped) continue;
        s->StepReference();
        PlaceAtMiddle(*s);
        s->Update();
        // Tested after this pass's fade: 255 less 64 times 4 is -1, so the crow stops on the 64th
        // pass.
        if (s->GetAlpha() < 0.0f) {
            StopSprite(*s);
            ApplySpriteAlpha(*s);
        }
    }
}

void CrowFlyEffect::Draw() { DrawSprites(sprites_); }

bool CrowFlyEffect::IsFinished() {
    for (const auto& s : sprites_)
        if (!Stopped(*s)) return false;
    return true;
}

}  // namespace Effect
