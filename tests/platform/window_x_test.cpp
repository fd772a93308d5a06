// The main window on X servers of the test's own, without a window manager and with one
// (openbox): full screen places the picture and maps the pointer by the size the window really
// has, whatever the manager made of it, and where no manager gives the keyboard focus the window
// takes it when it is shown and when it is clicked.
//
// SDL keeps one display connection for the whole process, so each server's case runs in a
// process of its own: the test starts the server (and the manager), then this test program on it
// with only the disabled case below, which does the checks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"
#include "platform/window_test_hooks.h"

// After the program's headers: Xlib's macros (None, Bool, Status) would meet their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using platform::window::Event;
using platform::window::EventType;
using HlcWindow = platform::window::Window;

constexpr const char* kTitle = "HLC full-screen test";
constexpr const char* kManagerVariable = "HLC_TEST_WINDOW_MANAGER";

// A started program; killed and reaped when it goes.
struct Process {
    pid_t pid = -1;
    ~Process() { Stop(); }
    // Asked to end first (a server then removes its lock and socket, which the next server of the
    // same number would meet), killed when it does not.
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 300; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
};

// Starts args[0] from the path with these variables set over the test's own; its output goes to
// outFd (nothing: /dev/null).
bool Spawn(Process& process, const std::vector<std::string>& args, const std::vector<std::string>& env,
           int outFd = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : env) {
            replaced = replaced || entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        }
        if (!replaced) entries.push_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& s : entries) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int out = outFd >= 0 ? outFd : devnull;
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
    const int rc = posix_spawnp(&process.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(devnull);
    if (rc != 0) process.pid = -1;
    return rc == 0;
}

// An X server of the test's own, on a display number it picks itself.
struct XServer {
    Process server;
    std::string display;
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        // The write end stays open in the server (no close-on-exec), which writes its number there.
        const bool started = Spawn(server, {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp"},
                                   {});
        close(fds[1]);
        if (!started) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }
};

// Whether some client of the display redirects the root window's structure requests, as a
// window manager does.
bool ManagerRuns(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XWindowAttributes root;
    const bool runs = XGetWindowAttributes(d, DefaultRootWindow(d), &root) && (root.all_event_masks & SubstructureRedirectMask);
    XCloseDisplay(d);
    return runs;
}

// The test's window on the server, found by its title among the root's descendants.
::Window FindWindow(Display* d, ::Window at) {
    char* name = nullptr;
    if (XFetchName(d, at, &name) && name) {
        const bool found = std::strcmp(name, kTitle) == 0;
        XFree(name);
        if (found) return at;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, at, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(d, children[i]);
    if (children) XFree(children);
    return found;
}

}  // namespace

