/*
 * Checks how text in a code page becomes UTF-16, through the guest call on guest memory and
 * through the decoder on host strings. The first test measures with no destination, then converts,
 * then provokes the refusals, reading the last error right after each one. The second covers
 * malformed UTF-8.
 */
#include "platform/xapi/xcodepage.h"

#include "platform/guest_string.h"
#include "platform/xapi/xobject.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using CodePage = GuestTest;

TEST_F(CodePage, MultiByteToWideCharMeasuresConvertsAndRefusesSmallBuffers) {
  uint32_t src = Alloc(32), dst = Alloc(64);
  // Six bytes but five characters, as the accented letter takes two bytes in UTF-8 (65001).
  WriteGuestString(base(), src, "h\xc3\xa9llo");
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 65001, 0, src, 6, 0, 0), 5);
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 65001, 0, src, -1, 0, 0), 6);  // with the terminator
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 0, 0, src, 6, 0, 0), 6);       // byte by byte
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 65001, 0, src, -1, dst, 6), 6);
  EXPECT_EQ(ReadGuestWideString(base(), dst), u"h\u00e9llo");

  // Six units are needed and five fit: the answer is 0, not a shortened count.
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 65001, 0, src, -1, dst, 5), 0);
  EXPECT_EQ(xapi::LastError(), rex::kErrorInsufficientBuffer);
  EXPECT_EQ(xapi::MultiByteToWideChar(g(), 65001, 0, 0, 3, dst, 5), 0);
  EXPECT_EQ(xapi::LastError(), rex::kErrorInvalidParameter);
}

TEST_F(CodePage, MalformedUtf8BecomesReplacementCharacters) {
  // Each offending byte gets its own U+FFFD, so the two bytes of the cut-short sequence give two,
  // not one.
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xe2\x82\xac", u"\u20ac"},
      {"\xf0\x9f\x8e\xae", u"\U0001F3AE"},
      {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong
      {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xe2\x82", u"\uFFFD\uFFFD"},                      // cut short
      {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(xapi::DecodeCodePage(65001, c.bytes), c.text);
}

}  // namespace
}  // namespace qf::test
