/*
 * Sets up and tears down the drawing state around each test, and turns back-buffer bytes and texel
 * colours into packed integers and back. SetUp builds the graphics holder on the shared window,
 * then the board manager; TearDown deletes them in reverse and leaves the window open. Pixel
 * checks go through ReadPixel, which finds the device by DirectXGraphics::GetInstance, not by the
 * fixture's member.
 */
#include "support/gl_fixture.h"

#include <cstdlib>
#include <vector>

namespace gltest {

// The static initialiser runs once, so a failed creation is remembered as null and later calls do
// not try again.
platform::window::Window* SharedWindow() {
    // Kept open until the process ends: closing it would unload the GL driver before the leak
    // checker reads the driver's own allocations.
    static platform::window::Window* window = [] {
        // Headless unless the caller chose a driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::window::WindowOptions options;
        options.title = "HLC tests";
        options.visible = false;
        return platform::window::Window::Create(options).release();
    }();
    return window;
}

// Returns 0, the same value as a black pixel, when there is no device or the read fails.
std::uint32_t ReadPixel(int x, int y) {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (graphics == nullptr || graphics->device == nullptr) return 0;
    std::uint8_t bgra[4] = {};
    if (!graphics->device->ReadBackBuffer(x, y, 1, 1, bgra, 4)) return 0;
    return static_cast<std::uint32_t>(bgra[2]) << 16 | static_cast<std::uint32_t>(bgra[1]) << 8 | bgra[0];
}

void GlFixture::SetUp() {
    window = SharedWindow();
    // The skip returns from SetUp here, but TearDown still runs, with graphics and boards null.
    if (window == nullptr) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
    platform::window::TestHooks(*window).Reset();
    // A test that opened a window of its own (the road tests' game window) left no context current.
    window->MakeContextCurrent();
    window->LeaveFullScreen();
    window->SetClientSize(1024, 576);
    graphics = new Drawing::DirectXGraphics();
    ASSERT_TRUE(graphics->Initialize(window));
    boards = new Drawing::TextureBoardManager();
}

void GlFixture::TearDown() {
    delete boards;
    boards = nullptr;
    delete graphics;
    graphics = nullptr;
    if (window != nullptr) window->LeaveFullScreen();
}

// A failed BeginScene returns from this method only, before the camera is set; the calling test
// carries on.
void GlFixture::BeginFrame(std::uint32_t clearColour) {
    platform::gfx::Device& device = *graphics->device;
    device.Clear(clearColour);
    ASSERT_TRUE(device.BeginScene());
    SetCamera();
}

void GlFixture::SetCamera() {
    platform::gfx::Device& device = *graphics->device;
    const int width = graphics->presentParameters.backBufferWidth;
    const int height = graphics->presentParameters.backBufferHeight;
    camera.viewport = platform::gfx::Viewport{0, 0, width, height, 0.0f, 1.0f};
    camera.SetProjection(width, height);
    camera.Apply(device);
}

void GlFixture::EndFrame(bool present) {
    graphics->device->EndScene();
    if (present) graphics->device->Present();
}

::testing::AssertionResult GlFixture::PixelIs(int x, int y, std::uint32_t rgb, int tolerance) const {
    const std::uint32_t got = Pixel(x, y);
    // Channels are compared one by one: with tolerance 1, FE0100 matches FF0000, but FD0000
    // differs by 2 in red and fails.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "(%d, %d) is %06X, expected %06X", x, y, got, rgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<Drawing::Texture> GlFixture::MakeTexture(int width, int height,
                                                         const std::function<std::uint32_t(int, int)>& texel) {
    auto texture = std::make_shared<Drawing::Texture>();
    if (!texture->CreateBlank(width, height)) return nullptr;
    // Declared after texture, so the lock is destroyed first.
    platform::gfx::TexelLock lock(*texture->texture);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = texel(x, y);
            // Rows are stepped by the lock's pitch, not by width * 4. Bytes go in lowest first:
            // 0x80FF4020 is stored as 20 40 FF 80.
            std::uint8_t* p = lock.Texels() + y * lock.Pitch() + x * 4;
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
            p[3] = static_cast<std::uint8_t>(c >> 24);
        }
    }
    return texture;
}

// Returns null when the manager makes no board; the passed texture reference is then simply
// dropped.
Drawing::TextureBoard* GlFixture::MakeBoard(int width, int height, std::shared_ptr<Drawing::Texture> texture) {
    Drawing::TextureBoard* board = boards->CreateColorBoard(width, height);
    if (board != nullptr) board->SetTexture(std::move(texture));
    return board;
}

}  // namespace gltest
