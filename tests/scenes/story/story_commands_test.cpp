// The commands that open the story's sub-screens and leave the scenario screen, run by the real
// conductor on a scene that is also the scenario screen: the screen made and set up, its previous
// scene, the switch, the sounds fading, the jump ended, the attributes that open nothing, and the
// scenario screen's end with and without a scene to go back to.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "audio/SoundManager.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioExecutor.h"
#include "control/MessageBoxDialog.h"
#include "parts/ObjectManager.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenario/Element.h"
#include "scenes/story/AreaMapScene.h"
#include "scenes/story/AskSaveScene.h"
#include "scenes/story/CalendarScene.h"
#include "scenes/opening/EndingScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/story/StoryCommands.h"
#include "scenes/StoryHostScene.h"
#include "support/overlay_slot.h"

namespace scenetest {
namespace {

using Audio::SoundManager;
using Attributes = std::map<std::string, std::string>;
using Scenes::Scene;

// Sound names as LoadSound takes them, without folder or extension. SetUp builds the archive paths
// from them, so this one becomes sound/bgm/bgm_a.ogg.
constexpr const char* kMusic = "bgm_a";
constexpr const char* kEffect = "se_a";
// Upper case on purpose: the archive entry is written as sound/voice/zal_0001.ogg while LoadSounds
// asks for ZAL_0001, so the load depends on the name being lowered on the way.
constexpr const char* kVoice = "ZAL_0001";

// A global, because the title factory is installed as a plain function that gets nothing but the
// manager and so cannot be handed a test's own log. It outlives each test, hence the clear in
// SetUp.
Log g_titleLog;
std::unique_ptr<Scene> MakeTitle(Scenes::SceneManager* manager) { return std::make_unique<RecordingScene>(manager, "title", &g_titleLog); }

// Ties two roles to one object: host is the scene manager's current scene and also the screen the
// conductor plays on. Tests either call a command directly through Exec or let a script reach it
// through Step, then look at the manager, the host's counters and the sound fades.
class StoryCommands : public conductortest::ConductorTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the lines below would go on with a conductor that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<rpdpack::Entry> sounds = {
            {std::string("sound/bgm/") + kMusic + ".ogg", soundtest::CachedOgg(1, 8000, 1500)},
            {std::string("sound/se/") + kEffect + ".ogg", soundtest::CachedOgg(1, 8000, 400)},
            {std::string("sound/voice/") + platform::mbcs::ToLowerAscii(kVoice) + ".ogg",
             soundtest::CachedOgg(1, 8000, 400)},
        };
        SoundArchive(sounds);

        host = scenetest::MakeScene<StoryHostScene>(&manager);
        // The host borrows the text boxes of the fixture's own screen, which is why tests read
        // letters and hide counts from screen.dialogue although the script runs on host.
        host->SetTextBoxes(&screen.dialogue, &screen.monologue, &screen.phone);
        host->SetActiveTextBoxKind(Scenario::ScenarioScreen::DialogueBox);
        host->SetConductor(conductor.get());
        conductor->SetScreen(host);
        manager.SetCurrentScene(host);
        // The pending list is later compared with the opened sub-screen alone, so nothing of the
        // host's own start may be left in it.
        manager.ClearPendingLoads();  // as if the screen had loaded
        // Exec uses the result of Find without a check, so the commands have to be installed
        // before a test runs one.
        Scenes::InstallStoryCommands(conductor->GetExecutor());
        g_titleLog.clear();
    }
    void TearDown() override {
        // The conductor outlives the host: it goes back to the fixture's screen first.
        if (conductor) conductor->SetScreen(&screen);
        // Scenes are shut down here, while the conductor, the sounds and the fake input they may
        // use still exist.
        manager.Shutdown();
        // The factory is static and would carry over into the next test. The title test counts on
        // starting without one.
        Scene::SetTitleSceneFactory(nullptr);
        if (soundManager) soundManager->ClearAll();
        ConductorTest::TearDown();
    }

