// Every screen of the game on one road, as a player goes, on the real program (tests/support/
// demo_road.h) with the demo archives: the opening to the title; the settings, with the music's
// volume changed and the window mode chosen; a new game; a quick save at the first choice, one
// branch read, a quick load and the other branch taken; the market's event picture touched through
// the window's Skinship button; the backlog and a jump back through it; the story's own screens
// (the save prompt and its save, the lantern festival's effects, the calendar, the map, the movie,
// the ending) to the title; a slot loaded from the title and the title again; the extras (the
// gallery showing the still the story showed, its viewer, the glossary); the quit question. Then
// the program is started again: the settings and the gallery's mark are as they were left.
//
// Each step checks what a player would notice: the screen that is current, the pages and choices
// shown, sounds that start, pixels where they tell, and the files of the user folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "constants/StillHotspotTable.h"
#include "control/MultiSelect.h"
#include "control/VolumeSlider.h"
#include "io/FileManager.h"
#include "parts/BoardOps.h"
#include "parts/Resources.h"
#include "platform/image.h"
#include "platform/archive.h"
#include "scenes/settings/ConfigScene.h"
#include "scenes/story/EventGraphicScene.h"
#include "scenes/extras/EventGraphicSpecialScene.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/backlog/HistoryWordsParts.h"
#include "scenes/saveload/LoadScene.h"
#include "scenes/saveload/QuickLoadPlayData.h"
#include "scenes/saveload/QuickLoadScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/extras/SpecialGraphicScene.h"
#include "scenes/extras/SpecialMenuScene.h"
#include "scenes/opening/TitleScene.h"
#include "scenes/extras/WordsScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/story_player.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace {

namespace fs = std::filesystem;
using Scenes::TitleScene;
using testsupport::DemoRoad;
using testsupport::StoryPlayer;
using Page = DemoRoad::Page;

const char* const kFamilyUtf8 = "\xE6\xB1\x90\xE8\xA6\x8B";  // 汐見
const char* const kGivenUtf8 = "\xE7\x81\xAF";               // 灯

bool SoundLoaded(int channel, const std::string& key) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return false;
    Audio::SoundManager::Locked held = sounds->Lock();
    return held.FindSound(channel, key) != nullptr;
}

class WholeRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        // A first start: no saves, no settings, no system file.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(StoryPlayer::UserFolder(), ec)) fs::remove_all(entry, ec);
    }
    void TearDown() override {
        road.reset();
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }

    DemoRoad& Road() { return *road; }
    void StartProgram() {
        road.reset();
        road = std::make_unique<DemoRoad>();
        ASSERT_TRUE(road->Start());
        ASSERT_TRUE(road->ToTitle());
    }
    Control::Button* BoxButton(const std::string& name) { return Road().BoxButton(name); }
    void ClickControl(const std::string& name) { ASSERT_TRUE(Road().ClickControl(name)) << name; }
    void ClickBoxButton(const std::string& name) { ASSERT_TRUE(Road().ClickBoxButton(name)) << name; }
    void AnswerYes(const std::string& id) { ASSERT_TRUE(Road().AnswerYes(id)) << id; }
    template <class T>
    T* Await(int frames = 120) {
        EXPECT_TRUE(Road().RunUntil([&] { return Road().Current<T>() != nullptr; }, frames));
        return Road().Current<T>();
    }
    void ClickChoice(int item) {
        Scenario::SelectState* choice = Road().WaitingChoice();
        ASSERT_NE(choice, nullptr);
        const Scenario::SelectState::Rect r = choice->GetHitRects().at(static_cast<std::size_t>(item));
        Road().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ASSERT_TRUE(Road().RunUntil([&] { return !Road().WaitingChoice(); }, 120));
    }
    // A tab of the extras menu, clicked where it lies, and the screen it opens.
    void OpenExtrasTab(Scenes::SpecialMenuScene* menu, int section) {
        Scenes::SpecialMenuScene::Bookmarker& tab = *menu->GetTabs()[static_cast<std::size_t>(section)];
        const std::vector<platform::Point> polygon = tab.GetRetractedRegion().Polygon();
        long sx = 0, sy = 0;
        for (const platform::Point& p : polygon) sx += p.x, sy += p.y;
        const int n = static_cast<int>(polygon.size());
        Road().MoveTo(static_cast<int>(sx / n), static_cast<int>(sy / n));
        Road().Click(static_cast<int>(sx / n), static_cast<int>(sy / n));
    }

    // Settings from the title: the music's volume one step under full, and the game in a window.
    void ChangeSettings() {
        ASSERT_TRUE(Road().ClickTitleItem(TitleScene::ItemConfig));
        Scenes::ConfigScene* config = Await<Scenes::ConfigScene>();
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(Road().RunUntil([&] { return config->GetMover().IsDone() && !Scenes::Scene::IsPrevSceneFading(config); }, 120));
        Control::VolumeSlider* music = config->FindSlider(Scenes::ConfigScene::SliderBgm);
        ASSERT_NE(music, nullptr);
        Road().Click(music->GetStepButtons()[5]);
        EXPECT_EQ(music->GetLevel(), 5);
        Control::MultiSelect* fullScreen = config->FindSelect("SelectFullScreen");
        ASSERT_NE(fullScreen, nullptr);
        Road().Click(*fullScreen->GetMembers()[1]);
        EXPECT_EQ(fullScreen->GetSelectedName(), "Off");
        // Back, keeping the change: the title writes it.
        Road().Click(512, 20, platform::window::kButtonRight);
        AnswerYes(Scenes::ConfigScene::SaveToReturnId);
        ASSERT_NE(Await<TitleScene>(), nullptr);
        EXPECT_EQ(Variable::Preference::GetInstance()->BgmVolume, 0.8);
        EXPECT_EQ(Variable::Preference::GetInstance()->FullScreen, 0);
    }

    // The first choice: a quick save, the first branch's first page, a quick load, the second.
    void BothBranchesOfTheFirstChoice(StoryPlayer& player) {
        player.choose = [](const Scenario::SelectState&) { return -1; };
        ASSERT_TRUE(player.PlayUntil([&] { return Road().WaitingChoice() != nullptr; }, 3000)) << player.Visits();
        const Page beforeChoice = player.pages.back();
        ClickBoxButton("QSave");
        ASSERT_TRUE(Road().RunUntil([] { return IO::SaveManager::Progress().NextQuickSlot() == IO::SaveManager::FirstQuickSlot + 1; }, 60));
        EXPECT_TRUE(fs::exists(StoryPlayer::UserFolder() + "/64.hlc"));

        ClickChoice(0);
        ASSERT_TRUE(Road().ReadUntil([&] { return Road().ShownPage() && *Road().ShownPage() != beforeChoice; }, 600));
        const Page firstBranch = *Road().ShownPage();

        ClickBoxButton("QLoad");
        auto* quick = Await<Scenes::QuickLoadScene>(60);
        ASSERT_NE(quick, nullptr);
        Road().Frames(30);
        // The row that shows the quick save just made.
        Scenes::QuickLoadPlayData* saved = nullptr;
        for (std::size_t i = 0; i < quick->GetRows().size(); ++i)
            if (quick->GetScroll() + static_cast<int>(i) == 0) saved = quick->GetRows()[i];
        ASSERT_NE(saved, nullptr) << "the first quick save is not in view";
        Road().Click((saved->GetHitLeft() + saved->GetHitRight()) / 2, (saved->GetHitTop() + saved->GetHitBottom()) / 2);
        AnswerYes(saved->GetName());
        // The game comes back at the page the choice was asked on.
        ASSERT_TRUE(Road().RunUntil([&] { return Road().Scenario() != nullptr; }, 120));
        ASSERT_TRUE(player.PlayUntil([&] { return Road().WaitingChoice() != nullptr; }, 600))
            << "the quick save did not bring the choice back";
        EXPECT_EQ(player.pages.back(), beforeChoice);
        ClickChoice(1);
        ASSERT_TRUE(Road().ReadUntil([&] { return Road().ShownPage() && *Road().ShownPage() != beforeChoice; }, 600));
        EXPECT_NE(*Road().ShownPage(), firstBranch) << "both items lead to the same page";
    }

    // The market's event picture through the window's Skinship button: its still, a hotspot's
    // voice, and the exit back to the story.
    void TouchTheEventPicture(StoryPlayer& player) {
        player.choose = [](const Scenario::SelectState&) { return 0; };
        ASSERT_TRUE(player.PlayUntil(
            [&] {
                Control::Button* touch = BoxButton("Skinship");
                return Road().ShownPage() && touch && touch->GetActive() && Parts::BoardOps::Alpha(touch->GetNormalImage()) == 255;
            },
            6000))
            << "the Skinship button never lit; screens " << player.Visits();
        ClickBoxButton("Skinship");
        auto* still = Await<Scenes::EventGraphicScene>(60);
        ASSERT_NE(still, nullptr);
        const Constants::StillRow* row = Constants::StillHotspotTable::Find("pro02");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(still->GetStillIndex(), Constants::StillHotspotTable::IndexOf("pro02"));
        ASSERT_GT(row->HotspotCount(), 0);
        Road().Frames(30);
        {
            // The still fills the screen, drawn as the archive holds it.
            const std::vector<std::uint8_t> picture = DemoRoad::Picture();
            ASSERT_FALSE(picture.empty());
            for (auto [x, y] : {std::pair{40, 300}, std::pair{700, 40}}) {
                const std::optional<std::uint32_t> want = DemoRoad::ArchiveTexel("Event\\pro02.png", x, y);
                ASSERT_TRUE(want);
                EXPECT_EQ(DemoRoad::PixelOf(picture, x, y), *want) << x << "," << y;
            }
        }
        const Constants::StillHotspot& spot = row->hotspots[0];
        Road().Click(spot.x + spot.width / 2, spot.y + spot.height / 2);
        EXPECT_TRUE(SoundLoaded(Audio::SoundManager::Voice, Scenes::EventGraphicScene::VoiceKey));
        Road().Click(*still->GetExitButton());
        ASSERT_TRUE(Road().RunUntil([&] { return Road().Scenario() != nullptr; }, 120));
    }

    // The backlog from the window's menu, and a jump back to an earlier page.
    void JumpBackThroughTheBacklog() {
        ASSERT_TRUE(Road().RunUntil([&] { return Road().ShownPage().has_value() && BoxButton("History"); }, 600));
        Road().Frames(30);  // the picture of the screen just left fades first
        const Page now = *Road().ShownPage();
        ClickBoxButton("History");
        auto* backlog = Await<Scenes::HistoryScene>(60);
        ASSERT_NE(backlog, nullptr);
        Road().Frames(30);
        Scenes::HistoryWordsParts* target = nullptr;
        for (const auto& row : backlog->GetRows())
            if (row->GetJumpButton() && (!target || row->GetEntryIndex() < target->GetEntryIndex())) target = row.get();
        ASSERT_NE(target, nullptr);
        Road().Click(*target->GetJumpButton());
        ASSERT_TRUE(Road().RunUntil([&] { return Road().Scenario() && Road().ShownPage(); }, 600));
        EXPECT_NE(*Road().ShownPage(), now) << "the jump went back to the page it left";
    }

    // The title's Special: the gallery with the still the story showed, its viewer, the glossary.
    void VisitTheExtras() {
        ASSERT_TRUE(Road().ClickTitleItem(TitleScene::ItemSpecial));
        auto* menu = Await<Scenes::SpecialMenuScene>(60);
        ASSERT_NE(menu, nullptr);
        Road().Frames(20);

        OpenExtrasTab(menu, Scenes::SpecialMenuScene::SectionGallery);
        auto* gallery = Await<Scenes::SpecialGraphicScene>(60);
        ASSERT_NE(gallery, nullptr);
        Road().Frames(20);
        EXPECT_NE(gallery->GetObjectManager().FindObject(Scenes::SpecialGraphicScene::MarkLayer, "new_pro02"), nullptr)
            << "the still the story showed has no new mark";
        const Scenes::SpecialGraphicScene::Thumbnail& thumb = Scenes::SpecialGraphicScene::Thumbnails[0];
        ASSERT_STREQ(thumb.graphicId, "pro02");
        int sx = 0, sy = 0;
        for (int i = 0; i < 4; ++i) sx += thumb.polygon[i].x, sy += thumb.polygon[i].y;
        Road().MoveTo(sx / 4, sy / 4);
        Road().Click(sx / 4, sy / 4);
        auto* viewer = Await<Scenes::EventGraphicSpecialScene>(60);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->GetStillName(), "pro02");
        EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetSystemInt("pro02"), 2);
        Road().Frames(30);
        // The close button hides the buttons for the bare picture; a click brings them back.
        Control::Button* hide = viewer->FindButton(Scenes::EventGraphicSpecialScene::CloseButtonName);
        ASSERT_NE(hide, nullptr);
        Road().Click(*hide);
        ASSERT_TRUE(Road().RunUntil([&] { return viewer->ButtonsHidden(); }, 30));
        Road().Click(512, 288);
        ASSERT_TRUE(Road().RunUntil([&] { return !viewer->ButtonsHidden(); }, 30));
        Road().Frames(10);
        // The still has no variant before it: the left arrow leaves the viewer.
        Control::Button* left = viewer->FindButton(Scenes::EventGraphicSpecialScene::LeftButtonName);
        ASSERT_NE(left, nullptr);
        Road().Click(*left);
        ASSERT_TRUE(Road().RunUntil([&] { return Road().CurrentScene() == gallery; }, 120));
        Road().Frames(20);
        ClickControl(Scenes::Scene::ReturnButtonName);
        ASSERT_TRUE(Road().RunUntil([&] { return Road().CurrentScene() == menu; }, 60));
        Road().Frames(20);

        OpenExtrasTab(menu, Scenes::SpecialMenuScene::SectionWords);
        ASSERT_NE(Await<Scenes::WordsScene>(60), nullptr);
        Road().Frames(20);
        ClickControl(Scenes::Scene::ReturnButtonName);
        ASSERT_TRUE(Road().RunUntil([&] { return Road().CurrentScene() == menu; }, 60));
        Road().Frames(20);
        ClickControl(Scenes::Scene::ReturnButtonName);
        ASSERT_NE(Await<TitleScene>(60), nullptr);
    }

    void Quit() {
        ASSERT_TRUE(Road().ClickTitleItem(TitleScene::ItemGameEnd));
        AnswerYes("MessageBoxEnd");
        ASSERT_TRUE(Road().RunUntil([&] { return !Road().WindowOpen(); }, 60));
    }

    std::unique_ptr<DemoRoad> road;
};

