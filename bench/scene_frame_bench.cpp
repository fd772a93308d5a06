// The cost of frames as the game draws them, through boards, the device holder and the device,
// in a hidden headless window:
// - BM_ScenarioFrame: a background (1024 x 576), two characters (400 x 576, transparent around
//   the figure), a text window (1024 x 180 at alpha 200) and 200 letters cut from one atlas
//   texture; one more letter appears every frame and the newest fade in by 24 a frame.
// - BM_CrossFade: two full-screen layers, the top one's alpha changing every frame.
//
// The figure to read is `cpu_ms`: the whole process's CPU time per frame (getrusage, so the
// software rasteriser's threads count), up to the end of the last frame's rasterising.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "platform/window.h"

namespace {

using bench::BenchWindow;
using bench::ProcessCpuSeconds;

template <class D>
void ReportFrame(benchmark::State& state, const D& device) {
    if constexpr (requires { device.LastFrameStatistics(); }) {
        state.counters["draw_calls"] = device.LastFrameStatistics().drawCalls;
        state.counters["quads"] = device.LastFrameStatistics().quads;
    }
}

// A texture whose texel (x, y) is texel(x, y) (0xAARRGGBB).
template <class F>
std::shared_ptr<Drawing::Texture> Texture(Drawing::TextureBoardManager& boards, int w, int h, F texel) {
    auto texture = boards.CreateBlankTexture(w, h);
    {
        platform::gfx::TexelLock lock(*texture->texture);
        std::uint8_t* bits = lock.Texels();
        const int pitch = lock.Pitch();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = texel(x, y);
                std::memcpy(bits + y * pitch + x * 4, &c, 4);
            }
    }
    return texture;
}

Drawing::TextureBoard* Board(Drawing::TextureBoardManager& boards, int w, int h,
                             const std::shared_ptr<Drawing::Texture>& texture, int x, int y) {
    Drawing::TextureBoard* board = boards.CreateColorBoard(w, h);
    board->SetTexture(texture);
    board->x = x;
    board->y = y;
    return board;
}

class Scene {
public:
    Scene() {
        graphics_ = std::make_unique<Drawing::DirectXGraphics>();
        graphics_->Initialize(BenchWindow());
        boards_ = std::make_unique<Drawing::TextureBoardManager>();
    }
    platform::gfx::Device& Device() { return *graphics_->device; }
    Drawing::TextureBoardManager& Boards() { return *boards_; }

    void Frame(const std::vector<Drawing::TextureBoard*>& shown) {
        platform::gfx::Device& device = Device();
        device.Clear(0x000000);
        device.BeginScene();
        camera_.viewport = platform::gfx::Viewport{0, 0, 1024, 576, 0.0f, 1.0f};
        camera_.SetProjection(1024, 576);
        camera_.Apply(device);
        for (Drawing::TextureBoard* board : shown) {
            if (board->vertex->alpha > 0) board->Draw();
        }
        device.EndScene();
        device.Present();
    }
    // Waits for the rasteriser to finish what has been drawn.
    void Finish() {
        std::uint8_t pixel[4];
        Device().ReadBackBuffer(0, 0, 1, 1, pixel, 4);
    }

private:
    std::unique_ptr<Drawing::DirectXGraphics> graphics_;
    std::unique_ptr<Drawing::TextureBoardManager> boards_;
    Drawing::Camera camera_;
};

void BM_ScenarioFrame(benchmark::State& state) {
    if (BenchWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    Scene scene;
    Drawing::TextureBoardManager& boards = scene.Boards();
    auto background = Texture(boards, 1024, 576, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x / 4) << 16 | static_cast<std::uint32_t>(y / 3) << 8 | 0x60;
    });
    // A figure: opaque inside an ellipse, transparent around it.
    auto figure = [](int x, int y) {
        const float dx = (x - 200) / 180.0f, dy = (y - 320) / 300.0f;
        return dx * dx + dy * dy < 1.0f ? 0xFF000000u | static_cast<std::uint32_t>(y & 0xFF) << 8 | 0xC0 : 0u;
    };
    auto left = Texture(boards, 400, 576, figure);
    auto right = Texture(boards, 400, 576, figure);
    auto window = Texture(boards, 1024, 180, [](int, int y) { return 0xFF102040u + static_cast<std::uint32_t>(y); });
    // The atlas: 20 x 10 letter cells of 24 x 24, white glyph-like coverage.
    auto atlas = Texture(boards, 480, 240, [](int x, int y) {
        const int cx = x % 24, cy = y % 24;
        const int coverage = (cx > 3 && cx < 20 && cy > 3 && cy < 20 && ((cx + cy + x / 24) % 5 != 0)) ? 255 : 0;
        return static_cast<std::uint32_t>(coverage) << 24 | 0xFFFFFF;
    });
    std::vector<Drawing::TextureBoard*> shown;
    shown.push_back(Board(boards, 1024, 576, background, 0, 0));
    shown.push_back(Board(boards, 400, 576, left, 60, 0));
    shown.push_back(Board(boards, 400, 576, right, 560, 0));
    Drawing::TextureBoard* box = Board(boards, 1024, 180, window, 0, 396);
    box->vertex->alpha = 200;
    shown.push_back(box);
    constexpr int kLetters = 200;
    std::vector<Drawing::TextureBoard*> letters;
    for (int i = 0; i < kLetters; ++i) {
        Drawing::TextureBoard* letter = Board(boards, 24, 24, atlas, 40 + (i % 40) * 24, 410 + (i / 40) * 30);
        letter->SetSourceRect((i % 20) * 24, (i / 20 % 10) * 24);
        letter->vertex->alpha = 0;
        letters.push_back(letter);
        shown.push_back(letter);
    }
    int frame = 0;
    // The page fills letter by letter, then starts again.
    auto reveal = [&] {
        const int step = frame++ % (kLetters + 12);
        for (int i = 0; i < kLetters; ++i) {
            letters[i]->vertex->alpha = i <= step ? std::min(255, 24 * (step - i + 1)) : 0;
        }
    };
    for (int warm = 0; warm < 3; ++warm) {
        reveal();
        scene.Frame(shown);
    }
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        reveal();
        scene.Frame(shown);
    }
    scene.Finish();
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportFrame(state, scene.Device());
}
BENCHMARK(BM_ScenarioFrame)->Unit(benchmark::kMicrosecond);

void BM_CrossFade(benchmark::State& state) {
    if (BenchWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    Scene scene;
    Drawing::TextureBoardManager& boards = scene.Boards();
    auto from = Texture(boards, 1024, 576, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF);
    });
    auto to = Texture(boards, 1024, 576, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x ^ y) & 0xFF) << 8 | 0x30;
    });
    Drawing::TextureBoard* bottom = Board(boards, 1024, 576, from, 0, 0);
    Drawing::TextureBoard* top = Board(boards, 1024, 576, to, 0, 0);
    const std::vector<Drawing::TextureBoard*> shown = {bottom, top};
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        top->vertex->alpha = 1 + frame++ % 254;
        scene.Frame(shown);
    }
    scene.Finish();
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportFrame(state, scene.Device());
}
BENCHMARK(BM_CrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace
