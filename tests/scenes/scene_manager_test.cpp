#include <gtest/gtest.h>

#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "scenes/SceneFixture.h"
#include "variable/Preference.h"

using scenetest::FakeInput;
using scenetest::Log;
using scenetest::RecordingScene;
using Scenes::InputBridge;
using Scenes::Scene;
using Scenes::SceneManager;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        manager.Shutdown();
        Parts::ObjectManager::SetCurrent(nullptr);
        Scene::SetTitleSceneFactory(nullptr);
    }

    RecordingScene* Make(const std::string& label) {
        return new RecordingScene(&manager, label, &log);
    }

    // One frame as the engine runs it: the scene update, then the end-of-frame input snapshot.
    int Frame() {
        int result = manager.Update();
        input.BeginFrame();
        return result;
    }

    Log log;
    FakeInput input;
    Scenes::ScopedInputBridge bridge{input};
    SceneManager manager;
};

}  // namespace

TEST_F(SceneManagerTest, ConstructionRegistersAndTheNextFrameLoads) {
    RecordingScene* a = Make("A");
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{a});
    EXPECT_EQ(manager.GetPendingLoads(), std::vector<Scene*>{a});
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(Frame(), 0);  // no current scene: loads, then nothing else
    EXPECT_EQ(log, (Log{"A.Load"}));
    EXPECT_TRUE(manager.GetPendingLoads().empty());

    manager.SetCurrentScene(a);
    EXPECT_EQ(Frame(), 7);
    EXPECT_EQ(log, (Log{"A.Load", "A.Update"}));
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &a->GetObjectManager());
}

TEST_F(SceneManagerTest, FirstSceneMadeCurrentDirectlyLoadsThenUpdatesWithoutEnter) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    Frame();
    EXPECT_EQ(log, (Log{"A.Load", "A.Update"}));
}

TEST_F(SceneManagerTest, SceneMadeDuringUpdateGetsEnterThenLoadBeforeItsFirstUpdate) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    Frame();
    log.clear();

    RecordingScene* b = nullptr;
    a->onUpdate = [&] {
        b = Make("B");
        manager.SwitchTo(a, b);
        a->onUpdate = nullptr;
    };
    input.triggered = {InputBridge::KeyControl};
    Frame();
    // The switch disabled input, so the Ctrl hook did not run for anyone.
    EXPECT_EQ(log, (Log{"A.Update", "A.Leave", "B.Enter"}));
    EXPECT_EQ(manager.GetCurrentScene(), b);
    // The current object manager follows at the end of the update.
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &b->GetObjectManager());

    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"B.Load", "B.Update"}));
}

TEST_F(SceneManagerTest, ClosingSceneIsDeletedAtTheEndOfTheFrameAfterTheSwitch) {
    RecordingScene* a = Make("A");
    RecordingScene* b = Make("B");
    manager.SetCurrentScene(a);
    Frame();
    log.clear();

    a->onUpdate = [&] {
        manager.SwitchTo(a, b);
        manager.ScheduleDelete(a);
        manager.ScheduleDelete(a);  // a second request changes nothing
        log.push_back("after-schedule");
    };
    Frame();
    EXPECT_EQ(log, (Log{"A.Update", "A.Leave", "B.Enter", "after-schedule", "A.Unload",
                        "A.delete"}));
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{b});
    EXPECT_TRUE(manager.GetPendingDeletes().empty());
}

TEST_F(SceneManagerTest, UnloadedSceneIsTakenOutOfPendingLoads) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    Frame();
    log.clear();
    a->onUpdate = [&] {
        RecordingScene* never = Make("N");
        manager.ScheduleDelete(never);
    };
    Frame();
    EXPECT_EQ(log, (Log{"A.Update", "N.Unload", "N.delete"}));
    EXPECT_TRUE(manager.GetPendingLoads().empty());
}

TEST_F(SceneManagerTest, ScheduleDeleteIgnoresNullAndForeignScenes) {
    SceneManager other;
    RecordingScene* foreign = new RecordingScene(&other, "F", &log);
    manager.ScheduleDelete(nullptr);
    manager.ScheduleDelete(foreign);
    EXPECT_TRUE(manager.GetPendingDeletes().empty());
    manager.RegisterScene(nullptr);
    EXPECT_TRUE(manager.GetScenes().empty());
    other.Shutdown();
}

TEST_F(SceneManagerTest, DeletingTheCurrentSceneLeavesNoDanglingCurrent) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    a->onUpdate = [&] { manager.ScheduleDelete(a); };
    Frame();
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), nullptr);
    EXPECT_EQ(Frame(), 0);
}

TEST_F(SceneManagerTest, LoadRegisteringAnotherSceneLoadsItInTheSamePass) {
    RecordingScene* a = Make("A");
    a->onLoad = [&] { Make("B"); };
    Frame();
    EXPECT_EQ(log, (Log{"A.Load", "B.Load"}));
}

TEST_F(SceneManagerTest, ClearPendingLoadsDuringALoadEndsThePass) {
    RecordingScene* a = Make("A");
    Make("B");
    a->onLoad = [&] { manager.ClearPendingLoads(); };
    Frame();
    EXPECT_EQ(log, (Log{"A.Load"}));
    Frame();
    EXPECT_EQ(log, (Log{"A.Load"}));  // B is never loaded by the manager
}

