// The backlog screen over a real scenario screen, run by the engine scene manager (so the
// monologue viewer and the yes/no box are the modal overlay) with the manual clock: opening it
// from the scenario menu on the embossed picture, paging with four, five and ten pages, what a
// row shows for each kind of speaker, the buttons matched by their prefix, the voice replay,
// the viewer freezing the screen, the jump back and a jump whose state cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundFixture.h"
#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioConductor.h"
#include "constants/SystemSounds.h"
#include "control/Button.h"
#include "control/MessageBoxDialog.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/io_test_support.h"
#include "parts/BoardImages.h"
#include "parts/ColorBoard.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/backlog/HistoryViewControler.h"
#include "scenes/backlog/HistoryWordsParts.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/StoryHostScene.h"
#include "support/demo_game.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/HistoryMonologueTextBox.h"
#include "variable/Preference.h"
#include "support/edges.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using IO::SaveManager;
using Scenes::HistoryScene;
using Scenes::HistoryWordsParts;
using Scenes::ScenarioScene;

const std::string kPages =
    "<name value=\"ザルファ\">\n一ページ<pb>\n<name value=\"ザルファ\">\n二ページ<pb>\n"
    "<name value=\"ザルファ\">\n三ページ<pb>\n<name value=\"ザルファ\">\n四ページ<pb>\n";
constexpr const char* kVoice = "ZAL_0001";
constexpr const char* kOtherVoice = "ZAL_0002";

class HistoryTest : public StoryScreenTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.conductor = nullptr;
        UseOwnUserFolder();
        TextureArchive({{"texture/histry/histry_a00.png", controltest::SheetPng(1024, 592)},
                        {"texture/histry/histry_cyara0.png", controltest::SheetPng(784, 960)}});
        std::vector<rpdpack::Entry> sounds;
        for (const char* voice : {kVoice, kOtherVoice})
            sounds.push_back({std::string("sound/voice/") + platform::mbcs::ToLowerAscii(voice) + ".ogg",
                              soundtest::CachedOgg(1, 8000, 2000)});
        sounds.push_back({"sound/se/" + platform::mbcs::ToLowerAscii(Constants::SE_003) + ".ogg",
                          soundtest::CachedOgg(1, 8000, 100)});
        SoundArchive(sounds);
        Scripts({{"s", kPages}});

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        IO::test::SetBackSceneCounter(-1);
        engine = std::make_unique<Scenes::QuarnESceneManager>();
        SaveManager::InstallSceneBackHook(engine.get());
        story = scenetest::MakeScene<ScenarioScene>(engine.get());
        engine->SetCurrentScene(story);
        Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
        SceneFrame();  // the scenario screen's Load
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        engine.reset();
        SaveManager::InstallSceneBackHook(nullptr);
        SaveManager::ClearBackScenes();
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    void StartScript() {
        ASSERT_NE(story->conductor, nullptr);
        story->conductor->Start("s");
        WaitForPage();
    }
    // The backlog opened from the scenario menu and loaded.
    HistoryScene* OpenHistory() {
        Control::Button button;
        button.SetCommandName("History");
        story->OnControlEvent(&button, 1);
        auto* history = dynamic_cast<HistoryScene*>(engine->GetCurrentScene());
        if (!history) return nullptr;
        SceneFrame();  // its Load
        // The scenario screen's picture fades out over it first, taking every click meanwhile.
        for (int i = 0; i < 40 && Scenes::Scene::IsPrevSceneFading(history); ++i) SceneFrame();
        return history;
    }
    // n lines "p0" .. of one speaker, after whatever the log holds.
    void LogLines(int n, const std::string& voice = "") {
        for (int i = 0; i < n; ++i) backlog->AddLog("p" + std::to_string(i), voice, "ザルファ", "s", i);
    }
    // The page texts of the four rows, "-" for an empty row.
    static std::string Shown(HistoryScene* history) {
        std::string shown;
        for (const auto& owned : history->GetRows()) {
            HistoryWordsParts* row = owned.get();
            if (!shown.empty()) shown += ' ';
            shown += row->GetMessage().text.empty() ? "-" : row->GetMessage().text;
        }
        return shown;
    }
    // A real click on a button: pointed at, pressed and released, confirmed a frame later.
    void ClickOn(const Control::Button* button) {
        ASSERT_NE(button, nullptr);
        const platform::Point at = button->GetPosition();
        PointAt(at.x + button->GetOffsetX() + button->GetWidth() / 2, at.y + button->GetOffsetY() + button->GetHeight() / 2);
        SceneFrame();
        Click();
        SceneFrame();
        SceneFrame();
    }
    Parts::Object* Overlay() { return Scenes::QuarnESceneManager::GetModalOverlay(); }
};