    // Runs one command without a script and returns the state it asks the conductor to go to:
    // StateSceneWait when a screen was opened, StatePlaying when the script simply goes on. The
    // element lives for this call alone.
    int Exec(const std::string& keyword, const Attributes& attributes = {}, int line = 0) {
        Scenario::Element element(keyword);
        element.attributes = attributes;
        element.line = line;
        return conductor->GetExecutor().Find(keyword)->Execute(host, &element);
    }
    // A sound on each channel.
    void LoadSounds() {
        // Clearing first brings the fade count back to zero, so a loop can call this for each case
        // and a later count of 3 means one fade on each channel from that case's command.
        soundManager->ClearAll();
        ASSERT_EQ(soundManager->LoadSound(SoundManager::Bgm, kMusic, kMusic), 1);
        ASSERT_EQ(soundManager->LoadSound(SoundManager::Se, kEffect, kEffect), 1);
        ASSERT_EQ(soundManager->LoadSound(SoundManager::Voice, kVoice, kVoice), 1);
        ASSERT_EQ(soundManager->FadeCount(), 0u);
    }
    // One frame of the scene manager, as the engine runs it.
    void SceneFrame() {
        // Clicks are put into input.triggered before this call, so the scenes must update before
        // BeginFrame moves the input on to the next frame.
        manager.Update();
        input.BeginFrame();
    }
    // Frames with a left click until the sub-screen has handed back, a question answered no: the
    // movie screen (its file is missing here) and the calendar on the first click after their
    // fades, the save prompt on its question, the ending after its skip, the map after its walk.
    void CloseSubScreen() {
        // Returns at once if the host is already current, so cases that opened nothing can call it
        // too. The limit keeps a stuck screen from hanging the run; it is not reported here, so
        // callers check the current scene afterwards.
        for (int frame = 0; frame < 1000 && manager.GetCurrentScene() != host; ++frame) {
            // A question is answered directly on its No button. That turn of the loop runs no
            // scene frame and adds no click, so the box is dealt with before the screen below
            // moves on.
            if (auto* box = dynamic_cast<Parts::MessageBoxDialog*>(overlay.overlay.get())) {
                box->OnControlEvent(&box->GetNoButton(), 1);
                continue;
            }
            input.triggered.insert(Scenes::InputBridge::ButtonLeft);
            SceneFrame();
        }
    }
    bool HasCapture(Scene* scene) {
        // Looks for the object by layer and name. It proves that the new scene was given one, not
        // what the picture shows.
        return scene->GetObjectManager().FindObject(Scene::PrevSceneLayer, Scene::PrevSceneName) != nullptr;
    }

    // Outlives the scenes that write it.
    Log log;
    testsupport::ScopedOverlaySlot overlay;
    FakeInput input;
    Scenes::ScopedInputBridge bridge{input};
    // Members are destroyed in reverse order, so the manager goes before the bridge, the fake
    // input, the overlay slot and the log declared above it.
    Scenes::SceneManager manager;
    StoryHostScene* host = nullptr;
};

// A complete set that opens the map: places 0 and 7, one walker, a known target and balloon 3.
// Tests change or remove one entry at a time, so a refusal can be put down to that entry.
Attributes MapAttributes() {
    return {{"start", "0"}, {"end", "7"}, {"character", "ルペト"}, {"target", "渋谷駅前"}, {"position", "3"}};
}

