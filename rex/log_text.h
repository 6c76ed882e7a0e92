// A text from outside (a folder name, a setting's value) as it may be quoted in a log line or a
// message box: at most 80 characters (a longer one keeps its first 77 and "..."), and every control
// character, a line feed first of all, shown as '?', so that it can never start a line of its own.
#pragma once

#include <string>
#include <string_view>

namespace rex {

inline std::string ShortenForLog(std::string_view text) {
  constexpr size_t kMost = 80;
  std::string out(text.substr(0, kMost));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  if (text.size() > kMost) out.replace(kMost - 3, 3, "...");
  return out;
}

}  // namespace rex
