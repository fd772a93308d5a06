// Drawing tests on the real OpenGL path, headless (SDL's offscreen driver on Mesa).
//
// GlFixture gives each test a fresh device holder (Drawing::DirectXGraphics, initialised on one
// hidden 1024 x 576 window shared by the whole test program) and a fresh board manager, both
// deleted after the test. Tests draw a frame between BeginFrame and EndFrame and read the back
// buffer back with Pixel or PixelIs. A test whose machine cannot open a window is skipped.
//
//     class MyTest : public gltest::GlFixture {};
//     TEST_F(MyTest, RedSquare) {
//         Drawing::TextureBoard* board = boards->CreateColorBoard(10, 10);
//         board->vertex->colour = 0xFF0000;
//         BeginFrame();
//         board->Draw();
//         EndFrame();
//         EXPECT_TRUE(PixelIs(5, 5, 0xFF0000));
//     }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "platform/window.h"
#include "platform/window_test_hooks.h"

namespace gltest {

// The hidden window every drawing test shares; null when none can be opened. Put back to a
// 1024 x 576 window with no test hooks by each GlFixture::SetUp.
platform::window::Window* SharedWindow();

// 0xRRGGBB of the back-buffer pixel at (x, y); the alpha byte is dropped.
std::uint32_t ReadPixel(int x, int y);

class GlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame as the engine draws it: clear the whole back buffer to colour, begin the scene
    // and set the camera for the back buffer's size. EndFrame ends the scene and presents.
    void BeginFrame(std::uint32_t clearColour = 0xFFFFFF);
    void EndFrame(bool present = true);
    // The camera for the back buffer's size, set on the device.
    void SetCamera();
    // The shared window's test hooks (display modes, full-screen refusal, injected events).
    platform::window::TestHooks Hooks() const { return platform::window::TestHooks(*window); }

    std::uint32_t Pixel(int x, int y) const { return ReadPixel(x, y); }
    // The pixel is rgb (0xRRGGBB), each channel within tolerance.
    ::testing::AssertionResult PixelIs(int x, int y, std::uint32_t rgb, int tolerance = 1) const;

    // A texture of width x height whose texel (x, y) is texel(x, y) (0xAARRGGBB).
    std::shared_ptr<Drawing::Texture> MakeTexture(int width, int height,
                                                  const std::function<std::uint32_t(int, int)>& texel);
    // A listed board of width x height showing the texture.
    Drawing::TextureBoard* MakeBoard(int width, int height, std::shared_ptr<Drawing::Texture> texture);

    platform::window::Window* window = nullptr;
    Drawing::DirectXGraphics* graphics = nullptr;
    Drawing::TextureBoardManager* boards = nullptr;
    Drawing::Camera camera;
};

}  // namespace gltest
