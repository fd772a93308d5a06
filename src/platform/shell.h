// The user's folders as the system names them, returned as engine paths (CP932; the system's "/"
// separators kept). Neither folder ends in a separator, except the file system's root "/" alone.
#pragma once

#include <functional>
#include <string>

namespace platform::shell {

// The per-user application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the home folder from the user database when HOME is unset or relative).
// A candidate that CP932 cannot hold is passed over for the next. Empty when none is usable.
// The folder may not exist yet.
std::string UserDataFolder();

// The temporary folder: $TMPDIR when it is an absolute path that CP932 can hold, else "/tmp".
std::string TempFolder();

// Hands a web address or a file to the desktop's opener (xdg-open), as a double click would: a
// browser for the address, the program the desktop associates with the file. The target is passed
// as one argument to the opener, never through a shell, so no character of it is interpreted. The
// call returns once the opener is started; false when it could not be started (then one line on
// standard error says so), when the target is empty or starts with "-", or when it cannot be
// written as UTF-8. A file path is an engine path
// (CP932); a relative one is taken from the working folder.
bool OpenUrl(const std::string& url);
bool OpenFile(const std::string& path);

// Tests replace the opener: the handler receives each target (an address, or a file's engine path)
// and whether it is a file, and its answer is returned. An empty handler restores the desktop's.
using OpenHandler = std::function<bool(const std::string& target, bool isFile)>;
void SetOpenHandler(OpenHandler handler);

}  // namespace platform::shell
