// A sheet cell drawn at an integer scale shows exactly its own texels, each a scale x scale
// block, in both directions: nothing lost at the top or left, nothing from a neighbouring cell.
#include <gtest/gtest.h>

#include <cmath>

#include "support/gl_fixture.h"

namespace {

using Drawing::TextureBoard;

class BoardScale : public gltest::GlFixture {};

// A 2 x 2 sheet of 3 x 4 cells; every texel its own opaque colour.
std::uint32_t SheetTexel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(0x20 + x * 0x30) << 16 | static_cast<std::uint32_t>(0x10 + y * 0x18) << 8 |
           0x40;
}

TEST_F(BoardScale, IntegerScalesOfASheetCellRepeatEachOfItsTexels) {
    constexpr int kCellW = 3;
    constexpr int kCellH = 4;
    auto sheet = MakeTexture(2 * kCellW, 2 * kCellH, SheetTexel);
    for (int scale : {1, 2, 3}) {
        for (int cell = 0; cell < 4; ++cell) {
            const int sx = (cell % 2) * kCellW;
            const int sy = (cell / 2) * kCellH;
            TextureBoard* board = MakeBoard(kCellW, kCellH, sheet);
            board->SetSourceRect(sx, sy);
            board->x = 200;
            board->y = 100;
            board->scale = static_cast<float>(scale);
            BeginFrame(0xFFFFFF);
            board->Draw();
            EndFrame();
            // The board grows about its centre (half its size, rounded down).
            const int left = board->x + static_cast<int>(std::ceil((kCellW / 2) - (kCellW / 2 + 0.5) * scale));
            const int top = board->y + static_cast<int>(std::ceil((kCellH / 2) - (kCellH / 2 + 0.5) * scale));
            for (int py = top - 1; py <= top + kCellH * scale; ++py) {
                for (int px = left - 1; px <= left + kCellW * scale; ++px) {
                    const bool inside = px >= left && py >= top && px < left + kCellW * scale && py < top + kCellH * scale;
                    const std::uint32_t want =
                        inside ? SheetTexel(sx + (px - left) / scale, sy + (py - top) / scale) & 0xFFFFFF : 0xFFFFFF;
                    ASSERT_EQ(Pixel(px, py), want)
                        << "scale " << scale << ", cell " << cell << ", pixel " << px - left << "," << py - top;
                }
            }
            boards->DestroyBoard(board);
        }
    }
}

}  // namespace
