#include <string>

#include <gtest/gtest.h>

#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"
#include "scenes/hud/label_text.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// Symbols "S<i>" at the codes a test plants, names "N<lang>.<i>" in the language tables planted,
// the separator "+".
class LabelTextTest : public CoreTest {
 protected:
  LabelTextTest() {
    image().WideString(kLabelSeparator, u"+");
    out_ = Alloc(28);
    stl::WString::Construct(g(), out_);
  }
  GuestAddr Wide(std::u16string_view s) {
    GuestAddr a = Alloc(uint32_t(2 * s.size() + 2), 4);
    image().WideString(a, s);
    return a;
  }
  void Symbol(uint32_t code, std::u16string_view s) {
    image().U32(kLabelSymbolTable + 4 * code, Wide(s));
  }
  void Name(uint32_t lang, uint32_t code, std::u16string_view s) {
    GuestAddr& table = names_[lang];
    if (!table) {
      table = Alloc(4 * 256);
      image().U32(kLabelNameTables + 4 * lang, table);
    }
    g().set_u32(table + 4 * code, Wide(s));
  }
  std::u16string Compose(uint32_t symbol, uint32_t name) {
    ComposeLabelText(g(), out_, symbol, name);
    return stl::WString::Read(g(), out_);
  }
  GuestAddr out_ = 0;
  GuestAddr names_[6] = {};
};

TEST_F(LabelTextTest, TheSeparatorStandsOnlyBetweenASymbolAndAName) {
  Symbol(1, u"S1");
  Name(0, 2, u"N0.2");
  Name(0, 3, u"");  // a name table entry of its own, present though empty
  struct Case {
    uint32_t symbol, name;
    std::u16string text;
  };
  const Case cases[] = {
      {1, 2, u"S1+N0.2"},  // both
      {0, 2, u"N0.2"},     // the name alone
      {1, 0, u"S1"},       // the symbol alone
      {0, 0, u""},         // neither
      {1, 3, u"S1+"},      // a present name, even an empty one, takes the separator
  };
  for (const Case& c : cases) {
    // The string is emptied first, whatever it held.
    stl::WString::AssignText(g(), out_, Wide(u"old text, longer than the inline capacity"));
    EXPECT_EQ(Compose(c.symbol, c.name), c.text) << c.symbol << " " << c.name;
  }
}

TEST_F(LabelTextTest, NamesFollowTheLanguageAndCodesAboveOneHundredTwentySevenAreUnsigned) {
  Symbol(200, u"S200");
  Name(0, 130, u"N0.130");
  Name(3, 130, u"N3.130");
  EXPECT_EQ(Compose(200, 130), u"S200+N0.130");
  g().set_u32(kLanguageIndex, kLanguageIndexItalian);
  EXPECT_EQ(Compose(200, 130), u"S200+N3.130");
  // A language without a name table has no names.
  g().set_u32(kLanguageIndex, kLanguageIndexGerman);
  EXPECT_EQ(Compose(200, 130), u"S200");
}

}  // namespace
}  // namespace qf::test
