// Starts the real game program headless on the demo content and watches it from outside: its
// output, its exit status, the picture of its first frame and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CQuarnEngineApp.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/instance.h"
#include "platform/mbcs.h"
#include "variable/SystemVariableManager.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kGameDir = HLC_GAME_DIR;
const std::string kProgram = kGameDir + "/bin/HLC";

// Appends what the descriptor holds now without blocking; false once it has ended.
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        return n < 0;  // 0: end of output; -1 (EAGAIN): nothing more for now
    }
}

// A started program with its standard output and standard error on pipes.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    std::string output;  // stdout read so far
    std::string errors;  // stderr read so far
    bool exited = false;
    int status = 0;

    // Reads stdout until `text` has appeared; false when the output ends or 60 s pass first.
    bool WaitForOutput(const std::string& text) {
        for (int waited = 0; waited < 6000; ++waited) {
            bool open = Drain(out, output);
            Drain(err, errors);
            if (output.find(text) != std::string::npos) return true;
            if (!open) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits for the program to end, at most timeoutSeconds; kills it when it does not.
    bool WaitForExit(int timeoutSeconds) {
        for (int waited = 0; waited < timeoutSeconds * 100; ++waited) {
            Drain(out, output);
            Drain(err, errors);
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                Drain(out, output);
                Drain(err, errors);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        exited = true;
        return false;
    }

    // Reads stderr until `text` has appeared; false when 60 s pass first.
    bool WaitForError(const std::string& text) {
        for (int waited = 0; waited < 6000; ++waited) {
            Drain(out, output);
            Drain(err, errors);
            if (errors.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool StillRunning() { return waitpid(pid, &status, WNOHANG) == 0; }

    // The frame count of the "HLC: N frames" report; -1 without one.
    long long ReportedFrames() const {
        const std::string prefix = "HLC: ";
        for (std::size_t at = output.find(prefix); at != std::string::npos;
             at = output.find(prefix, at + 1)) {
            char* end = nullptr;
            long long n = std::strtoll(output.c_str() + at + prefix.size(), &end, 10);
            if (end != output.c_str() + at + prefix.size() && std::string(end).rfind(" frames", 0) == 0) {
                return n;
            }
        }
        return -1;
    }

    ~Child() {
        if (pid > 0 && !exited && StillRunning()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (out >= 0) close(out);
        if (err >= 0) close(err);
    }
};

// How a test starts the program: the environment it sets beyond the usual and what it removes.
struct Launch {
    std::string program = kProgram;
    int quitAfterFrames = 0;  // 0: the program runs until something ends it
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
    // Files it writes stop at this many bytes (a full disk that holds for root too); 0: no limit.
    rlim_t fileSizeLimit = 0;

    Launch& Program(const std::string& path) { program = path; return *this; }
    Launch& QuitAfter(int frames) { quitAfterFrames = frames; return *this; }
    Launch& Set(const std::string& name, const std::string& value) { set[name] = value; return *this; }
    Launch& Unset(const std::string& name) { unset.push_back(name); return *this; }
    Launch& FileSizeLimit(rlim_t bytes) { fileSizeLimit = bytes; return *this; }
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

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    void Start(Child& child, const Launch& launch) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            std::size_t eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (auto it = env.begin(); it != env.end();) {
            it = it->first.rfind("HLC_TEST_", 0) == 0 ? env.erase(it) : std::next(it);
        }
        // A display of the machine running the tests must not get the program's window or a
        // blocking message box.
        env.erase("DISPLAY");
        env.erase("WAYLAND_DISPLAY");
        env["XDG_RUNTIME_DIR"] = runtime_;
        env["XDG_DATA_HOME"] = data_;
        env["SDL_VIDEODRIVER"] = "offscreen";
        env["SDL_AUDIODRIVER"] = "dummy";
        env["HLC_TEST_REPORT"] = "1";
        if (launch.quitAfterFrames > 0) {
            env["HLC_TEST_QUIT_AFTER_FRAMES"] = std::to_string(launch.quitAfterFrames);
        }
        // The system GL driver keeps some allocations to the end of the process.
        env["ASAN_OPTIONS"] = "detect_leaks=0";
        for (const auto& [name, value] : launch.set) env[name] = value;
        for (const std::string& name : launch.unset) env.erase(name);

        std::vector<std::string> entries;
        for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& s : entries) envp.push_back(s.data());
        envp.push_back(nullptr);

        int outFds[2];
        int errFds[2];
        ASSERT_EQ(pipe(outFds), 0);
        ASSERT_EQ(pipe(errFds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
        for (int fd : {outFds[0], outFds[1], errFds[0], errFds[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        std::string path = launch.program;
        char* argv[] = {path.data(), nullptr};
        // The limit and an ignored SIGXFSZ (a write past it then fails with EFBIG instead of
        // ending the program) pass to the child; this process has them only for the spawn.
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        const struct rlimit own = limit;
        void (*xfsz)(int) = SIG_DFL;
        if (launch.fileSizeLimit > 0) {
            xfsz = signal(SIGXFSZ, SIG_IGN);
            limit.rlim_cur = launch.fileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        int rc = posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data());
        if (launch.fileSizeLimit > 0) {
            setrlimit(RLIMIT_FSIZE, &own);
            signal(SIGXFSZ, xfsz);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(outFds[1]);
        close(errFds[1]);
        child.out = outFds[0];
        child.err = errFds[0];
        fcntl(child.out, F_SETFL, O_NONBLOCK);
        fcntl(child.err, F_SETFL, O_NONBLOCK);
        ASSERT_EQ(rc, 0);
    }

    // Every file the program left in the save folder, relative to it.
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(data_)) {
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), data_).string());
        }
        return files;
    }

    std::string SaveFolder() const { return data_ + "/Halvo/HarborLanternCrew/1.0/Duskfair"; }
    std::string SystemFile() const { return SaveFolder() + "/system.hlc"; }

    // What every normal shutdown leaves in the save folder: the system file and the
    // single-instance lock file (private to the user), without even a half-written temporary
    // file; every level of the folder the program made is its owner's alone.
    void ExpectShutdownFiles() const {
        const fs::path lock = platform::InstanceGuard::LockPath(SaveFolder() + "/", CQuarnEngineApp::InstanceName);
        ASSERT_FALSE(lock.empty());
        std::vector<std::string> expected = {fs::relative(lock, data_).string(),
                                             fs::relative(SystemFile(), data_).string()};
        std::vector<std::string> written = FilesWritten();
        std::sort(expected.begin(), expected.end());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, expected);
        struct stat st {};
        for (const std::string& file : {lock.string(), SystemFile()}) {
            ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
        for (const std::string& level : {data_ + "/Halvo", data_ + "/Halvo/HarborLanternCrew",
                                         data_ + "/Halvo/HarborLanternCrew/1.0", SaveFolder()}) {
            ASSERT_EQ(stat(level.c_str(), &st), 0) << level;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
        }
    }

    // A copy of the program in a game tree of the test's own, whose Resource folder starts out
    // missing.
    std::string CopyProgram() const {
        const std::string bin = home_ + "/game/bin";
        fs::create_directories(bin);
        fs::copy_file(kProgram, bin + "/HLC");
        return bin + "/HLC";
    }

    std::string home_, runtime_, data_;
};

}  // namespace

TEST_F(ProgramTest, RunsFramesShowsTheFirstFrameAndShutsDownCleanly) {
    const std::string picture = home_ + "/first.png";
    Child game;
    // Past the opening screens to the title, which writes the system file when it loads.
    Start(game, Launch().QuitAfter(240).Set("HLC_TEST_FIRST_FRAME_PNG", picture));
    ASSERT_TRUE(game.WaitForExit(60)) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
    EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
    EXPECT_NE(game.output.find("HLC: running"), std::string::npos) << game.output;
    EXPECT_EQ(game.ReportedFrames(), 240) << game.output;
    // Each screen is said once it has drawn a frame; the logo comes first.
    EXPECT_EQ(game.output.find("HLC: screen "), game.output.find("HLC: screen Scenes::LogoScene\n")) << game.output;
    EXPECT_NE(game.output.find("HLC: screen Scenes::LogoScene\n"), std::string::npos) << game.output;
    ExpectShutdownFiles();

    // The first frame was presented whole: the picture of the window's 1024 x 576 client area.
    std::optional<platform::image::Image> shown = platform::image::DecodeFile(*platform::mbcs::FromUtf8(picture));
    ASSERT_TRUE(shown) << "no picture of the first frame";
    EXPECT_EQ(shown->width, 1024);
    EXPECT_EQ(shown->height, 576);
}

TEST_F(ProgramTest, ASecondInstanceEndsAtOnceWhileTheFirstRuns) {
    Child first;
    Start(first, Launch().QuitAfter(250));
    ASSERT_TRUE(first.WaitForOutput("HLC: running")) << first.output;

    Child second;
    Start(second, Launch().QuitAfter(1));
    ASSERT_TRUE(second.WaitForExit(20));
    ASSERT_TRUE(WIFEXITED(second.status));
    EXPECT_EQ(WEXITSTATUS(second.status), 0);
    EXPECT_EQ(second.output, "");  // it showed nothing and ran no frame
    EXPECT_TRUE(first.StillRunning());

    ASSERT_TRUE(first.WaitForExit(60));
    ASSERT_TRUE(WIFEXITED(first.status));
    EXPECT_EQ(WEXITSTATUS(first.status), 0);
    EXPECT_EQ(first.ReportedFrames(), 250) << first.output;
}

TEST_F(ProgramTest, TerminationSignalsEndItThroughTheNormalShutdown) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Child game;
        Start(game, Launch());
        ASSERT_TRUE(game.WaitForOutput("HLC: running")) << game.output << game.errors;
        ASSERT_EQ(kill(game.pid, signal), 0);
        ASSERT_TRUE(game.WaitForExit(30)) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
        EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
        EXPECT_GE(game.ReportedFrames(), 1) << game.output;
        ExpectShutdownFiles();
    }
}

namespace {

// The system file's bytes as written (inverted back), and where its numbers lie.
struct SystemFileBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t messageSpeed = 0;  // the first setting after the two names
    std::size_t lastSlot = 0;      // the last saved slot, then the next quick slot

    bool Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes.empty()) return false;
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
        platform::Archive ar(bytes);
        ar.ReadString();
        ar.ReadString();
        messageSpeed = ar.Position();
        std::vector<std::uint8_t> numbers(104);
        ar.Read(numbers.data(), numbers.size());
        Variable::SystemVariableManager::Read(ar);
        lastSlot = ar.Position();
        return true;
    }
    bool Write(const std::string& path) const {
        std::vector<std::uint8_t> out = bytes;
        for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(255 - b);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(file);
    }
    std::int32_t Get(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes[at + i]) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    void Set(std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
};

}  // namespace