TEST_F(HistoryTest, OpensOverTheScenarioScreenOnItsEmbossedPicture) {
    LogLines(2);
    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetPrevScene(), story);
    EXPECT_EQ(history->JumpedBack(), 0);

    // The relief is the first object of layer 0, under the half-transparent panel.
    const auto& background = history->GetObjectManager().GetLayer(0);
    ASSERT_EQ(background.size(), 2u);
    auto* relief = dynamic_cast<Parts::BoardImages*>(background[0]);
    ASSERT_NE(relief, nullptr);
    EXPECT_EQ(relief->GetName(), HistoryScene::EmbossName);
    ASSERT_NE(relief->GetBoard(), nullptr);
    auto* panel = dynamic_cast<Parts::ColorBoard*>(background[1]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAlpha(), 128);
    EXPECT_EQ(panel->GetX(), 108);

    // A captured picture is opaque: every written texel is grey at half alpha.
    const std::vector<std::uint8_t> texels = relief->GetBoard()->texture->texture->ReadTexels();
    for (int y : {1, 100, 574})
        for (int x : {1, 500, 1022}) {
            const std::uint8_t* t = &texels[(std::size_t(y) * 1024 + x) * 4];
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(t[0], t[1]);
            EXPECT_EQ(t[1], t[2]);
            EXPECT_EQ(t[3], 127);
        }

    // Fourteen pictures and five buttons on layer 18; two lines need no scroll bar.
    EXPECT_EQ(history->GetObjectManager().GetLayer(18).size(), 19u);
    EXPECT_FALSE(history->HasScrollBar());
    for (const char* name : {"Return", "Prev", "PagePrev", "Next", "PageNext"}) {
        SCOPED_TRACE(name);
        Control::Button* button = history->FindButton(name);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetNormalImage(), nullptr);
        EXPECT_EQ(button->GetCurrentImage(), button->GetNormalImage());
    }
    EXPECT_EQ(history->FindButton("Return")->GetClickSound(), Constants::SE_003);

    // Return: the scenario screen is current again and the backlog goes at the end of the frame.
    ClickOn(history->FindButton("Return"));
    EXPECT_EQ(engine->GetCurrentScene(), story);
    EXPECT_FALSE(Registered(history));
}

