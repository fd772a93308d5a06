// The makers of the game's named effects, family by family, bound to their names in the catalogue.
#include "effect/EffectCatalogue.h"

// Shakes, flashes, background fade and blur.
#include "effect/BackgroundEffects.h"
#include "effect/FlashEffects.h"
#include "effect/ShakeEffects.h"

// Lasting overlays.
#include "effect/OverlayEffects.h"

// Hit animations, falling particles and crows.
#include "effect/CrowEffects.h"
#include "effect/FallingEffects.h"
#include "effect/HitEffects.h"

// Rising sparkles, the heart bruise and screen images.
#include "effect/HeartEffect.h"
#include "effect/RisingEffects.h"
#include "effect/ScreenImageEffects.h"

namespace Effect {

void BindGameEffects(EffectCatalogue& c) {
    // Shakes, flashes, background fade and blur.
    c.Bind<WhiteFlashEffect>("WhiteFlashEffect");
    c.Bind<ColorFlashEffect>("ColorFlashEffect");
    c.Bind<RedBlinkEffect>("RedBlinkEffect");
    c.Bind<ShakeEffect>("ShakeEffect");
    c.Bind<AllShakeEffect>("AllShakeEffect");
    c.Bind<BackgroundFadeEffect>("BackgroundFadeEffect");
    c.Bind<GaussEffect>("GaussEffect");

    // Lasting overlays.
    c.Bind<CenterLineEffect>("CenterLineEffect");
    c.Bind<MemoryEffect>("MemoryEffect");
    c.Bind<TVEffect>("TVEffect");
    c.Bind<VirusMemoryEffect>("VirusMemoryEffect");
    c.Bind<FogEffect>("FogEffect");
    c.Bind<SandFogEffect>("SandFogEffect");
    c.Bind<RunEffect>("RunEffect");
    c.Bind<GokouEffect>("GokouEffect");

    // Hit animations, falling particles and crows.
    c.Bind<RoseEffect>("RoseEffect");
    c.Bind<PaperEffect>("PaperEffect");
    c.Bind<CrowEffect>("CrowEffect");
    c.Bind<CrowFlyEffect>("CrowFlyEffect");
    c.Bind<AttackEffect>("AttackEffect");
    c.Bind<CutEffect>("CutEffect");
    c.Bind<RoseBlackEffect>("RoseBlackEffect");
    c.Bind<BernaBombEffect>("BernaBombEffect");

    // Rising sparkles, the heart bruise and screen images.
    c.Bind<LoveUpEffect>("LoveUpEffect");
    c.Bind<TovanDeadEffect>("TovanDeadEffect");
    c.Bind<VirusFlyEffect>("VirusFlyEffect");
    c.Bind<HeartEffect>("HeartEffect");
    c.Bind<BgTearDropEffect>("BgTearDropEffect");
    c.Bind<BloodEffect>("BloodEffect");
    c.Bind<CameraFlashEffect>("CameraFlashEffect");
    c.Bind<OuraEffect>("OuraEffect");
}

}  // namespace Effect
