// Speed of the save files on the path every page of the story takes: the scene-back state that a
// logged page writes (a full save: header, music, the screen block, every variable of a
// playthrough, the effects), and reading one back into the game when the player jumps back.
//
//   BM_PushBackScene   one page turn: the state built in memory, inverted, written atomically
//                      (not flushed to the disk: scene-back files are cleared at the title)
//   BM_LoadBackScene   one jump back: the file read, inverted, every record staged, then applied
//   BM_PageTurnRoundTrip   both (target: under 2 ms)
//   BM_SaveSlot        a save into a numbered slot: the same state, plus the slot's picture copied
//   BM_LoadSlot        a numbered slot read back into the game
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ScenarioScreen.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "platform/files.h"
#include "parts/Object.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "variable/VariableManager.h"

namespace {

class Host : public Scenes::Scene, public Scenario::ScenarioScreen {
public:
    explicit Host(Scenes::SceneManager* manager) : Scene(manager) {}
    void Load() override {}
    void Unload() override {}
    int Update() override { return 0; }
    void Draw() override {}
    void Leave() override {}
    void Enter() override {}
};

struct World {
    std::filesystem::path folder;
    std::unique_ptr<IO::FileManager> files;
    std::unique_ptr<IO::PackedFileManager> archives;
    Scenes::SceneManager scenes;
    Host* host = nullptr;
    Variable::VariableManager variables;

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hlc-save-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        // The game folder with the script the saves resume in: a save whose script is missing
        // is refused.
        std::filesystem::create_directories(folder / "game" / "bin");
        std::filesystem::create_directories(folder / "game" / "Resource");
        const std::string script = "<pb>\n";
        const std::vector<std::uint8_t> archive =
            rpdpack::Build({{"scenario/day01.quarn", std::vector<std::uint8_t>(script.begin(), script.end())}});
        std::ofstream(folder / "game" / "Resource" / "scenario.rpd", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8((folder / "game" / "bin" / "HLC").string()));
        archives = std::make_unique<IO::PackedFileManager>();
        archives->Load(files->GetPath(IO::FolderKind::Resource));
        host = scenes.RegisterScene(std::make_unique<Host>(&scenes));
        // A playthrough's store: the new-game names and a few hundred script variables.
        variables.InitVariables();
        for (int i = 0; i < 300; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Dフラグ%03d", i);
            variables.Ints.AddInt(name, i);
        }
        variables.Strings.AddString("名前", "ハル");
        variables.CurrentScenario = "day01";
        variables.CurrentLine = 1200;
        AddPictures();
    }
    // Pictures on the screen: two backgrounds, three characters, a face, an event picture.
    void AddPictures() {
        const struct {
            int layer;
            const char* name;
        } pictures[] = {{0, "bg_town_day.png"}, {1, "bg_room.png"}, {4, "chara_a"}, {7, "chara_b"},
                        {10, "chara_c"},         {17, "face_a"},     {14, "ev_001.png"}};
        for (const auto& p : pictures) {
            auto object = std::make_unique<Parts::Object>();
            object->SetName(p.name);
            host->GetObjectManager().AddObject(p.layer, std::move(object));
        }
    }
    ~World() {
        scenes.Shutdown();
        IO::SaveManager::ClearBackScenes();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Each page writes the next numbered file, as the game does; a new game clears them, here every
// 300 pages.
void BM_PushBackScene(benchmark::State& state) {
    World world;
    IO::test::SetBackSceneCounter(-1);
    for (auto _ : state) {
        if (IO::SaveManager::Progress().BackSceneCounter() >= 299) {
            state.PauseTiming();
            IO::SaveManager::ClearBackScenes();
            IO::test::SetBackSceneCounter(-1);
            state.ResumeTiming();
        }
        if (!IO::SaveManager::PushBackScene(world.host)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PushBackScene)->Unit(benchmark::kMicrosecond);

void BM_LoadBackScene(benchmark::State& state) {
    World world;
    IO::test::SetBackSceneCounter(-1);
    IO::SaveManager::PushBackScene(world.host);
    IO::SaveManager::Data header;
    for (auto _ : state) {
        if (!IO::SaveManager::LoadBackScene(0, header, world.host)) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_LoadBackScene)->Unit(benchmark::kMicrosecond);

void BM_PageTurnRoundTrip(benchmark::State& state) {
    World world;
    IO::SaveManager::Data header;
    for (auto _ : state) {
        // Loading rebuilds the pictures through the stage loaders, which have no archives here.
        world.AddPictures();
        IO::test::SetBackSceneCounter(-1);
        if (!IO::SaveManager::PushBackScene(world.host)) state.SkipWithError("write failed");
        if (!IO::SaveManager::LoadBackScene(0, header, world.host)) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_PageTurnRoundTrip)->Unit(benchmark::kMicrosecond);

// A numbered slot keeps the picture the save screen was opened over: a small file stands in.
void WritePendingThumbnail() {
    const std::filesystem::path user = *platform::files::ToDiskPath(IO::FileManager::GetUserFolder());
    std::filesystem::create_directories(user);
    std::ofstream(user / IO::SaveManager::PendingThumbnailName, std::ios::binary) << std::string(4096, 'P');
}

void BM_SaveSlot(benchmark::State& state) {
    World world;
    WritePendingThumbnail();
    for (auto _ : state) {
        if (!IO::SaveManager::SaveToSlot(7, world.host)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

void BM_LoadSlot(benchmark::State& state) {
    World world;
    WritePendingThumbnail();
    if (!IO::SaveManager::SaveToSlot(7, world.host)) state.SkipWithError("save failed");
    IO::SaveManager::Data header;
    for (auto _ : state) {
        world.AddPictures();
        if (!IO::SaveManager::LoadSlot(7, header, world.host)) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

}  // namespace
