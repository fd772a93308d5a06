/*
 * Shows one save slot as boards cut from a shared sheet and reports pointer events on it.
 * SetHeader reduces unusable values to -1, Load creates the boards at the first slot's
 * coordinates, and Draw picks digits, glyphs and icon from the current values each time and shifts
 * them to the slot's place. Header values and slot number can therefore change after Load, while a
 * new thumbnail path needs another Load. Update keeps the hover state and the last-saved flag that
 * Draw reads.
 */
#include "scenes/saveload/PlayDataParts.h"

#include "control/ControlInput.h"
#include "control/HoverTracker.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/TextureException.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "scenes/savedata/SaveManager.h"

namespace Scenes {

const std::array<platform::Cell, 10> PlayDataParts::NumberCells = {{
    {160, 200, 16, 24}, {160, 224, 16, 24}, {160, 248, 16, 24}, {160, 272, 16, 24}, {0, 296, 16, 24},
    {16, 296, 16, 24}, {32, 296, 16, 24}, {48, 296, 16, 24}, {64, 296, 16, 24}, {80, 296, 16, 24},
}};

// Entries 0 to 9 are the digits, which are out of order on the sheet. Entries 10, 11 and 12 must
// stay in line with GlyphSeparator, GlyphColon and GlyphDash, which index this table and
// glyphBoards alike.
const std::array<platform::Cell, PlayDataParts::GlyphCount> PlayDataParts::GlyphCells = {{
    {96, 320, 16, 16}, {176, 320, 16, 16}, {112, 320, 16, 16}, {192, 320, 16, 16}, {128, 320, 16, 16},
    {224, 320, 16, 16}, {208, 320, 16, 16}, {256, 320, 16, 16}, {240, 320, 16, 16}, {496, 152, 16, 16},
    {480, 136, 16, 16},  // date separator
    {496, 136, 8, 16},   // time colon
    {496, 168, 16, 16},  // dash
}};

// Entries 0 and 11 share one cell, so an icon of -1, which IconEntry turns into 11, draws the same
// picture as icon 0.
const std::array<platform::Cell, PlayDataParts::IconCount> PlayDataParts::IconCells = {{
    {176, 40, 48, 56}, {80, 392, 48, 56}, {176, 96, 48, 56}, {176, 152, 48, 56}, {176, 208, 48, 56},
    {176, 264, 48, 56}, {224, 40, 48, 56}, {224, 96, 48, 56}, {224, 152, 48, 56}, {224, 208, 48, 56},
    {224, 264, 48, 56}, {176, 40, 48, 56},
}};

namespace {

constexpr int kNumberY = 105;
constexpr int kNumberX = 101;
// Less than the 16-pixel cell, so the digits at 101, 113 and 125 overlap by four pixels.
constexpr int kNumberStep = 12;
constexpr int kDayX = 167;
constexpr int kDayY = 127;
constexpr int kDateY = 143;

struct Piece {
    int cellX, cellY, width, height, x, y;
};
constexpr Piece kFrame = {0, 0, PlayDataParts::Width, PlayDataParts::Height, 66, 99};
constexpr Piece kLabels[3] = {{0, 320, 16, 16, 74, 108}, {16, 320, 16, 16, 86, 108}, {32, 320, 8, 16, 96, 108}};
constexpr int kThumbnailX = 75;
constexpr int kThumbnailY = 161;
constexpr int kIconX = 190;
constexpr int kIconY = 100;
// Reaches past the slot's 176 x 160 box: it starts at 57, nine pixels left of 66, and ends at 223
// + 40 = 263, four below 259.
constexpr Piece kMark = {464, 0, 48, 40, 57, 223};

std::string Sheet() { return Parts::Resources::TextureFolder() + PlayDataParts::SheetName; }

Drawing::TextureBoard* Cut(const Piece& p) {
    return Parts::BoardOps::CreateCell(Sheet(), p.width, p.height, p.cellX, p.cellY, p.x, p.y);
}

// Null when there is no board manager, no path or a texture that cannot be made, which Load takes
// as a slot without a picture. Other exceptions pass through.
Drawing::TextureBoard* Thumbnail(const std::string& path) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards || path.empty()) return nullptr;
    try {
        return boards->CreateThumbnailBoard(path);
    } catch (const Drawing::TextureException&) {
        return nullptr;
    }
}

