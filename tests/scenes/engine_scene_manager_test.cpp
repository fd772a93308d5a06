/*
 * Starts and shuts down the game's top-level scene manager and checks what it creates, what it
 * writes to disk and what it takes down again. Where frames matter, a test calls Update() itself
 * and compares a shared Log, in which recording scenes and overlays leave an entry for each call,
 * so both the set of calls and their order count. Input is a FakeInput behind a scoped bridge or,
 * in the last test, a real InputManager, and is declared before the engine so that it outlives it.
 * Managers, modal overlay and title factory are program-wide, so state left by one test would
 * reach the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "audio/SoundManager.h"
#include "drawing/TextureBoardManager.h"
#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "history/BackLogger.h"
#include "scenario/AlreadyReadTextManager.h"
#include "tips/TipsManager.h"
#include "variable/AchievementManager.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "platform/input.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "parts/Object.h"
#include "parts/ObjectManager.h"
#include "platform/files.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/SceneFixture.h"
#include "scenes/opening/TitleScene.h"
#include "textbox/SceneBack.h"

using scenetest::FakeInput;
using scenetest::Log;
using scenetest::RecordingScene;
using Scenes::InputBridge;
using Scenes::QuarnESceneManager;

namespace {

// Every program-wide manager the composition root owns, as (name, instance) pairs.
std::vector<std::pair<const char*, const void*>> OwnedManagers() {
    // Each GetInstance() runs when this function is called, so the list is a snapshot: it has to
    // be fetched again after Shutdown to see the pointers become null.
    return {
        {"settings", Variable::Preference::GetInstance()},
        {"folders", IO::FileManager::GetInstance()},
        {"archives", IO::PackedFileManager::GetInstance()},
        {"sound", Audio::SoundManager::GetInstance()},
        {"boards", Drawing::TextureBoardManager::GetInstance()},
        {"system variables", Variable::SystemVariableManager::GetInstance()},
        {"variables", Variable::VariableManager::GetInstance()},
        {"already-read record", Scenario::AlreadyReadTextManager::GetInstance()},
        {"backlog", History::BackLogger::GetInstance()},
        {"cursor", Input::MouseDecorater::GetInstance()},
        {"unlock notices", Variable::AchievementManager::GetInstance()},
        {"glossary", Tips::TipsManager::GetInstance()},
        {"effects", Effect::EffectManager::GetInstance()},
    };
}

// Stands in for a modal object and writes its calls to the log. The destructor writes too, so a
// test can tell an overlay that was only unloaded from one that was also deleted.
class Overlay : public Parts::Object {
public:
    explicit Overlay(Log* log) : log_(log) {}
    ~Overlay() override { log_->push_back("overlay.delete"); }
    void Unload() override { log_->push_back("overlay.Unload"); }
    void Update() override { log_->push_back("overlay.Update"); }
    void Draw() override { log_->push_back("overlay.Draw"); }

private:
    // Not owned, and written to by the destructor, so the log has to be declared before anything
    // that may still hold an overlay.
    Log* log_;
};

}  // namespace

TEST(EngineSceneManager, StartUpMakesTheManagersAndTheFirstSceneShutdownDeletesThem) {
    FakeInput input;
    Scenes::ScopedInputBridge bridge(input);
    {
        QuarnESceneManager engine;
        engine.Initialize();
        for (auto [name, instance] : OwnedManagers()) EXPECT_NE(instance, nullptr) << name;
        // The message windows store scene-back states through the save code.
        EXPECT_NE(Parts::SceneBack::GetPushHook(), nullptr);
        // Every transition the script names has its maker.
        for (int k = 0; k < Effect::ExchangeEffect::KindCount; ++k) {
            // Make hands over ownership, and the pointer is asserted before GetKind reads through
            // it. The kind is compared as well, so a maker wired to the wrong number fails and not
            // just a missing one.
            std::unique_ptr<Effect::ExchangeEffect> made(
                Effect::ExchangeEffect::Make(static_cast<Effect::ExchangeEffect::Kind>(k), "000000"));
            ASSERT_NE(made, nullptr) << k;
            EXPECT_EQ(made->GetKind(), k);
        }
        // The stores are registered at their defaults.
        EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->Ints.Size(),
                  Variable::SystemVariableManager::RegisteredNames().size());
        EXPECT_EQ(engine.GetCamera().viewport.width, 1024);
        EXPECT_EQ(engine.GetCamera().viewport.height, 576);

        // The game opens on the maker's logo; every way back to the title makes a title screen.
        auto* first = dynamic_cast<Scenes::LogoScene*>(engine.GetCurrentScene());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &first->GetObjectManager());
        EXPECT_EQ(engine.GetPendingLoads(), (std::vector<Scenes::Scene*>{first}));  // loaded in the first frame
        EXPECT_EQ(Scenes::Scene::GetTitleSceneFactory(), &Scenes::TitleScene::Make);

        EXPECT_EQ(engine.Update(), 1);
        // Other scenes may be waiting by now; the only claim is that the first one was taken off
        // the list by the update that loaded it.
        for (Scenes::Scene* pending : engine.GetPendingLoads()) EXPECT_NE(pending, first);
        EXPECT_EQ(input.frames, 1);  // the frame ended with the input snapshot
        EXPECT_EQ(engine.Draw(), 0);  // no device in this test

        engine.Shutdown();
        for (auto [name, instance] : OwnedManagers()) EXPECT_EQ(instance, nullptr) << name;
        EXPECT_EQ(Parts::SceneBack::GetPushHook(), nullptr);
        EXPECT_TRUE(engine.GetScenes().empty());
        EXPECT_EQ(Parts::ObjectManager::GetCurrent(), nullptr);
    }
    // The engine's start-up installed this factory in a static, and it outlives the engine, so it
    // is cleared by hand.
    Scenes::Scene::SetTitleSceneFactory(nullptr);
}

TEST(EngineSceneManager, ShutdownEndsTheQuickSavesAndWritesTheSystemFileTheNextStartReadsIt) {
    FakeInput input;
    Scenes::ScopedInputBridge bridge(input);
    const std::string user = *platform::files::ToDiskPath(IO::FileManager::GetUserFolder());
    // Read as hexadecimal, 64 and c7 are 100 and 199. Shutdown is expected to remove these two
    // .hlc files, while 64.hlci and both files of slot 05 have to survive.
    for (const char* name : {"64.hlc", "64.hlci", "c7.hlc", "05.hlc", "05.hlci"}) {
        std::ofstream(user + "/" + name) << "x";
    }
    {
        QuarnESceneManager engine;
        engine.Initialize();
        // These values differ from what a fresh start is meant to find, and the second engine
        // below looks for the same ones: speed 0, flag 9, text 4 of s01 read, last slot 5.
        Variable::Preference::GetInstance()->MessageSpeed = 0;
        Variable::SystemVariableManager::GetInstance()->Ints.Add("既読フラグ", 9);
        Scenario::AlreadyReadTextManager::GetInstance()->Apply({{"s01", {{4, 1}}}});
        IO::test::SetLastSavedSlot(5);
        IO::test::SetNextQuickSlot(150);
        engine.Shutdown();
    }
    EXPECT_TRUE(std::filesystem::exists(user + "/system.hlc"));
    EXPECT_FALSE(std::filesystem::exists(user + "/64.hlc"));
    EXPECT_FALSE(std::filesystem::exists(user + "/c7.hlc"));
    for (const char* name : {"64.hlci", "05.hlc", "05.hlci"}) EXPECT_TRUE(std::filesystem::exists(user + "/" + name));

    // The slot numbers outlive the engine, so the last slot is overwritten here. Finding 5 again
    // after the next start then proves that it came from the system file and not from memory.
    IO::test::SetLastSavedSlot(-1);
    IO::test::SetNextQuickSlot(150);
    {
        QuarnESceneManager engine;
        engine.Initialize();
        EXPECT_EQ(Variable::Preference::GetInstance()->MessageSpeed, 0);
        // Starts at 0, so a lookup that finds no such flag cannot pass for the stored 9.
        int flag = 0;
        Variable::SystemVariableManager::GetInstance()->Ints.GetInt("既読フラグ", flag);
        EXPECT_EQ(flag, 9);
        EXPECT_TRUE(Scenario::AlreadyReadTextManager::GetInstance()->IsRead("s01", 4));
        EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 5);
        EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 100);  // the ring ended with the last session
        engine.Shutdown();
    }
    IO::test::SetLastSavedSlot(-1);
    Scenes::Scene::SetTitleSceneFactory(nullptr);
}

TEST(EngineSceneManager, AShutdownWithoutAStartUpWritesNothing) {
    const std::string user = *platform::files::ToDiskPath(IO::FileManager::GetUserFolder());
    // The same name that a started session's shutdown deletes in the test above. Its survival
    // shows that ending the quick saves is skipped when Initialize was never called.
    std::ofstream(user + "/64.hlc") << "x";
    QuarnESceneManager engine;
    engine.Shutdown();
    EXPECT_TRUE(std::filesystem::exists(user + "/64.hlc"));
    EXPECT_FALSE(std::filesystem::exists(user + "/system.hlc"));
}

TEST(EngineSceneManager, OverlayFreezesTheSceneButNotTheFrame) {
    FakeInput input;
    Scenes::ScopedInputBridge bridge(input);
    Log log;
    QuarnESceneManager engine;
    auto* a = scenetest::MakeScene<RecordingScene>(&engine, "A", &log);
    engine.SetCurrentScene(a);
    // This first frame loads and updates A and takes input snapshot number 1, which is why the
    // count after the overlay's frame is 2. Its log entries are dropped before the real check.
    engine.Update();
    log.clear();

    scenetest::MakeScene<RecordingScene>(&engine, "B", &log);  // registered: its Load waits
    // A trap: if the scene were updated under the overlay it would schedule its own deletion. The
    // pending load of B and the two triggered keys are traps of the same kind, as each would add
    // to the log.
    a->onUpdate = [&] { engine.ScheduleDelete(a); };
    auto opened = std::make_unique<Overlay>(&log);
    Overlay* overlay = opened.get();
    QuarnESceneManager::SetModalOverlay(std::move(opened));
    input.triggered = {InputBridge::KeyControl, InputBridge::KeyF1};
    EXPECT_EQ(engine.Update(), 1);
    EXPECT_EQ(log, (Log{"overlay.Update"}));
    EXPECT_EQ(input.frames, 2);  // the snapshot still moves on

    EXPECT_EQ(QuarnESceneManager::ClearModalOverlay(nullptr), nullptr);
    Overlay other(&log);
    EXPECT_EQ(QuarnESceneManager::ClearModalOverlay(&other), nullptr);  // not the overlay: nothing
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), overlay);
    std::unique_ptr<Parts::Object> closed = QuarnESceneManager::ClearModalOverlay(overlay);
    EXPECT_EQ(closed.get(), overlay);  // handed back untouched
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), nullptr);
    // Deleting the overlay writes overlay.delete, so this has to come before the log is cleared
    // for the last check.
    closed.reset();

    log.clear();
    // Without this the thawed scene would schedule its own deletion. The frame then shows that B's
    // load was only postponed, and that it runs ahead of the current scene's update.
    a->onUpdate = nullptr;
    engine.Update();
    EXPECT_EQ(log, (Log{"B.Load", "A.Update"}));
    engine.Shutdown();
}

TEST(EngineSceneManager, AnOverlayStillOpenAtTheEndIsUnloadedAndDeleted) {
    Log log;
    {
        // Shutdown is not called in this block, so the engine's destructor has to empty the static
        // overlay slot. The second half checks the same order, unload before delete, for an
        // explicit Shutdown.
        QuarnESceneManager engine;
        QuarnESceneManager::SetModalOverlay(std::make_unique<Overlay>(&log));
    }
    EXPECT_EQ(log, (Log{"overlay.Unload", "overlay.delete"}));
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), nullptr);

    log.clear();
    QuarnESceneManager engine;
    QuarnESceneManager::SetModalOverlay(std::make_unique<Overlay>(&log));
    engine.Shutdown();
    EXPECT_EQ(log, (Log{"overlay.Unload", "overlay.delete"}));
}

TEST(EngineSceneManager, HooksAndSwitchesGoThroughTheInputManager) {
    platform::input::Reset();
    Input::InputManager input;
    input.Initialize();
    Log log;
    QuarnESceneManager engine;
    auto* a = scenetest::MakeScene<RecordingScene>(&engine, "A", &log);
    engine.SetCurrentScene(a);
    engine.Update();
    log.clear();

    // Ctrl held during one frame window and released: the next frame's hook sees it once.
    platform::input::KeyEvent(platform::input::key::LeftControl, true);
    input.Poll();
    engine.Update();
    platform::input::KeyEvent(platform::input::key::LeftControl, false);
    input.Poll();
    // The second frame logs A.Update and then A.Control, so the hook follows the scene's own
    // update. The third frame has no new key event and logs A.Update alone, so a release is
    // reported once.
    engine.Update();
    engine.Update();
    EXPECT_EQ(log, (Log{"A.Update", "A.Update", "A.Control", "A.Update"}));

    // A switch clears the manager's enabled flag for the rest of the frame.
    auto* b = scenetest::MakeScene<RecordingScene>(&engine, "B", &log);
    // The flag is read inside the scene's update, right after the switch, because by the time
    // Update() returns it is set again and the gap could not be seen.
    a->onUpdate = [&] {
        engine.SwitchTo(a, b);
        EXPECT_EQ(input.enabled, 0);
    };
    engine.Update();
    EXPECT_EQ(input.enabled, 1);  // enabled again by the end of the frame
    engine.Shutdown();
    platform::input::Reset();
}
