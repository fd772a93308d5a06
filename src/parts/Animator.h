// A sprite-sheet animation: one image holds equal cells in rows, drawn one at a time, each for
// its display time. What the animation is comes from a frame-animation file (.frm) under the
// texture folder's "Animation\" in the archives.
// The file's layout is described with its reader in io/FrameFileReader.h.
//
// The creator places it (SetPosition, SetOffset), sets its flips and starts it (Start); its state
// is read back through const queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/BoardHandle.h"
#include "parts/Object.h"
#include "platform/clock.h"

namespace Drawing {
class TextureBoard;
struct Matrix;
}  // namespace Drawing

namespace Parts {

class Animator : public Object {
public:
    enum PlayMode { Stopped = 0, Looping = 1, Once = 2 };

    Animator() = default;
    ~Animator() override;

    void Update() override;
    void Draw() override;
    void Draw(const Drawing::Matrix* parent);

    // Reads the animation's file and makes its one-cell board from the sheet. False for an empty
    // name or an invalid file; true when the file is valid, also when the sheet image is missing
    // (the board then stays null and nothing is drawn).
    bool LoadAnimation(const std::string& name);
    // Reads the file of the name into the fields; imagePath receives the sheet image's path.
    bool ReadFrameFile(const std::string& name, std::string& imagePath);
    // Parses file bytes into the fields; imageName receives the stored sheet file name. Fields read
    // before a failure keep their values.
    bool ParseFrameFile(const std::uint8_t* data, std::size_t size, std::string& imageName);

    // Points the board's source at the cell of frame f; nothing when f is outside the frames.
    void SelectCell(int f);
    // Top-left of frame f's cell on the sheet, cells counted row by row; false when f is outside
    // the frames or the sheet holds no whole column.
    bool CellOrigin(int f, int& sourceX, int& sourceY) const;
    // Releases the board and resets every field to its empty state.
    void Clear();

    // Plays from frame 0 in the play mode, the first frame's time counted from `from`.
    void Start(std::int32_t mode, platform::clock::Millis from);
    // Stopped on frame 0, last change 0.
    void Stop();
    std::int32_t GetPlayMode() const { return playMode; }
    std::int32_t GetFrame() const { return frame; }
    platform::clock::Millis GetLastChange() const { return lastChange; }
    // Shows frame f without playing to it.
    void SetFrameForTest(std::int32_t f) { frame = f; }

    // The cell is drawn with its top-left at the position plus the offset.
    void SetPosition(std::int32_t atX, std::int32_t atY) {
        x = atX;
        y = atY;
    }
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    void SetOffset(std::int32_t byX, std::int32_t byY) {
        offsetX = byX;
        offsetY = byY;
    }
    std::int32_t GetOffsetX() const { return offsetX; }
    std::int32_t GetOffsetY() const { return offsetY; }
    // Non-zero mirrors the cell; the horizontal flip wins over the vertical one.
    void SetFlipHorizontally(std::int32_t on) { flipHorizontally = on; }
    void SetFlipVertically(std::int32_t on) { flipVertically = on; }
    std::int32_t GetFlipHorizontally() const { return flipHorizontally; }
    std::int32_t GetFlipVertically() const { return flipVertically; }

    // What the frame file said.
    std::int32_t GetSheetWidth() const { return sheetWidth; }
    std::int32_t GetSheetHeight() const { return sheetHeight; }
    std::int32_t GetCellWidth() const { return cellWidth; }
    std::int32_t GetCellHeight() const { return cellHeight; }
    std::int32_t GetFrameCount() const { return frameCount; }
    const std::vector<std::int32_t>& GetFrameTimes() const { return frameTimes; }
    const std::vector<std::int32_t>& GetSecondValues() const { return secondValues; }

    // The one-cell board, the animator's own; null without a sheet.
    const Drawing::TextureBoard* GetBoard() const { return board.get(); }
    // The board's vertex alpha; nothing without a board.
    void SetBoardAlpha(std::uint8_t alpha);

protected:
    // Effect sprites move, scale and fade their board themselves.
    Drawing::BoardHandle board;

private:
    // Frames the fields really hold (the count and the arrays agree on no more than this).
    int UsableFrames() const;

    std::int32_t sheetWidth = 0;
    std::int32_t sheetHeight = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::vector<std::int32_t> frameTimes;
    std::vector<std::int32_t> secondValues;
    std::int32_t frameCount = 0;
    std::int32_t frame = 0;
    std::int32_t playMode = Stopped;
    platform::clock::Millis lastChange = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t flipVertically = 0;
    std::int32_t flipHorizontally = 0;
};

}  // namespace Parts
