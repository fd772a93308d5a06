// The scenario screen run headless by its scene manager with the manual clock: a page revealed,
// clicked away and logged with its scene-back state; the auto, skip and jump modes from the
// buttons and a click that stops auto play; the jump's cover and its end at a choice block; the
// window held during a transition and toggled by a right click; Leave and Enter; the Skinship
// notice; Enter and Skip before a window exists; and Unload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioConductor.h"
#include "control/Button.h"
#include "effect/EffectManager.h"
#include "effect/ExchangeEffect.h"
#include "effect/GlitterFlower.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "parts/ColorBoard.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/extras/WordsScene.h"

namespace scenetest {
namespace {

using Audio::SoundManager;
using Parts::TextBox;
using Scenes::ScenarioScene;

constexpr const char* kVoice = "ZAL_0001";

// Two pages spoken in the dialogue window.
const std::string kTwoPages = "<name value=\"ミカ\">\nあいう<pb>\nえお<pb>\n";

// A transition the test finishes by hand.
class HandTransition : public Effect::ExchangeEffect {
public:
    explicit HandTransition(bool* gone) : gone_(gone) {}
    ~HandTransition() override { *gone_ = true; }
    void Load() override {}
    void Unload() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return finished; }
    bool finished = false;

private:
    bool* gone_;
};

class ScenarioSceneTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The screen makes its own conductor.
        conductor.reset();
        screen.conductor = nullptr;
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        // A voice to pause and resume.
        const std::filesystem::path archive = folder / "Resource" / "sound.rpd";
        std::filesystem::remove(archive);
        const std::vector<std::uint8_t> image = rpdpack::Build(
            {{"sound/voice/" + platform::mbcs::ToLowerAscii(kVoice) + ".ogg", soundtest::CachedOgg(1, 8000, 2000)}});
        std::ofstream(archive, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        Scripts({});

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        IO::test::SetBackSceneCounter(-1);
        IO::test::SetNextQuickSlot(IO::SaveManager::FirstQuickSlot);
        IO::SaveManager::InstallSceneBackHook(&manager);
        scene = scenetest::MakeScene<ScenarioScene>(&manager);
        manager.SetCurrentScene(scene);
        Parts::ObjectManager::SetCurrent(&scene->GetObjectManager());
    }
    void TearDown() override {
        manager.Shutdown();
        IO::SaveManager::InstallSceneBackHook(nullptr);
        IO::test::SetBackSceneCounter(-1);
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    // One frame as the engine runs it: the scenes, the effects, the drawing.
    void SceneFrame() {
        Frame([&] {
            manager.Update();
            effects->UpdateEffects();
            manager.Draw();
        });
    }
    // Loads the screen and runs a script until its first page waits.
    void StartScript(const std::string& script) {
        Scripts({{"s", script}});
        SceneFrame();  // the pending Load
        ASSERT_NE(scene->conductor, nullptr);
        scene->conductor->Start("s");
        WaitForPage();
    }
    void WaitForPage() {
        for (int i = 0; i < 100 && Conductor().state != Scenario::StateTextWait; ++i) SceneFrame();
        ASSERT_EQ(Conductor().state, Scenario::StateTextWait);
    }
    void Press(Control::Button* button) {
        ASSERT_NE(button, nullptr);
        scene->OnControlEvent(button, 1);
    }
    Scenario::ScenarioConductor& Conductor() { return *scene->conductor; }
    Parts::DialogueTextBox& Dialogue() { return *scene->dialogueTextBox; }
    Parts::ColorBoard* Cover() {
        return dynamic_cast<Parts::ColorBoard*>(
            scene->GetObjectManager().FindObject(19, Scenario::ScenarioConductor::kJumpBoardName));
    }
    bool VoicePaused() {
        SoundManager::Locked held = soundManager->Lock();
        Audio::Sound* sound = held.FindSound(SoundManager::Voice, kVoice);
        return sound && sound->paused == 1;
    }

    std::unique_ptr<iotest::ScopedEnv> env;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    Scenes::SceneManager manager;
    ScenarioScene* scene = nullptr;
};

TEST_F(ScenarioSceneTest, APageIsRevealedClickedAwayAndLoggedWithItsSceneBackState) {
    EXPECT_EQ(effects->GetScenarioScene(), static_cast<Effect::IScenarioScene*>(&*scene));
    StartScript(kTwoPages);
    EXPECT_EQ(scene->activeTextBoxKind, Scenario::ScenarioScreen::DialogueBox);
    EXPECT_EQ(Dialogue().LetterCount(), 3);
    EXPECT_EQ(Dialogue().GetConductor(), scene->conductor);
    EXPECT_EQ(Dialogue().GetTipsBox(), &scene->GetTipsBox());
    // The window slides in.
    for (int i = 0; i < 40 && Dialogue().GetWindowState() != TextBox::Shown; ++i) SceneFrame();
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Shown);

