// Playthroughs of the demo story in one run of the real program (tests/support/demo_road.h):
// from the title through a new game to the story's end and back to the title, each time. The
// program's live heap must not grow from one playthrough to the next, nor (without sanitizers)
// its resident peak beyond a tenth over the first playthrough's, and the sanitizer build's
// leak check at the end of the run (suppressions for the system's GL driver only) must find
// nothing. Three by default, which the test script's one-test-per-process stage fits in;
// scripts/leak-check.sh plays ten (HLC_PLAYTHROUGHS sets how many).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "support/demo_road.h"
#include "support/gl_fixture.h"
#include "support/story_player.h"

namespace {

using testsupport::DemoRoad;
using testsupport::StoryPlayer;

// A value of the process's status in kB: VmRSS (resident now), VmHWM (its peak).
long StatusKb(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}
long ResidentKb() { return StatusKb("VmRSS:"); }
// The resident peak since the last call (the kernel's peak is set back to the resident size).
long PeakSinceLastKb() {
    const long peak = StatusKb("VmHWM:");
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

// Bytes the program holds on the heap now: the sanitizer allocator's own count when it is there
// (its resident memory swings by tens of megabytes with its quarantine), else malloc's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
long LiveHeapKb() {
    if (__sanitizer_get_current_allocated_bytes) return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

TEST(Playthroughs, ManyInOneRunLeaveNothingBehindAndDoNotGrow) {
    if (!gltest::SharedWindow()) GTEST_SKIP() << "no window: " << platform::window::Window::LastError();
    const char* count = std::getenv("HLC_PLAYTHROUGHS");
    const int playthroughs = count ? std::atoi(count) : 3;
    ASSERT_GE(playthroughs, 3);

    // The allocator as the program sets it up first thing.
    platform::memory::Configure();
    DemoRoad road;
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(road.ToTitle());
    PeakSinceLastKb();
    std::vector<long> heap, peaks;
    for (int i = 0; i < playthroughs; ++i) {
        ASSERT_TRUE(road.StartWithNames("\xE6\xB1\x90\xE8\xA6\x8B", "\xE7\x81\xAF")) << "playthrough " << i;
        StoryPlayer player(road);
        ASSERT_TRUE(player.PlayUntil([&] { return player.Kind() == "title"; }))
            << "playthrough " << i << ": screens " << player.Visits();
        ASSERT_TRUE(road.RunUntil(
            [&] {
                auto* title = road.Current<Scenes::TitleScene>();
                return title && title->GetIntroState() == Scenes::TitleScene::MenuActive;
            },
            600));
        road.Frames(30);
        heap.push_back(LiveHeapKb());
        peaks.push_back(PeakSinceLastKb());
        std::cout << "playthrough " << i + 1 << ": " << heap.back() / 1024 << " MB on the heap, " << ResidentKb() / 1024
                  << " MB resident at the title, " << peaks.back() / 1024 << " MB at its peak\n";
    }
    // The first playthroughs fill the caches (textures shared by name, glyphs, the driver's
    // shaders); from the second on, each playthrough must give back what it took. The slack
    // covers caches bounded by count that may still be filling in the third (the glyph module
    // keeps up to 1024 letter pictures, a few MB); a leak of a screen's pictures is far more.
    constexpr long kSlackKb = 4 * 1024;
    EXPECT_LE(heap.back(), heap[1] + kSlackKb)
        << "the heap grew from " << heap[1] << " kB after the second playthrough to " << heap.back()
        << " kB after the last";

    // The resident peak of every playthrough stays within a tenth of the first one's (without
    // the sanitizers, whose quarantine makes the resident size swing by tens of megabytes).
    if (!__sanitizer_get_current_allocated_bytes) {
        for (std::size_t i = 1; i < peaks.size(); ++i) {
            EXPECT_LE(peaks[i], peaks[0] + peaks[0] / 10) << "playthrough " << i + 1 << " peaked at " << peaks[i]
                                                          << " kB, the first at " << peaks[0] << " kB";
        }
    }

    road.Stop();
    if (platform::window::Window* shared = gltest::SharedWindow()) shared->MakeContextCurrent();
}

}  // namespace
