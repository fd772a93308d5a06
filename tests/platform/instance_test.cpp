/*
 * Checks that a named lock in a folder has one holder at a time, between objects in one process
 * and between processes. Acquire takes a lock on a file named after the lock, and the holder keeps
 * it until Release, another Acquire on the same object or the end of its process. Refusals are
 * told apart as already running or failed, with the reason in Error(). Tests that need a second
 * process fork one and learn the result from its exit code or a pipe.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "io/io_test_support.h"

namespace {

using platform::InstanceGuard;
using Result = InstanceGuard::Result;

TEST(InstanceGuard, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    iotest::TempDir data;
    const std::string folder = data.Engine();
    // Both guards live in one process, so the lock has to tell objects apart. A POSIX record lock,
    // which belongs to the process, would let the second one in.
    InstanceGuard first, second;
    ASSERT_EQ(first.Acquire(folder, "hlc-test"), Result::Held);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(first.Error().empty());
    EXPECT_EQ(second.Acquire(folder, "hlc-test"), Result::AlreadyRunning);
    EXPECT_NE(second.Error().find("already running"), std::string::npos) << second.Error();
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.Acquire(folder, "hlc-other"), Result::Held);  // another name is another lock

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(second.Acquire(folder, "hlc-test"), Result::Held);  // re-acquiring gives up the old lock first
    {
        InstanceGuard third;
        // Succeeds only because `second` gave up "hlc-other" when it moved to "hlc-test".
        EXPECT_EQ(third.Acquire(folder, "hlc-other"), Result::Held);
        EXPECT_EQ(first.Acquire(folder, "hlc-test"), Result::AlreadyRunning);
    }
    second.Release();
    EXPECT_EQ(first.Acquire(folder + "\\", "hlc-test"), Result::Held);  // a trailing separator is the same folder

    struct stat st;
    ASSERT_EQ(::stat((data.Disk() + "/hlc-test.lock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(InstanceGuard, LockFileLivesInTheGivenFolder) {
    iotest::TempDir data;
    const std::string d = data.Disk();
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine(), "hlc"), d + "/hlc.lock");
    // The folder name's second CP932 byte is a backslash. It must not be split there, and the path
    // on disk is UTF-8.
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine() + "\\表\\", "hlc"), d + "/\xE8\xA1\xA8/hlc.lock");
    // Names cannot climb out of the folder or carry separators.
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine(), "../x/y"), d + "/.._x_y.lock");
    // Slashes and braces become underscores while dots inside a name stay. A name of only dots
    // gets an underscore in front, and an empty one becomes a single underscore.
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine(), ".."), d + "/_...lock");
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine(), ""), d + "/_.lock");
    EXPECT_EQ(InstanceGuard::LockPath(data.Engine(), "{5E0B-A13}"), d + "/_5E0B-A13_.lock");
}

// Runs f in a child process and gives back its exit code (-1 when it did not exit).
template <class F>
int InChild(F f) {
    pid_t pid = ::fork();
    // _exit skips exit handlers and the destructors of objects copied from the parent, such as a
    // guard it still holds. Test assertions made in the child would not reach the parent, so f
    // reports through its return value.
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceGuard, OneUserFolderHasOneHolderWhateverTheRuntimeFolder) {
    iotest::TempDir data, runA, runB;
    const std::string folder = data.Engine();
    iotest::ScopedEnv env("XDG_RUNTIME_DIR", runA.Disk().c_str());
    InstanceGuard holder;
    ASSERT_EQ(holder.Acquire(folder, "hlc"), Result::Held);
    // A copy started with another runtime folder still meets the lock in the data folder.
    int code = InChild([&] {
        ::setenv("XDG_RUNTIME_DIR", runB.Disk().c_str(), 1);
        InstanceGuard g;
        return g.Acquire(folder, "hlc") == Result::AlreadyRunning ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    // Another user folder is another game.
    iotest::TempDir other;
    EXPECT_EQ(InChild([&] {
                  InstanceGuard g;
                  return g.Acquire(other.Engine(), "hlc") == Result::Held ? 0 : 1;
              }),
              0);
}

TEST(InstanceGuard, AHolderKilledWithoutCleaningUpLeavesNoLockBehind) {
    iotest::TempDir data;
    const std::string folder = data.Engine();
    // The child writes to this pipe once its Acquire has returned, so the parent cannot test the
    // lock too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        InstanceGuard g;
        char c = g.Acquire(folder, "hlc") == Result::Held ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        // Holds the lock until killed; the loop is there because pause returns after a handled
        // signal.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0
    // instead of blocking for good.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'y');
    InstanceGuard g;
    EXPECT_EQ(g.Acquire(folder, "hlc"), Result::AlreadyRunning);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(data.Disk() + "/hlc.lock"));  // the stale file stays
    // The lock is tied to the living process, not to the file existing. The wait before this makes
    // sure the killed child is gone.
    EXPECT_EQ(g.Acquire(folder, "hlc"), Result::Held);
}

TEST(InstanceGuard, RefusesALockPathThatIsNotAPlainFileAndSaysWhy) {
    iotest::TempDir data;
    const std::string folder = data.Engine();
    std::string target = data.Write("elsewhere", {});
    std::filesystem::create_symlink(target, data.Disk() + "/link.lock");
    std::filesystem::create_directory(data.Disk() + "/dir.lock");
    // Opening a FIFO can block until another process opens the other end, so this case also shows
    // that Acquire returns.
    ASSERT_EQ(::mkfifo((data.Disk() + "/fifo.lock").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c : {Case{"link", "symbolic link"}, Case{"dir", "folder"}, Case{"fifo", "not a plain file"}}) {
        InstanceGuard g;
        EXPECT_EQ(g.Acquire(folder, c.name), Result::Failed) << c.name;
        EXPECT_NE(g.Error().find(c.reason), std::string::npos) << g.Error();
        EXPECT_NE(g.Error().find(std::string(c.name) + ".lock"), std::string::npos) << g.Error();
        EXPECT_FALSE(g.IsHeld());
    }
    EXPECT_EQ(iotest::ReadDisk(target).size(), 0u);  // the link's target was never touched

    InstanceGuard g;
    // A missing folder is reported, not created.
    EXPECT_EQ(g.Acquire(folder + "\\missing", "hlc"), Result::Failed);
    EXPECT_NE(g.Error().find("cannot create the lock file"), std::string::npos) << g.Error();
    if (::geteuid() != 0) {  // root writes anywhere
        // Without write permission no new file can be made in the folder. The mode is put back
        // afterwards so that the folder can be cleaned up.
        ASSERT_EQ(::chmod(data.Disk().c_str(), 0500), 0);
        EXPECT_EQ(g.Acquire(folder, "hlc"), Result::Failed);
        EXPECT_NE(g.Error().find("Permission denied"), std::string::npos) << g.Error();
        ::chmod(data.Disk().c_str(), 0700);
    }
}

}  // namespace
