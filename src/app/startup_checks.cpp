#include "src/app/startup_checks.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "rex/log_text.h"
#include "rex/xex/xex_module.h"

namespace rex {

PathProbe ProbePath(const std::filesystem::path& path) {
  PathProbe probe;
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  probe.type = status.type();
  probe.exists = probe.type != std::filesystem::file_type::not_found &&
                 probe.type != std::filesystem::file_type::none;
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
    probe.error = ec;
    probe.exists = false;
  }
  return probe;
}

std::filesystem::path ModuleHostPath(const std::filesystem::path& game_data_root,
                                     std::string_view module_path) {
  std::string rest(module_path);
  if (module_path.starts_with("game:\\")) {
    rest = module_path.substr(6);
  } else if (module_path.starts_with("d:\\")) {
    rest = module_path.substr(3);
  }
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return game_data_root / rest;
}

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::filesystem::path> FindAnyCase(const std::filesystem::path& folder,
                                                 std::string_view name) {
  if (ProbePath(folder / name).exists) return folder / name;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::filesystem::path> found;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    if (SameIgnoringAsciiCase(entry.filename().native(), name) && (!found || entry < *found)) {
      found = entry;
    }
  }
  return found;
}

std::string GameDataRootNotGivenMessage(std::string_view file) {
  return fmt::format(
      "--game_data_root was not provided.\n\nPass --game_data_root=<folder> with "
      "the folder that holds {}.",
      file);
}

namespace {

// The places searched, one a line, and what to do.
std::string SearchedGuidance(const std::vector<std::filesystem::path>& searched,
                             std::string_view file) {
  std::string text = fmt::format("No game found: there is no {} in", file);
  for (const std::filesystem::path& folder : searched) {
    text += "\n    " + QuotePathForLog(folder);
  }
  return text + fmt::format(
                    "\n\nPut {} in {}, or pass --game_data_root=<folder> with the folder "
                    "that holds it.",
                    file, searched.size() == 1 ? "that folder" : "one of these folders");
}

}  // namespace

std::string NoGameFoundMessage(const std::vector<std::filesystem::path>& searched,
                               std::string_view file) {
  if (searched.empty()) return GameDataRootNotGivenMessage(file);
  return SearchedGuidance(searched, file);
}

