#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/mbcs.h"
#include "platform/window_impl.h"
#include "platform/x11_connection.h"

namespace platform::window {

namespace {

std::string lastError;
// The window made first and still open: the parent of message boxes.
Window* mainWindow = nullptr;

// The system cursors, made on first use, and what was last asked of SDL: a frame asks for the
// cursor again every time, and each change costs a request to the display server.
int cursorCount = 0;
SDL_Cursor* systemCursors[3] = {nullptr, nullptr, nullptr};
SDL_Cursor* cursorSet = nullptr;
int cursorShown = -1;  // SDL_ENABLE, SDL_DISABLE; -1: not asked yet

// SDL frees its cursors when the video subsystem closes.
void ForgetCursors() {
    for (SDL_Cursor*& cursor : systemCursors) cursor = nullptr;
    cursorSet = nullptr;
    cursorShown = -1;
}

std::string ToUtf8OrEmpty(std::string_view cp932) {
    std::optional<std::string> utf8 = mbcs::ToUtf8(cp932);
    return utf8 ? *utf8 : std::string();
}

}  // namespace

void Window::Impl::WatchConnection() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(queueMutex);
            armedChanged.wait(lock, [this] { return armed || stopping; });
            if (stopping) return;
            armed = false;
        }
        pollfd fds[2] = {{displayFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        if ((fds[1].revents & POLLIN) != 0) return;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            connectionReady = true;
        }
        queued.notify_all();
    }
}

Window::Window() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Mesa's software rasteriser (virtual machines, remote desktops) starts one thread per core
    // and wakes them all for every draw; our frames redraw only what changed, mostly small
    // rectangles, where two threads cost a quarter of the CPU and still finish a full-screen
    // frame well inside its 16 ms. A value the player set stays; GPU drivers ignore it.
    setenv("LP_NUM_THREADS", "2", 0);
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
    const int displayFd = x11::ConnectionFd(w->impl_->window);
    if (displayFd >= 0) {
        w->impl_->stopFd = eventfd(0, EFD_CLOEXEC);
        if (w->impl_->stopFd >= 0) {
            w->impl_->displayFd = displayFd;
            w->impl_->watcher = std::thread([impl = w->impl_.get()] { impl->WatchConnection(); });
        }
    }
    w->impl_->logicalWidth = options.clientWidth;
    w->impl_->logicalHeight = options.clientHeight;
    w->impl_->RefreshSize();
    if (options.visible) w->impl_->TakeFocusIfUnmanaged();
    // Text input stays off until a text field asks for it, so that keys are not swallowed by an
    // input method.
    SDL_StopTextInput();
    if (mainWindow == nullptr) mainWindow = w.get();
    return w;
}

Window::~Window() {
    if (mainWindow == this) mainWindow = nullptr;
    if (impl_->watcher.joinable()) {
        {
            std::lock_guard<std::mutex> lock(impl_->queueMutex);
            impl_->stopping = true;
        }
        impl_->armedChanged.notify_all();
        const std::uint64_t one = 1;
        if (write(impl_->stopFd, &one, sizeof one) < 0) {
            // Cannot fail on a fresh counter; the watcher then ends at its next wake.
        }
        impl_->watcher.join();
    }
    if (impl_->stopFd >= 0) close(impl_->stopFd);
    if (impl_->window == nullptr) return;
    if (impl_->context != nullptr) SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) ForgetCursors();
}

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
    // and reads the display connection over and over on others. Events from other threads wake
    // it at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (impl_->watcher.joinable()) {
        // What drawing since the last pump may have read from the connection is taken first;
        // then the watcher tells when the server sends more.
        if (PollEvent(event)) return true;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(impl_->queueMutex);
                impl_->connectionReady = false;
                impl_->armed = true;
            }
            impl_->armedChanged.notify_all();
            bool ready = false;
            {
                std::unique_lock<std::mutex> lock(impl_->queueMutex);
                impl_->queued.wait_until(lock, deadline,
                                         [this] { return !impl_->queue.empty() || impl_->connectionReady; });
                ready = impl_->connectionReady;
            }
            if (impl_->PopQueued(event)) return true;
            if (ready && PollEvent(event)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
        }
    }
    // Other drivers: the system's events are gathered at least every few milliseconds.
    constexpr auto kSlice = std::chrono::milliseconds(4);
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

