/*
 * Checks how a SceneManager registers, loads, switches, updates, deletes and shuts down its
 * scenes, and how the helpers of Scene behave on top of it. Recording scenes write their label and
 * the call they received to one shared log, so that most tests compare whole call sequences.
 * Frame() plays one engine frame: pending loads, the current scene's update, scheduled deletions,
 * then the input snapshot. Callbacks such as onUpdate let a scene act on the manager from inside
 * its own call, where the order is most delicate. TearDown resets the current object manager and
 * the title factory, which are static and would otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "parts/BoardImages.h"
#include "parts/ObjectManager.h"
#include "scenes/SceneFixture.h"
#include "support/overlay_slot.h"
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

    // The manager owns the new scene and the result is only borrowed: it dangles once the scene
    // has been deleted, so later checks must not dereference it.
    RecordingScene* Make(const std::string& label) {
        return scenetest::MakeScene<RecordingScene>(&manager, label, &log);
    }

    // One frame as the engine runs it: the scene update, then the end-of-frame input snapshot.
    int Frame() {
        int result = manager.Update();
        // Enables input again after a switch or a fade step has disabled it for the rest of the
        // frame.
        input.BeginFrame();
        return result;
    }

    // Declared first and so destroyed last: scenes still write to it while the manager deletes
    // them.
    Log log;
    FakeInput input;
    Scenes::ScopedInputBridge bridge{input};
    SceneManager manager;
};

}  // namespace

TEST_F(SceneManagerTest, ConstructionRegistersAndTheNextFrameLoads) {
    RecordingScene* a = Make("A");
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{a});
    // Construction only queues the load. The empty log below shows that Load itself is left to the
    // next update.
    EXPECT_EQ(manager.GetPendingLoads(), std::vector<Scene*>{a});
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(Frame(), 0);  // no current scene: loads, then nothing else
    EXPECT_EQ(log, (Log{"A.Load"}));
    EXPECT_TRUE(manager.GetPendingLoads().empty());

    manager.SetCurrentScene(a);
    // 7 is what the recording scene's Update returns; the manager hands it through unchanged.
    EXPECT_EQ(Frame(), 7);
    EXPECT_EQ(log, (Log{"A.Load", "A.Update"}));
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &a->GetObjectManager());
}

TEST_F(SceneManagerTest, FirstSceneMadeCurrentDirectlyLoadsThenUpdatesWithoutEnter) {
    RecordingScene* a = Make("A");
    // SetCurrentScene only sets the pointer. Leave and Enter belong to SwitchTo, so a first scene
    // gets neither.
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
        // This frame's load pass is already over, so B stays pending: it gets Enter now, and Load
        // only at the start of the next frame.
        b = Make("B");
        manager.SwitchTo(a, b);
        a->onUpdate = nullptr;
    };
    // Ctrl is held down as triggered to show that a switch keeps the key hooks quiet for both the
    // old and the new scene.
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
        // Written after both requests, this entry proves that the scene survives its own running
        // update: Unload and the deletion come only once Update has returned.
        log.push_back("after-schedule");
    };
    Frame();
    // SwitchTo calls Leave and Enter on the spot. There is no B.Load here because the first frame
    // loaded both scenes.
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
        // Registered and scheduled within one update, so it is unloaded without ever having been
        // loaded. An Unload must cope with that.
        RecordingScene* never = Make("N");
        manager.ScheduleDelete(never);
    };
    Frame();
    EXPECT_EQ(log, (Log{"A.Update", "N.Unload", "N.delete"}));
    // Had the scene stayed in this list, the next load pass would call Load on a deleted object.
    EXPECT_TRUE(manager.GetPendingLoads().empty());
}

TEST_F(SceneManagerTest, ScheduleDeleteIgnoresNullAndForeignScenes) {
    SceneManager other;
    RecordingScene* foreign = scenetest::MakeScene<RecordingScene>(&other, "F", &log);
    manager.ScheduleDelete(nullptr);
    // The scene belongs to the other manager. Taking the request would have two managers delete
    // the same scene.
    manager.ScheduleDelete(foreign);
    EXPECT_TRUE(manager.GetPendingDeletes().empty());
    EXPECT_EQ(manager.RegisterScene(std::unique_ptr<Scene>()), nullptr);
    EXPECT_TRUE(manager.GetScenes().empty());
    other.Shutdown();
}

TEST_F(SceneManagerTest, AManagerGoingWithoutShutdownDeletesTheScenesItHolds) {
    {
        // The inner scope ends without a Shutdown call, leaving the scenes to the manager's
        // destructor.
        SceneManager other;
        RecordingScene* kept = scenetest::MakeScene<RecordingScene>(&other, "K", &log);
        // A scene deleted with the manager may make another on its way out; that one goes too.
        kept->onDelete = [&] { scenetest::MakeScene<RecordingScene>(&other, "L", &log); };
    }
    EXPECT_EQ(log, (Log{"K.delete", "L.delete"}));  // no Leave, no Unload
}

TEST_F(SceneManagerTest, DeletingTheCurrentSceneLeavesNoDanglingCurrent) {
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    // The scene asks for its own deletion and names no successor, so nothing else will replace the
    // current pointers.
    a->onUpdate = [&] { manager.ScheduleDelete(a); };
    Frame();
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    // The object manager belongs to the deleted scene, so the static pointer to it has to be
    // cleared as well.
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), nullptr);
    EXPECT_EQ(Frame(), 0);
}

TEST_F(SceneManagerTest, LoadRegisteringAnotherSceneLoadsItInTheSamePass) {
    RecordingScene* a = Make("A");
    // The list of pending loads grows while the manager is working through it, so the pass must
    // allow for new entries at its end.
    a->onLoad = [&] { Make("B"); };
    Frame();
    EXPECT_EQ(log, (Log{"A.Load", "B.Load"}));
}

TEST_F(SceneManagerTest, ClearPendingLoadsDuringALoadEndsThePass) {
    RecordingScene* a = Make("A");
    Make("B");
    // B is queued behind A at this moment. The pass has to notice that the list was emptied and
    // not go on to B.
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
    // With both keys triggered only the Control hook runs, so Ctrl takes precedence over F1.
    // Disabled input silences both hooks but never the update itself.
    const Case cases[] = {
        {{InputBridge::KeyControl}, true, {"A.Update", "A.Control"}},
        {{InputBridge::KeyF1}, true, {"A.Update", "A.Help"}},
        {{InputBridge::KeyControl, InputBridge::KeyF1}, true, {"A.Update", "A.Control"}},
        {{InputBridge::KeyControl, InputBridge::KeyF1}, false, {"A.Update"}},
        {{}, true, {"A.Update"}},
    };
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    // Gets the load out of the way, so that the log of each case starts with A.Update.
    Frame();
    for (const Case& c : cases) {
        log.clear();
        input.triggered = c.keys;
        // Set anew for each case, because the snapshot at the end of a frame turns input on again.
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
    // No frame has run yet, so the scene is still waiting for its load. Draw neither loads it nor
    // holds back for it.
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
    // Each scene is finished completely before the next, in the order of registration. B gets its
    // Leave too, although it was never the current scene.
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

    // -1 is neither of the two results, so a callback that never ran cannot pass for "not
    // switched".
    int switched = -1;
    b->onUpdate = [&] { switched = Scene::GoBackOnRightClick(b); };
    Frame();  // no right click
    EXPECT_EQ(switched, 0);

    input.triggered = {InputBridge::ButtonRight};
    log.clear();
    Frame();
    EXPECT_EQ(switched, 1);
    // Going back also closes the scene that was left: B is unloaded and deleted at the end of the
    // same frame. A is not loaded a second time.
    EXPECT_EQ(log, (Log{"B.Update", "B.Leave", "A.Enter", "B.Unload", "B.delete"}));
    EXPECT_EQ(manager.GetCurrentScene(), a);
}

namespace {
// The title factory is a plain function pointer and cannot capture the test's log, so the log
// reaches it through this global. A test has to set it before the factory may run.
Log* g_titleLog = nullptr;
std::unique_ptr<Scene> MakeTitle(SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "T", g_titleLog); }
}  // namespace

TEST_F(SceneManagerTest, RightClickWithoutPreviousOpensANewTitleScreen) {
    g_titleLog = &log;
    Scene::SetTitleSceneFactory(&MakeTitle);
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    a->onUpdate = [&] { Scene::GoBackOnRightClick(a); };
    input.triggered = {InputBridge::ButtonRight};
    Frame();
    // All in one frame: A is loaded and updated, the factory's scene takes over, and A is deleted.
    // The title's own load waits for the next frame.
    EXPECT_EQ(log, (Log{"A.Load", "A.Update", "A.Leave", "T.Enter", "A.Unload", "A.delete"}));
    Scene* title = manager.GetCurrentScene();
    ASSERT_NE(title, nullptr);
    // A was deleted in the frame before, so a link back to it would dangle.
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    log.clear();
    Frame();  // the old scene is gone
    EXPECT_EQ(log, (Log{"T.Load", "T.Update"}));
}

// Neither a previous scene nor a title factory is set here, which leaves the helper nothing to
// switch to.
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

// A capture without a board has nothing to show, so it goes in the first step and not after
// sixteen. That one step still disables input for its frame.
TEST_F(SceneManagerTest, FadeStepRemovesABoardlessCaptureAtOnceAndSwallowsInput) {
    RecordingScene* a = Make("A");
    auto* capture =
        a->GetObjectManager().AddObject(Scene::PrevSceneLayer, std::make_unique<Parts::BoardImages>());
    // The fade finds its capture by layer and name; without the name it would see nothing to fade.
    capture->SetName(Scene::PrevSceneName);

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
    auto* capture =
        a->GetObjectManager().AddObject(Scene::PrevSceneLayer, std::make_unique<Parts::BoardImages>());
    capture->SetName(Scene::PrevSceneName);
    Scene::FadePrevScene(a);
    EXPECT_TRUE(input.IsEnabled());
    // The capture stays where it is: with the setting off the step returns before it touches
    // either the object or the input.
    EXPECT_EQ(a->GetObjectManager().CountOnLayer(Scene::PrevSceneLayer), 1u);
}

namespace {

// A control that is not a Button, for showing that the right command name alone does not trigger
// an action.
class FakeControl : public Control::QuarnControl {
public:
    void Load() override {}
    void Unload() override {}
    void Draw() override {}
};

// Ignores the answer; the test only compares its address with the listener that the box holds.
class NoAnswers : public Parts::MessageBoxDialog::IMessageBoxListener {
public:
    void OnMessageBoxResult(const std::string&, int) override {}
};

}  // namespace

TEST_F(SceneManagerTest, DefaultButtonHandling) {
    testsupport::ScopedOverlaySlot slot;
    Parts::ObjectManager boxes;
    Parts::ObjectManager::SetCurrent(&boxes);
    CMainFrame frame;
    NoAnswers listener;
    RecordingScene* a = Make("A");
    RecordingScene* b = Make("B");
    b->SetPrevScene(a);
    manager.SetCurrentScene(b);
    Frame();
    log.clear();

    Control::Button title, end, ret, other;
    title.SetCommandName(Scene::TitleButtonName);
    end.SetCommandName(Scene::EndButtonName);
    ret.SetCommandName(Scene::ReturnButtonName);
    other.SetCommandName("OtherButton");
    FakeControl notAButton;
    notAButton.SetCommandName(Scene::EndButtonName);

    // Only a clicked button acts.
    b->OnControlEvent(&title, Control::QuarnControl::PointerEntered, &listener);
    b->OnControlEvent(&end, Control::QuarnControl::FlashStarted, &listener);
    // Clicked, and named like the End button, but of another type, so the program must not be
    // asked to close.
    b->OnControlEvent(&notAButton, Control::QuarnControl::Clicked, &listener);
    b->OnControlEvent(&other, Control::QuarnControl::Clicked, &listener);
    EXPECT_EQ(Parts::MessageBoxDialog::GetModalOverlay(), nullptr);
    EXPECT_TRUE(frame.GetPostedMessages().empty());
    EXPECT_TRUE(log.empty());

    // The title button does not switch by itself. It opens a question whose answer goes to the
    // listener passed in.
    b->OnControlEvent(&title, Control::QuarnControl::Clicked, &listener);
    auto* box = dynamic_cast<Parts::MessageBoxDialog*>(Parts::MessageBoxDialog::GetModalOverlay());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), Scene::TitleQuestionId);
    EXPECT_EQ(box->GetListener(), &listener);
    box->OnControlEvent(&box->GetNoButton(), Control::QuarnControl::Clicked);
    boxes.UpdateAll();

    b->OnControlEvent(&end, Control::QuarnControl::Clicked, &listener);
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    // The End button posts a close message to the main window and leaves the scenes as they are.
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);

    b->OnControlEvent(&ret, Control::QuarnControl::Clicked, &listener);
    EXPECT_EQ(manager.GetCurrentScene(), a);
    // No manager update follows, so the scene is only marked: the log shows the switch but no
    // Unload yet.
    EXPECT_TRUE(manager.IsScheduledForDeletion(b));
    EXPECT_EQ(log, (Log{"B.Leave", "A.Enter"}));
    // The local object manager dies before TearDown runs, so the static pointer must be cleared
    // here.
    Parts::ObjectManager::SetCurrent(nullptr);
}

TEST_F(SceneManagerTest, YesToTheTitleQuestionReplacesTheSceneAtOnce) {
    g_titleLog = &log;
    Scene::SetTitleSceneFactory(&MakeTitle);
    RecordingScene* a = Make("A");
    manager.SetCurrentScene(a);
    Frame();
    log.clear();

    // Neither may act: the first is a "no" to the right question, the second a "yes" to a
    // different one.
    a->OnMessageBoxResult(Scene::TitleQuestionId, 0);
    a->OnMessageBoxResult("MessageBoxEnd", 1);
    EXPECT_TRUE(log.empty());

    a->OnMessageBoxResult(Scene::TitleQuestionId, 1);
    // Unlike a deletion requested during an update, this one does not wait for a frame: no Frame()
    // runs between the answer and this check. From here on the pointer a is dangling.
    EXPECT_EQ(log, (Log{"A.Leave", "T.Enter", "A.Unload", "A.delete"}));
    Scene* title = manager.GetCurrentScene();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{title});
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &title->GetObjectManager());
    // Input stays off for the rest of the frame, so the click that gave the answer cannot reach
    // the new title screen as well.
    EXPECT_FALSE(input.IsEnabled());
}

namespace {

// Does nothing with the events; its address is what the buttons' listener lists are compared with.
class CountingListener : public Control::QuarnControl::IControlListener {
public:
    void OnControlEvent(Control::QuarnControl*, int) override {}
};

}  // namespace

TEST_F(SceneManagerTest, LayoutImagesAndTheExtrasFrameGoOnTheCurrentObjectManager) {
    Parts::ObjectManager objects;
    Parts::ObjectManager::SetCurrent(&objects);
    // A missing record is accepted: the result is null and no object is added.
    EXPECT_EQ(Scene::AddImage(3, "Texture\\", nullptr), nullptr);
    // Position (12, 34), the picture's file name, then the source rectangle: from (5, 6), 70 wide
    // and 80 high.
    const Scene::LayoutRecord record{12, 34, "menu.png", 5, 6, 70, 80};
    Parts::BoardImages* image = Scene::AddImage(3, "Texture\\", &record);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(objects.GetLayer(3), std::vector<Parts::Object*>{image});
    EXPECT_EQ(image->GetX(), 12);
    EXPECT_EQ(image->GetY(), 34);
    ASSERT_EQ(image->FrameCount(), 1u);
    EXPECT_EQ(image->FrameAt(0).sourceX, 5);
    EXPECT_EQ(image->FrameAt(0).sourceY, 6);
    EXPECT_EQ(image->FrameAt(0).width, 70);
    EXPECT_EQ(image->FrameAt(0).height, 80);
    EXPECT_EQ(image->FrameAt(0).duration, 0);

    CountingListener listener;
    const platform::Cell images[3] = {{0, 0, 10, 10}, {0, 10, 20, 5}, {0, 20, 30, 4}};
    const platform::Point cells[3] = {{0, 100}, {0, 156}, {0, 212}};
    Scene::AddExtrasFrame("Texture\\Extra\\sheet.png", 300, &listener, images, cells);
    ASSERT_EQ(objects.CountOnLayer(0), 3u);
    // Relative to the 300 passed in, the pieces stand at +6, -1 and +14. The heights are not
    // passed in at all, so they are fixed by the helper.
    const int expectedX[3] = {306, 299, 314};
    const int expectedY[3] = {538, 551, 555};
    for (int i = 0; i < 3; ++i) {
        auto* piece = dynamic_cast<Parts::BoardImages*>(objects.GetLayer(0)[i]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetX(), expectedX[i]);
        EXPECT_EQ(piece->GetY(), expectedY[i]);
        EXPECT_EQ(piece->FrameAt(0).width, images[i].width);
    }
    ASSERT_EQ(objects.CountOnLayer(18), 3u);
    struct Expected {
        const char* name;
        int x, y;
    };
    // Listed in the order in which the helper adds them, since the loop matches them to the layer
    // by index.
    const Expected buttons[3] = {{"ReturnButton", 940, 484}, {"TitleButton", 874, 7}, {"EndButton", 939, 7}};
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<Control::Button*>(objects.GetLayer(18)[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetName(), buttons[i].name);
        EXPECT_EQ(button->GetX(), buttons[i].x);
        EXPECT_EQ(button->GetY(), buttons[i].y);
        EXPECT_EQ(button->GetWidth(), 56);
        EXPECT_EQ(button->GetHeight(), 56);
        EXPECT_EQ(button->GetFlashOnClick(), 1);
        EXPECT_EQ(button->GetClickSound(), "Ｓ_se_003");
        EXPECT_EQ(button->GetListeners(), std::vector<Control::QuarnControl::IControlListener*>{&listener});
    }
    // Clears the static pointer while the object manager it refers to still exists.
    Parts::ObjectManager::SetCurrent(nullptr);
}
