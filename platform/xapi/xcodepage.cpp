/*
 * Turns guest bytes into UTF-16, then measures or stores the result. MultiByteToWideChar gathers
 * the source bytes and has DecodeCodePage convert them all before it looks at the destination, so
 * a result that does not fit leaves the destination untouched.
 */
#include "platform/xapi/xcodepage.h"

#include "platform/guest_string.h"
#include "platform/xapi/xobject.h"

namespace qf::xapi {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Appends the code point of the UTF-8 sequence at `i` and moves past it; a malformed sequence
// (bad lead, missing continuation, overlong form, surrogate, above U+10FFFF) gives U+FFFD and
// moves one byte.
void DecodeUtf8(std::string_view s, size_t& i, std::u16string& out) {
  auto byte = [&](size_t k) { return k < s.size() ? uint8_t(s[k]) : uint8_t(0); };
  uint8_t lead = byte(i);
  uint32_t cp, n;
  if (lead < 0x80) {
    out.push_back(lead);
    ++i;
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    return;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    cp = lead & 0x1F, n = 1;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    cp = lead & 0x0F, n = 2;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    cp = lead & 0x07, n = 3;
  } else {
    out.push_back(kReplacement);
    ++i;
    return;
  }
  for (uint32_t k = 1; k <= n; ++k) {
    uint8_t c = byte(i + k);
    if (i + k >= s.size() || (c & 0xC0) != 0x80) {
      out.push_back(kReplacement);
      // Only the lead is skipped, so the bytes after it are decoded afresh: E2 82 41 gives U+FFFD,
      // U+FFFD and then 'A'.
      ++i;
      return;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // The least code point that needs n continuation bytes; a smaller one is overlong, as E0 80 80
  // is with its value of 0.
  static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
    out.push_back(kReplacement);
    ++i;
    return;
  }
  if (cp >= 0x10000) {
    // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
    cp -= 0x10000;
    out.push_back(char16_t(0xD800 + (cp >> 10)));
    out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(char16_t(cp));
  }
  i += n + 1;
}

}  // namespace

std::u16string DecodeCodePage(uint32_t code_page, std::string_view bytes) {
  std::u16string out;
  // Enough for either branch, since no sequence gives more units than it has bytes.
  out.reserve(bytes.size());
  if (code_page == kCodePageUtf8) {
    for (size_t i = 0; i < bytes.size();) DecodeUtf8(bytes, i, out);
  } else {
    // Without the unsigned cast a signed char would extend its sign: 0xE9 would become 0xFFE9.
    for (char c : bytes) out.push_back(char16_t(uint8_t(c)));
  }
  return out;
}

int32_t MultiByteToWideChar(Guest g, uint32_t code_page, uint32_t flags, GuestAddr src,
                            int32_t src_length, GuestAddr dst, int32_t dst_length) {
  if (!src || src_length < -1 || dst_length < 0 || (dst_length > 0 && !dst)) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return 0;
  }
  std::string bytes;
  if (src_length == -1) {
    bytes = ReadGuestString(g.base, src);
    // The terminator is converted and counted too, so "Hi" answers 3.
    bytes.push_back('\0');
  } else {
    bytes.resize(size_t(src_length));
    for (int32_t i = 0; i < src_length; ++i) bytes[size_t(i)] = char(g.u8(src + uint32_t(i)));
  }
  std::u16string units = DecodeCodePage(code_page, bytes);
  if (dst_length == 0) return int32_t(units.size());
  if (units.size() > size_t(dst_length)) {
    SetLastErrorCode(rex::kErrorInsufficientBuffer);
    return 0;
  }
  for (size_t i = 0; i < units.size(); ++i) g.set_u16(dst + 2 * uint32_t(i), units[i]);
  return int32_t(units.size());
}

}  // namespace qf::xapi
