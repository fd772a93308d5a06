// The demo story played through its real screens, the way a player goes: the engine as the
// program runs it (tests/support/demo_road.h: the frame, its view, the scene manager and every
// screen on the installed demo archives), input put into the window and the manual clock.
// Each screen the script opens (the save prompt and its save screen, the calendar, the map, the
// movie, the ending) is driven as a player drives it and must hand back to the scenario screen,
// whose script then goes on; the story's end brings the title. The backlog's jump back puts a
// logged page on the scenario screen again and the story goes on from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conductor/ScenarioConductor.h"
#include "conductor/SelectState.h"
#include "control/Button.h"
#include "history/BackLogger.h"
#include "platform/files.h"
#include "scenes/story/AreaMapScene.h"
#include "scenes/story/AskSaveScene.h"
#include "scenes/story/CalendarScene.h"
#include "scenes/opening/EndingScene.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/backlog/HistoryWordsParts.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/savedata/SaveManager.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/saveload/SlotPages.h"
#include "scenes/opening/TitleScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/story_player.h"
#include "textbox/TextBox.h"

namespace {

using testsupport::DemoRoad;
using Page = DemoRoad::Page;

const char* const kGivenUtf8 = "\xE7\x81\xAF";  // 灯

class StoryRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        ASSERT_TRUE(road.Start());
        ASSERT_TRUE(road.ToTitle());
        ASSERT_TRUE(road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", kGivenUtf8));
    }
    void TearDown() override {
        road.Stop();
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }

    // Plays until the title is current, taking each choice's first item.
    void PlayToTitle(int maxSteps = 30000) {
        if (player.PlayUntil([&] { return player.Kind() == "title"; }, maxSteps)) return;
        Scenario::ScenarioConductor* conductor = road.Conductor();
        FAIL() << "the title did not come; screens " << player.Visits() << "; pages " << player.pages.size()
               << "; state " << (conductor ? conductor->state : -1) << " in "
               << (conductor ? conductor->GetScenarioName() : "");
    }

    DemoRoad road;
    testsupport::StoryPlayer player{road};
    std::vector<std::string>& visits = player.visits;
    std::vector<Page>& pages = player.pages;
    std::vector<std::size_t>& pagesAtReturn = player.pagesAtReturn;
};

TEST_F(StoryRoad, EveryScreenTheStoryOpensHandsBackAndTheEndBringsTheTitle) {
    PlayToTitle();
    ASSERT_FALSE(HasFatalFailure());

    // Each screen came in its turn and the scenario screen after it; the end is the title's.
    const std::vector<std::string> want{"scenario", "asksave", "save", "scenario", "calendar", "scenario",
                                        "map",      "scenario", "movie", "scenario", "ending", "scenario",
                                        "title"};
    EXPECT_EQ(visits, want);
    EXPECT_TRUE(player.savedSlot) << "the save prompt's save wrote no slot";
    EXPECT_EQ(IO::SaveManager::Progress().LastSavedSlot(), 0);

    // The script went on after each screen: the last scene's pages come after the map and after
    // the movie, and the whole road went through the three scripts.
    ASSERT_EQ(pagesAtReturn.size(), 5u);
    const std::size_t afterMap = pagesAtReturn[2], afterMovie = pagesAtReturn[3];
    ASSERT_GT(pages.size(), afterMovie);
    EXPECT_EQ(pages[afterMap].scenario, "story_night");
    EXPECT_GT(afterMovie, afterMap);  // the evening's monologue before the movie
    EXPECT_EQ(pages[afterMovie].scenario, "story_night");
    EXPECT_EQ(pages.back().scenario, "story_night");
    EXPECT_EQ(pages.front().scenario, "QuarnStart");
    bool market = false;
    for (const Page& page : pages) market |= page.scenario == "story_market";
    EXPECT_TRUE(market);
}

TEST_F(StoryRoad, TheBacklogJumpsBackToALoggedPageAndTheStoryGoesOnFromIt) {
    // Three pages read; the third stays shown.
    while (pages.size() < 3) {
        ASSERT_TRUE(road.RunUntil([&] { return road.ShownPage().has_value(); }, 600));
        const Page page = *road.ShownPage();
        if (pages.empty() || pages.back() != page) pages.push_back(page);
        if (pages.size() < 3) road.Click(512, 200);
    }

    // The window's menu opens the backlog.
    Parts::TextBox* box = road.Box();
    ASSERT_NE(box, nullptr);
    Control::Button* history = nullptr;
    for (const auto& button : box->GetButtons())
        if (button->GetName() == "History") history = button.get();
    ASSERT_NE(history, nullptr);
    road.Click(*history);
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::HistoryScene>() != nullptr; }, 60));
    road.Frames(30);

    // The first logged page that a jump goes back to (a monologue's row opens its viewer instead).
    auto* backlog = road.Current<Scenes::HistoryScene>();
    Scenes::HistoryWordsParts* target = nullptr;
    for (const auto& row : backlog->GetRows())
        if (row->GetJumpButton() && (!target || row->GetEntryIndex() < target->GetEntryIndex())) target = row.get();
    ASSERT_NE(target, nullptr);
    const std::unique_ptr<History::BackLogger::LogEntry> entry =
        History::BackLogger::GetInstance()->GetLogEntry(target->GetEntryIndex());
    ASSERT_NE(entry, nullptr);
    const auto logged = std::find_if(pages.begin(), pages.end(),
                                     [&](const Page& p) { return p.scenario == entry->scenario && p.line == entry->line; });
    ASSERT_NE(logged, pages.end()) << entry->scenario << ":" << entry->line;
    ASSERT_NE(logged, pages.end() - 1) << "the jump must go back before the page shown";
    road.Click(*target->GetJumpButton());

    // The scenario screen shows that page again, and the click on it brings the one after.
    ASSERT_TRUE(road.RunUntil([&] { return road.Scenario() && road.ShownPage().has_value(); }, 600));
    EXPECT_EQ(*road.ShownPage(), *logged);
    road.Click(512, 200);
    ASSERT_TRUE(road.RunUntil([&] { return road.ShownPage() && *road.ShownPage() != *logged; }, 600));
    EXPECT_EQ(*road.ShownPage(), *(logged + 1));
}

}  // namespace
