// The wide formatter's numbers against the host's printf: the conversions it writes itself must
// give printf's text to the character, on the values where formatters usually go wrong and on a
// randomized sweep of flags, widths, precisions, sizes and values.
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

// Formats one conversion at a time through the guest wide formatter and through the host's
// snprintf, and requires equal texts. Both sides start from the same 64-bit slot: Guest hands it
// over as it is, while Host turns it into the C type that the conversion and size call for. One
// test walks tables of chosen values, the other draws up to a hundred thousand combinations from a
// fixed seed. Doubles enter a slot as their bit pattern, and Host casts them back.
uint64_t D(double v) {
  return std::bit_cast<uint64_t>(v);
}

class WideNumberFormat : public TextTest {
 protected:
  // One buffer serves all the formats of a test, each overwriting the last. The longest the sweep
  // can build is 14 characters, 30 bytes with its terminator.
  WideNumberFormat() : format_(Alloc(256)) {}

  // The guest formatter's text for a format of one conversion and its argument slot.
  std::string Guest(const std::string& format, uint64_t slot) {
    WriteGuestWideString(base(), format_, std::u16string(format.begin(), format.end()));
    std::vector<uint64_t> v{slot};
    std::u16string out;
    // No printf text in these tests equals this marker, so a refusal shows up as a mismatch and
    // cannot pass for an empty result.
    if (!crt::FormatWideText(g(), format_, crt::VarArgs(v), &out)) return "<refused>";
    std::string narrow;
    for (char16_t c : out) narrow.push_back(c < 0x80 ? char(c) : '?');
    return narrow;
  }

  // The host printf's text for the same conversion, with the argument in the C type that the
  // conversion and its size take.
  static std::string Host(const std::string& format, char conv, const std::string& size,
                          uint64_t slot) {
    // snprintf returns the full length even when it cuts the text, so the buffer must hold the
    // longest output or the string below would read past its end. DBL_MAX has 309 digits before
    // the point, and the sweep adds at most 79 after it.
    std::vector<char> buf(2048);
    auto print = [&](auto value) {
      int n = std::snprintf(buf.data(), buf.size(), format.c_str(), value);
      return std::string(buf.data(), size_t(std::max(n, 0)));
    };
    if (conv == 'f' || conv == 'F' || conv == 'e' || conv == 'g') {
      return print(std::bit_cast<double>(slot));
    }
    // The slot is cut to the size first and then widened as a variadic call does it: 0x18000 with
    // %hd keeps 0x8000 and prints -32768.
    const bool is_signed = conv == 'd' || conv == 'i';
    if (size == "ll") return is_signed ? print((long long)slot) : print((unsigned long long)slot);
    if (size == "h") return is_signed ? print(int(int16_t(slot))) : print(unsigned(uint16_t(slot)));
    if (size == "hh") return is_signed ? print(int(int8_t(slot))) : print(unsigned(uint8_t(slot)));
    return is_signed ? print(int(int32_t(slot))) : print(unsigned(uint32_t(slot)));
  }

  void ExpectSame(const std::string& format, char conv, const std::string& size, uint64_t slot) {
    EXPECT_EQ(Guest(format, slot), Host(format, conv, size, slot))
        << "format \"" << format << "\" slot 0x" << std::hex << slot;
  }

 private:
  uint32_t format_;
};

