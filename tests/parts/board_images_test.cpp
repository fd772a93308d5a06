/*
 * Checks, on a clock set by hand, when BoardImages goes on to its next frame, how a loop limit
 * ends playback, and how BoardImagesMover carries such an image from one point to another. The
 * tests first set the time, then call Update and read the frame. The mover is started with a
 * target and stepped from then on; it writes each position into the target, where the tests read
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "parts/BoardImages.h"
#include "platform/clock.h"

using Parts::BoardImages;
using Parts::BoardImagesMover;

namespace {

// Frame shown after each of a number of updates, stepMs apart.
std::vector<int> FramesEvery(BoardImages& b, platform::clock::ManualClock& clock, int stepMs, int updates) {
    std::vector<int> seen;
    for (int i = 0; i < updates; ++i) {
        // Time moves before the update, so the first entry is the frame one step after the start;
        // the starting frame is not in the list.
        clock.Advance(stepMs);
        b.Update();
        seen.push_back(b.GetFrame());
    }
    return seen;
}

std::unique_ptr<BoardImages> ThreeFrames(int loopLimit) {
    auto b = std::make_unique<BoardImages>();
    for (int i = 0; i < 3; ++i) b->AddFrame(i * 10, 0, 10, 10, 100);
    b->Play(loopLimit, 0);
    return b;
}

}  // namespace

TEST(BoardImages, StillFrameHoldsWhilePlaying) {
    platform::clock::ScopedManualClock clock(1000);
    BoardImages b;
    b.AddFrame(0, 0, 1024, 576, 0);
    b.Play(0, 0);
    EXPECT_EQ(FramesEvery(b, clock, 5000, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(b.GetPlaying(), 1);
}

TEST(BoardImages, LoopLimits) {
    platform::clock::ScopedManualClock clock(0);
    {
        auto b = ThreeFrames(0);  // one pass, then the last frame stays
        EXPECT_EQ(FramesEvery(*b, clock, 100, 5), (std::vector<int>{1, 2, 2, 2, 2}));
        EXPECT_EQ(b->GetPlaying(), 0);
        EXPECT_EQ(b->GetLoopsDone(), 1);
    }
    {
        clock.Set(0);
        auto b = ThreeFrames(2);  // two passes
        // The first pass ends with the wrap to frame 0 at the third update, the second at the
        // sixth, where frame 2 stays instead of wrapping.
        EXPECT_EQ(FramesEvery(*b, clock, 100, 7), (std::vector<int>{1, 2, 0, 1, 2, 2, 2}));
        EXPECT_EQ(b->GetPlaying(), 0);
    }
    {
        clock.Set(0);
        auto b = ThreeFrames(-1);  // for ever
        EXPECT_EQ(FramesEvery(*b, clock, 100, 9), (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0}));
        EXPECT_EQ(b->GetPlaying(), 1);
        // Frame 0 came round at updates 3, 6 and 9, and loops are counted even without a limit.
        EXPECT_EQ(b->GetLoopsDone(), 3);
    }
}

TEST(BoardImages, FrameTimeCountsFromTheUpdateThatChangedIt) {
    platform::clock::ScopedManualClock clock(0);
    auto b = ThreeFrames(-1);
    clock.Set(99);
    b->Update();
    EXPECT_EQ(b->GetFrame(), 0);
    clock.Set(130);  // late: the next frame is due 100 ms after this update, not at 200
    b->Update();
    EXPECT_EQ(b->GetFrame(), 1);
    EXPECT_EQ(b->GetLastChange(), 130u);
    clock.Set(229);
    b->Update();
    EXPECT_EQ(b->GetFrame(), 1);
    clock.Set(230);
    b->Update();
    EXPECT_EQ(b->GetFrame(), 2);
}

TEST(BoardImages, OutOfRangeFrameRestartsAndEmptyListNeverAdvances) {
    platform::clock::ScopedManualClock clock(0);
    auto b = ThreeFrames(-1);
    // Only frames 0 to 2 exist, so 7 counts as frame 0 and the update that is due goes on to frame
    // 1.
    b->SetFrame(7);
    clock.Set(100);
    b->Update();
    EXPECT_EQ(b->GetFrame(), 1);

    BoardImages empty;
    empty.Play(0, 0);
    clock.Set(10000);
    empty.Update();
    EXPECT_EQ(empty.GetFrame(), 0);
    empty.Draw();  // no board, no frames: nothing, no fault
}

TEST(BoardImages, BoardlessImageKeepsItsBoardOnNullAndEmptyPath) {
    BoardImages b;
    b.SetBoard(nullptr);
    b.LoadImage("");
    EXPECT_EQ(b.GetBoard(), nullptr);
    EXPECT_EQ(b.GetAlpha(), 0);
    b.SetFade(BoardImages::FadingIn, 0);
    b.Update();  // a fade with step 0 ends at once
    EXPECT_EQ(b.GetFadeMode(), BoardImages::NoFade);
}

TEST(BoardImagesMover, EasesToTheEndInThirtySteps) {
    BoardImages target;
    BoardImagesMover mover;
    EXPECT_FALSE(mover.Step());  // not started
    mover.Start({100, 50}, {400, 450}, &target);  // 300 x 400: distance 500
    std::vector<int> xs, ys;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(mover.Step()) << i;
        xs.push_back(target.GetX());
        ys.push_back(target.GetY());
    }
    EXPECT_FALSE(mover.Step());
    // The first step has covered no distance yet, so it stands on the start.
    EXPECT_EQ(xs.front(), 100);
    EXPECT_EQ(ys.front(), 50);
    // Step k is at distance 500 x sqrt(k / 30) along (0.6, 0.8), truncated.
    EXPECT_EQ(xs[1], 100 + static_cast<int>(0.6f * 500.0f * std::sqrt(1.0f / 30.0f)));
    // 300 x sqrt(28 / 30) is about 289.8, which gives x = 389 after truncation.
    EXPECT_EQ(xs[28], static_cast<int>(100.0f + 0.6f * 500.0f * std::sqrt(28.0f / 30.0f)));
    EXPECT_EQ(ys[28], static_cast<int>(50.0f + 0.8f * 500.0f * std::sqrt(28.0f / 30.0f)));
    // The ease alone would stop short of the end (at sqrt(29 / 30) of the way); the last step
    // lands on it.
    EXPECT_EQ(xs[29], 400);
    EXPECT_EQ(ys[29], 450);
    // The last step is left out because it jumps to the exact end. The 1 added allows for
    // truncation: the first move is 54 pixels, and cutting both positions can make a move look up
    // to a pixel longer.
    for (int i = 1; i < 29; ++i) {
        EXPECT_GE(xs[i], xs[i - 1]);
        EXPECT_LE(xs[i] - xs[i - 1], xs[1] - xs[0] + 1) << "decelerating at " << i;
    }
}

TEST(BoardImagesMover, ZeroDistancePlacesAtOnce) {
    BoardImages target;
    target.SetPosition(-9, -9);
    BoardImagesMover mover;
    mover.Start({30, 40}, {30, 40}, &target);
    // Start alone has placed the target, so nothing is left for Step to do.
    EXPECT_EQ(target.GetX(), 30);
    EXPECT_EQ(target.GetY(), 40);
    EXPECT_FALSE(mover.Step());
}
