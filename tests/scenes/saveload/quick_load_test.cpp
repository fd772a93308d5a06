// The quick-load screen over a real scenario screen, run by the engine scene manager (so the
// yes/no box is the modal overlay) with the manual clock: rows numbered from the ring position
// and drawn from the right cells, scrolling by buttons and the scroll bar, a quick save loaded
// back into the same scenario screen with the script on the saved page, LoadGame without a
// scenario screen behind, the loads that cannot be made, the ring read only when the rows change,
// leaving by right click and going to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "conductor/ConductorFixture.h"
#include "conductor/ScenarioConductor.h"
#include "control/Button.h"
#include "control/ControlInput.h"
#include "control/MessageBoxDialog.h"
#include "effect/EffectManager.h"
#include "history/BackLogger.h"
#include "io/Invert.h"
#include "io/io_test_support.h"
#include "parts/BoardOps.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "rpdpack/rpdpack.h"
#include "scenes/QuarnESceneManager.h"
#include "scenes/saveload/QuickLoadPlayData.h"
#include "scenes/saveload/QuickLoadScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/save_progress_test_hooks.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/StoryHostScene.h"
#include "support/demo_game.h"
#include "textbox/DialogueTextBox.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using IO::SaveManager;
using Scenes::QuickLoadPlayData;
using Scenes::QuickLoadScene;
using Scenes::ScenarioScene;

// Every page names its speaker, so every page is a line a save resumes at.
const std::string kPages =
    "<name value=\"ミカ\">\n一ページ<pb>\n<name value=\"ミカ\">\n二ページ<pb>\n"
    "<name value=\"ミカ\">\n三ページ<pb>\n<name value=\"ミカ\">\n四ページ<pb>\n";

// The colour a row's board shows in the middle of its top row but one when it is cut at the cell.
std::uint32_t CellColour(int cellX, int cellY) { return controltest::SheetTexel(cellX + 8, cellY + 1) & 0xFFFFFF; }

class QuickLoadTest : public StoryScreenTest {
protected:
    void SetUp() override {
        ConductorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conductor.reset();
        screen.conductor = nullptr;
        UseOwnUserFolder();
        TextureArchive({{"texture/quickload/quick_load_a00.png", controltest::SheetPng(512, 816)}});
        Scripts({{"s", kPages}});

        effects = std::make_unique<Effect::EffectManager>();
        backlog = std::make_unique<History::BackLogger>();
        IO::test::SetBackSceneCounter(-1);
        IO::test::SetLastSavedSlot(-1);
        IO::test::SetNextQuickSlot(SaveManager::FirstQuickSlot);
        engine = std::make_unique<Scenes::QuarnESceneManager>();
        SaveManager::InstallSceneBackHook(engine.get());
        previousTitleFactory = Scenes::Scene::GetTitleSceneFactory();
        g_log = &log;
        Scenes::Scene::SetTitleSceneFactory(
            [](Scenes::SceneManager* manager) -> std::unique_ptr<Scenes::Scene> { return std::make_unique<RecordingScene>(manager, "title", g_log); });
        story = scenetest::MakeScene<ScenarioScene>(engine.get());
        engine->SetCurrentScene(story);
        Parts::ObjectManager::SetCurrent(&story->GetObjectManager());
    }
    void TearDown() override {
        if (engine) engine->Shutdown();
        engine.reset();
        Scenes::Scene::SetTitleSceneFactory(previousTitleFactory);
        g_log = nullptr;
        SaveManager::InstallSceneBackHook(nullptr);
        IO::test::SetBackSceneCounter(-1);
        IO::test::SetNextQuickSlot(SaveManager::FirstQuickSlot);
        IO::test::SetLastSavedSlot(-1);
        if (soundManager) soundManager->ClearAll();
        effects.reset();
        backlog.reset();
        Parts::ObjectManager::SetCurrent(objects.get());
        env.reset();
        ConductorTest::TearDown();
    }

