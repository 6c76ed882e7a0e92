#include "src/app/startup_checks.h"

#include <cerrno>
#include <limits>
#include <string>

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
