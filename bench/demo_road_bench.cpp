// The demo game on the real frame, view and engine, in this process (tests/support/demo_road.h),
// measured where the player waits:
// - BM_StartUpToFirstFrame: the window, the device and every manager made, and the logo's first
//   frame drawn (`ms`: wall time).
// - BM_TitleFirstFrame: from the frame in which the opening movie is skipped to the end of the
//   title screen's first frame, its Load included (`ms`: wall time). The movies and the notice's
//   timed hold, which the player watches, are left out.
// - BM_RevealFrame: frames while a page of text reveals over the first scene's background with
//   two standing characters (`cpu_ms`: the whole process per frame, the software rasteriser's
//   threads included; `main_ms`: the main thread alone, which is the engine's own work plus the
//   GL calls it makes; the difference is the rasteriser's threads).
// - BM_WaitingScreen/0..2: a still screen waiting for input, 300 frames of it: the title's menu
//   (0), a page of the first scene fully shown (1), the save screen opened over it (2).
//   `cpu_ms` and `main_ms` per frame as above; `core_pct` and `main_core_pct` are the share of one
//   core that makes at the game's 16 ms tick.
// - BM_EffectFrames: every effect of the catalogue started in turn over the first scene's
//   background with two standing characters, 120 frames each: the heaviest one's `cpu_ms` and
//   `main_ms` per frame, named in the label (the blur's single frame of work included), and each
//   effect's `cpu_ms` per frame as a counter of its class name (the memory effect's also as
//   `memory_cpu_ms`).
// - BM_TransitionFrames/0..4: each screen transition (by its kind's number) from its start
//   keyword to its end over that scene: `cpu_ms` and `main_ms` per frame, `frames` it ran.
// - BM_WholeRoad: the whole road, logo to quit, once (`peak_rss_mb`: the process's peak resident
//   memory; run it alone, --benchmark_filter=BM_WholeRoad, for the figure of one run).
//
// The manual clock drives the game, so every figure is work, not waiting.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "conductor/FlowCommands.h"
#include "conductor/ScenarioExecutor.h"
#include "conductor/StageCommands.h"
#include "effect/EffectCatalogue.h"
#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "parts/ObjectManager.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/saveload/SaveScene.h"
#include "textbox/TextBox.h"
#include "support/demo_road.h"
#include "variable/Preference.h"

