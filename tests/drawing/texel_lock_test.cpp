// Texels written under the scoped texture lock: a writer that throws gives the texels back, so
// another thread (the movie decoder's, in the program) can still lock them, and what it writes
// is what the next frame shows.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

#include "parts/Boards.h"
#include "support/gl_fixture.h"

namespace {

class TexelLockTest : public gltest::GlFixture {};

void FillRgb(std::uint8_t* bits, int width, int height, int pitch, std::uint32_t rgb) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bits + y * pitch + x * 4;
            p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF, p[3] = 0xFF;
        }
}

TEST_F(TexelLockTest, AWriterThatThrowsLeavesTheTextureFreeForAnotherThread) {
    Drawing::TextureBoard* board = Control::Boards::CreateBlank(8, 8);
    ASSERT_NE(board, nullptr);
    EXPECT_THROW(Control::Boards::WriteTexels(board,
                                              [](std::uint8_t* bits, int w, int h, int pitch) {
                                                  FillRgb(bits, w, h, pitch, 0xFF0000);
                                                  throw std::runtime_error("writer failed");
                                              }),
                 std::runtime_error);

    // Were the lock still held by this thread, the writer below would wait for ever.
    std::future<bool> written = std::async(std::launch::async, [board] {
        return Control::Boards::WriteTexels(
            board, [](std::uint8_t* bits, int w, int h, int pitch) { FillRgb(bits, w, h, pitch, 0x00FF00); });
    });
    if (written.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A bound for the failure only: the blocked thread cannot be joined, so the run ends here.
        std::fputs("TexelLockTest: the texture stayed locked after the writer threw\n", stderr);
        std::_Exit(1);
    }
    EXPECT_TRUE(written.get());

    board->x = 20;
    board->y = 30;
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(20, 30, 0x00FF00));
    EXPECT_TRUE(PixelIs(27, 37, 0x00FF00));
}

TEST_F(TexelLockTest, ALockOfSomeRowsSendsThoseRowsAndKeepsTheUnion) {
    Drawing::TextureBoard* board = Control::Boards::CreateBlank(4, 6);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Control::Boards::WriteTexels(
        board, [](std::uint8_t* bits, int w, int h, int pitch) { FillRgb(bits, w, h, pitch, 0xFF0000); }));
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    ASSERT_TRUE(PixelIs(0, 5, 0xFF0000));

    // Two writers in one frame, of rows 1 and 4: both rows go up. The writers put blue in every
    // row, but said they changed only their own, so only those rows change on screen: the GL
    // texture takes the rows named and no others.
    platform::gfx::Texture& texture = *board->texture->texture;
    for (int row : {1, 4}) {
        platform::gfx::TexelLock lock(texture, row, 1);
        FillRgb(lock.Texels(), 4, 6, lock.Pitch(), 0x0000FF);
    }
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    for (int y = 0; y < 6; ++y) {
        SCOPED_TRACE(y);
        const bool sent = y >= 1 && y <= 4;  // the union of the two ranges
        EXPECT_TRUE(PixelIs(2, y, sent ? 0x0000FF : 0xFF0000));
    }

    // A whole-texture writer sends everything again.
    { platform::gfx::TexelLock lock(texture); }
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(2, 0, 0x0000FF));
    EXPECT_TRUE(PixelIs(2, 5, 0x0000FF));
}

}  // namespace
