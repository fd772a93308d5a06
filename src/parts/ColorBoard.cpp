/*
 * Fades its one board by a fixed step per update in the direction the state gives, then hands
 * itself to the object manager for deletion. The alpha is kept in the board itself, so Update does
 * nothing without one.
 */
#include "parts/ColorBoard.h"

#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"

namespace Parts {

using platform::kScreenSize;

namespace {
constexpr int kStep = 32;
}  // namespace

// The handle gives the board back.
ColorBoard::~ColorBoard() = default;

void ColorBoard::Unload() { board.reset(); }

void ColorBoard::CreateBoard(int width) {
    board.reset();
    board.reset(BoardOps::CreateColor(width, kScreenSize.height));
}

void ColorBoard::SetBlack() { BoardOps::SetColour(board.get(), 0x000000); }

std::uint8_t ColorBoard::GetAlpha() const { return BoardOps::Alpha(board.get()); }

void ColorBoard::SetAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board.get(), alpha); }

void ColorBoard::Update() {
    if (!board) return;
    const int a = GetAlpha();
    if (state == FadingIn) {
        // From 224 up the result is 255, since 224 + 32 would not fit in a byte.
        const int next = a >= 255 - 31 ? 255 : a + kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 255) state = Shown;
    } else if (state == FadingOut) {
        SetAlpha(static_cast<std::uint8_t>(a < kStep ? 0 : a - kStep));
        // This tests the alpha before the step, so 32, which has just become 0, also ends the
        // fade.
        if (a <= kStep) {
            ObjectManager::DeferDeleteFromUpdate(this);
        }
    }
}

void ColorBoard::Draw() { Draw(nullptr); }

void ColorBoard::Draw(const Drawing::Matrix* parent) {
    if (!board) return;
    BoardOps::DrawAt(board.get(), x, y, parent);
}

}  // namespace Parts