TEST_F(ProgramTest, TheSystemFileOfOneRunIsReadByTheNext) {
    {
        Child game;
        Start(game, Launch().QuitAfter(5));
        ASSERT_TRUE(game.WaitForExit(60));
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
    }
    SystemFileBytes file;
    ASSERT_TRUE(file.Read(SystemFile()));
    EXPECT_EQ(file.Get(file.messageSpeed), 2);       // the default message speed
    EXPECT_EQ(file.Get(file.lastSlot), -1);          // nothing saved yet
    EXPECT_EQ(file.Get(file.lastSlot + 4), 100);     // the quick ring starts again
    file.Set(file.messageSpeed, 3);
    file.Set(file.lastSlot, 9);
    file.Set(file.lastSlot + 4, 150);
    ASSERT_TRUE(file.Write(SystemFile()));

    {
        Child game;
        Start(game, Launch().QuitAfter(5));
        ASSERT_TRUE(game.WaitForExit(60));
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
        EXPECT_EQ(game.errors.find("system file"), std::string::npos) << game.errors;
    }
    SystemFileBytes next;
    ASSERT_TRUE(next.Read(SystemFile()));
    EXPECT_EQ(next.Get(next.messageSpeed), 3);  // read at start-up, written at shutdown
    EXPECT_EQ(next.Get(next.lastSlot), 9);
    EXPECT_EQ(next.Get(next.lastSlot + 4), 100);  // the shutdown ends the ring

    // A damaged file is said once, the run goes on with the defaults, and the file is kept
    // beside the new one rather than written over.
    std::vector<std::uint8_t> cut(next.bytes.begin(), next.bytes.begin() + 20);
    for (std::uint8_t& b : cut) b = static_cast<std::uint8_t>(255 - b);
    {
        std::ofstream out(SystemFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    {
        Child game;
        Start(game, Launch().QuitAfter(5));
        ASSERT_TRUE(game.WaitForExit(60));
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
        EXPECT_NE(game.errors.find("system file"), std::string::npos) << game.errors;
        EXPECT_NE(game.errors.find("system.hlc.damaged-"), std::string::npos) << game.errors;
    }
    SystemFileBytes fresh;
    ASSERT_TRUE(fresh.Read(SystemFile()));
    EXPECT_EQ(fresh.Get(fresh.messageSpeed), 2);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(SaveFolder())) {
        if (entry.path().filename().string().rfind("system.hlc.damaged-", 0) == 0) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), cut);
    fs::remove(kept[0]);
    ExpectShutdownFiles();
}

