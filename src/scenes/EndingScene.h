// The ending screen the "ending" command opens: the ending movie of its number (0 to 8).
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene (the
// scenario screen), so a script that opens it simply goes on. It keeps the ending's number.
#pragma once

#include <cstdint>

#include "scenes/Scene.h"

namespace Scenes {

class EndingScene : public Scene {
public:
    EndingScene(SceneManager* manager, std::int32_t number) : Scene(manager), number_(number) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}

    std::int32_t GetNumber() const { return number_; }

private:
    std::int32_t number_;
};

}  // namespace Scenes
