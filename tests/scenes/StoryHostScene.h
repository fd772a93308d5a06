// Hosts of the script engine in tests.
//
// StoryHostScene is a scene that hosts the script engine as the scenario screen does: a
// Scenes::Scene that is also the Scenario::ScenarioScreen, so the save code and the commands that
// open screens find it by its type. It records its Enter, Leave and EndJump calls and does nothing
// else; tests give it text boxes and a conductor as they need.
//
// StoryScreenTest is the fixture of the tests that run a real scenario screen under the engine
// scene manager with the manual clock (the backlog and quick-load screens over it): a user folder
// and a texture archive of the test's own, and the steps that run the engine's frames and turn the
// story's pages. The test's SetUp makes `engine` and `story`; its TearDown shuts them down.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioConductor.h"
#include "conductor/ScenarioScreen.h"
#include "control/ControlFixture.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "rpdpack/rpdpack.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "scenes/story/ScenarioScene.h"
#include "textbox/DialogueTextBox.h"

namespace scenetest {

class StoryHostScene : public Scenes::Scene, public Scenario::ScenarioScreen {
public:
    explicit StoryHostScene(Scenes::SceneManager* manager) : Scene(manager) {}

    void Load() override {}
    void Unload() override {}
    int Update() override { return 0; }
    void Draw() override {}
    void Leave() override { ++leaves; }
    void Enter() override { ++enters; }
    bool IsCurrentScene() const override { return GetSceneManager()->GetCurrentScene() == this; }
    void EndJump() override { ++endJumps; }

    int enters = 0;
    int leaves = 0;
    int endJumps = 0;
};

class StoryScreenTest : public conductortest::ConductorTest {
protected:
    // The saves go to a user folder below the test's own folder (userDisk).
    void UseOwnUserFolder() {
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        userDisk = folder / "data" / "Halvo" / "HarborLanternCrew" / "1.0" / "Duskfair";
    }
    // The texture archive: the controls' sheets and the screen's own pictures.
    void TextureArchive(const std::vector<rpdpack::Entry>& pictures) {
        std::vector<rpdpack::Entry> textures;
        for (const controltest::Sheet& sheet : controltest::kSheets)
            textures.push_back({sheet.entry, controltest::SheetPng(sheet.width, sheet.height)});
        textures.insert(textures.end(), pictures.begin(), pictures.end());
        ReplaceArchive("texture.rpd", textures);
    }

    // One frame as the engine runs it: the overlay or the scenes, the effects, then the picture.
    void SceneFrame() {
        Frame([&] { engine->Update(); });
        BeginFrame();
        engine->SceneManager::Draw();
        EndFrame(false);
    }
    // Frames until the story waits on a page.
    void WaitForPage() {
        for (int i = 0; i < 200 && story->conductor->state != Scenario::StateTextWait; ++i) SceneFrame();
        ASSERT_EQ(story->conductor->state, Scenario::StateTextWait);
    }
    // The page shown whole, a click, and frames until the next page waits.
    void NextPage() {
        for (int i = 0; i < 300 && !story->dialogueTextBox->IsRevealComplete(); ++i) SceneFrame();
        Click();
        SceneFrame();
        WaitForPage();
    }
    bool Registered(const Scenes::Scene* scene) const { return engine->IsRegistered(scene); }

    std::unique_ptr<iotest::ScopedEnv> env;
    std::filesystem::path userDisk;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    std::unique_ptr<Scenes::QuarnESceneManager> engine;
    Scenes::ScenarioScene* story = nullptr;
};

}  // namespace scenetest
