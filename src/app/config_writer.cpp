#include "src/app/config_writer.h"

#include "rex/cvar.h"
#include "rex/durable_file.h"
#include "rex/log_text.h"
#include "rex/toml_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace qf {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

size_t FirstNonBlank(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i;
}

// One line of the file and the line end that followed it: "\n" (a carriage return before it is
// dropped, so Windows line ends become line feeds), "\r" for a lone carriage return (kept as it
// was), or empty for a last line without one.
struct Line {
  std::string text;
  std::string_view end;
};

// A final line end ends the last line rather than starting an empty one.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({std::string(text.substr(start)), {}});
      break;
    }
    Line line{std::string(text.substr(start, end - start)), "\n"};
    if (text[end] == '\r') {
      if (end + 1 < text.size() && text[end + 1] == '\n') {
        ++end;
      } else {
        line.end = "\r";
      }
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Where multi-line strings are, so that their lines are never taken for settings or headers.
enum class StringState { kNone, kMultiLineBasic, kMultiLineLiteral };

// Where, in one line, the quoted parts end and a comment begins. `state` carries a multi-line
// string from line to line.
struct LineScan {
  bool inside_string = false;  // the line begins inside a multi-line string
  bool ends_inside = false;    // and/or ends inside one
  size_t comment = std::string_view::npos;
};

// Skips a string that starts at `i` (at its quote) and answers the index past it: past its
// closing quote, the end of the line for an unterminated one, or past the opening quotes of a
// multi-line string, which then carries on in `state`.
size_t SkipString(std::string_view line, size_t i, StringState& state) {
  const char quote = line[i];
  const bool basic = quote == '"';
  if (line.substr(i, 3) == std::string_view(basic ? "\"\"\"" : "'''")) {
    state = basic ? StringState::kMultiLineBasic : StringState::kMultiLineLiteral;
    return i + 3;
  }
  for (size_t j = i + 1; j < line.size(); ++j) {
    if (basic && line[j] == '\\') {
      ++j;
    } else if (line[j] == quote) {
      return j + 1;
    }
  }
  return line.size();
}

// Finds the end of a multi-line string from `i`; npos when the line ends inside it.
size_t MultiLineEnd(std::string_view line, size_t i, StringState state) {
  const bool basic = state == StringState::kMultiLineBasic;
  const char quote = basic ? '"' : '\'';
  for (size_t j = i; j < line.size(); ++j) {
    if (basic && line[j] == '\\') {
      ++j;
    } else if (line.substr(j, 3) == std::string_view(basic ? "\"\"\"" : "'''")) {
      j += 3;
      while (j < line.size() && line[j] == quote) ++j;  // up to two quotes may end the content
      return j;
    }
  }
  return std::string_view::npos;
}

LineScan ScanLine(std::string_view line, StringState& state) {
  LineScan scan;
  scan.inside_string = state != StringState::kNone;
  size_t i = 0;
  while (i < line.size()) {
    if (state != StringState::kNone) {
      size_t end = MultiLineEnd(line, i, state);
      if (end == std::string_view::npos) break;
      state = StringState::kNone;
      i = end;
      continue;
    }
    char c = line[i];
    if (c == '#') {
      scan.comment = i;
      break;
    }
    i = (c == '"' || c == '\'') ? SkipString(line, i, state) : i + 1;
  }
  scan.ends_inside = state != StringState::kNone;
  return scan;
}

// The key of a setting line, or nothing for blank lines, comments and lines without "=".
bool SettingKey(std::string_view line, std::string_view* key) {
  size_t i = FirstNonBlank(line);
  if (i == line.size() || line[i] == '#') return false;
  size_t eq = line.find('=', i);
  if (eq == std::string_view::npos) return false;
  std::string_view k = line.substr(i, eq - i);
  while (!k.empty() && IsBlank(k.back())) k.remove_suffix(1);
  *key = k;
  return true;
}

// TOML treats "vsync" and 'vsync' as the key vsync: matching them keeps the writer from adding a
// second definition of the same key, which every TOML reader rejects.
std::string_view UnquotedKey(std::string_view key) {
  if (key.size() >= 2 && (key.front() == '"' || key.front() == '\'') && key.back() == key.front()) {
    std::string_view inner = key.substr(1, key.size() - 2);
    if (inner.find_first_of("\\\"'") == std::string_view::npos) return inner;
  }
  return key;
}

// A table header ("[name]" or "[[name]]", optionally followed by a comment). Bracketed lines with
// commas or other value syntax belong to multi-line arrays and are not headers.
bool IsTableHeader(std::string_view line) {
  size_t i = FirstNonBlank(line);
  if (i == line.size() || line[i] != '[') return false;
  size_t j = i + 1;
  if (j < line.size() && line[j] == '[') ++j;
  char quote = 0;
  for (; j < line.size(); ++j) {
    char c = line[j];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ']') {
      break;
    } else if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
                 IsBlank(c))) {
      return false;
    }
  }
  if (j >= line.size() || quote) return false;
  ++j;
  if (line[i + 1] == '[') {
    if (j >= line.size() || line[j] != ']') return false;
    ++j;
  }
  while (j < line.size() && IsBlank(line[j])) ++j;
  return j == line.size() || line[j] == '#';
}

