// What the controls and the text objects need of the frame's input and of the pointer: the
// pointer position in picture pixels and this frame's clicks (release edges, false while input is
// disabled), the input-enabled flag a control clears when it takes a click, the left button held
// at some poll of this frame, the wheel, key hits, the pointer shape request and moving the
// pointer onto a default button.
//
// The default source reads the input manager and asks the cursor decorator; tests install their
// own source to drive the pointer frame by frame.
#pragma once

namespace Control {

class ControlInput {
public:
    struct MouseState {
        int x = -1;
        int y = -1;
        bool leftClicked = false;
        bool rightClicked = false;
    };

    // Pointer shapes of SetCursorType.
    static constexpr int CursorArrow = 0;
    static constexpr int CursorHand = 1;
    static constexpr int CursorIBeam = 2;

    // Key codes of IsTriggered.
    static constexpr int KeyEnter = 13;
    static constexpr int KeyNumpadEnter = 156;

    virtual ~ControlInput() = default;

    virtual MouseState GetMouseState() = 0;
    virtual bool IsEnabled() = 0;
    // Swallows this frame's input for everything updated later.
    virtual void Disable() = 0;
    // Bit 7 of the left-button byte of the mouse accumulator.
    virtual bool IsLeftHeld() = 0;
    virtual int GetWheel() = 0;
    virtual void ClearWheel() = 0;
    virtual bool IsTriggered(int code) = 0;
    virtual void SetCursorType(int type) = 0;
    // Puts the system pointer on the picture point (x, y).
    virtual void MovePointerTo(int x, int y) = 0;

    // The installed source (the default one when none is installed).
    static ControlInput& Get();
    // Installs a source (not owned); nullptr returns to the default.
    static void Install(ControlInput* source);
};

// Installs a source for the lifetime of the object.
class ScopedControlInput {
public:
    explicit ScopedControlInput(ControlInput& source) { ControlInput::Install(&source); }
    ~ScopedControlInput() { ControlInput::Install(nullptr); }
    ScopedControlInput(const ScopedControlInput&) = delete;
    ScopedControlInput& operator=(const ScopedControlInput&) = delete;
};

}  // namespace Control