TEST_F(ProgramTest, WhatStandsAtTheSystemFilesNameInsteadOfAFileNeitherStopsTheStartNorIsLost) {
    // A FIFO hung the start before any window; /dev/zero filled the memory.
    const std::function<void()> cases[] = {
        [&] { ASSERT_EQ(mkfifo(SystemFile().c_str(), 0600), 0); },
        [&] { fs::create_symlink("/dev/zero", SystemFile()); },
    };
    for (const auto& make : cases) {
        fs::remove_all(data_);
        fs::create_directories(SaveFolder());
        make();
        Child game;
        Start(game, Launch().QuitAfter(5));
        ASSERT_TRUE(game.WaitForExit(60)) << game.errors;
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_EQ(WEXITSTATUS(game.status), 0) << game.errors;
        EXPECT_NE(game.errors.find("system file"), std::string::npos) << game.errors;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SystemFile())));
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(SaveFolder())) {
            kept += entry.path().filename().string().rfind("system.hlc.damaged-", 0) == 0;
        }
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(ProgramTest, ASystemFileThatCannotBeWrittenAtShutdownIsSaidAndEndsWithAFailure) {
    // A disk that takes no more than 64 bytes of a file: the lock is empty, the system file is not.
    Child game;
    Start(game, Launch().QuitAfter(5).FileSizeLimit(64));
    ASSERT_TRUE(game.WaitForExit(60));
    ASSERT_TRUE(WIFEXITED(game.status));
    EXPECT_EQ(WEXITSTATUS(game.status), CQuarnEngineApp::FailureStatus) << game.errors;
    EXPECT_NE(game.errors.find("HLC: the system file could not be written"), std::string::npos) << game.errors;
    EXPECT_EQ(game.ReportedFrames(), 5);  // it ran and shut down normally otherwise
    EXPECT_FALSE(fs::exists(SystemFile()));
    for (const std::string& file : FilesWritten()) EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
}

