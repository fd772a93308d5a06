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
#include "scenes/AreaMapScene.h"
#include "scenes/AskSaveScene.h"
#include "scenes/CalendarScene.h"
#include "scenes/EndingScene.h"
#include "scenes/HistoryScene.h"
#include "scenes/HistoryWordsParts.h"
#include "scenes/MovieScene.h"
#include "scenes/SaveManager.h"
#include "scenes/SaveScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SlotPages.h"
#include "scenes/TitleScene.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "textbox/TextBox.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DemoRoad;
using Page = DemoRoad::Page;

const char* const kGivenUtf8 = "\xE7\x81\xAF";  // 灯

std::string UserFolder() { return *platform::files::ToDiskPath(IO::FileManager::GetUserFolder()); }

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

    // The kind of the current screen, as the visits list names it.
    std::string Kind() const {
        if (road.Current<Scenes::ScenarioScene>()) return "scenario";
        if (road.Current<Scenes::AskSaveScene>()) return "asksave";
        if (road.Current<Scenes::SaveScene>()) return "save";
        if (road.Current<Scenes::CalendarScene>()) return "calendar";
        if (road.Current<Scenes::AreaMapScene>()) return "map";
        if (road.Current<Scenes::EndingScene>()) return "ending";
        if (road.Current<Scenes::MovieScene>()) return "movie";
        if (road.Current<Scenes::HistoryScene>()) return "history";
        if (road.Current<Scenes::TitleScene>()) return "title";
        return "other";
    }

    // One step of the scenario screen as a player reads: a shown page clicked on, a waiting
    // choice's first item taken, the touch scene declined (its button top right); else a frame.
    void ReadStep() {
        Scenario::ScenarioConductor* conductor = road.Conductor();
        if (std::optional<Page> page = road.ShownPage()) {
            if (pages.empty() || pages.back() != *page) pages.push_back(*page);
            road.Click(512, 200);
        } else if (Scenario::SelectState* choice = road.WaitingChoice(); choice && !choiceTaken) {
            choiceTaken = true;
            const Scenario::SelectState::Rect first = choice->GetHitRects().at(0);
            road.Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
        } else if (conductor && conductor->state == Scenario::StateClick && !touchDeclined) {
            touchDeclined = true;
            road.Click(950, 80);
        } else {
            road.Frames(1);
        }
        conductor = road.Conductor();  // the screen may have gone with the step
        if (conductor && conductor->state != Scenario::StateSelect) choiceTaken = false;
        if (conductor && conductor->state != Scenario::StateClick) touchDeclined = false;
    }

    // Plays until the title is current, driving each screen as a player does (step: frames on
    // the current screen so far); the screens seen, in order, one entry per visit.
    void PlayToTitle(int maxSteps = 30000) {
        int onScreen = 0;
        for (int i = 0; i < maxSteps; ++i) {
            const std::string kind = Kind();
            if (visits.empty() || visits.back() != kind) {
                visits.push_back(kind);
                onScreen = 0;
                if (kind == "scenario" && visits.size() > 1) pagesAtReturn.push_back(pages.size());
            }
            ++onScreen;
            if (kind == "title") return;
            if (kind == "scenario") {
                ReadStep();
            } else if (kind == "asksave") {
                // Yes once the question is there and takes clicks.
                if (Parts::MessageBoxDialog* question = DemoRoad::OpenQuestion(); question && onScreen > 10) {
                    EXPECT_EQ(question->id, Scenes::AskSaveScene::QuestionId);
                    road.Click(question->yesButton);
                } else {
                    road.Frames(1);
                }
            } else if (kind == "save") {
                // Slot 1 once the screen has come in, then back.
                auto* save = road.Current<Scenes::SaveScene>();
                if (onScreen == 30) {
                    road.Click(*save->slots[0]);
                } else if (onScreen == 40) {
                    savedSlot = fs::exists(UserFolder() + "/00.hlc");
                    Control::QuarnControl* back = DemoRoad::FindControl(Scenes::SlotPagesScene::ReturnName);
                    ASSERT_NE(back, nullptr);
                    road.Click(*back);
                } else {
                    road.Frames(1);
                }
            } else if (kind == "calendar") {
                // A click counts only once the new day has faded in.
                auto* calendar = road.Current<Scenes::CalendarScene>();
                if (calendar->phase == Scenes::CalendarScene::WaitingForPlayer && onScreen % 20 == 0)
                    road.Click(512, 288);
                else
                    road.Frames(1);
            } else if (kind == "movie" || kind == "ending") {
                // Skipped by a click, tried again while the screen stays.
                if (onScreen % 30 == 0)
                    road.Click(512, 288);
                else
                    road.Frames(1);
            } else {
                // The map walks on its own; anything else is waited for.
                road.Frames(1);
            }
        }
        std::string seen;
        for (const std::string& v : visits) seen += v + " ";
        Scenario::ScenarioConductor* conductor = road.Conductor();
        FAIL() << "the title did not come; screens " << seen << "; pages " << pages.size() << "; state "
               << (conductor ? conductor->state : -1) << " in " << (conductor ? conductor->GetScenarioName() : "");
    }

    DemoRoad road;
    std::vector<std::string> visits;
    std::vector<Page> pages;
    std::vector<std::size_t> pagesAtReturn;  // pages read when the scenario screen came back
    bool choiceTaken = false;
    bool touchDeclined = false;
    bool savedSlot = false;
};

