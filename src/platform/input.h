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

// DirectInput-style keyboard scan codes (the set-1 codes, 0x80 added for extended keys).
namespace key {
constexpr int Escape = 0x01;
constexpr int Return = 0x1C;
constexpr int LeftControl = 0x1D;
constexpr int Space = 0x39;
constexpr int F1 = 0x3B;
constexpr int NumpadEnter = 0x9C;
constexpr int RightControl = 0x9D;
constexpr int Up = 0xC8;
constexpr int Left = 0xCB;
constexpr int Right = 0xCD;
constexpr int Down = 0xD0;
}  // namespace key

// The scan code of an SDL scancode; 0 for keys that have none.
int ScanCodeFromSdl(int sdlScancode);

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
void KeyEvent(int sdlScancode, bool down);
void ButtonEvent(Button button, bool down);
// notches: positive away from the user.
void WheelEvent(int notches);
void FocusEvent(bool focused);
// Pointer position in the window's logical pixels.
void PointerEvent(int x, int y);
// Back to the start state: focused, nothing held (tests).
void Reset();

bool HasFocus();
// Pointer position in the window's logical pixels: the main window's pointer, or without one
// the position the last pointer event gave.
void GetPointer(int& x, int& y);

// A polled device. Acquire fails while the window is not focused; GetState reads the state of
// this poll: every key down now or pressed since the previous poll.
class Keyboard {
public:
    bool Acquire();
    void GetState(std::uint8_t state[256]);
};

class Mouse {
public:
    bool Acquire();
    void GetState(MouseState& state);
};

}  // namespace platform::input
