/*
 * Checks the millisecond clock across its 32-bit wrap and the manual clock that replaces it within
 * a scope.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

namespace clk = platform::clock;

TEST(Clock, ElapsedSurvivesTheWrap) {
    // The difference is taken modulo 2^32 and read as signed: 0xFFFFFFFB is five before the wrap,
    // so 5 is 10 later.
    EXPECT_EQ(clk::Elapsed(5, 0xFFFFFFFBu), 10);
    EXPECT_EQ(clk::Elapsed(0xFFFFFFFBu, 5), -10);
    EXPECT_EQ(clk::Elapsed(1000, 984), 16);
    EXPECT_EQ(clk::Elapsed(7, 7), 0);
}

TEST(Clock, ManualClockDrivesNowAndIsRemovedAfterItsScope) {
    {
        clk::ScopedManualClock manual(0xFFFFFFF0u);
        EXPECT_EQ(clk::Now(), 0xFFFFFFF0u);
        manual.Advance(0x20);
        EXPECT_EQ(clk::Now(), 0x10u);
        manual.Set(42);
        EXPECT_EQ(clk::Now(), 42u);
    }
    // Back on the system clock, which does not run backwards.
    clk::Millis a = clk::Now();
    clk::Millis b = clk::Now();
    EXPECT_GE(clk::Elapsed(b, a), 0);
}

}  // namespace
