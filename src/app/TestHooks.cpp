#include "app/TestHooks.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "platform/gfx.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "scenes/Scene.h"

namespace App::TestHooks {

namespace {

std::uint64_t g_quitAfter = 0;  // 0: never
bool g_report = false;
std::string g_firstFramePath;  // engine path; empty: none
const Scenes::Scene* g_lastScreen = nullptr;

// The class of a screen as written in the source ("Scenes::TitleScene").
std::string ClassName(const Scenes::Scene& scene) {
    const char* mangled = typeid(scene).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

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
    g_lastScreen = nullptr;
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

bool FrameCompleted(std::uint64_t framesCompleted, const Scenes::Scene* current) {
    if (framesCompleted == 1 && !g_firstFramePath.empty()) SaveFirstFrame();
    if (g_report && framesCompleted == 1) {
        // How the window is presented, for measurements that compare displays.
        const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
        const char* presenting = graphics && graphics->device ? graphics->device->WindowKeepMode() : "no device";
        std::printf("HLC: running (presenting: %s)\n", presenting);
        std::fflush(stdout);
    }
    // Only the pointer is compared: a new screen at the address of a deleted one of the same
    // class is not told, which the measurements that read these lines do not need.
    if (g_report && current && current != g_lastScreen) {
        g_lastScreen = current;
        std::printf("HLC: screen %s\n", ClassName(*current).c_str());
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
