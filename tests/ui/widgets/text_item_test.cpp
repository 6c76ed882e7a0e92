/*
 * Exercises the life of a text item in guest memory: construction, reset, copy construction and a
 * copy over a range. The fixture builds arrays of items over a filler pattern, writes their
 * strings through guest buffers and reads them back as host strings. The tests then compare
 * contents, capacities and block addresses, so they check where the characters are stored as well
 * as what they are.
 */
#include <string>

#include <gtest/gtest.h>

#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/widgets/text_item.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

class TextItemTest : public WidgetTest {
 protected:
  GuestAddr NewItems(uint32_t n) {
    GuestAddr items = Alloc(n * sizeof(TextItem));
    // The filler makes the checks after Construct meaningful: a field it failed to set would read
    // 0x5A bytes, not a plausible zero.
    for (uint32_t i = 0; i < n * sizeof(TextItem); ++i) g().set_u8(items + i, 0x5A);
    for (uint32_t i = 0; i < n; ++i) TextItem::Construct(g(), Item(items, i));
    return items;
  }
  static GuestAddr Item(GuestAddr items, uint32_t i) { return items + i * sizeof(TextItem); }
  void SetText(GuestAddr item, const std::u16string& text, const std::u16string& help = u"") {
    for (auto [field, s] : {std::pair{offsetof(TextItem, text), text},
                            std::pair{offsetof(TextItem, helpText), help}}) {
      // Two bytes for each UTF-16 unit and two for a terminator, so eight characters take 18
      // bytes.
      GuestAddr src = Alloc(2 * uint32_t(s.size()) + 2);
      image().WideString(src, s);
      stl::WString::Assign(g(), item + uint32_t(field), src, uint32_t(s.size()));
    }
  }
  std::u16string Text(GuestAddr item) {
    return stl::WString::Read(g(), AddrOf(item, &TextItem::text));
  }
  uint32_t Capacity(GuestAddr item) {
    return stl::WString::Capacity(g(), AddrOf(item, &TextItem::text));
  }
  TextItem& I(GuestAddr item) { return g().ref<TextItem>(item); }
};

TEST_F(TextItemTest, ConstructAndResetKeepStorage) {
  GuestAddr item = NewItems(1);
  EXPECT_EQ(Text(item), u"");
  EXPECT_EQ(Capacity(item), 7u);
  EXPECT_EQ(I(item).colour.r, 1.0f);
  EXPECT_EQ(I(item).colour.a, 1.0f);
  EXPECT_EQ(I(item).kind, 0);
  EXPECT_EQ(I(item).align, 0);

  SetText(item, u"a long entry", u"help");
  I(item).kind = 2;
  I(item).colour.g = 0.25f;
  // With more than seven characters the item's first word is the address of the text's block; the
  // capacity assertion below guards that reading, since a short text keeps its characters there.
  GuestAddr block = g().u32(item);
  uint32_t capacity = Capacity(item);
  ASSERT_GT(capacity, 7u);
  TextItem::Reset(g(), item);
  EXPECT_EQ(g().u32(item), block);
  EXPECT_EQ(Capacity(item), capacity);
  EXPECT_EQ(g().u16(block), 0u);
  EXPECT_EQ(Text(item), u"");
  EXPECT_EQ(stl::WString::Read(g(), AddrOf(item, &TextItem::helpText)), u"");
  EXPECT_EQ(I(item).kind, 0);
  EXPECT_EQ(I(item).colour.g, 1.0f);
}

// Seven characters are the most that fit inside the string itself; the eighth forces a separate
// block, which a copy must not share with its source.
TEST_F(TextItemTest, CopiesOfSevenAndEightCharacters) {
  GuestAddr items = NewItems(2);
  for (const std::u16string& text : {std::u16string(u"1234567"), std::u16string(u"12345678")}) {
    SetText(Item(items, 0), text, u"h");
    I(Item(items, 0)).kind = 1;
    I(Item(items, 0)).align = 2;
    GuestAddr copy = Alloc(sizeof(TextItem));
    EXPECT_EQ(TextItemCopyConstruct(g(), copy, Item(items, 0)), copy);
    EXPECT_EQ(Text(copy), text);
    EXPECT_EQ(Capacity(copy) > 7u, text.size() > 7) << text.size();
    if (text.size() > 7) {
      EXPECT_NE(g().u32(copy), g().u32(Item(items, 0)));  // its own block
    }
    EXPECT_EQ(I(copy).kind, 1);
    EXPECT_EQ(I(copy).align, 2);
  }
}

// Source and destination overlap, so the order matters. Copied from the back, item 3's "three"
// would land in item 2 before item 2 had been read, and would end up in every place.
TEST_F(TextItemTest, CopyRangeRunsFrontToBack) {
  GuestAddr items = NewItems(4);
  const char16_t* texts[] = {u"zero", u"one is longer", u"two", u"three"};
  for (uint32_t i = 0; i < 4; ++i) {
    SetText(Item(items, i), texts[i]);
    I(Item(items, i)).kind = int32_t(i);
  }
  // An empty range writes nothing.
  EXPECT_EQ(TextItemCopyRange(g(), Item(items, 1), Item(items, 1), Item(items, 0)), Item(items, 0));
  EXPECT_EQ(Text(Item(items, 0)), u"zero");
  // Shift items 1 to 3 down by one place within the array (an erase).
  EXPECT_EQ(TextItemCopyRange(g(), Item(items, 1), Item(items, 4), Item(items, 0)), Item(items, 3));
  // The last item is only read, never overwritten, so "three" and kind 3 appear twice after the
  // shift.
  const char16_t* expected[] = {u"one is longer", u"two", u"three", u"three"};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(Item(items, i)), expected[i]) << i;
    EXPECT_EQ(I(Item(items, i)).kind, int32_t(i == 3 ? 3 : i + 1)) << i;
  }
}

}  // namespace
}  // namespace qf::test
