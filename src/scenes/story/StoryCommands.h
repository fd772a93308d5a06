// The script commands that leave the scenario screen for another screen: "scenarioEnd" goes back
// to where the story was started from (or the title), and "asksave", "calendar", "map", "movie"
// and "ending" open a story sub-screen in front of the scenario screen. They make scenes, so they
// live with the scenes; the scenario screen installs them in its conductor's executor.
//
// The scenario screen is found by its run-time type: a ScenarioScreen that is also a
// Scenes::Scene. On any other host these commands do nothing.
//
// Opening a sub-screen: its previous scene is the scenario screen, the picture on screen is laid
// over it to fade away, it becomes current, and (but for the map, which keeps the music) every
// loaded sound fades out over 100 ms. The conductor then waits in the scene-wait state until the
// sub-screen hands back to the scenario screen. "asksave", "calendar" and "ending" end a jump: the
// screen takes its cover away and the mode goes back to normal.
#pragma once

#include <string>

#include "conductor/IElementStrategy.h"

namespace Scenario {

class ScenarioExecutor;

// <scenarioEnd>: the scenario screen goes, with the rest of its script; its previous scene, or a
// new title screen, takes its place.
class ScenarioEndStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <asksave>: the prompt whether to save. A save made from it resumes after this command.
class AskSaveStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <calendar day="1..7">: the calendar of that day; another day does nothing.
class CalendarStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
};

// <map start="n" end="n" character="a,b" target="place" position="n">: the walk of the named
// characters from place start to place end, with a balloon naming the target (none for home).
// Every attribute is required. Nothing opens for a start or end outside the map's places, a
// target not in the place table, no character or more than the map places, or a balloon
// position the map cannot show. Skipped while lines are skipped or jumped.
class MapStrategy : public IElementStrategy {
public:
    static constexpr int kPlaceCount = 20;
    // The place names, ended by an empty entry.
    static const char* const kPlaces[kPlaceCount + 1];
    // Home: the walk shows no destination balloon.
    static constexpr int kHome = 15;

    int Execute(ScenarioScreen* screen, Element* element) override;
    // The index of the place name; -1 when none.
    static int PlaceIndex(const std::string& name);
};

// <movie file="name">: the movie of that name. Names come from scripts: only a plain file name
// (no folder separator, drive colon or "..") opens anything. Skipped in jump mode.
class MovieStrategy : public IElementStrategy {
public:
    int Execute(ScenarioScreen* screen, Element* element) override;
    // True for a name that stays inside the movie folder.
    static bool IsPlainFileName(const std::string& name);
};

// <ending name="...">: the ending movie of that name; an unknown name does nothing.
class EndingStrategy : public IElementStrategy {
public:
    static constexpr int kEndingCount = 9;
    // The index is the ending's number.
    static const char* const kEndings[kEndingCount];

    int Execute(ScenarioScreen* screen, Element* element) override;
    // The number of the ending; -1 when none.
    static int EndingIndex(const std::string& name);
};

}  // namespace Scenario

namespace Scenes {

// Puts the commands above into the executor of a scenario screen's conductor.
void InstallStoryCommands(Scenario::ScenarioExecutor& executor);

}  // namespace Scenes
