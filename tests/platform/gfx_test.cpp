// The drawing device below the engine: matrices, textures filled from other threads, clears,
// the persistent back buffer and its read-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <thread>

#include "support/gl_fixture.h"

namespace {

using namespace platform::gfx;

// (x, y) times m, as a row vector with z 0 and w 1.
std::pair<float, float> Apply(const Matrix4& m, float x, float y) {
    return {x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]};
}

TEST(GfxMatrix, RowVectorsAndProductOrder) {
    const Matrix4 ortho = MatrixOrthoOffCenterLH(0, 1024, 576, 0, 0, 1000);
    auto [x0, y0] = Apply(ortho, 0, 0);
    auto [x1, y1] = Apply(ortho, 1024, 576);
    EXPECT_FLOAT_EQ(x0, -1.0f);
    EXPECT_FLOAT_EQ(y0, 1.0f);
    EXPECT_FLOAT_EQ(x1, 1.0f);
    EXPECT_FLOAT_EQ(y1, -1.0f);
    EXPECT_FLOAT_EQ(ortho.m[2][2], 1.0f / 1000.0f);

    // Translate then scale: (1, 0) -> (11, 0) -> (22, 0).
    const Matrix4 ts = MatrixMultiply(MatrixTranslation(10, 0, 0), MatrixScaling(2, 2, 1));
    auto [tx, ty] = Apply(ts, 1, 0);
    EXPECT_FLOAT_EQ(tx, 22.0f);
    EXPECT_FLOAT_EQ(ty, 0.0f);
    // A quarter turn takes x toward y.
    auto [rx, ry] = Apply(MatrixRotationZ(static_cast<float>(std::numbers::pi / 2)), 1, 0);
    EXPECT_NEAR(rx, 0.0f, 1e-6);
    EXPECT_NEAR(ry, 1.0f, 1e-6);
}

class GfxDevice : public gltest::GlFixture {
protected:
    Device& device() { return *graphics->device; }

    Quad TexturedQuad(Texture* texture, int w, int h) {
        Quad q;
        const float x[4] = {w - 0.5f, w - 0.5f, -0.5f, -0.5f};
        const float y[4] = {-0.5f, h - 0.5f, -0.5f, h - 0.5f};
        const float u[4] = {1, 1, 0, 0};
        const float v[4] = {0, 1, 0, 1};
        for (int i = 0; i < 4; ++i) q.vertices[i] = Vertex{x[i], y[i], 0.0f, 0xFFFFFFFF, u[i], v[i]};
        q.texture = texture;
        return q;
    }
};

TEST_F(GfxDevice, TexturesOfAnySizeWithinTheLimit) {
    EXPECT_EQ(device().CreateTexture(0, 4), nullptr);
    EXPECT_EQ(device().CreateTexture(4, -1), nullptr);
    EXPECT_EQ(device().CreateTexture(device().MaxTextureSize() + 1, 1), nullptr);
    std::unique_ptr<Texture> odd = device().CreateTexture(3, 5);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Width(), 3);
    EXPECT_EQ(odd->Pitch(), 12);
    std::vector<std::uint8_t> texels = odd->ReadTexels();
    EXPECT_EQ(texels.size(), 60u);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 0), 60);
}

TEST_F(GfxDevice, TexelsWrittenOnAnotherThreadShowAtTheNextDraw) {
    std::unique_ptr<Texture> texture = device().CreateTexture(2, 2);
    std::thread writer([&] {
        platform::gfx::TexelLock lock(*texture);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                std::uint8_t* p = lock.Texels() + y * lock.Pitch() + x * 4;
                p[0] = 0x40, p[1] = 0x80, p[2] = 0xC0, p[3] = 0xFF;  // B, G, R, A
            }
    });
    writer.join();
    BeginFrame(0x000000);
    device().DrawQuad(TexturedQuad(texture.get(), 2, 2));
    EndFrame();
    EXPECT_TRUE(PixelIs(1, 1, 0xC08040, 0));

    // A texture deleted on another thread gives its name back later without harm.
    std::thread deleter([&] { texture.reset(); });
    deleter.join();
    BeginFrame(0x000000);
    EndFrame();
}

