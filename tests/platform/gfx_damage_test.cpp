// Drawing only what changed: a frame drawn over the last one's picture, limited to where the two
// differ, must leave the same pixels as drawing it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include "support/gl_fixture.h"

namespace {

using namespace platform::gfx;

class GfxDamage : public gltest::GlFixture {
protected:
    using Base = gltest::GlFixture;
    Device& device() { return *graphics->device; }

    struct Board {
        int texture = -1;  // -1: a plain colour quad
        float x = 0, y = 0;
        int w = 16, h = 16;
        float scale = 1.0f;
        float turn = 0.0f;
        std::uint32_t colour = 0xFFFFFFFF;
        bool subtract = false;
    };

    static Quad QuadOf(const Board& b, Texture* texture) {
        Quad q;
        const float x[4] = {b.w - 0.5f, b.w - 0.5f, -0.5f, -0.5f};
        const float y[4] = {-0.5f, b.h - 0.5f, -0.5f, b.h - 0.5f};
        const float u[4] = {1, 1, 0, 0};
        const float v[4] = {0, 1, 0, 1};
        for (int i = 0; i < 4; ++i) q.vertices[i] = Vertex{x[i], y[i], 0.0f, b.colour, u[i], v[i]};
        q.world = MatrixMultiply(MatrixMultiply(MatrixTranslation(-b.w / 2.0f, -b.h / 2.0f, 0), MatrixScaling(b.scale, b.scale, 1)),
                                 MatrixMultiply(MatrixRotationZ(b.turn), MatrixTranslation(b.x + b.w / 2.0f, b.y + b.h / 2.0f, 0)));
        q.texture = texture;
        q.blend = b.subtract ? Blend::Subtract : Blend::Normal;
        return q;
    }

    static void Paint(Texture& t, std::mt19937& rng, bool opaque) {
        TexelLock lock(t);
        std::uint8_t* bits = lock.Texels();
        const int pitch = lock.Pitch();
        const int x0 = static_cast<int>(rng() % t.Width());
        const int y0 = static_cast<int>(rng() % t.Height());
        const std::uint32_t c = rng();
        for (int y = y0; y < t.Height(); ++y)
            for (int x = x0; x < t.Width(); ++x) {
                std::uint8_t* p = bits + y * pitch + x * 4;
                std::memcpy(p, &c, 4);
                p[0] = static_cast<std::uint8_t>(p[0] + x * 7);
                p[1] = static_cast<std::uint8_t>(p[1] + y * 11);
                if (opaque) p[3] = 255;
            }
    }

    int limitedFrames = 0;  // frames drawn only in part, in the last run

