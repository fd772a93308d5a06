/*
 * Reaches from an SDL window to the X server behind it. Each function has SDL hand over the native
 * display and window, gives up unless the driver is X11, and then works through Xlib on SDL's own
 * connection, which is never closed here. Built without SDL's X11 driver, the same functions
 * shrink to their "not on X11" answers, so callers need no conditional code.
 */
#include "platform/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#include <cstring>

namespace platform::x11 {

int ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the query; the other fields mean nothing until that succeeds.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
    if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return -1;
    // The descriptor still belongs to the connection: callers may sleep on it but must not close
    // it.
    return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
    return -1;
#endif
}

bool WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    // The outputs are already written when a zero size gives false, so callers must go by the
    // result, as RefreshSize does when it falls back to SDL's size.
    return width > 0 && height > 0;
#else
    (void)window, (void)width, (void)height;
    return false;
#endif
}

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes root;
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) == 0) return false;
    // all_event_masks joins what all clients selected on the root window, so another program's
    // redirect shows up here too.
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
#else
    (void)window;
    return false;
#endif
}

bool ReadShownPixels(SDL_Window* window, int x, int y, int width, int height, std::uint8_t* out) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || out == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (display == nullptr || !XGetWindowAttributes(display, xwindow, &attributes)) return false;
    // XGetImage answers with an error for an unmapped window or a rectangle reaching past it, so
    // both are ruled out first.
    if (attributes.map_state != IsViewable || x + width > attributes.width || y + height > attributes.height) {
        return false;
    }
    // Whatever the GL queued must have reached the server before it is read.
    XSync(display, False);
    // A part of the window off the screen cannot be read: the server's refusal is an answer
    // here, not a reason for Xlib's default handler to end the program.
    static bool refused = false;
    // Static because Xlib takes a plain function pointer, which cannot capture a local; it
    // outlives the call and so is cleared each time.
    refused = false;
    // The handler is shared by the whole process, so the previous one is kept and must be put back
    // on every path.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) -> int {
        refused = true;
        return 0;
    });
    XImage* image = XGetImage(display, xwindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    // Errors still under way must arrive while the temporary handler is installed; restored
    // earlier, the previous one would get them.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || refused) {
        if (image != nullptr) XDestroyImage(image);
        return false;
    }
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long pixel = XGetPixel(image, col, row);
            // Pixels are packed without row padding: at width 10, row 2, column 3 starts at byte
            // (20 + 3) * 4 = 92.
            std::uint8_t* p = out + (static_cast<std::size_t>(row) * width + col) * 4;
            // Scale each visual mask's bits to a byte (24-bit visuals keep them as they are).
            auto channel = [pixel](unsigned long mask) -> std::uint8_t {
                // An empty mask has no set bit for the search below to stop at.
                if (mask == 0) return 0;
                int shift = 0;
                while (((mask >> shift) & 1u) == 0) ++shift;
                const unsigned long bits = mask >> shift;
                const unsigned long value = (pixel & mask) >> shift;
                // For a 5-bit mask 0xF800 the shift is 11 and bits is 31, so a value of 16 becomes
                // 16 * 255 / 31 = 131 and 31 becomes 255.
                return static_cast<std::uint8_t>(bits == 0xFF ? value : value * 255 / bits);
            };
            p[0] = channel(image->blue_mask);
            p[1] = channel(image->green_mask);
            p[2] = channel(image->red_mask);
            p[3] = 255;
        }
    }
    XDestroyImage(image);
    return true;
#else
    (void)window, (void)x, (void)y, (void)width, (void)height, (void)out;
    return false;
#endif
}

}  // namespace platform::x11