// A value whose decimal digits all have a place: not negative and at most limit.
bool Fits(std::int32_t value, std::int32_t limit) { return value >= 0 && value <= limit; }

}  // namespace

PlayDataParts::~PlayDataParts() { DestroyBoards(); }

// thumbnailBoard only points into fixedBoards, so it must be nulled along with the clear and is
// not freed by itself.
void PlayDataParts::DestroyBoards() {
    fixedBoards.clear();
    thumbnailBoard = nullptr;
    for (Drawing::BoardHandle& board : numberBoards) board.reset();
    for (Drawing::BoardHandle& board : glyphBoards) board.reset();
    iconBoard.reset();
    markBoard.reset();
}

std::array<Drawing::TextureBoard*, PlayDataParts::GlyphCount> PlayDataParts::GetGlyphBoards() const {
    std::array<Drawing::TextureBoard*, GlyphCount> boards{};
    for (int g = 0; g < GlyphCount; ++g) boards[g] = glyphBoards[g].get();
    return boards;
}

std::array<Drawing::TextureBoard*, 3> PlayDataParts::GetNumberBoards() const {
    return {numberBoards[0].get(), numberBoards[1].get(), numberBoards[2].get()};
}

// Keeps date and time within the places they have, so GlyphPlaces needs to test only the sign. A
// time of 1275 is below 2359 but has 75 minutes and becomes -1; 905 is kept as 09:05.
void PlayDataParts::SetHeader(std::int32_t headerDay, std::int32_t headerDate, std::int32_t headerTime,
                              std::int32_t headerIcon) {
    day = headerDay >= 0 ? headerDay : -1;
    date = Fits(headerDate, 99999999) ? headerDate : -1;
    // hhmm of a clock: hours below 24, minutes below 60.
    time = Fits(headerTime, 2359) && headerTime % 100 < 60 ? headerTime : -1;
    icon = headerIcon >= 0 && headerIcon < IconCount ? headerIcon : -1;
}

// The order of fixedBoards is the drawing order: thumbnail over frame, labels over both. Failed
// boards are not added there, so Draw can use that list without null checks, while the number,
// glyph, icon and mark boards may be null and are tested.
void PlayDataParts::Load() {
    DestroyBoards();
    if (Drawing::TextureBoard* frame = Cut(kFrame)) fixedBoards.emplace_back(frame);
    width = Width;
    height = Height;
    thumbnailBoard = Thumbnail(thumbnailPath);
    if (thumbnailBoard) {
        Parts::BoardOps::SetPosition(thumbnailBoard, kThumbnailX, kThumbnailY);
        Parts::BoardOps::SetAlpha(thumbnailBoard, 255);
        fixedBoards.emplace_back(thumbnailBoard);
    }
    for (const Piece& label : kLabels)
        if (Drawing::TextureBoard* board = Cut(label)) fixedBoards.emplace_back(board);
    for (int i = 0; i < 3; ++i) {
        const platform::Cell& zero = NumberCells[0];
        numberBoards[i].reset(Cut({zero.x, zero.y, zero.width, zero.height, kNumberX + kNumberStep * i, kNumberY}));
    }
    for (int g = 0; g < GlyphCount; ++g) {
        const platform::Cell& c = GlyphCells[g];
        glyphBoards[g].reset(Cut({c.x, c.y, c.width, c.height, 0, 0}));
    }
    const platform::Cell& empty = IconCells[EmptyIcon];
    iconBoard.reset(Cut({empty.x, empty.y, empty.width, empty.height, kIconX, kIconY}));
    markBoard.reset(Cut(kMark));
}

void PlayDataParts::Update() {
    lastSaved = IO::SaveManager::Progress().LastSavedSlot() == slotNumber ? 1 : 0;
    UpdateHover();
    const int previous = hoverState;
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    const bool inside = platform::Rect{x, y, x + width, y + height}.Contains(mouse.x, mouse.y);
    if (inside && !listeners.empty()) Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
    hoverState = Control::HoverTracker::StateOf(inside, mouse.leftClicked);
    const Control::HoverTracker::Edges edges = Control::HoverTracker::Step(previous, hoverState);
    if (edges.released) NotifyListeners(Clicked);
    if (edges.left) NotifyListeners(PointerLeft);
    if (edges.entered) NotifyListeners(PointerEntered);
}

