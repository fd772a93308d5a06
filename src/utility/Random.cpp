#include "utility/Random.h"

#include <atomic>

namespace Utility {

namespace {
// Seeded with 1 until someone seeds it, like the C library's generator.
std::atomic<std::uint32_t> g_state{1};
}  // namespace

int Random::Next() {
    std::uint32_t state = g_state.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void Random::Seed(std::uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

}  // namespace Utility
