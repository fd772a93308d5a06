// The playing state, where the script runs, and the two waits of the "wait" command: the key
// wait (a click or key, an optional time-out, a delay per letter in auto mode, nothing while
// skipping) and the time wait.
#pragma once

#include "conductor/IElementStrategy.h"
#include "conductor/IScenarioState.h"

namespace Scenario {

// Advance input of the waits: Enter, the left button, numpad Enter, or a wheel movement.
bool AdvanceTriggered();

class PlayingState : public IScenarioState {
public:
    int Update(ScenarioScreen* screen) override;
};

class KeyWaitState : public IScenarioState {
public:
    // Auto-mode delay per letter in ms by the auto speed setting (fast, normal, slow).
    static constexpr unsigned kAutoDelayPerLetter[3] = {100, 400, 600};

    int Update(ScenarioScreen* screen) override;
    int UpdateAuto(ScenarioScreen* screen) override;
    int UpdateSkip(ScenarioScreen* screen) override;
};

class TimeWaitState : public IScenarioState {
public:
    int Update(ScenarioScreen* screen) override;
    int UpdateSkip(ScenarioScreen* screen) override;
};

// <wait time="ms" key="true">: a key wait (with key "true", ending after time when given), a time
// wait (time alone, or a key other than "true"), or nothing.
class WaitStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

}  // namespace Scenario
