// Keyboard and mouse as devices that the engine polls: each poll reads the whole keyboard as 256
// bytes indexed by DirectInput-style scan codes (bit 7 set = down) and the mouse as four button
// bytes and a wheel movement. The devices are fed from the window's event pump, so a key pressed
// and released between two polls still reads as down at the next poll.
//
// Like foreground-only devices, they give nothing while the window does not have the focus:
// acquiring fails, and losing the focus forgets every held key, button and wheel movement.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace platform::input {

// The engine's key codes: DirectInput-style keyboard scan codes (the set-1 codes, 0x80 added for
// extended keys). The window's key events carry them too; 0 is no key. Every key of a Japanese
// keyboard has one; a few of them are named here.
namespace key {
constexpr int Escape = 0x01;
constexpr int Digit1 = 0x02;
constexpr int Digit0 = 0x0B;
constexpr int Backspace = 0x0E;
constexpr int Tab = 0x0F;
constexpr int Return = 0x1C;
constexpr int LeftControl = 0x1D;
constexpr int A = 0x1E;
constexpr int Z = 0x2C;
constexpr int Space = 0x39;
constexpr int F1 = 0x3B;
constexpr int F12 = 0x58;
constexpr int NumpadEnter = 0x9C;
constexpr int RightControl = 0x9D;
constexpr int RightAlt = 0xB8;
constexpr int Up = 0xC8;
constexpr int Left = 0xCB;
constexpr int Right = 0xCD;
constexpr int Down = 0xD0;
}  // namespace key

struct MouseState {
    std::int32_t x = 0;  // relative movement; not reported (always 0)
    std::int32_t y = 0;
    std::int32_t wheel = 0;  // wheel movement since the last poll, 120 per notch, positive away from the user
    std::uint8_t buttons[4] = {0, 0, 0, 0};  // 0 left, 1 right, 2 middle, 3 fourth; bit 7 = down
};

// Mouse buttons as the events number them.
enum class Button { Left, Right, Middle, Fourth };

// ---- Event intake: whoever pumps the window's events hands each one to ProcessEvent (events
// that are not input are ignored); the other functions are the same intake in the layer's own
// terms (also used by tests).
void ProcessEvent(const window::Event& event);
// code: a key code (see key above).
void KeyEvent(int code, bool down);
void ButtonEvent(Button button, bool down);
// notches: positive away from the user.
void WheelEvent(int notches);
void FocusEvent(bool focused);
// Pointer position in the window's logical pixels.
void PointerEvent(int x, int y);
// Back to the start state: focused, nothing held (tests).
void Reset();

bool HasFocus();
// The pointer position the last pointer event gave, in the window's logical pixels.
void GetLastPointer(int& x, int& y);

// Counts every intake that can change what a poll reads (keys, buttons, wheel, focus, Reset;
// not pointer movement). A poll made when the count has not moved since the previous poll, with
// nothing held, reads the same as that one: pollers use this to skip polls that see no change.
std::uint64_t IntakeSerial();
// Whether any key or button is held down now.
bool AnythingHeld();

// A polled device. Acquire fails while the window is not focused; GetState reads the state of
// this poll: every key down now or pressed since the previous poll.
class Keyboard {
public:
    bool Acquire();
    void GetState(std::uint8_t state[256]);
};

// The mouse of a window: its pointer is the window's (following the window's pointer events).
// Without a window the pointer is the position the last pointer event gave.
class Mouse {
public:
    explicit Mouse(window::Window* window = nullptr) : window_(window) {}
    bool Acquire();
    void GetState(MouseState& state);
    // Pointer position in the window's logical pixels (it may lie outside the picture).
    void GetPointer(int& x, int& y) const;

private:
    window::Window* window_;
};

}  // namespace platform::input
