// Test control of the file layer, for the test programs only: no engine code above the platform
// layer includes this header (files.cpp implements it).
//
// Failures that a test cannot make with permissions (the tests may run as root, which reads a
// mode-000 file and writes into a read-only folder) or with a disk of its own (a full disk) are
// injected here: each hook gets the UTF-8 disk path and answers the errno to fail with, or 0 to go
// on. The user whose folders count as one's own can be changed too, so a folder made by the test
// stands for another user's.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::files::test {

using Failure = std::function<int(const std::string& diskPath)>;

// ReadFile of a path fails with the answer before it opens the file.
void FailReads(Failure failure);
// A staged write (WriteFile, WriteDiskFile, WriteFiles) fails with the answer after its
// temporary file is made, as a full disk does.
void FailWrites(Failure failure);
// The user id that counts as this user for folders (MakePrivate); nullopt is the real one.
void ActAsUser(std::optional<unsigned> uid);

// Every hook as it was on leaving the scope.
class ScopedHooks {
public:
    ScopedHooks() = default;
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;
    ~ScopedHooks() {
        FailReads(nullptr);
        FailWrites(nullptr);
        ActAsUser(std::nullopt);
    }
};

}  // namespace platform::files::test
