// Boards drawn on the real device and read back: placement, blending, scale, rotation, source
// rectangles, flips and the parent transform.
#include <cmath>
#include <numbers>

#include "support/gl_fixture.h"

namespace {

using Drawing::TextureBoard;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;

class BoardDraw : public gltest::GlFixture {
protected:
    // A 2 x 2 texture: red, green on the top row, blue, yellow below.
    std::shared_ptr<Drawing::Texture> Quadrants(int size) {
        return MakeTexture(size, size, [size](int x, int y) {
            const bool right = x >= size / 2;
            const bool bottom = y >= size / 2;
            return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
        });
    }

    void DrawOne(TextureBoard* board, const Drawing::Matrix* parent = nullptr) {
        BeginFrame();
        board->Draw(parent);
        EndFrame();
    }
};

TEST_F(BoardDraw, ColourBoardCoversExactlyItsPixels) {
    TextureBoard* board = boards->CreateColorBoard(30, 40);
    ASSERT_NE(board, nullptr);
    board->x = 10;
    board->y = 20;
    board->vertex->colour = 0x123456;
    DrawOne(board);
    EXPECT_TRUE(PixelIs(10, 20, 0x123456, 0));
    EXPECT_TRUE(PixelIs(39, 59, 0x123456, 0));
    EXPECT_TRUE(PixelIs(9, 20, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(10, 19, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(40, 59, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(39, 60, 0xFFFFFF, 0));
}

TEST_F(BoardDraw, TexelsMapOneToOneOntoPixels) {
    // Every texel distinct, in a size that is no power of two.
    auto texel = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 | y * 30u << 8 | 7u; };
    TextureBoard* board = MakeBoard(7, 5, MakeTexture(7, 5, texel));
    board->x = 100;
    board->y = 50;
    DrawOne(board);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_TRUE(PixelIs(100 + x, 50 + y, texel(x, y) & 0xFFFFFF, 0));
}

TEST_F(BoardDraw, NormalBlendingMixesByAlpha) {
    struct Case {
        std::uint32_t background;
        std::uint32_t colour;
        std::uint8_t alpha;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 0, 0xFFFFFF},
        {0xFFFFFF, 0x000000, 255, 0x000000},
        {0xFFFFFF, 0x000000, 128, 0x7F7F7F},
        {0x000000, 0xFF8040, 128, 0x804020},
        {0x204060, 0x204060, 77, 0x204060},
    };
    TextureBoard* board = boards->CreateColorBoard(8, 8);
    for (const Case& c : cases) {
        board->vertex->colour = static_cast<std::int32_t>(c.colour);
        board->vertex->alpha = c.alpha;
        DrawOne(board);
        BeginFrame(c.background);
        board->Draw();
        EndFrame();
        EXPECT_TRUE(PixelIs(4, 4, c.expected, 2)) << "alpha " << int(c.alpha);
    }
}

TEST_F(BoardDraw, TextureAlphaAndColourModulate) {
    // Texel alpha times board alpha; texel colour times board colour.
    TextureBoard* board = MakeBoard(4, 4, MakeTexture(4, 4, [](int, int) { return 0x80FFFFFFu; }));
    board->vertex->colour = 0xFF0000;
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(1, 1, 0x800000, 2));
    board->vertex->alpha = 128;
    BeginFrame(0x000000);
    board->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(1, 1, 0x400000, 2));
}

TEST_F(BoardDraw, SubtractiveBlendingTakesAwayFromThePicture) {
    struct Case {
        std::uint32_t background;
        std::uint32_t colour;
        std::uint8_t alpha;
        std::uint32_t expected;  // picture x (1 - alpha) - colour x alpha, clamped at 0
    };
    const Case cases[] = {
        {0x808080, 0xFFFFFF, 0, 0x808080},    // alpha 0 leaves the picture unchanged
        {0xFFFFFF, 0xFFFFFF, 255, 0x000000},  // white at full alpha turns it black
        {0xFFFFFF, 0x202020, 128, 0x6F6F6F},  // 255 x 0.498 - 32 x 0.502
        {0xFF8000, 0x400000, 64, 0xAF6000},
    };
    TextureBoard* board = boards->CreateColorBoard(8, 8);
    board->subtract = 1;
    for (const Case& c : cases) {
        board->vertex->colour = static_cast<std::int32_t>(c.colour);
        board->vertex->alpha = c.alpha;
        BeginFrame(c.background);
        board->Draw();
        EndFrame();
        EXPECT_TRUE(PixelIs(4, 4, c.expected, 2)) << "alpha " << int(c.alpha);
    }
}