TEST_F(HistoryTest, PagingWithFourFiveAndTenLines) {
    struct Step {
        const char* button;  // null: the scroll bar dragged to `to`
        int to;
        const char* shown;
    };
    struct Case {
        int lines;
        const char* shown;  // at Load
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {3, "p0 p1 p2 -", {{"Prev", 0, "p0 p1 p2 -"}, {"Next", 0, "p0 p1 p2 -"},
                           {"PagePrev", 0, "p0 p1 p2 -"}, {"PageNext", 0, "p0 p1 p2 -"}}},
        {4, "p0 p1 p2 p3", {{"Prev", 0, "p0 p1 p2 p3"}, {"Next", 0, "p0 p1 p2 p3"},
                            {"PagePrev", 0, "p0 p1 p2 p3"}, {"PageNext", 0, "p0 p1 p2 p3"}}},
        {5, "p1 p2 p3 p4", {{"Next", 0, "p1 p2 p3 p4"}, {"PagePrev", 0, "p0 p1 p2 p3"},
                            {"Prev", 0, "p0 p1 p2 p3"}, {"Next", 0, "p1 p2 p3 p4"},
                            {nullptr, 0, "p0 p1 p2 p3"}, {"PageNext", 0, "p1 p2 p3 p4"}}},
        {10, "p6 p7 p8 p9", {{"Next", 0, "p6 p7 p8 p9"},     {"PageNext", 0, "p6 p7 p8 p9"},
                             {"PagePrev", 0, "p2 p3 p4 p5"}, {"PagePrev", 0, "p0 p1 p2 p3"},
                             {"PagePrev", 0, "p0 p1 p2 p3"}, {"PageNext", 0, "p4 p5 p6 p7"},
                             {"PageNext", 0, "p6 p7 p8 p9"}, {"Prev", 0, "p5 p6 p7 p8"},
                             {"Prev", 0, "p4 p5 p6 p7"},     {"Next", 0, "p5 p6 p7 p8"},
                             {nullptr, 2, "p2 p3 p4 p5"},    {nullptr, 99, "p6 p7 p8 p9"},
                             {nullptr, 0, "p0 p1 p2 p3"},    {"Prev", 0, "p0 p1 p2 p3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        backlog->Clear();
        LogLines(c.lines);
        HistoryScene* history = OpenHistory();
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(Shown(history), c.shown);
        const int steps = c.lines - 4;
        ASSERT_EQ(history->HasScrollBar(), steps > 0);
        if (steps > 0) {
            EXPECT_EQ(history->GetScrollBar().GetSteps(), steps);
            EXPECT_EQ(history->GetScrollBar().GetValue(), steps);  // the newest page
        }
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.button ? s.button : "ScrollBar");
            if (s.button) {
                history->OnControlEvent(history->FindButton(s.button), 1);
            } else {
                history->GetScrollBar().SetValue(s.to);
                history->OnControlEvent(&history->GetScrollBar(), 4);
            }
            EXPECT_EQ(Shown(history), s.shown);
            // Rows stand in their slots, their buttons with them.
            for (int i = 0; i < 4; ++i) {
                HistoryWordsParts* row = history->GetRows()[static_cast<std::size_t>(i)].get();
                EXPECT_EQ(row->GetY(), 130 * i);
                if (row->GetJumpButton()) {
                    EXPECT_EQ(row->GetJumpButton()->GetPosition().y, 130 * i + 37);
                }
            }
            // The thumb, where the log has one, follows every kind of paging at the next update.
            SceneFrame();
            if (history->HasScrollBar()) {
                EXPECT_EQ(history->GetScrollBar().GetValue(), history->GetController().GetFirst());
            }
        }
        // A real click on "Prev" pages too.
        if (c.lines == 10) {
            history->OnControlEvent(history->FindButton("PageNext"), 1);
            ClickOn(history->FindButton("Prev"));
            EXPECT_EQ(Shown(history), "p3 p4 p5 p6");
        }
        RightClick();
        SceneFrame();
        EXPECT_EQ(engine->GetCurrentScene(), story);
        EXPECT_FALSE(Registered(history));
    }
}

TEST_F(HistoryTest, ARowShowsWhatItsSpeakerCallsFor) {
    preference->SetGivenName("ミカ");
    struct Case {
        const char* speaker;
        const char* voice;
        int plate;         // 0: no plate
        const char* name;  // the name shown
        bool pageButtons;  // voice (when a voice is given) and jump buttons
        int listButtons;   // monologue button or marker
    };
    const Case cases[] = {
        {"ミカ__heroine__", kVoice, 1, "ミカ", true, 0},
        {"ミカ", "", 1, "ミカ", true, 0},
        {"ザルファ", kVoice, 2, "ザルファ", true, 0},
        {"ヴォルコ", "", 9, "ヴォルコ", true, 0},
        {"ファリエ", "", 10, "ファリエ", true, 0},
        {"通行人", kVoice, 11, "通行人", true, 0},
        {"", "", 11, "", true, 0},
        {"monologue", "", 0, "", false, 1},
        {"sceneback", "no_data", 0, "", false, 1},
    };
    for (const Case& c : cases) backlog->AddLog("text", c.voice, c.speaker, "s", 1);
    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.speaker);
        history->GetController().ShowFrom(history->GetRows(), i);
        const int first = history->GetController().GetFirst();
        HistoryWordsParts* row = history->GetRows()[static_cast<std::size_t>(i - first)].get();
        EXPECT_EQ(row->GetPlate(), c.plate);
        EXPECT_EQ(row->GetSpeakerName().text, c.name);
        EXPECT_EQ(row->GetMessage().text, c.pageButtons ? "text" : "");
        // A plate with its two ornaments, and ten pieces around a name.
        const std::size_t pieces = (c.plate ? 3u : 0u) + (*c.name ? 10u : 0u);
        EXPECT_EQ(row->GetBoards().size(), pieces);
        EXPECT_EQ(row->GetVoiceButton() != nullptr, c.pageButtons && *c.voice);
        EXPECT_EQ(row->GetJumpButton() != nullptr, c.pageButtons);
        if (row->GetJumpButton()) {
            EXPECT_EQ(row->GetJumpButton()->GetName(), "SceneBack/" + std::to_string(i));
            EXPECT_EQ(row->GetJumpButton()->GetClickSound(), Constants::SE_003);
            EXPECT_EQ(row->GetEntryIndex(), i);
        }
        if (row->GetVoiceButton()) {
            EXPECT_EQ(row->GetVoiceButton()->GetName(), std::string("Voice/") + c.voice);
        }
        ASSERT_EQ(row->GetButtons().size(), static_cast<std::size_t>(c.listButtons));
        if (c.listButtons) {
            const Control::Button* wide = row->GetButtons()[0].get();
            EXPECT_EQ(wide->GetWidth(), 824);
            EXPECT_EQ(wide->GetOffsetY(), row->GetY());  // drawn in its slot before the next update
            const bool marker = std::string(c.speaker) == "sceneback";
            EXPECT_EQ(wide->GetPassive(), marker ? 1 : 0);
            EXPECT_EQ(wide->GetListeners().empty(), marker);
            EXPECT_EQ(wide->GetName(), marker ? "_sceneback_" : "Monologue/text\n");
        }
    }
}

