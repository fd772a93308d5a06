/*
 * Builds the game's table of effect classes on first use and hands out whichever catalogue is in
 * force. The table is filled with names first and then bound to makers and type tests. A single
 * global pointer can put another catalogue in the game's place for as long as a ScopedCatalogue
 * lives.
 */
#include "effect/EffectCatalogue.h"

#include "effect/QuarnEffect.h"

namespace Effect {

namespace {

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
    // Holds the same twelve names as are flagged persistent above. The effect manager decides what
    // to save from this list, not from the flag, so a change to one needs the same change to the
    // other.
    c.saveOrder = {"BackgroundFadeEffect", "FogEffect",       "CenterLineEffect", "MemoryEffect",
                   "TVEffect",             "RoseEffect",      "RedBlinkEffect",   "VirusMemoryEffect",
                   "VirusFlyEffect",       "SandFogEffect",   "RunEffect",        "RoseBlackEffect"};
    // Has to follow the filling of the table: Bind looks each name up and does nothing but return
    // false when it is absent.
    BindGameEffects(c);
    return c;
}

// Null stands for the game's catalogue. The pointer does not own, so an installed catalogue must
// outlive its ScopedCatalogue.
const EffectCatalogue* g_installed = nullptr;

}  // namespace

// The first match wins, should a name occur twice. The result points into the vector and is
// invalid once that grows.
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
    // Built on the first call only, and kept until the program ends.
    static const EffectCatalogue game = MakeGame();
    return game;
}

const EffectCatalogue& EffectCatalogue::Current() { return g_installed ? *g_installed : Game(); }

// Remembers what was installed before, so scopes can nest; they must end in reverse order, or an
// older pointer is put back.
ScopedCatalogue::ScopedCatalogue(const EffectCatalogue& catalogue) : previous_(g_installed) {
    g_installed = &catalogue;
}

ScopedCatalogue::~ScopedCatalogue() { g_installed = previous_; }

}  // namespace Effect
