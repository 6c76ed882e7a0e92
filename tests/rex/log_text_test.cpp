#include "rex/log_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace qf::test {
namespace {

using rex::QuoteForLog;
using rex::ShortenForLog;

// A text and how the log shows it.
struct Case {
  const char* text;
  const char* shown;
};

// Each case quoted between two plain characters shows as its escaped form between them.
void ExpectShown(std::initializer_list<Case> cases, const char* before, const char* after) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(QuoteForLog(std::string(before) + c.text + after),
              std::string(before) + c.shown + after);
  }
}

// Every character that could start a line, move the terminal or turn the text around is shown
// escaped, whatever its encoding's length; the characters beside it stay as they are.
TEST(QuotedTextTest, ControlsSeparatorsAndBidirectionalMarksAreEscaped) {
  ExpectShown(
      {
          Case{"\n", "\\x0A"},
          Case{"\r", "\\x0D"},
          Case{"\t", "\\x09"},
          Case{"\x1B[2J", "\\x1B[2J"},
          Case{"\x7F", "\\x7F"},
          Case{"\xC2\x80", "\\u0080"},
          Case{"\xC2\x85", "\\u0085"},
          Case{"\xC2\x9B", "\\u009B"},
          Case{"\xC2\x9F", "\\u009F"},
          Case{"\xE2\x80\xA8", "\\u2028"},
          Case{"\xE2\x80\xA9", "\\u2029"},
          Case{"\xD8\x9C", "\\u061C"},
          Case{"\xE2\x80\x8E", "\\u200E"},
          Case{"\xE2\x80\x8F", "\\u200F"},
          Case{"\xE2\x80\xAA", "\\u202A"},
          Case{"\xE2\x80\xAE", "\\u202E"},
          Case{"\xE2\x81\xA6", "\\u2066"},
          Case{"\xE2\x81\xA9", "\\u2069"},
          // Neighbours of the ranges stand as they are.
          Case{" ~", " ~"},
          Case{"\xC2\xA0", "\xC2\xA0"},
          Case{"\xE2\x80\xA7", "\xE2\x80\xA7"},
          Case{"\xE2\x80\xAF", "\xE2\x80\xAF"},
          Case{"\xE2\x81\xA5", "\xE2\x81\xA5"},
          Case{"\xE2\x81\xAA", "\xE2\x81\xAA"},
      },
      "a", "b");
  EXPECT_EQ(QuoteForLog(std::string_view("a\0b", 3)), "a\\x00b");
}

// A byte outside a well-formed character is shown as its value, the characters around it kept.
TEST(QuotedTextTest, BytesOfNoWellFormedCharacterAreEscaped) {
  ExpectShown(
      {
          Case{"\xFF", "\\xFF"}, Case{"\x80", "\\x80"},      // a continuation byte alone
          Case{"\xC3", "\\xC3"},                             // a character cut short at the end
          Case{"\xC3(", "\\xC3("},                           // ... or by an ASCII one
          Case{"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
          Case{"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong
          Case{"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
          Case{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
          Case{"\xE2\x80", "\\xE2\\x80"},
          Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // a four-byte character is one
      },
      "[", "]");
}

// A folder's name is quoted whole, however long, with its letters outside ASCII; a value that is
// no path is cut past 80 characters, between two characters.
TEST(QuotedTextTest, PathsStayWholeAndValuesAreCutAtACharacter) {
  std::string folder = "/home/joueur/Jeux/Quillfang édition complète/";
  while (folder.size() < 121) folder += "é";
  folder.resize(121);
  ASSERT_EQ(folder.size(), 121u);
  EXPECT_EQ(rex::QuotePathForLog(folder), folder);

  const std::string longest(PATH_MAX, 'p');
  EXPECT_EQ(QuoteForLog(longest), longest);
  EXPECT_EQ(QuoteForLog(longest + "q"), longest.substr(0, PATH_MAX - 3) + "...");

  const std::string eighty(80, 'v');
  EXPECT_EQ(ShortenForLog(eighty), eighty);
  EXPECT_EQ(ShortenForLog(eighty + "w"), std::string(77, 'v') + "...");
  // Counted in characters: 80 two-byte letters stay, an 81st cuts them to 77.
  std::string wide;
  for (int i = 0; i < 80; ++i) wide += "é";
  EXPECT_EQ(ShortenForLog(wide), wide);
  EXPECT_EQ(ShortenForLog(wide + "é"), wide.substr(0, 2 * 77) + "...");
  // The cut never splits a character, nor keeps half an escape.
  const std::string mixed = std::string(76, 'v') + "€\n" + std::string(10, 'v');
  EXPECT_EQ(ShortenForLog(mixed), std::string(76, 'v') + "€...");
  EXPECT_EQ(ShortenForLog(std::string(77, 'v') + "\n" + std::string(10, 'v')),
            std::string(77, 'v') + "...");
}

// A text quoted twice reads as quoted once: a message that holds a quoted folder may be quoted as
// a whole again.
TEST(QuotedTextTest, QuotingAQuotedTextChangesNothing) {
  const std::string quoted = QuoteForLog("a\nb\xE2\x80\xAE\xFF\\x0A c:\\games");
  EXPECT_EQ(quoted, "a\\x0Ab\\u202E\\xFF\\x0A c:\\games");
  EXPECT_EQ(QuoteForLog(quoted), quoted);
}

}  // namespace
}  // namespace qf::test
