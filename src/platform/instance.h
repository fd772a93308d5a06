// The single-instance guard: one running copy of the game per user. A lock file is held with an
// exclusive, non-blocking flock for as long as the guard holds it; a second holder (another
// process, or another guard in this process) is refused at once. The lock goes with the file
// descriptor, so a crash releases it too; the file itself is left in place, since deleting a lock
// file that another process may have just opened would let two holders in.
//
// Where the lock file lives: $XDG_RUNTIME_DIR/<name>.lock when that variable names an existing
// folder by an absolute path; otherwise ($TMPDIR under the same condition, else
// /tmp)/<name>-<uid>.lock, the user id keeping users apart in a shared folder.
#pragma once

#include <string>

namespace platform {

class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();  // releases
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Takes the lock called name. True when this guard holds it afterwards; false when another
    // holder has it or the lock file cannot be made or is not a plain file of this user. A guard
    // that already holds a lock releases it first. Characters of name other than ASCII letters,
    // digits, '.', '-' and '_' become '_', so the name can never reach outside the lock folder.
    bool Acquire(const std::string& name);
    // Gives the lock up; nothing when none is held.
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

    // The lock file's path (UTF-8 disk path) for name under the current environment.
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace platform