    // A seeded sequence of frames; the picture after each as a hash. Everything the frames
    // draw comes from the generator, so two runs with one seed draw the same.
    // afterPresent (when given) runs after each frame's Present.
    std::vector<std::uint64_t> Run(unsigned seed, bool fullRedraw, int frames,
                                   const std::function<void(int)>& afterPresent = nullptr) {
        device().SetFullRedraw(fullRedraw);
        limitedFrames = 0;
        BeginFrame(0x000000);  // the same start for every run
        EndFrame();
        std::mt19937 rng(seed);
        std::vector<std::unique_ptr<Texture>> textures;
        for (int i = 0; i < 6; ++i) {
            textures.push_back(device().CreateTexture(8 + static_cast<int>(rng() % 60), 8 + static_cast<int>(rng() % 60)));
            Paint(*textures.back(), rng, i % 2 == 0);
            if (i % 2 == 0) {
                // Opaque all over.
                TexelLock lock(*textures.back());
                std::uint8_t* bits = lock.Texels();
                for (int k = 3; k < lock.Pitch() * textures.back()->Height(); k += 4) bits[k] = 255;
            }
        }
        auto randomBoard = [&] {
            Board b;
            b.texture = static_cast<int>(rng() % 7) - 1;
            b.x = static_cast<float>(rng() % 1000) - 40;
            b.y = static_cast<float>(rng() % 560) - 30;
            b.w = 4 + static_cast<int>(rng() % 120);
            b.h = 4 + static_cast<int>(rng() % 120);
            const float scales[] = {1, 1, 1, 2, 3, 0.5f};
            b.scale = scales[rng() % 6];
            b.turn = rng() % 8 == 0 ? 0.3f : 0.0f;
            b.colour = (rng() % 3 == 0 ? 0xFF000000u : (rng() & 0xFF000000u)) | (rng() & 0xFFFFFFu);
            b.subtract = rng() % 10 == 0;
            return b;
        };
        std::vector<Board> shown;
        for (int i = 0; i < 30; ++i) shown.push_back(randomBoard());
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint8_t> picture(1024 * 576 * 4);
        for (int frame = 0; frame < frames; ++frame) {
            // A few changes a frame: moves, alpha, texels, adds, removals, order.
            const int changes = static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                Board& b = shown[rng() % shown.size()];
                switch (rng() % 7) {
                    case 0:
                        b.x += static_cast<float>(static_cast<int>(rng() % 5) - 2);
                        b.y += static_cast<float>(static_cast<int>(rng() % 3) - 1);
                        break;
                    case 1:
                        b.colour = (b.colour & 0xFFFFFFu) | (rng() & 0xFF000000u);
                        break;
                    case 2: {
                        const std::size_t t = rng() % textures.size();
                        Paint(*textures[t], rng, t % 2 == 0);
                        break;
                    }
                    case 3:
                        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(rng() % shown.size()), randomBoard());
                        break;
                    case 4:
                        if (shown.size() > 2) shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(rng() % shown.size()));
                        break;
                    case 5:
                        std::swap(shown[rng() % shown.size()], shown[rng() % shown.size()]);
                        break;
                    default:
                        b.scale = b.scale == 1.0f ? 2.0f : 1.0f;
                        break;
                }
            }
            const unsigned kind = rng() % 20;
            device().BeginScene();
            SetCamera();
            if (kind != 0) device().Clear(frame % 17 == 16 ? 0x203040 : 0x102030);  // 0: a frame over the last picture
            std::size_t midFrame = kind == 1 || kind == 2 ? rng() % shown.size() : shown.size();
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const Board& b = shown[i];
                device().DrawQuad(QuadOf(b, b.texture >= 0 ? textures[b.texture].get() : nullptr));
                if (i != midFrame) continue;
                if (kind == 1) {
                    // A capture in the middle of a frame.
                    std::uint8_t pixel[4];
                    device().ReadBackBuffer(0, 0, 1, 1, pixel, 4);
                } else if (b.texture >= 0) {
                    // New texels for a texture already drawn in this frame.
                    Paint(*textures[b.texture], rng, b.texture % 2 == 0);
                }
            }
            if (kind == 3) device().ClearRect(100, 100, 300, 200, 0x804020);
            device().EndScene();
            if (kind == 4) device().InvalidateWindow();
            device().Present();
            if (afterPresent) afterPresent(frame);
            device().ReadBackBuffer(0, 0, 1024, 576, picture.data(), 1024 * 4);
            const std::int64_t redrawn = device().LastFrameStatistics().redrawnPixels;
            if (redrawn > 0 && redrawn < 1024 * 576) ++limitedFrames;
            std::uint64_t h = 1469598103934665603ull;
            for (std::size_t k = 0; k < picture.size(); k += 8) {
                std::uint64_t word;
                std::memcpy(&word, &picture[k], 8);
                h = (h ^ word) * 1099511628211ull;
            }
            hashes.push_back(h);
        }
        device().SetFullRedraw(false);
        return hashes;
    }

    // Every way of showing the picture that this window offers, each over a seeded sequence of
    // frames: after every present the window shows exactly the back buffer. Returns the modes
    // it went through.
    std::vector<std::string> CheckTheWindowInEveryOfferedMode() {
        window->Show();
        std::vector<std::string> tried;
        std::vector<std::uint8_t> shown(1024 * 576 * 4), back(1024 * 576 * 4);
        for (const char* mode : {"preserved", "buffer-age", "copy-sub-buffer", "swap-damage", "none"}) {
            if (!device().UseWindowKeepMode(mode)) continue;
            tried.push_back(mode);
            std::int64_t putOnScreen = 0;
            Run(7, false, 40, [&](int frame) {
                putOnScreen += device().LastFrameStatistics().screenPixels;
                ASSERT_TRUE(device().ReadWindow(0, 0, 1024, 576, shown.data())) << mode;
                ASSERT_TRUE(device().ReadBackBuffer(0, 0, 1024, 576, back.data(), 1024 * 4));
                for (std::size_t i = 0; i < shown.size(); i += 4) {
                    ASSERT_EQ(std::memcmp(&shown[i], &back[i], 3), 0)
                        << mode << ", frame " << frame << ", pixel (" << i / 4 % 1024 << ", " << i / 4 / 1024 << ")";
                }
            });
            if (HasFatalFailure()) break;
            // The ways that put only the damage on screen do put less than whole windows.
            if (std::string(mode) == "copy-sub-buffer" || std::string(mode) == "swap-damage") {
                EXPECT_LT(putOnScreen, std::int64_t(40) * 1024 * 576 / 2) << mode;
            }
        }
        device().UseWindowKeepMode(offered_);
        window->Hide();
        return tried;
    }

    void SetUp() override {
        GfxDamage::Base::SetUp();
        if (graphics) offered_ = device().WindowKeepMode();
    }
    const char* offered_ = "none";
};