    // The page is logged as it stands, with the state a jump back would restore.
    EXPECT_EQ(backlog->GetCount(), 1);
    std::unique_ptr<History::BackLogger::LogEntry> entry = backlog->GetLogEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->message.rfind("あいう", 0), 0u);
    EXPECT_EQ(entry->speaker, "ミカ");
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 0);

    for (int i = 0; i < 200 && !Dialogue().IsRevealComplete(); ++i) SceneFrame();
    ASSERT_TRUE(Dialogue().IsRevealComplete());
    Click();
    SceneFrame();
    EXPECT_EQ(Conductor().state, Scenario::StatePlaying);
    WaitForPage();
    EXPECT_EQ(Dialogue().LetterCount(), 2);
    EXPECT_EQ(backlog->GetCount(), 2);
    EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 1);
}

TEST_F(ScenarioSceneTest, EnterAndSkipBeforeAnyWindowTouchNothingMissing) {
    variables->SetVariable("CWLastEventGraphicID", 4);
    // Switched to before its Load: no conductor, no windows yet.
    scene->Leave();
    scene->Enter();
    scene->ToggleSkip();
    scene->UpdateModeButtons();
    scene->ToggleWindowOnRightClick();
    scene->SetSkinshipNotice(ScenarioScene::NoticeFadingIn);
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeOff);
    EXPECT_EQ(scene->skinshipGlitter, nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());

    // Loaded, but no window is active yet: Skip leaves the mode as it is.
    SceneFrame();
    ASSERT_EQ(scene->GetActiveTextBox(), nullptr);
    preference->SkipMode = 0;
    Press(Dialogue().GetSkipButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    EXPECT_EQ(Dialogue().GetSkipButton()->GetSelected(), 0);
}

TEST_F(ScenarioSceneTest, AutoAndSkipFromTheButtonsLightTheDialogueAndMonologueButtonsOnly) {
    StartScript(kTwoPages);
    auto lights = [&](const TextBox* box) {
        return std::to_string(box->GetAutoButton()->GetSelected()) + std::to_string(box->GetSkipButton()->GetSelected());
    };
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeAuto);
    EXPECT_EQ(lights(scene->dialogueTextBox), "10");
    EXPECT_EQ(lights(scene->monologueTextBox), "10");
    EXPECT_EQ(lights(scene->mobilePhoneTextBox), "00");

    // Skip read lines on a line never read: nothing changes, auto play stays.
    preference->SkipMode = 0;
    Press(Dialogue().GetSkipButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeAuto);
    // Once the line on screen has been read it skips, and Skip again stops.
    alreadyRead->Clear();
    alreadyRead->Register(Dialogue().GetScenarioName(), {"＠ミカ"});
    alreadyRead->MarkRead(Dialogue().GetScenarioName(), 0);
    Dialogue().SetScriptLine(0);
    ASSERT_TRUE(alreadyRead->IsRead(Dialogue().GetScenarioName(), Dialogue().GetScriptLine()));
    Press(Dialogue().GetSkipButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeSkipRead);
    EXPECT_EQ(lights(scene->dialogueTextBox), "01");
    Press(Dialogue().GetSkipButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    // Skip all lines: skip play, the Skip buttons lit.
    preference->SkipMode = 1;
    Press(Dialogue().GetSkipButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeSkipAll);
    EXPECT_EQ(lights(scene->dialogueTextBox), "01");
    EXPECT_EQ(lights(scene->monologueTextBox), "01");
    EXPECT_EQ(lights(scene->mobilePhoneTextBox), "00");
    // Auto from skip play goes straight to auto; Auto again stops it.
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeAuto);
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    EXPECT_EQ(lights(scene->dialogueTextBox), "00");

    // A disabled button does nothing, nor does any event but a click.
    Dialogue().GetAutoButton()->SetEnabled(0);
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    Dialogue().GetAutoButton()->SetEnabled(1);
    scene->OnControlEvent(Dialogue().GetAutoButton(), 5);
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
}

