// toml++ as the runtime reads configuration text with it, and the check that comes before the
// parser. Every file that parses TOML includes this header rather than toml++ itself: the parser is
// compiled in from its headers without exceptions (a file of many bad lines is read line by line,
// and an exception per line cost microseconds each), and all users must agree on that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#undef TOML_HEADER_ONLY
#undef TOML_SHARED_LIB
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace rex::toml_text {

// Deeper nesting is refused before the parser (and any walk over what it parsed) recurses into
// it: both recurse once per level.
inline constexpr size_t kMaxNesting = 32;

// The first line (1-based) of `text` that nests tables, arrays and inline tables deeper than
// kMaxNesting, or 0. Each part of a dotted key or table name is a level, and so is each array or
// inline table; strings and comments are skipped. Linear in the text, no recursion.
uint32_t FirstLineTooDeep(std::string_view text);

// The first line (1-based) of `text` with a table header whose name starts with a character no
// key starts with ("[#a]", "[ =]"), or 0. The parser takes for granted that such a header never
// reaches it (it stops at an assertion, or assumes it cannot happen), so it is refused before.
uint32_t FirstHeaderWithoutName(std::string_view text);

// Whether the parser may be given `text`: nothing nested too deeply, no header without a name.
inline bool ParserTakes(std::string_view text) {
  return FirstLineTooDeep(text) == 0 && FirstHeaderWithoutName(text) == 0;
}

}  // namespace rex::toml_text
