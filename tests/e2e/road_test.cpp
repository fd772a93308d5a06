// The road a player takes through the demo game, played on the real program loop in this process
// (the main frame, its view and the whole engine, on the installed demo archives) with events put
// into its window and a manual clock: the logo, the notice and the opening movie, the title, name
// entry with typed names, the first scene and its choice, a save into the first slot, a quick
// save, back to the title, loading the slot, and the quit question. Each step checks what a
// player would see, and the end checks the files left in the user folder.
//
// In process rather than a spawned program: the test turns the loop itself, so time is the
// manual clock's, every step can wait for the screen it expects instead of for wall-clock time,
// and the screens and pixels can be looked at directly. Starting the real binary, its exit status
// and its signals are program_test.cpp's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "conductor/ScenarioConductor.h"
#include "conductor/SelectState.h"
#include "control/Button.h"
#include "control/TextEdit.h"
#include "io/PackedFileManager.h"
#include "parts/Resources.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/image.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/opening/FictionScene.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/opening/LogoScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/opening/NameEntryScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/savedata/SaveRecord.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/opening/TitleScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "textbox/DialogueTextBox.h"
#include "textbox/TextBox.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::input::key;
using Scenes::ScenarioScene;
using Scenes::TitleScene;
using testsupport::DemoRoad;

// Names as the system's input method commits them (UTF-8), and as the engine keeps them (CP932).
const char* const kFamilyUtf8 = "\xE6\xB1\x90\xE8\xA6\x8B";  // 汐見
const char* const kGivenUtf8 = "\xE7\x81\xAF";               // 灯
const std::string kFamily = "汐見";
const std::string kGiven = "灯";

// Saves are dated 2026-04-01 09:30 local time.
std::tm FixedLocalTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 3;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 30;
    return t;
}

std::string UserFolder() { return *platform::files::ToDiskPath(IO::FileManager::GetUserFolder()); }

std::vector<std::uint8_t> ReadInverted(const std::string& path) { return DemoRoad::ReadInverted(path); }
std::optional<std::uint32_t> ArchiveTexel(const std::string& name, int x, int y) {
    return DemoRoad::ArchiveTexel(name, x, y);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
    for (int shift : {0, 8, 16}) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

using Page = DemoRoad::Page;

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing tests' window stays open for the whole test program, so that the GL
        // driver is still loaded when the leak checker reads its allocations at exit.
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        IO::SaveManager::SetLocalTimeSource(&FixedLocalTime);
        ASSERT_TRUE(road.Start());
    }
    void TearDown() override {
        IO::SaveManager::SetLocalTimeSource(nullptr);
        // The game window's context went with it; the tests after this one draw on the shared one.
        road.Stop();
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        // The game hides the system pointer under its own; the count goes back to shown.
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }

    ScenarioScene* Scenario() const { return road.Scenario(); }
    Scenario::ScenarioConductor* Conductor() const { return road.Conductor(); }
    Parts::TextBox* Box() const { return road.Box(); }
    Scenario::SelectState* WaitingChoice() const { return road.WaitingChoice(); }
    std::optional<Page> ShownPage() const { return road.ShownPage(); }
    bool ReadUntil(const std::function<bool()>& want) { return road.ReadUntil(want); }
    void ClickTitleItem(int item) { ASSERT_TRUE(road.ClickTitleItem(item)) << item; }

    // A button of the active message window; a screen's control; yes to the open question.
    void ClickBoxButton(const std::string& name) { ASSERT_TRUE(road.ClickBoxButton(name)) << "no button " << name; }
    void ClickControl(const std::string& name) { ASSERT_TRUE(road.ClickControl(name)) << name; }
    void AnswerYes(const std::string& id) { ASSERT_TRUE(road.AnswerYes(id)) << id; }

    void ToTitle() { ASSERT_TRUE(road.ToTitle()); }
    // The names as the fields hold them and the first scene running.
    void StartWithNames() {
        ASSERT_TRUE(road.ClickTitleItem(TitleScene::ItemStart));
        ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::NameEntryScene>() != nullptr; }, 120));
        auto* names = road.Current<Scenes::NameEntryScene>();
        road.Frames(60);
        road.Type(kFamilyUtf8);
        road.Key(key::Return);
        road.Type(kGivenUtf8);
        EXPECT_EQ(names->GetFamilyNameField()->GetText().text, kFamily);
        EXPECT_EQ(names->GetGivenNameField()->GetText().text, kGiven);
        ClickControl(Scenes::NameEntryScene::DecideButtonName);
        ASSERT_TRUE(road.RunUntil([&] { return Scenario() != nullptr; }, 60));
    }
    // Pages of the first scene until its choice waits for a click.
    void ToFirstChoice() {
        ASSERT_TRUE(ReadUntil([&] { return ShownPage().has_value(); }));
        EXPECT_EQ(Box()->GetScenarioName(), "QuarnStart");
        // The name just entered is on a page (or the speaker's plate) before the choice.
        bool named = false;
        ASSERT_TRUE(ReadUntil([&] {
            if (ShownPage()) {
                named |= Box()->GetMessage().text.find(kGiven) != std::string::npos;
                if (Scenario()->dialogueTextBox)
                    named |= Scenario()->dialogueTextBox->GetSpeakerName().text.find(kGiven) != std::string::npos;
            }
            return WaitingChoice() != nullptr;
        }));
        EXPECT_TRUE(named);
    }

    // From the logo to the quit question through name entry, the first choice, a save, a quick
    // save, the title and a load.
    void LogoToQuitQuestion();

    DemoRoad road;
};