    void StartScript() {
        SceneFrame();  // the pending Load
        ASSERT_NE(story->conductor, nullptr);
        story->conductor->Start("s");
        WaitForPage();
    }
    // The quick-load screen opened from the scenario screen's button and loaded.
    QuickLoadScene* OpenQuickLoad() {
        Control::Button qload;
        qload.SetCommandName("QLoad");
        story->OnControlEvent(&qload, 1);
        auto* quick = dynamic_cast<QuickLoadScene*>(engine->GetCurrentScene());
        if (quick) SceneFrame();  // its Load
        return quick;
    }
    // A quick save whose header says day, date and time (the rest of the file is left out: only
    // the header is read to show a row).
    void WriteHeader(int slot, int day, int date, int time) {
        SaveManager::Data header;
        header.day = day;
        header.date = date;
        header.time = time;
        platform::Archive archive;
        header.Serialize(archive);
        std::vector<std::uint8_t> bytes = archive.TakeBytes();
        InvertBytes(bytes.data(), bytes.size());
        WriteDisk(SaveManager::SlotFileName(slot), bytes);
    }
    void WriteDisk(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(userDisk);
        std::ofstream(userDisk / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // What a row shows, read back from its picture: "NNN D YYYY/MM/DD HH:MM".
    std::string RowText(QuickLoadPlayData* row) {
        QuickLoadPlayData::SetRowAlpha(row, 255);
        BeginFrame();
        row->Draw();
        EndFrame(false);
        auto digitAt = [&](int x, int y, bool rowNumber) -> char {
            static const int numberCells[10][2] = {{344, 130}, {360, 130}, {376, 130}, {392, 130}, {408, 130},
                                                   {424, 130}, {440, 130}, {456, 130}, {224, 154}, {240, 154}};
            const std::uint32_t seen = Pixel(x + 8, row->GetY() + y + 1);
            for (int d = 0; d < 10; ++d) {
                const std::uint32_t want = rowNumber ? CellColour(numberCells[d][0], numberCells[d][1])
                                                     : CellColour(128 + 16 * d, 176);
                if (seen == want) return static_cast<char>('0' + d);
            }
            return '?';
        };
        std::string text;
        for (int x : {529, 541, 553}) text += digitAt(x, 81, true);
        text += ' ';
        text += digitAt(675, 82, false);
        text += ' ';
        for (int x : {768, 780, 792, 804}) text += digitAt(x, 82, false);
        text += '/';
        for (int x : {822, 834}) text += digitAt(x, 82, false);
        text += '/';
        for (int x : {854, 866}) text += digitAt(x, 82, false);
        text += ' ';
        for (int x : {881, 893}) text += digitAt(x, 82, false);
        text += ':';
        for (int x : {908, 920}) text += digitAt(x, 82, false);
        return text;
    }
    std::string RowNumbers(QuickLoadScene* quick) {
        std::string numbers;
        for (QuickLoadPlayData* row : quick->GetRows()) numbers += RowText(row).substr(0, 3) + " ";
        return numbers;
    }
    Parts::MessageBoxDialog* Box() {
        return dynamic_cast<Parts::MessageBoxDialog*>(Scenes::QuarnESceneManager::GetModalOverlay());
    }
    void CloseBox() {
        Parts::MessageBoxDialog* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_NE(Scenes::QuarnESceneManager::ClearModalOverlay(box), nullptr);  // closed and deleted
    }
    int ScenarioScreens() const {
        int n = 0;
        for (Scenes::Scene* scene : engine->GetScenes()) n += dynamic_cast<ScenarioScene*>(scene) != nullptr;
        return n;
    }

    static Log* g_log;
    Scenes::Scene::SceneFactory previousTitleFactory = nullptr;
    Log log;
};

Log* QuickLoadTest::g_log = nullptr;

TEST_F(QuickLoadTest, RowsAreNumberedFromTheRingPositionWithTheNewestInView) {
    StartScript();
    struct Case {
        int nextQuickSlot;
        int scroll;
        const char* numbers;
    };
    const Case cases[] = {
        {100, 0, "001 002 003 004 005 006 007 008 "},  // no quick save yet
        {108, 0, "001 002 003 004 005 006 007 008 "},
        {120, 12, "013 014 015 016 017 018 019 020 "},  // the newest in the bottom row
        {103, 0, "001 002 003 004 005 006 007 008 "},   // wrapped: the newest at the top
        {199, 91, "092 093 094 095 096 097 098 099 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextQuickSlot);
        IO::test::SetNextQuickSlot(c.nextQuickSlot);
        QuickLoadScene* quick = OpenQuickLoad();
        ASSERT_NE(quick, nullptr);
        EXPECT_EQ(quick->GetPrevScene(), story);
        EXPECT_EQ(quick->GetScroll(), c.scroll);
        EXPECT_EQ(quick->GetScrollBar().GetValue(), c.scroll);
        EXPECT_EQ(RowNumbers(quick), c.numbers);
        // Back to the scenario screen for the next case.
        quick->OnControlEvent(quick->FindButton("Return"), 1);
        SceneFrame();
        EXPECT_EQ(engine->GetCurrentScene(), story);
        EXPECT_FALSE(Registered(quick));
    }
}

TEST_F(QuickLoadTest, RowsShowTheHeaderAndAnythingUnreadableOrOutOfRangeAsEmpty) {
    StartScript();
    IO::test::SetNextQuickSlot(106);
    WriteHeader(100, 12, 20260309, 905);        // March; 9:05
    WriteHeader(101, 3, 19991231, 59);          // 0:59
    WriteHeader(102, -3, 20261340, 2575);       // no such day, month or hour
    WriteHeader(103, 7, -20260309, -5);         // negative
    WriteDisk(SaveManager::SlotFileName(104), {1, 2});  // cut short inside the header
    // 105: no file.
    QuickLoadScene* quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    const char* const expected[] = {
        "001 2 2026/03/09 09:05", "002 3 1999/12/31 00:59", "003 0 0000/00/00 00:00",
        "004 7 0000/00/00 00:00", "005 0 0000/00/00 00:00", "006 0 0000/00/00 00:00",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RowText(quick->GetRows()[i]), expected[i]) << "row " << i;
    // Nothing was deleted for being unreadable.
    EXPECT_TRUE(fs::exists(userDisk / SaveManager::SlotFileName(104)));
}

TEST_F(QuickLoadTest, ButtonsAndTheScrollBarScrollWithinTheRing) {
    StartScript();
    QuickLoadScene* quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    struct Step {
        const char* button;  // null: the scroll bar moved to `to`
        int to;
        int scroll;
    };
    const Step steps[] = {
        {"Prev", 0, 0},      {"PagePrev", 0, 0},  {"Next", 0, 1},      {"PageNext", 0, 9},
        {nullptr, 90, 90},   {"PageNext", 0, 92}, {"Next", 0, 92},     {"PagePrev", 0, 84},
        {"Prev", 0, 83},     {nullptr, 3, 3},     {"PagePrev", 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button ? s.button : "ScrollBar");
        if (s.button) {
            quick->OnControlEvent(quick->FindButton(s.button), 1);
        } else {
            quick->GetScrollBar().SetValue(s.to);
            quick->OnControlEvent(&quick->GetScrollBar(), 4);
        }
        EXPECT_EQ(quick->GetScroll(), s.scroll);
        EXPECT_EQ(quick->GetScrollBar().GetValue(), s.scroll);
    }
    EXPECT_EQ(RowNumbers(quick), "001 002 003 004 005 006 007 008 ");
    quick->OnControlEvent(quick->FindButton("PageNext"), 1);
    EXPECT_EQ(RowText(quick->GetRows()[7]), "016 0 0000/00/00 00:00");

    // A real click on "Next": the screen updates its own buttons (no layer holds them).
    Control::Button* next = quick->FindButton("Next");
    PointAt(next->GetX() + 5, next->GetY() + 5);
    SceneFrame();
    Click();
    SceneFrame();
    SceneFrame();
    EXPECT_EQ(quick->GetScroll(), 9);
}

TEST_F(QuickLoadTest, TheRingIsReadWhenTheRowsChangeNotEveryFrame) {
    StartScript();
    QuickLoadScene* quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    std::vector<std::vector<Drawing::TextureBoard*>> before;
    for (QuickLoadPlayData* row : quick->GetRows()) before.push_back(row->GetDataBoards());
    // A save appearing meanwhile shows only when the rows are filled again.
    WriteHeader(100, 5, 20260101, 1200);
    for (int i = 0; i < 5; ++i) SceneFrame();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(quick->GetRows()[i]->GetDataBoards(), before[i]);
    EXPECT_EQ(RowText(quick->GetRows()[0]), "001 0 0000/00/00 00:00");
    quick->OnControlEvent(quick->FindButton("Prev"), 1);
    EXPECT_EQ(RowText(quick->GetRows()[0]), "001 5 2026/01/01 12:00");
}

TEST_F(QuickLoadTest, AQuickSaveLoadsBackIntoTheSameScenarioScreenOnTheSavedPage) {
    StartScript();
    NextPage();  // the second page waits
    ASSERT_TRUE(SaveManager::SaveToSlot(IO::SaveManager::Progress().NextQuickSlot(), story));
    EXPECT_EQ(IO::SaveManager::Progress().NextQuickSlot(), 101);
    NextPage();  // the third
    story->conductor->mode = Scenario::ModeAuto;
    story->UpdateModeButtons();
    ASSERT_EQ(story->dialogueTextBox->GetAutoButton()->GetSelected(), 1);

    // With the screen fade on, the still of the scenario screen is the backdrop, not a fade that
    // would keep every click away.
    preference->ScreenFade = 1;
    QuickLoadScene* quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    EXPECT_NE(quick->GetBackdrop(), nullptr);
    EXPECT_EQ(quick->GetObjectManager().FindObject(19, Scenes::Scene::PrevSceneName), nullptr);
    EXPECT_EQ(RowText(quick->GetRows()[0]).substr(0, 5), "001 0");

    // The panel fades in: 0 in the first drawn frame, 8 more each frame, the panel board at most
    // half strength.
    EXPECT_EQ(quick->GetFadeAlpha(), 8);
    for (int i = 0; i < 40; ++i) SceneFrame();
    EXPECT_EQ(quick->GetFadeAlpha(), 255);
    EXPECT_EQ(Parts::BoardOps::Alpha(quick->GetPanel()), 128);

    // Pointing at an empty row shows the hand, a click on it asks nothing.
    PointAt(600, 43 * 1 + 90);
    Frame([&] { quick->Update(); });  // the cursor request, before the engine's cursor takes it
    EXPECT_EQ(Cursor(), Control::ControlInput::CursorHand);
    Click();
    SceneFrame();
    SceneFrame();
    EXPECT_EQ(Box(), nullptr);
    // Left of the hit rectangle the row does not react.
    PointAt(480, 90);
    Frame([&] { quick->Update(); });
    EXPECT_NE(Cursor(), Control::ControlInput::CursorHand);
    EXPECT_EQ(quick->GetRows()[0]->GetHoverState(), QuickLoadPlayData::Outside);
    // Row i reacts in [486, 958) x [43 i + 70, 43 i + 110): the pixel just inside each edge, and
    // none of the rows at the pixel just outside.
    for (int i = 0; i < 8; ++i) {
        const int top = 43 * i + 70, bottom = 43 * i + 110;
        const struct {
            int x, y;
            bool inside;
        } points[] = {
            {486, top + 20, true}, {485, top + 20, false}, {957, top + 20, true},    {958, top + 20, false},
            {700, top, true},      {700, top - 1, false},  {700, bottom - 1, true}, {700, bottom, false},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "row " << i << " at " << p.x << "," << p.y);
            PointAt(p.x, p.y);
            Frame([&] { quick->Update(); });
            for (int row = 0; row < 8; ++row)
                EXPECT_EQ(quick->GetRows()[row]->GetHoverState() != QuickLoadPlayData::Outside, p.inside && row == i) << row;
        }
    }

    // The first row holds the save: a click asks, yes loads.
    PointAt(600, 90);
    SceneFrame();
    Click();
    SceneFrame();
    SceneFrame();
    Parts::MessageBoxDialog* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), "0");
    EXPECT_EQ(box->GetListener(), static_cast<Parts::MessageBoxDialog::IMessageBoxListener*>(quick));
    CloseBox();
    quick->OnMessageBoxResult("0", 0);  // no: nothing
    EXPECT_EQ(engine->GetCurrentScene(), quick);
    quick->OnMessageBoxResult("0", 1);
    EXPECT_FALSE(Registered(quick));
    EXPECT_EQ(engine->GetCurrentScene(), story);
    EXPECT_EQ(ScenarioScreens(), 1);
    EXPECT_EQ(story->conductor->mode, Scenario::ModeNormal);
    EXPECT_EQ(story->dialogueTextBox->GetAutoButton()->GetSelected(), 0);
    EXPECT_EQ(story->dialogueTextBox->GetSkipButton()->GetSelected(), 0);
    EXPECT_TRUE(SoundPlaying("Ｓ_se_003"));