// A picture written once keeps its texels only in the GL texture after its first draw: reading
// it, and locking it to change a texel, must give back exactly what was written, row by row.
TEST_F(GfxDevice, APictureWrittenOnceReadsAndLocksBackAsItWasWritten) {
    std::unique_ptr<Texture> texture = device().CreateTexture(3, 2);
    std::vector<std::uint8_t> written(3 * 2 * 4);
    {
        platform::gfx::TexelLock lock(*texture);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                std::uint8_t* p = lock.Texels() + y * lock.Pitch() + x * 4;
                p[0] = static_cast<std::uint8_t>(0x20 + x * 0x30), p[1] = static_cast<std::uint8_t>(0x10 + y * 0x70);
                p[2] = 0x11, p[3] = x == 2 && y == 0 ? 0x80 : 0xFF;
            }
        std::memcpy(written.data(), lock.Texels(), written.size());
    }
    auto frame = [&] {
        BeginFrame(0x000000);
        device().DrawQuad(TexturedQuad(texture.get(), 3, 2));
        EndFrame();
    };
    frame();
    EXPECT_EQ(texture->ReadTexels(), written);
    EXPECT_TRUE(PixelIs(1, 1, 0x118050, 0));

    {
        platform::gfx::TexelLock lock(*texture);
        EXPECT_EQ(std::vector<std::uint8_t>(lock.Texels(), lock.Texels() + written.size()), written);
        std::uint8_t* p = lock.Texels() + 1 * lock.Pitch() + 0 * 4;
        p[0] = 0xFF, p[1] = 0x00, p[2] = 0x00;
        written[1 * 12 + 0] = 0xFF, written[1 * 12 + 1] = 0x00, written[1 * 12 + 2] = 0x00;
    }
    frame();
    EXPECT_EQ(texture->ReadTexels(), written);
    EXPECT_TRUE(PixelIs(0, 1, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(1, 1, 0x118050, 0));
    frame();  // written twice: it keeps its own copy, and draws the same
    EXPECT_EQ(texture->ReadTexels(), written);
}

TEST_F(GfxDevice, ClearsAreClippedToTheBackBuffer) {
    BeginFrame(0x000000);
    device().ClearRect(-10, -10, 5, 3, 0xFF0000);
    device().ClearRect(1020, 570, 2000, 2000, 0x00FF00);
    device().ClearRect(50, 50, 40, 60, 0x0000FF);  // empty
    EndFrame();
    EXPECT_TRUE(PixelIs(4, 2, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(5, 2, 0x000000, 0));
    EXPECT_TRUE(PixelIs(4, 3, 0x000000, 0));
    EXPECT_TRUE(PixelIs(1023, 575, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(1019, 575, 0x000000, 0));
    EXPECT_TRUE(PixelIs(45, 55, 0x000000, 0));
}

TEST_F(GfxDevice, TheBackBufferKeepsItsPictureAfterPresent) {
    BeginFrame(0x123456);
    EndFrame();
    EXPECT_EQ(device().PresentCount(), 1u);
    EXPECT_TRUE(PixelIs(500, 300, 0x123456, 0));
    EXPECT_EQ(device().Present(), Result::Ok);
    EXPECT_TRUE(PixelIs(500, 300, 0x123456, 0));

    // The bottom-right corner, B, G, R, A per pixel; the four bytes after the rectangle are a
    // guard that a read must leave alone, and a refused read writes nothing at all.
    std::vector<std::uint8_t> rect(3 * 2 * 4 + 4, 0xAB);
    ASSERT_TRUE(device().ReadBackBuffer(1021, 574, 3, 2, rect.data(), 3 * 4));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rect[i * 4 + 0], 0x56);
        EXPECT_EQ(rect[i * 4 + 1], 0x34);
        EXPECT_EQ(rect[i * 4 + 2], 0x12);
        EXPECT_EQ(rect[i * 4 + 3], 255);
    }
    const std::vector<std::uint8_t> guard(4, 0xAB);
    EXPECT_EQ(std::vector<std::uint8_t>(rect.end() - 4, rect.end()), guard);

    std::fill(rect.begin(), rect.end(), 0xAB);
    const std::vector<std::uint8_t> untouched = rect;
    EXPECT_FALSE(device().ReadBackBuffer(1022, 574, 3, 2, rect.data(), 12));
    EXPECT_FALSE(device().ReadBackBuffer(-1, 0, 1, 1, rect.data(), 4));
    EXPECT_FALSE(device().ReadBackBuffer(0, 0, 2, 1, rect.data(), 4));  // pitch too short
    EXPECT_EQ(rect, untouched);
}

