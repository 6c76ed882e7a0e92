/*
 * Checks the routines that append grouped numbers and clock times to guest strings, convert
 * code-page bytes to wide text and compare byte strings. The fixture places the format texts in
 * the image first, because the append routines read them from there. Most tests then walk a table
 * of cases and read the result back from guest memory.
 */
#include "core/text/string_routines.h"

#include <string>

#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "platform/xapi/xcodepage.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

class StringRoutines : public TextTest {
 protected:
  StringRoutines() {
    // Format texts as the image might word them; the routines only place them.
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(kGroupSeparatorText, u",");
    // Used for whichever field comes first, without padding: the hours, or the minutes when there
    // are no hours. Minutes after hours take the padded format, giving 1:00:00 but 0:01.
    image().WideString(kTimeLeadingFormat, u"%u:");
    image().WideString(kTimeMinutesAfterHoursFormat, u"%02u:");
    image().WideString(kTimeSecondsFormat, u"%02u");
  }
  GuestAddr NewWide(std::u16string_view text = u"") {
    GuestAddr s = Alloc(sizeof(stl::WString));
    stl::WString::Construct(g(), s);
    // An empty text skips the assignment and leaves the string as constructed.
    if (!text.empty()) stl::WString::Assign(g(), s, Wide(text), uint32_t(text.size()));
    return s;
  }
  GuestAddr NewNarrow(std::string_view text = "") {
    GuestAddr s = Alloc(sizeof(stl::String));
    stl::String::Construct(g(), s);
    if (!text.empty()) stl::String::Assign(g(), s, Narrow(text), uint32_t(text.size()));
    return s;
  }
};

TEST_F(StringRoutines, GroupedNumbersGetASeparatorAfterEveryThreeDigitsFromTheRight) {
  struct Case {
    int32_t number;
    std::u16string text;
  } cases[] = {
      {0, u"0"}, {999, u"999"}, {1000, u"1,000"}, {123456, u"123,456"}, {1234567, u"1,234,567"}};
  for (const auto& c : cases) {
    // The prefix must survive and must not count towards the groups of three.
    GuestAddr s = NewWide(u"n=");
    AppendGroupedNumber(g(), s, c.number);
    EXPECT_EQ(stl::WString::Read(g(), s), u"n=" + c.text) << c.number;
  }
  // A separator of several characters is appended whole.
  image().WideString(kGroupSeparatorText, u" ' ");
  GuestAddr s = NewWide();
  AppendGroupedNumber(g(), s, 1234567);
  EXPECT_EQ(stl::WString::Read(g(), s), u"1 ' 234 ' 567");
}

// 60 frames make a second, 3600 a minute and 216000 an hour, with the remainder dropped: 59 frames
// are 0:00. The count is unsigned and the hours are unbounded, so 0xFFFFFFFF gives 19884 hours.
TEST_F(StringRoutines, FrameCountsShowAsClockTimes) {
  struct Case {
    uint32_t frames;
    std::u16string text;
  } cases[] = {{59, u"0:00"},
               {60, u"0:01"},
               {215999, u"59:59"},
               {216000, u"1:00:00"},
               {216000 * 3 + 3600 * 7 + 61, u"3:07:01"},
               {0xFFFFFFFF, u"19884:06:28"}};
  for (const auto& c : cases) {
    GuestAddr s = NewWide(u"t ");
    AppendFrameCountAsTime(g(), s, c.frames);
    EXPECT_EQ(stl::WString::Read(g(), s), u"t " + c.text) << c.frames;
  }
}

// Bytes that are not valid UTF-8, such as 0xFF or a lead byte cut off by the end, each become
// U+FFFD. The last case outgrows the seven units a string holds inline.
TEST_F(StringRoutines, MultiByteToWideStringConvertsByCodePage) {
  struct Case {
    std::string bytes;
    uint32_t codePage;
    std::u16string text;
  } cases[] = {
      {"", 0, u""},
      {"Gamer 1", 0, u"Gamer 1"},
      {"Fr\xe9"
       "d",
       0, u"Fr\u00e9d"},
      {"Fr\xc3\xa9"
       "d \xe2\x82\xac \xf0\x9f\x8e\xae",
       xapi::kCodePageUtf8, u"Fr\u00e9d \u20ac \U0001F3AE"},
      {"a\xff\xc3", xapi::kCodePageUtf8, u"a\uFFFD\uFFFD"},
      {"a long player name over seven", 0, u"a long player name over seven"},
  };
  for (const auto& c : cases) {
    GuestAddr dst = Alloc(sizeof(stl::WString));
    // A junk capacity shows that the routine constructs the destination itself and does not rely
    // on its old contents.
    g().ref<stl::WString>(dst).capacity = 0xDEAD;  // not yet constructed
    MultiByteToWideString(g(), dst, NewNarrow(c.bytes), c.codePage, 0);
    EXPECT_EQ(stl::WString::Read(g(), dst), c.text) << c.bytes;
  }
}

// Case matters, and a prefix differs from the longer text in either order. Two empty strings are
// equal, but two nulls are not.
TEST_F(StringRoutines, StringsEqualIsNullSafeAndExact) {
  GuestAddr a = Narrow("Data\\a.bin"), b = Narrow("Data\\a.bin"), c = Narrow("data\\a.bin"),
            d = Narrow("Data\\a.bi"), e = Narrow(""), f = Narrow("");
  struct Case {
    GuestAddr x, y;
    uint32_t equal;
  } cases[] = {{a, b, 1}, {a, c, 0}, {a, d, 0}, {d, a, 0},
               {e, f, 1}, {0, a, 0}, {a, 0, 0}, {0, 0, 0}};
  for (const auto& k : cases) EXPECT_EQ(StringsEqual(g(), k.x, k.y), k.equal);
}

}  // namespace
}  // namespace qf::test
