// Small pure helpers of the start-up steps: looking at a path without throwing, the host path of
// a guest module path, and the monitor number of a cvar text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace rex {

// What a look at a path found. `error` is set only for failures other than "not found" (a folder
// that may not be searched, an I/O error, a name too long): those are worth telling the user.
struct PathProbe {
  bool exists = false;
  std::filesystem::file_type type = std::filesystem::file_type::not_found;
  std::error_code error;

  bool is_directory() const { return type == std::filesystem::file_type::directory; }
  bool is_regular_file() const { return type == std::filesystem::file_type::regular; }
};
PathProbe ProbePath(const std::filesystem::path& path);

// The host file of a guest module path: the game data root joined with the path without its
// "game:\" or "d:\" prefix, every backslash turned into a slash.
std::filesystem::path ModuleHostPath(const std::filesystem::path& game_data_root,
                                     std::string_view module_path);

// A monitor number as the monitor cvar's text gives it: an optional "-", then decimal digits, or
// hexadecimal digits after "0x" or before an "h" suffix; reading stops at the first character that
// is not a digit. No digit at all, or a value outside the 32-bit signed range, gives 0.
int32_t ParseMonitorIndex(std::string_view text);

}  // namespace rex
