#include "platform/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::x11 {

int ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
    if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return -1;
    return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
    return -1;
#endif
}

}  // namespace platform::x11
