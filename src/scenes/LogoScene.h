// The first screen of every start: the maker's logo movie.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene, or
// to a new title screen when it has none.
#pragma once

#include "scenes/Scene.h"

namespace Scenes {

class LogoScene : public Scene {
public:
    explicit LogoScene(SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
};

}  // namespace Scenes