TEST_F(GfxDevice, AResetToAnImpossibleSizeFails) {
    PresentParameters p = device().Parameters();
    p.backBufferWidth = 0;
    EXPECT_EQ(device().Reset(p), Result::Failed);
    EXPECT_EQ(device().Parameters().backBufferWidth, 1024);
}

TEST_F(GfxDevice, MirroredQuadsAreCulled) {
    std::unique_ptr<Texture> texture = device().CreateTexture(1, 1);
    Quad q = TexturedQuad(texture.get(), 10, 10);
    q.texture = nullptr;
    for (Vertex& v : q.vertices) v.colour = 0xFFFF0000;
    q.world = MatrixMultiply(MatrixScaling(-1, 1, 1), MatrixTranslation(20, 0, 0));
    BeginFrame(0xFFFFFF);
    device().DrawQuad(q);
    EndFrame();
    EXPECT_TRUE(PixelIs(15, 5, 0xFFFFFF, 0));
}

namespace {
void Fill(Texture& texture, std::uint32_t rgb) {
    platform::gfx::TexelLock lock(texture);
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            std::uint8_t* p = lock.Texels() + y * lock.Pitch() + x * 4;
            p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF, p[3] = 0xFF;
        }
}
}  // namespace

TEST_F(GfxDevice, AStillFrameIsNeitherDrawnNorShownAgain) {
    std::unique_ptr<Texture> texture = device().CreateTexture(4, 4);
    Fill(*texture, 0x00FF00);
    auto frame = [&] {
        BeginFrame(0x000000);
        device().DrawQuad(TexturedQuad(texture.get(), 4, 4));
        EndFrame();
    };
    frame();
    frame();
    EXPECT_EQ(device().UnchangedFrameCount(), 1u);
    EXPECT_TRUE(PixelIs(2, 2, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(6, 2, 0x000000, 0));

    // New texels make the same commands a new picture.
    Fill(*texture, 0xFF0000);
    frame();
    EXPECT_EQ(device().UnchangedFrameCount(), 1u);
    EXPECT_TRUE(PixelIs(2, 2, 0xFF0000, 0));

    // The window asking to be shown again does not need a redraw either.
    device().InvalidateWindow();
    frame();
    EXPECT_EQ(device().UnchangedFrameCount(), 1u);  // shown, so not counted as skipped
    EXPECT_TRUE(PixelIs(2, 2, 0xFF0000, 0));

    // A frame that does not clear the whole back buffer first depends on the picture under it.
    auto partial = [&] {
        device().BeginScene();
        device().ClearRect(0, 0, 2, 2, 0x0000FF);
        device().EndScene();
        device().Present();
    };
    partial();
    partial();
    EXPECT_EQ(device().UnchangedFrameCount(), 1u);
}

TEST_F(GfxDevice, TexelsChangedDuringAFrameLeaveEarlierQuadsAsTheyWere) {
    std::unique_ptr<Texture> texture = device().CreateTexture(4, 4);
    Fill(*texture, 0x00FF00);
    BeginFrame(0x000000);
    device().DrawQuad(TexturedQuad(texture.get(), 4, 4));
    Fill(*texture, 0x0000FF);
    Quad second = TexturedQuad(texture.get(), 4, 4);
    second.world = MatrixTranslation(10, 0, 0);
    device().DrawQuad(second);
    EndFrame();
    EXPECT_TRUE(PixelIs(2, 2, 0x00FF00, 0));
    EXPECT_TRUE(PixelIs(12, 2, 0x0000FF, 0));

    // A texture deleted after its quad was recorded is drawn before it goes.
    BeginFrame(0x000000);
    device().DrawQuad(TexturedQuad(texture.get(), 4, 4));
    texture.reset();
    EndFrame();
    EXPECT_TRUE(PixelIs(2, 2, 0x0000FF, 0));
}

TEST_F(GfxDevice, ConsecutiveQuadsOfOneTextureAndStateShareADrawCall) {
    std::unique_ptr<Texture> atlas = device().CreateTexture(8, 8);
    std::unique_ptr<Texture> other = device().CreateTexture(8, 8);
    Fill(*atlas, 0x00FF00);
    Fill(*other, 0xFF0000);
    auto quadAt = [&](Texture* texture, int x, std::uint8_t alpha, Blend blend = Blend::Normal) {
        Quad q = TexturedQuad(texture, 8, 8);
        for (Vertex& v : q.vertices) v.colour = std::uint32_t(alpha) << 24 | 0xFFFFFF;
        q.world = MatrixTranslation(static_cast<float>(x), 0, 0);
        q.blend = blend;
        return q;
    };
    // Each row: the quads of one frame, and the draw calls they should take.
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        int drawCalls;
    };
    const std::vector<Case> cases = {
        {"a line of one texture, each quad its own alpha",
         {quadAt(atlas.get(), 0, 200), quadAt(atlas.get(), 10, 100), quadAt(atlas.get(), 20, 50)}, 1},
        {"another texture between them", {quadAt(atlas.get(), 0, 200), quadAt(other.get(), 10, 200),
                                          quadAt(atlas.get(), 20, 200)}, 3},
        {"another blending between them", {quadAt(atlas.get(), 0, 200), quadAt(atlas.get(), 10, 200, Blend::Subtract),
                                           quadAt(atlas.get(), 20, 200)}, 3},
        {"opaque and see-through quads", {quadAt(atlas.get(), 0, 255), quadAt(atlas.get(), 10, 200)}, 2},
    };
    for (const Case& c : cases) {
        BeginFrame(0x000000);
        for (const Quad& q : c.quads) device().DrawQuad(q);
        EndFrame();
        EXPECT_EQ(device().LastFrameStatistics().drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(device().LastFrameStatistics().quads, static_cast<int>(c.quads.size())) << c.what;
    }
    // Batched quads keep their own alpha and position.
    BeginFrame(0x000000);
    for (const Quad& q : cases[0].quads) device().DrawQuad(q);
    EndFrame();
    EXPECT_TRUE(PixelIs(3, 3, 0x00C800, 1));
    EXPECT_TRUE(PixelIs(13, 3, 0x006400, 1));
    EXPECT_TRUE(PixelIs(23, 3, 0x003200, 1));
    EXPECT_TRUE(PixelIs(29, 3, 0x000000, 0));
}

TEST_F(GfxDevice, OpaqueQuadsStayExactAndATransparentTexelWrittenLaterStillBlends) {
    std::unique_ptr<Texture> texture = device().CreateTexture(4, 4);
    Fill(*texture, 0x3A7BC5);
    auto frame = [&](std::uint32_t background) {
        BeginFrame(background);
        device().DrawQuad(TexturedQuad(texture.get(), 4, 4));
        EndFrame();
    };
    frame(0xFFFFFF);
    EXPECT_TRUE(PixelIs(1, 1, 0x3A7BC5, 0));
    EXPECT_EQ(device().LastFrameStatistics().drawCalls, 1);
    // One texel made see-through: the texture is no longer opaque, so the quad blends again.
    {
        platform::gfx::TexelLock lock(*texture);
        lock.Texels()[2 * lock.Pitch() + 2 * 4 + 3] = 0;
    }
    frame(0xFFFFFF);
    EXPECT_TRUE(PixelIs(2, 2, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(1, 1, 0x3A7BC5, 0));
}

}  // namespace