TEST_F(StoryCommands, EachSubScreenCommandOpensItsScreenInFrontOfTheScenarioScreen) {
    struct Case {
        const char* keyword;
        Attributes attributes;
        // Whether the command fades the sounds. The map is the one that leaves all three channels
        // playing.
        bool fades;
        // Checks the type of the opened screen and, where the command passes a value on, that the
        // value arrived.
        std::function<bool(Scene*)> isRight;
    };
    const Case cases[] = {
        {"asksave", {}, true, [](Scene* s) { return dynamic_cast<Scenes::AskSaveScene*>(s) != nullptr; }},
        {"calendar", {{"day", "3"}}, true,
         [](Scene* s) {
             auto* c = dynamic_cast<Scenes::CalendarScene*>(s);
             return c && c->GetDay() == 3;
         }},
        {"map", MapAttributes(), false, [](Scene* s) { return dynamic_cast<Scenes::AreaMapScene*>(s) != nullptr; }},
        {"movie", {{"file", "op_movie"}}, true,
         [](Scene* s) {
             auto* m = dynamic_cast<Scenes::MovieScene*>(s);
             return m && m->GetMovieName() == "op_movie";
         }},
        {"ending", {{"name", "ベルナ真"}}, true,
         [](Scene* s) {
             auto* e = dynamic_cast<Scenes::EndingScene*>(s);
             return e && e->GetNumber() == 8;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        LoadSounds();
        host->leaves = host->enters = 0;
        // Set again for each case, since the command is expected to switch input off and a
        // leftover false would hide a command that did not.
        input.enabled = true;
        EXPECT_EQ(Exec(c.keyword, c.attributes), Scenario::StateSceneWait);
        Scene* opened = manager.GetCurrentScene();
        ASSERT_NE(opened, host);
        EXPECT_TRUE(c.isRight(opened));
        EXPECT_EQ(opened->GetPrevScene(), host);
        EXPECT_TRUE(HasCapture(opened));
        EXPECT_EQ(host->leaves, 1);
        EXPECT_FALSE(input.enabled);
        EXPECT_EQ(soundManager->FadeCount(), c.fades ? 3u : 0u);
        // Just the opened screen waits to be loaded; the host stays in the manager and is not
        // queued again.
        EXPECT_EQ(manager.GetPendingLoads(), std::vector<Scene*>{opened});

        CloseSubScreen();
        EXPECT_EQ(manager.GetCurrentScene(), host);
        EXPECT_EQ(host->enters, 1);
        // The closed sub-screen must have left the manager, which also gives the next case a clean
        // start with the host alone.
        EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{host});
    }
}

TEST_F(StoryCommands, TheScriptWaitsForTheSubScreenAndGoesOnAfterIt) {
    Scripts({{"s", "<calendar day=\"2\">\nafter<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateSceneWait);
    auto* calendar = dynamic_cast<Scenes::CalendarScene*>(manager.GetCurrentScene());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->GetDay(), 2);
    // The text after the tag has not been reached: the step stopped at the calendar.
    EXPECT_EQ(screen.dialogue.LetterCount(), 0);

    // The scenario screen, and so its conductor, runs again once the calendar hands back.
    CloseSubScreen();
    ASSERT_EQ(manager.GetCurrentScene(), host);
    // The wait ends first, then the script plays until the page break holds it, with the five
    // letters of "after" shown.
    StepWhile(Scenario::StateSceneWait, 3);
    StepWhile(Scenario::StatePlaying, 20);
    EXPECT_EQ(conductor->GetStateId(), Scenario::StateTextWait);
    EXPECT_EQ(screen.dialogue.LetterCount(), 5);
}

TEST_F(StoryCommands, AskSaveCalendarAndEndingEndAJump) {
    struct Case {
        const char* keyword;
        Attributes attributes;
        int result;
        // Kept apart from the result because the two can differ: day 8 opens nothing and still
        // ends the jump, while an unknown ending leaves it running.
        bool endsJump;
    };
    const Case cases[] = {
        {"asksave", {}, Scenario::StateSceneWait, true},
        {"calendar", {{"day", "7"}}, Scenario::StateSceneWait, true},
        // The jump ends before the day is read.
        {"calendar", {{"day", "8"}}, Scenario::StatePlaying, true},
        {"ending", {{"name", "ルペト通常"}}, Scenario::StateSceneWait, true},
        // An unknown ending is not where a jump stops.
        {"ending", {{"name", "ルペト"}}, Scenario::StatePlaying, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + (c.attributes.empty() ? "" : c.attributes.begin()->second));
        host->endJumps = 0;
        screen.dialogue.hiddenNow = 0;
        // Set for each case, as the case before may have put the mode back to normal.
        conductor->SetMode(Scenario::ModeJump);
        EXPECT_EQ(Exec(c.keyword, c.attributes), c.result);
        EXPECT_EQ(host->endJumps, c.endsJump ? 1 : 0);
        EXPECT_EQ(conductor->GetMode(), c.endsJump ? Scenario::ModeNormal : Scenario::ModeJump);
        // Only the save prompt hides the box at once, and only after a jump.
        EXPECT_EQ(screen.dialogue.hiddenNow, std::string(c.keyword) == "asksave" ? 1 : 0);
        CloseSubScreen();
        ASSERT_EQ(manager.GetCurrentScene(), host);
    }
    // Outside a jump nothing is ended or hidden.
    host->endJumps = 0;
    screen.dialogue.hiddenNow = 0;
    // Auto mode is no jump, so it has to survive the save prompt unchanged.
    conductor->SetMode(Scenario::ModeAuto);
    EXPECT_EQ(Exec("asksave"), Scenario::StateSceneWait);
    EXPECT_EQ(host->endJumps, 0);
    EXPECT_EQ(screen.dialogue.hiddenNow, 0);
    EXPECT_EQ(conductor->GetMode(), Scenario::ModeAuto);
}

TEST_F(StoryCommands, AskSaveMovesTheSavedLinePastItself) {
    variables->CurrentLine = 3;
    EXPECT_EQ(Exec("asksave", {}, 41), Scenario::StateSceneWait);
    EXPECT_EQ(variables->CurrentLine, 42);
}

TEST_F(StoryCommands, AttributesThatOpenNothing) {
    // Builds a valid map set with one entry changed. A null value removes the entry altogether,
    // which is how the missing attributes are tested.
    auto map = [](const char* key, const char* value) {
        Attributes a = MapAttributes();
        if (value) a[key] = value;
        else a.erase(key);
        return a;
    };
    struct Case {
        const char* what;
        const char* keyword;
        Attributes attributes;
    };
    // The refused values lie just outside what other tests open: days 1 and 7 work but 0 and 8 do
    // not, place 19 works but 20 does not, five walkers but not six, balloon 5 but not 6.
    const Case cases[] = {
        {"day 0", "calendar", {{"day", "0"}}},
        {"day 8", "calendar", {{"day", "8"}}},
        {"no day", "calendar", {}},
        {"unreadable day", "calendar", {{"day", "monday"}}},
        {"unknown ending", "ending", {{"name", "ベルナ"}}},
        {"no ending", "ending", {}},
        {"no movie", "movie", {}},
        {"movie up a folder", "movie", {{"file", "..\\system"}}},
        {"movie dots", "movie", {{"file", "a..b"}}},
        {"movie with a slash", "movie", {{"file", "sub/op"}}},
        {"movie with a backslash", "movie", {{"file", "sub\\op"}}},
        {"movie with a drive", "movie", {{"file", "c:op"}}},
        {"map without start", "map", map("start", nullptr)},
        {"map without end", "map", map("end", nullptr)},
        {"map without character", "map", map("character", nullptr)},
        {"map without target", "map", map("target", nullptr)},
        {"map without position", "map", map("position", nullptr)},
        {"map start 20", "map", map("start", "20")},
        {"map start -1", "map", map("start", "-1")},
        {"map end 20", "map", map("end", "20")},
        {"map unknown target", "map", map("target", "東京")},
        {"map target is the table's end", "map", map("target", "")},
        {"map only separators", "map", map("character", " , ,")},
        {"map six walkers", "map", map("character", "a,b,c,d,e,f")},
        {"map balloon 6", "map", map("position", "6")},
        {"map balloon -1", "map", map("position", "-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSounds();
        EXPECT_EQ(Exec(c.keyword, c.attributes), Scenario::StatePlaying);
        EXPECT_EQ(manager.GetCurrentScene(), host);
        EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{host});
        // A refused command must decide before it touches the sounds, or the music would fade with
        // no screen to follow.
        EXPECT_EQ(soundManager->FadeCount(), 0u);
        // Never reset in the loop, so one unwanted leave also fails the cases after it.
        EXPECT_EQ(host->leaves, 0);
    }
}

TEST_F(StoryCommands, AMovieNameMayHoldADoubleByteCharacterEndingInABackslashByte) {
    // "表" is 0x95 0x5C in code page 932: its trail byte is no folder separator.
    const std::string name = "表紙";
    // Guards the test itself: if the source were compiled with another narrow character set, such
    // as UTF-8, the second byte would differ and the case would prove nothing.
    ASSERT_EQ(static_cast<unsigned char>(name[1]), 0x5C);
    EXPECT_EQ(Exec("movie", {{"file", name}}), Scenario::StateSceneWait);
    auto* movie = dynamic_cast<Scenes::MovieScene*>(manager.GetCurrentScene());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetMovieName(), name);
}

TEST_F(StoryCommands, TheMapIsSetUpWithItsPlacesWalkersAndBalloon) {
    Attributes a = MapAttributes();
    a["start"] = "19";
    a["end"] = "0";
    // Leading and trailing commas, a comma followed by a blank, and blanks alone all separate
    // names, and empty pieces make no walker, so three names remain.
    a["character"] = ",ルペト, オルグ  ベルナ,";
    a["position"] = "5";
    ASSERT_EQ(Exec("map", a), Scenario::StateSceneWait);
    auto* map = dynamic_cast<Scenes::AreaMapScene*>(manager.GetCurrentScene());
    ASSERT_NE(map, nullptr);
    // The command lets the last place through; the map has no point for it.
    EXPECT_EQ(map->GetStartPlace(), -1);
    EXPECT_EQ(map->GetEndPlace(), 0);
    ASSERT_EQ(map->GetWalkers().size(), 3u);
    const char* names[] = {"ルペト", "オルグ", "ベルナ"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(map->GetWalkers()[static_cast<std::size_t>(k)].name, names[k]);
        EXPECT_EQ(map->GetWalkers()[static_cast<std::size_t>(k)].index, k);
        // Every walker carries the size of the whole group beside its own index.
        EXPECT_EQ(map->GetWalkers()[static_cast<std::size_t>(k)].count, 3);
    }
    EXPECT_EQ(map->GetDestinationPlace(), 7);  // 渋谷駅前
    EXPECT_EQ(map->GetBalloonPosition(), 5);
    SceneFrame();

    // Home: no balloon, whatever the position says.
    a = MapAttributes();
    a["target"] = "自宅";
    // Out of range for another target, where 6 is already refused, but accepted here because home
    // shows no balloon.
    a["position"] = "9";
    a["character"] = "a,b,c,d,e";
    ASSERT_EQ(Exec("map", a), Scenario::StateSceneWait);
    // Read again because the command opened a second map; the old pointer still means the first
    // one, which was not closed.
    map = dynamic_cast<Scenes::AreaMapScene*>(manager.GetCurrentScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWalkers().size(), 5u);
    EXPECT_EQ(map->GetDestinationPlace(), -1);
    EXPECT_EQ(map->GetBalloonPosition(), -1);
}

TEST_F(StoryCommands, ThePlaceTable) {
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex("新宿駅前"), 0);
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex("ファミリーレストラン ＤＯＣＯＳ"), 10);
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex("自宅"), Scenario::MapStrategy::kHome);
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex("ミッドシティ"), 19);
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex(""), -1);
    // The beginning of a listed name is not enough: 新宿駅前 is place 0, but 新宿 alone matches nothing.
    EXPECT_EQ(Scenario::MapStrategy::PlaceIndex("新宿"), -1);
    EXPECT_EQ(Scenario::EndingStrategy::EndingIndex("ルペト通常"), 0);
    EXPECT_EQ(Scenario::EndingStrategy::EndingIndex("オルグ恋愛"), 4);
}

