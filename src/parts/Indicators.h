// The auto and skip indicators: a label of three still pieces and a small looping animation in
// the top right corner, all cut from the text-box sheet, shown while the scenario plays itself.
#pragma once

#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/BoardImages.h"
#include "parts/Object.h"
#include "platform/geometry.h"

namespace Drawing {
class TextureBoard;
}

namespace Parts {

// What both indicators share: everything but which pieces Load cuts from the sheet.
class IndicatorIcon : public Object {
public:
    // The sheet of the indicators' pieces, below the texture folder.
    static constexpr const char* Sheet = "Adv\\ADV_a00.png";

    ~IndicatorIcon() override;

    void Unload() override;
    // The animation's frame advance (every 100 ms, for ever).
    void Update() override;
    // The still pieces at their own positions, then the animation.
    void Draw() override;

    // The pieces and the animation, read-only (tests look inside through these).
    const std::vector<Drawing::BoardHandle>& GetStillBoards() const { return stillBoards; }
    const BoardImages& GetAnimation() const { return animation; }

protected:
    // Each indicator cuts its own pieces into these.
    std::vector<Drawing::BoardHandle> stillBoards;
    BoardImages animation;

    struct Piece {
        int width, height, x, y, sourceX, sourceY;
    };
    void LoadPieces(const Piece* pieces, int pieceCount, int cellWidth, int cellHeight,
                    const platform::Point* cells, int cellCount);
};

class AutoIcon : public IndicatorIcon {
public:
    void Load() override;
};

class SkipIcon : public IndicatorIcon {
public:
    void Load() override;
};

}  // namespace Parts
