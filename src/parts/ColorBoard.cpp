#include "parts/ColorBoard.h"

#include "parts/BoardOps.h"
#include "parts/ObjectManager.h"
#include "platform/geometry.h"

namespace Parts {

using platform::kScreenSize;

namespace {
constexpr int kStep = 32;
}  // namespace

ColorBoard::~ColorBoard() { BoardOps::Destroy(board); }

void ColorBoard::Unload() { BoardOps::Destroy(board); }

void ColorBoard::CreateBoard(int width) {
    BoardOps::Destroy(board);
    board = BoardOps::CreateColor(width, kScreenSize.height);
}

void ColorBoard::SetBlack() { BoardOps::SetColour(board, 0x000000); }

std::uint8_t ColorBoard::GetAlpha() const { return BoardOps::Alpha(board); }

void ColorBoard::SetAlpha(std::uint8_t alpha) { BoardOps::SetAlpha(board, alpha); }

void ColorBoard::Update() {
    if (board == nullptr) return;
    const int a = GetAlpha();
    if (state == FadingIn) {
        const int next = a >= 255 - 31 ? 255 : a + kStep;
        SetAlpha(static_cast<std::uint8_t>(next));
        if (next == 255) state = Shown;
    } else if (state == FadingOut) {
        SetAlpha(static_cast<std::uint8_t>(a < kStep ? 0 : a - kStep));
        if (a <= kStep) {
            ObjectManager::DeferDeleteFromUpdate(this);
        }
    }
}

void ColorBoard::Draw() { Draw(nullptr); }

void ColorBoard::Draw(const Drawing::Matrix* parent) {
    if (board == nullptr) return;
    BoardOps::DrawAt(board, x, y, parent);
}

}  // namespace Parts
