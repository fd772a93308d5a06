// Passes the device leaves out or makes cheaper without changing a pixel: the alpha offset of a
// textured quad (what texels holding the moved alphas would show), quads of alpha 0, what an
// opaque quad over the whole target hides, and the first commands of a frame that stood still,
// shown from their cached picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/gl_fixture.h"

namespace {

using namespace platform::gfx;

class GfxPasses : public gltest::GlFixture {
protected:
    Device& device() { return *graphics->device; }

    // A w x h quad with its top-left pixel at (x, y), showing the whole texture.
    static Quad QuadAt(float x, float y, int w, int h, Texture* texture, std::uint32_t colour = 0xFFFFFFFF) {
        Quad q;
        const float xs[4] = {x + w - 0.5f, x + w - 0.5f, x - 0.5f, x - 0.5f};
        const float ys[4] = {y - 0.5f, y + h - 0.5f, y - 0.5f, y + h - 0.5f};
        const float u[4] = {1, 1, 0, 0};
        const float v[4] = {0, 1, 0, 1};
        for (int i = 0; i < 4; ++i) q.vertices[i] = Vertex{xs[i], ys[i], 0.0f, colour, u[i], v[i]};
        q.texture = texture;
        return q;
    }

    // Texels from a function of (x, y): 0xAARRGGBB.
    std::unique_ptr<Texture> Make(int w, int h, const std::function<std::uint32_t(int, int)>& argb) {
        std::unique_ptr<Texture> t = device().CreateTexture(w, h);
        TexelLock lock(*t);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = argb(x, y);
                std::memcpy(lock.Texels() + y * lock.Pitch() + x * 4, &c, 4);
            }
        return t;
    }

    std::vector<std::uint8_t> Read(int x, int y, int w, int h) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
        EXPECT_TRUE(device().ReadBackBuffer(x, y, w, h, out.data(), w * 4));
        return out;
    }
};

// Every alpha 0 .. 255 in a column each, over four rows of colours.
std::uint32_t Ramp(int x, int y) {
    const std::uint32_t rgb[4] = {0xFFFFFF, 0x000000, 0x80FF01, 0x3C7AD9};
    return (static_cast<std::uint32_t>(x) << 24) | rgb[y];
}

TEST_F(GfxPasses, AnAlphaOffsetShowsExactlyWhatTexelsHoldingTheMovedAlphasShow) {
    std::unique_ptr<Texture> ramp = Make(256, 4, Ramp);
    // The picture under it: a colour per pixel, opaque.
    std::unique_ptr<Texture> under = Make(256, 8, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 0x010307 + y * 0x1F0B05) % 0x1000000u;
    });
    struct Case {
        std::int32_t offset;
        std::uint32_t colour;
        Blend blend;
    };
    std::vector<Case> cases;
    for (std::int32_t offset : {-300, -255, -254, -128, -10, -1, 1, 10, 128, 254, 255, 300})
        for (std::uint32_t colour : {0xFFFFFFFFu, 0xC080FF40u})
            for (Blend blend : {Blend::Normal, Blend::Subtract}) cases.push_back({offset, colour, blend});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", colour " << std::hex << c.colour
                                          << (c.blend == Blend::Subtract ? ", subtractive" : ""));
        std::unique_ptr<Texture> moved = Make(256, 4, [&](int x, int y) {
            const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(x + c.offset, 0, 255));
            return (alpha << 24) | (Ramp(x, y) & 0xFFFFFFu);
        });
        auto draw = [&](Texture* texture, std::int32_t offset) {
            BeginFrame(0x000000);
            device().DrawQuad(QuadAt(20, 30, 256, 8, under.get()));
            Quad q = QuadAt(20, 32, 256, 4, texture, c.colour);
            q.alphaOffset = offset;
            q.blend = c.blend;
            device().DrawQuad(q);
            EndFrame();
            return Read(20, 30, 256, 8);
        };
        const std::vector<std::uint8_t> stepped = draw(moved.get(), 0);
        const std::vector<std::uint8_t> offsetDrawn = draw(ramp.get(), c.offset);
        ASSERT_EQ(offsetDrawn.size(), stepped.size());
        for (std::size_t i = 0; i < stepped.size(); i += 4) {
            ASSERT_EQ(std::memcmp(&offsetDrawn[i], &stepped[i], 4), 0)
                << "pixel " << (i / 4) % 256 << ", " << (i / 4) / 256;
        }
    }
}

