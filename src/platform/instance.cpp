/*
 * Maps a folder and a name to a lock file path and holds an exclusive flock on that file through a
 * single descriptor. Acquire drops any earlier lock, then builds the path, opens the file, checks
 * it and locks it, and stores the descriptor only once the lock is taken. On each failure it
 * leaves a message in error_ and no lock held. Release and the destructor give the lock up by
 * closing the descriptor.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

// Works byte by byte, so "a/b" gives "a_b", ".." gives "_.." and an empty name gives "_". Names
// that differ only in replaced bytes share one lock.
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

}  // namespace

std::string InstanceGuard::LockPath(const std::string& folder, const std::string& name) {
    std::optional<std::string> disk = files::ToDiskPath(folder);
    // The empty string stands for a folder that has no disk path; Acquire turns it into Failed.
    if (!disk) return {};
    while (disk->size() > 1 && disk->back() == '/') disk->pop_back();
    return *disk + "/" + SafeName(name) + ".lock";
}

InstanceGuard::Result InstanceGuard::Acquire(const std::string& folder, const std::string& name) {
    Release();
    error_.clear();
    const std::string path = LockPath(folder, name);
    if (path.empty()) {
        error_ = "the user folder's name cannot be used as a path";
        return Result::Failed;
    }
    int fd;
    do {
        // O_NOFOLLOW: a symbolic link at the lock path must not make us open another file;
        // O_NONBLOCK: a FIFO there must not stall the start.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int err = errno;
        if (err == ELOOP) {
            error_ = "the lock file " + path + " is a symbolic link";
        } else if (err == EISDIR) {
            error_ = "the lock file " + path + " is a folder";
        } else {
            error_ = "cannot create the lock file " + path + ": " + std::strerror(err);
        }
        return Result::Failed;
    }
    struct stat st;
    // The checks look at the open descriptor, not the path, so they hold for the very file that
    // gets locked below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        error_ = "the lock file " + path + " is not a plain file of this user";
        ::close(fd);
        return Result::Failed;
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);  // nobody else has business with it
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Taken before close, which may overwrite errno and so hide the EWOULDBLOCK that tells a
        // held lock from a real failure.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error_ = "already running (the lock " + path + " is held)";
            return Result::AlreadyRunning;
        }
        error_ = "cannot lock " + path + ": " + std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

void InstanceGuard::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

InstanceGuard::~InstanceGuard() { Release(); }

}  // namespace platform
