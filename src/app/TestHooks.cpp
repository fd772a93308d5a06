#include "app/TestHooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace App::TestHooks {

namespace {

std::uint64_t g_quitAfter = 0;  // 0: never
bool g_report = false;

}  // namespace

void Configure() {
    g_quitAfter = 0;
    g_report = false;
    if (const char* text = std::getenv("HLC_TEST_QUIT_AFTER_FRAMES")) {
        char* end = nullptr;
        unsigned long long n = std::strtoull(text, &end, 10);
        if (end != text && *end == '\0') g_quitAfter = n;
    }
    if (const char* text = std::getenv("HLC_TEST_REPORT")) g_report = std::strcmp(text, "1") == 0;
}

bool FrameCompleted(std::uint64_t framesCompleted) {
    if (g_report && framesCompleted == 1) {
        std::printf("HLC: running\n");
        std::fflush(stdout);
    }
    return g_quitAfter != 0 && framesCompleted == g_quitAfter;
}

void ProgramEnded(std::uint64_t framesCompleted) {
    if (!g_report) return;
    std::printf("HLC: %llu frames\n", static_cast<unsigned long long>(framesCompleted));
    std::fflush(stdout);
}

}  // namespace App::TestHooks
