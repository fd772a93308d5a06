// The single holder of the drawing device. It makes the device for the game's 1024 x 576
// picture on the main window, keeps the present parameters so that the device can be reset
// after a loss or a mode change, switches between a window and full screen, and copies the back
// buffer into a texture for screen captures.
//
// The letterbox offset says where the 1024 x 576 picture lies in the back buffer: 0, or 96 rows
// down in the 1024 x 768 full-screen mode used when the display has no 1024 x 576 mode. Boards
// add it to their y; pointer positions subtract it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx.h"
#include "platform/window.h"
#include "utility/Singleton.h"

namespace Drawing {

class DirectXGraphics : public Utility::Singleton<DirectXGraphics> {
public:
    static constexpr int kLetterboxHeight = 768;

    // No device yet: parameters and offset zero.
    DirectXGraphics();
    // Releases the device.
    ~DirectXGraphics() override;

    // Makes the device on the focus window with the windowed parameters. False, with no
    // device, when the window is null or no device can be made there.
    bool Initialize(platform::window::Window* focusWindow);

    // Windowed parameters, device reset (result ignored), client area back to 1024 x 576 at the
    // window's current position, letterbox offset 0.
    void SwitchToWindowed();
    // Looks for an exact 1024 x 576 display mode (offset 0), else uses 1024 x 768 (offset 96),
    // and resets the device in full screen. Returns 1. When the display refuses the mode the
    // program stays in a window (windowed parameters, offset 0), the full-screen setting is
    // turned off when the settings record exists, and 0 is returned.
    int SwitchToFullScreen();

    // A new 1024 x 576 texture holding the picture now in the back buffer, without the
    // letterbox bands, every alpha 255. Null without a device. The caller owns it.
    platform::gfx::Texture* CaptureBackBuffer();

    // Releases the device (the view does it after the engine has shut down).
    void Release();

    // The full-screen parameters the display offers: exact 1024 x 576 when listed, else
    // 1024 x 768; letterboxOffset receives 0 or 96.
    static platform::gfx::PresentParameters FullScreenParameters(
        const std::vector<platform::window::DisplayMode>& modes, std::int32_t* letterboxOffset);
    static platform::gfx::PresentParameters WindowedParameters();

    platform::gfx::Device* GetDevice() const { return device.get(); }
    platform::window::Window* GetWindow() const { return window; }

    // Read directly by the frame's Draw, every board's Draw and the pointer code.
    platform::window::Window* window = nullptr;
    std::unique_ptr<platform::gfx::Device> device;
    platform::gfx::PresentParameters presentParameters{};
    std::int32_t letterboxOffset = 0;
};

}  // namespace Drawing
