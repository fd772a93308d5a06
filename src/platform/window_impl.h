// The window's state, shared by the window and its test hooks (platform/window_test_hooks.h).
// Private to the platform layer.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/keymap.h"
#include "platform/mbcs.h"
#include "platform/window.h"
#include "platform/x11_connection.h"

namespace platform::window {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint32_t windowId = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    bool composing = false;
    bool refuseFullScreen = false;
    std::optional<std::vector<DisplayMode>> modesOverride;
    // The pointer in window pixels as the window's own pointer events left it.
    bool pointerSeen = false;
    int pointerX = 0;
    int pointerY = 0;
    // On X11 a watcher thread sleeps on the connection's descriptor and wakes the wait when the
    // server sends something, so a waiting program sleeps until an event, a pushed event or its
    // time limit. Other drivers gather the system's events in slices of a few milliseconds.
    int displayFd = -1;
    int stopFd = -1;  // ends the watcher's sleep
    std::thread watcher;
    std::condition_variable armedChanged;
    bool armed = false;            // the watcher may sleep on the connection again (queueMutex)
    bool connectionReady = false;  // the connection has something to read (queueMutex)
    bool stopping = false;         // (queueMutex)
    // The watcher's loop: once armed, sleeps until the connection has something to read, tells
    // the wait and waits to be armed again (the wait reads the connection in between).
    void WatchConnection();
    std::mutex queueMutex;
    std::condition_variable queued;  // PushEvent wakes a WaitEvent in progress
    std::deque<Event> queue;

    // The client area as the window really has it: on X11 asked of the server, since a display
    // without a window manager leaves a full-screen window at its old size while SDL reports the
    // display's; elsewhere SDL's own. Asked again at every window event, every frame's drawable
    // query and every change the program makes.
    mutable int clientWidth = 0;
    mutable int clientHeight = 0;
    mutable bool onX11 = false;
    void RefreshSize() const {
        int w = 0;
        int h = 0;
        onX11 = x11::WindowSize(window, w, h);
        if (!onX11) SDL_GetWindowSize(window, &w, &h);
        clientWidth = w;
        clientHeight = h;
    }

    // Where no window manager runs, nothing gives the window the keyboard focus: it takes it
    // when it is shown and when it is clicked without it.
    void TakeFocusIfUnmanaged() const {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) return;
        if (!onX11 || x11::HasWindowManager(window)) return;
        SDL_SetWindowInputFocus(window);
    }

    // Logical picture coordinates of a point given in window coordinates.
    void ToLogical(int wx, int wy, int& lx, int& ly) const {
        const int cw = clientWidth;
        const int ch = clientHeight;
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

    void SetPointer(int wx, int wy) {
        pointerSeen = true;
        pointerX = wx;
        pointerY = wy;
    }

    // The pointer left the client area: the last point the window saw lies on its edge (the
    // system clamps the leaving motion), so the pointer is put just outside the nearest edge,
    // unless the system's own pointer state already lies outside. False when no pointer was
    // seen yet.
    bool PointerLeft() {
        const int cw = clientWidth;
        const int ch = clientHeight;
        int gx = 0;
        int gy = 0;
        int wx = 0;
        int wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window, &wx, &wy);
        gx -= wx;
        gy -= wy;
        if (gx < 0 || gy < 0 || gx >= cw || gy >= ch) {
            SetPointer(gx, gy);
            return true;
        }
        if (!pointerSeen) return false;
        const int toLeft = pointerX;
        const int toRight = cw - 1 - pointerX;
        const int toTop = pointerY;
        const int toBottom = ch - 1 - pointerY;
        const int nearest = std::min(std::min(toLeft, toRight), std::min(toTop, toBottom));
        if (nearest == toLeft) {
            pointerX = -1;
        } else if (nearest == toRight) {
            pointerX = cw;
        } else if (nearest == toTop) {
            pointerY = -1;
        } else {
            pointerY = ch;
        }
        return true;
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
                RefreshSize();
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SHOWN:
                        // Shown again (a full-screen change maps the window anew).
                        TakeFocusIfUnmanaged();
                        return false;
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
                    case SDL_WINDOWEVENT_ENTER:
                        // A motion event with the entry point follows.
                        return false;
                    case SDL_WINDOWEVENT_LEAVE:
                        if (!PointerLeft()) return false;
                        ev.type = EventType::MouseMove;
                        ToLogical(pointerX, pointerY, ev.x, ev.y);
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
                ev.key = keymap::FromSdl(e.key.keysym.scancode);
                ev.repeat = e.key.repeat != 0;
                out.push_back(ev);
                return true;
            case SDL_MOUSEMOTION:
                ev.type = EventType::MouseMove;
                SetPointer(e.motion.x, e.motion.y);
                ToLogical(e.motion.x, e.motion.y, ev.x, ev.y);
                out.push_back(ev);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.type == SDL_MOUSEBUTTONDOWN) TakeFocusIfUnmanaged();
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseButtonDown : EventType::MouseButtonUp;
                ev.button = e.button.button;
                SetPointer(e.button.x, e.button.y);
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

}  // namespace platform::window
