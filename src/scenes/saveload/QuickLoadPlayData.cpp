/*
 * Shows one save as a row of digit boards over a fixed frame and reports pointer events on it.
 * Load cuts the frame and sets the hit box that Update tests; the Set methods cut the row number,
 * day, date and time as data boards, which Draw puts over the frame. Data boards accumulate, so a
 * row that is to show other values needs ClearData before the Set methods run again.
 */
#include "scenes/saveload/QuickLoadPlayData.h"

#include "control/ControlInput.h"
#include "control/HoverTracker.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "scenes/SheetLayout.h"

namespace Scenes {

namespace {

std::string SheetPath() { return Parts::Resources::TextureFolder() + QuickLoadPlayData::Sheet; }

constexpr int kDigit = 16;
constexpr int kDataY = 82;

// The row-number digits 0..9.
constexpr platform::Point kNumberCells[10] = {{344, 130}, {360, 130}, {376, 130}, {392, 130}, {408, 130},
                                   {424, 130}, {440, 130}, {456, 130}, {224, 154}, {240, 154}};

using Piece = SheetPiece;

// The row's fixed picture, in drawing order.
constexpr Piece kFrame[] = {
    {472, 40, 8, 72, 486, 70}, {480, 8, 8, 64, 479, 64}, {56, 16, 8, 176, 582, 84},
    {40, 24, 256, 152, 636, 80}, {64, 16, 64, 176, 702, 84},
};

// The label pieces in front of the row number.
constexpr Piece kLabels[] = {{16, 16, 432, 112, 501, 82}, {16, 16, 448, 112, 512, 82}, {8, 16, 464, 112, 524, 82}};

std::vector<Drawing::TextureBoard*> Pointers(const std::vector<Drawing::BoardHandle>& boards) {
    std::vector<Drawing::TextureBoard*> pointers;
    pointers.reserve(boards.size());
    for (const Drawing::BoardHandle& board : boards) pointers.push_back(board.get());
    return pointers;
}

}  // namespace

QuickLoadPlayData::~QuickLoadPlayData() { QuickLoadPlayData::Unload(); }

void QuickLoadPlayData::Load() {
    frameBoards.clear();
    const std::string sheet = SheetPath();
    for (const Piece& p : kFrame) {
        // A sheet that cannot be read leaves the piece out.
        if (Drawing::TextureBoard* board =
                Parts::BoardOps::CreateCell(sheet, p.width, p.height, p.cellX, p.cellY, p.x, p.y))
            frameBoards.emplace_back(board);
    }
    // The box matches the first kFrame entry: 486 + 472 = 958 and 70 + 40 = 110. y is read once
    // here, so the row needs its place before Load; a later move does not carry the box along.
    hitLeft = 486;
    hitTop = y + 70;
    hitRight = 958;
    hitBottom = y + 110;
}

void QuickLoadPlayData::Unload() {
    ClearData();
    frameBoards.clear();
}

void QuickLoadPlayData::ClearData() { dataBoards.clear(); }

std::vector<Drawing::TextureBoard*> QuickLoadPlayData::GetDataBoards() const { return Pointers(dataBoards); }

std::vector<Drawing::TextureBoard*> QuickLoadPlayData::GetFrameBoards() const { return Pointers(frameBoards); }

void QuickLoadPlayData::AddData(int cellWidth, int cellHeight, int cellX, int cellY, int atX, int atY) {
    if (Drawing::TextureBoard* board = Parts::BoardOps::CreateCell(SheetPath(), cellWidth, cellHeight, cellX, cellY, atX, atY))
        dataBoards.emplace_back(board);
}

// The digits lie side by side on the sheet, so 7 is cut at 128 + 16 * 7 = 240. Callers must pass 0
// to 9, since 10 would land on 288, where TimeBoards cuts its separator.
void QuickLoadPlayData::SmallDigit(int digit, int atX, int atY) {
    AddData(kDigit, kDigit, 128 + kDigit * digit, 176, atX, atY);
}

void QuickLoadPlayData::SetDay(int day) { SmallDigit(day < 0 ? 0 : day % 10, 675, kDataY); }

// A number outside 0 to 999 shows as 000; 42 puts 0, 4 and 2 at 529, 541 and 553. The label pieces
// are data boards too, so ClearData removes them and this call brings them back.
void QuickLoadPlayData::SetNumber(int number) {
    for (const Piece& p : kLabels) AddData(p.width, p.height, p.cellX, p.cellY, p.x, p.y);
    if (number < 0 || number > 999) number = 0;
    const int digits[3] = {number / 100, (number % 100) / 10, number % 10};
    const int places[3] = {529, 541, 553};
    for (int i = 0; i < 3; ++i) {
        const platform::Point& c = kNumberCells[digits[i]];
        AddData(kDigit, kDigit, c.x, c.y, places[i], 81);
    }
}

void QuickLoadPlayData::DateBoards(int year, int month, int day) {
    // Digits from the low end of each field.
    SmallDigit(day % 10, 866, kDataY);
    SmallDigit(day / 10, 854, kDataY);
    AddData(16, 24, 296, 152, 844, kDataY);
    SmallDigit(month % 10, 834, kDataY);
    SmallDigit(month / 10, 822, kDataY);
    AddData(16, 24, 296, 152, 813, kDataY);
    // Filled from the low end: 2024 puts 4 at 804 and its leading 2 at 768. Four places are all
    // there are, which is why SetDate refuses a year above 9999.
    const int yearPlaces[4] = {804, 792, 780, 768};
    for (int i = 0; i < 4; ++i) {
        SmallDigit(year % 10, yearPlaces[i], kDataY);
        year /= 10;
    }
}

void QuickLoadPlayData::SetDate(int date) {
    const int year = date / 10000;
    const int month = (date / 100) % 100;
    const int day = date % 100;
    // 20240315 splits into 2024, 3 and 15. Only ranges are tested, not the length of the month; a
    // date of 0 has month 0 and so takes the branch that shows zeros.
    const bool valid = date >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
    if (valid) {
        DateBoards(year, month, day);
    } else {
        DateBoards(0, 0, 0);
    }
}

void QuickLoadPlayData::TimeBoards(int hours, int minutes) {
    SmallDigit(minutes % 10, 920, kDataY);
    SmallDigit(minutes / 10, 908, kDataY);
    AddData(8, 16, 288, 176, 905, 83);
    SmallDigit(hours % 10, 893, kDataY);
    SmallDigit(hours / 10, 881, kDataY);
}

// Hours and minutes are tested apart: 1830 gives 18 and 30, while 1275 has 75 minutes and shows
// zeros, the same as midnight.
void QuickLoadPlayData::SetTime(int time) {
    const bool valid = time >= 0 && time / 100 <= 23 && time % 100 <= 59;
    if (valid) {
        TimeBoards(time / 100, time % 100);
    } else {
        TimeBoards(0, 0);
    }
}

// Reaches only the boards that exist now; those a Set method adds later keep the alpha they were
// created with, so the row should be filled first.
void QuickLoadPlayData::SetRowAlpha(QuickLoadPlayData* row, std::uint8_t alpha) {
    if (!row) return;
    for (const Drawing::BoardHandle& board : row->frameBoards) Parts::BoardOps::SetAlpha(board.get(), alpha);
    for (const Drawing::BoardHandle& board : row->dataBoards) Parts::BoardOps::SetAlpha(board.get(), alpha);
}

void QuickLoadPlayData::Update() {
    UpdateHover();
    // Read before hoverState is replaced, as Step derives click, leave and enter from the old and
    // new state.
    const int previous = hoverState;
    const Control::ControlInput::MouseState mouse = Control::ControlInput::GetMouseState();
    const bool inside = platform::Rect{hitLeft, hitTop, hitRight, hitBottom}.Contains(mouse.x, mouse.y);
    if (inside) Control::ControlInput::SetCursorType(Control::ControlInput::CursorHand);
    hoverState = Control::HoverTracker::StateOf(inside, mouse.leftClicked);
    const Control::HoverTracker::Edges edges = Control::HoverTracker::Step(previous, hoverState);
    if (edges.released) NotifyListeners(Clicked);
    if (edges.left) NotifyListeners(PointerLeft);
    if (edges.entered) NotifyListeners(PointerEntered);
}

void QuickLoadPlayData::Draw() {
    for (const Drawing::BoardHandle& board : frameBoards) Parts::BoardOps::DrawAt(board.get(), x, y, nullptr);
    for (const Drawing::BoardHandle& board : dataBoards) Parts::BoardOps::DrawAt(board.get(), x, y, nullptr);
}

}  // namespace Scenes
