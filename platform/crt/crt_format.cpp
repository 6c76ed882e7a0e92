// The printf family of the C runtime, wide and narrow, over guest format texts and guest argument
// slots: one formatter, which reads the format in either width. Numbers come out as the host's own
// printf writes them (same conversions, same rounding): the common ones (%d %i %u %o %x %X, and
// %f %F of finite values, without '#') are converted with std::to_chars, which gives printf's
// digits without its slow path, and padded here with printf's rules; everything else goes to the
// host's printf. Texts are copied unit by unit so that UTF-16 passes through unchanged.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/crt/crt.h"
#include "platform/guest_string.h"

namespace qf::crt {
namespace {

// A format or argument text longer than this is cut: nothing the game formats comes near it, and
// a missing terminator must not make the formatter walk the whole address space.
constexpr uint32_t kTextLimit = 1u << 20;

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  enum Size { kDefault, kChar, kShort, kLong, kLongLong, kWide } size = kDefault;
};

void AppendAscii(std::u16string* out, const char* s, int n) {
  for (int i = 0; i < n; ++i) out->push_back(char16_t(uint8_t(s[i])));
}

void Pad(std::u16string* out, int count, char16_t c) {
  if (count > 0) out->append(size_t(count), c);
}

// Builds "%<flags><width>.<precision><length><conv>" for the host printf.
std::string HostSpec(const Spec& s, const char* length, char conv) {
  std::string f = "%";
  if (s.left) f += '-';
  if (s.plus) f += '+';
  if (s.space) f += ' ';
  if (s.alt) f += '#';
  if (s.zero) f += '0';
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) f += "." + std::to_string(s.precision);
  f += length;
  f += conv;
  return f;
}

template <class T>
void AppendNumber(std::u16string* out, const Spec& s, const char* length, char conv, T value) {
  std::string f = HostSpec(s, length, conv);
  char stack[128];
  int n = std::snprintf(stack, sizeof stack, f.c_str(), value);
  if (n < 0) return;
  if (size_t(n) < sizeof stack) {
    AppendAscii(out, stack, n);
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), f.c_str(), value);
  AppendAscii(out, big.data(), n);
}

// Lays out a converted number as printf does: sign, then zeros up to the precision (integers) or,
// with the '0' flag and no left alignment, up to the width, then the digits; spaces fill the rest
// of the width on the left, or on the right with '-'.
void AppendLaidOut(std::u16string* out, const Spec& s, char sign, size_t min_digits, bool zero_fill,
                   const char* digits, size_t count, bool upper) {
  size_t zeros = min_digits > count ? min_digits - count : 0;
  size_t length = (sign ? 1 : 0) + zeros + count;
  const size_t width = s.width > 0 ? size_t(s.width) : 0;
  if (zero_fill && s.zero && !s.left && width > length) {
    zeros += width - length;
    length = width;
  }
  const int pad = width > length ? int(width - length) : 0;
  if (!s.left) Pad(out, pad, u' ');
  if (sign) out->push_back(char16_t(sign));
  Pad(out, int(zeros), u'0');
  for (size_t i = 0; i < count; ++i) {
    char c = digits[i];
    if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    out->push_back(char16_t(c));
  }
  if (s.left) Pad(out, pad, u' ');
}

// %d %i (signed), %u %o %x %X: the magnitude's digits from to_chars; '#' goes to the host printf.
bool AppendInteger(std::u16string* out, const Spec& s, char conv, bool negative,
                   unsigned long long magnitude) {
  if (s.alt) return false;
  const bool is_signed = conv == 'd' || conv == 'i';
  const int radix = conv == 'o' ? 8 : conv == 'x' || conv == 'X' ? 16 : 10;
  char digits[64];
  size_t count = 0;
  // A precision of 0 writes no digit for the value 0.
  if (!(s.precision == 0 && magnitude == 0)) {
    count = size_t(std::to_chars(digits, digits + sizeof digits, magnitude, radix).ptr - digits);
  }
  char sign = 0;
  if (is_signed) sign = negative ? '-' : s.plus ? '+' : s.space ? ' ' : 0;
  AppendLaidOut(out, s, sign, s.precision > 0 ? size_t(s.precision) : 0, s.precision < 0, digits,
                count, conv == 'X');
  return true;
}