TEST_F(ProgramTest, AUserFolderThatCannotBeUsedEndsTheStartNamingTheRealCause) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string named;  // what the message names
        std::string why;
    };
    const std::string halvo = data_ + "/Halvo";
    const Case cases[] = {
        // A level of the folder is a file: the folder cannot be made, and the lock is not the cause.
        {"a file in the way", [&] { std::ofstream(halvo).close(); }, halvo, "File exists"},
        {"a link",
         [&] {
             fs::create_directories(home_ + "/elsewhere");
             fs::create_directories(halvo + "/HarborLanternCrew/1.0");
             fs::create_directory_symlink(home_ + "/elsewhere", SaveFolder());
         },
         SaveFolder(), *platform::mbcs::ToUtf8("シンボリックリンク")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data_);
        fs::create_directory(data_);
        c.make();
        Child game;
        Start(game, Launch().QuitAfter(5));
        ASSERT_TRUE(game.WaitForExit(20));
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_EQ(WEXITSTATUS(game.status), CQuarnEngineApp::FailureStatus);
        EXPECT_EQ(game.output, "");  // no frame ran
        EXPECT_NE(game.errors.find(c.named), std::string::npos) << game.errors;
        EXPECT_NE(game.errors.find(c.why), std::string::npos) << game.errors;
        EXPECT_EQ(game.errors.find("lock"), std::string::npos) << game.errors;
    }
    EXPECT_TRUE(fs::is_empty(home_ + "/elsewhere"));  // nothing written through the link
}

