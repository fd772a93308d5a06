#include "drawing/DirectXGraphics.h"

#include <cstring>

#include "variable/Preference.h"

namespace Drawing {

DirectXGraphics::DirectXGraphics() = default;

DirectXGraphics::~DirectXGraphics() { Release(); }

platform::gfx::PresentParameters DirectXGraphics::WindowedParameters() {
    platform::gfx::PresentParameters p;
    p.backBufferWidth = kPictureWidth;
    p.backBufferHeight = kPictureHeight;
    p.backBufferCount = 1;
    p.windowed = true;
    p.swapEffect = platform::gfx::SwapEffect::Discard;
    p.lockableBackBuffer = true;
    p.refreshRate = 0;
    p.presentationInterval = 0;
    return p;
}

platform::gfx::PresentParameters DirectXGraphics::FullScreenParameters(
    const std::vector<platform::window::DisplayMode>& modes, std::int32_t* offset) {
    platform::gfx::PresentParameters p = WindowedParameters();
    p.windowed = false;
    bool exact = false;
    for (const platform::window::DisplayMode& mode : modes) {
        if (mode.width == kPictureWidth && mode.height == kPictureHeight) {
            exact = true;
            break;
        }
    }
    if (exact) {
        p.swapEffect = platform::gfx::SwapEffect::Copy;
        if (offset != nullptr) *offset = 0;
    } else {
        p.backBufferHeight = kLetterboxHeight;
        p.swapEffect = platform::gfx::SwapEffect::Discard;
        if (offset != nullptr) *offset = (kLetterboxHeight - kPictureHeight) / 2;
    }
    return p;
}

bool DirectXGraphics::Initialize(platform::window::Window* focusWindow) {
    if (focusWindow == nullptr) return false;
    // The picture needs a true-colour desktop; a driver that does not tell its format passes.
    const platform::window::DisplayMode desktop = focusWindow->GetDesktopMode();
    if (desktop.bitsPerPixel != 0 && desktop.bitsPerPixel < 24) return false;
    window = focusWindow;
    presentParameters = WindowedParameters();
    device = platform::gfx::Device::Create(*focusWindow, presentParameters);
    return device != nullptr;
}

void DirectXGraphics::SwitchToWindowed() {
    presentParameters = WindowedParameters();
    if (device) device->Reset(presentParameters);
    if (window != nullptr) window->SetClientSize(kPictureWidth, kPictureHeight);
    letterboxOffset = 0;
}

int DirectXGraphics::SwitchToFullScreen() {
    if (window == nullptr || !device) return 0;
    // Only the modes of the desktop's format count, when the display tells formats.
    const int desktopBits = window->GetDesktopMode().bitsPerPixel;
    std::vector<platform::window::DisplayMode> modes;
    for (const platform::window::DisplayMode& mode : window->GetDisplayModes()) {
        if (desktopBits == 0 || mode.bitsPerPixel == 0 || mode.bitsPerPixel == desktopBits) modes.push_back(mode);
    }
    std::int32_t offset = 0;
    platform::gfx::PresentParameters full = FullScreenParameters(modes, &offset);
    presentParameters = full;
    letterboxOffset = offset;
    if (device->Reset(presentParameters) != platform::gfx::Result::Failed) return 1;
    // The display refused the mode: stay in a window rather than retry it for ever.
    SwitchToWindowed();
    if (Variable::Preference* preference = Variable::Preference::GetInstance()) preference->FullScreen = 0;
    return 0;
}

platform::gfx::Texture* DirectXGraphics::CaptureBackBuffer() {
    if (!device) return nullptr;
    std::unique_ptr<platform::gfx::Texture> texture = device->CreateTexture(kPictureWidth, kPictureHeight);
    if (!texture) return nullptr;
    {
        platform::gfx::TexelLock lock(*texture);
        std::uint8_t* texels = lock.Texels();
        const int pitch = lock.Pitch();
        int top = letterboxOffset;
        if (top + kPictureHeight > presentParameters.backBufferHeight) top = 0;
        bool read = device->ReadBackBuffer(0, top, kPictureWidth, kPictureHeight, texels, pitch);
        if (!read) std::memset(texels, 0, static_cast<std::size_t>(pitch) * kPictureHeight);
        for (int row = 0; row < kPictureHeight; ++row) {
            std::uint8_t* p = texels + static_cast<std::size_t>(row) * pitch;
            for (int col = 0; col < kPictureWidth; ++col) p[col * 4 + 3] = 255;
        }
    }
    return texture.release();
}

void DirectXGraphics::Release() {
    device.reset();
}

}  // namespace Drawing