// %f %F of a finite value; infinities, NaNs, '#' and texts longer than the buffer go to the host
// printf.
bool AppendFixed(std::u16string* out, const Spec& s, double value) {
  if (s.alt || !std::isfinite(value)) return false;
  char digits[512];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                                 std::chars_format::fixed, s.precision < 0 ? 6 : s.precision);
  if (ec != std::errc()) return false;
  // The sign comes from the sign bit, as printf's: -0.0 and values that round to 0 keep theirs.
  char sign = std::signbit(value) ? '-' : s.plus ? '+' : s.space ? ' ' : 0;
  AppendLaidOut(out, s, sign, 0, true, digits, size_t(end - digits), false);
  return true;
}

void AppendText(std::u16string* out, const Spec& s, const std::u16string& text) {
  size_t n = text.size();
  if (s.precision >= 0 && size_t(s.precision) < n) n = size_t(s.precision);
  int pad = s.width > int(n) ? s.width - int(n) : 0;
  if (!s.left) Pad(out, pad, s.zero ? u'0' : u' ');
  out->append(text, 0, n);
  if (s.left) Pad(out, pad, u' ');
}

std::u16string ReadText(uint8_t* base, GuestAddr a, bool wide, int precision) {
  if (!a) return u"(null)";
  uint32_t limit = precision >= 0 ? uint32_t(precision) : kTextLimit;
  if (wide) return ReadGuestWideString(base, a, limit);
  std::string narrow = ReadGuestString(base, a, limit);
  // Narrow texts of the game are ASCII or Latin-1: each byte is one code unit.
  std::u16string w;
  w.reserve(narrow.size());
  for (char c : narrow) w.push_back(char16_t(uint8_t(c)));
  return w;
}

// Formats a wide (kWide) or narrow format text. The conversions that take a character or a text
// (c, s) take one of the format's own width, their capitals one of the other width; the size
// prefixes h (narrow) and l or w (wide) choose explicitly.
template <bool kWide>
bool Format(Guest g, GuestAddr format, VarArgs& args, std::u16string* out) {
  out->clear();
  if (!format) return false;
  // Whether a c, C, s or S conversion with size `size` takes the wide form.
  auto takes_wide = [](char16_t conv, Spec::Size size) {
    bool own_width = conv == u'c' || conv == u's';
    bool wide_by_default = own_width == kWide;
    return wide_by_default ? size != Spec::kShort : size == Spec::kLong || size == Spec::kWide;
  };
  for (uint32_t i = 0; i < kTextLimit; ++i) {
    auto at = [&](uint32_t k) {
      if constexpr (kWide) {
        return char16_t(g.u16(format + 2 * k));
      } else {
        return char16_t(g.u8(format + k));
      }
    };
    char16_t c = at(i);
    if (!c) return true;
    if (c != u'%') {
      out->push_back(c);
      continue;
    }
    Spec s;
    ++i;
    for (;; ++i) {
      char16_t f = at(i);
      if (f == u'-')
        s.left = true;
      else if (f == u'+')
        s.plus = true;
      else if (f == u' ')
        s.space = true;
      else if (f == u'#')
        s.alt = true;
      else if (f == u'0')
        s.zero = true;
      else
        break;
    }
    if (at(i) == u'*') {
      int32_t w = int32_t(args.Next());
      if (w < 0) s.left = true, w = w == INT32_MIN ? INT32_MAX : -w;
      s.width = w;
      ++i;
    } else {
      int w = -1;
      while (at(i) >= u'0' && at(i) <= u'9') {
        w = (w < 0 ? 0 : w) * 10 + (at(i) - u'0');
        if (w > 1 << 24) return false;  // a width nobody means: refuse rather than allocate
        ++i;
      }
      s.width = w;
    }
    if (at(i) == u'.') {
      ++i;
      if (at(i) == u'*') {
        int32_t p = int32_t(args.Next());
        s.precision = p < 0 ? -1 : p;
        ++i;
      } else {
        int p = 0;
        while (at(i) >= u'0' && at(i) <= u'9') {
          p = p * 10 + (at(i) - u'0');
          if (p > 1 << 24) return false;
          ++i;
        }
        s.precision = p;
      }
    }
    if (s.width > (1 << 24) || s.precision > (1 << 24)) return false;
    // Size prefixes, Microsoft's and C99's.
    char16_t z = at(i);
    if (z == u'h') {
      s.size = at(i + 1) == u'h' ? (++i, Spec::kChar) : Spec::kShort;
      ++i;
    } else if (z == u'l') {
      s.size = at(i + 1) == u'l' ? (++i, Spec::kLongLong) : Spec::kLong;
      ++i;
    } else if (z == u'L' || z == u'j' || z == u'q') {
      s.size = Spec::kLongLong;
      ++i;
    } else if (z == u'w') {
      s.size = Spec::kWide;
      ++i;
    } else if (z == u'z' || z == u't') {
      ++i;  // 32-bit on the guest
    } else if (z == u'I') {
      if (at(i + 1) == u'6' && at(i + 2) == u'4') {
        s.size = Spec::kLongLong;
        i += 3;
      } else if (at(i + 1) == u'3' && at(i + 2) == u'2') {
        i += 3;
      } else {
        ++i;  // pointer-sized: 32-bit on the guest
      }
    }
    char16_t conv = at(i);
    switch (conv) {
      case u'%':
        out->push_back(u'%');
        break;
      case u'd':
      case u'i': {
        uint64_t raw = args.Next();
        long long v;
        switch (s.size) {
          case Spec::kLongLong:
            v = int64_t(raw);
            break;
          case Spec::kShort:
            v = int16_t(raw);
            break;
          case Spec::kChar:
            v = int8_t(raw);
            break;
          default:
            v = int32_t(raw);
            break;
        }
        unsigned long long magnitude = v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v;
        if (!AppendInteger(out, s, 'd', v < 0, magnitude)) AppendNumber(out, s, "ll", 'd', v);
        break;
      }
      case u'u':
      case u'o':
      case u'x':
      case u'X': {
        uint64_t raw = args.Next();
        unsigned long long v;
        switch (s.size) {
          case Spec::kLongLong:
            v = raw;
            break;
          case Spec::kShort:
            v = uint16_t(raw);
            break;
          case Spec::kChar:
            v = uint8_t(raw);
            break;
          default:
            v = uint32_t(raw);
            break;
        }
        if (!AppendInteger(out, s, char(conv), false, v)) AppendNumber(out, s, "ll", char(conv), v);
        break;
      }
      case u'p': {
        Spec p;
        p.width = 8;
        p.zero = true;
        AppendInteger(out, p, 'X', false, uint32_t(args.Next()));
        break;
      }
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        double v = std::bit_cast<double>(args.Next());
        if ((conv == u'f' || conv == u'F') && AppendFixed(out, s, v)) break;
        AppendNumber(out, s, "", char(conv), v);
        break;
      }
      case u'c':
      case u'C': {
        uint64_t raw = args.Next();
        bool wide = takes_wide(conv, s.size);
        std::u16string one(1, wide ? char16_t(uint16_t(raw)) : char16_t(uint8_t(raw)));
        Spec t = s;
        t.precision = -1;
        AppendText(out, t, one);
        break;
      }
      case u's':
      case u'S': {
        GuestAddr a = GuestAddr(args.Next());
        bool wide = takes_wide(conv, s.size);
        AppendText(out, s, ReadText(g.base, a, wide, s.precision));
        break;
      }
      default:
        // %n (which would write through an argument) and anything unknown reject the format.
        return false;
    }
    if (out->size() > kTextLimit) return false;
  }
  return false;
}

}  // namespace

