// The quick-load screen: the quick-save ring, from the scenario screen.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene, or
// to a new title screen when it has none.
#pragma once

#include <string>

#include "scenes/Scene.h"

namespace Scenes {

class QuickLoadScene : public Scene {
public:
    explicit QuickLoadScene(SceneManager* manager) : Scene(manager) {}

    // Turns slot (0..99 a save slot, 100..199 a quick save) into the running game: restores it
    // into screen's previous scenario screen, or a new one, switches to it and deletes screen
    // before it returns (true). A slot that cannot be restored leaves everything as it was, says
    // so in the in-game box and returns false; screen is then still alive.
    static bool LoadGame(Scene* screen, int slot);

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
};

}  // namespace Scenes
