// The single-instance guard: one running copy of the game per user folder. The lock guards the
// user's data, so it lives with that data: a lock file in the user folder (beside the system
// file), held with an exclusive, non-blocking flock for as long as the guard holds it; a second
// holder (another process, or another guard in this process) is refused at once. The lock goes
// with the file descriptor, so a crash (even kill -9) releases it; the file itself is left in
// place, since deleting a lock file that another process may have just opened would let two
// holders in. The folder is the user's own, so nobody else can plant a file there; a lock path
// that is a symbolic link, a folder or another user's file is refused all the same.
#pragma once

#include <string>

namespace platform {

class InstanceGuard {
public:
    enum class Result {
        Held,            // this guard holds the lock
        AlreadyRunning,  // another holder has it
        Failed,          // the lock file cannot be made or used; Error() says why
    };

    InstanceGuard() = default;
    ~InstanceGuard();  // releases
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Takes the lock called name in folder (an engine path, with or without a trailing
    // separator), creating the lock file with mode 0600. A guard that already holds a lock
    // releases it first. Characters of name other than ASCII letters, digits, '.', '-' and '_'
    // become '_', so the name can never reach outside the folder.
    Result Acquire(const std::string& folder, const std::string& name);
    // Gives the lock up; nothing when none is held.
    void Release();
    bool IsHeld() const { return fd_ >= 0; }
    // Why the last Acquire did not hold the lock (UTF-8, names the lock file); empty after one
    // that did.
    const std::string& Error() const { return error_; }

    // The lock file's path (UTF-8 disk path) for name in folder; empty when folder is not valid
    // CP932.
    static std::string LockPath(const std::string& folder, const std::string& name);

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace platform