// Three digits have a place, so the number wraps at 1000 and a negative one counts as 0: 47 gives
// 0, 4, 7 and 1234 gives 2, 3, 4.
std::array<int, 3> PlayDataParts::NumberDigits() const {
    const int slot = slotNumber < 0 ? 0 : slotNumber % 1000;
    return {slot / 100, (slot - 100 * (slot / 100)) / 10, slot % 10};
}

std::vector<PlayDataParts::GlyphPlace> PlayDataParts::GlyphPlaces() const {
    std::vector<GlyphPlace> places;
    // Only the last digit of the day has a place: day 12 shows 2.
    places.push_back({day < 0 ? GlyphDash : day % 10, kDayX, kDayY});

    if (date < 0) {
        // The dashes of the year stand one pixel right of where its digits stand.
        for (int px : {71, 80, 89, 98}) places.push_back({GlyphDash, px, kDateY});
        places.push_back({GlyphSeparator, 105, kDateY});
        for (int px : {112, 121}) places.push_back({GlyphDash, px, kDateY});
        places.push_back({GlyphSeparator, 129, kDateY});
        for (int px : {136, 145}) places.push_back({GlyphDash, px, kDateY});
    } else {
        int value = date;
        // Takes the lowest digit and drops it from value, so the pushes below must run from the
        // day's units to the year's thousands. 20240315 gives 5 and 1 for the day, 3 and 0 for the
        // month, then 4, 2, 0, 2 at 97 down to 70. A shorter date gets leading zeros.
        auto next = [&value] {
            const int digit = value % 10;
            value /= 10;
            return digit;
        };
        places.push_back({next(), 145, kDateY});
        places.push_back({next(), 136, kDateY});
        places.push_back({GlyphSeparator, 129, kDateY});
        places.push_back({next(), 121, kDateY});
        places.push_back({next(), 112, kDateY});
        places.push_back({GlyphSeparator, 105, kDateY});
        for (int px : {97, 88, 79, 70}) places.push_back({next(), px, kDateY});
    }

    if (time < 0) {
        for (int px : {157, 166}) places.push_back({GlyphDash, px, kDateY});
        places.push_back({GlyphColon, 176, kDateY});
        for (int px : {179, 188}) places.push_back({GlyphDash, px, kDateY});
    } else {
        // 905 splits into 5 minutes and 9 hours and gives 5, 0, colon, 9, 0 from right to left.
        const int minutes = time % 100;
        const int hours = time / 100;
        places.push_back({minutes % 10, 188, kDateY});
        places.push_back({minutes / 10, 179, kDateY});
        places.push_back({GlyphColon, 176, kDateY});
        places.push_back({hours % 10, 166, kDateY});
        places.push_back({hours / 10, 157, kDateY});
    }
    return places;
}

void PlayDataParts::Draw() {
    Drawing::Matrix move;
    Drawing::MatrixTranslation(&move, static_cast<float>(x - LayoutX), static_cast<float>(y - LayoutY), 0.0f);
    for (const Drawing::BoardHandle& board : fixedBoards) board->Draw(&move);

    const std::array<int, 3> digits = NumberDigits();
    for (int i = 0; i < 3; ++i) {
        Drawing::TextureBoard* board = numberBoards[i].get();
        if (!board) continue;
        const platform::Cell& c = NumberCells[digits[i]];
        // Load cut this board from the cell of 0; changing only its source works because every
        // number cell is 16 x 24.
        Parts::BoardOps::SetSource(board, c.x, c.y);
        board->Draw(&move);
    }

    // One board serves every place of its glyph.
    for (const GlyphPlace& place : GlyphPlaces()) {
        Drawing::TextureBoard* board = glyphBoards[place.glyph].get();
        if (!board) continue;
        Parts::BoardOps::SetPosition(board, place.x, place.y);
        board->Draw(&move);
    }

    if (iconBoard) {
        const platform::Cell& c = IconCells[IconEntry()];
        Parts::BoardOps::SetSource(iconBoard.get(), c.x, c.y);
        iconBoard->Draw(&move);
    }
    // Drawn last, so that no other board of the slot covers the mark.
    if (lastSaved && markBoard) markBoard->Draw(&move);
}

}  // namespace Scenes
