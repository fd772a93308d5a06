// The title menu: the reset point of every playthrough.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene, or
// to a new title screen when it has none.
#pragma once

#include "scenes/Scene.h"

namespace Scenes {

class TitleScene : public Scene {
public:
    explicit TitleScene(SceneManager* manager) : Scene(manager) {}
    // The maker the scene framework uses for every new title screen.
    static Scene* Make(SceneManager* manager) { return new TitleScene(manager); }

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
};

}  // namespace Scenes
