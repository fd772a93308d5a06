/*
 * Owns the device through its start, mode changes and release. Initialize stores the window and
 * creates the device, which SwitchToFullScreen needs. Both switches rewrite the present parameters
 * and the letterbox offset; the two must stay in agreement, because CaptureBackBuffer uses them
 * together to find the picture in the back buffer.
 */
#include "drawing/DirectXGraphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/geometry.h"
#include "variable/Preference.h"

namespace Drawing {

using platform::kScreenSize;

DirectXGraphics::DirectXGraphics() = default;

DirectXGraphics::~DirectXGraphics() { Release(); }

platform::gfx::PresentParameters DirectXGraphics::WindowedParameters() {
    platform::gfx::PresentParameters p;
    p.backBufferWidth = kScreenSize.width;
    p.backBufferHeight = kScreenSize.height;
    p.backBufferCount = 1;
    p.windowed = true;
    p.swapEffect = platform::gfx::SwapEffect::Discard;
    p.lockableBackBuffer = true;
    p.refreshRate = 0;
    p.presentationInterval = 0;
    return p;
}

// Starts from the windowed parameters and changes only the mode, the swap effect and, without an
// exact match, the height; the width is the picture's in both cases. The offset pointer may be
// null.
platform::gfx::PresentParameters DirectXGraphics::FullScreenParameters(
    const std::vector<platform::window::DisplayMode>& modes, std::int32_t* offset) {
    platform::gfx::PresentParameters p = WindowedParameters();
    p.windowed = false;
    bool exact = false;
    for (const platform::window::DisplayMode& mode : modes) {
        if (mode.width == kScreenSize.width && mode.height == kScreenSize.height) {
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
        // (768 - 576) / 2 = 96 rows above the picture, and as many below.
        if (offset != nullptr) *offset = (kLetterboxHeight - kScreenSize.height) / 2;
    }
    return p;
}

bool DirectXGraphics::Initialize(platform::window::Window* focusWindow) {
    if (focusWindow == nullptr) return false;
    // The picture needs a true-colour desktop; a driver that does not tell its format passes.
    const platform::window::DisplayMode desktop = focusWindow->GetDesktopMode();
    // On a first call, a refusal here leaves window and device unset, so SwitchToFullScreen then
    // returns 0 without touching anything.
    if (desktop.bitsPerPixel != 0 && desktop.bitsPerPixel < 24) return false;
    window = focusWindow;
    presentParameters = WindowedParameters();
    device = platform::gfx::Device::Create(*focusWindow, presentParameters);
    return device != nullptr;
}

void DirectXGraphics::SwitchToWindowed() {
    presentParameters = WindowedParameters();
    if (device) device->Reset(presentParameters);
    if (window != nullptr) window->SetClientSize(kScreenSize.width, kScreenSize.height);
    letterboxOffset = 0;
}

int DirectXGraphics::SwitchToFullScreen() {
    if (window == nullptr || !device) return 0;
    // Only the modes of the desktop's format count, when the display tells formats.
    const int desktopBits = window->GetDesktopMode().bitsPerPixel;
    std::vector<platform::window::DisplayMode> modes;
    for (const platform::window::DisplayMode& mode : window->GetDisplayModes()) {
        // A depth of 0 on either side means unknown and lets the mode through. On a 32-bit
        // desktop, modes of 32 and 0 bits stay and one of 16 is left out.
        if (desktopBits == 0 || mode.bitsPerPixel == 0 || mode.bitsPerPixel == desktopBits) modes.push_back(mode);
    }
    std::int32_t offset = 0;
    platform::gfx::PresentParameters full = FullScreenParameters(modes, &offset);
    // Both values are stored before the reset is tried; if it fails, SwitchToWindowed below
    // overwrites both.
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
    std::unique_ptr<platform::gfx::Texture> texture = device->CreateTexture(kScreenSize.width, kScreenSize.height);
    if (!texture) return nullptr;
    // Read before the texture is locked: the device takes its own lock to read, and the device's
    // lock always comes before a texture's.
    const int pitch = kScreenSize.width * 4;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(pitch) * kScreenSize.height, 0);
    int top = letterboxOffset;
    // With the 768-row buffer, 96 + 576 = 672 fits and the offset stands. If the picture would run
    // past the buffer's end, the read starts at row 0 instead.
    if (top + kScreenSize.height > presentParameters.backBufferHeight) top = 0;
    bool read = device->ReadBackBuffer(0, top, kScreenSize.width, kScreenSize.height, picture.data(), pitch);
    // A failed read may leave part of a picture behind, so the copy is blanked; the caller still
    // gets a texture, only black.
    if (!read) std::fill(picture.begin(), picture.end(), 0);
    // Each texel takes four bytes with alpha last. This runs after the blanking, so the black
    // picture is opaque as well.
    for (std::size_t i = 3; i < picture.size(); i += 4) picture[i] = 255;
    {
        platform::gfx::TexelLock lock(*texture);
        std::uint8_t* texels = lock.Texels();
        const int texturePitch = lock.Pitch();
        // Copied row by row because the texture's pitch can be larger than the 4096 bytes of a
        // picture row; a single block copy would then slant the picture.
        for (int row = 0; row < kScreenSize.height; ++row) {
            std::memcpy(texels + static_cast<std::size_t>(row) * texturePitch,
                        picture.data() + static_cast<std::size_t>(row) * pitch, static_cast<std::size_t>(pitch));
        }
    }
    return texture.release();
}

void DirectXGraphics::Release() {
    // The window pointer is kept; only the device goes. A second call finds nothing to release, so
    // the destructor may follow an explicit Release.
    device.reset();
}

}  // namespace Drawing
