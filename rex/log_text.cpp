#include "rex/log_text.h"

#include <cstdint>

namespace rex {
namespace {

// The length of the well-formed UTF-8 character at the start of `text` (no overlong form, no
// surrogate, nothing past U+10FFFF) and its code point; 0 when the first byte starts none.
size_t DecodeCharacter(std::string_view text, char32_t& code) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  size_t length;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t b = byte(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  return length;
}

bool ShownEscaped(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string QuoteTextForLog(std::string_view text, size_t most) {
  // Where the first `most` - 3 characters end, and whether there are more than `most`.
  size_t characters = 0, kept_end = text.size();
  for (size_t at = 0; at < text.size(); ++characters) {
    if (characters == most - 3) kept_end = at;
    char32_t code;
    const size_t length = DecodeCharacter(text.substr(at), code);
    at += length ? length : 1;
  }
  const bool cut = characters > most;
  std::string_view kept = cut ? text.substr(0, kept_end) : text;

  std::string out;
  out.reserve(kept.size() + 3);
  for (size_t at = 0; at < kept.size();) {
    char32_t code;
    const size_t length = DecodeCharacter(kept.substr(at), code);
    if (length == 0 || code < 0x20 || code == 0x7F) {
      const auto b = static_cast<uint8_t>(kept[at]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++at;
      continue;
    }
    if (ShownEscaped(code)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    } else {
      out.append(kept.substr(at, length));
    }
    at += length;
  }
  if (cut) out += "...";
  return out;
}

}  // namespace rex