TEST_F(SceneManagerTest, ControlAndHelpHooks) {
    struct Case {
        std::set<int> keys;
        bool enabled;
        Log expected;
    };
    const Case cases[] = {
        {{InputBridge::KeyControl}, true, {"A.Update", "A.Control"}},
        {{InputBridge::KeyF1}, true, {"A.Update", "A.Help"}},
        {{InputBridge::KeyControl, InputBridge::KeyF1}, true, {"A.Update", "A.Control"}},
        {{InputBridge::KeyControl, InputBridge::KeyF1}, false, {"A.Update"}},
        {{}, true, {"A.Update"}},
    };
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    Frame();
    for (const Case& c : cases) {
        log.clear();
        input.triggered = c.keys;
        input.enabled = c.enabled;
        Frame();
        EXPECT_EQ(log, c.expected) << c.keys.size() << " keys, enabled " << c.enabled;
    }
}

TEST_F(SceneManagerTest, DrawDrawsOnlyTheCurrentScene) {
    EXPECT_EQ(manager.Draw(), 0);
    RecordingScene* a = Make("A");
    Make("B");
    manager.SetCurrentScene(a);
    EXPECT_EQ(manager.Draw(), 1);
    EXPECT_EQ(log, (Log{"A.Draw"}));
}

TEST_F(SceneManagerTest, ShutdownLeavesUnloadsAndDeletesEverySceneInOrder) {
    RecordingScene* a = Make("A");
    Make("B");
    manager.SetCurrentScene(a);
    Frame();
    log.clear();
    manager.Shutdown();
    EXPECT_EQ(log, (Log{"A.Leave", "A.Unload", "A.delete", "B.Leave", "B.Unload", "B.delete"}));
    EXPECT_TRUE(manager.GetScenes().empty());
    EXPECT_TRUE(manager.GetPendingLoads().empty());
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
}

TEST_F(SceneManagerTest, RightClickReturnsToThePreviousScene) {
    RecordingScene* a = Make("A");
    RecordingScene* b = Make("B");
    b->SetPrevScene(a);
    manager.SetCurrentScene(b);
    Frame();
    log.clear();

    int switched = -1;
    b->onUpdate = [&] { switched = Scene::GoBackOnRightClick(b); };
    Frame();  // no right click
    EXPECT_EQ(switched, 0);

    input.triggered = {InputBridge::ButtonRight};
    log.clear();
    Frame();
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(log, (Log{"B.Update", "B.Leave", "A.Enter", "B.Unload", "B.delete"}));
    EXPECT_EQ(manager.GetCurrentScene(), a);
}

namespace {
Log* g_titleLog = nullptr;
Scene* MakeTitle(SceneManager* manager) { return new RecordingScene(manager, "T", g_titleLog); }
}  // namespace

TEST_F(SceneManagerTest, RightClickWithoutPreviousOpensANewTitleScreen) {
    g_titleLog = &log;
    Scene::SetTitleSceneFactory(&MakeTitle);
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    a->onUpdate = [&] { Scene::GoBackOnRightClick(a); };
    input.triggered = {InputBridge::ButtonRight};
    Frame();
    EXPECT_EQ(log, (Log{"A.Load", "A.Update", "A.Leave", "T.Enter", "A.Unload", "A.delete"}));
    Scene* title = manager.GetCurrentScene();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    log.clear();
    Frame();  // the old scene is gone
    EXPECT_EQ(log, (Log{"T.Load", "T.Update"}));
}

TEST_F(SceneManagerTest, RightClickWithNowhereToGoStays) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    int switched = -1;
    a->onUpdate = [&] { switched = Scene::GoBackOnRightClick(a); };
    input.triggered = {InputBridge::ButtonRight};
    Frame();
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(manager.GetCurrentScene(), a);
}

TEST_F(SceneManagerTest, FadeStepRemovesABoardlessCaptureAtOnceAndSwallowsInput) {
    RecordingScene* a = Make("A");
    auto* capture = new Parts::BoardImages();
    capture->SetName(Scene::PrevSceneName);
    a->GetObjectManager().AddObject(Scene::PrevSceneLayer, capture);

    Scene::FadePrevScene(a);
    EXPECT_FALSE(input.IsEnabled());
    EXPECT_EQ(a->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), 0u);

    input.BeginFrame();
    Scene::FadePrevScene(a);  // nothing left to fade: input stays enabled
    EXPECT_TRUE(input.IsEnabled());
}

TEST_F(SceneManagerTest, FadeStepDoesNothingWithScreenFadeOff) {
    Variable::Preference preference;
    preference.ScreenFade = 0;
    RecordingScene* a = Make("A");
    auto* capture = new Parts::BoardImages();
    capture->SetName(Scene::PrevSceneName);
    a->GetObjectManager().AddObject(Scene::PrevSceneLayer, capture);
    Scene::FadePrevScene(a);
    EXPECT_TRUE(input.IsEnabled());
    EXPECT_EQ(a->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), 1u);
}
