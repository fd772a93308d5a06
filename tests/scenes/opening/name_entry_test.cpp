// The name entry screen run by its scene manager on the controls' input path: the form's fade and
// the profiles' slide, the focus rules of Enter, the buttons and the fields, Decide refused and
// Decide starting the first script on a loaded scenario screen, names cut and cleaned on their way
// in, and both roads back to a new title screen with the title music fading out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "audio/Sound.h"
#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioConductor.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "control/Button.h"
#include "control/TextEdit.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "parts/BoardImages.h"
#include "platform/image.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/GameStateWiring.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneManager.h"
#include "support/demo_game.h"
#include "support/gl_fixture.h"

namespace nameentrytest {
namespace {

using Control::TextEdit;
using Scenes::NameEntryScene;

// Serves as both the sound's key and its file name in Open; the archive entry built in SetUp
// spells it in lower case.
constexpr const char* kTitleMusic = "BGM01_system";

// The title screens the scene framework makes while a test runs.
scenetest::Log g_titleLog;
// Matches the scene factory's signature, so it can reach the log only through the global. Every
// title screen made writes to that one log, which is why it is cleared before each use.
std::unique_ptr<Scenes::Scene> MakeTitle(Scenes::SceneManager* manager) {
    return std::make_unique<scenetest::RecordingScene>(manager, "title", &g_titleLog);
}

// The controls' sheets with the form sheet at its full height and the profile sheet; made once.
const std::vector<std::uint8_t>& TextureArchive() {
    // A function-local static: the lambda runs on the first call and later calls return the same
    // bytes, so data() and size() taken from separate calls belong together.
    static const std::vector<std::uint8_t> image = [] {
        std::vector<rpdpack::Entry> entries;
        for (const controltest::Sheet& sheet : controltest::kSheets) {
            // Leaves out the shared list's form sheet, so the 512 x 512 one added below is the
            // single entry under that name.
            if (std::string(sheet.entry) == "texture/inputname/name_00a.png") continue;
            entries.push_back({sheet.entry, controltest::SheetPng(sheet.width, sheet.height)});
        }
        entries.push_back({"texture/inputname/name_00a.png", controltest::SheetPng(512, 512)});
        entries.push_back({"texture/inputname/profile_01a.png", controltest::SheetPng(384, 464)});
        return rpdpack::Build(entries);
    }();
    return image;
}

// Runs a real NameEntryScene inside its own SceneManager, on top of the conductor fixture's files,
// variables and sound. Input goes in through Type, Compose, Key or the pointer helpers, SceneFrame
// lets the screens react, and the tests then read the fields, variables and current scene.
class NameEntryTest : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this one by itself. TearDown
        // still runs after this return, hence its check of soundManager.
        if (IsSkipped() || HasFatalFailure()) return;
        // The scenario screen makes its own conductor.
        conductor.reset();
        screen.SetConductor(nullptr);
        // Points the user data directory into the test's own folder, so anything saved there stays
        // out of the real one.
        env = std::make_unique<iotest::ScopedEnv>("XDG_DATA_HOME", (folder / "data").c_str());
        const std::filesystem::path textures = folder / "Resource" / "texture.rpd";
        // Opening the path for writing without this would go through the link and truncate the
        // archive other tests share.
        std::filesystem::remove(textures);  // a link to the shared archive
        std::ofstream(textures, std::ios::binary)
            .write(reinterpret_cast<const char*>(TextureArchive().data()), static_cast<std::streamsize>(TextureArchive().size()));
        // A one-page script under the name Decide starts. Its speaker line holds %name%, so the
        // page shows whether the entered name reached the story.
        Scripts({{"QuarnStart", "＠%name%\nようこそ<pb>\n"}});
        std::vector<rpdpack::Entry> sounds;
        for (const char* key : {"Ｓ_se_003", "Ｓ_se_004", "Ｓ_se_005", "Ｓ_se_006"})
            sounds.push_back({std::string("sound/se/") + key + ".ogg", soundtest::CachedOgg(1, 8000, 400)});
        sounds.push_back({"sound/bgm/bgm01_system.ogg", soundtest::CachedOgg(1, 8000, 4000)});
        SoundArchive(sounds);

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        platform::ime::Reset();
        frame = std::make_unique<CMainFrame>();
        // Kept for TearDown, because the factory is static state that outlives this test.
        savedTitleFactory = Scenes::Scene::GetTitleSceneFactory();
        Scenes::Scene::SetTitleSceneFactory(&MakeTitle);
        g_titleLog.clear();
        // Comes last: the screen needs the archives, sounds, managers and title factory set up
        // above.
        Open();
    }
    // The scenes go first, while the managers and the factory they may still use exist. The base
    // TearDown runs last because it owns the objects and sound used here.
    void TearDown() override {
        manager.Shutdown();
        Scenes::Scene::SetTitleSceneFactory(savedTitleFactory);
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        frame.reset();
        platform::ime::Reset();
        // Open pointed the current object manager at the scene's own, which went away with the
        // scene; the base fixture's is put back before its TearDown.
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    // A new name entry screen, current, with the title music playing; loaded by the next frame.
    void Open() {
        scene = scenetest::MakeScene<NameEntryScene>(&manager);
        manager.SetCurrentScene(scene);
        // Objects made from here on belong to this screen's manager and not to the base fixture's.
        Parts::ObjectManager::SetCurrent(&scene->GetObjectManager());
        soundManager->LoadSound(Audio::SoundManager::Bgm, kTitleMusic, kTitleMusic);
        soundManager->PlaySound(Audio::SoundManager::Bgm, kTitleMusic);
    }
    // One whole frame: the scenes update, then the effects step, then the result is drawn, so a
    // change made by either is visible in the same frame. The first call after Open also loads the
    // screen.
    void SceneFrame() {
        Frame([&] {
            manager.Update();
            effects->UpdateEffects();
            manager.Draw();
        });
    }
    // Text typed as the window's text events bring it, character by character.
    void Type(const std::string& cp932) {
        // Steps by character and not by byte, so a two-byte character such as 苗 is converted
        // whole. An empty string delivers nothing, which the cases with no name rely on.
        platform::mbcs::ForEachChar(cp932, [&](std::size_t pos, std::size_t n) {
            Deliver(platform::ime::TextInput(*platform::mbcs::ToUtf8(cp932.substr(pos, n))));
        });
    }
    // A composition committed whole.
    void Compose(const std::string& cp932) {
        const std::string utf8 = *platform::mbcs::ToUtf8(cp932);
        // The composition is opened before its text is committed, and the whole string arrives in
        // one event. That tests the length cut on a block of text, where Type tests it one
        // character at a time.
        Deliver(platform::ime::Editing(utf8, 0, 0));
        Deliver(platform::ime::TextInput(utf8));
    }
    void Deliver(const std::vector<platform::ime::Message>& messages) {
        // Messages take the main frame's route to the focused field, so text goes nowhere when
        // neither field is active.
        for (const platform::ime::Message& m : messages) frame->PreTranslateMessage({m.message, m.wParam, m.lParam});
    }
    // Presses and releases with no frame in between; the screen reacts at the next SceneFrame.
    void Key(int code) {
        platform::input::KeyEvent(code, true);
        platform::input::KeyEvent(code, false);
    }
    Control::QuarnControl* ControlNamed(const char* name) {
        // Gives null both for a name not on the control layer and for an object that is not a
        // control.
        return dynamic_cast<Control::QuarnControl*>(scene->GetObjectManager().FindObject(NameEntryScene::ControlLayer, name));
    }
    // Calls the scene's handler directly, without pointer, hit test or flash, so the effect is
    // there on return. In these tests the OK and clear buttons act on event 5, while Decide and
    // the two fields answer to event 1.
    void Press(const char* name, int event) { scene->OnControlEvent(ControlNamed(name), event); }
    // Which fields have the focus: "family", "given", "both" or "none".
    std::string Focus() const {
        const bool family = scene->GetFamilyNameField()->GetActive() != 0;
        const bool given = scene->GetGivenNameField()->GetActive() != 0;
        return family && given ? "both" : family ? "family" : given ? "given" : "none";
    }
    bool Registered(const Scenes::Scene* s) const { return manager.IsRegistered(s); }
    // Null while the current screen is of another kind, such as the name entry itself.
    Scenes::ScenarioScene* Scenario() const { return dynamic_cast<Scenes::ScenarioScene*>(manager.GetCurrentScene()); }
    int MusicVolume() {
        // The lock is held until the function returns, because the Sound pointer is used under it.
        // A sound no longer there counts as volume 0, so a finished fade still reads as quieter.
        Audio::SoundManager::Locked held = soundManager->Lock();
        Audio::Sound* music = held.FindSound(Audio::SoundManager::Bgm, kTitleMusic);
        return music ? music->GetVolume() : 0;
    }

    std::unique_ptr<iotest::ScopedEnv> env;
    std::unique_ptr<Effect::EffectManager> effects;
    std::unique_ptr<History::BackLogger> backlog;
    std::unique_ptr<CMainFrame> frame;
    Scenes::Scene::SceneFactory savedTitleFactory = nullptr;
    Scenes::SceneManager manager;
    // Not owned: the manager deletes the screen once it is left. After that the pointer serves for
    // comparing addresses until Open sets a new one.
    NameEntryScene* scene = nullptr;
};

TEST_F(NameEntryTest, TheFormFadesInToTwoHundredAndTheProfilesSlideIn) {
    // Loaded by hand and not through SceneFrame, so the starting values can be read before the
    // fader and the movers take a step.
    scene->Load();
    // Takes the screen off the waiting list; the next frame would load it a second time.
    manager.ClearPendingLoads();
    ASSERT_NE(scene->GetFamilyNameField(), nullptr);
    EXPECT_EQ(Focus(), "family");
    // The group: the panel's images, both fields and the five form buttons; the return button and
    // the images around the form stay as they are.
    ASSERT_EQ(scene->GetFormFader().GetImages().size(), 10u);
    // Two fields and five buttons. The control layer holds eight controls, the eighth being the
    // return button, which stays outside the group.
    ASSERT_EQ(scene->GetFormFader().GetControls().size(), 7u);
    Control::QuarnControl* decide = ControlNamed(NameEntryScene::DecideButtonName);
    // One image stands for the group here; the loop below checks that a button and a field keep
    // the same alpha.
    Parts::BoardImages* panel = scene->GetFormFader().GetImages().front();
    EXPECT_EQ(panel->GetAlpha(), 0);
    EXPECT_EQ(ControlNamed(Scenes::Scene::ReturnButtonName)->GetAlpha(), 255);

    // The profiles start 100 pixels to the left, transparent: the front one on the first mover,
    // the one behind it on the second.
    std::vector<Parts::Object*> layer9;
    scene->GetObjectManager().CopyLayer(NameEntryScene::ProfileLayer, layer9);
    // The layer lists its objects back to front, so index 0 is the profile behind and index 1 the
    // one in front.
    ASSERT_EQ(layer9.size(), 2u);
    auto* back = dynamic_cast<Parts::BoardImages*>(layer9[0]);
    auto* front = dynamic_cast<Parts::BoardImages*>(layer9[1]);
    ASSERT_NE(back->GetBoard(), nullptr);
    ASSERT_NE(front->GetBoard(), nullptr);
    // With the 100 pixel offset, the resting places are 589 for the front profile and 599 for the
    // back one.
    EXPECT_EQ(front->GetX(), 489);
    EXPECT_EQ(back->GetX(), 499);
    EXPECT_EQ(front->GetAlpha(), 0);
    EXPECT_EQ(back->GetAlpha(), 0);
    EXPECT_EQ(scene->GetFirstMover().GetImages().count(front), 1u);
    EXPECT_EQ(scene->GetSecondMover().GetImages().count(back), 1u);

    // 200 / 60 steps: 3 a frame, held at 200 once reached.
    std::vector<int> alphas;
    // Integer division makes the step 200 / 60 = 3. After 66 frames the alpha is 198 (index 65);
    // the 67th would give 201 and is held at 200. The last frames show that it stays there.
    for (int i = 0; i < 70; ++i) {
        SceneFrame();
        alphas.push_back(panel->GetAlpha());
        EXPECT_EQ(decide->GetAlpha(), panel->GetAlpha());
        EXPECT_EQ(scene->GetGivenNameField()->GetAlpha(), panel->GetAlpha());
    }
    EXPECT_EQ(alphas[0], 3);
    EXPECT_EQ(alphas[1], 6);
    EXPECT_EQ(alphas[65], 198);
    EXPECT_EQ(alphas[66], 200);
    EXPECT_EQ(alphas[69], 200);

    // Both profiles come in at full alpha; the front one, in 60 frames, first.
    EXPECT_TRUE(scene->GetFirstMover().IsDone());
    // At frame 70 the second mover is still on its way; the 30 further frames below bring it to
    // its end by frame 100.
    EXPECT_FALSE(scene->GetSecondMover().IsDone());
    EXPECT_EQ(front->GetAlpha(), 255);
    for (int i = 0; i < 30; ++i) SceneFrame();
    EXPECT_TRUE(scene->GetSecondMover().IsDone());
    EXPECT_EQ(back->GetAlpha(), 255);
}

TEST_F(NameEntryTest, EnterTheButtonsAndTheFieldsMoveTheFocus) {
    // Loads the screen; the fields do not exist before this.
    SceneFrame();
    // Returns an action to be run later from the table. The key code is captured by value because
    // the parameter is gone by then.
    const auto enter = [&](int code) {
        return [this, code] {
            Key(code);
            SceneFrame();
        };
    };
    const int kReturn = platform::input::key::Return;
    struct Case {
        const char* what;
        const char* givenText;  // typed into the given name first
        const char* focusBefore;
        std::function<void()> act;
        const char* focusAfter;
    };
    // The family name hands the focus on only while the given name is empty; with both filled,
    // nothing keeps it. The given name's Enter and OK drop the focus without looking at the family
    // name, which is empty in those rows.
    const Case cases[] = {
        {"Enter in the family name, no given name", "", "family", enter(kReturn), "given"},
        {"Enter in the family name, a given name typed", "花", "family", enter(kReturn), "none"},
        {"numpad Enter in the given name", "花", "given", enter(platform::input::key::NumpadEnter), "none"},
        {"Enter with no focus", "", "none", enter(kReturn), "none"},
        {"family OK, no given name", "", "family", [&] { Press(NameEntryScene::FamilyOKButtonName, 5); }, "given"},
        {"family OK, a given name typed", "花", "family", [&] { Press(NameEntryScene::FamilyOKButtonName, 5); }, "none"},
        {"family OK's click confirmation", "", "family", [&] { Press(NameEntryScene::FamilyOKButtonName, 1); }, "family"},
        {"given OK", "花", "given", [&] { Press(NameEntryScene::GivenOKButtonName, 5); }, "none"},
        {"family clear", "花", "given", [&] { Press(NameEntryScene::FamilyClearButtonName, 5); }, "family"},
        {"given clear", "花", "family", [&] { Press(NameEntryScene::GivenClearButtonName, 5); }, "given"},
        {"a click on the given field", "", "family", [&] { Press(NameEntryScene::GivenNameFieldName, 1); }, "given"},
        {"a click on the family field", "", "given", [&] { Press(NameEntryScene::FamilyNameFieldName, 1); }, "family"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->GetFamilyNameField()->ClearText();
        scene->GetGivenNameField()->ClearText();
        // The given name is focused first so that givenText lands in it; the row's own starting
        // focus is set afterwards.
        scene->GetFamilyNameField()->SetActive(0);
        scene->GetGivenNameField()->SetActive(1);
        Type(c.givenText);
        scene->GetFamilyNameField()->SetActive(std::string(c.focusBefore) == "family");
        scene->GetGivenNameField()->SetActive(std::string(c.focusBefore) == "given");
        // Makes the focused field non-empty. A family row starts with 苗 in the family name, and a
        // given row that typed 花 holds 花苗.
        Type("苗");  // lands in the focused field, if any
        c.act();
        EXPECT_EQ(Focus(), c.focusAfter);
    }
    // A clear button empties its own field only.
    scene->GetFamilyNameField()->SetActive(1);
    scene->GetGivenNameField()->SetActive(0);
    Type("山");
    scene->GetGivenNameField()->SetActive(1);
    scene->GetFamilyNameField()->SetActive(0);
    Type("花");
    // Given name first, while the family name still holds 山, so clearing the wrong field or both
    // would show.
    Press(NameEntryScene::GivenClearButtonName, 5);
    EXPECT_EQ(scene->GetGivenNameField()->GetText().text, "");
    EXPECT_EQ(scene->GetFamilyNameField()->GetText().text, "山");
    Press(NameEntryScene::FamilyClearButtonName, 5);
    EXPECT_EQ(scene->GetFamilyNameField()->GetText().text, "");
}

TEST_F(NameEntryTest, DecideWithANameMissingIsRefusedAndFocusesTheFirstEmptyField) {
    SceneFrame();
    struct Case {
        const char* family;
        const char* given;
        const char* focus;
    };
    // With both names missing the family name wins, since it is the first empty field in order.
    const Case cases[] = {{"", "", "family"}, {"", "花子", "family"}, {"山田", "", "given"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + "/" + c.given);
        // A clear button also moves the focus to its own field, so the text typed next lands
        // there. This wipes the previous row's name as well.
        Press(NameEntryScene::FamilyClearButtonName, 5);
        Type(c.family);
        Press(NameEntryScene::GivenClearButtonName, 5);
        Type(c.given);
        // Drops the refusal sound of the previous row, so the check below can be met only by this
        // press.
        soundManager->UnloadSound(Audio::SoundManager::Se, "Ｓ_se_005");
        Press(NameEntryScene::DecideButtonName, 1);
        EXPECT_EQ(Focus(), c.focus);
        EXPECT_TRUE(SoundPlaying("Ｓ_se_005"));
        EXPECT_FALSE(SoundPlaying("Ｓ_se_006"));
        // Gives a wrongly requested scene change a frame to take effect before the checks.
        SceneFrame();
        EXPECT_EQ(manager.GetCurrentScene(), scene);
        EXPECT_EQ(manager.GetScenes().size(), 1u);  // no scenario screen was made
        // A refused Decide must leave the story's variables untouched, even when the given name
        // was filled in.
        EXPECT_TRUE(variables->GetString("名前").empty());
    }
}

TEST_F(NameEntryTest, DecideStoresTheCleanedNamesAndStartsTheFirstScriptInThatFrame) {
    SceneFrame();
    // Typed and composed text past five characters is cut, the script's marks become "・".
    Type("ab<c>d/ef");
    EXPECT_EQ(scene->GetFamilyNameField()->GetText().text, "ab・c・");
    // The given name is still empty, so Enter moves the focus there and the composition below goes
    // into it.
    Key(platform::input::key::Return);
    SceneFrame();
    ASSERT_EQ(Focus(), "given");
    // Eight characters in one commit: the first five, ＠はなこさ, are kept, and the leading ＠ is
    // replaced because it marks a speaker in scripts.
    Compose("＠はなこさんです");
    EXPECT_EQ(scene->GetGivenNameField()->GetText().text, "・はなこさ");

    // A real click on Decide: its flash first, then the game starts.
    PointAt(509, 362);
    Click();
    NameEntryScene* entry = scene;
    // Stops in the very frame the current scene changes, so the checks below see that frame's
    // result. The limit of 30 keeps a Decide that does nothing from hanging the test.
    for (int i = 0; i < 30 && manager.GetCurrentScene() == entry; ++i) SceneFrame();
    Scenes::ScenarioScene* story = Scenario();
    ASSERT_NE(story, nullptr);
    // The entry pointer is dangling by now, so it is passed on as an address and not used as a
    // screen.
    EXPECT_FALSE(Registered(entry));  // deleted at the end of that frame
    EXPECT_TRUE(SoundPlaying("Ｓ_se_006"));
    EXPECT_FALSE(SoundPlaying("Ｓ_se_005"));
    EXPECT_EQ(variables->GetString("苗字"), "ab・c・");
    EXPECT_EQ(variables->GetString("名前"), "・はなこさ");
    // The given name is also kept in the preferences, and must be the cleaned text there too.
    EXPECT_EQ(preference->GivenName, "・はなこさ");

    // Loaded there and then, with nothing left for the next frame, and already running the script.
    EXPECT_TRUE(manager.GetPendingLoads().empty());
    ASSERT_NE(story->GetConductor(), nullptr);
    EXPECT_EQ(story->GetConductor()->GetScenarioName(), NameEntryScene::FirstScript);
    EXPECT_EQ(story->GetConductor()->GetStateId(), Scenario::StatePlaying);
    // The old screen is deleted, so the new one must not point back at it. The object found under
    // PrevSceneName below is separate from that pointer.
    EXPECT_EQ(story->GetPrevScene(), nullptr);
    EXPECT_EQ(Parts::ObjectManager::GetCurrent(), &story->GetObjectManager());
    EXPECT_NE(story->GetObjectManager().FindObject(Scenes::Scene::PrevSceneLayer, Scenes::Scene::PrevSceneName), nullptr);

    // The first page speaks with the given name.
    for (int i = 0; i < 100 && story->GetConductor()->GetStateId() != Scenario::StateTextWait; ++i) SceneFrame();
    ASSERT_EQ(story->GetConductor()->GetStateId(), Scenario::StateTextWait);
    EXPECT_EQ(story->GetDialogueTextBox()->GetSpeakerName().text, "・はなこさ");

}

// Both ways out share one set of checks. Each row needs a screen of its own, because leaving
// deletes the one it started with.
TEST_F(NameEntryTest, TheReturnButtonAndARightClickLeaveForANewTitleScreen) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"return button", [&] { PointAt(968, 512); Click(); }},
        {"right click", [&] { RightClick(); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has already opened the screen for the first row; later rows follow a Shutdown and
        // need a new one.
        if (!first) Open();
        first = false;
        g_titleLog.clear();
        SceneFrame();
        soundTimers->Tick(2);
        // The level to compare with, read while the screen is still current and before the way out
        // is taken.
        const int before = MusicVolume();
        NameEntryScene* entry = scene;
        c.act();
        for (int i = 0; i < 30 && manager.GetCurrentScene() == entry; ++i) SceneFrame();
        Scenes::Scene* title = manager.GetCurrentScene();
        ASSERT_NE(title, entry);
        // Made and entered in the frame that left; drawn, not yet loaded.
        EXPECT_EQ(g_titleLog, (scenetest::Log{"title.Enter", "title.Draw"}));
        EXPECT_EQ(title->GetPrevScene(), nullptr);
        EXPECT_NE(title->GetObjectManager().FindObject(Scenes::Scene::PrevSceneLayer, Scenes::Scene::PrevSceneName), nullptr);
        EXPECT_FALSE(Registered(entry));
        // The sound timers are moved on by hand, so the fade is checked after a fixed number of
        // ticks and not after real time.
        soundTimers->Tick(5);
        EXPECT_LT(MusicVolume(), before);
        // The title is loaded at the next frame; the story never started.
        SceneFrame();
        // Index 2 follows the Enter and Draw of the leaving frame. If nothing more was logged,
        // at() throws and the test fails.
        EXPECT_EQ(g_titleLog.at(2), "title.Load");
        EXPECT_EQ(variables->GetString("苗字"), "");
        manager.Shutdown();
        // Removes the faded music, so the next row's Open loads it anew and its starting level
        // does not depend on this row.
        soundManager->ClearAll();
    }
}

// Uses the demo game's own archives in place of the generated sheets, so the layout is checked
// against the real pictures.
class NameEntryDemo : public testsupport::DemoGameTest<gltest::GlFixture> {};

TEST_F(NameEntryDemo, TheDemoHoldsEveryCellAndTheFirstScriptGoesOnIntoTheDemoScripts) {
    Scenes::SceneManager manager;
    auto* scene = scenetest::MakeScene<NameEntryScene>(&manager);
    scene->Load();
    for (int layer : {0, NameEntryScene::ProfileLayer}) {
        std::vector<Parts::Object*> objects;
        scene->GetObjectManager().CopyLayer(layer, objects);
        for (Parts::Object* object : objects) {
            auto* image = dynamic_cast<Parts::BoardImages*>(object);
            ASSERT_NE(image, nullptr);
            // A null board means the picture could not be loaded; the position tells which one.
            ASSERT_NE(image->GetBoard(), nullptr) << "layer " << layer << " at " << image->GetX() << "," << image->GetY();
            const Drawing::Texture& sheet = *image->GetBoard()->texture;
            // Each frame is a rectangle cut from the sheet. Its right and bottom edges may touch
            // the sheet's border but not pass it: on a sheet 512 wide, a cut at 500 may be 12
            // wide, not 13.
            for (std::size_t i = 0; i < image->FrameCount(); ++i) {
                const Parts::BoardImages::FrameInfo& cut = image->FrameAt(i);
                EXPECT_LE(cut.sourceX + cut.width, sheet.width) << image->GetX() << "," << image->GetY();
                EXPECT_LE(cut.sourceY + cut.height, sheet.height) << image->GetX() << "," << image->GetY();
            }
        }
    }
    std::vector<Parts::Object*> controls;
    scene->GetObjectManager().CopyLayer(NameEntryScene::ControlLayer, controls);
    // Both name fields, the five form buttons and the return button.
    EXPECT_EQ(controls.size(), 8u);
    for (Parts::Object* object : controls) {
        if (auto* field = dynamic_cast<TextEdit*>(object)) {
            EXPECT_TRUE(field->IsLoaded());
        } else if (auto* button = dynamic_cast<Control::Button*>(object)) {
            SCOPED_TRACE(button->GetCommandName());
            // All four looks of a button come from the sheets, and a missing one would show up
            // only in that state on screen.
            EXPECT_NE(button->GetNormalImage(), nullptr);
            EXPECT_NE(button->GetHoverImage(), nullptr);
            EXPECT_NE(button->GetPressedImage(), nullptr);
            EXPECT_NE(button->GetFlashImage(), nullptr);
        }
    }
    manager.Shutdown();

    // Every script the first one jumps to is there.
    std::vector<std::string> lines;
    ASSERT_TRUE(Scenes::GameStateWiring::ReadScriptLines(NameEntryScene::FirstScript, lines));
    int jumps = 0;
    for (const std::string& line : lines) {
        const std::string mark = "<jump file=\"";
        const std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        // Steps past the mark, which ends with the opening quote. For <jump file="stage"> at the
        // start of a line, from is 12 and the closing quote is at 17, so the name is the 5
        // characters in between.
        const std::size_t from = at + mark.size();
        const std::string target = line.substr(from, line.find('"', from) - from);
        std::vector<std::string> targetLines;
        EXPECT_TRUE(Scenes::GameStateWiring::ReadScriptLines(target, targetLines)) << target;
        ++jumps;
    }
    // Without this, a script with no recognised jump would pass with nothing checked.
    EXPECT_GE(jumps, 1);
}

}  // namespace
}  // namespace nameentrytest