TEST_F(StoryRoad, EveryScreenTheStoryOpensHandsBackAndTheEndBringsTheTitle) {
    PlayToTitle();
    ASSERT_FALSE(HasFatalFailure());

    // Each screen came in its turn and the scenario screen after it; the end is the title's.
    const std::vector<std::string> want{"scenario", "asksave", "save", "scenario", "calendar", "scenario",
                                        "map",      "scenario", "movie", "scenario", "ending", "scenario",
                                        "title"};
    EXPECT_EQ(visits, want);
    EXPECT_TRUE(savedSlot) << "the save prompt's save wrote no slot";
    EXPECT_EQ(IO::SaveManager::lastSavedSlot, 0);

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
    for (const auto& button : box->buttons)
        if (button->GetName() == "History") history = button.get();
    ASSERT_NE(history, nullptr);
    road.Click(*history);
    ASSERT_TRUE(road.RunUntil([&] { return road.Current<Scenes::HistoryScene>() != nullptr; }, 60));
    road.Frames(30);

    // The first logged page that a jump goes back to (a monologue's row opens its viewer instead).
    auto* backlog = road.Current<Scenes::HistoryScene>();
    Scenes::HistoryWordsParts* target = nullptr;
    for (Scenes::HistoryWordsParts* row : backlog->GetRows())
        if (row->jumpButton && (!target || row->entryIndex < target->entryIndex)) target = row;
    ASSERT_NE(target, nullptr);
    const std::unique_ptr<History::BackLogger::LogEntry> entry =
        History::BackLogger::GetInstance()->GetLogEntry(target->entryIndex);
    ASSERT_NE(entry, nullptr);
    const auto logged = std::find_if(pages.begin(), pages.end(),
                                     [&](const Page& p) { return p.scenario == entry->scenario && p.line == entry->line; });
    ASSERT_NE(logged, pages.end()) << entry->scenario << ":" << entry->line;
    ASSERT_NE(logged, pages.end() - 1) << "the jump must go back before the page shown";
    road.Click(*target->jumpButton);

    // The scenario screen shows that page again, and the click on it brings the one after.
    ASSERT_TRUE(road.RunUntil([&] { return road.Scenario() && road.ShownPage().has_value(); }, 600));
    EXPECT_EQ(*road.ShownPage(), *logged);
    road.Click(512, 200);
    ASSERT_TRUE(road.RunUntil([&] { return road.ShownPage() && *road.ShownPage() != *logged; }, 600));
    EXPECT_EQ(*road.ShownPage(), *(logged + 1));
}

}  // namespace