bool IsComment(std::string_view line) {
  size_t i = FirstNonBlank(line);
  return i < line.size() && line[i] == '#';
}

}  // namespace

std::string RewriteConfigText(const std::string& old_text,
                              const std::vector<ConfigChange>& changes) {
  std::string_view text = old_text;
  // A byte-order mark is not part of the first key. The file is written back without it: TOML
  // files are UTF-8 either way, and not every TOML reader accepts the mark. An editor that added
  // one to a file that had one leaves two: all go at once, or each save would drop one more and
  // find the first key only when the last had gone.
  while (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

  std::vector<Line> lines = SplitLines(text);
  // The file's own line end goes on the lines added and on a last line that had none.
  std::string_view newline = "\n";
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      newline = line.end;
      break;
    }
  }

  // Lines that begin inside a multi-line string are text, not settings or headers.
  std::vector<LineScan> scans;
  scans.reserve(lines.size());
  StringState state = StringState::kNone;
  for (const Line& line : lines) scans.push_back(ScanLine(line.text, state));
  // A file that is not TOML as a whole (a multi-line string that never ends, a key the parser
  // refuses, a key set twice) is read by the program line by line, so each line is scanned on its
  // own here too. (Otherwise every save would add its block inside a string that only this scan
  // sees, where nothing reads it; and a save that changes a line's quotes could change how the
  // next save sees the file, so the second save would not leave it as it is.)
  if (state != StringState::kNone || !rex::toml_text::ReadAsOneDocument(text)) {
    for (size_t i = 0; i < lines.size(); ++i) {
      StringState own = StringState::kNone;
      scans[i] = ScanLine(lines[i].text, own);
    }
  }

  std::vector<bool> written(changes.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i].text;
    std::string_view key;
    // A line that opens a multi-line value is left as it is too: replacing it would strand the
    // value's other lines.
    if (scans[i].inside_string || scans[i].ends_inside || !SettingKey(line, &key)) continue;
    key = UnquotedKey(key);
    for (size_t c = 0; c < changes.size(); ++c) {
      if (key != changes[c].name) continue;
      // The player's comment after the value stays, with the blanks before it.
      std::string comment;
      if (size_t at = scans[i].comment; at != std::string_view::npos) {
        size_t gap = at;
        while (gap > 0 && IsBlank(line[gap - 1])) --gap;
        comment = gap == at ? " " + line.substr(at) : line.substr(gap);
      }
      line = changes[c].name + " = " + changes[c].value + comment;
      written[c] = true;
      break;
    }
  }

  std::vector<std::string> block;
  for (size_t c = 0; c < changes.size(); ++c) {
    if (written[c]) continue;
    if (block.empty()) block.push_back(kConfigMarkerLine);
    block.push_back(changes[c].name + " = " + changes[c].value);
  }

  if (!block.empty()) {
    // Keys after a table header belong to that table, so the block goes above the first header
    // (and the comments directly above it) to stay top-level keys.
    auto plain = [&](size_t i) { return !scans[i].inside_string; };
    size_t insert_at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (plain(i) && IsTableHeader(lines[i].text)) {
        insert_at = i;
        while (insert_at > 0 && plain(insert_at - 1) && !scans[insert_at - 1].ends_inside &&
               IsComment(lines[insert_at - 1].text)) {
          --insert_at;
        }
        break;
      }
    }
    // An empty line parts the block from the line above it; a new file starts with the block.
    std::vector<Line> inserted;
    if (insert_at > 0 && (insert_at == lines.size() || FirstNonBlank(lines[insert_at - 1].text) <
                                                           lines[insert_at - 1].text.size())) {
      inserted.push_back({});
    }
    for (std::string& text : block) inserted.push_back({std::move(text), {}});
    if (insert_at < lines.size()) inserted.push_back({});
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), inserted.begin(),
                 inserted.end());
  }

  // A lone carriage return written right before the line feed of an empty line would read back
  // as one Windows line end, and the empty line would be lost: it is written as a line feed (from
  // the last line back, as each such change can meet the carriage return before it).
  std::vector<std::string_view> ends(lines.size());
  for (size_t i = lines.size(); i-- > 0;) {
    ends[i] = lines[i].end.empty() ? newline : lines[i].end;
    if (ends[i] == "\r" && i + 1 < lines.size() && lines[i + 1].text.empty() &&
        ends[i + 1] == "\n") {
      ends[i] = "\n";
    }
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i].text;
    out += ends[i];
  }
  return out;
}