TEST_F(GfxPasses, QuadsOfAlphaZeroChangeNothingAndAreNotDrawn) {
    std::unique_ptr<Texture> texture = Make(64, 64, [](int x, int y) { return 0xFF000000u | (x * 4 << 16) | (y * 4); });
    BeginFrame(0x336699);
    device().DrawQuad(QuadAt(100, 100, 64, 64, texture.get()));
    EndFrame();
    const std::vector<std::uint8_t> before = Read(0, 0, 1024, 576);
    const std::uint64_t recorded = device().DrawCallCount();

    BeginFrame(0x336699);
    device().DrawQuad(QuadAt(100, 100, 64, 64, texture.get()));
    for (Blend blend : {Blend::Normal, Blend::Subtract}) {
        Quad textured = QuadAt(0, 0, 1024, 576, texture.get(), 0x00FFFFFF);
        textured.blend = blend;
        Quad plain = QuadAt(90, 90, 300, 200, nullptr, 0x00FF0000);
        plain.blend = blend;
        device().DrawQuad(textured);
        device().DrawQuad(plain);
    }
    EndFrame();
    EXPECT_EQ(device().DrawCallCount() - recorded, 5u);  // still counted as drawn
    EXPECT_EQ(device().LastFrameStatistics().quads, 0);  // the same frame as the last one
    EXPECT_EQ(Read(0, 0, 1024, 576), before);

    // Alpha at one corner only: drawn.
    BeginFrame(0x336699);
    device().DrawQuad(QuadAt(100, 100, 64, 64, texture.get()));
    Quad corner = QuadAt(0, 0, 1024, 576, nullptr, 0x00FF0000);
    corner.vertices[3].colour = 0x80FF0000;
    device().DrawQuad(corner);
    EndFrame();
    EXPECT_EQ(device().LastFrameStatistics().quads, 2);
}

TEST_F(GfxPasses, WhatAnOpaqueQuadOverTheWholeTargetHidesIsNotDrawn) {
    // No red in either, so red in the picture is what lies under them.
    auto greenBlue = [](int x, int y) { return static_cast<std::uint32_t>((x & 0xFF) << 8 | (y & 0xFF)); };
    std::unique_ptr<Texture> opaque = Make(1024, 576, [&](int x, int y) { return 0xFF000000u | greenBlue(x, y); });
    std::unique_ptr<Texture> holed = Make(1024, 576, [&](int x, int y) {
        return (x == 500 && y == 300 ? 0xFE000000u : 0xFF000000u) | greenBlue(x, y);
    });
    // Drawn whole every time: each frame's count is its own, not its difference from the last.
    device().SetFullRedraw(true);
    std::unique_ptr<Texture> small = Make(16, 16, [](int, int) { return 0xFFFF0000u; });
    // Under it, at the place a near miss would leave uncovered: a red square.
    auto frame = [&](const Quad& cover) {
        BeginFrame(0x000000);
        for (int i = 0; i < 4; ++i) device().DrawQuad(QuadAt(static_cast<float>(i * 40), 0, 16, 16, small.get()));
        device().DrawQuad(QuadAt(1008, 560, 16, 16, small.get()));
        device().DrawQuad(QuadAt(492, 292, 16, 16, small.get()));
        device().DrawQuad(cover);
        device().DrawQuad(QuadAt(600, 100, 16, 16, small.get()));  // over it: drawn
        EndFrame();
    };
    frame(QuadAt(0, 0, 1024, 576, opaque.get()));
    EXPECT_EQ(device().LastFrameStatistics().quads, 2);
    EXPECT_TRUE(PixelIs(0, 0, 0x000000, 0));
    EXPECT_TRUE(PixelIs(1023, 575, 0x00FF3F, 0));
    EXPECT_TRUE(PixelIs(605, 105, 0xFF0000, 0));
    // Plain colour and scaled up past the edges hide as well.
    frame(QuadAt(-10, -10, 1044, 596, nullptr, 0xFF204060));
    EXPECT_EQ(device().LastFrameStatistics().quads, 2);
    EXPECT_TRUE(PixelIs(1023, 575, 0x204060, 0));

    // Near misses: everything is drawn, and what they leave uncovered shows.
    struct Miss {
        const char* what;
        Quad quad;
        int x, y;  // a pixel the red shows at (x < 0: none)
    };
    Quad mirrored = QuadAt(0, 0, 1024, 576, opaque.get());
    std::swap(mirrored.vertices[0], mirrored.vertices[2]);
    std::swap(mirrored.vertices[1], mirrored.vertices[3]);
    Quad turned = QuadAt(0, 0, 1024, 576, opaque.get());
    turned.world = MatrixMultiply(MatrixTranslation(-512, -288, 0),
                                  MatrixMultiply(MatrixRotationZ(0.01f), MatrixTranslation(512, 288, 0)));
    Quad subtract = QuadAt(0, 0, 1024, 576, opaque.get());
    subtract.blend = Blend::Subtract;
    for (const Miss& m : {Miss{"a pixel short on the right", QuadAt(0, 0, 1023, 576, opaque.get()), 1023, 570},
                          Miss{"a pixel short at the bottom", QuadAt(0, 0, 1024, 575, opaque.get()), 1010, 575},
                          Miss{"a pixel right", QuadAt(1, 0, 1024, 576, opaque.get()), 0, 0},
                          Miss{"a pixel down", QuadAt(0, 1, 1024, 576, opaque.get()), 0, 0},
                          Miss{"alpha 254", QuadAt(0, 0, 1024, 576, opaque.get(), 0xFEFFFFFF), 500, 300},
                          Miss{"a transparent texel", QuadAt(0, 0, 1024, 576, holed.get()), 500, 300},
                          Miss{"mirrored (culled)", mirrored, 500, 300},
                          Miss{"turned a little", turned, 1023, 570},
                          // Taking all of itself away leaves black, but through the GL's blending.
                          Miss{"subtractive", subtract, -1, 0}}) {
        SCOPED_TRACE(m.what);
        frame(m.quad);
        EXPECT_EQ(device().LastFrameStatistics().quads, 8);
        if (m.x < 0) continue;
        const std::uint32_t colour = Pixel(m.x, m.y);
        EXPECT_GT((colour >> 16) & 0xFF, 0u) << std::hex << colour;
    }
    device().SetFullRedraw(false);
}

