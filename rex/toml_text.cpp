#include "rex/toml_text.h"

#include <algorithm>
#include <vector>

namespace rex::toml_text {
namespace {

// Skips the string that starts at `i` (at its quote, multi-line forms included) and answers the
// index of its last character; `lines` counts the line ends inside it. An unterminated
// single-line string ends before its line end.
size_t SkipString(std::string_view text, size_t i, uint32_t& lines) {
  const char quote = text[i];
  const bool triple = text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
  const std::string_view end = text.substr(i, triple ? 3 : 1);
  for (size_t j = i + end.size(); j < text.size(); ++j) {
    if (quote == '"' && text[j] == '\\' && j + 1 < text.size()) {
      lines += text[++j] == '\n';
    } else if (text[j] == '\n') {
      if (!triple) return j - 1;
      ++lines;
    } else if (text.substr(j, end.size()) == end) {
      // A multi-line string may end with one or two quotes of its own right before its closing
      // three ("'''a''''" holds a'): the string ends after the whole run of up to five.
      size_t last = j + end.size() - 1;
      for (int extra = 0; triple && extra < 2 && last + 1 < text.size() && text[last + 1] == quote;
           ++extra) {
        ++last;
      }
      return last;
    }
  }
  return text.size() - 1;
}

}  // namespace

uint32_t FirstLineTooDeep(std::string_view text) {
  struct Frame {
    char closer;
    size_t level, base;
  };
  std::vector<Frame> open;
  bool in_key = true;    // reading a key (or a table name) rather than a value
  bool in_part = false;  // inside one part of that key
  int header = 0;        // brackets of a table header still open
  size_t level = 0;      // the current depth
  size_t base = 0;       // the depth the keys of the innermost inline table start from
  size_t table = 0;      // the depth of the table the last header opened
  uint32_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      if (open.empty()) {  // the next statement
        in_key = true;
        in_part = false;
        header = 0;
        level = base = table;
      }
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    const bool quote = c == '"' || c == '\'';
    if (quote) i = SkipString(text, i, line);
    if (in_key) {
      if (c == '.') {
        in_part = false;
      } else if (c == '=') {
        in_key = false;
      } else if (c == '[' && open.empty() && !in_part && (header > 0 || level == table)) {
        ++header;
        level = 0;  // a table's name starts from the root
      } else if (c == ']' && header > 0) {
        if (--header == 0) {
          in_key = false;
          table = level;
        }
      } else if (c == '}' && !open.empty()) {
        level = open.back().level;
        base = open.back().base;
        open.pop_back();
        in_key = false;
      } else if (!in_part && (quote || (c != ' ' && c != '\t' && c != '\r' && c != ','))) {
        in_part = true;
        if (++level > kMaxNesting) return line;
      }
    } else if (c == '[' || c == '{') {
      open.push_back({c == '[' ? ']' : '}', level, base});
      if (++level > kMaxNesting) return line;
      if (c == '{') {
        in_key = true;
        in_part = false;
        base = level;
      }
    } else if ((c == ']' || c == '}') && !open.empty()) {
      level = open.back().level;
      base = open.back().base;
      open.pop_back();
    } else if (c == ',' && !open.empty() && open.back().closer == '}') {
      in_key = true;
      in_part = false;
      level = base;
    }
  }
  return 0;
}

namespace {

// What a walk over the statements finds that the parser cannot take: the first line of each kind.
struct StatementFindings {
  uint32_t header_without_name = 0;
  uint32_t brace_in_array = 0;
};

StatementFindings ScanStatements(std::string_view text) {
  auto starts_key = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '"' || c == '\'' || c == ']';
  };
  StatementFindings found;
  uint32_t line = 1;
  std::vector<char> open;  // brackets and braces of a value still open (a statement goes on)
  bool statement = true;   // nothing but blanks yet on a line that starts a statement
  bool in_value = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      if (open.empty()) in_value = false;
      statement = open.empty();
      continue;
    }
    if (statement && (c == ' ' || c == '\t' || c == '\r')) continue;
    if (statement && c == '[' && !found.header_without_name) {
      size_t j = i + 1;
      if (j < text.size() && text[j] == '[') ++j;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
      if (j < text.size() && !starts_key(text[j])) found.header_without_name = line;
    }
    statement = false;
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if (c == '"' || c == '\'') {
      i = SkipString(text, i, line);
    } else if (c == '=') {
      in_value = true;
    } else if (in_value && (c == '[' || c == '{')) {
      open.push_back(c);
    } else if (in_value && (c == ']' || c == '}') && !open.empty()) {
      if (c == '}' && open.back() == '[' && !found.brace_in_array) found.brace_in_array = line;
      open.pop_back();
    }
  }
  return found;
}

}  // namespace

