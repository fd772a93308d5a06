#include <gtest/gtest.h>

#include <vector>

#include "frame/FrameManager.h"
#include "platform/clock.h"

using Frame::FrameManager;
using platform::clock::Millis;
using platform::clock::ScopedManualClock;

namespace {

// Every millisecond from `from` to `to` inclusive at which the ticker fired, calling it once per
// millisecond as a busy idle loop would.
std::vector<Millis> FiringTimes(ScopedManualClock& clock, FrameManager& ticker, Millis from,
                                Millis to) {
    std::vector<Millis> fired;
    for (Millis t = from;; ++t) {
        clock.Set(t);
        if (ticker.IsUpdateDue()) fired.push_back(t);
        if (t == to) break;
    }
    return fired;
}

}  // namespace

TEST(FrameManager, DefaultStateBeforeStart) {
    FrameManager ticker;
    EXPECT_EQ(ticker.GetLast(), 0u);
    EXPECT_EQ(ticker.GetCount(), 0);
    EXPECT_FLOAT_EQ(ticker.GetInterval(), 16.67f);
}

TEST(FrameManager, FrameTickerFirstFiresAfter17ThenEvery16) {
    ScopedManualClock clock(1000);
    FrameManager ticker;
    ticker.StartTimer(60);
    EXPECT_EQ(ticker.GetStart(), 1000u);
    EXPECT_EQ(ticker.GetFpsStart(), 1000u);
    EXPECT_FLOAT_EQ(ticker.GetInterval(), static_cast<float>(1000.0 / 60));
    auto fired = FiringTimes(clock, ticker, 1000, 1100);
    EXPECT_EQ(fired, (std::vector<Millis>{1017, 1033, 1049, 1065, 1081, 1097}));
}

TEST(FrameManager, InputTickerFiresEvery3Ms) {
    ScopedManualClock clock(0);
    FrameManager ticker;
    ticker.StartTimer(300);
    auto fired = FiringTimes(clock, ticker, 0, 20);
    EXPECT_EQ(fired, (std::vector<Millis>{4, 7, 10, 13, 16, 19}));
}

TEST(FrameManager, CatchesUpAfterAStall) {
    struct Case {
        int rate;
        Millis stall;
        Millis firstAdvance;
        Millis secondAdvance;
    };
    const Case cases[] = {
        {60, 60, 33, 16},   // 27 ms remain after the double step: one more normal step
        {60, 34, 33, 0},    // exactly two intervals (rounded up): a double step, then nothing
        {60, 33, 16, 16},   // just under two intervals: one step; 17 ms remain, due again
        {300, 7, 6, 0},     // the input ticker's double step
        {300, 20, 6, 6},
    };
    for (const Case& c : cases) {
        ScopedManualClock clock(500);
        FrameManager ticker;
        ticker.StartTimer(c.rate);
        clock.Advance(c.stall);
        ASSERT_TRUE(ticker.IsUpdateDue()) << c.rate << "/" << c.stall;
        EXPECT_EQ(ticker.GetLast(), 500 + c.firstAdvance) << c.rate << "/" << c.stall;
        bool again = ticker.IsUpdateDue();
        EXPECT_EQ(again, c.secondAdvance != 0) << c.rate << "/" << c.stall;
        EXPECT_EQ(ticker.GetLast(), 500 + c.firstAdvance + c.secondAdvance)
            << c.rate << "/" << c.stall;
    }
}

TEST(FrameManager, LongStallCatchesUpAtTwiceTheRate) {
    ScopedManualClock clock(0);
    FrameManager ticker;
    ticker.StartTimer(60);
    clock.Set(1000);
    int frames = 0;
    while (ticker.IsUpdateDue()) ++frames;  // one frame per idle call, no time passing
    // Each catch-up frame moves the due time by 33 ms until less than two intervals remain.
    EXPECT_EQ(frames, 30);
    EXPECT_LT(clock.Now() - ticker.GetLast(), 17u);
}

TEST(FrameManager, KeepsTickingAcrossTheWrapOfTheCounter) {
    ScopedManualClock clock(0xFFFFFFF0u);
    FrameManager frame, input;
    frame.StartTimer(60);
    input.StartTimer(300);
    auto fired = FiringTimes(clock, frame, 0xFFFFFFF0u, 0x40u);
    EXPECT_EQ(fired, (std::vector<Millis>{0x00000001u, 0x00000011u, 0x00000021u, 0x00000031u}));
    clock.Set(0xFFFFFFF0u + 4u);
    EXPECT_TRUE(input.IsUpdateDue());
    clock.Set(0x00000010u);  // 29 ms later, across the wrap
    EXPECT_TRUE(input.IsUpdateDue());
    EXPECT_EQ(input.GetLast(), 0xFFFFFFF3u + 6u);
}

TEST(FrameManager, MillisUntilDueMatchesTheTickTest) {
    for (int rate : {60, 300}) {
        ScopedManualClock clock(77);
        FrameManager ticker;
        ticker.StartTimer(rate);
        for (int step = 0; step < 200; ++step) {
            Millis wait = ticker.MillisUntilDue();
            if (wait > 0) {
                clock.Advance(wait - 1);
                EXPECT_FALSE(ticker.IsUpdateDue()) << rate << " at " << clock.Now();
                clock.Advance(1);
            }
            EXPECT_EQ(ticker.MillisUntilDue(), 0u);
            EXPECT_TRUE(ticker.IsUpdateDue()) << rate << " at " << clock.Now();
            clock.Advance(static_cast<Millis>(step % 3));  // some frames take time
        }
    }
}

TEST(FrameManager, DrawCountsOnlyFramesFinishedInTime) {
    ScopedManualClock clock(0);
    FrameManager ticker;
    ticker.StartTimer(60);
    clock.Set(17);
    ASSERT_TRUE(ticker.IsUpdateDue());  // last = 16
    clock.Set(20);
    EXPECT_TRUE(ticker.IsDrawDue());
    clock.Set(33);                      // a whole interval after the due time: late
    EXPECT_FALSE(ticker.IsDrawDue());
    EXPECT_EQ(ticker.GetCount(), 1);
}

TEST(FrameManager, FpsWindowClosesAfterOneSecond) {
    ScopedManualClock clock(100);
    FrameManager ticker;
    ticker.StartTimer(60);
    clock.Set(101);
    ASSERT_TRUE(ticker.IsDrawDue());
    clock.Set(1099);
    ticker.CountFps();
    EXPECT_EQ(ticker.GetCount(), 1);
    EXPECT_EQ(ticker.GetFpsStart(), 100u);
    clock.Set(1100);
    ticker.CountFps();
    EXPECT_EQ(ticker.GetCount(), 0);
    EXPECT_EQ(ticker.GetFpsStart(), 1100u);
    EXPECT_EQ(ticker.GetLastFps(), 1);
}
