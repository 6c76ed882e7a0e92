// Where the program and the user's data live on the host.
#pragma once

#include <filesystem>

namespace rex::filesystem {

// The folder of the running program (from /proc/self/exe). Falls back to the current folder, with
// a log line, when the link cannot be read.
std::filesystem::path GetExecutableFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share
// (the home folder from the password database when HOME is unset). The folder is not created.
std::filesystem::path GetUserFolder();

}  // namespace rex::filesystem
