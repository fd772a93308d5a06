/*
 * Checks that after Install a first signal is recorded for the program to act on, while a second
 * one, or the first after EndAtOnce, kills the process.
 */
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace term = platform::termination;

TEST(Termination, TheFirstSignalOnlyAsksToEnd) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        term::Install();
        EXPECT_FALSE(term::Requested());
        raise(signal);
        EXPECT_EQ(term::RequestedBy(), signal);
        term::Install();  // a new start forgets the request
        EXPECT_FALSE(term::Requested());
    }
    term::Uninstall();
}

TEST(TerminationDeathTest, ASecondSignalEndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit codes tell failures apart: 3 means the first signal left no request, 4 that the
    // process outlived the second.
    EXPECT_EXIT(
        {
            term::Install();
            raise(SIGTERM);
            if (!term::Requested()) _exit(3);
            raise(SIGINT);
            _exit(4);
        },
        ::testing::KilledBySignal(SIGINT), "");
    // Where nothing has to shut down in order, the first one does.
    EXPECT_EXIT(
        {
            term::Install();
            term::EndAtOnce();
            raise(SIGHUP);
            _exit(4);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}
