// toml++ as the runtime reads configuration text with it, and the check that comes before the
// parser. Every file that parses TOML includes this header rather than toml++ itself: the parser is
// compiled in from its headers without exceptions (a file of many bad lines is read line by line,
// and an exception per line cost microseconds each), and all users must agree on that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The first line (1-based) of `text` with a '}' inside an array, where a value, a comma or the
// closing ']' belongs ("x = [}", "x = [[1, }]"), or 0. Never TOML; the parser takes for granted
// that a value never starts with it (it stops at an assertion, or assumes it cannot happen).
uint32_t FirstBraceInArray(std::string_view text);

// The first line (1-based) of `text` with a character outside ASCII outside a string or comment,
// or inside a multi-line basic string, or 0. TOML allows them only in strings and comments, and
// the parser's test for whitespace, which it makes of such a character, ends in code it takes for
// unreachable for most of them ("résolution = 1" is enough); in a multi-line basic string it makes
// that test after a line-ending backslash. A quote inside a token that starts like a number
// ("a = 2'x'") starts no string: the parser reads on through it and makes that test.
uint32_t FirstLineOutsideAscii(std::string_view text);

// What must not reach the parser: the first such line of `text` and why, or line 0.
struct ParserRefusal {
  uint32_t line = 0;
  std::string why;
};
ParserRefusal CheckBeforeParser(std::string_view text);
inline bool ParserTakes(std::string_view text) {
  return CheckBeforeParser(text).line == 0;
}

// A line of the simplest forms, read without the parser: a table header of a bare name ("[a_b]"),
// or a bare key given a decimal integer ("0", or at most 18 digits without a leading zero, after
// an optional '-'), true or false, or a one-line string of printable ASCII without escapes
// ("'...'" or "\"...\""); blanks may follow, nothing else. `text` is the value as the parser's
// value prints (the string without its quotes). Settings files are mostly such lines, and the
// parser costs a microsecond a line: a file of millions of them is read without it.
struct SimpleLine {
  enum class Kind { kNone, kHeader, kBoolean, kInteger, kString } kind = Kind::kNone;
  std::string_view key;   // the header's name, or the key
  std::string_view text;  // the value
};
// `body` is a line without its leading blanks and line end.
SimpleLine ReadSimpleLine(std::string_view body);
// Whether each line of `text` is blank, a comment or a simple line. Such a text read line by line
// gives what it gives read as one document: each key is set in the order of its lines (a key given
// twice, which no document holds, is set twice, the last one standing).
bool AllSimpleLines(std::string_view text);

// Whether the runtime reads `text` as one TOML document; if not, it reads it line by line, each
// line on its own. What rewrites the file must see its lines as the runtime will.
bool ReadAsOneDocument(std::string_view text);

}  // namespace rex::toml_text