TEST_F(StoryCommands, MovieIsSkippedInJumpModeAndMapInEverySkipMode) {
    struct Case {
        const char* keyword;
        Attributes attributes;
        int mode;
        int result;
    };
    // The movie gives way to a jump but still plays under ModeSkipAll, while the map is passed
    // over in all three skipping modes and opens in auto mode.
    const Case cases[] = {
        {"movie", {{"file", "op"}}, Scenario::ModeJump, Scenario::StatePlaying},
        {"movie", {{"file", "op"}}, Scenario::ModeSkipAll, Scenario::StateSceneWait},
        {"movie", {{"file", "op"}}, Scenario::ModeAuto, Scenario::StateSceneWait},
        {"map", MapAttributes(), Scenario::ModeSkipRead, Scenario::StatePlaying},
        {"map", MapAttributes(), Scenario::ModeSkipAll, Scenario::StatePlaying},
        {"map", MapAttributes(), Scenario::ModeJump, Scenario::StatePlaying},
        {"map", MapAttributes(), Scenario::ModeAuto, Scenario::StateSceneWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " mode " + std::to_string(c.mode));
        conductor->SetMode(c.mode);
        EXPECT_EQ(Exec(c.keyword, c.attributes), c.result);
        EXPECT_EQ(manager.GetCurrentScene() != host, c.result == Scenario::StateSceneWait);
        // Unlike the save prompt, neither command stops a jump; when skipped they leave it
        // running.
        EXPECT_EQ(host->endJumps, 0);
        CloseSubScreen();
        EXPECT_EQ(manager.GetCurrentScene(), host);
    }
}

