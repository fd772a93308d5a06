// What the controls and the text objects read of the frame's input and ask of the pointer, in
// one place: the input manager's pointer position, clicks (release edges, false while input is
// disabled), input-enabled flag, held left button and wheel, and the cursor decorator's shape
// request. Without an input manager nothing is pressed and the pointer is nowhere on the
// picture; without a cursor decorator shape requests are dropped.
#pragma once

namespace Control::ControlInput {

struct MouseState {
    int x = -1;
    int y = -1;
    bool leftClicked = false;
    bool rightClicked = false;
};

// Pointer shapes of SetCursorType.
inline constexpr int CursorArrow = 0;
inline constexpr int CursorHand = 1;
inline constexpr int CursorIBeam = 2;

// Key codes of IsTriggered.
inline constexpr int KeyEnter = 13;
inline constexpr int KeyNumpadEnter = 156;

MouseState GetMouseState();
bool IsEnabled();
// Swallows this frame's input for everything updated later.
void Disable();
// The left button was down at some poll of this frame window (bit 7 of the accumulator's byte).
bool IsLeftHeld();
int GetWheel();
void ClearWheel();
bool IsTriggered(int code);
void SetCursorType(int type);

}  // namespace Control::ControlInput