uint32_t FirstHeaderWithoutName(std::string_view text) {
  return ScanStatements(text).header_without_name;
}

uint32_t FirstBraceInArray(std::string_view text) {
  return ScanStatements(text).brace_in_array;
}

uint32_t FirstLineOutsideAscii(std::string_view text) {
  auto ends_token = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=' || c == '[' || c == ']' ||
           c == '{' || c == '}' || c == ',';
  };
  uint32_t line = 1;
  // Inside a bare token that starts like a number or a date ("2", "-1", "1979-05-27"): the parser
  // reads such a token up to the next blank or separator, quotes included, and tests each
  // character for whitespace, so a quote there starts no string ("a = 2'x'").
  bool in_number = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 || ends_token(text[i - 1]))
      in_number = (c >= '0' && c <= '9') || c == '+' || c == '-';
    if (c == '\n') {
      ++line;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      return line;
    } else if (c == '#') {
      in_number = false;
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if ((c == '"' || c == '\'') && !in_number) {
      const uint32_t first = line;
      const size_t end = SkipString(text, i, line);
      if (text.substr(i, 3) == "\"\"\"") {
        for (size_t j = i; j <= end; ++j) {
          if (static_cast<unsigned char>(text[j]) >= 0x80) {
            return first + uint32_t(std::count(text.begin() + i, text.begin() + j, '\n'));
          }
        }
      }
      i = end;
    }
  }
  return 0;
}

ParserRefusal CheckBeforeParser(std::string_view text) {
  if (uint32_t line = FirstLineTooDeep(text)) {
    return {line, "keys or tables nested deeper than " + std::to_string(kMaxNesting) + " levels"};
  }
  const StatementFindings statements = ScanStatements(text);
  if (uint32_t line = statements.header_without_name) {
    return {line, "a table header without a name"};
  }
  if (uint32_t line = statements.brace_in_array) return {line, "a '}' inside an array"};
  if (uint32_t line = FirstLineOutsideAscii(text)) {
    return {line, "a character outside ASCII outside a string or comment"};
  }
  return {};
}

namespace {

bool IsBareKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// The bare key at the start of `s` (empty when there is none).
std::string_view BareKey(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && IsBareKeyChar(s[n])) ++n;
  return s.substr(0, n);
}
bool OnlyBlanks(std::string_view s) {
  for (char c : s) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

}  // namespace

SimpleLine ReadSimpleLine(std::string_view body) {
  using Kind = SimpleLine::Kind;
  SimpleLine line;
  if (!body.empty() && body.front() == '[') {
    std::string_view name = BareKey(body.substr(1));
    if (name.empty() || body.size() < name.size() + 2 || body[name.size() + 1] != ']' ||
        !OnlyBlanks(body.substr(name.size() + 2))) {
      return line;
    }
    return {Kind::kHeader, name, {}};
  }
  std::string_view key = BareKey(body);
  if (key.empty()) return line;
  size_t at = key.size();
  while (at < body.size() && IsBlank(body[at])) ++at;
  if (at == body.size() || body[at] != '=') return line;
  ++at;
  while (at < body.size() && IsBlank(body[at])) ++at;
  std::string_view value = body.substr(at);
  size_t end = value.size();
  while (end > 0 && IsBlank(value[end - 1])) --end;
  value = value.substr(0, end);
  if (value.empty()) return line;
  if (value == "true" || value == "false") return {Kind::kBoolean, key, value};
  if (value.front() == '"' || value.front() == '\'') {
    const char quote = value.front();
    if (value.size() < 2 || value.back() != quote) return line;
    std::string_view inner = value.substr(1, value.size() - 2);
    for (char c : inner) {
      if (c < 0x20 || c > 0x7E || c == quote || (quote == '"' && c == '\\')) return line;
    }
    return {Kind::kString, key, inner};
  }
  std::string_view digits = value.substr(value.front() == '-' ? 1 : 0);
  if (digits.empty() || digits.size() > 18 || (digits.front() == '0' && value != "0")) return line;
  for (char c : digits) {
    if (c < '0' || c > '9') return line;
  }
  return {Kind::kInteger, key, value};
}

bool AllSimpleLines(std::string_view text) {
  for (size_t pos = 0, number = 1; pos <= text.size(); ++number) {
    size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (ReadSimpleLine(line.substr(first)).kind == SimpleLine::Kind::kNone) return false;
  }
  return true;
}

bool ReadAsOneDocument(std::string_view text) {
  return ParserTakes(text) && static_cast<bool>(toml::parse(text));
}

}  // namespace rex::toml_text