    // The script goes on from the saved page, logged afresh.
    WaitForPage();
    ASSERT_GE(backlog->GetCount(), 1);
    std::unique_ptr<History::BackLogger::LogEntry> entry = backlog->GetLogEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->message.rfind("二ページ", 0), 0u) << entry->message;
}

TEST_F(QuickLoadTest, LoadingWithoutAScenarioScreenBehindMakesOneLoadsItAndMakesItCurrent) {
    StartScript();
    NextPage();
    // A save slot whose thumbnail went away after it was saved.
    ASSERT_TRUE(SaveManager::CaptureThumbnail());
    ASSERT_TRUE(SaveManager::SaveToSlot(5, story));
    ASSERT_TRUE(fs::remove(userDisk / "05.hlci"));
    // The road to the title ends the scenario screen; the load screen stands alone.
    engine->ScheduleDelete(story);
    engine->ProcessDeletions();
    story = nullptr;
    auto* caller = scenetest::MakeScene<RecordingScene>(engine.get(), "load", &log);
    engine->ClearPendingLoads();
    engine->SetCurrentScene(caller);

    ASSERT_TRUE(QuickLoadScene::LoadGame(caller, 5));
    EXPECT_FALSE(Registered(caller));
    auto* fresh = dynamic_cast<ScenarioScene*>(engine->GetCurrentScene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetPrevScene(), nullptr);
    EXPECT_TRUE(engine->GetPendingLoads().empty());  // loaded once, at once
    ASSERT_NE(fresh->conductor, nullptr);
    EXPECT_EQ(ScenarioScreens(), 1);
    EXPECT_TRUE(fs::exists(userDisk / "05.hlc"));  // the missing picture deleted nothing

    story = fresh;
    WaitForPage();
    std::unique_ptr<History::BackLogger::LogEntry> entry = backlog->GetLogEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->message.rfind("二ページ", 0), 0u) << entry->message;
}