namespace {

using testsupport::DemoRoad;

// A user folder of the run's own, so that nothing touches the account's saves.
const bool g_environment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "hlc-road-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    return true;
}();

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A fresh user folder for each road, so that every run starts as a first start.
void ClearUserFolder() {
    if (const char* folder = std::getenv("XDG_DATA_HOME")) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
    }
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    bench::BenchWindow();  // keeps the GL driver loaded between runs
    double total = 0;
    for (auto _ : state) {
        ClearUserFolder();
        auto road = std::make_unique<DemoRoad>();
        const double start = WallMs();
        if (!road->Start() || !road->Frames(1)) {
            state.SkipWithError("the program did not start");
            return;
        }
        const double took = WallMs() - start;
        total += took;
        state.SetIterationTime(took / 1e3);
        state.PauseTiming();
        road.reset();
        state.ResumeTiming();
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TitleFirstFrame(benchmark::State& state) {
    bench::BenchWindow();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearUserFolder();
        DemoRoad road;
        bool ok = road.Start() &&
                  road.RunUntil([&] { return road.Current<Scenes::FictionScene>() != nullptr; }, 300,
                                [&](int frame) {
                                    if (frame % 10 == 9) road.Click(512, 288);
                                }) &&
                  road.RunUntil([&] { return road.Current<Scenes::MovieScene>() != nullptr; }, 600) &&
                  road.Frames(40);
        if (!ok) {
            state.SkipWithError("no opening movie");
            return;
        }
        // Enter down and up, then frames one by one until the title has drawn once.
        road.Hooks().InjectKey(platform::input::key::Return, true);
        road.Frames(2);
        road.Hooks().InjectKey(platform::input::key::Return, false);
        state.ResumeTiming();
        const double start = WallMs();
        int titleFrames = 0;
        for (int i = 0; i < 60 && titleFrames < 1; ++i) {
            road.Frames(1);
            if (road.Current<Scenes::TitleScene>()) ++titleFrames;
        }
        const double took = WallMs() - start;
        state.PauseTiming();
        if (titleFrames == 0) {
            state.SkipWithError("no title");
            return;
        }
        total += took;
        state.SetIterationTime(took / 1e3);
        state.ResumeTiming();
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TitleFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RevealFrame(benchmark::State& state) {
    bench::BenchWindow();
    ClearUserFolder();
    DemoRoad road;
    if (!road.Start() || !road.ToTitle() || !road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF") ||
        !road.ReadUntil([&] { return road.ShownPage().has_value(); })) {
        state.SkipWithError("no first page");
        return;
    }
    // Two standing characters over the scene's background, made as the script's set command makes them.
    Scenes::ScenarioScene* scene = road.Scenario();
    auto* set = dynamic_cast<Scenario::SetStrategy*>(road.Conductor()->GetExecutor().Find("set"));
    if (!set) {
        state.SkipWithError("no set command");
        return;
    }
    Parts::ObjectManager& objects = scene->GetObjectManager();
    set->RestoreCharacter("ch01_00", Parts::ObjectManager::GetLayerIndex("立ち絵左"), 0, &objects, true);
    set->RestoreCharacter("ch02_00", Parts::ObjectManager::GetLayerIndex("立ち絵右"), 0, &objects, true);
    road.Frames(60);

    double cpu = 0, main = 0;
    long frames = 0;
    for (auto _ : state) {
        // Every page up to the choice: turn it and measure the frames of the next one's reveal.
        for (int page = 0; page < 40 && road.ShownPage(); ++page) {
            road.Click(512, 200);
            for (int i = 0; i < 600; ++i) {
                Parts::TextBox* box = road.Box();
                const bool revealing = box && box->LetterCount() > 0 && !box->IsRevealComplete();
                const double cpuStart = bench::ProcessCpuSeconds() * 1e3, mainStart = ThreadCpuMs();
                road.Frames(1);
                if (revealing) {
                    cpu += bench::ProcessCpuSeconds() * 1e3 - cpuStart;
                    main += ThreadCpuMs() - mainStart;
                    ++frames;
                }
                if (road.ShownPage() || road.WaitingChoice()) break;
            }
        }
    }
    if (frames == 0) return;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms"] = cpu / static_cast<double>(frames);
    state.counters["main_ms"] = main / static_cast<double>(frames);
}
BENCHMARK(BM_RevealFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WaitingScreen(benchmark::State& state) {
    bench::BenchWindow();
    ClearUserFolder();
    DemoRoad road;
    bool ok = road.Start() && road.ToTitle();
    if (ok && state.range(0) >= 1) {
        ok = road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF") &&
             road.ReadUntil([&] { return road.ShownPage().has_value(); });
    }
    if (ok && state.range(0) == 2) {
        // The first page is the narration's, whose window has no menu: on to a spoken one.
        auto saveButton = [&]() -> Control::QuarnControl* {
            if (Parts::TextBox* box = road.Box())
                for (const auto& button : box->GetButtons())
                    if (button->GetName() == "Save") return button.get();
            return nullptr;
        };
        ok = road.ReadUntil([&] { return road.ShownPage().has_value() && saveButton(); });
        Control::QuarnControl* save = ok ? saveButton() : nullptr;
        ok = save != nullptr;
        if (ok) {
            road.Click(*save);
            ok = road.RunUntil([&] { return road.Current<Scenes::SaveScene>() != nullptr; }, 60);
        }
    }
    if (!ok) {
        state.SkipWithError("the screen did not come");
        return;
    }
    road.Frames(120);  // slide-ins and fades over
    double cpu = 0, main = 0;
    constexpr int kFrames = 300;
    for (auto _ : state) {
        const double cpuStart = bench::ProcessCpuSeconds() * 1e3, mainStart = ThreadCpuMs();
        road.Frames(kFrames);
        cpu += bench::ProcessCpuSeconds() * 1e3 - cpuStart;
        main += ThreadCpuMs() - mainStart;
    }
    const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    constexpr double kTickMs = 16.0;
    state.counters["cpu_ms"] = cpu / frames;
    state.counters["main_ms"] = main / frames;
    state.counters["core_pct"] = cpu / frames / kTickMs * 100.0;
    state.counters["main_core_pct"] = main / frames / kTickMs * 100.0;
}
BENCHMARK(BM_WaitingScreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first scene's first page with two standing characters, as BM_EffectFrames and
// BM_TransitionFrames start from; false (and the benchmark skipped) when it does not come.
bool FirstSceneWithCharacters(benchmark::State& state, DemoRoad& road) {
    if (!road.Start() || !road.ToTitle() || !road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF") ||
        !road.ReadUntil([&] { return road.ShownPage().has_value(); })) {
        state.SkipWithError("no first page");
        return false;
    }
    auto* set = dynamic_cast<Scenario::SetStrategy*>(road.Conductor()->GetExecutor().Find("set"));
    if (!set) {
        state.SkipWithError("no set command");
        return false;
    }
    Parts::ObjectManager& objects = road.Scenario()->GetObjectManager();
    set->RestoreCharacter("ch01_00", Parts::ObjectManager::GetLayerIndex("立ち絵左"), 0, &objects, true);
    set->RestoreCharacter("ch02_00", Parts::ObjectManager::GetLayerIndex("立ち絵右"), 0, &objects, true);
    road.Frames(60);
    return true;
}

void BM_EffectFrames(benchmark::State& state) {
    bench::BenchWindow();
    ClearUserFolder();
    DemoRoad road;
    if (!FirstSceneWithCharacters(state, road)) return;
    Effect::EffectManager* effects = Effect::EffectManager::GetInstance();
    if (!effects) {
        state.SkipWithError("no effect manager");
        return;
    }

    constexpr int kFrames = 120;
    std::string heaviest;
    double heaviestCpu = 0, heaviestMain = 0;
    for (auto _ : state) {
        for (const Effect::EffectClass& c : Effect::EffectCatalogue::Game().classes) {
            const double cpuStart = bench::ProcessCpuSeconds() * 1e3, mainStart = ThreadCpuMs();
            effects->CreateEffect(c.name, "立ち絵中", "");
            road.Frames(kFrames);
            const double cpu = (bench::ProcessCpuSeconds() * 1e3 - cpuStart) / kFrames;
            const double main = (ThreadCpuMs() - mainStart) / kFrames;
            effects->ClearEffects();
            // Each effect's own figure as well (the catalogue's names are ASCII).
            state.counters[c.name] = cpu;
            if (c.name == "MemoryEffect") state.counters["memory_cpu_ms"] = cpu;
            if (cpu > heaviestCpu) {
                heaviestCpu = cpu;
                heaviestMain = main;
                heaviest = c.name;
            }
        }
    }
    state.SetLabel(heaviest);
    state.counters["cpu_ms"] = heaviestCpu;
    state.counters["main_ms"] = heaviestMain;
}
BENCHMARK(BM_EffectFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each screen transition run whole over the first scene, as the script's keywords run it: the
// start keyword, frames until the first half settles, the end keyword, frames until it is gone.
// `cpu_ms` and `main_ms` per frame (the keywords' own work left out; Arg: the kind, as
// ExchangeEffect numbers them).
void BM_TransitionFrames(benchmark::State& state) {
    bench::BenchWindow();
    ClearUserFolder();
    DemoRoad road;
    if (!FirstSceneWithCharacters(state, road)) return;
    const int kind = static_cast<int>(state.range(0));
    static const char* const kNames[] = {"ScreenExchange", "FadeOut", "LeftFadeOut", "ColorFadeOut", "ColorFadeIn"};
    state.SetLabel(kNames[kind]);
    double cpu = 0, main = 0;
    long frames = 0;
    for (auto _ : state) {
        Scenes::ScenarioScene* scene = road.Scenario();
        // The frames alone: the keywords' own work (the capture, the pictures read) is left out.
        auto frame = [&] {
            const double cpuStart = bench::ProcessCpuSeconds() * 1e3, mainStart = ThreadCpuMs();
            road.Frames(1);
            cpu += bench::ProcessCpuSeconds() * 1e3 - cpuStart;
            main += ThreadCpuMs() - mainStart;
            ++frames;
        };
        if (!Scenario::EffectStrategy::RunTransition(scene, kind * 2, "FFFFFF")) {
            state.SkipWithError("the transition did not start");
            return;
        }
        for (int i = 0; i < 300 && scene->transition && scene->transition->GetState() != Effect::ExchangeEffect::Settled; ++i)
            frame();
        Scenario::EffectStrategy::RunTransition(scene, kind * 2 + 1, "");
        for (int i = 0; i < 300 && scene->transition; ++i) frame();
        if (scene->transition) {
            state.SkipWithError("the transition did not end");
            return;
        }
    }
    if (frames == 0) return;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / static_cast<double>(frames);
    state.counters["main_ms"] = main / static_cast<double>(frames);
}
BENCHMARK(BM_TransitionFrames)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WholeRoad(benchmark::State& state) {
    bench::BenchWindow();
    for (auto _ : state) {
        ClearUserFolder();
        DemoRoad road;
        bool ok = road.Start() && road.ToTitle() && road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF") &&
                  road.ReadUntil([&] { return road.WaitingChoice() != nullptr; });
        if (ok) {
            const Scenario::SelectState::Rect first = road.WaitingChoice()->GetHitRects().at(0);
            road.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
            ok = road.ReadUntil([&] { return road.ShownPage().has_value() && road.Box()->GetScenarioName() != "QuarnStart"; });
        }
        // Every page of the branch, to its end.
        for (int page = 0; ok && page < 40 && road.ShownPage(); ++page) {
            road.Click(512, 200);
            road.ReadUntil([&] { return road.ShownPage().has_value() || road.WaitingChoice() || !road.Scenario(); }, 1200);
        }
        if (!ok) {
            state.SkipWithError("the road stopped");
            return;
        }
        road.Close();
        road.RunUntil([] { return DemoRoad::OpenQuestion() != nullptr; }, 60);
        if (Parts::MessageBoxDialog* question = DemoRoad::OpenQuestion()) {
            road.Frames(10);
            road.Click(question->GetYesButton());
        }
        road.RunUntil([&] { return !road.WindowOpen(); }, 120);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WholeRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