void Window::Show() {
    SDL_ShowWindow(impl_->window);
    impl_->RefreshSize();
    impl_->TakeFocusIfUnmanaged();
}
void Window::Hide() {
    SDL_HideWindow(impl_->window);
    impl_->RefreshSize();
}
bool Window::IsVisible() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_SHOWN) != 0; }
bool Window::HasFocus() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

// The size is read from the X server when it can change (the window's events, a resize, full
// screen), not at every query: the device asks for it several times each frame.
void Window::GetClientSize(int& width, int& height) const {
    width = impl_->clientWidth;
    height = impl_->clientHeight;
}

void Window::SetClientSize(int width, int height) {
    if (IsFullScreen()) return;
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->RefreshSize();
}

void Window::GetPosition(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }

void Window::GetDrawableSize(int& width, int& height) const {
    // An X window's drawable is the window itself; elsewhere the drawable may have more pixels
    // than the window has points.
    if (impl_->onX11) {
        width = impl_->clientWidth;
        height = impl_->clientHeight;
        return;
    }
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
    impl_->RefreshSize();
    const int cw = impl_->clientWidth;
    const int ch = impl_->clientHeight;
    double scale = 1.0, ox = 0.0, oy = 0.0;
    if (impl_->logicalWidth > 0 && impl_->logicalHeight > 0 && cw > 0 && ch > 0) {
        scale = std::min(static_cast<double>(cw) / impl_->logicalWidth, static_cast<double>(ch) / impl_->logicalHeight);
        ox = (cw - impl_->logicalWidth * scale) / 2.0;
        oy = (ch - impl_->logicalHeight * scale) / 2.0;
    }
    // The middle of the pixel, so that reading the pointer back gives the same pixel.
    const int wx = static_cast<int>(ox + (x + 0.5) * scale);
    const int wy = static_cast<int>(oy + (y + 0.5) * scale);
    impl_->SetPointer(wx, wy);
    SDL_WarpMouseInWindow(impl_->window, wx, wy);
}

bool Window::GetPointerPosition(int& x, int& y) const {
    if (impl_->pointerSeen) {
        impl_->ToLogical(impl_->pointerX, impl_->pointerY, x, y);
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
        impl_->RefreshSize();
        return false;
    }
    impl_->RefreshSize();
    impl_->TakeFocusIfUnmanaged();
    return true;
}

void Window::LeaveFullScreen() {
    if (IsFullScreen()) SDL_SetWindowFullscreen(impl_->window, 0);
    impl_->RefreshSize();
}

bool Window::IsFullScreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

void* Window::NativeHandle() const { return impl_->window; }

void Window::MakeContextCurrent() {
    if (impl_->window != nullptr && impl_->context != nullptr) SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

const std::string& Window::LastError() { return lastError; }

// ---- cursors and message boxes -----------------------------------------------------------------

void SetCursor(Cursor cursor) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const int index = static_cast<int>(cursor);
    if (systemCursors[index] == nullptr) {
        static constexpr SDL_SystemCursor kinds[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                      SDL_SYSTEM_CURSOR_IBEAM};
        systemCursors[index] = SDL_CreateSystemCursor(kinds[index]);
    }
    if (systemCursors[index] != nullptr && systemCursors[index] != cursorSet) {
        SDL_SetCursor(systemCursors[index]);
        cursorSet = systemCursors[index];
    }
}

int ShowCursor(bool show) {
    cursorCount += show ? 1 : -1;
    const int shown = cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && shown != cursorShown) {
        SDL_ShowCursor(shown);
        cursorShown = shown;
    }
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