TEST_F(GfxDamage, LimitedDrawingLeavesThePicturesOfWholeDrawing) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<std::uint64_t> limited = Run(seed, false, 60);
        EXPECT_GT(limitedFrames, 10) << "seed " << seed;  // the sequence does exercise partial drawing
        const std::vector<std::uint64_t> whole = Run(seed, true, 60);
        ASSERT_EQ(limited.size(), whole.size());
        for (std::size_t i = 0; i < limited.size(); ++i) {
            ASSERT_EQ(limited[i], whole[i]) << "seed " << seed << ", frame " << i;
        }
    }
}

TEST_F(GfxDamage, OnlyTheChangedRegionIsDrawnAndShown) {
    std::unique_ptr<Texture> texture = device().CreateTexture(32, 32);
    std::mt19937 rng(5);
    Paint(*texture, rng, true);
    Board a;
    a.texture = 0;
    a.w = a.h = 32;
    Board b = a;
    b.x = 600;
    b.y = 400;
    auto frame = [&] {
        BeginFrame(0x000000);
        device().DrawQuad(QuadOf(a, texture.get()));
        device().DrawQuad(QuadOf(b, texture.get()));
        EndFrame();
    };
    frame();
    EXPECT_EQ(device().LastFrameStatistics().redrawnPixels, 1024 * 576);
    b.x += 1;  // one board moves a pixel
    frame();
    const FrameStatistics moved = device().LastFrameStatistics();
    EXPECT_GT(moved.redrawnPixels, 0);
    EXPECT_LE(moved.redrawnPixels, 40 * 40);
    EXPECT_EQ(moved.quads, 1);  // the other board lies outside the damage
    // The window shows the new picture, whatever it copied.
    if (std::string(device().WindowKeepMode()) == "preserved") {
        EXPECT_LE(moved.shownPixels, 40 * 40);
        std::vector<std::uint8_t> shown(1024 * 576 * 4), back(1024 * 576 * 4);
        ASSERT_TRUE(device().ReadWindow(0, 0, 1024, 576, shown.data()));
        ASSERT_TRUE(device().ReadBackBuffer(0, 0, 1024, 576, back.data(), 1024 * 4));
        for (std::size_t i = 0; i < shown.size(); i += 4) {
            ASSERT_EQ(std::memcmp(&shown[i], &back[i], 3), 0) << "pixel " << i / 4;
        }
    }
    // New texels redraw every quad that samples them.
    Paint(*texture, rng, true);
    frame();
    EXPECT_EQ(device().LastFrameStatistics().quads, 2);
    EXPECT_LE(device().LastFrameStatistics().redrawnPixels, 2 * 40 * 40);
    // A frame like the last draws nothing.
    frame();
    EXPECT_EQ(device().LastFrameStatistics().redrawnPixels, 0);
}