TEST_F(StoryCommands, ScenarioEndGoesBackToThePreviousScene) {
    auto* before = scenetest::MakeScene<RecordingScene>(&manager, "before", &log);
    host->SetPrevScene(before);
    Scene::SetTitleSceneFactory(&MakeTitle);
    // The calendar tag after the end is the probe: had the script gone on, it would have opened a
    // third scene.
    Scripts({{"s", "<scenarioEnd>\n<calendar day=\"1\">\nnever<pb>\n"}});
    conductor->Start("s");
    Step();
    EXPECT_EQ(manager.GetCurrentScene(), before);
    EXPECT_EQ(log, (Log{"before.Enter"}));
    EXPECT_TRUE(HasCapture(before));
    EXPECT_EQ(host->leaves, 1);
    EXPECT_FALSE(input.enabled);
    EXPECT_TRUE(manager.IsScheduledForDeletion(host));
    // A title factory is installed, yet a previous scene takes precedence and no title is made.
    EXPECT_TRUE(g_titleLog.empty());
    // The rest of the script does not run: nothing is opened over a screen that goes.
    EXPECT_EQ(manager.GetScenes().size(), 2u);
    EXPECT_TRUE(conductor->GetRunQueue().IsEmpty());

    // The scenario screen is deleted at the end of the frame; it owns nothing of the fixture.
    conductor->SetScreen(&screen);
    // The conductor has been moved off the host just before, because this frame deletes the host
    // and would leave it with a dangling screen.
    SceneFrame();
    EXPECT_FALSE(manager.IsRegistered(host));
    host = nullptr;
}

