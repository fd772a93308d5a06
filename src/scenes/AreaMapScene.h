// The map walk the "map" command opens: a group of characters walks over the city map from one
// place to another, with a balloon naming the destination.
//
// Not built yet: its Load makes nothing and its first Update goes back to the previous scene (the
// scenario screen), so a script that opens it simply goes on. It records how it was set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/Scene.h"

namespace Scenes {

class AreaMapScene : public Scene {
public:
    // The balloon stands on the left edge (0 to 2, top to bottom) or the right edge (3 to 5).
    static constexpr int kBalloonPositions = 6;
    // The group layout places up to five walkers.
    static constexpr int kMaxWalkers = 5;

    explicit AreaMapScene(SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override;
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}

    struct Walker {
        std::string name;
        std::int32_t index = 0;
        std::int32_t count = 0;
    };

    // Where the walk starts (place numbers are those of the map command's place table).
    void SetStartPlace(std::int32_t place) { startPlace = place; }
    // Where it ends (marked).
    void SetEndPlace(std::int32_t place) { endPlace = place; }
    // One walker of the group: its animation's name, its place in the group and the group's size.
    void AddCharacter(const std::string& name, std::int32_t index, std::int32_t count) {
        walkers.push_back(Walker{name, index, count});
    }
    // The destination balloon: the place it names and where it stands.
    void ShowDestination(std::int32_t place, std::int32_t balloon) {
        destinationPlace = place;
        balloonPosition = balloon;
    }

    std::int32_t startPlace = -1;
    std::int32_t endPlace = -1;
    std::vector<Walker> walkers;
    // -1 while no balloon shows.
    std::int32_t destinationPlace = -1;
    std::int32_t balloonPosition = -1;
};

}  // namespace Scenes
