// Test control of a window, for the test programs only: the game never includes this header.
//
// System events are put into the system's queue, so that they pass through the same translation
// as real ones (positions in window pixels); the display can be given a mode list of its own or
// made to refuse full screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace platform::window {

class TestHooks {
public:
    explicit TestHooks(Window& window) : window_(window) {}

    void InjectClose();
    void InjectFocus(bool gained);
    void InjectTextInput(std::string_view utf8);
    void InjectTextEditing(std::string_view utf8, int start, int length);
    // code: a key code (platform::input::key); a code without a key arrives as 0.
    void InjectKey(int code, bool down, bool repeat = false);
    void InjectMouseMotion(int x, int y);
    void InjectMouseButton(int button, bool down, int x, int y);
    void InjectMouseWheel(int x, int y);
    // The pointer enters or leaves the client area.
    void InjectPointerEnter();
    void InjectPointerLeave();

    // A display mode list in place of the display's (nullopt: the display's own).
    void SetDisplayModes(std::optional<std::vector<DisplayMode>> modes);
    // A display that refuses every full-screen switch.
    void SetRefuseFullScreen(bool refuse);
    // No hooks: the display's own modes, full screen allowed, and the pointer as yet unseen.
    void Reset();

    // The system's name of the key a code stands for ("A", "Return", "Keypad Enter"; empty for
    // keys the system does not name); nullopt when the code has no key.
    static std::optional<std::string> KeyName(int code);

private:
    Window& window_;
};

}  // namespace platform::window
