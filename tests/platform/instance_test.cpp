#include "platform/instance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "io/io_test_support.h"

namespace {

using platform::InstanceGuard;

TEST(InstanceGuard, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    iotest::TempDir runtime;
    iotest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Disk().c_str());
    InstanceGuard first, second;
    ASSERT_TRUE(first.Acquire("hlc-test"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(second.Acquire("hlc-test"));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(second.Acquire("hlc-other"));  // another name is another lock

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(second.Acquire("hlc-test"));  // re-acquiring gives up the old lock first
    {
        InstanceGuard third;
        EXPECT_TRUE(third.Acquire("hlc-other"));
        EXPECT_FALSE(first.Acquire("hlc-test"));
    }
    second.Release();
    EXPECT_TRUE(first.Acquire("hlc-test"));
    EXPECT_TRUE(std::filesystem::is_regular_file(runtime.Disk() + "/hlc-test.lock"));
}

TEST(InstanceGuard, AnotherProcessIsRefusedAndLetInAfterTheHolderEnds) {
    iotest::TempDir runtime;
    iotest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Disk().c_str());
    // Exit code of a child that tries to take the lock: 0 taken, 1 refused.
    auto tryInChild = [] {
        pid_t pid = ::fork();
        if (pid == 0) {
            InstanceGuard g;
            ::_exit(g.Acquire("hlc-proc") ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        InstanceGuard holder;
        ASSERT_TRUE(holder.Acquire("hlc-proc"));
        EXPECT_EQ(tryInChild(), 1);
    }
    EXPECT_EQ(tryInChild(), 0);
}

TEST(InstanceGuard, LockFileLocation) {
    iotest::TempDir runtimeDir, tmp;
    const std::string run = runtimeDir.Disk();
    const std::string uid = std::to_string(::getuid());
    {
        iotest::ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str());
        EXPECT_EQ(InstanceGuard::LockPath("hlc"), run + "/hlc.lock");
        // Names cannot climb out of the folder or carry separators.
        EXPECT_EQ(InstanceGuard::LockPath("../x/y"), run + "/.._x_y.lock");
        EXPECT_EQ(InstanceGuard::LockPath(".."), run + "/_...lock");
        EXPECT_EQ(InstanceGuard::LockPath(""), run + "/_.lock");
    }
    // A relative or missing runtime folder is passed over.
    for (const char* unusable : {"relative", "/nonexistent/hlc/run"}) {
        iotest::ScopedEnv runtime("XDG_RUNTIME_DIR", unusable);
        iotest::ScopedEnv temp("TMPDIR", tmp.Disk().c_str());
        EXPECT_EQ(InstanceGuard::LockPath("hlc"), tmp.Disk() + "/hlc-" + uid + ".lock") << unusable;
        InstanceGuard a, b;
        EXPECT_TRUE(a.Acquire("hlc"));
        EXPECT_FALSE(b.Acquire("hlc"));
    }
    {
        iotest::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        iotest::ScopedEnv temp("TMPDIR", "/nonexistent/hlc/tmp");
        EXPECT_EQ(InstanceGuard::LockPath("hlc"), "/tmp/hlc-" + uid + ".lock");
    }
}

TEST(InstanceGuard, RefusesALockFileThatIsNotAPlainFile) {
    iotest::TempDir runtime;
    iotest::ScopedEnv env("XDG_RUNTIME_DIR", runtime.Disk().c_str());
    std::string target = runtime.Write("elsewhere", {});
    std::filesystem::create_symlink(target, runtime.Disk() + "/link.lock");
    std::filesystem::create_directory(runtime.Disk() + "/dir.lock");
    InstanceGuard g;
    EXPECT_FALSE(g.Acquire("link"));
    EXPECT_FALSE(g.Acquire("dir"));
    EXPECT_FALSE(g.IsHeld());
}

}  // namespace