bool FormatWideText(Guest g, GuestAddr format, VarArgs args, std::u16string* out) {
  return Format<true>(g, format, args, out);
}

bool FormatNarrowText(Guest g, GuestAddr format, VarArgs args, std::string* out) {
  std::u16string units;
  bool ok = Format<false>(g, format, args, &units);
  out->clear();
  if (!ok) return false;
  out->reserve(units.size());
  // A wide text formatted into a narrow one keeps what Latin-1 can hold.
  for (char16_t u : units) out->push_back(u <= 0xFF ? char(u) : '?');
  return true;
}

int32_t FormatWideCount(Guest g, GuestAddr format, VarArgs args) {
  std::u16string text;
  if (!Format<true>(g, format, args, &text)) return -1;
  return int32_t(text.size());
}

int32_t FormatWide(Guest g, GuestAddr dst, uint32_t capacity, GuestAddr format, VarArgs args) {
  std::u16string text;
  bool ok = Format<true>(g, format, args, &text);
  if (capacity == 0 || !dst) return -1;
  if (!ok) {
    g.set_u16(dst, 0);
    return -1;
  }
  bool fits = text.size() < capacity;
  if (!fits) text.resize(capacity - 1);
  WriteGuestWideString(g.base, dst, text);
  return fits ? int32_t(text.size()) : -1;
}

void ReadVariadicSlots(Guest g, int first, std::span<uint64_t> slots) {
  for (size_t k = 0; k < slots.size(); ++k) {
    int position = first + int(k);
    slots[k] = position <= 8 ? g.ctx.gpr(2 + position).u64
                             : rex::LoadU64(g.base, g.ctx.r1.u32 + 80 + 8 * uint32_t(position - 9));
  }
}

}  // namespace qf::crt
