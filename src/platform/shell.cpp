#include "platform/shell.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/mbcs.h"

namespace platform::shell {

namespace {

// An absolute UTF-8 disk path as an engine path without trailing slashes; nullopt when the path
// is relative or CP932 cannot hold it.
std::optional<std::string> EngineFolder(const std::string& disk) {
    if (disk.empty() || disk[0] != '/') return std::nullopt;
    auto path = files::FromDiskPath(disk);
    if (!path) return std::nullopt;
    // '/' is never a trail byte in CP932, so a plain scan from the end is safe.
    std::size_t end = path->find_last_not_of('/');
    if (end == std::string::npos) return std::string("/");
    path->resize(end + 1);
    return path;
}

// base + below ("" or "/..."), without doubling the slash between them.
std::string Join(std::string base, const char* below) {
    if (*below) {
        while (!base.empty() && base.back() == '/') base.pop_back();
    }
    return base + below;
}

std::optional<std::string> EnvFolder(const char* var, const char* below = "") {
    const char* v = std::getenv(var);
    if (!v || !*v) return std::nullopt;
    return EngineFolder(Join(v, below));
}

std::optional<std::string> PasswdHome() {
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_dir) {
        return std::nullopt;
    }
    return std::string(pw.pw_dir);
}

}  // namespace

std::string UserDataFolder() {
    if (auto p = EnvFolder("XDG_DATA_HOME")) return *p;
    if (auto p = EnvFolder("HOME", "/.local/share")) return *p;
    if (auto home = PasswdHome()) {
        if (auto p = EngineFolder(Join(*home, "/.local/share"))) return *p;
    }
    return {};
}

std::string TempFolder() {
    if (auto p = EnvFolder("TMPDIR")) return *p;
    return "/tmp";
}

}  // namespace platform::shell

namespace platform::shell {

namespace {

OpenHandler g_openHandler;

// The opener's program, run from the path.
constexpr const char* kOpener = "xdg-open";

// Starts the opener detached: an intermediate child starts it and exits at once, so the opener is
// never left as this process's zombie and the caller does not wait for the browser. The
// intermediate child learns whether the program started through a close-on-exec pipe: the exec
// closes it, a failed exec writes into it first.
bool SpawnOpener(const std::string& utf8Target) {
    // Everything the child needs is built before the fork: after it only async-signal-safe calls.
    const char* argv[] = {kOpener, utf8Target.c_str(), nullptr};
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(started[0]);
        close(started[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        const pid_t opener = fork();
        if (opener == 0) {
            close(started[0]);
            execvp(argv[0], const_cast<char* const*>(argv));
            const char failed = 1;
            (void)!write(started[1], &failed, 1);
            _exit(127);
        }
        close(started[1]);
        if (opener < 0) _exit(1);
        char failed = 0;
        ssize_t got;
        do {
            got = read(started[0], &failed, 1);
        } while (got < 0 && errno == EINTR);
        _exit(got > 0 ? 2 : 0);
    }
    close(started[0]);
    close(started[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Open(const std::string& target, bool isFile) {
    if (target.empty() || target[0] == '-') return false;
    if (g_openHandler) return g_openHandler(target, isFile);
    std::optional<std::string> utf8 = isFile ? files::ToDiskPath(target) : mbcs::ToUtf8(target);
    if (!utf8 || utf8->empty()) return false;
    if (SpawnOpener(*utf8)) return true;
    std::fprintf(stderr, "HLC: no program could be started to open %s (%s, from the xdg-utils package)\n",
                 utf8->c_str(), kOpener);
    return false;
}

}  // namespace

bool OpenUrl(const std::string& url) { return Open(url, false); }
bool OpenFile(const std::string& path) { return Open(path, true); }
void SetOpenHandler(OpenHandler handler) { g_openHandler = std::move(handler); }

}  // namespace platform::shell
