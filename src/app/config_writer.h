// Rewrites quillfang.toml with the settings the F1 menu saved, editing the file as text so that
// the player's comments, blank lines, sections and unrelated keys survive.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qf {

// One saved setting: the cvar name and its value text ("true", "false" or a decimal integer).
struct ConfigChange {
  std::string name;
  std::string value;
};

// Success, or the text that explains why the file was left as it was.
struct ConfigWriteResult {
  bool ok = true;
  std::string error;
};

// The settings file's name, in the program's folder.
inline constexpr char kConfigFileName[] = "quillfang.toml";

// The line that heads the block of settings the file did not contain yet.
inline constexpr const char* kConfigMarkerLine = "# --- Set from the in-game menu (F1) ---";

// Produces the new file text from the old one: every line that sets one of the changes is
// replaced in place (keeping its comment), the rest is appended under the marker. Lines end as
// they did (a carriage return alone stays a line end; a carriage return before a line feed is
// dropped); lines inside multi-line strings are never touched. Pure, so that the rules are
// testable without a file system.
std::string RewriteConfigText(const std::string& old_text,
                              const std::vector<ConfigChange>& changes);

// Reads `config_path` (a missing file counts as empty), rewrites it and replaces it through a
// temporary file of its own beside it that is flushed to disk before the rename. A symbolic link
// stays a link (its target is replaced), the file keeps its permissions, and a read-only file is
// refused ("<path> is read-only"). Every other failure says what failed, the configuration file's
// path and the system's reason ("could not write <path>: Read-only file system"). On any failure
// the configuration file is left exactly as it was. The new file a failed rename leaves beside it,
// or a copy killed before its rename, is removed at the next start (TakeUpLeftReports). Runs on the
// calling thread and blocks it until the file is on disk.
ConfigWriteResult WriteConfiguration(const std::vector<ConfigChange>& changes,
                                     const std::filesystem::path& config_path);

}  // namespace qf
