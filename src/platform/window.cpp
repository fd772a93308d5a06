#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/mbcs.h"

namespace platform::window {

namespace {

std::string lastError;
Window* mainWindow = nullptr;

std::string ToUtf8OrEmpty(std::string_view cp932) {
    std::optional<std::string> utf8 = mbcs::ToUtf8(cp932);
    return utf8 ? *utf8 : std::string();
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint32_t windowId = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool composing = false;
    bool refuseFullScreen = false;
    std::optional<std::vector<DisplayMode>> modesOverride;
    std::optional<std::pair<int, int>> pointerOverride;
    std::mutex queueMutex;
    std::condition_variable queued;  // PushEvent wakes a WaitEvent in progress
    std::deque<Event> queue;

    // Logical picture coordinates of a point given in window coordinates.
    void ToLogical(int wx, int wy, int& lx, int& ly) const {
        int cw = 0;
        int ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (logicalWidth <= 0 || logicalHeight <= 0 || cw <= 0 || ch <= 0) {
            lx = wx;
            ly = wy;
            return;
        }
        const double scale = std::min(static_cast<double>(cw) / logicalWidth, static_cast<double>(ch) / logicalHeight);
        const double ox = (cw - logicalWidth * scale) / 2.0;
        const double oy = (ch - logicalHeight * scale) / 2.0;
        lx = static_cast<int>(std::floor((wx - ox) / scale));
        ly = static_cast<int>(std::floor((wy - oy) / scale));
    }

    bool Translate(const SDL_Event& e, std::deque<Event>& out) {
        Event ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = EventType::CloseRequest;
                out.push_back(ev);
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != windowId) return false;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        ev.type = EventType::CloseRequest;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.type = EventType::Activated;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev.type = EventType::Deactivated;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        ev.type = EventType::Exposed;
                        break;
                    default:
                        return false;
                }
                out.push_back(ev);
                return true;
            case SDL_TEXTINPUT: {
                ev.type = EventType::TextCommitted;
                ev.utf8 = e.text.text;
                ev.text = mbcs::FromUtf8Replacing(ev.utf8, "");
                out.push_back(ev);
                if (composing) {
                    composing = false;
                    Event ended;
                    ended.type = EventType::CompositionEnded;
                    out.push_back(ended);
                }
                return true;
            }
            case SDL_TEXTEDITING: {
                ev.type = EventType::CompositionChanged;
                ev.utf8 = e.edit.text;
                ev.text = mbcs::FromUtf8Replacing(ev.utf8, "");
                ev.cursor = e.edit.start;
                ev.selection = e.edit.length;
                if (ev.utf8.empty() && !composing) return false;
                out.push_back(ev);
                if (ev.utf8.empty()) {
                    composing = false;
                    Event ended;
                    ended.type = EventType::CompositionEnded;
                    out.push_back(ended);
                } else {
                    composing = true;
                }
                return true;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                ev.scancode = e.key.keysym.scancode;
                ev.repeat = e.key.repeat != 0;
                out.push_back(ev);
                return true;
            case SDL_MOUSEMOTION:
                ev.type = EventType::MouseMove;
                ToLogical(e.motion.x, e.motion.y, ev.x, ev.y);
                out.push_back(ev);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseButtonDown : EventType::MouseButtonUp;
                ev.button = e.button.button;
                ToLogical(e.button.x, e.button.y, ev.x, ev.y);
                out.push_back(ev);
                return true;
            case SDL_MOUSEWHEEL: {
                ev.type = EventType::MouseWheel;
                const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                ev.wheelX = e.wheel.x * sign;
                ev.wheelY = e.wheel.y * sign;
                out.push_back(ev);
                return true;
            }
            default:
                return false;
        }
    }

