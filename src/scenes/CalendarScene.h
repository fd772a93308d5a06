// The calendar the "calendar" command opens: the day of the story's week (1 to 7), shown until the
// player clicks.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene (the
// scenario screen), so a script that opens it simply goes on. It keeps the day it was given.
#pragma once

#include <cstdint>

#include "scenes/Scene.h"

namespace Scenes {

class CalendarScene : public Scene {
public:
    explicit CalendarScene(SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}

    // 1 to 7; 1 after construction.
    void SetDay(std::int32_t day) { day_ = day; }
    std::int32_t GetDay() const { return day_; }

private:
    std::int32_t day_ = 1;
};

}  // namespace Scenes
