#include "effect/HitEffects.h"

#include "drawing/TextureBoard.h"
#include "parts/BoardOps.h"

namespace Effect {

HitEffect::HitEffect(const Look& look) : look_(look) { SetKind(LayerKind); }

HitEffect::~HitEffect() { ReleaseSprites(sprites_); }

void HitEffect::Load() {
    const std::string where = GetPosition();
    if (where.empty()) return;
    const int centreX = StandingLayerX(where);
    EffectSprite* sprite = MakeSprite(sprites_, look_.animation);
    sprite->SetVelocity(0.0f, 0.0f);
    sprite->SetAlpha(look_.alpha);
    sprite->SetDelay(0);
    sprite->SetState(Playing);
    ApplySpriteAlpha(*sprite);
    // Scaled about its middle, the board's picture is centred on the layer's x.
    PlaceSpriteBoard(*sprite, centreX - look_.width / 2, look_.boardY);
    SetSpriteScale(*sprite, look_.scale);
    StartSprite(*sprite, Parts::Animator::Once);
    // An animation that cannot play would never reach its end.
    if (!sprite->CanPlay()) {
        sprite->SetAlpha(0.0f);
        sprite->SetState(Ended);
        StopSprite(*sprite);
    }
}

void HitEffect::Unload() { ReleaseSprites(sprites_); }

void HitEffect::Update() {
    for (const auto& s : sprites_) {
        if (s->GetState() != Playing) continue;
        s->Update();
        // Past its last frame the animation would show its first again: it vanishes instead.
        if (s->GetPlayMode() == Parts::Animator::Stopped) {
            s->SetAlpha(0.0f);
            ApplySpriteAlpha(*s);
            s->SetState(Ended);
        }
    }
}

void HitEffect::Draw() { DrawSprites(sprites_); }

bool HitEffect::IsFinished() {
    for (const auto& s : sprites_)
        if (s->GetState() != Ended) return false;
    return true;
}

}  // namespace Effect