namespace {

// How the texts name the place a folder setting was given, and how to give it there anew.
struct FolderGiven {
  std::string given;       // "(given with --game_data_root)"
  std::string set_to;      // "pass --game_data_root=<folder> with": followed by the folder's words
  std::string assignment;  // the setting written with a value, "{}" standing for the folder
};

FolderGiven GivenAt(std::string_view setting, cvar::Source source,
                    const std::filesystem::path& config_file) {
  const std::string config = QuotePathForLog(config_file);
  switch (source) {
    case cvar::Source::kConfigFile:
      return {fmt::format("(given as {} in {})", setting, config),
              fmt::format("set {} in {} to", setting, config),
              fmt::format("{} = \"{{}}\"", setting)};
    case cvar::Source::kEnvironment: {
      std::string variable = "REX_";
      for (char c : setting) variable += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
      return {fmt::format("(given as {} in the environment)", variable),
              fmt::format("set {} to", variable), variable + "={}"};
    }
    default:
      return {fmt::format("(given with --{})", setting),
              fmt::format("pass --{}=<folder> with", setting), fmt::format("--{}={{}}", setting)};
  }
}

FolderGiven GivenAt(cvar::Source source, const std::filesystem::path& config_file) {
  return GivenAt("game_data_root", source, config_file);
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string_view EntryKind(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::regular:
      return "a file";
    case std::filesystem::file_type::fifo:
      return "a named pipe (FIFO)";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "a device";
    case std::filesystem::file_type::socket:
      return "a socket";
    case std::filesystem::file_type::symlink:
      return "a link";
    default:
      return "something other than a folder";
  }
}

std::string GameFolderMissingMessage(const std::filesystem::path& root, std::string_view file,
                                     cvar::Source source,
                                     const std::filesystem::path& config_file) {
  return fmt::format(
      "--game_data_root does not exist: {}\n\nThere is no such folder. {} the folder that holds "
      "{}.",
      QuotePathForLog(root), Capitalised(GivenAt(source, config_file).set_to), file);
}

std::string GameFolderNotAFolderMessage(const std::filesystem::path& root,
                                        std::filesystem::file_type type, std::string_view file,
                                        cvar::Source source,
                                        const std::filesystem::path& config_file) {
  std::string folder = "<folder>";
  if (type == std::filesystem::file_type::regular &&
      SameIgnoringAsciiCase(root.filename().native(), file) && root.has_parent_path()) {
    folder = QuotePathForLog(root.parent_path());
  }
  const FolderGiven at = GivenAt(source, config_file);
  const std::string how =
      source == cvar::Source::kConfigFile || source == cvar::Source::kEnvironment
          ? Capitalised(at.set_to) + " the folder"
          : std::string("Pass the folder");
  return fmt::format(
      "--game_data_root does not exist: {}\n\nThat is {}, not a folder. {} that holds {} "
      "instead: {}",
      QuotePathForLog(root), EntryKind(type), how, file,
      fmt::format(fmt::runtime(at.assignment), folder));
}

std::string NoGameInFolderMessage(const std::filesystem::path& image,
                                  const std::vector<std::filesystem::path>& searched,
                                  cvar::Source source, const std::filesystem::path& config_file) {
  const std::string file = image.filename().string();
  std::string text = fmt::format("Entrypoint XEX not found: {}\n\n", QuotePathForLog(image));
  if (!searched.empty()) return text + SearchedGuidance(searched, file);
  const FolderGiven at = GivenAt(source, config_file);
  return text + fmt::format(
                    "There is no {} in the game folder\n    {}\n{}\n\nPut {} in that "
                    "folder, or {} the folder that holds it.",
                    file, QuotePathForLog(image.parent_path()), at.given, file, at.set_to);
}

std::string ImageLoadFailedMessage(std::string_view module_path, uint32_t status,
                                   const std::filesystem::path& image, std::string_view reason) {
  const std::string_view what_to_do =
      reason == xex::kEncryptedImageReason
          ? "This program reads only decrypted images: put a decrypted copy of the game's "
            "image in its place."
          : "It may be damaged or of a kind this program does not read; copy it again from the "
            "game.";
  return fmt::format(
      "Failed to load XEX ({}): {:08X}\n\nThe game image cannot be loaded:\n    {}\n{}\n\n{}",
      QuoteForLog(module_path), status, QuotePathForLog(image),
      reason.empty() ? "unknown reason" : QuoteForLog(reason), what_to_do);
}

std::string GpuPluginFailedMessage(std::string_view given_name, cvar::Source source,
                                   const std::filesystem::path& config_file,
                                   const std::vector<std::string_view>& known,
                                   const std::filesystem::path& log_file) {
  const std::string name = ShortenForLog(given_name);
  std::string text = fmt::format(
      "Failed to load GPU plugin '{}'. See log for details.\n\nThe GPU plugins "
      "this program has:",
      name);
  for (size_t i = 0; i < known.size(); ++i) {
    text += fmt::format("{} {}{}", i ? "," : "", known[i], i ? "" : " (the default)");
  }
  std::string where;
  switch (source) {
    case cvar::Source::kCommandLine:
      where = fmt::format(
          "on the command line (--gpu_plugin={}); to start with the default, leave "
          "--gpu_plugin out",
          name);
      break;
    case cvar::Source::kEnvironment:
      where = "in the environment (REX_GPU_PLUGIN); to start with the default, unset it";
      break;
    case cvar::Source::kConfigFile:
      where = fmt::format("in {}; to start with the default, remove its gpu_plugin line",
                          QuotePathForLog(config_file));
      break;
    default:
      where = "as the setting gpu_plugin; to start with the default, leave it empty";
      break;
  }
  text += fmt::format(".\n'{}' was given {}.", name, where);
  if (!log_file.empty()) text += "\n\nThe log: " + QuotePathForLog(log_file);
  return text;
}

std::string ProgramFolderLockFailedMessage(std::string_view program_name,
                                           const std::filesystem::path& folder,
                                           std::string_view problem) {
  return fmt::format(
      "Cannot lock the program folder against a second copy:\n    {1}\n{2}\n\nTwo copies "
      "started from one folder would share its log and its settings, so {0} does not start while "
      "it cannot lock the folder. Give {0} read access to the folder, or start it from a folder of "
      "your own.",
      program_name, QuotePathForLog(folder), QuoteForLog(problem));
}

std::string SaveFolderLockFailedMessage(const std::filesystem::path& user_data_root,
                                        std::string_view problem, cvar::Source source,
                                        const std::filesystem::path& config_file) {
  FolderGiven at = GivenAt("user_data_root", source, config_file);
  if (source == cvar::Source::kDefault)
    at.given = "(the user data folder: user_data_root is not set)";
  return fmt::format(
      "Cannot lock the saved games against a second copy:\n    {}\n{}\n{}\n\nTwo copies on "
      "one save folder would write over each other's saved games, so this copy does not start. "
      "{} a folder of your own for the saved games.",
      QuotePathForLog(user_data_root), QuoteForLog(problem), at.given, Capitalised(at.set_to));
}

std::string WithIgnoredCommandLine(const std::string& message,
                                   const std::vector<std::string>& ignored) {
  if (ignored.empty()) return message;
  std::string text = message + "\n\nIgnored on the command line:";
  for (const std::string& line : ignored) text += "\n    " + QuoteForLog(line);
  return text;
}

namespace {
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

int32_t ParseMonitorIndex(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else {
    size_t hex_run = 0;
    while (hex_run < text.size() && DigitValue(text[hex_run]) >= 0) ++hex_run;
    if (hex_run > 0 && hex_run < text.size() && (text[hex_run] == 'h' || text[hex_run] == 'H')) {
      base = 16;
    }
  }
  int64_t value = 0;
  size_t digits = 0;
  for (char c : text) {
    int d = DigitValue(c);
    if (d < 0 || d >= base) break;
    value = value * base + d;
    ++digits;
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return 0;  // out of range
  }
  if (digits == 0) return 0;
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return 0;
  }
  return int32_t(value);
}

}  // namespace rex
