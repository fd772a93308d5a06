// The effect wait, while a screen transition of the scenario screen runs, and the scene wait,
// while a sub-screen opened by a command replaces the scenario screen.
#pragma once

#include "conductor/IScenarioState.h"

namespace Scenario {

class EffectWaitState : public IScenarioState {
public:
    int Update(ScenarioScreen* screen) override;
};

class SceneWaitState : public IScenarioState {
public:
    void Leave(ScenarioScreen* screen) override;
    int Update(ScenarioScreen* screen) override;
};

// The dialogue box's Jump button follows the jump setting, and "CWJumpButtonDisable" is cleared:
// what every state that disabled the button does when it ends.
void RestoreJumpButton(ScenarioScreen* screen);

}  // namespace Scenario
