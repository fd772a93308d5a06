// The calendar the "calendar" command opens at the start of a story day (1 to 7): the day's
// illustration (chosen by the route variables), its page and digit, the week strip with a circle
// round the day, crosses on the days gone and an arrow from the day before.
//
// Once the scenario screen's picture has faded, the pictures of the day before cross-fade into
// those of the new day over 85 frames; then a left click or Enter goes back to the scenario
// screen and stores the day in "D日数". A new day starts a new backlog: loading the calendar
// empties it and deletes the scene-back states that went with it.
//
// Every picture is cut from the "Calendar\" folder of the texture folder; one that is missing is
// left out (its object stays, without a board).
#pragma once

#include <cstdint>
#include <vector>

#include "scenes/Scene.h"

namespace Parts {
class BoardImages;
}

namespace Scenes {

class CalendarScene : public Scene {
public:
    static constexpr int FirstDay = 1;
    static constexpr int LastDay = 7;
    static constexpr int FadeStep = 3;  // alpha per frame: 255 in 85 frames
    static constexpr const char* Folder = "Calendar\\";
    static constexpr const char* Sheet = "calendar_a01.png";
    static constexpr const char* Background = "calendar_a_bg.png";
    static constexpr const char* TrueRouteBackground = "calendar_a_bg2.png";
    static constexpr const char* DayVariable = "D日数";

    enum Phase { WaitingForFade = 0, CrossFading = 1, WaitingForPlayer = 2 };

    explicit CalendarScene(SceneManager* manager) : Scene(manager) {}

    // Empties the backlog and the scene-back states, then builds the pictures.
    void Load() override;
    void Unload() override;
    // The objects and the previous picture's fade, then one step of the phase. 1, or 0 when the
    // player closes a calendar that has nowhere to go back to.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    // 1 to 7, 1 after construction; a day outside the week is refused and the day stays, since
    // every table of the week is read by it.
    void SetDay(std::int32_t day);
    std::int32_t GetDay() const { return day_; }

    // The illustration of a day under the current route variables ("SMルート選択" and the
    // true-route variables); null outside the week.
    static const char* DayPicture(int day);
    // Whether the picture is one of a true route (its name ends in "2.png").
    static bool IsTrueRoutePicture(const char* picture);

    // What the screen holds, read-only (tests look inside through these).
    const std::vector<Parts::BoardImages*>& GetFadingIn() const { return fadingIn; }
    const std::vector<Parts::BoardImages*>& GetFadingOut() const { return fadingOut; }
    std::int32_t GetPhase() const { return phase; }

private:
    std::int32_t fadeCounter = 0;
    std::int32_t phase = WaitingForFade;
    // The display list's, not owned.
    std::vector<Parts::BoardImages*> fadingOut;
    std::vector<Parts::BoardImages*> fadingIn;

    std::int32_t day_ = FirstDay;
};

}  // namespace Scenes
