// The C runtime's wide formatter over guest format texts and argument slots.
#include <bit>

#include "core/text/string_format.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

// Drives the crt formatters, and the string functions that append through them, with format texts
// placed in guest memory and arguments held in 64-bit slots. Two table-driven tests compare whole
// outputs with literal texts. The others cover refused conversions, counting before a bounded
// write, arguments read from a guest list, and appending by direct call as well as through the
// guest entry addresses. Where the heap is made to fail, the string appended to must keep its old
// text.
class WideFormat : public TextTest {
 protected:
  std::u16string Format(std::u16string_view format, std::initializer_list<uint64_t> slots) {
    std::vector<uint64_t> v(slots);
    std::u16string out;
    EXPECT_TRUE(crt::FormatWideText(g(), Wide(format), crt::VarArgs(v), &out)) << "format rejected";
    return out;
  }
};

// A slot holds raw bits, so a double goes in as its bit pattern. A numeric conversion would turn
// 2.25 into the integer 2, whose bits read back as a double close to zero.
uint64_t D(double v) {
  return std::bit_cast<uint64_t>(v);
}

TEST_F(WideFormat, ConversionsMatchTheRuntimesPrintf) {
  uint32_t wide = Wide(u"Fr\u00e9d");
  uint32_t narrow = Narrow("abc");
  struct Case {
    std::u16string format;
    std::vector<uint64_t> slots;
    std::u16string want;
  };
  // With %hd only the low 16 bits of the slot count: 0x12345FFFF is cut to 0xFFFF and prints -1.
  // The values -1.25 and 2.25 are exact ties at one decimal and go to the even digit, -1.2 and
  // 2.2. A star takes a slot of its own ahead of the value, so slots 4 and 7 print 7 in a width of
  // four.
  const Case cases[] = {
      {u"plain", {}, u"plain"},
      {u"%d|%i|%u", {uint64_t(-7), 42, 0xFFFFFFFFu}, u"-7|42|4294967295"},
      {u"%5d|%-5d|%05d", {12, 12, 12}, u"   12|12   |00012"},
      {u"%x|%X|%#x|%o", {255, 255, 255, 8}, u"ff|FF|0xff|10"},
      {u"%hd|%hu", {0x12345FFFFu, 0x10001u}, u"-1|1"},
      {u"%I64d|%lld", {uint64_t(-5000000000ll), 1ull << 40}, u"-5000000000|1099511627776"},
      {u"%.2f|%6.1f|%e", {D(2.0 / 3.0), D(-1.25), D(1500.0)}, u"0.67|  -1.2|1.500000e+03"},
      {u"%g|%G", {D(0.0001), D(1e20)}, u"0.0001|1E+20"},
      {u"%s|%ls|%hs|%S", {wide, wide, narrow, narrow}, u"Fr\u00e9d|Fr\u00e9d|abc|abc"},
      {u"%.2s|%4hs|%-4hs|", {wide, narrow, narrow}, u"Fr| abc|abc |"},
      {u"%s", {0}, u"(null)"},
      {u"%c%c|%C", {u'\u00e9', u'x', 'y'}, u"\u00e9x|y"},
      {u"%*d|%-*d|%.*f", {4, 7, 3, 7, 1, D(2.25)}, u"   7|7  |2.2"},
      {u"%p", {0x82000010}, u"82000010"},
      {u"100%%", {}, u"100%"},
      {u"%d %d", {1}, u"1 0"},  // a missing argument reads as 0, never past the slots
  };
  for (const auto& c : cases) {
    std::vector<uint64_t> v = c.slots;
    std::u16string out;
    ASSERT_TRUE(crt::FormatWideText(g(), Wide(c.format), crt::VarArgs(v), &out));
    EXPECT_EQ(out, c.want) << "format index " << (&c - cases);
  }
}

TEST_F(WideFormat, NarrowFormatsTakeCharactersAndTextsOfTheirOwnWidthByDefault) {
  uint32_t wide = Wide(u"W\u00e9\u4e00");
  uint32_t narrow = Narrow("n");
  struct Case {
    std::string format;
    std::vector<uint64_t> slots;
    std::string want;
  };
  const Case cases[] = {
      {"%s|%hs|%S|%ls|%ws", {narrow, narrow, wide, wide, wide}, "n|n|W\xe9?|W\xe9?|W\xe9?"},
      {"%c|%C|%lc", {'a', u'\u00e9', u'b'}, "a|\xe9|b"},
      {"%05.1f|%-4u|%X", {D(3.14159), 7, 0xBEEF}, "003.1|7   |BEEF"},
  };
  for (const auto& c : cases) {
    std::vector<uint64_t> v = c.slots;
    std::string out;
    ASSERT_TRUE(crt::FormatNarrowText(g(), Narrow(c.format), crt::VarArgs(v), &out));
    EXPECT_EQ(out, c.want) << c.format;
  }
  std::string out;
  EXPECT_FALSE(crt::FormatNarrowText(g(), Narrow("%n"), crt::VarArgs({}), &out));
}

