// The user's folders as the system names them, returned as engine paths (CP932; the system's "/"
// separators kept). Neither folder ends in a separator, except the file system's root "/" alone.
#pragma once

#include <string>

namespace platform::shell {

// The per-user application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the home folder from the user database when HOME is unset or relative).
// A candidate that CP932 cannot hold is passed over for the next. Empty when none is usable.
// The folder may not exist yet.
std::string UserDataFolder();

// The temporary folder: $TMPDIR when it is an absolute path that CP932 can hold, else "/tmp".
std::string TempFolder();

}  // namespace platform::shell