TEST_F(ScenarioSceneTest, AClickDuringAutoPlayStopsItAndIsUsedUp) {
    StartScript(kTwoPages);
    for (int i = 0; i < 200 && !Dialogue().IsRevealComplete(); ++i) SceneFrame();
    Press(Dialogue().GetAutoButton());
    ASSERT_EQ(Conductor().mode, Scenario::ModeAuto);
    Click();
    SceneFrame();
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    EXPECT_EQ(Dialogue().GetAutoButton()->GetSelected(), 0);
    // The click did not also turn the page.
    EXPECT_EQ(Conductor().state, Scenario::StateTextWait);
    EXPECT_EQ(Dialogue().LetterCount(), 3);
    EXPECT_EQ(backlog->GetCount(), 1);
    // The next click does.
    Click();
    SceneFrame();
    WaitForPage();
    EXPECT_EQ(backlog->GetCount(), 2);
}

TEST_F(ScenarioSceneTest, JumpCoversTheScreenRunsToTheChoiceBlockAndUncovers) {
    StartScript("<name value=\"ミカ\">\nあ<pb>\nい<pb>\n<selectitem>\n</selectitem>\nう<pb>\n");
    for (int i = 0; i < 40 && Dialogue().GetWindowState() != TextBox::Shown; ++i) SceneFrame();
    preference->JumpMode = 1;
    Press(Dialogue().GetJumpButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeJumpPending);
    Parts::ColorBoard* cover = Cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetAlpha(), 0);
    EXPECT_EQ(cover->GetState(), Parts::ColorBoard::FadingIn);
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::GoingOut);
    // No button acts while the jump is pending.
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeJumpPending);

    // Opaque after eight frames; the script then runs in jump mode up to the choice block's end.
    int frames = 0;
    while (frames < 50 && Conductor().mode == Scenario::ModeJumpPending) {
        SceneFrame();
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_EQ(Conductor().mode, Scenario::ModeJump);
    for (int i = 0; i < 200 && Conductor().mode == Scenario::ModeJump; ++i) SceneFrame();
    WaitForPage();
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    EXPECT_EQ(variables->GetVariable("CWJumpButtonDisable"), 1);
    EXPECT_EQ(Dialogue().GetJumpButton()->GetEnabled(), 0);
    EXPECT_EQ(Conductor().itemBlock, 0);
    EXPECT_EQ(Dialogue().LetterCount(), 1);  // "う"
    // The cover fades away and removes itself; the window comes back.
    for (int i = 0; i < 20 && Cover(); ++i) SceneFrame();
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_NE(Dialogue().GetWindowState(), TextBox::GoingOut);
    EXPECT_NE(Dialogue().GetWindowState(), TextBox::Hidden);

    // Disabled now, and on every return to the screen while the variable says so.
    preference->JumpMode = 1;
    scene->Leave();
    scene->Enter();
    EXPECT_EQ(Dialogue().GetJumpButton()->GetEnabled(), 0);
    Press(Dialogue().GetJumpButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
}

TEST_F(ScenarioSceneTest, ARightClickHidesAndShowsTheDialogueWindow) {
    StartScript(kTwoPages);
    struct Case {
        int windowState;
        int hiddenByCommand;
        int conductorState;
        int expected;
    };
    const Case cases[] = {
        {TextBox::Shown, 0, Scenario::StateTextWait, TextBox::GoingOut},
        {TextBox::ComingIn, 0, Scenario::StateTextWait, TextBox::GoingOut},
        {TextBox::Hidden, 0, Scenario::StateTextWait, TextBox::ComingIn},
        {TextBox::GoingOut, 0, Scenario::StateTextWait, TextBox::ComingIn},
        {TextBox::Suspended, 0, Scenario::StateTextWait, TextBox::ComingIn},
        {TextBox::Hidden, 1, Scenario::StateTextWait, TextBox::Hidden},
        {TextBox::Hidden, 0, Scenario::StateClick, TextBox::Hidden},
    };
    for (const Case& c : cases) {
        Dialogue().ForceWindowState(c.windowState);
        Dialogue().SetHiddenByCommand(c.hiddenByCommand);
        Conductor().state = c.conductorState;
        RightClick();
        Frame([&] { scene->ToggleWindowOnRightClick(); });
        EXPECT_EQ(Dialogue().GetWindowState(), c.expected) << c.windowState << " " << c.hiddenByCommand;
    }
    // No click, no change; another window active, no change.
    Conductor().state = Scenario::StateTextWait;
    Dialogue().SetHiddenByCommand(0);
    Dialogue().ForceWindowState(TextBox::Shown);
    Frame([&] { scene->ToggleWindowOnRightClick(); });
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Shown);
    scene->activeTextBoxKind = Scenario::ScenarioScreen::MonologueBox;
    RightClick();
    Frame([&] { scene->ToggleWindowOnRightClick(); });
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Shown);
}