namespace {

// False (errno set) when the file exists but cannot be read; a missing file reads as empty.
bool ReadWholeFile(const std::filesystem::path& path, std::string* text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  // A file larger than any settings file is refused unread, as the settings reader refuses it.
  struct stat st;
  if (::fstat(fd, &st) == 0 && uint64_t(st.st_size) > rex::cvar::kConfigFileLimit) {
    ::close(fd);
    errno = EFBIG;
    return false;
  }
  char buf[8192];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    text->append(buf, static_cast<size_t>(n));
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

// The file a chain of symbolic links ends at (the path itself when it is no link). False for a
// chain that loops or runs too long.
bool FollowLinks(const std::filesystem::path& path, std::filesystem::path* target) {
  std::filesystem::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) {
      *target = p;
      return true;
    }
    std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) return false;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return false;
}

// Read-only for this program, or marked read-only by the player (no write permission for anyone:
// a privileged user could still write it).
bool IsReadOnly(const std::filesystem::path& path, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

}  // namespace

ConfigWriteResult WriteConfiguration(const std::vector<ConfigChange>& changes,
                                     const std::filesystem::path& config_path) {
  // Every failure names the settings file (not a temporary one) and the system's reason.
  auto failed = [&](const char* what, int err) {
    return ConfigWriteResult{false, std::string(what) + " " + rex::QuotePathForLog(config_path) +
                                        ": " + std::generic_category().message(err)};
  };
  // A configuration file that is a symbolic link stays one: its target is what gets replaced.
  std::filesystem::path target;
  if (!FollowLinks(config_path, &target)) return failed("could not read", ELOOP);
  // Only a missing file counts as empty. A file that exists but cannot be read would otherwise be
  // replaced by the menu's few settings, losing everything else the player had in it.
  std::string old_text;
  if (!ReadWholeFile(target, &old_text)) return failed("could not read", errno);
  struct stat old_stat {};
  const bool existed = ::stat(target.c_str(), &old_stat) == 0;
  // A file the player made read-only is not replaced behind their back (a rename would do it).
  if (existed && IsReadOnly(target, old_stat)) {
    return {false, rex::QuotePathForLog(config_path) + " is read-only"};
  }
  std::string new_text = RewriteConfigText(old_text, changes);

  std::filesystem::path tmp_path;
  int fd = rex::filesystem::CreateTemporaryBeside(target, &tmp_path);
  if (fd < 0) return failed("could not write", errno);
  bool ok = true;
  int err = 0;
  if (existed) {
    // The new file keeps the old one's permissions (and, where allowed, its owner).
    ok = ::fchmod(fd, old_stat.st_mode & 07777) == 0;
    if (!ok) err = errno;
    if (ok && (old_stat.st_uid != ::geteuid() || old_stat.st_gid != ::getegid())) {
      [[maybe_unused]] int ignored = ::fchown(fd, old_stat.st_uid, old_stat.st_gid);
    }
  }
  if (ok && !rex::filesystem::WriteAll(fd, new_text.data(), new_text.size())) {
    ok = false;
    err = errno;
  }
  // The rename must never publish a file whose contents are not on disk yet.
  if (!rex::filesystem::SyncAndClose(fd) && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp_path.c_str());
    return failed("could not write", err ? err : EIO);
  }

  if (int err = rex::filesystem::ReplaceWithTemporary(tmp_path, target)) {
    return {false, "could not replace " + rex::QuotePathForLog(config_path) + ": " +
                       std::generic_category().message(err)};
  }
  return {};
}

}  // namespace qf
