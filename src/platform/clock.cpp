#include "platform/clock.h"

#include <atomic>
#include <thread>  // brings steady_clock; <chrono> itself does not compile with the CP932 execution charset

namespace platform::clock {

namespace {
std::atomic<Source*> g_source{nullptr};
}

Millis Now() {
    if (Source* s = g_source.load(std::memory_order_acquire)) return s->Now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<Millis>(ms.count());
}

void SetSource(Source* source) { g_source.store(source, std::memory_order_release); }

}  // namespace platform::clock