TEST_F(BoardDraw, ScaleTwoGrowsAboutTheCentreWithoutSmoothing) {
    TextureBoard* board = MakeBoard(4, 4, MakeTexture(4, 1, [](int x, int) {
        const std::uint32_t colours[] = {kRed, kGreen, kBlue, kYellow};
        return colours[x];
    }));
    board->x = 100;
    board->y = 100;
    board->scale = 2.0f;
    DrawOne(board);
    // Eight pixels wide, its top-left moved up and left by two; each texel a two-pixel block.
    EXPECT_TRUE(PixelIs(95, 101, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(98, 101, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(100, 101, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(102, 101, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(104, 101, 0xFFFF00, 0));
    EXPECT_TRUE(PixelIs(106, 101, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(100, 95, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(100, 98, 0x00FF00, 0));
    // No smoothing: every covered pixel is one texel's colour exactly.
    for (int x = 97; x <= 104; ++x) {
        const std::uint32_t p = Pixel(x, 101);
        EXPECT_TRUE(p == 0xFF0000 || p == 0x00FF00 || p == 0x0000FF || p == 0xFFFF00) << x;
    }
}

TEST_F(BoardDraw, RotationTurnsAboutTheCentre) {
    // 20 x 10, left half red and right half blue, turned a quarter: 10 x 20 about (110, 105),
    // the right half now at the bottom.
    TextureBoard* board = MakeBoard(20, 10, MakeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    board->x = 100;
    board->y = 100;
    board->rotationZ = static_cast<float>(std::numbers::pi / 2);
    DrawOne(board);
    EXPECT_TRUE(PixelIs(110, 97, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(110, 112, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(102, 105, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(118, 105, 0xFFFFFF, 0));
}

TEST_F(BoardDraw, SourceRectanglesAndFlips) {
    // An 8 x 8 texture of four quadrants; a 4 x 4 board shows one of them, or the whole of it
    // upside down or mirrored.
    auto texture = Quadrants(8);
    TextureBoard* part = MakeBoard(4, 4, texture);
    part->SetSourceRect(4, 4);
    TextureBoard* whole = MakeBoard(8, 8, texture);
    whole->x = 20;
    TextureBoard* upsideDown = MakeBoard(8, 8, texture);
    upsideDown->x = 40;
    upsideDown->SetSourceRectFlippedVertically(0, 0);
    TextureBoard* mirrored = MakeBoard(8, 8, texture);
    mirrored->x = 60;
    mirrored->SetSourceRectFlippedHorizontally(0, 0);
    BeginFrame();
    for (TextureBoard* b : {part, whole, upsideDown, mirrored}) b->Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(0, 0, 0xFFFF00, 0));
    EXPECT_TRUE(PixelIs(3, 3, 0xFFFF00, 0));
    EXPECT_TRUE(PixelIs(21, 1, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(26, 1, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(41, 1, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(46, 6, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(61, 1, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(66, 6, 0x0000FF, 0));
}

TEST_F(BoardDraw, SourceRectanglePastTheEdgeWraps) {
    auto texture = Quadrants(8);
    TextureBoard* board = MakeBoard(4, 4, texture);
    board->SetSourceRect(8, 0);  // one texture width on: the top-left quadrant again
    DrawOne(board);
    EXPECT_TRUE(PixelIs(1, 1, 0xFF0000, 0));
}

TEST_F(BoardDraw, ParentTransformAppliesFirst) {
    TextureBoard* board = boards->CreateColorBoard(10, 10);
    board->vertex->colour = 0x00FF00;
    board->x = 200;
    board->y = 200;
    Drawing::Matrix parent;
    Drawing::MatrixTranslation(&parent, 30.0f, 0.0f, 0.0f);
    DrawOne(board, &parent);
    EXPECT_TRUE(PixelIs(235, 205, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(205, 205, 0xFFFFFF, 0));

    // Turned a quarter after the parent's shift: the shift now points down.
    board->rotationZ = static_cast<float>(std::numbers::pi / 2);
    DrawOne(board, &parent);
    EXPECT_TRUE(PixelIs(205, 235, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(235, 205, 0xFFFFFF, 0));
}

TEST_F(BoardDraw, NothingIsDrawnWithoutAVertex) {
    TextureBoard board;
    board.SetSourceRect(0, 0);  // no vertex, no texture: nothing
    BeginFrame(0x112233);
    board.Draw();
    EndFrame();
    EXPECT_TRUE(PixelIs(0, 0, 0x112233, 0));
    EXPECT_EQ(graphics->device->DrawCallCount(), 0u);
}

}  // namespace
