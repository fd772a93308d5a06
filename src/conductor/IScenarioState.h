// A state of the scenario conductor. Each frame the conductor calls the update operation of its
// play mode on the current state and changes to the state whose number it returns.
#pragma once

namespace Scenario {

class ScenarioScreen;

class IScenarioState {
public:
    virtual ~IScenarioState() = default;
    virtual void Enter(ScenarioScreen*) {}
    virtual void Leave(ScenarioScreen*) {}
    // Normal mode.
    virtual int Update(ScenarioScreen* screen) = 0;
    // Auto mode.
    virtual int UpdateAuto(ScenarioScreen* screen) { return Update(screen); }
    // Skip and jump modes.
    virtual int UpdateSkip(ScenarioScreen* screen) { return Update(screen); }
    // Drawing after the screen's objects.
    virtual void DrawExtra(ScenarioScreen*) {}
};

}  // namespace Scenario