TEST_F(HistoryTest, AMonologueOpensTheViewerWhateverItsTextHolds) {
    // Text that holds the other buttons' words and a "/" after the first.
    const std::string text = "Voice/SceneBack/3 それと<br>a/b";
    backlog->AddLog(text, "", "monologue", "s", 1);
    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    HistoryWordsParts* row = history->GetRows()[0].get();
    ASSERT_EQ(row->GetButtons().size(), 1u);
    EXPECT_EQ(row->GetVoiceButton(), nullptr);

    ClickOn(row->GetButtons()[0].get());
    auto* viewer = dynamic_cast<Parts::HistoryMonologueTextBox*>(Overlay());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetMessage().text, "Voice/SceneBack/3 それと<br>a/b");
    EXPECT_FALSE(Loaded(Audio::SoundManager::Voice, "Voice/SceneBack/3 それと<br>a/b\n"));
    EXPECT_EQ(backlog->GetCount(), 1);  // no jump back was made

    // The screen is frozen under the viewer: a right click does not close it.
    RightClick();
    SceneFrame();
    EXPECT_EQ(engine->GetCurrentScene(), history);
    EXPECT_EQ(Overlay(), viewer);
    // A left click closes the viewer (it deletes itself); the screen runs again.
    Click();
    SceneFrame();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(engine->GetCurrentScene(), history);
    RightClick();
    SceneFrame();
    EXPECT_EQ(engine->GetCurrentScene(), story);
}

TEST_F(HistoryTest, AVoiceReplaysOnTheVoiceChannelAndFadesWhenTheScreenGoes) {
    LogLines(1, kVoice);
    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    // A voice already there stops and goes first.
    ASSERT_EQ(soundManager->LoadSound(Audio::SoundManager::Voice, kOtherVoice, kOtherVoice), 1);
    soundManager->PlaySound(Audio::SoundManager::Voice, kOtherVoice);
    ClickOn(history->GetRows()[0]->GetVoiceButton());
    EXPECT_FALSE(Loaded(Audio::SoundManager::Voice, kOtherVoice));
    EXPECT_TRUE(Playing(Audio::SoundManager::Voice, kVoice));
    {
        Audio::SoundManager::Locked held = soundManager->Lock();
        Audio::Sound* voice = held.FindSound(Audio::SoundManager::Voice, kVoice);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->looping, 0);
        EXPECT_EQ(voice->playCount, 1);
    }
    // Leaving fades the replayed voice out.
    history->OnControlEvent(history->FindButton("Return"), 1);
    SceneFrame();
    EXPECT_FALSE(Registered(history));
    EXPECT_GT(soundManager->FadeCount(), 0u);
    soundTimers->Tick();
    soundTimers->Tick();
    EXPECT_FALSE(Playing(Audio::SoundManager::Voice, kVoice));
}

