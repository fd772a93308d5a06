/*
 * Checks PeriodicTimer both ways: under ScopedManualTimers callbacks run when the test calls Tick,
 * so counts are exact; otherwise a thread runs them and shares its counter under a mutex.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using platform::PeriodicTimer;
using platform::ScopedManualTimers;

TEST(PeriodicTimer, ManualTimersFireOnlyOnTick) {
    ScopedManualTimers manual;
    PeriodicTimer a, b;
    int na = 0, nb = 0;
    // A zero period is refused and leaves the timer free to start.
    EXPECT_FALSE(a.Start(0, [&] { ++na; }));
    ASSERT_TRUE(a.Start(50, [&] { ++na; }));
    EXPECT_FALSE(a.Start(50, [&] { ++na; }));  // already running
    ASSERT_TRUE(b.Start(50, [&] { ++nb; }));
    EXPECT_EQ(manual.Running(), 2);
    EXPECT_EQ(na, 0);
    manual.Tick(3);
    EXPECT_EQ(na, 3);
    EXPECT_EQ(nb, 3);
    b.Stop();
    // Stopping a stopped timer does nothing.
    b.Stop();
    EXPECT_FALSE(b.IsRunning());
    manual.Tick();
    EXPECT_EQ(na, 4);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(manual.Running(), 1);
}

TEST(PeriodicTimer, ThreadRunsUntilStopped) {
    std::mutex m;
    std::condition_variable cv;
    int ticks = 0;
    PeriodicTimer t;
    ASSERT_TRUE(t.Start(1, [&] {
        std::lock_guard<std::mutex> g(m);
        ++ticks;
        cv.notify_all();
    }));
    {
        std::unique_lock<std::mutex> lk(m);
        ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(10), [&] { return ticks >= 3; }));
    }
    // Called with m released: the callback locks m, so joining its thread while holding it could
    // deadlock.
    t.Stop();
    EXPECT_FALSE(t.IsRunning());
    int after;
    {
        std::lock_guard<std::mutex> g(m);
        after = ticks;
    }
    // Stop joined the thread: no callback can run any more.
    std::this_thread::yield();
    std::lock_guard<std::mutex> g(m);
    EXPECT_EQ(ticks, after);
    EXPECT_TRUE(t.Start(1, [] {}));  // restartable
}
