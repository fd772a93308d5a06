/*
 * Builds SDL events as the system would send them and puts them into SDL's own queue, so a test's
 * input takes the road through Window::Impl::Translate that real input takes. The injected events
 * carry the window's id. The setters and Reset write straight into the window's state instead,
 * past the queue, so events pushed earlier stay there.
 */
#include "platform/window_test_hooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/keymap.h"
#include "platform/window_impl.h"

namespace platform::window {

namespace {

// Translate drops window events with another window's id, so windowId must be the target's. Each
// one it accepts also makes it measure the client area again.
void PushWindowEvent(std::uint32_t windowId, SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = static_cast<Uint8>(event);
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
}

}  // namespace

void TestHooks::SetDisplayModes(std::optional<std::vector<DisplayMode>> modes) {
    window_.impl_->modesOverride = std::move(modes);
}

void TestHooks::SetRefuseFullScreen(bool refuse) { window_.impl_->refuseFullScreen = refuse; }

void TestHooks::InjectClose() { PushWindowEvent(window_.impl_->windowId, SDL_WINDOWEVENT_CLOSE); }

void TestHooks::InjectFocus(bool gained) {
    PushWindowEvent(window_.impl_->windowId, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void TestHooks::InjectTextInput(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_.impl_->windowId;
    // One byte is held back for the terminator, which the zeroed event already supplies; longer
    // text is cut by bytes.
    const std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    SDL_PushEvent(&e);
}

// Empty text ends a composition in progress; Translate drops it when none is running.
void TestHooks::InjectTextEditing(std::string_view utf8, int start, int length) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = window_.impl_->windowId;
    const std::size_t n = std::min(utf8.size(), sizeof(e.edit.text) - 1);
    std::memcpy(e.edit.text, utf8.data(), n);
    e.edit.start = start;
    e.edit.length = length;
    SDL_PushEvent(&e);
}

void TestHooks::InjectKey(int code, bool down, bool repeat) {
    const auto scancode = static_cast<SDL_Scancode>(keymap::ToSdl(code));
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_.impl_->windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&e);
}

// With an 800x600 picture in a 1600x900 client area the scale is 1.5 and the left margin 200, so x
// = 500 arrives as 300 / 1.5 = 200.
void TestHooks::InjectMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_.impl_->windowId;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void TestHooks::InjectMouseButton(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_.impl_->windowId;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void TestHooks::InjectMouseWheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window_.impl_->windowId;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void TestHooks::InjectPointerEnter() { PushWindowEvent(window_.impl_->windowId, SDL_WINDOWEVENT_ENTER); }

// Becomes a mouse move just outside the client area, but only if an earlier event placed the
// pointer or the system's own pointer already lies outside.
void TestHooks::InjectPointerLeave() { PushWindowEvent(window_.impl_->windowId, SDL_WINDOWEVENT_LEAVE); }

void TestHooks::Reset() {
    window_.impl_->modesOverride.reset();
    window_.impl_->refuseFullScreen = false;
    // The old coordinates stay, but PointerLeft does not use them while this is false.
    window_.impl_->pointerSeen = false;
}

std::optional<std::string> TestHooks::KeyName(int code) {
    const int scancode = keymap::ToSdl(code);
    if (scancode == 0) return std::nullopt;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return std::string(name != nullptr ? name : "");
}

}  // namespace platform::window
