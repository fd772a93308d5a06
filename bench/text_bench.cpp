// The cost of one text page: 200 letters in five lines laid out one by one as a text box fills
// its page, each measured and given its picture in the shared letter atlas, then the page drawn
// once (the pictures drawn into their pages and uploaded). Reported as time per page (a page must
// fit well inside one 16 ms frame) and, where the page is drawn, the device's draw calls per line.
// Pages of letters never seen before (a cold picture cache) and of repeated characters (a warm
// one), each with and without the pictures prepared ahead on another thread as the parse-ahead
// worker prepares them for the block it has just cut; the worker's own cost is BM_PreparePage.
//
// Headless: SDL's offscreen video driver on Mesa.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "parts/Letter.h"
#include "parts/LetterAtlas.h"
#include "parts/Text.h"
#include "platform/mbcs.h"
#include "platform/window.h"

namespace {

struct Device {
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<Drawing::DirectXGraphics> graphics;
    std::unique_ptr<Drawing::TextureBoardManager> boards;
    Drawing::Camera camera;

    Device() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::window::WindowOptions options;
        options.title = "text bench";
        options.visible = false;
        window = platform::window::Window::Create(options);
        if (!window) return;
        graphics = std::make_unique<Drawing::DirectXGraphics>();
        if (!graphics->Initialize(window.get())) graphics.reset();
        boards = std::make_unique<Drawing::TextureBoardManager>();
        // The whole back buffer: with an empty viewport nothing would be rasterised.
        camera.viewport = platform::gfx::Viewport{0, 0, 1024, 576, 0.0f, 1.0f};
    }
    bool Ready() const { return graphics && graphics->GetDevice(); }
};

Device& SharedDevice() {
    static Device device;
    return device;
}

// 200 characters of a dialogue page, mostly kana and kanji with some punctuation and Latin.
std::vector<std::string> PageCharacters() {
    const std::string line = "港の灯りが揺れている。「今夜も来たの？」と彼女は笑った。ABCの看板、夜市の声。";
    std::vector<std::string> chars;
    while (chars.size() < 200) {
        platform::mbcs::ForEachChar(line, [&](std::size_t pos, std::size_t n) {
            if (chars.size() < 200) chars.push_back(line.substr(pos, n));
        });
    }
    return chars;
}

// Level-1 kanji of code page 932, more than the glyph cache holds: a page of them never finds
// a letter it has drawn before.
std::vector<std::string> ManyCharacters() {
    std::vector<std::string> chars;
    for (int lead = 0x88; lead <= 0x97; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F || (lead == 0x88 && trail < 0x9F)) continue;
            chars.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return chars;
}

constexpr std::size_t kLetterPerLine = 40;
const char* const kFontKey = "メイリオ22白";

// What the parse-ahead worker does for a block's letters: their pictures prepared on a thread
// of its own, in the face and size the key draws in.
void PrepareOnWorker(const std::vector<std::string>& chars) {
    std::thread worker([&] {
        std::string face;
        int size = 0;
        Parts::Letter::SplitFontKey(kFontKey, face, size);
        face = Parts::Letter::ApplyFontFallback(face);
        for (const std::string& c : chars) Parts::Letter::Prepare(face, size, c, true);
    });
    worker.join();
}

void BM_TextPage(benchmark::State& state) {
    Device& device = SharedDevice();
    if (!device.Ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    const bool draw = state.range(0) != 0;
    const bool fresh = state.range(1) != 0;
    const bool prepared = state.range(2) != 0;
    const std::vector<std::string> pool = fresh ? ManyCharacters() : PageCharacters();
    std::size_t next = 0;
    std::vector<std::string> chars(200);
    Parts::Text text;
    text.x = 100;
    text.y = 400;
    platform::gfx::Device& gfx = *device.graphics->device;
    std::int64_t calls = 0;
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (std::string& c : chars) c = pool[next++ % pool.size()];
        if (!fresh) next = 0;
        if (prepared) {
            // The worker ran while the last page was read: not part of this page's frame.
            state.PauseTiming();
            PrepareOnWorker(chars);
            state.ResumeTiming();
        }
        text.Clear();
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i > 0 && i % kLetterPerLine == 0) text.AppendLetter("<br>", kFontKey, 0xFFFFFF);
            text.AppendLetter(chars[i], kFontKey, 0xFFFFFF);
        }
        text.SetAlpha(255);
        // The pictures go into their pages (and up to the device) as they do before a draw.
        Parts::LetterAtlas::Instance().Commit();
        if (draw) {
            gfx.Clear(0x000000);
            gfx.BeginScene();
            device.camera.SetProjection(1024, 576);
            device.camera.Apply(gfx);
            text.Draw(nullptr);
            gfx.EndScene();
            gfx.Present();
            calls += gfx.LastFrameStatistics().drawCalls;
            lines += static_cast<std::int64_t>((chars.size() + kLetterPerLine - 1) / kLetterPerLine);
        }
        benchmark::DoNotOptimize(text.letters.data());
    }
    text.Clear();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chars.size()));
    if (lines > 0) {
        state.counters["draw_calls_per_line"] =
            static_cast<double>(calls) / static_cast<double>(lines);
    }
    std::string label = draw ? "layout, letter pictures and one drawn frame" : "layout and letter pictures";
    label += fresh ? ", every letter new" : ", a page of repeated characters";
    state.SetLabel(label + (prepared ? ", pictures prepared ahead" : ""));
}
// {draw, fresh, prepared}
BENCHMARK(BM_TextPage)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The worker's share: the pictures of a page of 200 letters never seen before, prepared on the
// worker's thread (measured there).
void BM_PreparePage(benchmark::State& state) {
    const std::vector<std::string> pool = ManyCharacters();
    std::size_t next = 0;
    std::vector<std::string> chars(200);
    std::string face;
    int size = 0;
    Parts::Letter::SplitFontKey(kFontKey, face, size);
    face = Parts::Letter::ApplyFontFallback(face);
    for (auto _ : state) {
        for (std::string& c : chars) c = pool[next++ % pool.size()];
        for (const std::string& c : chars) benchmark::DoNotOptimize(Parts::Letter::Prepare(face, size, c, true));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chars.size()));
    state.SetLabel("200 new letters' pictures, on the worker");
}
BENCHMARK(BM_PreparePage)->Unit(benchmark::kMillisecond);

}  // namespace