TEST_F(QuickLoadTest, ASlotThatCannotBeLoadedSwitchesNothingAndSaysSo) {
    StartScript();
    NextPage();
    ASSERT_TRUE(SaveManager::SaveToSlot(100, story));
    std::vector<std::uint8_t> good;
    {
        std::ifstream in(userDisk / "64.hlc", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 8u);
    std::vector<std::uint8_t> extra = good;
    extra.push_back(0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty: no file
    };
    const Case cases[] = {
        {"missing", {}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"bytes after the last record", extra},
        {"garbage", std::vector<std::uint8_t>(64, 0x5A)},
    };
    for (bool fromTitle : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromTitle ? " from the title" : " over the scenario screen"));
            fs::remove(userDisk / "65.hlc");
            if (!c.bytes.empty()) WriteDisk("65.hlc", c.bytes);
            Scenes::Scene* caller = nullptr;
            if (fromTitle) {
                caller = scenetest::MakeScene<RecordingScene>(engine.get(), "load", &log);
                engine->ClearPendingLoads();
            } else {
                caller = OpenQuickLoad();
                ASSERT_NE(caller, nullptr);
            }
            engine->SetCurrentScene(caller);
            const std::size_t scenes = engine->GetScenes().size();
            const int page = backlog->GetCount();

            EXPECT_FALSE(QuickLoadScene::LoadGame(caller, 101));
            EXPECT_TRUE(Registered(caller));
            EXPECT_EQ(engine->GetCurrentScene(), caller);
            EXPECT_EQ(engine->GetScenes().size(), scenes);  // no scenario screen made or left behind
            EXPECT_EQ(ScenarioScreens(), 1);
            Parts::MessageBoxDialog* box = Box();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetId(), QuickLoadScene::LoadFailedId);
            CloseBox();
            // The game behind is as it was.
            EXPECT_EQ(backlog->GetCount(), page);
            EXPECT_EQ(story->conductor->state, Scenario::StateTextWait);

            engine->ScheduleDelete(caller);
            engine->SetCurrentScene(story);
            engine->ProcessDeletions();
        }
    }
}

