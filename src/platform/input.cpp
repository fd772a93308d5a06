/*
 * Collects key, button, wheel, focus and pointer events into one shared state that the keyboard
 * and mouse objects read when polled. ProcessEvent translates window events into calls of the
 * smaller intake functions, which update that state. A press sets both a held flag and a latch.
 * GetState reports either one as down and then clears the latch, so the devices share what a poll
 * consumes.
 */
#include "platform/input.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform::input {

namespace {

struct State {
    bool focused = true;
    bool keyDown[256] = {};
    bool keyPressed[256] = {};  // went down since the last poll
    bool buttonDown[4] = {};
    bool buttonPressed[4] = {};
    int wheel = 0;  // since the last poll
    int pointerX = 0;
    int pointerY = 0;

    // Leaves the focus flag and the pointer position alone, since neither is held input.
    void Forget() {
        std::fill(std::begin(keyDown), std::end(keyDown), false);
        std::fill(std::begin(keyPressed), std::end(keyPressed), false);
        std::fill(std::begin(buttonDown), std::end(buttonDown), false);
        std::fill(std::begin(buttonPressed), std::end(buttonPressed), false);
        wheel = 0;
    }
};

State g_state;
// Kept outside State so that Reset, which replaces the whole state, moves the count on instead of
// rewinding it to a value a poller may have stored.
std::uint64_t g_serial = 0;

constexpr int kWheelDelta = 120;

}  // namespace

void KeyEvent(int code, bool down) {
    // Code 0 means no key, so state[0] always reads 0. The upper bound keeps the index inside the
    // 256 entries.
    if (code <= 0 || code > 255 || !g_state.focused) return;
    ++g_serial;
    g_state.keyDown[code] = down;
    // A release leaves this latch set, so down then up before a poll still reads 0x80 once, and 0
    // at the next poll.
    if (down) g_state.keyPressed[code] = true;
}

void ButtonEvent(Button button, bool down) {
    int i = static_cast<int>(button);
    if (i < 0 || i > 3 || !g_state.focused) return;
    ++g_serial;
    g_state.buttonDown[i] = down;
    if (down) g_state.buttonPressed[i] = true;
}

void WheelEvent(int notches) {
    if (!g_state.focused || notches == 0) return;
    ++g_serial;
    // Notches add up with their sign until a poll: 2 and then -1 leave 240 - 120 = 120.
    g_state.wheel += notches * kWheelDelta;
}

void FocusEvent(bool focused) {
    ++g_serial;
    // Releases that arrive without focus are dropped, so a key still marked down here would stay
    // down after focus returns.
    if (!focused) g_state.Forget();
    g_state.focused = focused;
}

void PointerEvent(int x, int y) {
    g_state.pointerX = x;
    g_state.pointerY = y;
}

void Reset() {
    ++g_serial;
    g_state = State();
}

void ProcessEvent(const window::Event& e) {
    using window::EventType;
    switch (e.type) {
        case EventType::KeyDown: KeyEvent(e.key, true); break;
        case EventType::KeyUp: KeyEvent(e.key, false); break;
        case EventType::MouseButtonDown:
        case EventType::MouseButtonUp: {
            bool down = e.type == EventType::MouseButtonDown;
            switch (e.button) {
                case window::kButtonLeft: ButtonEvent(Button::Left, down); break;
                case window::kButtonRight: ButtonEvent(Button::Right, down); break;
                case window::kButtonMiddle: ButtonEvent(Button::Middle, down); break;
                case window::kButtonX1: ButtonEvent(Button::Fourth, down); break;
                default: break;
            }
            // The pointer moves even for a button with no mapping, and also without focus.
            PointerEvent(e.x, e.y);
            break;
        }
        case EventType::MouseWheel: WheelEvent(e.wheelY); break;
        case EventType::MouseMove: PointerEvent(e.x, e.y); break;
        case EventType::Activated: FocusEvent(true); break;
        case EventType::Deactivated: FocusEvent(false); break;
        default: break;
    }
}

bool HasFocus() { return g_state.focused; }

void GetLastPointer(int& x, int& y) {
    x = g_state.pointerX;
    y = g_state.pointerY;
}

std::uint64_t IntakeSerial() { return g_serial; }

bool AnythingHeld() {
    return std::any_of(std::begin(g_state.keyDown), std::end(g_state.keyDown), [](bool b) { return b; }) ||
           std::any_of(std::begin(g_state.buttonDown), std::end(g_state.buttonDown), [](bool b) { return b; });
}

bool Keyboard::Acquire() { return g_state.focused; }

void Keyboard::GetState(std::uint8_t state[256]) {
    for (int i = 0; i < 256; ++i) {
        state[i] = (g_state.keyDown[i] || g_state.keyPressed[i]) ? 0x80 : 0;
        g_state.keyPressed[i] = false;
    }
}

bool Mouse::Acquire() { return g_state.focused; }

void Mouse::GetState(MouseState& state) {
    state = MouseState();
    for (int i = 0; i < 4; ++i) {
        state.buttons[i] = (g_state.buttonDown[i] || g_state.buttonPressed[i]) ? 0x80 : 0;
        g_state.buttonPressed[i] = false;
    }
    state.wheel = g_state.wheel;
    g_state.wheel = 0;
}

void Mouse::GetPointer(int& x, int& y) const {
    // The last event's position also serves when the window cannot give one.
    if (window_ != nullptr && window_->GetPointerPosition(x, y)) return;
    GetLastPointer(x, y);
}

}  // namespace platform::input
