/*
 * Drives modal question boxes through real engine frames and simulated clicks, checking what the
 * listener hears, what the overlay slot holds and when the box's boards disappear. While a box
 * sits in the slot, a frame updates the box in place of the current scene. An answer empties the
 * slot and informs the listener, but the box lives on until its scene's object manager runs an
 * update pass or the scene itself is deleted. The tests therefore check the answer first and the
 * deletion a frame or a pass later.
 */
#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "control/ControlFixture.h"
#include "control/MessageBoxDialog.h"
#include "parts/Letter.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/SceneFixture.h"
#include "variable/Preference.h"
#include "support/edges.h"

using Parts::MessageBoxDialog;
using Scenes::QuarnESceneManager;

namespace {

// Records each answer as an (id, result) pair, where result is 1 for Yes and 0 for No.
struct Answers : MessageBoxDialog::IMessageBoxListener {
    void OnMessageBoxResult(const std::string& id, int result) override {
        heard.emplace_back(id, result);
        // Runs after the answer is recorded, still inside the box's callback, so a test can open
        // another box or switch scenes at that very moment.
        if (then) then();
    }
    std::vector<std::pair<std::string, int>> heard;
    std::function<void()> then;
};

class MessageBoxTest : public controltest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself. TearDown still runs after a skip, which is why it tests engine for null.
        if (IsSkipped()) return;
        engine = std::make_unique<QuarnESceneManager>();
        scene = MakeScene("scene");
        engine->ClearPendingLoads();
        engine->SetCurrentScene(scene);
        Parts::ObjectManager::SetCurrent(&scene->GetObjectManager());
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        // Destroyed here rather than with the fixture: the scenes hold a pointer to log, which is
        // declared after engine and so would be destroyed before it.
        engine.reset();
        Parts::ObjectManager::SetCurrent(nullptr);
        ControlTest::TearDown();
    }
    scenetest::RecordingScene* MakeScene(const std::string& label) {
        auto* s = scenetest::MakeScene<scenetest::RecordingScene>(engine.get(), label, &log);
        // Ties the object pass to the scene's update. Without it a closed box would never be
        // deleted by an engine frame.
        s->onUpdate = [s] { s->GetObjectManager().UpdateAll(); };
        return s;
    }
    // One engine frame: the overlay or the scene.
    void EngineFrame() {
        Frame([&] { engine->Update(); });
    }
    int SceneUpdates() const {
        int n = 0;
        // Counts only the scene labelled "scene"; a comparison adds 1 when it matches, and entries
        // of other scenes add nothing.
        for (const std::string& entry : log) n += entry == "scene.Update";
        return n;
    }
    // Clicks the button at (x, y) and runs the frames until its click is confirmed.
    void Answer(int x, int y) {
        PointAt(x, y);
        Click();
        // Both frames go to the box, not the scene: the first test still counts no scene update
        // after an answer.
        EngineFrame();
        EngineFrame();
    }
    // Centres of the two buttons: Yes is 96 x 40 at (413, 301), giving 413 + 48 and 301 + 20; No
    // is 80 x 40 at (533, 301), giving 533 + 40 and the same y.
    static constexpr int kYesX = 461, kYesY = 321, kNoX = 573, kNoY = 321;

    std::unique_ptr<QuarnESceneManager> engine;
    scenetest::RecordingScene* scene = nullptr;
    scenetest::Log log;
};

// At namespace scope so that the pointer mover's lambda can write them without a capture; -1 means
// the pointer was not moved.
int g_movedX = -1, g_movedY = -1;

}  // namespace