namespace nameentrytest {
namespace {

// The demo's first script on the demo's own archives, with the name just entered.
class FirstScript : public conductortest::ConductorTest {};

TEST_F(FirstScript, TheDemoScriptGreetsTheHeroineAndOffersTheTwoDemos) {
    // Replaces the base fixture's file manager with one rooted in the demo. The path is converted
    // from UTF-8 first, and the archives are then loaded again from there.
    files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8(std::string(HLC_GAME_DIR) + "/bin/HLC"));
    archives->Load(files->GetPath(IO::FolderKind::Resource));
    // Set straight into the preferences before the start, taking the place of the entry screen.
    preference->SetGivenName("花子");
    conductor->Start(NameEntryScene::FirstScript);
    // Lets the pages go by without input, so the run reaches the first choice by stepping alone.
    conductor->SetMode(Scenario::ModeSkipAll);
    bool greeted = false;  // a page of the dialogue window spoke the name
    // Ends at the choice, at a stopped script or after 200 steps; the assertion after the loop
    // accepts just the first of these.
    for (int i = 0; i < 200 && conductor->GetStateId() != Scenario::StateSelect && conductor->GetStateId() != Scenario::StateStopped; ++i) {
        Step();
        // Remembered across steps, because later pages replace the message and the name would be
        // gone by the end.
        greeted = greeted || screen.dialogue.GetMessage().text.find("花子") != std::string::npos;
    }
    ASSERT_EQ(conductor->GetStateId(), Scenario::StateSelect);
    EXPECT_TRUE(greeted);
    std::vector<Parts::Object*> background;
    objects->CopyLayer(0, background);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background.front()->GetName(), "bg_stage_01.png");
    ASSERT_EQ(screen.GetCaseItems().size(), 2u);
    // The two choices lead to these blocks, in the order they are offered.
    EXPECT_EQ(screen.GetCaseItems()[0]->block, "text");
    EXPECT_EQ(screen.GetCaseItems()[1]->block, "stage");
}

}  // namespace
}  // namespace nameentrytest
