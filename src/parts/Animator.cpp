/*
 * Plays a sprite sheet by moving one cell-sized board's source rectangle from cell to cell.
 * LoadAnimation reads the frame file into the fields and then makes the board; Start sets the play
 * mode, Update advances the frame index by the clock, and Draw points the board at that frame's
 * cell. Update does nothing while stopped, but Draw still shows the current frame.
 */
#include "parts/Animator.h"

#include <algorithm>

#include "io/FrameFileReader.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"

namespace Parts {

namespace {
const char* const kAnimationFolder = "Animation\\";
const char* const kFrameFileExtension = ".frm";
}  // namespace

Animator::~Animator() { Clear(); }

// Position, offsets and flips are left as the creator set them.
void Animator::Clear() {
    board.reset();
    sheetWidth = sheetHeight = cellWidth = cellHeight = 0;
    frameTimes.clear();
    secondValues.clear();
    frameCount = 0;
    frame = 0;
    playMode = Stopped;
    lastChange = 0;
}

void Animator::Start(std::int32_t mode, platform::clock::Millis from) {
    playMode = mode;
    frame = 0;
    lastChange = from;
}

void Animator::Stop() { Start(Stopped, 0); }

void Animator::SetBoardAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board.get(), alpha); }

bool Animator::LoadAnimation(const std::string& fileName) {
    if (fileName.empty()) return false;
    std::string imagePath;
    if (!ReadFrameFile(fileName, imagePath)) return false;
    if (cellWidth <= 0 || cellHeight <= 0) return false;
    board.reset(BoardOps::Create(cellWidth, cellHeight, imagePath));
    return true;
}

bool Animator::ReadFrameFile(const std::string& fileName, std::string& imagePath) {
    const std::string folder = Resources::TextureFolder() + kAnimationFolder;
    std::vector<std::uint8_t> bytes;
    // A missing entry reads as empty, which fails at the first value.
    Resources::ReadResource(folder + fileName + kFrameFileExtension, bytes);
    std::string imageName;
    const bool ok = ParseFrameFile(bytes.data(), bytes.size(), imageName);
    imagePath = folder + imageName;
    return ok;
}

bool Animator::ParseFrameFile(const std::uint8_t* data, std::size_t size, std::string& imageName) {
    ObjectsLoader::FrameFileData file;
    const bool ok = ObjectsLoader::ReadFrameFileBytes(data, size, file);
    imageName = file.imageName;
    sheetWidth = file.sheetWidth;
    sheetHeight = file.sheetHeight;
    cellWidth = file.cellWidth;
    cellHeight = file.cellHeight;
    frameCount = file.frameCount;
    // Both lists grow at the end, so a repeated load needs Clear first to pair the times with the
    // new frames.
    frameTimes.insert(frameTimes.end(), file.frameTimes.begin(), file.frameTimes.end());
    secondValues.insert(secondValues.end(), file.secondValues.begin(), file.secondValues.end());
    return ok;
}

int Animator::UsableFrames() const {
    // A count of 8 with 5 times gives 5, and a count of -1 gives 0. Update relies on this limit
    // when it indexes frameTimes.
    return std::max(0, std::min(frameCount, static_cast<std::int32_t>(frameTimes.size())));
}

bool Animator::CellOrigin(int f, int& sourceX, int& sourceY) const {
    if (f < 0 || f >= UsableFrames() || cellWidth <= 0 || cellHeight <= 0) return false;
    const int columns = sheetWidth / cellWidth;
    if (columns <= 0) return false;
    // With a 256-wide sheet and 64 x 48 cells there are 4 columns, so frame 6 is column 2 of row
    // 1, at (128, 48).
    sourceX = cellWidth * (f % columns);
    sourceY = cellHeight * (f / columns);
    return true;
}

void Animator::SelectCell(int f) {
    int sx, sy;
    if (!board || !CellOrigin(f, sx, sy)) return;
    BoardOps::SetSource(board.get(), sx, sy,
                        flipHorizontally ? BoardOps::Flip::Horizontal
                        : flipVertically ? BoardOps::Flip::Vertical
                                         : BoardOps::Flip::None);
}

void Animator::Update() {
    const int count = UsableFrames();
    if (!board || playMode == Stopped || count < 1) return;
    // An index outside the frames counts as frame 0.
    const int current = (frame >= 0 && frame < count) ? frame : 0;
    const platform::clock::Millis now = platform::clock::Now();
    if (platform::clock::Elapsed(now, lastChange) < frameTimes[static_cast<std::size_t>(current)]) return;
    // The next frame's time counts from now, not from when the change was due, so a late update
    // moves one frame and skips none.
    lastChange = now;
    frame = current + 1;
    if (frame >= count) {
        frame = 0;
        // A single pass ends back on frame 0: with 3 frames it shows 0, 1, 2 and then rests on 0.
        if (playMode == Once) playMode = Stopped;
    }
}

void Animator::Draw() { Draw(nullptr); }

void Animator::Draw(const Drawing::Matrix* parent) {
    if (!board) return;
    SelectCell(frame);
    BoardOps::DrawAt(board.get(), x + offsetX, y + offsetY, parent);
}

}  // namespace Parts
