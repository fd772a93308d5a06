// What the drawing benchmarks share: one hidden window for the whole run, and the process's CPU
// time (every thread's, the software rasteriser's included).
#pragma once

#include <sys/resource.h>

#include <cstdlib>

#include "platform/window.h"

namespace bench {

inline platform::window::Window* BenchWindow() {
    static platform::window::Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::window::WindowOptions options;
        options.visible = false;
        return platform::window::Window::Create(options).release();
    }();
    return window;
}

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace bench
