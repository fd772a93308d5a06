#include "effect/EffectCatalogue.h"

#include "effect/QuarnEffect.h"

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

namespace {

// The classes that are built, by family.
void BindMakers(EffectCatalogue& c) {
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

    (void)c;
}

// Kind each class gives itself: 0 on a layer of the scenario screen, 1 drawn by the manager.
EffectCatalogue MakeGame() {
    EffectCatalogue c;
    c.classes = {
        {"RoseEffect", true},             // 0
        {"CameraFlashEffect", false},     // 1
        {"PaperEffect", false},           // 0
        {"FogEffect", true},              // 0, layer 2
        {"BloodEffect", false},           // 1
        {"GokouEffect", false},           // 1
        {"CrowEffect", false},            // 1
        {"CrowFlyEffect", false},         // 0
        {"OuraEffect", false},            // 1
        {"WhiteFlashEffect", false},      // 1
        {"ShakeEffect", false},           // 1
        {"GaussEffect", false},           // 1
        {"AllShakeEffect", false},        // 1
        {"BackgroundFadeEffect", true},   // 1
        {"LoveUpEffect", false},          // 1
        {"HeartEffect", false},           // 1
        {"TVEffect", true},               // 0
        {"CenterLineEffect", true},       // 0
        {"RedBlinkEffect", true},         // 0
        {"MemoryEffect", true},           // 0
        {"TovanDeadEffect", false},       // 0
        {"AttackEffect", false},          // 0
        {"CutEffect", false},             // 0
        {"SandFogEffect", true},          // 0, layer 2
        {"RunEffect", true},              // 0, layer 2
        {"RoseBlackEffect", true},        // 0
        {"ColorFlashEffect", false},      // 1
        {"VirusMemoryEffect", true},      // 0
        {"VirusFlyEffect", true},         // 1
        {"BgTearDropEffect", false},      // 1
        {"BernaBombEffect", false},       // 0
    };
    c.saveOrder = {"BackgroundFadeEffect", "FogEffect",       "CenterLineEffect", "MemoryEffect",
                   "TVEffect",             "RoseEffect",      "RedBlinkEffect",   "VirusMemoryEffect",
                   "VirusFlyEffect",       "SandFogEffect",   "RunEffect",        "RoseBlackEffect"};
    BindMakers(c);
    return c;
}

const EffectCatalogue* g_installed = nullptr;

}  // namespace

const EffectClass* EffectCatalogue::Find(const std::string& name) const {
    for (const EffectClass& c : classes) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

EffectClass* EffectCatalogue::Find(const std::string& name) {
    for (EffectClass& c : classes) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const EffectCatalogue& EffectCatalogue::Game() {
    static const EffectCatalogue game = MakeGame();
    return game;
}

const EffectCatalogue& EffectCatalogue::Current() { return g_installed ? *g_installed : Game(); }

ScopedCatalogue::ScopedCatalogue(const EffectCatalogue& catalogue) : previous_(g_installed) {
    g_installed = &catalogue;
}

ScopedCatalogue::~ScopedCatalogue() { g_installed = previous_; }

}  // namespace Effect
