// The prompt the "asksave" command opens: whether to save before the story goes on.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene (the
// scenario screen), so a script that opens it simply goes on.
#pragma once

#include "scenes/Scene.h"

namespace Scenes {

class AskSaveScene : public Scene {
public:
    explicit AskSaveScene(SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
};

}  // namespace Scenes