    bool PopQueued(Event& event) {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) return false;
        event = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    void Enqueue(std::deque<Event>& events) {
        std::lock_guard<std::mutex> lock(queueMutex);
        for (Event& ev : events) queue.push_back(std::move(ev));
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        lastError = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to a driver that shows nothing; a window nobody can see
    // is only wanted when SDL_VIDEODRIVER asks for that driver by name (the headless tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (!requested || SDL_strcasestr(requested, driver) == nullptr)) {
        lastError = "no display could be opened";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    w->impl_->window = SDL_CreateWindow(ToUtf8OrEmpty(options.title).c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, options.clientWidth, options.clientHeight, flags);
    if (w->impl_->window == nullptr) {
        lastError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->impl_->windowId = SDL_GetWindowID(w->impl_->window);
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (w->impl_->context == nullptr) {
        lastError = SDL_GetError();
        SDL_DestroyWindow(w->impl_->window);
        w->impl_->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    w->impl_->logicalWidth = options.clientWidth;
    w->impl_->logicalHeight = options.clientHeight;
    // Text input stays off until a text field asks for it, so that keys are not swallowed by an
    // input method.
    SDL_StopTextInput();
    if (mainWindow == nullptr) mainWindow = w.get();
    return w;
}

Window::~Window() {
    if (mainWindow == this) mainWindow = nullptr;
    if (impl_->window == nullptr) return;
    if (impl_->context != nullptr) SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::Main() { return mainWindow; }

bool Window::PollEvent(Event& event) {
    if (impl_->PopQueued(event)) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        std::deque<Event> events;
        if (!impl_->Translate(e, events)) continue;
        impl_->Enqueue(events);
        return impl_->PopQueued(event);
    }
    return impl_->PopQueued(event);
}

bool Window::WaitEvent(Event& event, int timeoutMs) {
    if (impl_->PopQueued(event)) return true;
    if (timeoutMs <= 0) return PollEvent(event);
    // Our own sleep rather than SDL's wait, which polls every millisecond on some video drivers
    // and so keeps an idle program busy. Events from other threads wake it at once; the
    // system's events are gathered at least every few milliseconds (the input ticker's waits are
    // shorter than that anyway).
    constexpr auto kSlice = std::chrono::milliseconds(4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(impl_->queueMutex);
            const auto until = std::min(deadline, std::chrono::steady_clock::now() + kSlice);
            impl_->queued.wait_until(lock, until, [this] { return !impl_->queue.empty(); });
        }
        if (PollEvent(event)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

void Window::PushEvent(const Event& event) {
    {
        std::lock_guard<std::mutex> lock(impl_->queueMutex);
        impl_->queue.push_back(event);
    }
    impl_->queued.notify_all();
}

void Window::PostCloseRequest() {
    Event ev;
    ev.type = EventType::CloseRequest;
    PushEvent(ev);
}

void Window::Show() { SDL_ShowWindow(impl_->window); }
void Window::Hide() { SDL_HideWindow(impl_->window); }
bool Window::IsVisible() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0; }
bool Window::HasFocus() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void Window::GetClientSize(int& width, int& height) const { SDL_GetWindowSize(impl_->window, &width, &height); }

void Window::SetClientSize(int width, int height) {
    if (IsFullScreen()) return;
    SDL_SetWindowSize(impl_->window, width, height);
}

void Window::GetPosition(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }

void Window::GetDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void Window::SetLogicalSize(int width, int height) {
    impl_->logicalWidth = width;
    impl_->logicalHeight = height;
}

void Window::GetPictureRect(int& x, int& y, int& width, int& height) const {
    int dw = 0;
    int dh = 0;
    GetDrawableSize(dw, dh);
    const int lw = impl_->logicalWidth > 0 ? impl_->logicalWidth : dw;
    const int lh = impl_->logicalHeight > 0 ? impl_->logicalHeight : dh;
    if (lw <= 0 || lh <= 0 || dw <= 0 || dh <= 0) {
        x = y = width = height = 0;
        return;
    }
    if (dw == lw && dh == lh) {
        x = y = 0;
        width = lw;
        height = lh;
        return;
    }
    const double scale = std::min(static_cast<double>(dw) / lw, static_cast<double>(dh) / lh);
    width = static_cast<int>(lw * scale);
    height = static_cast<int>(lh * scale);
    x = (dw - width) / 2;
    y = (dh - height) / 2;
}

void Window::WarpPointer(int x, int y) {
    if (impl_->pointerOverride) {
        impl_->pointerOverride = std::make_pair(x, y);
        return;
    }
    int cw = 0;
    int ch = 0;
    SDL_GetWindowSize(impl_->window, &cw, &ch);
    double scale = 1.0, ox = 0.0, oy = 0.0;
    if (impl_->logicalWidth > 0 && impl_->logicalHeight > 0 && cw > 0 && ch > 0) {
        scale = std::min(static_cast<double>(cw) / impl_->logicalWidth, static_cast<double>(ch) / impl_->logicalHeight);
        ox = (cw - impl_->logicalWidth * scale) / 2.0;
        oy = (ch - impl_->logicalHeight * scale) / 2.0;
    }
    // The middle of the pixel, so that reading the pointer back gives the same pixel.
    SDL_WarpMouseInWindow(impl_->window, static_cast<int>(ox + (x + 0.5) * scale),
                          static_cast<int>(oy + (y + 0.5) * scale));
}

bool Window::GetPointerPosition(int& x, int& y) const {
    if (impl_->pointerOverride) {
        x = impl_->pointerOverride->first;
        y = impl_->pointerOverride->second;
        return true;
    }
    int gx = 0;
    int gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(impl_->window, &wx, &wy);
    impl_->ToLogical(gx - wx, gy - wy, x, y);
    return true;
}

void Window::SetPointerOverride(std::optional<std::pair<int, int>> position) { impl_->pointerOverride = position; }

std::vector<DisplayMode> Window::GetDisplayModes() const {
    if (impl_->modesOverride) return *impl_->modesOverride;
    std::vector<DisplayMode> modes;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0) display = 0;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        modes.push_back(DisplayMode{m.w, m.h, m.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(m.format))});
    }
    return modes;
}

DisplayMode Window::GetDesktopMode() const {
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0) display = 0;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(display, &m) != 0) return {};
    return DisplayMode{m.w, m.h, m.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(m.format))};
}

