// Texts from outside (a folder or file name, a setting's value, a name from the settings file, a
// device's name) as log lines and message boxes quote them. Every such text goes through
// QuoteTextForLog, which shows escaped what could start a line of its own, move the terminal or
// turn the text around on screen:
// - control characters, C0 and DEL as \xNN (a line feed is \x0A), C1 as \uNNNN (\u009B);
// - the line and paragraph separators U+2028 and U+2029 and the bidirectional controls (U+061C,
//   U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as \uNNNN;
// - each byte that is no part of a well-formed UTF-8 character as \xNN.
// Everything else, backslashes included, stands as it is, so a text quoted twice reads as quoted
// once. A cut, where there is one, falls between two characters, never inside one.
#pragma once

#include <limits.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rex {

// A text quoted whole: a folder or file name (no name the system can open is longer), or a
// message that holds one. A longer text keeps its first PATH_MAX - 3 characters and "...".
inline constexpr size_t kQuotedTextCharacters = PATH_MAX;
// A value that is no path (a rejected setting's value, an unknown setting's name) is cut shorter:
// past 80 characters it keeps its first 77 and "...".
inline constexpr size_t kQuotedValueCharacters = 80;

// `text` escaped as above, at most `most` characters of it (most >= 3): a longer one keeps its
// first `most` - 3 and "...". A character is a well-formed UTF-8 sequence or a byte outside one.
std::string QuoteTextForLog(std::string_view text, size_t most);

inline std::string QuoteForLog(std::string_view text) {
  return QuoteTextForLog(text, kQuotedTextCharacters);
}
inline std::string QuotePathForLog(const std::filesystem::path& path) {
  return QuoteTextForLog(path.native(), kQuotedTextCharacters);
}
inline std::string ShortenForLog(std::string_view value) {
  return QuoteTextForLog(value, kQuotedValueCharacters);
}

}  // namespace rex
