// Small helpers of the start-up steps: looking at a path without throwing, finding a file whatever
// its letter case, the host path of a guest module path, the texts of the start-up problems with
// the game's folder, and the monitor number of a cvar text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rex/cvar.h"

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

// The entry of `folder` named `name` in any letter case (a game copied from a disc may be
// DEFAULT.XEX): the exact name when it exists, else the first entry, in name order, whose name
// matches ignoring ASCII case. Nothing when there is none or the folder cannot be read.
std::optional<std::filesystem::path> FindAnyCase(const std::filesystem::path& folder,
                                                 std::string_view name);

// Start-up problems with the game's folder. Each begins with the system's own line (the first
// line of the log line and of the message box), then says what was looked for, where, and what to
// do. `file` is the entry image's name ("default.xex"). Every path in them is quoted whole and
// every value shortened, as log lines quote outside texts (rex/log_text.h): a line feed in a
// folder's name forges no line.
// The option was given empty.
std::string GameDataRootNotGivenMessage(std::string_view file);
// The option was not given and no place searched holds the image: the system's own line would
// blame an option never given, so this one says what was searched instead.
std::string NoGameFoundMessage(const std::vector<std::filesystem::path>& searched,
                               std::string_view file);
// The folder given does not exist. `source` is where game_data_root was given (the texts say
// how to give it there anew; `config_file` names the settings file for a folder from it).
std::string GameFolderMissingMessage(const std::filesystem::path& root, std::string_view file,
                                     cvar::Source source = cvar::Source::kCommandLine,
                                     const std::filesystem::path& config_file = {});
// What an entry that is not a folder is, for the texts: "a file", "a named pipe (FIFO)",
// "a device"...
std::string_view EntryKind(std::filesystem::file_type type);
// Something that is not a folder (of kind `type`) given where the folder is wanted: most often
// the image itself, whose folder the text suggests.
std::string GameFolderNotAFolderMessage(const std::filesystem::path& root,
                                        std::filesystem::file_type type, std::string_view file,
                                        cvar::Source source = cvar::Source::kCommandLine,
                                        const std::filesystem::path& config_file = {});
// The image is not in the folder (`image` its path there): the folder given (where `source`
// says) when `searched` is empty, else the places searched.
std::string NoGameInFolderMessage(const std::filesystem::path& image,
                                  const std::vector<std::filesystem::path>& searched,
                                  cvar::Source source = cvar::Source::kCommandLine,
                                  const std::filesystem::path& config_file = {});
// The image is there but cannot be loaded: the guest path the loader was asked for with its
// status, then the host file and the loader's reason, and what to do: another copy of a damaged
// image, a decrypted image for an encrypted one (a new copy of it would not help).
std::string ImageLoadFailedMessage(std::string_view module_path, uint32_t status,
                                   const std::filesystem::path& image, std::string_view reason);

// The GPU plugin named could not be loaded: the system's own line, the plugins there are (the
// first is the default), where the name was given (`source`; `config_file` for a name from the
// configuration file) and how to go back to the default, and the log file when there is one.
std::string GpuPluginFailedMessage(std::string_view name, cvar::Source source,
                                   const std::filesystem::path& config_file,
                                   const std::vector<std::string_view>& known,
                                   const std::filesystem::path& log_file);

// A second copy could not be kept away, so this one does not start. The program folder (its
// log and its settings) could not be locked: `problem` says why.
std::string ProgramFolderLockFailedMessage(std::string_view program_name,
                                           const std::filesystem::path& folder,
                                           std::string_view problem);
// The user data folder, beside the saved games, could not be made or locked: `problem` says why
// (the system's reason, or what the entry there is); `source` is where user_data_root was given
// (kDefault: it was not, and the user's own data folder was used).
std::string SaveFolderLockFailedMessage(const std::filesystem::path& user_data_root,
                                        std::string_view problem, cvar::Source source,
                                        const std::filesystem::path& config_file);

// `message` with the command-line arguments that had no effect (cvar::IgnoredCommandLine) after
// it, one a line; `message` alone when there are none.
std::string WithIgnoredCommandLine(const std::string& message,
                                   const std::vector<std::string>& ignored);

// A monitor number as the monitor cvar's text gives it: an optional "-", then decimal digits, or
// hexadecimal digits after "0x" or before an "h" suffix; reading stops at the first character that
// is not a digit. No digit at all, or a value outside the 32-bit signed range, gives 0.
int32_t ParseMonitorIndex(std::string_view text);

}  // namespace rex
