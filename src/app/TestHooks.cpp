#include "app/TestHooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/mbcs.h"

namespace App::TestHooks {

namespace {

std::uint64_t g_quitAfter = 0;  // 0: never
bool g_report = false;
std::string g_firstFramePath;  // engine path; empty: none

// The back buffer holds the last presented picture until the next frame draws.
void SaveFirstFrame() {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    platform::gfx::Device* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device) return;
    const int width = graphics->presentParameters.backBufferWidth;
    const int height = graphics->presentParameters.backBufferHeight;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    if (!device->ReadBackBuffer(0, 0, width, height, texels.data(), width * 4)) return;
    platform::image::SavePng(g_firstFramePath, texels.data(), width, height, width * 4);
}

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
    g_firstFramePath.clear();
    if (const char* path = std::getenv("HLC_TEST_FIRST_FRAME_PNG")) {
        g_firstFramePath = platform::mbcs::FromUtf8(path).value_or(std::string());
    }
}

bool FrameCompleted(std::uint64_t framesCompleted) {
    if (framesCompleted == 1 && !g_firstFramePath.empty()) SaveFirstFrame();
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