TEST_F(WholeRoad, EveryScreenAsAPlayerReachesIt) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(SoundLoaded(Audio::SoundManager::Bgm, "BGM01_system")) << "the title's music";

    ChangeSettings();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(Road().StartWithNames(kFamilyUtf8, kGivenUtf8));
    StoryPlayer player(Road());
    BothBranchesOfTheFirstChoice(player);
    ASSERT_FALSE(HasFatalFailure());
    TouchTheEventPicture(player);
    ASSERT_FALSE(HasFatalFailure());
    JumpBackThroughTheBacklog();
    ASSERT_FALSE(HasFatalFailure());

    // The rest of the story with its own screens, to the title.
    player.visits.clear();
    ASSERT_TRUE(player.PlayUntil([&] { return player.Kind() == "title"; })) << player.Visits();
    for (const char* kind : {"asksave", "save", "calendar", "map", "movie", "ending"})
        EXPECT_NE(std::find(player.visits.begin(), player.visits.end(), kind), player.visits.end()) << kind;
    EXPECT_TRUE(player.savedSlot);
    bool festival = false;
    for (const Page& page : player.pages) festival |= page.scenario == "story_festival";
    EXPECT_TRUE(festival) << "the festival's pages never came";

    // The slot the save prompt wrote, loaded from the title, and back to the title.
    ASSERT_NE(Await<TitleScene>(), nullptr);
    Road().Frames(60);
    ASSERT_TRUE(Road().ClickTitleItem(TitleScene::ItemLoad));
    auto* load = Await<Scenes::LoadScene>();
    ASSERT_NE(load, nullptr);
    Road().Frames(30);
    Road().Click(*load->GetSlots()[0]);
    AnswerYes("0");
    ASSERT_TRUE(Road().RunUntil([&] { return Road().Scenario() && Road().ShownPage(); }, 600));
    // On to a spoken page: the narration's window has no menu.
    ASSERT_TRUE(Road().ReadUntil([&] { return Road().ShownPage() && BoxButton("Load"); }));
    Road().Frames(30);
    ClickBoxButton("Load");
    ASSERT_NE(Await<Scenes::LoadScene>(60), nullptr);
    Road().Frames(30);
    ClickControl(Scenes::SlotPagesScene::TitleName);
    AnswerYes("MessageBoxTitle");
    ASSERT_NE(Await<TitleScene>(), nullptr);

    VisitTheExtras();
    ASSERT_FALSE(HasFatalFailure());
    Quit();
    ASSERT_FALSE(HasFatalFailure());

    // The user folder: the slot with its picture, no quick saves left, the system file.
    const std::string user = StoryPlayer::UserFolder();
    EXPECT_TRUE(fs::exists(user + "/00.hlc"));
    EXPECT_TRUE(fs::exists(user + "/00.hlci"));
    EXPECT_FALSE(fs::exists(user + "/64.hlc"));
    {
        platform::Archive archive(DemoRoad::ReadInverted(user + "/system.hlc"));
        const Variable::Preference::Stored settings = Variable::Preference::Read(archive);
        EXPECT_EQ(settings.BgmVolume, 0.8);
        EXPECT_EQ(settings.FullScreen, 0);
    }

    // A second start: the settings and the gallery's mark as they were left.
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Variable::Preference::GetInstance()->BgmVolume, 0.8);
    EXPECT_EQ(Variable::Preference::GetInstance()->FullScreen, 0);
    EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetSystemInt("pro02"), 2);
    Quit();
}

}  // namespace