TEST_F(MessageBoxTest, TheQuestionFreezesTheSceneUntilNoIsClicked) {
    Answers answers;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessageBox("保存しますか？", "MessageBox", &answers);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), box);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_016"));
    EXPECT_EQ(box->GetMessage().x, 360);
    EXPECT_EQ(box->GetMessage().y, 190);
    // One letter per character, not per byte: the question has seven, counting the full-width
    // question mark.
    EXPECT_EQ(box->GetMessage().letters.size(), 7u);
    EXPECT_EQ(box->GetYesButton().GetCommandName(), "ButtonYes");
    EXPECT_EQ(box->GetYesButton().GetX(), 413);
    EXPECT_EQ(box->GetNoButton().GetWidth(), 80);
    ASSERT_NE(box->GetNoButton().GetNormalImage(), nullptr);
    EXPECT_EQ(box->GetBackBoard()->x, 289);

    for (int i = 0; i < 3; ++i) EngineFrame();
    EXPECT_EQ(SceneUpdates(), 0);
    Answer(kNoX, kNoY);
    EXPECT_EQ(answers.heard, (std::vector<std::pair<std::string, int>>{{"MessageBox", 0}}));
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), nullptr);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_004"));
    EXPECT_EQ(SceneUpdates(), 0);
    // Taken while the answered box is out of the slot but not yet deleted, so the drop after the
    // next frame can only be seen against this count.
    const std::size_t boardsWithBox = boards->GetBoards().size();
    // The next frame updates the scene again, whose update pass deletes the box.
    EngineFrame();
    EXPECT_EQ(SceneUpdates(), 1);
    EXPECT_LT(boards->GetBoards().size(), boardsWithBox);
    EXPECT_EQ(scene->GetObjectManager().CountOnLayer(19), 0u);
    EngineFrame();
    // A further frame must not report the same answer again.
    EXPECT_EQ(answers.heard.size(), 1u);
}

TEST_F(MessageBoxTest, ClosingTheWindowAsksOnceAndYesConfirmsTheClose) {
    CMainFrame frame;
    frame.OnClose();
    auto* box = dynamic_cast<MessageBoxDialog*>(QuarnESceneManager::GetModalOverlay());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), CMainFrame::QuitQuestionId);
    EXPECT_EQ(box->GetMessage().text, CMainFrame::QuitQuestionText);
    // A second close while the question is open does nothing.
    frame.OnClose();
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), box);
    Answer(kYesX, kYesY);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_003"));
    EXPECT_EQ(frame.quitConfirmed, 1);
    // Confirming posts exactly one new close message instead of closing on the spot; the ignored
    // second OnClose leaves no message of its own.
    ASSERT_EQ(frame.GetPostedMessages().size(), 1u);
    EXPECT_EQ(frame.GetPostedMessages().front().message, App::WM_CLOSE);
}

TEST_F(MessageBoxTest, ASecondQuestionWhileOneIsOpenIsIgnored) {
    Answers first, second;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessageBox("一つ目", "first", &first);
    // The refusal shows as a null return, so a caller must not assume it got a box.
    EXPECT_EQ(MessageBoxDialog::ShowMessageBox("二つ目", "second", &second), nullptr);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), box);
    Answer(kYesX, kYesY);
    EXPECT_EQ(first.heard, (std::vector<std::pair<std::string, int>>{{"first", 1}}));
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(MessageBoxTest, AQuestionAskedFromTheAnswerBecomesTheOverlay) {
    Answers first, second;
    MessageBoxDialog* next = nullptr;
    // Works only because the slot is already free when the listener is called; otherwise this call
    // would return null, as for any second question.
    first.then = [&] { next = MessageBoxDialog::ShowMessageBox("設定を保存しますか？", "MessageBoxAskSaveToTitle", &second); };
    const std::size_t none = boards->GetBoards().size();
    MessageBoxDialog::ShowMessageBox("タイトルに戻りますか？", "MessageBoxTitle", &first);
    // The number of boards one box adds, used below to show that exactly the first box's boards
    // go.
    const std::size_t firstBoards = boards->GetBoards().size() - none;
    Answer(kYesX, kYesY);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), next);
    // The first box goes at the end of the object manager's next pass, while the second stays.
    const std::size_t both = boards->GetBoards().size();
    // Called directly because an engine frame would update the second box, now the overlay, and
    // leave the scene's objects alone.
    scene->GetObjectManager().UpdateAll();
    EXPECT_EQ(boards->GetBoards().size(), both - firstBoards);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), next);
    Answer(kNoX, kNoY);
    EXPECT_EQ(second.heard, (std::vector<std::pair<std::string, int>>{{"MessageBoxAskSaveToTitle", 0}}));
}