TEST_F(HistoryTest, EachRowsButtonsAnswerWithinTheirEdgesOnly) {
    // Three pages with a voice and a monologue: row i's voice button [744, 808) x [130 i + 37,
    // 130 i + 61), its jump button [827, 939) x the same rows, the monologue's [117, 941) x
    // [130 i + 67, 130 i + 155). The pixel just inside each edge hits, the one just outside not.
    LogLines(3, kVoice);
    backlog->AddLog("独り言", "", "monologue", "s", 9);
    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    struct Box {
        const Control::Button* button;
        int left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 3; ++i) {
        const HistoryWordsParts* row = history->GetRows()[static_cast<std::size_t>(i)].get();
        boxes.push_back({row->GetVoiceButton(), 744, 130 * i + 37, 808, 130 * i + 61});
        boxes.push_back({row->GetJumpButton(), 827, 130 * i + 37, 939, 130 * i + 61});
    }
    ASSERT_EQ(history->GetRows()[3]->GetButtons().size(), 1u);
    boxes.push_back({history->GetRows()[3]->GetButtons()[0].get(), 117, 130 * 3 + 67, 941, 130 * 3 + 155});
    for (const Box& b : boxes) {
        ASSERT_NE(b.button, nullptr);
        SCOPED_TRACE(b.button->GetName());
        const std::vector<testsupport::EdgeProbe> points = testsupport::EdgeProbes(b.left, b.top, b.right, b.bottom);
        for (const auto& p : points) EXPECT_EQ(b.button->HitTest({p.x, p.y}), p.inside) << p.x << "," << p.y;
    }
}

TEST_F(HistoryTest, AJumpBackRestoresTheLoggedPageAndLeavesAMarker) {
    StartScript();
    NextPage();
    NextPage();  // the third page waits; three pages logged, each with its state
    ASSERT_EQ(backlog->GetCount(), 3);
    ASSERT_EQ(IO::SaveManager::Progress().BackSceneCounter(), 2);
    ASSERT_NE(story->dialogueTextBox->GetMessage().text.find("三ページ"), std::string::npos);

    HistoryScene* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    // Each page but the first begins with the line break after its name line.
    EXPECT_EQ(Shown(history), "一ページ <br>二ページ <br>三ページ -");
    ClickOn(history->GetRows()[0]->GetJumpButton());
    // Closed in the frame of the jump: the scenario screen is current and the backlog is gone.
    EXPECT_EQ(engine->GetCurrentScene(), story);
    EXPECT_FALSE(Registered(history));
    WaitForPage();
    EXPECT_NE(story->dialogueTextBox->GetMessage().text.find("一ページ"), std::string::npos)
        << story->dialogueTextBox->GetMessage().text;

    // The old lines stay, then the marker with a state of its own.
    ASSERT_GE(backlog->GetCount(), 4);
    EXPECT_EQ(backlog->GetLogEntry(3)->speaker, "sceneback");
    EXPECT_GE(IO::SaveManager::Progress().BackSceneCounter(), 3);
    EXPECT_TRUE(fs::exists(userDisk / "SceneBack" / "03.hlc"));

    history = OpenHistory();
    ASSERT_NE(history, nullptr);
    history->GetController().ShowFrom(history->GetRows(), 0);
    HistoryWordsParts* marker = history->GetRows()[3].get();
    ASSERT_EQ(marker->GetButtons().size(), 1u);
    EXPECT_EQ(marker->GetButtons()[0]->GetName(), "_sceneback_");
    EXPECT_EQ(marker->GetJumpButton(), nullptr);
    EXPECT_EQ(history->GetRows()[0]->GetMessage().text, "一ページ");
    EXPECT_EQ(history->GetRows()[2]->GetMessage().text, "<br>三ページ");
}

