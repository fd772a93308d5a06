// Starts the real game program headless on the demo content and watches it from outside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kProgram = std::string(HLC_GAME_DIR) + "/bin/HLC";

// A started program with its standard output on a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string output;  // read so far
    bool exited = false;
    int status = 0;

    // Reads stdout until `text` has appeared or the output ends.
    bool WaitForOutput(const std::string& text) {
        char buffer[256];
        while (output.find(text) == std::string::npos) {
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) return false;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Waits for the program to end, at most timeoutSeconds; kills it when it does not.
    bool WaitForExit(int timeoutSeconds) {
        for (int waited = 0; waited < timeoutSeconds * 100; ++waited) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                exited = true;
                WaitForOutput("\x01");  // the rest of the output, up to its end
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return false;
    }

    bool StillRunning() { return waitpid(pid, &status, WNOHANG) == 0; }

    ~Child() {
        if (pid > 0 && !exited && StillRunning()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (out >= 0) close(out);
    }
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << kProgram;
        char pattern[] = "/tmp/hlc-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        // The lock and the save folder stay inside the test's own folder, so the test neither
        // meets a game the user runs nor another test.
        runtime_ = home_ + "/run";
        data_ = home_ + "/data";
        mkdir(runtime_.c_str(), 0700);
        mkdir(data_.c_str(), 0700);
    }

    void TearDown() override { std::system(("rm -rf '" + home_ + "'").c_str()); }

    void Start(Child& child, int quitAfterFrames) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                entry.rfind("HLC_TEST_", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0) {
                continue;
            }
            env.push_back(entry);
        }
        env.push_back("XDG_RUNTIME_DIR=" + runtime_);
        env.push_back("XDG_DATA_HOME=" + data_);
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("HLC_TEST_REPORT=1");
        env.push_back("HLC_TEST_QUIT_AFTER_FRAMES=" + std::to_string(quitAfterFrames));
        // The system GL driver keeps some allocations to the end of the process.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
        std::string path = kProgram;
        char* argv[] = {path.data(), nullptr};
        int rc = posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        child.out = pipeFds[0];
        ASSERT_EQ(rc, 0);
    }

    std::string home_, runtime_, data_;
};

}  // namespace

TEST_F(ProgramTest, RunsFramesAndShutsDownCleanly) {
    Child game;
    Start(game, 240);  // past the demo's hand-over to its second screen
    ASSERT_TRUE(game.WaitForExit(60)) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
    EXPECT_NE(game.output.find("HLC: running"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("HLC: 240 frames"), std::string::npos) << game.output;
}

TEST_F(ProgramTest, ASecondInstanceEndsAtOnceWhileTheFirstRuns) {
    Child first;
    Start(first, 250);
    ASSERT_TRUE(first.WaitForOutput("HLC: running")) << first.output;

    Child second;
    Start(second, 1);
    ASSERT_TRUE(second.WaitForExit(20));
    ASSERT_TRUE(WIFEXITED(second.status));
    EXPECT_EQ(WEXITSTATUS(second.status), 0);
    EXPECT_EQ(second.output, "");  // it showed nothing and ran no frame
    EXPECT_TRUE(first.StillRunning());

    ASSERT_TRUE(first.WaitForExit(60));
    ASSERT_TRUE(WIFEXITED(first.status));
    EXPECT_EQ(WEXITSTATUS(first.status), 0);
    EXPECT_NE(first.output.find("HLC: 250 frames"), std::string::npos) << first.output;
}