TEST_F(MessageBoxTest, ABoxWhoseAnswerSwitchedScenesIsStillDeleted) {
    const std::size_t boardsBefore = boards->GetBoards().size();
    Answers answers;
    scenetest::RecordingScene* title = MakeScene("title");
    answers.then = [&] {
        // The switch happens inside the box's own callback, so the old scene never gets another
        // update to delete the box; its scheduled deletion has to take the box along.
        engine->SwitchTo(scene, title);
        engine->ScheduleDelete(scene);
    };
    MessageBoxDialog::ShowMessageBox("タイトルに戻りますか？", "MessageBoxTitle", &answers);
    Answer(kYesX, kYesY);
    EngineFrame();  // the title is loaded and updated, the old scene deleted with its objects
    EXPECT_EQ(engine->GetCurrentScene(), title);
    EXPECT_EQ(boards->GetBoards().size(), boardsBefore);
    // The old scene is gone, so the fixture's pointer is moved to the one still alive.
    scene = title;
}

TEST_F(MessageBoxTest, OnlyClicksOfItsOwnButtonsAnswer) {
    Answers answers;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessageBox("", "silent", &answers);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetMessage().letters.empty());
    EXPECT_FALSE(SoundPlaying("Ｓ_se_016"));
    // Event 1 is the click; these other codes, even from the real Yes button, must not answer.
    for (int event : {2, 3, 5}) box->OnControlEvent(&box->GetYesButton(), event);
    // Shares nothing with the Yes button but its command name, which proves that the box
    // recognises its buttons by identity and not by name.
    struct Impostor : Control::QuarnControl {
        void Load() override {}
        void Unload() override {}
        void Draw() override {}
    } impostor;
    impostor.SetCommandName("ButtonYes");
    box->OnControlEvent(&impostor, 1);
    EXPECT_TRUE(answers.heard.empty());
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), box);
    // Yes takes [413, 509) x [301, 341), no [533, 613) x [301, 341): the pixel just inside each
    // edge, not the one just outside.
    const struct {
        const Control::Button* button;
        int left, top, right, bottom;
    } buttons[] = {{&box->GetYesButton(), 413, 301, 509, 341}, {&box->GetNoButton(), 533, 301, 613, 341}};
    for (const auto& b : buttons) {
        const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(b.left, b.top, b.right, b.bottom);
        for (const auto& p : points)
            EXPECT_EQ(b.button->HitTest({p.x, p.y}), p.inside) << b.button->GetCommandName() << " " << p.x << "," << p.y;
    }
    // Without a listener the box closes telling no one.
    box->SetListener(nullptr);
    box->OnControlEvent(&box->GetNoButton(), 1);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), nullptr);
    // The box can still be read after closing, since no object pass has run to delete it.
    EXPECT_EQ(box->GetResult(), 0);
}

TEST_F(MessageBoxTest, WithTheCursorSettingThePointerJumpsToYes) {
    auto preference = std::make_unique<Variable::Preference>();
    MessageBoxDialog::SetPointerMover([](int x, int y) {
        g_movedX = x;
        g_movedY = y;
    });
    Answers answers;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessageBox("a", "a", &answers);
    EXPECT_EQ(g_movedX, -1);  // setting off
    // Taken out of the slot, the box is handed back and the slot empties.
    EXPECT_EQ(QuarnESceneManager::ClearModalOverlay(box).get(), box);
    EXPECT_EQ(QuarnESceneManager::GetModalOverlay(), nullptr);
    // The setting is read when a box is shown, so changing it between two boxes affects the
    // second.
    preference->CursorAutoMode = 1;
    box = MessageBoxDialog::ShowMessageBox("b", "b", &answers);
    EXPECT_EQ(g_movedX, 413 + 48);
    EXPECT_EQ(g_movedY, 301 + 20);
    // The mover is set on the class, not on a box, and would otherwise stay in place for later
    // tests.
    MessageBoxDialog::SetPointerMover(nullptr);
    EXPECT_EQ(QuarnESceneManager::ClearModalOverlay(box).get(), box);
}

// Uses no fixture, because it needs to start with no engine at all.
TEST(MessageBoxOverlay, TheEngineHandsTheSlotAndTakesItBack) {
    Answers answers;
    // Without the engine scene manager there is nowhere to show a box, so none is made.
    EXPECT_EQ(MessageBoxDialog::ShowMessageBox("a", "a", &answers), nullptr);
    {
        // The inner scope ends the engine's life before the checks below, which expect the slot to
        // go with it and the overlay to read as null.
        QuarnESceneManager engine;
        EXPECT_TRUE(Parts::Dialog::HasOverlaySlot());
    }
    EXPECT_FALSE(Parts::Dialog::HasOverlaySlot());
    EXPECT_EQ(Parts::Dialog::GetModalOverlay(), nullptr);
}
