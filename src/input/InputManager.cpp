/*
 * Gathers device polls into accumulators and compares them with the previous frame's snapshot to
 * find releases. Poll may run several times between two calls of BeginFrame, which moves the
 * accumulators into the snapshot and empties them. IsTriggered reads both sets, so its answer can
 * change with each poll, and it must be asked before BeginFrame ends the window.
 */
#include "input/InputManager.h"

#include <cstring>

#include "drawing/DirectXGraphics.h"

namespace Input {


InputManager::InputManager(platform::window::Window* window) : window_(window) {}

InputManager::~InputManager() = default;

bool InputManager::Initialize() {
    if (!CreateKeyboard()) return false;
    BuildKeyMap();
    return CreateMouse();
}

bool InputManager::CreateKeyboard() {
    keyboard = std::make_unique<platform::input::Keyboard>();
    keyboard->Acquire();
    return true;
}

bool InputManager::CreateMouse() {
    mouse = std::make_unique<platform::input::Mouse>(window_);
    mouse->Acquire();
    return true;
}

void InputManager::BuildKeyMap() {
    keyMap[kEnter] = platform::input::key::Return;
    keyMap[kControl] = platform::input::key::LeftControl;
    keyMap[kNumpadEnter] = platform::input::key::NumpadEnter;
    keyMap[kF1] = platform::input::key::F1;
}

void InputManager::Poll() {
    // Noted before the devices are read, so input counted after this point still makes
    // IsPollNeeded answer true.
    polledSerial_ = platform::input::IntakeSerial();
    polledSinceFrame_ = true;
    everPolled_ = true;
    if (keyboard && keyboard->Acquire()) {
        std::uint8_t state[256] = {};
        keyboard->GetState(state);
        // ORed, so a key pressed and released between two BeginFrame calls stays recorded if one
        // poll saw it down.
        for (int i = 0; i < 256; ++i) keyAccumulator[i] |= state[i];
    }
    if (mouse) {
        if (mouse->Acquire()) {
            platform::input::MouseState state;
            mouse->GetState(state);
            for (int i = 0; i < 3; ++i) mouseAccumulator.buttons[i] |= state.buttons[i];
            wheel += state.wheel;
        } else {
            // Without the focus there is no input: wheel movement from before it is dropped too.
            wheel = 0;
        }
    }
}

bool InputManager::IsPollNeeded() const {
    if (!everPolled_ || platform::input::IntakeSerial() != polledSerial_) return true;
    // BeginFrame empties the accumulators, so something still held needs one more poll; without
    // it, it would look released to IsTriggered.
    return !polledSinceFrame_ && platform::input::AnythingHeld();
}

void InputManager::BeginFrame() {
    polledSinceFrame_ = false;
    // The copies must come before the clearing below, or the snapshot would lose the window just
    // ended.
    std::memcpy(keySnapshot, keyAccumulator, sizeof keySnapshot);
    mouseSnapshot = mouseAccumulator;
    std::memset(keyAccumulator, 0, sizeof keyAccumulator);
    mouseAccumulator = platform::input::MouseState();
    wheel = 0;
    enabled = 1;
}

int InputManager::ToScanCode(int code) {
    auto it = keyMap.find(code);
    return it == keyMap.end() ? 0 : it->second;
}

bool InputManager::IsTriggered(int code) {
    if (!enabled) return false;
    std::uint8_t before, now;
    switch (code) {
        case kLeftButton: before = mouseSnapshot.buttons[0]; now = mouseAccumulator.buttons[0]; break;
        case kRightButton: before = mouseSnapshot.buttons[1]; now = mouseAccumulator.buttons[1]; break;
        case kMiddleButton: before = mouseSnapshot.buttons[2]; now = mouseAccumulator.buttons[2]; break;
        default: {
            int scan = ToScanCode(code);
            before = keySnapshot[scan];
            now = keyAccumulator[scan];
        }
    }
    // Bit 0x80 means down. Before 0x80 and now 0x00 is a release; 0x80 in both is a key still
    // held.
    return (before & 0x80) && !(now & 0x80);
}

void InputManager::GetMouseState(platform::Point* position, bool* leftClicked, bool* rightClicked) {
    if (position) {
        int x = 0, y = 0;
        if (mouse) {
            mouse->GetPointer(x, y);
        } else {
            platform::input::GetLastPointer(x, y);
        }
        // In full screen the picture may lie below a letterbox band.
        Drawing::DirectXGraphics* g = Drawing::DirectXGraphics::GetInstance();
        // With an offset of 60, a pointer at y 100 becomes 40; inside the upper band the result is
        // negative.
        if (g && !g->presentParameters.windowed) y -= g->letterboxOffset;
        position->x = x;
        position->y = y;
    }
    if (leftClicked) *leftClicked = IsTriggered(kLeftButton);
    if (rightClicked) *rightClicked = IsTriggered(kRightButton);
}

}  // namespace Input