TEST(FullScreenOnX, ThePictureAndThePointerFollowTheWindowsRealSizeWithAndWithoutAManager) {
    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "openbox" : "no window manager");
        XServer x;
        ASSERT_TRUE(x.Start()) << "Xvfb could not be started";
        Process wm;
        if (manager) {
            char wmLog[] = "/tmp/hlc-window-wm-XXXXXX";
            const int wmFd = mkstemp(wmLog);
            ASSERT_GE(wmFd, 0);
            unlink(wmLog);
            // A manager that could not reach the new server yet is started again.
            bool up = false;
            for (int attempt = 0; attempt < 5 && !up; ++attempt) {
                wm.Stop();
                ASSERT_TRUE(Spawn(wm, {"openbox"}, {"DISPLAY=" + x.display}, wmFd)) << "openbox could not be started";
                for (int i = 0; i < 500 && !up && wm.Running(); ++i) {
                    up = ManagerRuns(x.display);
                    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            std::string said;
            lseek(wmFd, 0, SEEK_SET);
            char b[4096];
            for (ssize_t n; (n = read(wmFd, b, sizeof b)) > 0;) said.append(b, static_cast<std::size_t>(n));
            close(wmFd);
            ASSERT_TRUE(up) << "openbox did not take the display: " << said;
        } else {
            ASSERT_FALSE(ManagerRuns(x.display));
        }
        char log[] = "/tmp/hlc-window-x-XXXXXX";
        const int logFd = mkstemp(log);
        ASSERT_GE(logFd, 0);
        // The case's program checks no leaks at its end: a library that SDL unloads at its end keeps
        // an allocation there that no suppression can name. The road on an X display (RoadOnX)
        // checks the engine's X path for leaks.
        Process child;
        ASSERT_TRUE(Spawn(child,
                          {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                           "--gtest_filter=FullScreenOnXChild.DISABLED_Run"},
                          {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0", std::string(kManagerVariable) + "=" + (manager ? "1" : "0")},
                          logFd));
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 6000 && !ended; ++i) {
            ended = waitpid(child.pid, &status, WNOHANG) == child.pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (ended) child.pid = -1;
        std::string output;
        lseek(logFd, 0, SEEK_SET);
        char buffer[4096];
        for (ssize_t n; (n = read(logFd, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
        close(logFd);
        unlink(log);
        ASSERT_TRUE(ended) << "the case did not end:\n" << output;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

namespace {

class FullScreenOnXChild : public ::testing::Test {
protected:
    void SetUp() override {
        const char* manager = std::getenv(kManagerVariable);
        ASSERT_NE(manager, nullptr) << "run by FullScreenOnX";
        managed = std::string(manager) == "1";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        platform::window::WindowOptions options;
        options.title = kTitle;
        window = HlcWindow::Create(options);
        ASSERT_NE(window, nullptr) << HlcWindow::LastError();
        window->SetLogicalSize(1024, 576);
        xwindow = FindWindow(display, DefaultRootWindow(display));
        ASSERT_NE(xwindow, 0u);
    }
    void TearDown() override {
        window.reset();
        if (display) XCloseDisplay(display);
    }

    // The size the server gives the window.
    std::pair<int, int> RealSize() {
        XWindowAttributes attributes;
        XSync(display, False);
        if (!XGetWindowAttributes(display, xwindow, &attributes)) return {0, 0};
        return {attributes.width, attributes.height};
    }
    // Pumps the window's events for a while (the server and the manager answer in their time);
    // the last pointer motion is kept.
    void Pump(int ms, bool untilMotion = false) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            Event e;
            if (window->WaitEvent(e, 10) && e.type == EventType::MouseMove) {
                motion = {e.x, e.y};
                if (untilMotion) return;
            }
        }
    }
    // The picture and the pointer, by the window's real size.
    void CheckPictureAndPointer() {
        const auto [rw, rh] = RealSize();
        int dw = 0, dh = 0;
        window->GetDrawableSize(dw, dh);
        EXPECT_EQ(dw, rw);
        EXPECT_EQ(dh, rh);
        int cw = 0, ch = 0;
        window->GetClientSize(cw, ch);
        EXPECT_EQ(cw, rw);
        EXPECT_EQ(ch, rh);
        int px = 0, py = 0, pw = 0, ph = 0;
        window->GetPictureRect(px, py, pw, ph);
        const double scale = std::min(rw / 1024.0, rh / 576.0);
        EXPECT_EQ(pw, static_cast<int>(1024 * scale));
        EXPECT_EQ(ph, static_cast<int>(576 * scale));
        EXPECT_EQ(px, (rw - pw) / 2);
        EXPECT_EQ(py, (rh - ph) / 2);
        // The real pointer over the picture's point (100, 500) reads as that point (from another
        // point first, so that it moves).
        for (const auto& [lx, ly] : {std::pair<int, int>{700, 20}, std::pair<int, int>{100, 500}}) {
            motion.reset();
            const int wx = static_cast<int>(px + (lx + 0.5) * scale);
            const int wy = static_cast<int>(py + (ly + 0.5) * scale);
            XWarpPointer(display, None, xwindow, 0, 0, 0, 0, wx, wy);
            XFlush(display);
            Pump(3000, true);
            ASSERT_TRUE(motion.has_value()) << lx << ", " << ly;
            EXPECT_NEAR(motion->first, lx, 1);
            EXPECT_NEAR(motion->second, ly, 1);
        }
    }

    bool managed = false;
    Display* display = nullptr;
    ::Window xwindow = 0;
    std::unique_ptr<HlcWindow> window;
    std::optional<std::pair<int, int>> motion;
};

}  // namespace

TEST_F(FullScreenOnXChild, DISABLED_Run) {
    Pump(300);
    if (!managed) {
        EXPECT_TRUE(window->HasFocus()) << "a shown window takes the focus no manager gives it";
    }
    CheckPictureAndPointer();

    const platform::window::DisplayMode desktop = window->GetDesktopMode();
    ASSERT_TRUE(window->EnterFullScreen(desktop.width, desktop.height));
    // A manager resizes the window in its time; without one it keeps its size.
    for (int i = 0; i < 300 && managed && RealSize() != std::make_pair(desktop.width, desktop.height); ++i) Pump(10);
    Pump(200);
    if (managed) {
        EXPECT_EQ(RealSize(), std::make_pair(desktop.width, desktop.height));
    }
    CheckPictureAndPointer();
    if (!managed) {
        EXPECT_TRUE(window->HasFocus()) << "full screen keeps the focus";
        // Focus taken away; a click takes it again.
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XSync(display, False);
        // SDL holds a change of focus back for a fifth of a second.
        for (int i = 0; i < 100 && window->HasFocus(); ++i) Pump(10);
        EXPECT_FALSE(window->HasFocus());
        platform::window::TestHooks(*window).InjectMouseButton(platform::window::kButtonLeft, true, 10, 10);
        for (int i = 0; i < 100 && !window->HasFocus(); ++i) Pump(10);
        EXPECT_TRUE(window->HasFocus()) << "a click takes the focus no manager gives";
    }

    window->LeaveFullScreen();
    for (int i = 0; i < 300 && RealSize() != std::make_pair(1024, 576); ++i) Pump(10);
    Pump(200);
    CheckPictureAndPointer();
    if (!managed) {
        EXPECT_TRUE(window->HasFocus());
    }
}
