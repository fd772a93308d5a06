// Ten playthroughs of the demo story in one run of the real program (tests/support/demo_road.h):
// from the title through a new game to the story's end and back to the title, each time. The
// program's memory must not grow from one playthrough to the next, and the sanitizer build's
// leak check at the end of the run (suppressions for the system's GL driver only) must find
// nothing. It takes minutes, so it is not part of the test suite: scripts/leak-check.sh runs it
// (HLC_PLAYTHROUGHS sets how many; 10 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/story_player.h"

namespace {

using testsupport::DemoRoad;
using testsupport::StoryPlayer;

// The process's resident memory now, in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

TEST(Playthroughs, DISABLED_ManyInOneRunLeaveNothingBehindAndDoNotGrow) {
    if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
    const char* count = std::getenv("HLC_PLAYTHROUGHS");
    const int playthroughs = count ? std::atoi(count) : 10;
    ASSERT_GE(playthroughs, 3);

    DemoRoad road;
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(road.ToTitle());
    std::vector<long> resident;
    for (int i = 0; i < playthroughs; ++i) {
        ASSERT_TRUE(road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF")) << "playthrough " << i;
        StoryPlayer player(road);
        ASSERT_TRUE(player.PlayUntil([&] { return player.Kind() == "title"; }))
            << "playthrough " << i << ": screens " << player.Visits();
        ASSERT_TRUE(road.RunUntil(
            [&] {
                auto* title = road.Current<Scenes::TitleScene>();
                return title && title->introState == Scenes::TitleScene::MenuActive;
            },
            600));
        road.Frames(30);
        resident.push_back(ResidentKb());
        std::cout << "playthrough " << i + 1 << ": " << resident.back() / 1024 << " MB resident\n";
    }
    // The first playthroughs fill the caches (textures shared by name, glyphs, the driver's
    // shaders); from the second on, each playthrough must give back what it took.
    constexpr long kSlackKb = 8 * 1024;
    EXPECT_LE(resident.back(), resident[1] + kSlackKb)
        << "grew from " << resident[1] / 1024 << " MB after the second playthrough to " << resident.back() / 1024
        << " MB after the last";

    road.Stop();
    if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
}

}  // namespace