TEST_F(ScenarioSceneTest, ATransitionHoldsTheWindowAndSilencesTheMenu) {
    StartScript(kTwoPages);
    for (int i = 0; i < 40 && Dialogue().GetWindowState() != TextBox::Shown; ++i) SceneFrame();
    bool gone = false;
    auto* transition = new HandTransition(&gone);
    scene->transition.reset(transition);
    SceneFrame();
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Suspended);
    EXPECT_EQ(Dialogue().GetSavedWindowState(), TextBox::Shown);
    Press(Dialogue().GetAutoButton());
    EXPECT_EQ(Conductor().mode, Scenario::ModeNormal);
    SceneFrame();
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Suspended);

    transition->finished = true;
    SceneFrame();
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->transition, nullptr);
    SceneFrame();
    EXPECT_EQ(Dialogue().GetWindowState(), TextBox::Shown);
    EXPECT_EQ(Dialogue().GetSavedWindowState(), 0);
}

TEST_F(ScenarioSceneTest, LeaveAndEnterPauseAndResumeTheEffectsAndTheVoice) {
    StartScript(kTwoPages);
    ASSERT_EQ(soundManager->LoadSound(SoundManager::Voice, kVoice, kVoice), 1);
    soundManager->PlaySound(SoundManager::Voice, kVoice);
    variables->SetVariable("CWIfResult", 3);
    preference->JumpMode = 0;

    scene->Leave();
    EXPECT_TRUE(effects->IsPaused());
    EXPECT_TRUE(VoicePaused());
    scene->Enter();
    EXPECT_FALSE(effects->IsPaused());
    EXPECT_FALSE(VoicePaused());
    EXPECT_EQ(Conductor().ifResult, 3);
    // The settings screen turned the jump off.
    EXPECT_EQ(Dialogue().GetJumpButton()->GetEnabled(), 0);
    preference->JumpMode = 1;
    scene->Enter();
    EXPECT_EQ(Dialogue().GetJumpButton()->GetEnabled(), 1);
}

TEST_F(ScenarioSceneTest, TheSkinshipNoticeFadesTheButtonInWithSparklesAndOut) {
    StartScript(kTwoPages);
    Control::Button* button = Dialogue().GetSkinshipButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetActive(), 0);

    // An event still is set when the screen is entered again.
    variables->SetVariable("CWLastEventGraphicID", 2);
    scene->Enter();
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeFadingIn);
    Effect::GlitterFlower* glitter = scene->skinshipGlitter;
    ASSERT_NE(glitter, nullptr);
    EXPECT_TRUE(effects->IsListed(glitter));
    EXPECT_EQ(glitter->GetState(), Effect::GlitterFlower::Emitting);
    EXPECT_EQ(button->GetActive(), 1);
    EXPECT_EQ(button->GetAlpha(), 0);
    // Again: nothing new.
    scene->Enter();
    EXPECT_EQ(scene->skinshipGlitter, glitter);
    EXPECT_EQ(effects->GetEffects().size(), 1u);

    SceneFrame();
    EXPECT_EQ(button->GetAlpha(), 15);
    for (int i = 0; i < 16; ++i) SceneFrame();
    EXPECT_EQ(button->GetAlpha(), 255);
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeShown);
    EXPECT_NE(glitter->GetState(), Effect::GlitterFlower::Emitting);
    // Once its last sparkle has faded the burst is taken back and deleted.
    for (int i = 0; i < 200 && scene->skinshipGlitter; ++i) SceneFrame();
    EXPECT_EQ(scene->skinshipGlitter, nullptr);
    EXPECT_TRUE(effects->GetEffects().empty());

    // The still is gone: the button fades out and goes.
    variables->SetVariable("CWLastEventGraphicID", -1);
    scene->Enter();
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeFadingOut);
    for (int i = 0; i < 16; ++i) SceneFrame();
    EXPECT_EQ(button->GetAlpha(), 15);
    EXPECT_EQ(button->GetActive(), 1);
    SceneFrame();
    EXPECT_EQ(button->GetAlpha(), 0);
    EXPECT_EQ(button->GetActive(), 0);
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeOff);
}

