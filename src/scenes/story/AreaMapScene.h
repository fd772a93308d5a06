// The map walk the "map" command opens: over the city map a start and an end place are marked, a
// group of up to five characters stands at the start, a balloon may name the destination; after
// a wait the group walks in a straight line to the end at two pixels a frame, waits again and the
// screen hands back to the scenario screen (a new title screen when nothing opened it). It takes
// no input.
//
// The map command sets it up right after making it, before its Load: the setters put their
// pictures straight into the screen's own layers. The screen trusts no caller: a place without a
// point, a destination without a balloon, a balloon position off the map's edges and a walker
// beyond the group layout are ignored. With only one of start and end known the group stands
// there; with neither it is not shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/Scene.h"

namespace Parts {
class Animator;
class BoardImages;
}  // namespace Parts

namespace Scenes {

class AreaMapScene : public Scene {
public:
    // The balloon stands on the left edge (0 to 2, top to bottom) or the right edge (3 to 5).
    static constexpr int kBalloonPositions = 6;
    // The group layout places up to five walkers.
    static constexpr int kMaxWalkers = 5;
    // Places with a point on the map (the map command's places 0 to 18).
    static constexpr int kPointCount = 19;
    // Places with a balloon (0 to 19, but for home).
    static constexpr int kDestinationCount = 20;
    static constexpr int kHome = 15;
    // Frames of the waits before and after the walk.
    static constexpr int kWaitFrames = 180;

    static constexpr const char* kMapImage = "Map\\map_bg0.png";
    static constexpr const char* kSheet = "Map\\map_00.png";
    static constexpr const char* kWalkSuffix = "_Ａ歩く";

    enum Phase : std::int32_t { WaitingAtStart = 0, Walking = 1, WaitingAtEnd = 2 };

    // Where each place stands, and the walkers' offsets from the walk point by group size n:
    // rows n * (n - 1) / 2 to that + n - 1.
    static const platform::Point Places[kPointCount];
    static const platform::Point GroupLayout[15];
    // The balloon's pieces by destination: picture, name and caption cells (width 0: none).
    struct Destination {
        platform::Cell picture, name, caption;
    };
    static const Destination Destinations[kDestinationCount];

    explicit AreaMapScene(SceneManager* manager) : Scene(manager) {}
    ~AreaMapScene() override;

    // The map and its legend on layer 0; the phases start.
    void Load() override;
    void Unload() override {}
    // 1 every frame.
    int Update() override;
    void Draw() override;
    void Leave() override {}
    void Enter() override {}

    struct Walker {
        std::string name;
        std::int32_t index = 0;
        std::int32_t count = 0;
        // On layers 3 and 2; owned by the layers (null when the walk has nowhere to be shown).
        Parts::Animator* animator = nullptr;
        Parts::BoardImages* foot = nullptr;
    };

    // Where the walk starts (place numbers are those of the map command's place table); a marker
    // there. A place without a point is ignored.
    void SetStartPlace(std::int32_t place);
    // Where it ends: a marker and a pulse above it. A place without a point is ignored.
    void SetEndPlace(std::int32_t place);
    // One walker of the group: its animation's name, its place in the group and the group's size
    // (1 to 5; ignored otherwise, as is an index outside the group).
    void AddCharacter(const std::string& name, std::int32_t index, std::int32_t count);
    // The destination balloon: the place it names and where it stands. Ignored for home, a place
    // outside the table or a position outside 0 to 5.
    void ShowDestination(std::int32_t place, std::int32_t balloon);

    // The walkers' and foot markers' offset for walker i of n (n 1 to 5, i below n).
    static platform::Point WalkerOffset(int index, int count);
    // Frames of the walk between two points: half the distance, truncated.
    static int WalkFrames(platform::Point from, platform::Point to);

    // What the screen holds, read-only (tests look inside through these).
    std::int32_t GetBalloonPosition() const { return balloonPosition; }
    const std::vector<Parts::BoardImages*>& GetDestinationPieces() const { return destinationPieces; }
    std::int32_t GetDestinationPlace() const { return destinationPlace; }
    std::int32_t GetEndPlace() const { return endPlace; }
    const std::vector<Parts::BoardImages*>& GetMarkers() const { return markers; }
    std::int32_t GetPhase() const { return phase; }
    Parts::BoardImages* GetPulse() const { return pulse; }
    std::int32_t GetStartPlace() const { return startPlace; }
    std::int32_t GetWalkFrames() const { return walkFrames; }
    const std::vector<Walker>& GetWalkers() const { return walkers; }

private:
    // -1 while not set (or refused).
    std::int32_t startPlace = -1;
    std::int32_t endPlace = -1;
    std::vector<Walker> walkers;
    // -1 while no balloon shows.
    std::int32_t destinationPlace = -1;
    std::int32_t balloonPosition = -1;

    platform::Point start{0, 0};
    platform::Point end{0, 0};
    std::int32_t counter = 0;
    std::int32_t walkFrames = 0;
    std::int32_t phase = WaitingAtStart;
    // Not owned (the layers own them).
    std::vector<Parts::BoardImages*> markers;
    Parts::BoardImages* pulse = nullptr;
    std::vector<Parts::BoardImages*> destinationPieces;

    // The start and end from the places given: one known place serves as both. False with none.
    bool ResolvePath();
    void PlaceGroup(platform::Point at);
    Parts::BoardImages* AddSheetImage(int layer, int x, int y, const platform::Cell& cell);
};

}  // namespace Scenes