TEST_F(ProgramTest, WithoutADisplayItEndsAtOnceWithOneLine) {
    const Launch cases[] = {
        Launch().Set("SDL_VIDEODRIVER", "no-such-driver"),
        Launch().Set("SDL_VIDEODRIVER", "x11"),
        // Nothing asked for: SDL would fall back to a driver that shows nothing.
        Launch().Unset("SDL_VIDEODRIVER"),
    };
    for (const Launch& launch : cases) {
        SCOPED_TRACE(launch.set.empty() ? std::string("no driver named") : launch.set.begin()->second);
        Child game;
        Start(game, launch);
        // It ends within a second on an idle machine; the sanitizer build on a machine running
        // every other test beside it once took over 20 s. What is checked is that it ends with
        // its line, not how fast.
        ASSERT_TRUE(game.WaitForExit(60)) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(game.status));
        EXPECT_NE(WEXITSTATUS(game.status), 0);
        EXPECT_EQ(game.output, "");  // no frame ran
        EXPECT_EQ(game.errors.rfind("HLC: ", 0), 0u) << game.errors;
        EXPECT_EQ(std::count(game.errors.begin(), game.errors.end(), '\n'), 1) << game.errors;
    }
}

TEST_F(ProgramTest, MissingDataEndsBeforeTheWindowWithAMessageNamingTheFolder) {
    const std::string program = CopyProgram();
    const std::string resource = home_ + "/game/Resource";

    Child noFolder;
    Start(noFolder, Launch().Program(program).QuitAfter(1));
    ASSERT_TRUE(noFolder.WaitForExit(20));
    ASSERT_TRUE(WIFEXITED(noFolder.status));
    EXPECT_NE(WEXITSTATUS(noFolder.status), 0);
    EXPECT_EQ(noFolder.output, "");
    EXPECT_NE(noFolder.errors.find(resource), std::string::npos) << noFolder.errors;

    // A Resource folder with the sound archive but not the pictures.
    fs::create_directories(resource);
    fs::copy_file(kGameDir + "/Resource/sound.rpd", resource + "/sound.rpd");
    Child noPictures;
    Start(noPictures, Launch().Program(program).QuitAfter(1));
    ASSERT_TRUE(noPictures.WaitForExit(20));
    ASSERT_TRUE(WIFEXITED(noPictures.status));
    EXPECT_NE(WEXITSTATUS(noPictures.status), 0);
    EXPECT_EQ(noPictures.output, "");
    EXPECT_NE(noPictures.errors.find(resource + " "), std::string::npos) << noPictures.errors;
    EXPECT_NE(noPictures.errors.find("texture.rpd"), std::string::npos) << noPictures.errors;
}

namespace {

// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (command) state ppid ...: the command may hold blanks and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid) children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// On a real X display: the desktop's message box of a start-up failure.
class StartUpBoxOnX : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        display_ = display;
    }
    Launch OnX() const { return Launch().Program(program_).Set("DISPLAY", display_).Unset("SDL_VIDEODRIVER"); }

    std::string display_;
    std::string program_;
};

}  // namespace

// SDL shows the box from a child process. A game killed while its box is up must not leave that
// child holding the single-instance lock: the next start would say "already running" and end.
TEST_F(StartUpBoxOnX, AGameKilledWhileItsBoxIsUpLeavesNoLockBehind) {
    program_ = CopyProgram();  // no Resource folder beside it
    const std::string resource = home_ + "/game/Resource";
    // The boxes' processes go with the test, however it ends.
    struct Boxes {
        std::vector<pid_t> pids;
        ~Boxes() {
            for (pid_t box : pids) kill(box, SIGKILL);
        }
    } boxes;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Child game;
        Start(game, OnX());
        ASSERT_TRUE(game.WaitForError(resource)) << game.errors;
        ASSERT_TRUE(game.WaitForError("\n")) << "the line has no end: " << game.errors;
        EXPECT_EQ(game.errors.find("already running"), std::string::npos) << game.errors;
        // The box is up (its child started) before the game is killed.
        std::vector<pid_t> children;
        for (int i = 0; i < 1000 && children.empty(); ++i) {
            children = ChildrenOf(game.pid);
            if (children.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        boxes.pids.insert(boxes.pids.end(), children.begin(), children.end());
        kill(game.pid, SIGKILL);
        waitpid(game.pid, &game.status, 0);
        game.exited = true;
    }
}
