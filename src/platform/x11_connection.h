// The X11 connection behind an SDL window, for waiting on it (the only place that sees Xlib).
#pragma once

struct SDL_Window;

namespace platform::x11 {

// The file descriptor of the window's X connection; -1 when the window is not on X11.
int ConnectionFd(SDL_Window* window);

}  // namespace platform::x11
