// Ten playthroughs of the demo story in one run of the real program (tests/support/demo_road.h):
// from the title through a new game to the story's end and back to the title, each time. The
// program's live heap must not grow from one playthrough to the next, and the sanitizer build's
// leak check at the end of the run (suppressions for the system's GL driver only) must find
// nothing. It takes minutes, so it is not part of the test suite: scripts/leak-check.sh runs it
// (HLC_PLAYTHROUGHS sets how many; 10 by default).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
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

// Bytes the program holds on the heap now: the sanitizer allocator's own count when it is there
// (its resident memory swings by tens of megabytes with its quarantine), else malloc's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
long LiveHeapKb() {
    if (__sanitizer_get_current_allocated_bytes) return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

TEST(Playthroughs, DISABLED_ManyInOneRunLeaveNothingBehindAndDoNotGrow) {
    if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
    const char* count = std::getenv("HLC_PLAYTHROUGHS");
    const int playthroughs = count ? std::atoi(count) : 10;
    ASSERT_GE(playthroughs, 3);

    DemoRoad road;
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(road.ToTitle());
    std::vector<long> heap;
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
        heap.push_back(LiveHeapKb());
        std::cout << "playthrough " << i + 1 << ": " << heap.back() / 1024 << " MB on the heap, " << ResidentKb() / 1024
                  << " MB resident\n";
    }
    // The first playthroughs fill the caches (textures shared by name, glyphs, the driver's
    // shaders); from the second on, each playthrough must give back what it took.
    constexpr long kSlackKb = 2 * 1024;
    EXPECT_LE(heap.back(), heap[1] + kSlackKb)
        << "the heap grew from " << heap[1] << " kB after the second playthrough to " << heap.back()
        << " kB after the last";

    road.Stop();
    if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
}

}  // namespace