TEST_F(StoryCommands, ScenarioEndWithoutAPreviousSceneOpensANewTitle) {
    // Without a title screen to go to, the scenario screen stays.
    EXPECT_EQ(Exec("scenarioEnd"), Scenario::StatePlaying);
    EXPECT_EQ(manager.GetCurrentScene(), host);
    EXPECT_FALSE(manager.IsScheduledForDeletion(host));

    // The same command is run again with a factory in place. It returns StatePlaying both times,
    // so the current scene is what tells the outcomes apart.
    Scene::SetTitleSceneFactory(&MakeTitle);
    EXPECT_EQ(Exec("scenarioEnd"), Scenario::StatePlaying);
    Scene* title = manager.GetCurrentScene();
    ASSERT_NE(title, host);
    // The sub-screens point back to the host, but the title must not, since the host is about to
    // be deleted.
    EXPECT_EQ(title->GetPrevScene(), nullptr);
    EXPECT_EQ(g_titleLog, (Log{"title.Enter"}));
    EXPECT_TRUE(HasCapture(title));
    EXPECT_TRUE(manager.IsScheduledForDeletion(host));
}

TEST_F(StoryCommands, OnAHostThatIsNoSceneTheCommandsDoNothing) {
    LoadSounds();
    // Attributes that would open each screen on the real host, so that doing nothing can be put
    // down to the screen passed in.
    const std::pair<const char*, Attributes> commands[] = {
        {"scenarioEnd", {}},          {"asksave", {}},     {"calendar", {{"day", "1"}}},
        {"map", MapAttributes()},     {"movie", {{"file", "op"}}}, {"ending", {{"name", "ベルナ真"}}},
    };
    for (const auto& [keyword, attributes] : commands) {
        SCOPED_TRACE(keyword);
        Scenario::Element element(keyword);
        element.attributes = attributes;
        // The fixture's plain scenario screen.
        EXPECT_EQ(conductor->GetExecutor().Find(keyword)->Execute(&screen, &element), Scenario::StatePlaying);
        // No screen at all is refused in the same way as a screen that is not a scene.
        EXPECT_EQ(conductor->GetExecutor().Find(keyword)->Execute(nullptr, &element), Scenario::StatePlaying);
    }
    EXPECT_EQ(manager.GetScenes(), std::vector<Scene*>{host});
    EXPECT_EQ(soundManager->FadeCount(), 0u);
}

}  // namespace
}  // namespace scenetest
