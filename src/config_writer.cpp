#include "src/config_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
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

// Splits at line feeds; one carriage return before a line feed is part of the line end. A final
// line feed ends the last line rather than starting an empty one.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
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
  // files are UTF-8 either way, and not every TOML reader accepts the mark.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

  std::vector<std::string> lines = SplitLines(text);
  std::vector<bool> written(changes.size(), false);
  for (std::string& line : lines) {
    std::string_view key;
    if (!SettingKey(line, &key)) continue;
    key = UnquotedKey(key);
    for (size_t c = 0; c < changes.size(); ++c) {
      if (key == changes[c].name) {
        line = changes[c].name + " = " + changes[c].value;
        written[c] = true;
        break;
      }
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
    size_t insert_at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsTableHeader(lines[i])) {
        insert_at = i;
        while (insert_at > 0 && IsComment(lines[insert_at - 1])) --insert_at;
        break;
      }
    }
    std::vector<std::string> inserted;
    if (insert_at == lines.size() ||
        (insert_at > 0 && FirstNonBlank(lines[insert_at - 1]) < lines[insert_at - 1].size())) {
      inserted.emplace_back();
    }
    inserted.insert(inserted.end(), block.begin(), block.end());
    if (insert_at < lines.size()) inserted.emplace_back();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), inserted.begin(),
                 inserted.end());
  }

  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// False when the file exists but cannot be read; a missing file reads as empty.
bool ReadWholeFile(const std::filesystem::path& path, std::string* text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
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
  ::close(fd);
  return ok;
}

}  // namespace

ConfigWriteResult WriteConfiguration(const std::vector<ConfigChange>& changes,
                                     const std::filesystem::path& config_path) {
  // Only a missing file counts as empty. A file that exists but cannot be read would otherwise be
  // replaced by the menu's few settings, losing everything else the player had in it.
  std::string old_text;
  if (!ReadWholeFile(config_path, &old_text)) {
    return {false, "could not read " + config_path.string()};
  }
  std::string new_text = RewriteConfigText(old_text, changes);

  std::filesystem::path tmp_path = config_path;
  tmp_path += ".tmp";
  const std::string write_error = "could not write " + tmp_path.string();

  // A fresh file, never one reached through a symbolic link someone left at the temporary name:
  // the stale entry is removed and the new one created exclusively without following links.
  ::unlink(tmp_path.c_str());
  int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return {false, write_error};
  bool ok = WriteAll(fd, new_text);
  // The rename must never publish a file whose contents are not on disk yet.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) return {false, write_error};

  if (::rename(tmp_path.c_str(), config_path.c_str()) != 0) {
    int err = errno;
    return {false, "could not replace " + config_path.string() + ": " +
                       std::generic_category().message(err)};
  }
  return {};
}

}  // namespace qf
