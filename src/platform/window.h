// The main window: a fixed client area, centred on the display, not resizable, with an OpenGL 3.3
// core context (made current on the creating thread, which becomes the drawing thread). Events
// come out of a small pump of our own; full screen uses an exact display mode of the display;
// the system cursor and a message box for start-up failures live here too.
//
// Headless runs use SDL's offscreen driver (SDL_VIDEODRIVER=offscreen); a window may be created
// hidden. Tests drive a window through platform/window_test_hooks.h (injected system events, a
// display-mode list, a display that refuses full screen); nothing here serves them alone. Main
// thread only, except where an operation says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform::window {

enum class EventType {
    CloseRequest,        // the close box, Alt+F4 or a posted close
    Activated,           // the program gained the keyboard focus
    Deactivated,         // the program lost it
    TextCommitted,       // text: the committed text (CP932); utf8: as typed
    CompositionChanged,  // text/utf8: the composition now; cursor/selection: SDL's start/length
    CompositionEnded,    // the composition was emptied (committed or cancelled)
    KeyDown,             // key: the key's code (platform::input::key; 0: none); repeat: auto-repeat
    KeyUp,
    MouseMove,           // x, y (also when the pointer leaves the window: a point just outside)
    MouseButtonDown,     // button, x, y
    MouseButtonUp,
    MouseWheel,          // wheelX, wheelY: notches (positive y: away from the user)
    Exposed,             // the window's picture must be shown again
};

enum MouseButton { kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3, kButtonX1 = 4, kButtonX2 = 5 };

struct Event {
    EventType type = EventType::CloseRequest;
    // Text events: CP932; characters that CP932 cannot hold are dropped.
    std::string text;
    std::string utf8;
    int cursor = 0;
    int selection = 0;
    int key = 0;
    bool repeat = false;
    // Pointer events: position in logical picture pixels (see SetLogicalSize).
    int x = 0;
    int y = 0;
    int button = 0;
    int wheelX = 0;
    int wheelY = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz; 0 when unknown
    int bitsPerPixel = 0;  // 0 when unknown
};

struct WindowOptions {
    std::string title;  // CP932
    int clientWidth = kScreenSize.width;
    int clientHeight = kScreenSize.height;
    bool visible = true;
};

class Window {
public:
    // Opens SDL's video subsystem when needed, makes the window (centred on the first display,
    // fixed size) and its OpenGL 3.3 core context and makes the context current. Null on
    // failure, with the reason in LastError(). Without a display, SDL's fallback drivers that
    // show nothing (offscreen, dummy) count as a failure unless SDL_VIDEODRIVER names them.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Next pending event; false when there is none. WaitEvent blocks for at most timeoutMs
    // (0: do not block) and returns false when nothing came.
    bool PollEvent(Event& event);
    bool WaitEvent(Event& event, int timeoutMs);
    // Queues an event ahead of the system's (tests; any thread).
    void PushEvent(const Event& event);
    // Asks the pump to report a close request (any thread).
    void PostCloseRequest();

    void Show();
    void Hide();
    bool IsVisible() const;
    bool HasFocus() const;

    // Client area in window pixels.
    void GetClientSize(int& width, int& height) const;
    // Resizes the client area keeping the window's position (windowed only).
    void SetClientSize(int width, int height);
    void GetPosition(int& x, int& y) const;
    // Drawable size of the OpenGL surface in pixels.
    void GetDrawableSize(int& width, int& height) const;

    // The picture's size in logical pixels: pointer positions are reported in this space, the
    // drawable showing the picture scaled to fit and centred. Set by the drawing device.
    void SetLogicalSize(int width, int height);
    // Where the picture lies inside the drawable: x, y, width, height in drawable pixels.
    void GetPictureRect(int& x, int& y, int& width, int& height) const;

    // The pointer's position in logical pixels (it may lie outside the picture); false when it
    // cannot be read. It follows the window's own pointer events (motion, buttons, entering and
    // leaving) as the pump delivers them, since the system's global pointer state is refreshed
    // only on a button press on some X servers (input fed through XTEST). Before the first such
    // event it is the system's pointer state.
    bool GetPointerPosition(int& x, int& y) const;
    // Moves the system pointer onto a point of the back buffer (the same pixels
    // GetPointerPosition reports, which reports it at once).
    void WarpPointer(int x, int y);

    // The display's full-screen modes, in the display's own order (largest first), and its
    // desktop mode.
    std::vector<DisplayMode> GetDisplayModes() const;
    DisplayMode GetDesktopMode() const;
    // Full screen in exactly width x height; false when the display refuses it (the window then
    // stays as it was, in a window).
    bool EnterFullScreen(int width, int height);
    void LeaveFullScreen();
    bool IsFullScreen() const;

    // Shows the back buffer's frame (OpenGL buffer swap).
    void SwapBuffers();

    // The SDL window (SDL_Window*) for other platform modules; engine code has no use for it.
    void* NativeHandle() const;
    // Makes the window's GL context the calling thread's current one again, as it is after
    // Create; for a program that opens more than one window (the tests).
    void MakeContextCurrent();

    // The reason of the last failure of Create.
    static const std::string& LastError();

private:
    friend class TestHooks;
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// System cursors.
enum class Cursor { Arrow, Hand, IBeam };
void SetCursor(Cursor cursor);
// The cursor's display counter, as the system keeps it: show adds one, hide takes one away; the
// cursor is visible while the count is 0 or more. Returns the new count.
int ShowCursor(bool show);

// A blocking message box with one OK button over the main window (CP932 texts). The text also
// goes to standard error, so that a headless run still tells why it ended. False when no box
// could be shown.
bool ShowMessageBox(std::string_view title, std::string_view text);

}  // namespace platform::window
