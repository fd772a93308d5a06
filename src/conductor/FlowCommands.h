// The commands that steer the story outside the page and need no screen but the scenario screen:
// "jump" goes on at a block label of this or another script, "skinship" starts a touch scene,
// "effect" starts a named visual effect or a screen transition, "effectclear" removes every
// effect. The commands that open other screens live with the scenes (scenes/StoryCommands).
//
// Transitions: the screen holds at most one (ScenarioScreen::GetTransition). A start keyword makes
// one of its kind, loads it, starts its first half and hands it to the screen; the mask
// transition also plays its sound. An end keyword tells the current transition, when it is of
// that kind, to end, and the transition itself answers whether the script waits for it: the
// fade to black starts its second half only once it is dark and still has its black board, the
// wipe from the left always starts its second half, and the two colour fades mark themselves
// finished and let the script go on at once. Every other keyword of the pair (a start while a
// transition runs, an end of another kind or of none) does nothing and the script goes on.
#pragma once

#include <string>

#include "conductor/IElementStrategy.h"

namespace Scenario {

// <jump file="script" block="label">: without file the current script; without block its first
// line. A label that is missing goes on at the end of the file (where the script ends); a file
// that is missing leaves the conductor stopped.
class JumpStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <skinship name="Dスキンシップ0N" nothankyou="off">: the touch scene of that row of the touch
// table (state 9); "off" hides the decline button. Choices that stop auto and skip also stop them
// here: the mode goes back to normal and the Auto and Skip buttons lose their lit look.
class SkinshipStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
    // The row of the touch table with that name; -1 when none.
    static int TouchRowOf(const std::string& name);
};

// <effect name="keyword" position="layer" argument="...">: a transition keyword runs its
// transition (7 when the script waits for it); any other keyword makes the effect of its class
// through the effect manager. Keywords without a class, and classes the manager cannot make,
// show nothing. The two shake keywords do nothing while lines are skipped.
class EffectStrategy : public IElementStrategy {
public:
    static constexpr int kTransitionCount = 10;
    // Start and end keyword of each transition kind, in the order of ExchangeEffect::Kind.
    static const char* const kTransitions[kTransitionCount];
    static const char* const kShakeKeywords[2];
    struct EffectRow {
        const char* keyword;
        // Empty: the keyword shows nothing.
        const char* className;
    };
    static constexpr int kEffectCount = 37;
    static const EffectRow kEffects[kEffectCount];

    int Execute(ScenarioScreen* screen, Element* element) override;

    // The index of the transition keyword; kTransitionCount when it is none.
    static int TransitionIndex(const std::string& name);
    // The class of the first row with that keyword; empty when none.
    static std::string EffectClassOf(const std::string& keyword);
    // Runs transition keyword t (0..9) on the screen; true when the script waits for it.
    static bool RunTransition(ScenarioScreen* screen, int t, const std::string& argument);
};

// <effectclear>: every effect is taken off its layer, unloaded and deleted.
class EffectClearStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
