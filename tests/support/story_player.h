// Plays the demo story on the real program (testsupport::DemoRoad) the way a player does: pages
// clicked on, each screen the script opens driven as a player drives it (the save prompt answered
// yes and slot 1 saved (over an earlier save), the calendar's day clicked away, the movie and the ending skipped, the map
// left to walk), the touch scene declined. Choices are left to a policy, so a test can take the
// first item, every item in turn, or stop at a choice.
//
//     testsupport::StoryPlayer player(road);
//     player.choose = [](const Scenario::SelectState&) { return 0; };
//     player.PlayUntil([&] { return player.Kind() == "title"; }, 30000);
//
// Header-only, shared by the story road test and the branch explorer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conductor/ScenarioConductor.h"
#include "conductor/SelectState.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "scenes/story/AreaMapScene.h"
#include "scenes/story/AskSaveScene.h"
#include "scenes/story/CalendarScene.h"
#include "scenes/opening/EndingScene.h"
#include "scenes/backlog/HistoryScene.h"
#include "scenes/opening/MovieScene.h"
#include "scenes/saveload/SaveScene.h"
#include "scenes/story/ScenarioScene.h"
#include "scenes/saveload/SlotPages.h"
#include "scenes/opening/TitleScene.h"
#include "support/demo_road.h"

namespace testsupport {

class StoryPlayer {
public:
    using Page = DemoRoad::Page;

    explicit StoryPlayer(DemoRoad& road) : road_(road) {}

    // The item to take at a waiting choice; -1 leaves the choice waiting (PlayUntil then stops
    // with the choice still open when the stop test asks for it). Default: the first item.
    std::function<int(const Scenario::SelectState&)> choose = [](const Scenario::SelectState&) { return 0; };
    // Hears every newly shown page (once per page in a row) before it is clicked on.
    std::function<void(const Page&)> onPage;

    // The kind of the current screen, as the visits list names it.
    std::string Kind() const {
        if (road_.Current<Scenes::ScenarioScene>()) return "scenario";
        if (road_.Current<Scenes::AskSaveScene>()) return "asksave";
        if (road_.Current<Scenes::SaveScene>()) return "save";
        if (road_.Current<Scenes::CalendarScene>()) return "calendar";
        if (road_.Current<Scenes::AreaMapScene>()) return "map";
        if (road_.Current<Scenes::EndingScene>()) return "ending";
        if (road_.Current<Scenes::MovieScene>()) return "movie";
        if (road_.Current<Scenes::HistoryScene>()) return "history";
        if (road_.Current<Scenes::TitleScene>()) return "title";
        return "other";
    }

    // Steps until stop() holds before a step; false (with the screens seen) when it never does
    // within maxSteps.
    bool PlayUntil(const std::function<bool()>& stop, int maxSteps = 30000) {
        for (int i = 0; i < maxSteps; ++i) {
            const std::string kind = Kind();
            if (visits.empty() || visits.back() != kind) {
                visits.push_back(kind);
                onScreen_ = 0;
                if (kind == "scenario" && visits.size() > 1) pagesAtReturn.push_back(pages.size());
            }
            ++onScreen_;
            if (stop()) return true;
            Step(kind);
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return false;
    }

    // The screens seen, for failure messages.
    std::string Visits() const {
        std::string seen;
        for (const std::string& v : visits) seen += v + " ";
        return seen;
    }

    // The user folder on disk.
    static std::string UserFolder() { return *platform::files::ToDiskPath(IO::FileManager::GetUserFolder()); }

    std::vector<std::string> visits;
    std::vector<Page> pages;
    std::vector<std::size_t> pagesAtReturn;  // pages read when the scenario screen came back
    bool savedSlot = false;

private:
    void Step(const std::string& kind) {
        if (kind == "scenario") {
            ReadStep();
        } else if (kind == "asksave") {
            // Yes once the question is there and takes clicks.
            if (Parts::MessageBoxDialog* question = DemoRoad::OpenQuestion(); question && onScreen_ > 10) {
                EXPECT_EQ(question->GetId(), Scenes::AskSaveScene::QuestionId);
                road_.Click(question->GetYesButton());
            } else {
                road_.Frames(1);
            }
        } else if (kind == "save") {
            // Slot 1 once the screen has come in (yes to overwriting it), then back.
            auto* save = road_.Current<Scenes::SaveScene>();
            if (Parts::MessageBoxDialog* question = DemoRoad::OpenQuestion()) {
                road_.Click(question->GetYesButton());
            } else if (onScreen_ == 30) {
                road_.Click(*save->GetSlots()[0]);
            } else if (onScreen_ == 40) {
                savedSlot = std::filesystem::exists(UserFolder() + "/00.hlc");
                Control::QuarnControl* back = DemoRoad::FindControl(Scenes::SlotPagesScene::ReturnName);
                ASSERT_NE(back, nullptr);
                road_.Click(*back);
            } else {
                road_.Frames(1);
            }
        } else if (kind == "calendar") {
            // A click counts only once the new day has faded in.
            auto* calendar = road_.Current<Scenes::CalendarScene>();
            if (calendar->GetPhase() == Scenes::CalendarScene::WaitingForPlayer && onScreen_ % 20 == 0)
                road_.Click(512, 288);
            else
                road_.Frames(1);
        } else if (kind == "movie" || kind == "ending") {
            // Skipped by a click, tried again while the screen stays.
            if (onScreen_ % 30 == 0)
                road_.Click(512, 288);
            else
                road_.Frames(1);
        } else {
            // The map walks on its own; anything else is waited for.
            road_.Frames(1);
        }
    }

    // One step of the scenario screen as a player reads: a shown page clicked on, a waiting
    // choice's item taken as the policy says, the touch scene declined (its button top right);
    // else a frame.
    void ReadStep() {
        Scenario::ScenarioConductor* conductor = road_.Conductor();
        if (std::optional<Page> page = road_.ShownPage()) {
            if (pages.empty() || pages.back() != *page) {
                pages.push_back(*page);
                if (onPage) onPage(*page);
            }
            road_.Click(512, 200);
        } else if (Scenario::SelectState* choice = road_.WaitingChoice(); choice && !choiceTaken_) {
            const int item = choose(*choice);
            if (item < 0) {
                road_.Frames(1);
            } else {
                choiceTaken_ = true;
                const Scenario::SelectState::Rect r = choice->GetHitRects().at(static_cast<std::size_t>(item));
                road_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        } else if (conductor && conductor->GetStateId() == Scenario::StateClick && !touchDeclined_) {
            touchDeclined_ = true;
            road_.Click(950, 80);
        } else {
            road_.Frames(1);
        }
        conductor = road_.Conductor();  // the screen may have gone with the step
        if (conductor && conductor->GetStateId() != Scenario::StateSelect) choiceTaken_ = false;
        if (conductor && conductor->GetStateId() != Scenario::StateClick) touchDeclined_ = false;
    }

    DemoRoad& road_;
    int onScreen_ = 0;
    bool choiceTaken_ = false;
    bool touchDeclined_ = false;
};

}  // namespace testsupport
