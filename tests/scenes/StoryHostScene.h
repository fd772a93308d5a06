// A scene that hosts the script engine as the scenario screen does: a Scenes::Scene that is also
// the Scenario::ScenarioScreen, so the save code and the commands that open screens find it by
// its type. It records its Enter, Leave and EndJump calls and does nothing else; tests give it
// text boxes and a conductor as they need.
#pragma once

#include "conductor/ScenarioScreen.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"

namespace scenetest {

class StoryHostScene : public Scenes::Scene, public Scenario::ScenarioScreen {
public:
    explicit StoryHostScene(Scenes::SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override { return 0; }
    void Draw() override {}
    void Leave() override { ++leaves; }
    void Enter() override { ++enters; }
    bool IsCurrentScene() const override { return GetSceneManager()->GetCurrentScene() == this; }
    void EndJump() override { ++endJumps; }

    int enters = 0;
    int leaves = 0;
    int endJumps = 0;
};

}  // namespace scenetest