TEST_F(GfxPasses, FirstCommandsThatStandStillAreShownFromTheirPicture) {
    std::unique_ptr<Texture> ground = Make(1024, 576, [](int x, int y) { return 0xFF000000u | (x & 0xFF) << 8 | (y & 0xFF); });
    std::unique_ptr<Texture> small = Make(32, 32, [](int x, int y) { return 0x80000000u | static_cast<std::uint32_t>(x * 8) << 16 | y * 8; });
    // One frame of a sequence: a still ground and two veils, then what changes.
    struct Step {
        const char* what;
        int alpha;         // the last full-screen layer's alpha
        int smallX;        // the small board's place
        bool paintVeil;    // new texels for a veil (under the cache)
        bool readMidFrame; // a capture in the middle of the frame
        int expectQuads;   // quads rasterised (-1: not checked)
    };
    const std::vector<Step> steps = {
        {"first", 100, 10, false, false, -1},
        {"the top layer changes: the still part is cached", 110, 10, false, false, -1},
        {"from the cache: only the top layer is drawn", 120, 10, false, false, 1},
        {"again", 130, 10, false, false, 1},
        {"a cached board moves: in part, without the cache", 130, 14, false, false, -1},
        {"the top layer changes: cached again", 140, 14, false, false, -1},
        {"from the new cache", 150, 14, false, false, 1},
        {"new texels under the cache", 160, 14, true, false, -1},
        {"cached again after them", 170, 14, false, false, -1},
        {"from that cache", 180, 14, false, false, 1},
        {"a capture in the middle", 190, 14, false, true, -1},
        {"after it", 200, 14, false, false, -1},
        {"and after that", 210, 14, false, false, 1},
    };
    auto run = [&](bool fullRedraw) {
        device().SetFullRedraw(fullRedraw);
        std::unique_ptr<Texture> veil = Make(512, 288, [](int x, int y) {
            return static_cast<std::uint32_t>((x + y) & 0xFF) << 24 | 0xC03070;
        });
        BeginFrame(0x000000);
        EndFrame();
        std::vector<std::vector<std::uint8_t>> pictures;
        std::uint32_t paint = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.paintVeil) {
                ++paint;
                TexelLock lock(*veil);
                for (int i = 0; i < 64; ++i) lock.Texels()[i * 4 + 2] = static_cast<std::uint8_t>(paint * 40 + i);
            }
            BeginFrame(0x000000);
            device().DrawQuad(QuadAt(0, 0, 1024, 576, ground.get()));
            Quad big = QuadAt(0, 0, 512, 288, veil.get());
            big.world = MatrixScaling(2, 2, 1);
            device().DrawQuad(big);
            device().DrawQuad(QuadAt(100, 50, 512, 288, veil.get(), 0xFFFFFFFF));
            if (step.readMidFrame) {
                std::uint8_t pixel[4];
                device().ReadBackBuffer(0, 0, 1, 1, pixel, 4);
            }
            device().DrawQuad(QuadAt(static_cast<float>(step.smallX), 500, 32, 32, small.get()));
            device().DrawQuad(QuadAt(0, 0, 1024, 576, nullptr, static_cast<std::uint32_t>(step.alpha) << 24 | 0x2040C0));
            EndFrame();
            if (!fullRedraw && step.expectQuads >= 0) {
                EXPECT_EQ(device().LastFrameStatistics().quads, step.expectQuads);
            }
            pictures.push_back(Read(0, 0, 1024, 576));
        }
        device().SetFullRedraw(false);
        return pictures;
    };
    const auto cached = run(false);
    const auto whole = run(true);
    ASSERT_EQ(cached.size(), whole.size());
    for (std::size_t i = 0; i < cached.size(); ++i) EXPECT_TRUE(cached[i] == whole[i]) << steps[i].what;
}

}  // namespace
