#include "platform/shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/files.h"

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
