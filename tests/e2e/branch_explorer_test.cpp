// The branch explorer: plays the demo story on the real program from the title through every item
// of every choice, depth first. At each choice it saves into a slot of its own (one per depth, from the last slot down),
// takes the first item and plays on; when that road has reached the title again it loads the slot
// and takes the next item. Every page it reaches is reported and, the first time it is shown, its
// picture is written to <build>/branches/ (named by script and line, with report.txt listing the
// branches taken and how often each page was shown), so a person can page through
// the whole story. It fails when an item of a choice leads nowhere new (its first page is one the
// other items show too, or none comes), or when a page of a story script is never shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conductor/SelectState.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "scenes/saveload/QuickLoadScene.h"
#include "scenes/savedata/SaveManager.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/story_player.h"
#include "variable/Preference.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DemoRoad;
using testsupport::StoryPlayer;
using Page = DemoRoad::Page;

// The story's scripts and how many pages each holds: one per page break.
std::map<std::string, int> PagesPerScript() {
    std::map<std::string, int> pages;
    for (const char* name : {"QuarnStart", "story_market", "story_festival", "story_night"}) {
        std::ifstream in(fs::path(HLC_SOURCE_DIR) / "demo" / "scenario" / (std::string(name) + ".quarn"));
        std::string line;
        int count = 0;
        while (std::getline(in, line)) count += line.find("<pb>") != std::string::npos;
        pages[name] = count;
    }
    return pages;
}

class BranchExplorer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
        folder = fs::path(HLC_BINARY_DIR) / "branches";
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(road.Start());
        ASSERT_TRUE(road.ToTitle());
        ASSERT_TRUE(road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF"));
        // Pages shown whole at once, as the settings' fastest text speed shows them: the explorer
        // reads the story four times over.
        Variable::Preference::GetInstance()->MessageSpeed = 0;
        player.onPage = [&](const Page& page) { Shown(page); };
    }
    void TearDown() override {
        road.Stop();
        if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
        int shown = platform::window::ShowCursor(true);
        while (shown < 0) shown = platform::window::ShowCursor(true);
        while (shown > 0) shown = platform::window::ShowCursor(false);
    }

    void Shown(const Page& page) {
        const auto key = std::make_pair(page.scenario, page.line);
        ++timesShown[key];
        road_.push_back(page);
        if (timesShown[key] > 1) return;
        const std::vector<std::uint8_t> picture = DemoRoad::Picture();
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(DemoRoad::Width) * DemoRoad::Height * 4);
        std::ostringstream name;
        name << page.scenario << "_" << page.line << ".png";
        const std::string path = *platform::mbcs::FromUtf8((folder / name.str()).string());
        ASSERT_TRUE(platform::image::SavePng(path, picture.data(), DemoRoad::Width, DemoRoad::Height,
                                             DemoRoad::Width * 4));
    }

    // Plays on, holding at the next waiting choice; true there, false at the title.
    bool ToNextChoiceOrTitle() {
        player.choose = [](const Scenario::SelectState&) { return -1; };
        const bool stopped = player.PlayUntil([&] { return player.Kind() == "title" || road.WaitingChoice(); }, 8000);
        EXPECT_TRUE(stopped) << "neither a choice nor the title came; screens " << player.Visits();
        return stopped && player.Kind() != "title";
    }

    // Takes the item of the waiting choice.
    void Take(int item) {
        player.choose = [item](const Scenario::SelectState&) { return item; };
        ASSERT_TRUE(player.PlayUntil([&] { return !road.WaitingChoice(); }, 200));
    }

    // Every road from the choice now waiting (depth = how many choices were taken before it).
    void ExploreFrom(int depth) {
        if (!ToNextChoiceOrTitle()) {
            ++endings;
            return;
        }
        ASSERT_FALSE(road_.empty()) << "a choice before any page";
        const std::string choice = road_.back().scenario + ":" + std::to_string(road_.back().line);
        const int items = static_cast<int>(road.WaitingChoice()->GetHitRects().size());
        ASSERT_GT(items, 1) << choice;
        // The slot of this depth holds the game at the choice (the story's own save prompt saves
        // into the first slot, so the explorer keeps to the last ones).
        const int slot = IO::SaveManager::SlotCount - 1 - depth;
        ASSERT_TRUE(IO::SaveManager::CaptureThumbnail());
        ASSERT_TRUE(IO::SaveManager::SaveToSlot(slot, road.Scenario())) << choice;
        std::set<std::pair<std::string, int>> firstPages;
        for (int item = 0; item < items; ++item) {
            if (item > 0) {
                ASSERT_TRUE(Scenes::QuickLoadScene::LoadGame(road.CurrentScene(), slot)) << choice;
                ASSERT_TRUE(road.RunUntil([&] { return road.Scenario() != nullptr; }, 120)) << choice;
                ASSERT_TRUE(ToNextChoiceOrTitle()) << "the save of " << choice << " did not bring its choice back";
                ASSERT_EQ(road_.back().scenario + ":" + std::to_string(road_.back().line), choice);
            }
            const std::size_t before = road_.size();
            Take(item);
            if (HasFatalFailure()) return;
            ExploreFrom(depth + 1);
            if (HasFatalFailure()) return;
            ASSERT_GT(road_.size(), before) << choice << " item " << item << " shows no page";
            const Page& first = road_[before];
            EXPECT_TRUE(firstPages.emplace(first.scenario, first.line).second)
                << choice << " item " << item << " leads to the page another item leads to";
            branches.push_back(choice + " #" + std::to_string(item));
        }
    }

    DemoRoad road;
    StoryPlayer player{road};
    fs::path folder;
    std::vector<Page> road_;  // every page shown, in the order shown, over every playthrough
    std::map<std::pair<std::string, int>, int> timesShown;
    std::vector<std::string> branches;
    int endings = 0;
};

TEST_F(BranchExplorer, EveryBranchOfEveryChoiceIsReachedAndEveryPageShown) {
    ExploreFrom(0);
    ASSERT_FALSE(HasFatalFailure());

    std::ostringstream report;
    report << "branches:";
    for (const std::string& b : branches) report << " " << b;
    report << "\npages:";
    for (const auto& [key, times] : timesShown) report << " " << key.first << ":" << key.second << "x" << times;
    std::cout << report.str() << "\n";
    std::ofstream(folder / "report.txt") << report.str() << "\n";

    // Two choices of two items, the second reached on both roads of the first: four endings.
    EXPECT_EQ(branches.size(), 6u);
    EXPECT_EQ(endings, 4);

    // Every page of every story script was shown on some road.
    std::map<std::string, int> shown;
    for (const auto& [key, times] : timesShown) ++shown[key.first];
    EXPECT_EQ(shown, PagesPerScript());
    for (const auto& [key, times] : timesShown) {
        EXPECT_TRUE(fs::exists(folder / (key.first + "_" + std::to_string(key.second) + ".png"))) << key.first;
    }
}

}  // namespace
