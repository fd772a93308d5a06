/*
 * Shows a group of characters walking across a map, driven by one frame counter and three phases.
 * The setters put pictures into the layers and keep raw pointers to them; Load then adds the map
 * and starts the phases. The first Update turns the places given into two end points, so the
 * setters must have run before it. From then on Update moves the whole group by handing one point
 * to every walker, whose own offset keeps it in formation. After the second wait the scene hands
 * control back.
 */
#include "scenes/story/AreaMapScene.h"

#include <cmath>
#include <memory>
#include <utility>

#include "parts/Animator.h"
#include "parts/BoardImages.h"
#include "parts/Resources.h"
#include "platform/clock.h"
#include "platform/geometry.h"

namespace Scenes {

using platform::kScreenSize;

using platform::Cell;
using platform::Point;

// Indexed by place number. A marker is drawn with its position exactly at the point, while walkers
// and the pulse add offsets to it. Place 15 has a point here but no balloon; place 19 has a
// balloon but no point.
const platform::Point AreaMapScene::Places[kPointCount] = {
    {496, 227}, {564, 160}, {418, 138}, {378, 189}, {376, 245}, {391, 338}, {464, 380},
    {464, 474}, {508, 392}, {562, 314}, {778, 234}, {264, 158}, {414, 316}, {672, 190},
    {400, 420}, {550, 248}, {640, 100}, {440, 230}, {684, 474},
};

// Rows for all group sizes lie end to end, so a size's first row follows from the sizes before it.
// Walker 1 of 3 reads entry 3 * 2 / 2 + 1 = 4, which is {60, -100}.
const platform::Point AreaMapScene::GroupLayout[15] = {
    {0, -100},                                                  // one
    {0, -100}, {60, -100},                                      // two
    {0, -100}, {60, -100}, {120, -100},                         // three
    {0, -8},   {60, -8},   {0, -100},  {60, -100},              // four
    {0, -8},   {60, -8},   {120, -8},  {30, -100}, {90, -100},  // five
};

// Indexed by place number, each cell being x, y, width and height on the sheet. The empty row for
// home must stay, or the places after it would take the wrong pictures.
const AreaMapScene::Destination AreaMapScene::Destinations[kDestinationCount] = {
    {{0, 120, 216, 128}, {80, 24, 64, 16}, {368, 16, 112, 32}},
    {{216, 120, 216, 128}, {144, 24, 104, 16}, {480, 16, 112, 32}},
    {{432, 120, 216, 128}, {248, 40, 64, 16}, {592, 16, 104, 32}},
    {{648, 120, 216, 128}, {248, 24, 120, 16}, {696, 16, 208, 32}},
    {{0, 248, 216, 128}, {168, 40, 80, 16}, {80, 56, 160, 32}},
    {{216, 248, 216, 128}, {960, 0, 64, 16}, {240, 56, 112, 32}},
    {{648, 248, 216, 128}, {688, 0, 120, 16}, {520, 48, 168, 32}},
    {{0, 376, 216, 128}, {808, 0, 64, 16}, {904, 16, 112, 32}},
    {{216, 376, 216, 128}, {872, 0, 88, 16}, {688, 48, 184, 32}},
    {{432, 376, 216, 128}, {368, 0, 104, 16}, {872, 48, 112, 32}},
    {{648, 376, 216, 128}, {472, 0, 216, 16}, {80, 88, 160, 32}},
    {{0, 656, 216, 128}, {0, 624, 72, 16}, {0, 640, 72, 16}},
    {{216, 656, 216, 128}, {72, 624, 32, 16}, {80, 640, 96, 16}},
    {{432, 656, 216, 128}, {104, 624, 72, 16}, {176, 640, 136, 16}},
    {{648, 656, 216, 128}, {176, 624, 160, 16}, {312, 640, 120, 16}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},  // home: no balloon
    {{0, 784, 216, 128}, {336, 624, 128, 16}, {432, 640, 72, 16}},
    {{216, 784, 216, 128}, {464, 624, 72, 16}, {504, 640, 72, 16}},
    {{432, 784, 216, 128}, {536, 624, 128, 16}, {576, 640, 128, 16}},
    {{648, 784, 216, 128}, {664, 624, 88, 16}, {648, 640, 48, 16}},
};

namespace {

// Walkers and foot markers are deleted by these same layer numbers in Update, so adding and
// deleting must agree on them.
constexpr int kMarkerLayer = 1;
constexpr int kFootLayer = 2;
constexpr int kWalkerLayer = 3;
constexpr int kPulseLayer = 18;
constexpr int kBalloonLayer = 1;

constexpr platform::Cell kMarker = {32, 80, 32, 32};
constexpr platform::Cell kFoot = {984, 48, 40, 24};
constexpr platform::Point kFootOffset = {27, 90};
// With the end at {464, 380} the pulse sits at {462, 348}; being 32 pixels high, it ends just
// where the marker begins.
constexpr platform::Point kPulseOffset = {-2, -32};
constexpr int kPulseY = 88;
constexpr int kPulseSize = 32;
constexpr int kPulseFrameMs = 100;
// Eight cells forward, then six back: neither end cell is listed twice, so a repeated pass does
// not linger there. Fourteen frames of 100 ms make a pass of 1.4 seconds.
constexpr int kPulseX[] = {240, 272, 304, 336, 368, 400, 432, 464, 432, 400, 368, 336, 304, 272};

// The legend beside the map: position and cell.
struct LegendImage {
    platform::Point at;
    platform::Cell cell;
};
constexpr LegendImage kLegend[] = {
    {{784, 29}, {0, 504, 616, 72}},   {{784, 171}, {0, 576, 648, 48}}, {{793, 432}, {792, 80, 232, 16}},
    {{750, 449}, {496, 80, 296, 16}}, {{750, 552}, {496, 96, 272, 16}},
};

// The balloon's seven pieces in drawing order; picture, name and caption come from the
// destination.
enum PieceKind { FrameTop, FrameBottom, Picture, FrameSide, FrameTail, Name, Caption };
// Indexed by PieceKind. The empty third entry keeps FrameSide and FrameTail at 3 and 4; Name and
// Caption lie past the end, so they must never be looked up here.
constexpr platform::Cell kFrameCells[] = {
    {0, 0, 136, 24}, {136, 0, 232, 24}, {0, 0, 0, 0}, {0, 24, 32, 88}, {32, 24, 48, 56},
};
// Position of each piece for balloon positions 0 to 5.
constexpr platform::Point kPiecePositions[7][AreaMapScene::kBalloonPositions] = {
    {{63, 28}, {63, 196}, {63, 370}, {746, 28}, {746, 196}, {746, 370}},
    {{69, 167}, {69, 335}, {69, 509}, {752, 167}, {752, 335}, {752, 509}},
    {{78, 48}, {78, 216}, {78, 390}, {761, 48}, {761, 216}, {761, 390}},
    {{62, 118}, {62, 286}, {62, 460}, {745, 118}, {745, 286}, {745, 460}},
    {{55, 150}, {55, 318}, {55, 492}, {738, 150}, {738, 318}, {738, 492}},
    {{77, 169}, {77, 337}, {77, 511}, {760, 169}, {760, 337}, {760, 511}},
    {{78, 177}, {78, 345}, {78, 519}, {761, 177}, {761, 345}, {761, 519}},
};
// Captions of places 11 on are one line high and sit lower.
constexpr int kShortCaptionFrom = 11;
// Half the difference between a 32 and a 16 pixel caption, which centres the short one in the same
// space: at balloon position 0 it moves from y 177 to 185.
constexpr int kShortCaptionDrop = 8;

std::string SheetPath() { return Parts::Resources::TextureFolder() + AreaMapScene::kSheet; }

bool HasPoint(int place) { return place >= 0 && place < AreaMapScene::kPointCount; }

}  // namespace

// Unload does nothing, so the pictures stay in the layers until here; the raw pointers held by the
// scene are dead after this.
AreaMapScene::~AreaMapScene() { GetObjectManager().ClearAllLayers(); }

platform::Point AreaMapScene::WalkerOffset(int index, int count) {
    // Keeps the index inside the 15 entries: the largest accepted pair, walker 4 of 5, reads entry
    // 14.
    if (count < 1 || count > kMaxWalkers || index < 0 || index >= count) return {0, 0};
    return GroupLayout[count * (count - 1) / 2 + index];
}

int AreaMapScene::WalkFrames(Point from, Point to) {
    const float dx = static_cast<float>(to.x - from.x);
    const float dy = static_cast<float>(to.y - from.y);
    // Two pixels a frame.
    return static_cast<int>(std::sqrt(dx * dx + dy * dy) * 0.5f);
}

Parts::BoardImages* AreaMapScene::AddSheetImage(int layer, int x, int y, const Cell& cell) {
    auto image = std::make_unique<Parts::BoardImages>();
    image->LoadImage(SheetPath());
    image->SetPosition(x, y);
    image->AddFrame(cell.x, cell.y, cell.width, cell.height, 0);
    // The layer takes ownership; the pointer returned stays usable as long as the layer keeps the
    // image.
    return GetObjectManager().AddObject(layer, std::move(image));
}

void AreaMapScene::SetStartPlace(std::int32_t place) {
    if (!HasPoint(place)) return;
    startPlace = place;
    start = Places[place];
    // Each accepted call adds a marker and leaves earlier ones standing, while the last place
    // given becomes the start.
    markers.push_back(AddSheetImage(kMarkerLayer, start.x, start.y, kMarker));
}

void AreaMapScene::SetEndPlace(std::int32_t place) {
    if (!HasPoint(place)) return;
    endPlace = place;
    end = Places[place];
    markers.push_back(AddSheetImage(kMarkerLayer, end.x, end.y, kMarker));

    auto made = std::make_unique<Parts::BoardImages>();
    made->LoadImage(SheetPath());
    made->SetPosition(end.x + kPulseOffset.x, end.y + kPulseOffset.y);
    for (int x : kPulseX) made->AddFrame(x, kPulseY, kPulseSize, kPulseSize, kPulseFrameMs);
    made->Play(-1, platform::clock::Now());
    pulse = GetObjectManager().AddObject(kPulseLayer, std::move(made));
}

void AreaMapScene::AddCharacter(const std::string& name, std::int32_t index, std::int32_t count) {
    if (count < 1 || count > kMaxWalkers || index < 0 || index >= count) return;
    const Point offset = WalkerOffset(index, count);
    auto animator = std::make_unique<Parts::Animator>();
    animator->LoadAnimation(name + kWalkSuffix);
    animator->Start(Parts::Animator::Looping, platform::clock::Now());
    // The formation lives in the offset, so PlaceGroup can later give every walker the same
    // position.
    animator->SetOffset(offset.x, offset.y);
    Walker walker{name, index, count, GetObjectManager().AddObject(kWalkerLayer, std::move(animator)), nullptr};

    walker.foot = AddSheetImage(kFootLayer, 0, 0, kFoot);
    // The foot marker carries the walker's offset plus its own: for a lone walker {0, -100} + {27,
    // 90} = {27, -10}.
    walker.foot->SetOffset(offset.x + kFootOffset.x, offset.y + kFootOffset.y);
    walkers.push_back(walker);
}

void AreaMapScene::ShowDestination(std::int32_t place, std::int32_t balloon) {
    if (place < 0 || place >= kDestinationCount || place == kHome) return;
    if (balloon < 0 || balloon >= kBalloonPositions) return;
    destinationPlace = place;
    balloonPosition = balloon;
    const Destination& cells = Destinations[place];
    // Follows the enum's order, since all seven pieces share one layer and the order of adding is
    // what sets them apart.
    for (int piece = FrameTop; piece <= Caption; ++piece) {
        Point at = kPiecePositions[piece][balloon];
        Cell cell;
        switch (piece) {
            case Picture:
                cell = cells.picture;
                break;
            case Name:
                cell = cells.name;
                break;
            case Caption:
                cell = cells.caption;
                if (place >= kShortCaptionFrom) at.y += kShortCaptionDrop;
                break;
            default:
                cell = kFrameCells[piece];
                break;
        }
        destinationPieces.push_back(AddSheetImage(kBalloonLayer, at.x, at.y, cell));
    }
}

void AreaMapScene::Load() {
    auto map = std::make_unique<Parts::BoardImages>();
    map->LoadImage(Parts::Resources::TextureFolder() + kMapImage);
    map->AddFrame(0, 0, kScreenSize.width, kScreenSize.height, 0);
    GetObjectManager().AddObject(0, std::move(map));
    for (const LegendImage& legend : kLegend) AddSheetImage(0, legend.at.x, legend.at.y, legend.cell);
    // Resets the timing alone: places, walkers and balloon were set before Load and must survive
    // it.
    counter = 0;
    walkFrames = 0;
    phase = WaitingAtStart;
}

bool AreaMapScene::ResolvePath() {
    if (startPlace < 0 && endPlace < 0) return false;
    // Copies the point but leaves the missing place at -1. Both ends then coincide and the walk
    // has 0 frames.
    if (startPlace < 0) start = end;
    if (endPlace < 0) end = start;
    return true;
}

void AreaMapScene::PlaceGroup(Point at) {
    for (Walker& walker : walkers) {
        // Both pointers are null once a group without any place has been removed.
        if (walker.animator) {
            walker.animator->SetPosition(at.x, at.y);
        }
        if (walker.foot) {
            walker.foot->SetPosition(at.x, at.y);
        }
    }
}

int AreaMapScene::Update() {
    GetObjectManager().UpdateAll();
    FadePrevScene(this);
    switch (phase) {
        case WaitingAtStart:
            // True on the first Update alone, as the counter rises at the end of each call.
            if (counter == 0) {
                if (ResolvePath()) {
                    PlaceGroup(start);
                } else {
                    // Nowhere to stand: the group is not shown.
                    for (Walker& walker : walkers) {
                        // The walker's pointer is emptied before the object is deleted, so nothing
                        // later reaches a deleted picture.
                        DeleteFromLayer(GetObjectManager(), std::exchange(walker.animator, nullptr), kWalkerLayer);
                        DeleteFromLayer(GetObjectManager(), std::exchange(walker.foot, nullptr), kFootLayer);
                    }
                }
            }
            if (counter == kWaitFrames) {
                phase = Walking;
                // The increment below still runs in this call, so the first walking frame sees
                // counter 1, not 0.
                counter = 0;
                walkFrames = WalkFrames(start, end);
            }
            break;
        case Walking:
            // Also guards the division below: with 0 walk frames the first walking frame has
            // counter 1 and goes straight to the last wait.
            if (walkFrames < counter) {
                phase = WaitingAtEnd;
                counter = 0;
            } else {
                const float t = static_cast<float>(counter) / static_cast<float>(walkFrames);
                const int dx = end.x - start.x;
                const int dy = end.y - start.y;
                // Computed from the start each frame, so truncation never adds up, and the last
                // frame has t = 1 and lands exactly on the end. On frame 24 of 47, a walk of {68,
                // -67} from {496, 227} has reached {530, 193}.
                PlaceGroup({start.x + static_cast<int>(t * static_cast<float>(dx)),
                            start.y + static_cast<int>(t * static_cast<float>(dy))});
            }
            break;
        case WaitingAtEnd:
            // Back to the scenario screen; a map nothing opened goes on to a new title screen.
            if (counter > kWaitFrames && ReturnToPrevious()) return 1;
            break;
        default:
            break;
    }
    ++counter;
    return 1;
}

void AreaMapScene::Draw() { GetObjectManager().DrawAll(); }

}  // namespace Scenes