TEST_F(WideFormat, FormatNarrowStringAppendsThroughItsEntry) {
  uint32_t s = Alloc(sizeof(stl::String));
  stl::String::Construct(g(), s);
  stl::String::Assign(g(), s, Narrow("path: "), 6);
  uint32_t format = Narrow("%s\\%03d.%S");
  // The entry takes its arguments in guest registers: the string in r3, the format in r4 and the
  // values from r5 up, one register for each.
  g().ctx.r3.u64 = s;
  g().ctx.r4.u64 = format;
  g().ctx.r5.u64 = Narrow("data");
  g().ctx.r6.u64 = 7;
  g().ctx.r7.u64 = Wide(u"bin");
  runtime().LookupFunction(kFormatNarrowStringEntry)(g().ctx, base());
  EXPECT_EQ(stl::String::Read(g(), s), "path: data\\007.bin");

  // Built before the heap is set to fail, so that the failure can only fall on the append itself.
  uint32_t x = Narrow("x");
  heap().FailAll(true);  // no buffer: nothing appended
  FormatNarrowString(g(), s, x);
  heap().FailAll(false);
  EXPECT_EQ(stl::String::Read(g(), s), "path: data\\007.bin");
}

TEST_F(WideFormat, PercentNAndUnknownConversionsAreRefused) {
  uint32_t target = Alloc(4);
  // The slot holds this word's address, so a %n that was carried out would replace the marker.
  rex::StoreU32(base(), target, 0x11223344);
  std::vector<uint64_t> v{target};
  EXPECT_EQ(crt::FormatWideCount(g(), Wide(u"x%n"), crt::VarArgs(v)), -1);
  EXPECT_EQ(rex::LoadU32(base(), target), 0x11223344u) << "%n must never write";
  EXPECT_EQ(crt::FormatWideCount(g(), Wide(u"%y"), crt::VarArgs(v)), -1);
  EXPECT_EQ(crt::FormatWideCount(g(), 0, crt::VarArgs(v)), -1);
}

TEST_F(WideFormat, CountThenBoundedFormatAndTruncation) {
  auto slots = crt::ArgSlots(12345, 2.5f);
  uint32_t fmt = Wide(u"n=%d f=%.1f");
  // The count leaves out the terminator: n=12345 f=2.5 is 13 characters, so the full write below
  // needs a capacity of 14.
  ASSERT_EQ(crt::FormatWideCount(g(), fmt, crt::VarArgs(slots)), 13);
  uint32_t buf = Alloc(64);
  EXPECT_EQ(crt::FormatWide(g(), buf, 14, fmt, crt::VarArgs(slots)), 13);
  EXPECT_EQ(ReadGuestWideString(base(), buf), u"n=12345 f=2.5");
  // Too small: cut and terminated, reported as -1; nothing written past the capacity.
  rex::StoreU16(base(), buf + 2 * 5, 0xBEEF);
  // The capacity includes the terminator, so 5 leaves room for the four characters n=12. The
  // marker at index 5 is the first unit beyond it.
  EXPECT_EQ(crt::FormatWide(g(), buf, 5, fmt, crt::VarArgs(slots)), -1);
  EXPECT_EQ(ReadGuestWideString(base(), buf), u"n=12");
  EXPECT_EQ(rex::LoadU16(base(), buf + 2 * 5), 0xBEEF);
}

TEST_F(WideFormat, ArgumentsFromAGuestVaList) {
  // Each argument fills 8 bytes of the list, the integer for %d too, so the double starts at
  // offset 8.
  uint32_t list = Alloc(24);
  rex::StoreU64(base(), list, 7);
  rex::StoreU64(base(), list + 8, D(0.5));
  std::u16string out;
  ASSERT_TRUE(crt::FormatWideText(g(), Wide(u"%d:%.2f"), crt::VarArgs(g(), list), &out));
  EXPECT_EQ(out, u"7:0.50");
}

TEST_F(WideFormat, FormatWideStringAppendsAndCallersReachItByAddress) {
  uint32_t s = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), s);
  FormatWideString(g(), s, Wide(u"ab"));
  FormatWideString(g(), s, Wide(u"%d-%d"), 2, 48);
  EXPECT_EQ(stl::WString::Read(g(), s), u"ab2-48");

  // The guest entry reads the values from r5 on.
  rex::CallGuest(g(), kFormatWideStringEntry, s, Wide(u"|%u|%s"), 9u, Wide(u"long text here"));
  EXPECT_EQ(stl::WString::Read(g(), s), u"ab2-48|9|long text here");

  uint32_t more = Wide(u"more");
  heap().FailAll(true);
  FormatWideString(g(), s, more);
  heap().FailAll(false);
  EXPECT_EQ(stl::WString::Read(g(), s), u"ab2-48|9|long text here")
      << "no buffer: nothing appended";
  stl::WString::Destruct(g(), s);
}

}  // namespace
}  // namespace qf::test
