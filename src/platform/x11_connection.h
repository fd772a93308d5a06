// The X11 connection behind an SDL window, for waiting on it, its real size, whether a window
// manager runs, and reading what it shows (the only place that sees Xlib).
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform::x11 {

// The file descriptor of the window's X connection; -1 when the window is not on X11.
int ConnectionFd(SDL_Window* window);

// The size the X window really has, asked of the server (SDL keeps the size it asked for, which
// a display without a window manager never gives a full-screen window). False when the window
// is not on X11 or the server does not answer.
bool WindowSize(SDL_Window* window, int& width, int& height);

// Whether a window manager runs on the window's display: some client redirects the root window's
// structure requests, as every manager does. False also when the window is not on X11.
bool HasWindowManager(SDL_Window* window);

// Test hook: reads the rectangle (x, y, width, height) of the window's picture as the X server
// holds it (what a player sees, after whatever the GL did to get it there) into out as B, G, R, A
// rows, top first, width * 4 bytes apart; alpha is 255. False when the window is not on X11, is
// not mapped or the rectangle leaves it.
bool ReadShownPixels(SDL_Window* window, int x, int y, int width, int height, std::uint8_t* out);

}  // namespace platform::x11