TEST_F(GfxDamage, TheWindowShowsTheWholePictureInEveryWayOfShowingIt) {
    const std::vector<std::string> tried = CheckTheWindowInEveryOfferedMode();
    EXPECT_NE(std::find(tried.begin(), tried.end(), "none"), tried.end());
}

// The same on a real X display, where what the window shows is read back from the X server.
class GfxDamageOnX : public GfxDamage {
protected:
    void SetUp() override {
        GfxDamage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "x11") << "run with SDL_VIDEODRIVER=x11 on an X display";
    }
};

TEST_F(GfxDamageOnX, TheWindowShowsTheWholePictureInEveryWayOfShowingIt) {
    const std::vector<std::string> tried = CheckTheWindowInEveryOfferedMode();
    EXPECT_NE(std::find(tried.begin(), tried.end(), "none"), tried.end());
    // Mesa's GLX offers to put only the damage on screen; its EGL on X (SDL_VIDEO_X11_FORCE_EGL)
    // offers no such way, and the window is copied whole there.
    const char* egl = std::getenv("SDL_VIDEO_X11_FORCE_EGL");
    if (!egl || std::string(egl) != "1") {
        EXPECT_NE(std::find(tried.begin(), tried.end(), "copy-sub-buffer"), tried.end());
    }
    // A frame like the last puts nothing on screen.
    window->Show();
    for (int i = 0; i < 2; ++i) {
        BeginFrame(0x102030);
        EndFrame();
    }
    EXPECT_EQ(device().LastFrameStatistics().screenPixels, 0);
    window->Hide();
}

TEST_F(GfxDamageOnX, AScaledPictureReachesTheScreenAsAWholeCopyWouldShowIt) {
    // A window of another size than the picture's (as full screen on a display that keeps its
    // mode): the picture is scaled by a fraction and centred, with borders.
    window->Show();
    window->SetClientSize(1100, 620);  // inside the display, where the server can read it back
    int dw = 0, dh = 0;
    for (int i = 0; i < 100 && (dw != 1100 || dh != 620); ++i) {
        platform::window::Event event;
        window->WaitEvent(event, 10);
        window->GetDrawableSize(dw, dh);
    }
    ASSERT_EQ(dw, 1100);
    ASSERT_EQ(dh, 620);
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(dw) * dh * 4);
    auto windowHashes = [&](bool fullRedraw) {
        std::vector<std::uint64_t> hashes;
        std::int64_t putOnScreen = 0;
        Run(11, fullRedraw, 30, [&](int) {
            putOnScreen += device().LastFrameStatistics().screenPixels;
            ASSERT_TRUE(device().ReadWindow(0, 0, dw, dh, shown.data()));
            std::uint64_t h = 1469598103934665603ull;
            for (std::size_t k = 0; k < shown.size(); k += 4) h = (h ^ (shown[k] | shown[k + 1] << 8 | shown[k + 2] << 16)) * 1099511628211ull;
            hashes.push_back(h);
        });
        return std::make_pair(hashes, putOnScreen);
    };
    for (const char* mode : {"copy-sub-buffer", "none"}) {
        if (!device().UseWindowKeepMode(mode)) continue;
        const auto whole = windowHashes(true);
        const auto limited = windowHashes(false);
        ASSERT_EQ(whole.first.size(), limited.first.size());
        for (std::size_t i = 0; i < whole.first.size(); ++i) {
            EXPECT_EQ(whole.first[i], limited.first[i]) << mode << ", frame " << i;
        }
        if (std::string(mode) == "copy-sub-buffer") {
            EXPECT_LT(limited.second, whole.second / 2);
        }
    }
    device().UseWindowKeepMode(offered_);
    window->SetClientSize(1024, 576);
    window->Hide();
}

}  // namespace