TEST_F(ScenarioSceneTest, AJumpAndUnloadLetGoOfTheSparklesBeforeEffectsGo) {
    StartScript(kTwoPages);
    scene->SetSkinshipNotice(ScenarioScene::NoticeFadingIn);
    ASSERT_NE(scene->skinshipGlitter, nullptr);
    // The jump clears every effect, the notice's sparkles among them.
    preference->JumpMode = 1;
    Press(Dialogue().GetJumpButton());
    EXPECT_EQ(scene->skinshipGlitter, nullptr);
    EXPECT_EQ(scene->skinshipNoticeState, ScenarioScene::NoticeFadingOut);
    EXPECT_TRUE(effects->GetEffects().empty());

    scene->SetSkinshipNotice(ScenarioScene::NoticeFadingIn);
    Effect::GlitterFlower* glitter = scene->skinshipGlitter;
    ASSERT_NE(glitter, nullptr);
    scene->caseItems.push_back(std::make_unique<Scenario::CaseItem>(Scenario::CaseItem{"行く", "a"}));
    scene->GetObjectManager().AddObject(3, std::make_unique<Parts::ColorBoard>());
    scene->Unload();
    EXPECT_EQ(scene->skinshipGlitter, nullptr);
    EXPECT_FALSE(effects->IsListed(glitter));  // taken back and deleted with the screen's stage
    EXPECT_EQ(scene->conductor, nullptr);
    EXPECT_EQ(scene->dialogueTextBox, nullptr);
    EXPECT_EQ(scene->monologueTextBox, nullptr);
    EXPECT_EQ(scene->mobilePhoneTextBox, nullptr);
    EXPECT_TRUE(scene->caseItems.empty());
    std::vector<Parts::Object*> layer;
    scene->GetObjectManager().CopyLayer(3, layer);
    EXPECT_TRUE(layer.empty());
    effects->ClearEffects();
    // Deleting the screen after its Unload frees nothing twice and leaves the effect manager
    // without layers.
    manager.Shutdown();
    scene = nullptr;
    EXPECT_EQ(effects->GetScenarioScene(), nullptr);
}

TEST_F(ScenarioSceneTest, QuickSaveWritesTheNextQuickSlot) {
    StartScript(kTwoPages);
    for (const auto& button : Dialogue().GetButtons())
        if (button->GetName() == "QSave") Press(button.get());
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), IO::SaveManager::FirstQuickSlot + 1);
    EXPECT_TRUE(IO::SaveManager::SlotExists(IO::SaveManager::FirstQuickSlot));
}

TEST_F(ScenarioSceneTest, WordsOpensTheGlossaryInFrontOfTheScreen) {
    StartScript(kTwoPages);
    for (const auto& button : Dialogue().GetButtons())
        if (button->GetName() == "Words") Press(button.get());
    auto* words = dynamic_cast<Scenes::WordsScene*>(manager.GetCurrentScene());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->GetPrevScene(), scene);
    EXPECT_FALSE(manager.IsScheduledForDeletion(scene));
}

TEST_F(ScenarioSceneTest, LayerNineteenIsDrawnAboveTheWindow) {
    StartScript(kTwoPages);
    for (int i = 0; i < 40 && Dialogue().GetWindowState() != TextBox::Shown; ++i) SceneFrame();
    ASSERT_EQ(Dialogue().GetWindowState(), TextBox::Shown);
    // A point of the window's button row.
    const int x = 470, y = 556;
    BeginFrame(0x0000FF);
    scene->Draw();
    EndFrame(false);
    ASSERT_FALSE(PixelIs(x, y, 0x0000FF));

    auto* cover = scene->GetObjectManager().AddObject(19, std::make_unique<Parts::ColorBoard>());
    cover->CreateBoard(1024);
    cover->SetBlack();
    cover->SetAlpha(255);
    BeginFrame(0x0000FF);
    scene->Draw();
    EndFrame(false);
    EXPECT_TRUE(PixelIs(x, y, 0x000000));
}

TEST_F(ScenarioSceneTest, DeletingTheScreenWithoutUnloadLetsGoOfTheSparkles) {
    // A screen no manager holds, loaded and deleted by hand.
    Scenes::SceneManager other;
    auto second = std::make_unique<ScenarioScene>(&other);
    EXPECT_EQ(effects->GetScenarioScene(), static_cast<Effect::IScenarioScene*>(second.get()));
    second->Load();
    second->activeTextBoxKind = Scenario::ScenarioScreen::DialogueBox;
    second->SetSkinshipNotice(ScenarioScene::NoticeFadingIn);
    Effect::GlitterFlower* glitter = second->skinshipGlitter;
    ASSERT_NE(glitter, nullptr);
    second.reset();
    EXPECT_FALSE(effects->IsListed(glitter));
    EXPECT_EQ(effects->GetScenarioScene(), nullptr);
}

}  // namespace
}  // namespace scenetest