TEST_F(QuickLoadTest, ARightClickReturnsAndTheTitleDeletesTheAbandonedScenarioScreen) {
    StartScript();
    // A right click during the fade-in returns at once.
    QuickLoadScene* quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    RightClick();
    SceneFrame();
    EXPECT_FALSE(Registered(quick));
    EXPECT_EQ(engine->GetCurrentScene(), story);

    quick = OpenQuickLoad();
    ASSERT_NE(quick, nullptr);
    quick->OnMessageBoxResult(Scenes::Scene::TitleQuestionId, 1);
    EXPECT_FALSE(Registered(quick));
    EXPECT_FALSE(Registered(story));
    story = nullptr;
    ASSERT_NE(engine->GetCurrentScene(), nullptr);
    EXPECT_EQ(ScenarioScreens(), 0);
    EXPECT_EQ(engine->GetScenes().size(), 1u);  // the title alone
}

// The demo game's sheet holds every cell the screen and its rows cut.
class QuickLoadDemo : public testsupport::DemoGameTest<gltest::GlFixture> {};

TEST_F(QuickLoadDemo, EveryCellOfTheScreenAndItsRowsIsThere) {
    Scenes::SceneManager manager;
    auto* quick = scenetest::MakeScene<QuickLoadScene>(&manager);
    quick->Load();
    EXPECT_NE(quick->GetPanel(), nullptr);
    EXPECT_EQ(quick->GetFrameBoards().size(), 5u);
    EXPECT_EQ(quick->GetButtons().size(), 5u);
    for (Control::Button* b : quick->GetButtons()) {
        SCOPED_TRACE(b->GetName());
        EXPECT_NE(b->GetNormalImage(), nullptr);
        EXPECT_NE(b->GetHoverImage(), nullptr);
        EXPECT_NE(b->GetPressedImage(), nullptr);
    }
    EXPECT_NE(quick->GetScrollBar().GetTrack(), nullptr);
    EXPECT_NE(quick->GetScrollBar().GetThumb(), nullptr);
    ASSERT_EQ(quick->GetRows().size(), 8u);
    for (QuickLoadPlayData* row : quick->GetRows()) {
        EXPECT_EQ(row->GetFrameBoards().size(), 5u);
        // Day 1, labels 3 and digits 3, date 10, time 5.
        EXPECT_EQ(row->GetDataBoards().size(), 22u);
    }
    manager.Shutdown();
}

}  // namespace
}  // namespace scenetest
