// The device holder: present parameters, full screen and its letterbox, returning to a window,
// back-buffer captures and a device that is lost and recovers.
#include <gmock/gmock.h>

#include "support/gl_fixture.h"
#include "variable/Preference.h"

namespace {

using Drawing::DirectXGraphics;
using platform::gfx::Result;
using platform::gfx::SwapEffect;
using platform::window::DisplayMode;

// The holder registers itself on construction, so GetInstance already returns this local one while
// its device is still null. Until a device exists, each call reports failure in its own way: false
// from Initialize, a null capture, and 0 from the switch to full screen.
TEST(DeviceHolder, MadeEmptyAndPublished) {
    DirectXGraphics graphics;
    EXPECT_EQ(DirectXGraphics::GetInstance(), &graphics);
    EXPECT_EQ(graphics.device, nullptr);
    EXPECT_EQ(graphics.letterboxOffset, 0);
    EXPECT_EQ(graphics.presentParameters.backBufferWidth, 0);
    EXPECT_FALSE(graphics.Initialize(nullptr));
    EXPECT_EQ(graphics.CaptureBackBuffer(), nullptr);
    EXPECT_EQ(graphics.SwitchToFullScreen(), 0);
}

// The choice of back buffer depends on an exact 1024 x 576 entry. The second case holds near
// misses (one row more, one column more), which do not count, so the height falls back to 768 and
// the offset is (768 - 576) / 2 = 96. The empty list gives the same fallback, so 1024 x 768 need
// not be listed.
TEST(DeviceHolder, FullScreenParametersFollowTheDisplaysModes) {
    struct Case {
        std::vector<DisplayMode> modes;
        int height;
        SwapEffect swap;
        int offset;
    };
    const Case cases[] = {
        {{{1920, 1080}, {1024, 576}, {800, 600}}, 576, SwapEffect::Copy, 0},
        {{{1920, 1080}, {1024, 768}, {1024, 577}, {1025, 576}}, 768, SwapEffect::Discard, 96},
        {{}, 768, SwapEffect::Discard, 96},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that left the offset unwritten would fail
        // even where the answer is 0.
        std::int32_t offset = -1;
        platform::gfx::PresentParameters p = DirectXGraphics::FullScreenParameters(c.modes, &offset);
        EXPECT_EQ(p.backBufferWidth, 1024);
        EXPECT_EQ(p.backBufferHeight, c.height);
        EXPECT_EQ(p.swapEffect, c.swap);
        EXPECT_EQ(offset, c.offset);
        EXPECT_FALSE(p.windowed);
        EXPECT_TRUE(p.lockableBackBuffer);
        EXPECT_EQ(p.refreshRate, 0);
    }
    platform::gfx::PresentParameters w = DirectXGraphics::WindowedParameters();
    EXPECT_EQ(w.backBufferWidth, 1024);
    EXPECT_EQ(w.backBufferHeight, 576);
    EXPECT_TRUE(w.windowed);
    EXPECT_EQ(w.swapEffect, SwapEffect::Discard);
}

class DeviceHolderGl : public gltest::GlFixture {
protected:
    // A frame as the engine's Draw makes one: white, the boards, white bands in full screen.
    void EngineFrame(const std::vector<Drawing::TextureBoard*>& shown) {
        // The order matters: the boards are drawn in the order given, later ones on top, and the
        // bands are cleared after the scene ends so that they cover whatever a board left there.
        BeginFrame(0xFFFFFF);
        for (Drawing::TextureBoard* b : shown) b->Draw();
        graphics->device->EndScene();
        if (!graphics->presentParameters.windowed) {
            const int w = graphics->presentParameters.backBufferWidth;
            const int h = graphics->presentParameters.backBufferHeight;
            const int offset = graphics->letterboxOffset;
            // With a height of 768 and an offset of 96, the two clears cover rows 0 to 95 and rows
            // 672 to 767. In full screen without a letterbox the offset is 0 and both rectangles
            // are empty.
            graphics->device->ClearRect(0, 0, w, offset, 0xFFFFFF);
            graphics->device->ClearRect(0, h - offset, w, h, 0xFFFFFF);
        }
        graphics->device->Present();
    }
};

TEST_F(DeviceHolderGl, StartsInAWindowOfThePicturesSize) {
    EXPECT_NE(graphics->device, nullptr);
    EXPECT_TRUE(graphics->presentParameters.windowed);
    EXPECT_EQ(graphics->presentParameters.backBufferHeight, 576);
    EXPECT_EQ(graphics->letterboxOffset, 0);
    EXPECT_EQ(graphics->device->Parameters().backBufferWidth, 1024);
}

TEST_F(DeviceHolderGl, WithoutA1024x576ModeThePictureIsLetterboxed) {
    // The list has to be in place before the switch, which picks its mode from it.
    Hooks().SetDisplayModes(std::vector<DisplayMode>{{1280, 1024}, {1024, 768}, {800, 600}});
    EXPECT_EQ(graphics->SwitchToFullScreen(), 1);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(graphics->letterboxOffset, 96);
    EXPECT_EQ(graphics->device->Parameters().backBufferHeight, 768);

    // Every board is drawn 96 pixels lower than its y, and the bands stay white.
    Drawing::TextureBoard* full = boards->CreateColorBoard(1024, 576);
    // This board fills the whole picture, so its first and last rows mark where the picture begins
    // and ends: rows 96 and 671 of the back buffer.
    full->vertex->colour = 0x0000FF;
    Drawing::TextureBoard* corner = boards->CreateColorBoard(10, 10);
    corner->vertex->colour = 0xFF0000;
    EngineFrame({full, corner});
    // Pixels are read in back-buffer rows, not picture rows. The corner board has y 0 and is 10
    // high, so it covers rows 96 to 105, with the band above it and the full board below.
    EXPECT_TRUE(PixelIs(5, 95, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(5, 96, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(5, 105, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(5, 106, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(500, 671, 0x0000FF, 0));
    EXPECT_TRUE(PixelIs(500, 672, 0xFFFFFF, 0));
    EXPECT_TRUE(PixelIs(500, 767, 0xFFFFFF, 0));

    // A capture holds exactly the picture rows.
    std::unique_ptr<platform::gfx::Texture> capture(graphics->CaptureBackBuffer());
    ASSERT_NE(capture, nullptr);
    ASSERT_EQ(capture->Height(), 576);
    std::vector<std::uint8_t> texels = capture->ReadTexels();
    auto texel = [&](int x, int y) {
        // Rows are packed without padding, 1024 texels of 4 bytes, in the order blue, green, red,
        // alpha. The alpha byte is widened before its shift because 255 << 24 does not fit an int.
        const std::uint8_t* p = texels.data() + (y * 1024 + x) * 4;
        return static_cast<std::uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    };
    // Row 0 of the capture is row 96 of the back buffer and row 575 is row 671. The alpha reads as
    // 255 although the board colours were given without one.
    EXPECT_EQ(texel(5, 0), 0xFFFF0000u);
    EXPECT_EQ(texel(5, 10), 0xFF0000FFu);
    EXPECT_EQ(texel(500, 575), 0xFF0000FFu);
}

TEST_F(DeviceHolderGl, AnExact1024x576ModeIsUsedAsIs) {
    // The exact mode stands between two others, so neither being first nor being largest decides
    // the choice.
    Hooks().SetDisplayModes(std::vector<DisplayMode>{{1920, 1080}, {1024, 576}, {1024, 768}});
    EXPECT_EQ(graphics->SwitchToFullScreen(), 1);
    EXPECT_EQ(graphics->letterboxOffset, 0);
    EXPECT_EQ(graphics->presentParameters.swapEffect, SwapEffect::Copy);
    EXPECT_EQ(graphics->device->Parameters().backBufferHeight, 576);
    Drawing::TextureBoard* corner = boards->CreateColorBoard(10, 10);
    corner->vertex->colour = 0xFF0000;
    EngineFrame({corner});
    EXPECT_TRUE(PixelIs(5, 0, 0xFF0000, 0));
}

TEST_F(DeviceHolderGl, ARefusedSwitchStaysInAWindowWithTheSettingOff) {
    // The switch is not handed this object but changes its setting, so it has to exist before the
    // call.
    Variable::Preference preference;
    preference.FullScreen = 1;
    Hooks().SetRefuseFullScreen(true);
    EXPECT_EQ(graphics->SwitchToFullScreen(), 0);
    EXPECT_FALSE(window->IsFullScreen());
    // The refusal must undo everything the attempt set up: parameters, height and offset are the
    // windowed ones again, and the setting is cleared.
    EXPECT_TRUE(graphics->presentParameters.windowed);
    EXPECT_EQ(graphics->presentParameters.backBufferHeight, 576);
    EXPECT_EQ(graphics->letterboxOffset, 0);
    EXPECT_EQ(preference.FullScreen, 0);
    // The device still draws.
    Drawing::TextureBoard* corner = boards->CreateColorBoard(10, 10);
    corner->vertex->colour = 0x00FF00;
    EngineFrame({corner});
    EXPECT_TRUE(PixelIs(5, 5, 0x00FF00, 0));
}

TEST_F(DeviceHolderGl, ReturningToAWindowRestoresTheClientArea) {
    EXPECT_EQ(graphics->SwitchToFullScreen(), 1);
    graphics->SwitchToWindowed();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(graphics->letterboxOffset, 0);
    EXPECT_TRUE(graphics->presentParameters.windowed);
    EXPECT_EQ(graphics->device->Parameters().backBufferHeight, 576);

    // Already in a window, the second call still has work to do: it brings a resized client area
    // back to 1024 x 576. The position is read after the resize, so only a move made by the switch
    // itself would show.
    window->SetClientSize(800, 600);
    int x0 = 0, y0 = 0;
    window->GetPosition(x0, y0);
    graphics->SwitchToWindowed();
    int w = 0, h = 0, x1 = 0, y1 = 0;
    window->GetClientSize(w, h);
    window->GetPosition(x1, y1);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
}

TEST_F(DeviceHolderGl, ACaptureBetweenFramesHoldsTheLastPresentedPicture) {
    Drawing::TextureBoard* board = boards->CreateColorBoard(100, 50);
    board->x = 10;
    board->y = 20;
    board->vertex->colour = 0x336699;
    EngineFrame({board});

    Drawing::TextureBoard* capture = boards->CreateCaptureBoard();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->texture->width, 1024);
    EXPECT_EQ(capture->texture->height, 576);
    EXPECT_TRUE(capture->texture->name.empty());
    std::vector<std::uint8_t> texels = capture->texture->texture->ReadTexels();
    // Texel (50, 30) lies inside the board, which covers x 10 to 109 and y 20 to 69. The bytes of
    // 0x336699 come out blue first, as 0x99, 0x66, 0x33. Texel (5, 5) lies outside and shows the
    // white clear.
    const std::uint8_t* p = texels.data() + (30 * 1024 + 50) * 4;
    EXPECT_THAT(std::vector<int>(p, p + 4), ::testing::ElementsAre(0x99, 0x66, 0x33, 255));
    const std::uint8_t* q = texels.data() + (5 * 1024 + 5) * 4;
    EXPECT_THAT(std::vector<int>(q, q + 4), ::testing::ElementsAre(255, 255, 255, 255));

    // Drawn over a new picture, the capture shows the old one.
    board->vertex->colour = 0x000000;
    // The board is changed but not drawn again. Pixel (520, 30) would be black if the capture
    // followed the live board; it stays white because the texels were copied earlier.
    board->x = 500;
    EngineFrame({capture});
    EXPECT_TRUE(PixelIs(50, 30, 0x336699, 0));
    EXPECT_TRUE(PixelIs(520, 30, 0xFFFFFF, 0));
}

TEST_F(DeviceHolderGl, ALostDeviceDrawsNothingAndRecoversWithItsTextures) {
    auto texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    Drawing::TextureBoard* board = MakeBoard(2, 1, texture);
    platform::gfx::Device& device = *graphics->device;
    // The engine's frame: clear, draw only when the cooperative-level test passes, present,
    // and reset with the kept parameters when presenting fails.
    int resets = 0;
    // Clear and Present run in every frame, lost device or not. Only the drawing is guarded, since
    // recovery depends on Present failing and leading to a reset.
    auto frame = [&] {
        device.Clear(0xFFFFFF);
        if (device.TestCooperativeLevel() == Result::Ok && device.BeginScene()) {
            SetCamera();
            board->Draw();
            device.EndScene();
        }
        if (device.Present() != Result::Ok) {
            ++resets;
            device.Reset(graphics->presentParameters);
        }
    };
    frame();
    EXPECT_TRUE(PixelIs(1, 0, 0x00FF00, 0));

    // The argument is the number of resets that fail. Frames one and two use them up, the state
    // moves from DeviceLost to DeviceNotReset, and the third frame's reset succeeds: three resets
    // in all.
    device.SimulateDeviceLoss(2);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_FALSE(device.BeginScene());
    frame();  // present fails, the reset fails
    frame();  // again
    EXPECT_EQ(device.TestCooperativeLevel(), Result::DeviceNotReset);
    // The pixel was green before the loss. White shows that the frame was cleared and the board
    // skipped.
    EXPECT_TRUE(PixelIs(1, 0, 0xFFFFFF, 0));
    frame();  // this reset succeeds
    EXPECT_EQ(device.TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(resets, 3);
    frame();  // drawing resumes, the texture as it was
    EXPECT_TRUE(PixelIs(0, 0, 0xFF0000, 0));
    EXPECT_TRUE(PixelIs(1, 0, 0x00FF00, 0));
    // The count is unchanged because the fourth frame presented without failing.
    EXPECT_EQ(resets, 3);
}

}  // namespace
