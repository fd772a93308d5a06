#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == '_';
        out += ok ? c : '_';
    }
    // "." and ".." alone are not file names of their own.
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

// An environment variable naming an absolute path to an existing folder, else null. A stale
// runtime folder (left in the environment by su, for one) must not keep the game from starting.
const char* FolderEnv(const char* var) {
    const char* v = std::getenv(var);
    struct stat st;
    return (v && v[0] == '/' && ::stat(v, &st) == 0 && S_ISDIR(st.st_mode)) ? v : nullptr;
}

}  // namespace

std::string InstanceGuard::LockPath(const std::string& name) {
    std::string safe = SafeName(name);
    if (const char* runtime = FolderEnv("XDG_RUNTIME_DIR")) {
        return std::string(runtime) + "/" + safe + ".lock";
    }
    const char* tmp = FolderEnv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + safe + "-" + std::to_string(::getuid()) + ".lock";
}

bool InstanceGuard::Acquire(const std::string& name) {
    Release();
    std::string path = LockPath(name);
    int fd;
    do {
        // O_NOFOLLOW: in a shared folder a planted symbolic link must not make us open another file.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceGuard::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

InstanceGuard::~InstanceGuard() { Release(); }

}  // namespace platform