TEST_F(Road, FromTheLogoToTheQuitQuestion) { LogoToQuitQuestion(); }

// The same road on a real X display, under the sanitizers of the test build: a leak of the
// engine on the X path (which the offscreen driver never takes) shows at the program's end.
class RoadOnX : public Road {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "x11") << "run with SDL_VIDEODRIVER=x11 on an X display";
        Road::SetUp();
    }
};

TEST_F(RoadOnX, FromTheLogoToTheQuitQuestion) { LogoToQuitQuestion(); }

void Road::LogoToQuitQuestion() {
    ToTitle();
    ASSERT_FALSE(HasFatalFailure());
    {
        std::vector<std::uint8_t> picture = DemoRoad::Picture();
        ASSERT_FALSE(picture.empty());
        // The background shows where nothing of the menu lies.
        for (auto [x, y] : {std::pair{300, 150}, std::pair{700, 120}}) {
            std::optional<std::uint32_t> want = ArchiveTexel(std::string(TitleScene::Folder) + TitleScene::Background, x, y);
            ASSERT_TRUE(want);
            EXPECT_TRUE(Near(DemoRoad::PixelOf(picture, x, y), *want)) << x << "," << y;
        }
    }

    StartWithNames();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Variable::Preference::GetInstance()->GivenName, kGiven);

    // The first scene: pages until the choice; the first choice taken.
    ToFirstChoice();
    ASSERT_FALSE(HasFatalFailure());
    Scenario::SelectState* choice = WaitingChoice();
    ASSERT_GE(choice->GetHitRects().size(), 2u);
    const Scenario::SelectState::Rect first = choice->GetHitRects()[0];
    road.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    ASSERT_TRUE(road.RunUntil([&] { return Conductor() && Conductor()->state != Scenario::StateSelect; }, 300));

    // The next page of the branch is the one saved.
    ASSERT_TRUE(ReadUntil([&] { return ShownPage().has_value(); }));
    const Page saved = *ShownPage();
    const std::vector<std::uint8_t> savedPicture = DemoRoad::Picture();

    // Save into the first slot from the window's menu, then back to the story.
    ClickBoxButton("Save");
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::SaveScene>() != nullptr; }, 60));
    auto* save = road.Current<Scenes::SaveScene>();
    road.Frames(30);
    ASSERT_EQ(save->CurrentPage(), 0);
    road.Click(*save->GetSlots()[0]);
    road.Frames(10);
    EXPECT_TRUE(fs::exists(UserFolder() + "/00.hlc"));
    EXPECT_TRUE(fs::exists(UserFolder() + "/00.hlci"));
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 0);
    ClickControl(Scenes::SlotPagesScene::ReturnName);
    ASSERT_TRUE(road.RunUntil([&] { return Scenario() != nullptr; }, 60));
    road.Frames(30);
    EXPECT_EQ(ShownPage(), saved);

    // A quick save from the window writes the first quick slot.
    ClickBoxButton("QSave");
    ASSERT_TRUE(road.RunUntil([] { return IO::SaveManager::Progress().NextQuickSlot() == 101; }, 60));
    {
        // The quick save holds the same page; its header is the slot's.
        std::vector<std::uint8_t> quick = ReadInverted(UserFolder() + "/64.hlc");
        IO::SaveRecord record;
        std::string why;
        ASSERT_TRUE(IO::SaveRecord::Parse(quick.data(), quick.size(), record, &why)) << why;
        EXPECT_EQ(record.header.scenario, saved.scenario);
        EXPECT_EQ(record.header.line, saved.line);
    }

    // Back to the title through the load screen's title button and its question.
    ClickBoxButton("Load");
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::LoadScene>() != nullptr; }, 60));
    road.Frames(30);
    ClickControl(Scenes::SlotPagesScene::TitleName);
    AnswerYes("MessageBoxTitle");
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<TitleScene>() != nullptr; }, 120));

    // Load the first slot from the title: the same page again.
    ClickTitleItem(TitleScene::ItemLoad);
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::LoadScene>() != nullptr; }, 120));
    auto* load = road.Current<Scenes::LoadScene>();
    road.Frames(30);
    road.Click(*load->GetSlots()[0]);
    AnswerYes("0");
    ASSERT_TRUE(road.RunUntil([&] { return ShownPage().has_value(); }, 600));
    EXPECT_EQ(ShownPage(), saved);
    road.Frames(60);
    {
        // The stage as it was: the edges of the picture above the window, clear of the figures.
        const std::vector<std::uint8_t> picture = DemoRoad::Picture();
        for (auto [x, y] : {std::pair{20, 100}, std::pair{20, 380}, std::pair{1000, 100}, std::pair{1000, 380}})
            EXPECT_EQ(DemoRoad::PixelOf(picture, x, y), DemoRoad::PixelOf(savedPicture, x, y)) << x << "," << y;
    }

    // To the title again and out through the quit question.
    ClickBoxButton("Save");
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::SaveScene>() != nullptr; }, 60));
    road.Frames(30);
    ClickControl(Scenes::SlotPagesScene::TitleName);
    AnswerYes("MessageBoxTitle");
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<TitleScene>() != nullptr; }, 120));
    ClickTitleItem(TitleScene::ItemGameEnd);
    AnswerYes("MessageBoxEnd");
    ASSERT_TRUE(road.RunUntil([&] { return !road.WindowOpen(); }, 60));

    // What the user folder holds now: the slot and its picture, no quick saves, the system file.
    const std::string user = UserFolder();
    std::optional<platform::image::Image> thumbnail = platform::image::DecodeFile(IO::FileManager::GetUserFolder() + "00.hlci");
    ASSERT_TRUE(thumbnail) << "the slot's picture";
    EXPECT_EQ(thumbnail->width, 156);
    EXPECT_EQ(thumbnail->height, 88);
    EXPECT_FALSE(fs::exists(user + "/64.hlc"));

    // The slot: the header (day, date, time, scenario, line, icon) first, then the records.
    std::vector<std::uint8_t> slot = ReadInverted(user + "/00.hlc");
    ASSERT_GT(slot.size(), 16u);
    {
        platform::Archive archive(slot);
        std::int32_t day = -1, date = 0, time = 0, line = 0, icon = 0;
        std::string scenario;
        archive >> day >> date >> time >> scenario >> line >> icon;
        EXPECT_EQ(date, 20260401);
        EXPECT_EQ(time, 930);
        EXPECT_EQ(scenario, saved.scenario);
        EXPECT_EQ(line, saved.line);
        IO::SaveRecord record;
        std::string why;
        ASSERT_TRUE(IO::SaveRecord::Parse(slot.data(), slot.size(), record, &why)) << why;
        EXPECT_EQ(record.scenario, saved.scenario);
        EXPECT_EQ(record.strings["苗字"], kFamily);
        EXPECT_EQ(record.strings["名前"], kGiven);
        EXPECT_FALSE(record.screen.records[0].empty());  // the background
    }

    // The system file: settings (with the given name), system variables, the last slot saved and the
    // next quick slot, the already-read record, and nothing after.
    {
        platform::Archive archive(ReadInverted(user + "/system.hlc"));
        Variable::Preference::Stored settings = Variable::Preference::Read(archive);
        EXPECT_EQ(settings.GivenName, kGiven);
        Variable::SystemVariableManager::Read(archive);
        std::int32_t lastSlot = -2, quickSlot = 0;
        archive >> lastSlot >> quickSlot;
        EXPECT_EQ(lastSlot, 0);
        EXPECT_EQ(quickSlot, 100);
        Scenario::AlreadyReadTextManager::Record read = Scenario::AlreadyReadTextManager::Read(archive);
        EXPECT_TRUE(read.count("QuarnStart"));
        EXPECT_EQ(archive.BytesLeft(), 0u);
    }
    struct stat folder{};
    ASSERT_EQ(stat(user.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

}  // namespace

// Pictures for a person to look at, in <build>/screenshots: the title's menu, the first page of
// the first scene, and that scene's choice over its last page.
TEST_F(Road, ScreenshotsOfTheTitleAndTheFirstScene) {
    const fs::path folder = fs::path(HLC_BINARY_DIR) / "screenshots";
    fs::create_directories(folder);
    auto shoot = [&](const char* name) {
        const std::vector<std::uint8_t> picture = DemoRoad::Picture();
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(DemoRoad::Width) * DemoRoad::Height * 4);
        const std::string path = *platform::mbcs::FromUtf8((folder / name).string());
        ASSERT_TRUE(platform::image::SavePng(path, picture.data(), DemoRoad::Width, DemoRoad::Height, DemoRoad::Width * 4));
        EXPECT_TRUE(platform::image::DecodeFile(path).has_value()) << name;
    };

    ToTitle();
    ASSERT_FALSE(HasFatalFailure());
    shoot("title.png");

    StartWithNames();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReadUntil([&] { return ShownPage().has_value(); }));
    shoot("first_scene_text.png");

    ASSERT_TRUE(ReadUntil([&] { return WaitingChoice() != nullptr; }));
    road.Frames(10);
    shoot("first_scene_choice.png");
}