TEST_F(WideNumberFormat, HardCasesMatchPrintf) {
  struct Case {
    const char* format;
    uint64_t slot;
  };
  // Zero with precision 0 has no digits, so %+.0d gives a lone plus sign and %5.0d five spaces. A
  // precision switches the 0 flag off: %08.3d of -12 is -012 behind four spaces. The magnitude of
  // INT_MIN does not fit an int.
  const Case integers[] = {
      {"%d", uint64_t(uint32_t(INT_MIN))},
      {"%i", uint64_t(-1)},
      {"%u", 0xFFFFFFFFu},
      {"%lld", uint64_t(LLONG_MIN)},
      {"%llu", ~0ull},
      {"%llx", 0x8000000000000000ull},
      {"%.0d", 0},
      {"%+.0d", 0},
      {"% .0d", 0},
      {"%5.0d", 0},
      {"%.0x", 0},
      {"%.0u", 7},
      {"%08.3d", uint64_t(-12)},
      {"%-08d", 42},
      {"%+05d", 42},
      {"% 05d", 42},
      {"%+u", 42},
      {"% x", 42},
      {"%010d", uint64_t(uint32_t(INT_MIN))},
      {"%.12X", 0xABCDEFu},
      {"%-+6d|", 3},
      {"%hd", 0x18000},
      {"%hu", 0xFFFFFFFFu},
      {"%hhd", 0x80},
      {"%hhx", 0x1FF},
      {"%o", 8},
      {"%#o", 8},
      {"%#x", 0},
      {"%#X", 255},
      {"%06u", 1234},
      {"%1d", 12345},
      {"%0d", 5},
  };
  for (const Case& c : integers) {
    std::string f = c.format;
    std::string size;
    for (char ch : f) {
      if (ch == 'h' || ch == 'l') size += ch;
    }
    // Searched from the end because a format may carry text after its conversion, such as the
    // closing bar.
    ExpectSame(f, f[f.find_last_of("diuxXo")], size, c.slot);
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Exact ties go to the even digit: 0.5, 1.5 and 2.5 give 0, 2 and 2, and 0.125 gives 0.12.
  // Others only look like ties: 1.005 is stored slightly low and gives 1.00, 0.05 slightly high
  // and gives 0.1.
  const struct {
    const char* format;
    double value;
  } floats[] = {
      {"%f", 0.0},
      {"%f", -0.0},
      {"%.2f", -0.001},
      {"%.0f", 0.5},
      {"%.0f", 1.5},
      {"%.0f", 2.5},
      {"%.0f", -2.5},
      {"%.2f", 0.125},
      {"%.2f", 0.375},
      {"%.1f", 0.05},
      {"%.2f", 1.005},
      {"%.3f", 2.0005},
      {"%f", 1e300},
      {"%f", DBL_MAX},
      {"%.20f", DBL_MIN},
      {"%.330f", 5e-324},
      {"%.60f", 0.1},
      {"%.17f", 1.0 / 3.0},
      {"%+f", 1.0},
      {"% f", 1.0},
      {"%+f", -1.0},
      {"%010.2f", -3.25},
      {"%-10.2f|", 3.25},
      {"%+010.1f", 0.05},
      {"%#.0f", 3.0},
      {"%F", 1.5},
      {"%f", inf},
      {"%F", -inf},
      {"%f", nan},
      {"%5.1f", -nan},
      {"%.0f", 1e22},
      {"%.0f", 9007199254740993.0},
      {"%f", 1.0e-7},
      {"%.15f", 0.1 + 0.2},
      {"%.2f", 2.0 / 3.0},
      {"%6.1f", -1.25},
      {"%.2f", 1e15 + 0.125},
      {"%e", 1500.0},
      {"%g", 0.0001},
      {"%.9f", 4.35},
  };
  for (const auto& c : floats) {
    std::string f = c.format;
    ExpectSame(f, f[f.find_last_of("fFeg")], "", D(c.value));
  }
}

TEST_F(WideNumberFormat, RandomizedSweepMatchesPrintf) {
  std::mt19937_64 rng(20240611);
  auto pick = [&](uint64_t n) { return uint64_t(rng() % n); };
  const char* const sizes[] = {"", "h", "hh", "ll"};
  const char convs[] = {'d', 'i', 'u', 'x', 'X', 'o', 'f', 'F'};
  for (int i = 0; i < 100000; ++i) {
    char conv = convs[pick(sizeof convs)];
    bool is_float = conv == 'f' || conv == 'F';
    std::string f = "%";
    for (char flag : {'-', '+', ' ', '0', '#'}) {
      if (pick(flag == '#' ? 16 : 4) == 0) f += flag;
    }
    // A width drawn as 0 reads as the 0 flag, not as a width.
    if (pick(2)) f += std::to_string(pick(24));
    if (pick(2)) f += "." + std::to_string(pick(is_float && pick(8) == 0 ? 80 : 20));
    std::string size = is_float ? "" : sizes[pick(4)];
    f += size;
    f += conv;
    uint64_t slot;
    if (!is_float) {
      // Small, edge and any values.
      switch (pick(3)) {
        case 0:
          // The subtraction wraps, so draws below 1000 leave the 64-bit pattern of a negative
          // number, down to -1000.
          slot = pick(2000) - 1000;
          break;
        case 1:
          slot = uint64_t(1) << pick(64);
          // Moves to a neighbour of the power of two: adding 0 - 1, which wraps to all ones, steps
          // down by one.
          slot += pick(3) - 1;
          break;
        default:
          slot = rng();
      }
    } else {
      double v;
      switch (pick(4)) {
        case 0:  // short decimals and exact halves, where rounding ties live
          // Dividing by a power of two up to 2048 is exact, so real ties such as 5 / 2 occur.
          v = double(int64_t(pick(200000)) - 100000) / double(1 << pick(12));
          break;
        case 1:
          v = (double(pick(1000000)) - 500000.0) / 1000.0;
          break;
        case 2:  // any finite value
          // Random bits can form an infinity or a NaN; these are drawn again.
          do {
            v = std::bit_cast<double>(rng());
          } while (!std::isfinite(v));
          break;
        default:
          // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from
          // -120 to 19.
          v = std::ldexp(double(rng() >> 11), int(pick(140)) - 120);
          if (pick(2)) v = -v;
      }
      slot = D(v);
    }
    ExpectSame(f, conv, size, slot);
    if (HasFailure()) break;  // one report, not thousands
  }
}

}  // namespace
}  // namespace qf::test