TEST_F(HistoryTest, AJumpBackWhoseStateCannotBeReadChangesNothingAndSaysSo) {
    StartScript();
    NextPage();  // the second page waits
    ASSERT_EQ(backlog->GetCount(), 2);
    const int states = IO::SaveManager::Progress().BackSceneCounter();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty: no file
    };
    const Case cases[] = {{"missing", {}}, {"garbage", std::vector<std::uint8_t>(64, 0x5A)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path state = userDisk / "SceneBack" / "00.hlc";
        fs::remove(state);
        if (!c.bytes.empty())
            std::ofstream(state, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        HistoryScene* history = OpenHistory();
        ASSERT_NE(history, nullptr);
        ClickOn(history->GetRows()[0]->GetJumpButton());
        auto* box = dynamic_cast<Parts::MessageBoxDialog*>(Overlay());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetId(), HistoryScene::JumpFailedId);
        // Still on the backlog, with nothing logged or written.
        EXPECT_EQ(engine->GetCurrentScene(), history);
        EXPECT_EQ(backlog->GetCount(), 2);
        EXPECT_EQ(IO::SaveManager::Progress().BackSceneCounter(), states);
        EXPECT_NE(story->dialogueTextBox->GetMessage().text.find("二ページ"), std::string::npos);
        EXPECT_NE(Scenes::QuarnESceneManager::ClearModalOverlay(box), nullptr);  // closed and deleted
        history->OnControlEvent(history->FindButton("Return"), 1);
        SceneFrame();
        EXPECT_EQ(engine->GetCurrentScene(), story);
    }
}

// The demo game's sheets hold every cell the screen and its rows cut.
class HistoryDemo : public testsupport::DemoGameTest<gltest::GlFixture> {};

TEST_F(HistoryDemo, EveryCellOfTheScreenAndItsRowsIsThere) {
    History::BackLogger log;
    log.AddLog("p", kVoice, "ザルファ", "s", 0);
    log.AddLog("p", "", "monologue", "s", 1);
    log.AddLog("p", "", "sceneback", "s", 2);
    for (int i = 0; i < 3; ++i) log.AddLog("p", "", "通行人", "s", 3 + i);
    Scenes::SceneManager manager;
    auto* history = scenetest::MakeScene<HistoryScene>(&manager);
    history->Load();
    for (Parts::Object* object : history->GetObjectManager().GetLayer(18)) {
        if (auto* image = dynamic_cast<Parts::BoardImages*>(object)) {
            EXPECT_NE(image->GetBoard(), nullptr);
        }
        if (auto* button = dynamic_cast<Control::Button*>(object)) {
            SCOPED_TRACE(button->GetName());
            EXPECT_NE(button->GetNormalImage(), nullptr);
            EXPECT_NE(button->GetHoverImage(), nullptr);
            EXPECT_NE(button->GetPressedImage(), nullptr);
        }
    }
    EXPECT_NE(history->GetScrollBar().GetTrack(), nullptr);
    EXPECT_NE(history->GetScrollBar().GetThumb(), nullptr);
    auto& rows = history->GetRows();
    auto expectWhole = [](const Control::Button* button) {
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetNormalImage(), nullptr);
        EXPECT_NE(button->GetHoverImage(), nullptr);
        EXPECT_NE(button->GetPressedImage(), nullptr);
    };
    history->GetController().ShowFrom(rows, 0);
    EXPECT_EQ(rows[0]->GetBoards().size(), 13u);  // every piece of plate and name cut
    expectWhole(rows[0]->GetVoiceButton());
    expectWhole(rows[0]->GetJumpButton());
    expectWhole(rows[1]->GetButtons().at(0).get());
    expectWhole(rows[2]->GetButtons().at(0).get());
    // Every plate of the plate sheet.
    for (const char* speaker : {"ザルファ", "オルグ", "ミルネ", "ルペト", "ドゥラン", "ベルナ", "ケスタ", "ヴォルコ",
                                "ファリエ", "x__heroine__", "誰か"}) {
        History::BackLogger::LogEntry entry;
        entry.speaker = speaker;
        entry.message = "p";
        rows[3]->SetEntry(&entry, 0);
        ASSERT_GE(rows[3]->GetBoards().size(), 3u) << speaker;
        EXPECT_NE(rows[3]->GetBoards()[0].get(), nullptr) << speaker;
    }
    manager.Shutdown();
}

}  // namespace
}  // namespace scenetest