bool Window::EnterFullScreen(int width, int height) {
    if (impl_->refuseFullScreen || width <= 0 || height <= 0) return false;
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    if (!impl_->modesOverride) {
        // The display's own mode of that size; a display without one refuses.
        int display = SDL_GetWindowDisplayIndex(impl_->window);
        if (display < 0) display = 0;
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr) {
            // Drivers that list no modes at all (the headless one) switch to their desktop.
            if (SDL_GetNumDisplayModes(display) > 1) return false;
        } else {
            wanted = closest;
        }
    }
    if (SDL_SetWindowDisplayMode(impl_->window, &wanted) != 0) return false;
    if (SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(impl_->window, 0);
        return false;
    }
    return true;
}

void Window::LeaveFullScreen() {
    if (IsFullScreen()) SDL_SetWindowFullscreen(impl_->window, 0);
}

bool Window::IsFullScreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetDisplayModesOverride(std::optional<std::vector<DisplayMode>> modes) {
    impl_->modesOverride = std::move(modes);
}

void Window::SetRefuseFullScreen(bool refuse) { impl_->refuseFullScreen = refuse; }

void Window::InjectClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = impl_->windowId;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

void Window::InjectFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = impl_->windowId;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void Window::InjectTextInput(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = impl_->windowId;
    const std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    std::memcpy(e.text.text, utf8.data(), n);
    SDL_PushEvent(&e);
}

void Window::InjectTextEditing(std::string_view utf8, int start, int length) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = impl_->windowId;
    const std::size_t n = std::min(utf8.size(), sizeof(e.edit.text) - 1);
    std::memcpy(e.edit.text, utf8.data(), n);
    e.edit.start = start;
    e.edit.length = length;
    SDL_PushEvent(&e);
}

void Window::InjectKey(int scancode, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = impl_->windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    SDL_PushEvent(&e);
}

void Window::InjectMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = impl_->windowId;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void Window::InjectMouseButton(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = impl_->windowId;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void Window::InjectMouseWheel(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = impl_->windowId;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void* Window::NativeHandle() const { return impl_->window; }

const std::string& Window::LastError() { return lastError; }

// ---- cursors and message boxes -----------------------------------------------------------------

namespace {

int cursorCount = 0;
SDL_Cursor* systemCursors[3] = {nullptr, nullptr, nullptr};

}  // namespace

void SetCursor(Cursor cursor) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const int index = static_cast<int>(cursor);
    if (systemCursors[index] == nullptr) {
        static constexpr SDL_SystemCursor kinds[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                      SDL_SYSTEM_CURSOR_IBEAM};
        systemCursors[index] = SDL_CreateSystemCursor(kinds[index]);
    }
    if (systemCursors[index] != nullptr) SDL_SetCursor(systemCursors[index]);
}

int ShowCursor(bool show) {
    cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount;
}

bool ShowMessageBox(std::string_view title, std::string_view text) {
    const std::string utf8Title = ToUtf8OrEmpty(title);
    const std::string utf8Text = ToUtf8OrEmpty(text);
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    SDL_Window* parent = mainWindow != nullptr ? static_cast<SDL_Window*>(mainWindow->NativeHandle()) : nullptr;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Title.c_str(), utf8Text.c_str(), parent) == 0;
}

}  // namespace platform::window
