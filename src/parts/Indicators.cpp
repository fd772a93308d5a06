/*
 * Builds an icon from still boards and one animated board, all cut from the same sheet. Each Load
 * passes its tables to LoadPieces, which creates the boards and starts the animation; after that
 * Update moves only the animation, and Draw puts it after the still boards.
 */
#include "parts/Indicators.h"

#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/clock.h"

namespace Parts {

namespace {

const char* const kSheet = IndicatorIcon::Sheet;
constexpr int kAnimationX = 965;
constexpr int kAnimationY = 1;
constexpr int kFrameMs = 100;

}  // namespace

// The still pieces' handles give their boards back.
IndicatorIcon::~IndicatorIcon() = default;

// Still boards are appended, so loading again without Unload would keep the earlier ones and draw
// them too.
void IndicatorIcon::LoadPieces(const Piece* pieces, int pieceCount, int cellWidth, int cellHeight,
                               const platform::Point* cells, int cellCount) {
    const std::string sheet = Resources::TextureFolder() + kSheet;
    for (int i = 0; i < pieceCount; ++i) {
        const Piece& p = pieces[i];
        Drawing::TextureBoard* board = BoardOps::Create(p.width, p.height, sheet);
        // A piece whose board can't be created is left out, and the rest of the icon still loads.
        if (board == nullptr) continue;
        BoardOps::SetPosition(board, p.x, p.y);
        BoardOps::SetSource(board, p.sourceX, p.sourceY);
        stillBoards.emplace_back(board);
    }
    animation.SetBoard(BoardOps::Create(cellWidth, cellHeight, sheet));
    animation.SetPosition(kAnimationX, kAnimationY);
    // Each cell lasts 100 ms, so six cells take 600 ms a round and four take 400 ms.
    for (int i = 0; i < cellCount; ++i)
        animation.AddFrame(cells[i].x, cells[i].y, cellWidth, cellHeight, kFrameMs);
    animation.Play(-1, platform::clock::Now());
}

void IndicatorIcon::Unload() {
    animation.Unload();
    stillBoards.clear();
}

void IndicatorIcon::Update() { animation.Update(); }

void IndicatorIcon::Draw() {
    for (const Drawing::BoardHandle& b : stillBoards) BoardOps::DrawPlain(b.get());
    animation.DrawWithParent(nullptr);
}

void AutoIcon::Load() {
    static const Piece pieces[] = {
        {128, 20, 896, 12, 888, 608},
        {132, 16, 895, 4, 888, 724},
        {64, 32, 903, 16, 940, 560},
    };
    static const platform::Point cells[] = {{888, 740}, {936, 740}, {888, 792}, {936, 792}, {888, 844}, {936, 844}};
    LoadPieces(pieces, 3, 48, 52, cells, 6);
}

void SkipIcon::Load() {
    static const Piece pieces[] = {
        {128, 20, 896, 12, 888, 608},
        {132, 16, 895, 4, 888, 592},
        {52, 32, 911, 16, 888, 560},
    };
    static const platform::Point cells[] = {{888, 628}, {936, 628}, {888, 676}, {936, 676}};
    // The counts 3 and 4 must match the tables above, as LoadPieces can't check them.
    LoadPieces(pieces, 3, 48, 48, cells, 4);
}

}  // namespace Parts
