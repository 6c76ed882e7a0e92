/*
 * Tests how framed menus lay out their text pages, by running the widget code on guest memory and
 * comparing the queued strings, places, colours and flags with expected ones. The base fixture
 * plants constants, text maps and strings in the image, then builds menus whose virtual tables mix
 * real routines with recording fakes. One derived fixture turns a compact written notation of the
 * pages into expected lines and compares them with what the line primitives were asked to draw.
 * The other replaces the page itself with a counter, which leaves the frame, selector and hints
 * around it to be checked. Expected places depend on the line height measured while a menu is
 * built, so a test builds its menu before computing them.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_area.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/support/class_table_words.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_family.h"
#include "ui/menus/text_pages.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/option_pages/small_operations.h"
#include "ui/panels/panel_values.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/fighter_services/view_projection.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// Framed menus on the text tests' font, unscaled: a line step of lh + 2, an indent of lh / 2, a
// half gap of half a step; rows at x 100 from y 50, the group gap 7 and the section gap 3; the
// separator ":" and the status prefix "(". Every map of bank 3 names its entries ("b3m6#0").
class FramedPagesTest : public MenuTest {
 protected:
  // Length in words of the tables allocated and filled here. It must stay above the highest slot
  // number bound, since the writes at table + 4 * slot check no bound.
  static constexpr uint32_t kSlots = 40;
  static constexpr float kX0 = 100.0f, kY0 = 50.0f, kGroup = 7.0f, kSection = 3.0f;

  FramedPagesTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(addr::kProfilerDisplayScale, 2.0f);
    image().F32(comp::kStartCompositeX, 0.5f);
    image().F32(addr::kOverlayTextX, kX0);
    image().F32(ui::kPageFirstRowY, kY0);
    image().F32(ui::kPageGroupGap, kGroup);
    image().F32(ui::kPageSectionGap, kSection);
    // The expectations for the compact step and for the fading frame both multiply by this 0.75,
    // so a change here has to be carried over to them.
    image().F32(addr::kFloat82008814, 0.75f);
    image().WideString(panel_values::kProfileLineLead, u":");
    image().WideString(ui::kPageStatusPrefix, u"(");
    // One entry is enough for these maps, because the tests read only entry 0 of them: maps 0 and
    // 1 for the hint lines, 2 to 4 for the status suffixes.
    for (int16_t map : {0, 1, 2, 3, 4}) PlantMap(3, map, 1);
    // One map for each page: 8 + 6 + 5 + 6 pages over the four classes make the 25 maps 6 to 30.
    // The 24 entries reach past the highest entry a written page names, 18, and make a counted
    // page 24 lines long.
    for (int16_t map = 6; map <= 30; ++map) PlantMap(3, map, 24);
    // The item texts, as many entries as the default rows_.
    PlantMap(0, 51, 8);
  }

  // A four-cell menu with a table of its own: the widget's words, the framed menu's draw and
  // line primitives, the class's page and item text, and recording fakes for the page-view
  // preparation and the row count.
  GuestAddr NewFourCell(uint32_t size = sizeof(FourSpriteMenuWidget)) {
    // The size must be at least that of the four-cell menu, whatever class is to be drawn, because
    // four sprites are constructed in the block regardless.
    GuestAddr menu = Junk(size);
    FramedMenuWidget::Construct(g(), menu);
    // Only the bytes after the framed menu are cleared; those before keep what Construct left in
    // them. The sprites are constructed afterwards, since this would wipe them.
    std::memset(g().host(menu + sizeof(FramedMenuWidget)), 0, size - sizeof(FramedMenuWidget));
    for (uint32_t i = 0; i < 4; ++i) {
      StatefulSprite::Construct(
          g(), AddrOf(menu, &FourSpriteMenuWidget::sprites) + i * sizeof(StatefulSprite));
    }
    GuestAddr table = Alloc(4 * kSlots);
    // The base words go in first and the bindings below overwrite some of them; the other way
    // round the copy would undo the bindings.
    for (uint32_t s = 0; s < kTableSlots; ++s) {
      g().set_u32(table + 4 * s, g().u32(Widget::kVTable + 4 * s));
    }
    // Gives a host function a guest address of its own and stores that address in the slot, so
    // that a virtual call on the menu ends in the host function.
    auto bind = [&](uint32_t slot, rex::GuestFunction fn) {
      GuestAddr at = NextFakeAddress();
      runtime().RegisterFunction(at, fn);
      g().set_u32(table + 4 * slot, at);
    };
    bind(Widget::kSlotDraw, &rex::GuestEntry<&FramedMenuWidget::Draw>);
    bind(FramedMenuWidget::kSlotDrawPage, &rex::GuestEntry<&FourSpriteMenuWidget::DrawPage>);
    bind(FramedMenuWidget::kSlotDrawStatusLine,
         &rex::GuestEntry<&FramedMenuWidget::DrawStatusLine>);
    bind(FramedMenuWidget::kSlotDrawLabelValueLine,
         &rex::GuestEntry<&FramedMenuWidget::DrawLabelValueLine>);
    bind(FramedMenuWidget::kSlotGetItemText, &rex::GuestEntry<&GetTextFromMap51>);
    GuestAddr prepare = NextFakeAddress(), count = NextFakeAddress();
    Fake(prepare, [this](rex::Guest) { ++prepared_; });
    // The count is read when the call is made, not when the menu is built, so a test can change
    // rows_ between two draws of one menu.
    Fake(count, [this](rex::Guest t) { t.ctx.r3.u64 = rows_; });
    g().set_u32(table + 4 * FramedMenuWidget::kSlotPreparePageView, prepare);
    g().set_u32(table + 4 * Widget::kSlotGetShoulderStepCount, count);
    W(menu).vtable = table;
    Widget& w = W(menu);
    w.primaryText.shadow = 0;
    w.primaryText.scaleX = 1.0f;
    w.primaryText.scaleY = 1.0f;
    // Measured after the unit scales are stored, so that the height belongs to the unscaled text
    // the pages draw with.
    lh_ = FontGetLineHeight(g(), Text(menu));
    return menu;
  }
  // The four-cell menu's table on a block of `size` bytes (its cells idle), with another page.
  GuestAddr NewPaged(uint32_t size, rex::GuestFunction page) {
    // NewFourCell allocates a fresh table for each menu, so replacing a slot here leaves other
    // menus as they were.
    GuestAddr menu = NewFourCell(size);
    GuestAddr at = NextFakeAddress();
    runtime().RegisterFunction(at, page);
    g().set_u32(W(menu).vtable + 4 * FramedMenuWidget::kSlotDrawPage, at);
    return menu;
  }
  // The text-only menu: the four-cell menu's table with the text-only page.
  GuestAddr NewTextOnly() {
    // The block has the size of the four-cell menu, not of the text-only one, as NewFourCell puts
    // four sprites in it.
    return NewPaged(sizeof(FourSpriteMenuWidget), &rex::GuestEntry<&TextOnlyMenuWidget::DrawPage>);
  }
  static GuestAddr Text(GuestAddr menu) { return AddrOf(menu, &Widget::primaryText); }
  // Holds only once a menu is built: until then lh_ is 0 and this gives 2.
  float Step() const { return lh_ + 2.0f; }
  float Indent() const { return lh_ * 0.5f; }
  float Width(GuestAddr menu, std::u16string_view s) { return WidthOf(menu, s); }

  std::vector<Queued> Nodes(GuestAddr menu) { return QueuedOn(Text(menu)); }
  void Clear(GuestAddr menu) { ClearQueue(Text(menu)); }
  // Selects a row and calls the page through the table, so the slot's current binding is what
  // runs. The queue is cleared first, which makes the result the texts of this one call; -1 and
  // rows past the last may be passed too.
  std::vector<Queued> Page(GuestAddr menu, int32_t selected) {
    W(menu).selectedIndex = selected;
    Clear(menu);
    rex::CallVirtual<void>(g(), menu, FramedMenuWidget::kSlotDrawPage);
    return Nodes(menu);
  }

  float lh_ = 0.0f;
  int prepared_ = 0;
  // The answer of the faked row count.
  uint32_t rows_ = 8;
};

// Compares exactly, which suits components that are stored as constants rather than computed, and
// expects full alpha.
void ExpectColour(const float (&c)[4], float r, float gr, float b, const std::string& what) {
  EXPECT_EQ(c[0], r) << what;
  EXPECT_EQ(c[1], gr) << what;
  EXPECT_EQ(c[2], b) << what;
  EXPECT_EQ(c[3], 1.0f) << what;
}

// Draws one status line for each pairing of status and given parts. With label, value and status 0
// three texts are expected: "AB" at x 10, ":B" one width of "AB" further on, and "(b3m4#0" after
// both. Leaving a part out moves the rest to the left.
TEST_F(FramedPagesTest, StatusLinesPlaceTheirSuffixAfterWhatWasDrawn) {
  GuestAddr menu = NewFourCell();
  GuestAddr label = Wide(u"AB"), value = Wide(u"B");
  struct Suffix {
    int32_t status;
    std::u16string text;  // empty: no suffix
    float r, gr, b;
  };
  // Statuses 3 and 4 draw no suffix. A status outside 0 to 4, here 7, still draws the prefix
  // alone, in white.
  const Suffix suffixes[] = {{0, u"(b3m4#0", 0.5f, 0.5f, 1.0f},
                             {1, u"(b3m2#0", 1.0f, 0.5f, 0.5f},
                             {2, u"(b3m3#0", 0.5f, 1.0f, 0.5f},
                             {3, u"", 0, 0, 0},
                             {4, u"", 0, 0, 0},
                             {7, u"(", 1.0f, 1.0f, 1.0f}};
  for (const Suffix& s : suffixes) {
    for (int parts = 0; parts < 3; ++parts) {  // label and value, label only, value only
      std::string what = "status " + std::to_string(s.status) + " parts " + std::to_string(parts);
      GuestAddr l = parts == 2 ? 0 : label, v = parts == 1 ? 0 : value;
      Clear(menu);
      FramedMenuWidget::DrawStatusLine(g(), menu, l, v, s.status, 10.0f, 20.0f);
      auto nodes = Nodes(menu);
      // One text for each part given and one for the suffix: status 3 with a label only gives 1,
      // status 2 with both gives 3.
      size_t expected = (l ? 1 : 0) + (v ? 1 : 0) + (s.status == 3 || s.status == 4 ? 0 : 1);
      ASSERT_EQ(nodes.size(), expected) << what;
      // Status 4 has no suffix; what marks it is that green and blue of the label and the value
      // drop to one half.
      float body = s.status == 4 ? 0.5f : 1.0f;
      float x = 10.0f;
      size_t i = 0;
      if (l) {
        EXPECT_EQ(nodes[i].text, u"AB") << what;
        EXPECT_EQ(nodes[i].x, x) << what;
        ExpectColour(nodes[i].colour, 1.0f, body, body, what);
        x += Width(menu, u"AB");
        ++i;
      }
      if (v) {
        // The separator belongs to the value's text, so it is there even when no label comes
        // before it.
        EXPECT_EQ(nodes[i].text, u":B") << what;
        EXPECT_FLOAT_EQ(nodes[i].x, x) << what;
        ExpectColour(nodes[i].colour, 1.0f, body, body, what);
        x += Width(menu, u":B");
        ++i;
      }
      // After the parts, i is the index of the suffix, if there is one; for statuses 3 and 4 it
      // equals the size and nothing is left to check.
      if (i < nodes.size()) {
        EXPECT_EQ(nodes[i].text, s.text) << what;
        EXPECT_FLOAT_EQ(nodes[i].x, x) << what;
        ExpectColour(nodes[i].colour, s.r, s.gr, s.b, what);
      }
      for (const Queued& n : nodes) {
        EXPECT_EQ(n.y, 20.0f) << what;
        EXPECT_EQ(n.flags, 0u) << what;
      }
    }
  }
}

TEST_F(FramedPagesTest, FourCellRowSevenEndsWithSixLabelValueLines) {
  GuestAddr menu = NewFourCell();
  // Row 7 takes map 6 + 7 = 13. A heading queues one text, a status line with a suffix two and a
  // label-value line three, so the headings are nodes 0, 5 and 6, the two status lines nodes 1 to
  // 4, and the label-value lines start at node 7.
  auto nodes = Page(menu, 7);
  // H(0); >S(1, 0); >S(2, 1); H(3); +G H(4); six >P lines.
  ASSERT_EQ(nodes.size(), 1u + 2 + 2 + 1 + 1 + 18);
  const float in = kX0 + Indent();
  EXPECT_EQ(nodes[0].text, u"b3m13#0");
  EXPECT_EQ(nodes[0].x, kX0);
  EXPECT_EQ(nodes[0].y, kY0);
  EXPECT_EQ(nodes[1].text, u"b3m13#1");
  EXPECT_EQ(nodes[1].x, in);
  EXPECT_EQ(nodes[1].y, kY0 + Step());
  EXPECT_EQ(nodes[2].text, u"(b3m4#0");
  EXPECT_EQ(nodes[4].text, u"(b3m2#0");
  EXPECT_EQ(nodes[5].text, u"b3m13#3");
  EXPECT_EQ(nodes[6].text, u"b3m13#4");
  EXPECT_EQ(nodes[6].y, kY0 + 4 * Step() + kGroup + kSection) << "the section gap";
  // Line k is nodes 7 + 3k to 9 + 3k and names entries 5 + 2k and 6 + 2k, so the last one, k = 5,
  // shows entries 15 and 16. Five lines come before the first, hence the 5 + k steps, and the gaps
  // of 7 and 3 taken before the last heading still count.
  for (int k = 0; k < 6; ++k) {
    const Queued* p = &nodes[7 + 3 * k];
    std::string what = "line " + std::to_string(k);
    float y = kY0 + float(5 + k) * Step() + kGroup + kSection;
    EXPECT_EQ(p[0].text, Named(3, 13, 5 + 2 * k)) << what;
    EXPECT_EQ(p[2].text, Named(3, 13, 6 + 2 * k)) << what;
    EXPECT_EQ(p[1].text, u":") << what;
    EXPECT_EQ(p[0].x, in) << what;
    EXPECT_FLOAT_EQ(p[1].x, in + Width(menu, p[0].text)) << what;
    EXPECT_FLOAT_EQ(p[2].x, in + Width(menu, p[0].text) + Width(menu, u":")) << what;
    ExpectColour(p[0].colour, 1.0f, 1.0f, 0.5f, what);
    ExpectColour(p[2].colour, 1.0f, 1.0f, 1.0f, what);
    // Label, separator and value share one y.
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(p[j].y, y) << what;
  }
}

TEST_F(FramedPagesTest, TextOnlyRowFiveFollowsTheLanguage) {
  GuestAddr menu = NewTextOnly();
  // The other language reads the same strings.
  image().U32(kTextBankTable + kTextBankSize * 3 + 4, g().u32(kTextBankTable + kTextBankSize * 3));
  for (uint32_t language : {0u, 1u}) {
    // The page is drawn again on the same menu, so it has to pick its layout from the language at
    // draw time.
    g().set_u32(kLanguageIndex, language);
    auto nodes = Page(menu, 5);
    std::string what = "language " + std::to_string(language);
    // Three label-value lines of three strings, the rest one string each.
    ASSERT_EQ(nodes.size(), language == 0 ? 12u + 9u : 13u + 9u) << what;
    EXPECT_EQ(nodes.back().text, language == 0 ? u"b3m30#17" : u"b3m30#18") << what;
    // Entry 1 stands one full step and one half gap below the first row, in both languages.
    const float y1 = kY0 + Step() + Step() * 0.5f;
    EXPECT_EQ(nodes[1].y, y1) << what << ": the first half gap is always the normal one";
    // The compact step begins with the advance from entry 1 to the line below it, so entry 1
    // itself is still placed by the normal step.
    const float step = language == 0 ? Step() : Step() * 0.75f;
    EXPECT_FLOAT_EQ(nodes[2].y, y1 + step) << what;
    EXPECT_EQ(nodes[2].x, kX0 + Indent()) << what;
    // Node 5 is entry 4, since nodes 2 to 4 are the three texts of the label-value line above it.
    // This indent is half the usual one, which puts the text to the left of that line.
    EXPECT_FLOAT_EQ(nodes[5].x, kX0 + Indent() * 0.5f) << what << ": the deep indent";
    EXPECT_FLOAT_EQ(nodes[5].y, y1 + 2 * step) << what;
  }
}

TEST_F(FramedPagesTest, CountedPagesFollowTheEntryCount) {
  GuestAddr menu = NewTextOnly();
  auto nodes = Page(menu, 0);
  ASSERT_EQ(nodes.size(), 24u);
  float y = kY0;
  // The page has no suffixes, so node k is entry k. With half gaps before entries 2 and 5, entry 2
  // lies 2.5 steps below the first row and entry 5 lies 6 steps below.
  for (int k = 0; k < 8; ++k) {
    std::string what = "entry " + std::to_string(k);
    if (k == 2 || k == 5) y += Step() * 0.5f;
    EXPECT_EQ(nodes[size_t(k)].text, Named(3, 25, k)) << what;
    EXPECT_FLOAT_EQ(nodes[size_t(k)].y, y) << what;
    float body = k == 4 || k == 7 ? 0.5f : 1.0f;
    ExpectColour(nodes[size_t(k)].colour, 1.0f, body, body, what);
    y += Step();
  }
  // The map's entry count decides how many lines are drawn: 24 before, 8 now, on the same menu.
  SetMapCount(3, 26, 8);
  nodes = Page(menu, 1);
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(nodes[3].x, kX0);
  EXPECT_EQ(nodes[4].x, kX0 + Indent()) << "entries 4 to 6 indented";
  EXPECT_EQ(nodes[7].x, kX0);
  // A count of -1 has to end the page at once just as 0 does, which a loop reading the count as
  // unsigned would not do.
  for (int32_t count : {0, -1}) {
    SetMapCount(3, 25, count);
    EXPECT_TRUE(Page(menu, 0).empty()) << "count " << count;
  }
}

// Every page of the four classes, against the page tables as they are written: H(t), S(l | v, s),
// S(t, s) and P(l | v), marked +g, +G, +h, > and >>; a decimal number an entry of the page's map,
// a hexadecimal one the literal at that address, a + b the two joined.
struct PageTable {
  const char* name;
  uint32_t pageCount;
  // Row r of the class reads map firstMap + r: row 3 of the decorated class, whose first map is
  // 14, reads map 17.
  int16_t firstMap;
  // One entry for each page, null ones included, as the position in the list is the row number.
  std::vector<const char*> rows;  // by selected row; nullptr: a counted page
};
const PageTable kPageTables[] = {
    {"four cells",
     8,
     6,
     {"S(0x820187f0 | 0, 0); +g S(0x820187dc | 1, 0); S(2 | 3, 0)",
      "S(0x820187d0 | 0, 0); S(1 | 2, 2); +g S(3 | 4, 2)",
      "S(0x820173a4 | 0, 0); +g S(0x82017384 | 1, 0); +g +h S(0x82017390 | 2, 1); "
      "S(0x82018720 | 3, 2); >S(4, 3); +h S(0x820187c8 | 5, 1); S(0x820187c0 | 6, 2); >S(7, 3)",
      "S(0x820187b8 | 0, 1); +g S(0x82018798 | 1, 1); +g S(0x82018788 | 2, 1); "
      "+g S(0x8201877c | 3, 2)",
      "S(0x82017394 | 0, 1); >S(0x820187f0 | 1, 3); >S(0x82018768 | 2, 3); "
      ">S(0x8201739c | 3, 3); S(0x8201871c | 4, 2); >S(0x820187f0 | 5, 3); "
      ">S(0x82018768 | 6, 3); >S(0x8201739c | 7, 3); +G S(8 + 0x8201875c | 9, 0)",
      "S(0 + 0x82018754 + 1 + 0x8201874c | 2, 0); +g S(3 + 0x82018740 | 4, 1); "
      "S(5 + 0x8201872c | 6, 2)",
      "S(0x8201739c | 0, 0); +g S(1 | 2, 0)",
      "H(0); >S(1, 0); >S(2, 1); H(3); +G H(4); >P(5 | 6); >P(7 | 8); >P(9 | 10); "
      ">P(11 | 12); >P(13 | 14); >P(15 | 16)"}},
    {"decorated",
     6,
     14,
     {"H(0); S(0x82017398 | 1, 0); >S(0x820187f0 | 2, 3); >S(0x82018768 | 3, 3); "
      ">S(0x8201739c | 4, 3); +G H(5); >P(6 | 7); >P(8 | 9); >P(10 | 11); >P(12 | 13); "
      ">P(14 | 15)",
      "H(0); >S(1, 1); >S(2, 2); >S(3, 2); H(4); H(5)",
      "S(0, 0); H(1); H(2); H(3); +g S(4, 1); H(5); H(6)",
      "S(0x82018818 | 0, 1); S(0x82017390 | 1, 2); +g H(2); >S(3, 0); >S(4, 2); >S(5, 2); "
      ">S(6, 2)",
      "S(0 + 0x82018810 | 1, 1); S(2, 3); +g S(3 + 0x82018804 | 4, 2); S(5, 3)",
      "S(0 + 0x820187f8 | 1, 2); S(2, 3)"}},
    {"six cells",
     5,
     20,
     {"S(0 + 0x8201320c + 1 | 2, 1); S(3 + 0x82018860 | 4, 2); S(5 + 0x82018844 | 6, 2); "
      "S(7 + 0x82018828 | 8, 2); S(9 + 0x8201320c + 10 | 11, 2)",
      "S(0x82018820 | 0, 0); +g S(1 + 0x8201872c | 2, 2)",
      "S(0, 3); >S(1, 3); >S(2, 3); >S(3, 3); >S(4, 3); +h S(5, 3); >S(6, 3); >S(7, 3); "
      ">S(8, 3); +g S(9, 3)",
      "S(0, 3); >S(1, 3); >S(2, 3); >S(3, 3); >S(4, 3); >S(5, 3); >S(6, 3); +h S(7, 3); "
      "S(8, 3); +h S(9, 3); +h S(10, 3)",
      "S(0, 3); >S(1, 3); >S(2, 3); >S(3, 3); >S(4, 3)"}},
    {"text only",
     6,
     25,
     {nullptr, nullptr, nullptr, nullptr,
      "S(0, 3); +h S(1, 3); >S(2, 3); >S(0x820188c8 + 0x820188c0 + 0x820188b8 + 0x820188b0, 3); "
      "+h S(3, 3); >S(4, 3); >S(5, 3); "
      ">S(0x820188a8 + 0x820188a0 + 0x82018898 + 0x82018890, 3); +h S(6, 3); >S(7, 3); "
      ">S(8, 3); >S(0x82018888 + 0x82018880 + 0x82018878 + 0x82018870, 3)",
      "S(0, 3); +h S(1, 3); >P(2 | 3); >>S(4, 3); >>S(5, 3); >P(6 | 7); >>S(8, 3); >>S(9, 3); "
      ">P(10 | 11); >>S(12, 3); >>S(13, 3); >>S(14, 3); +h S(15, 3); >S(16, 3); >S(17, 3)"}},
};
// Row 5 of the text-only class in every language but the first; the compact step from its
// second row on.
const char* const kTextOnlyRow5Other =
    "S(0, 3); +h S(1, 3); >P(2 | 3); >>S(4, 3); >>S(5, 3); >>S(6, 3); >P(7 | 8); >>S(9, 3); "
    ">>S(10, 3); >>S(11, 3); >P(12 | 13); >>S(14, 3); >>S(15, 3); +h S(16, 3); >S(17, 3); "
    ">S(18, 3)";
// The counted pages (text-only rows 0 to 3): entries with a half gap before them, indented, and
// of status 4 (the others 3).
struct CountedTable {
  std::vector<int> halfGaps, indented, status4;
};
// Indexed by the selected row, which works because the counted pages are the first four of their
// class.
const CountedTable kCountedTables[] = {
    {{2, 5}, {}, {4, 7}}, {{2, 3}, {4, 5, 6}, {}}, {{1, 2}, {}, {}}, {{2, 3}, {}, {4}}};

// One line as drawn: its kind, texts, status and place.
struct Line {
  char kind;  // 'H', 'S' or 'P'
  // An absent string is recorded as "-" and an empty one as "", so the two cannot be taken for
  // each other; a heading has "" as its value.
  std::u16string label, value;
  int32_t status;
  float x, y;
  // Compares the coordinates exactly, so lines compared whole must have reached y through the same
  // float additions.
  bool operator==(const Line&) const = default;
  // Lets a failed comparison print readable lines. Narrowing each character is enough for the
  // plain ASCII texts used here.
  friend void PrintTo(const Line& l, std::ostream* os) {
    *os << l.kind << "(" << std::string(l.label.begin(), l.label.end()) << " | "
        << std::string(l.value.begin(), l.value.end()) << ", " << l.status << ") at " << l.x << ", "
        << l.y;
  }
};

class PageTablesTest : public FramedPagesTest {
 protected:
  PageTablesTest() {
    // The literals, one character each (some lie four bytes apart), named in order of first use.
    for (const PageTable& t : kPageTables) {
      for (const char* row : t.rows) {
        if (row) Literals(row);
      }
    }
    Literals(kTextOnlyRow5Other);
  }
  void Literals(std::string_view row) {
    // Takes ten characters from each "0x", that is the prefix and eight digits, so addresses in
    // the tables must be written in full. An address seen before keeps its first character.
    for (size_t at = row.find("0x"); at != std::string_view::npos; at = row.find("0x", at + 1)) {
      uint32_t address = uint32_t(std::stoul(std::string(row.substr(at, 10)), nullptr, 16));
      if (literals_.count(address)) continue;
      // The first address, 0x820187f0, becomes "A" and the next new one, 0x820187dc, "B". One
      // character and its terminator fill exactly four bytes, so literals four bytes apart do not
      // overwrite each other.
      char16_t c = char16_t(u'A' + literals_.size());
      literals_[address] = std::u16string(1, c);
      image().WideString(address, literals_[address]);
    }
  }
  // The menu of class `k`, its line primitives recording what they are asked to draw.
  GuestAddr NewClassMenu(size_t k) {
    // Both arrays follow the order of kPageTables, as k indexes all three.
    static constexpr rex::GuestFunction kPages[] = {
        &rex::GuestEntry<&FourSpriteMenuWidget::DrawPage>,
        &rex::GuestEntry<&DecoratedMenuWidget::DrawPage>,
        &rex::GuestEntry<&SixSpriteMenuWidget::DrawPage>,
        &rex::GuestEntry<&TextOnlyMenuWidget::DrawPage>};
    static constexpr uint32_t kSizes[] = {sizeof(FourSpriteMenuWidget), sizeof(DecoratedMenuWidget),
                                          sizeof(SixSpriteMenuWidget), sizeof(TextOnlyMenuWidget)};
    GuestAddr menu =
        NewPaged(std::max<uint32_t>(kSizes[k], sizeof(FourSpriteMenuWidget)), kPages[k]);
    GuestAddr status = NextFakeAddress(), label_value = NextFakeAddress();
    // Headings go to the text queue without passing through a slot. Collecting the waiting ones
    // before each recorded line keeps lines_ in drawing order, and as the fakes queue nothing
    // themselves, the queue holds headings only.
    Fake(status, [this, menu](rex::Guest t) {
      Heading(menu);
      lines_.push_back({'S', WideAt(t.ctx.r4.u32), WideAt(t.ctx.r5.u32), int32_t(t.ctx.r6.u32),
                        float(t.ctx.f[1].f64), float(t.ctx.f[2].f64)});
    });
    Fake(label_value, [this, menu](rex::Guest t) {
      Heading(menu);
      lines_.push_back({'P', WideAt(t.ctx.r4.u32), WideAt(t.ctx.r5.u32), 0, float(t.ctx.f[1].f64),
                        float(t.ctx.f[2].f64)});
    });
    g().set_u32(W(menu).vtable + 4 * FramedMenuWidget::kSlotDrawStatusLine, status);
    g().set_u32(W(menu).vtable + 4 * FramedMenuWidget::kSlotDrawLabelValueLine, label_value);
    if (k == 1) {  // the decorated page's effects answer nothing and are never drawn
      GuestAddr table = Alloc(4 * 32), none = NextFakeAddress();
      Fake(none, [](rex::Guest t) { t.ctx.r3.u64 = 0; });
      // All 32 slots lead to the fake, so the page may call whichever of them it likes on the
      // effects. NewFourCell only cleared the bytes after the framed menu, so without this the
      // effects would have no table.
      for (uint32_t s = 0; s < 32; ++s) g().set_u32(table + 4 * s, none);
      for (GuestAddr member : {AddrOf(menu, &DecoratedMenuWidget::circleEffect),
                               AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads),
                               AddrOf(menu, &DecoratedMenuWidget::timedEffectA),
                               AddrOf(menu, &DecoratedMenuWidget::timedEffectB)}) {
        g().set_u32(member, table);
      }
    }
    return menu;
  }
  // The headings queued since the last line, as lines.
  void Heading(GuestAddr menu) {
    auto nodes = Nodes(menu);
    // headings_ counts the queued texts already turned into lines; the loop starts there, so a
    // text is taken once however often this runs.
    for (size_t i = headings_; i < nodes.size(); ++i) {
      lines_.push_back({'H', nodes[i].text, u"", 0, nodes[i].x, nodes[i].y});
    }
    headings_ = nodes.size();
  }
  std::u16string WideAt(GuestAddr a) {
    if (a == 0) return u"-";
    std::u16string out;
    for (; g().u16(a) != 0; a += 2) out.push_back(char16_t(g().u16(a)));
    return out;
  }
  std::vector<Line> Drawn(GuestAddr menu, int32_t selected) {
    // The recorder is reset together with the queue that Page clears, for headings_ is an index
    // into that queue. The last Heading call collects headings with no line after them, such as
    // the two that end row 1 of the decorated class.
    lines_.clear();
    headings_ = 0;
    Page(menu, selected);
    Heading(menu);
    return lines_;
  }
  // The text of an operand: its pieces joined.
  std::u16string Text(std::string_view operand, int16_t map) {
    // Row 5 of the four-cell class has map 11, where "0 + 0x82018754 + 1 + 0x8201874c" becomes
    // "b3m11#0Sb3m11#1T", S and T being the characters given to those addresses. Inside this class
    // the name hides the base fixture's Text(menu); Nodes and Clear still reach that one.
    std::u16string out;
    size_t at = 0;
    while (at < operand.size()) {
      size_t end = operand.find('+', at);
      std::string piece(operand.substr(at, end == std::string_view::npos ? end : end - at));
      piece.erase(0, piece.find_first_not_of(' '));
      piece.erase(piece.find_last_not_of(' ') + 1);
      // A literal that was not planted makes at() throw, so a new table has to go through Literals
      // first.
      out += piece.rfind("0x", 0) == 0 ? literals_.at(uint32_t(std::stoul(piece, nullptr, 16)))
                                       : Named(3, map, std::stoi(piece));
      at = end == std::string_view::npos ? operand.size() : end + 1;
    }
    return out;
  }
  // The lines a row of the table gives, the compact step taken after row `compact_after`.
  std::vector<Line> Expected(std::string_view rows, int16_t map, int compact_after = -1) {
    // Reads the items from left to right, carrying y along. An item first adds its marked gaps, is
    // then recorded, and only after that adds the step to the next line.
    std::vector<Line> out;
    float step = Step(), half = Step() * 0.5f, y = kY0;
    int index = 0;
    for (size_t at = 0; at < rows.size(); ++index) {
      // The last item has no semicolon; its end is the end of the string, and at then moves past
      // it and ends the loop.
      size_t end = std::min(rows.find(';', at), rows.size());
      std::string_view item = rows.substr(at, end - at);
      at = end + 1;
      float x = kX0;
      size_t k = 0;
      // Takes gap marks until something else comes, so "+g +h" adds 7 and then half a step. A mark
      // is two characters long: one is skipped in its branch and the other by the loop.
      for (;; ++k) {
        if (item[k] == ' ') continue;
        if (item.substr(k, 2) == "+g")
          y += kGroup, ++k;
        else if (item.substr(k, 2) == "+G")
          y += kGroup, y += kSection, ++k;
        else if (item.substr(k, 2) == "+h")
          y += half, ++k;
        else
          break;
      }
      // Tested before the single mark, which ">>" also begins with. The double mark stands for
      // half an indent, the single one for a whole.
      if (item.substr(k, 2) == ">>")
        x = kX0 + Indent() * 0.5f, k += 2;
      else if (item[k] == '>')
        x = kX0 + Indent(), k += 1;
      const char kind = item[k];
      // From behind the opening bracket to the last closing one. What is left holds the operands
      // and, for a status line, the status.
      std::string_view args = item.substr(k + 2, item.rfind(')') - k - 2);
      Line l{kind, u"", u"", 0, x, y};
      if (kind == 'S') {
        // The status follows the last comma and is cut off before the operands are split, or it
        // would end up in the value.
        size_t comma = args.rfind(',');
        l.status = std::stoi(std::string(args.substr(comma + 1)));
        args = args.substr(0, comma);
      }
      size_t bar = args.find('|');
      l.label = Text(args.substr(0, bar), map);
      // A status line without a bar was asked for with a null value, which WideAt records as "-";
      // a heading has no value at all and keeps "".
      l.value = bar == std::string_view::npos ? (kind == 'H' ? u"" : u"-")
                                              : Text(args.substr(bar + 1), map);
      out.push_back(l);
      // Changes the step after the row is recorded but before y advances, so the advance away from
      // that row is already compact. The half gap shrinks too, to 0.375 of the normal step. The
      // default of -1 matches no index and leaves both alone.
      if (index == compact_after) step = step * 0.75f, half = step * 0.5f;
      y += step;
    }
    return out;
  }

  // Filled by the constructor and looked up by address when expected texts are built.
  std::map<uint32_t, std::u16string> literals_;
  std::vector<Line> lines_;
  size_t headings_ = 0;
};

TEST_F(PageTablesTest, EveryPageOfEveryClassAsItsTableGivesIt) {
  for (size_t k = 0; k < std::size(kPageTables); ++k) {
    const PageTable& t = kPageTables[k];
    GuestAddr menu = NewClassMenu(k);
    // Stops here if a table is short, as the loop below indexes rows up to pageCount.
    ASSERT_EQ(t.rows.size(), t.pageCount);
    for (uint32_t row = 0; row < t.pageCount; ++row) {
      SCOPED_TRACE(std::string(t.name) + " row " + std::to_string(row));
      const int16_t map = int16_t(t.firstMap + row);
      std::vector<Line> expected;
      if (t.rows[row]) {
        expected = Expected(t.rows[row], map);
      } else {
        // Reached only for null rows, which the tables have in rows 0 to 3 of the text-only class,
        // so the index stays inside kCountedTables.
        const CountedTable& c = kCountedTables[row];
        auto in = [](const std::vector<int>& v, int e) {
          return std::count(v.begin(), v.end(), e);
        };
        float y = kY0;
        for (int e = 0; e < 24; ++e) {  // every map holds 24 entries
          if (in(c.halfGaps, e)) y += Step() * 0.5f;
          // Counted entries are status lines without a value, hence the "-". A half gap is added
          // before the entry is placed and the full step after it.
          expected.push_back({'S', Named(3, map, e), u"-", in(c.status4, e) ? 4 : 3,
                              in(c.indented, e) ? kX0 + Indent() : kX0, y});
          y += Step();
        }
      }
      auto drawn = Drawn(menu, int32_t(row));
      // Fatal on purpose: the loop indexes both vectors with the same i.
      ASSERT_EQ(drawn.size(), expected.size());
      for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].kind, expected[i].kind) << "line " << i;
        EXPECT_EQ(drawn[i].label, expected[i].label) << "line " << i;
        EXPECT_EQ(drawn[i].value, expected[i].value) << "line " << i;
        EXPECT_EQ(drawn[i].status, expected[i].status) << "line " << i;
        EXPECT_FLOAT_EQ(drawn[i].x, expected[i].x) << "line " << i;
        EXPECT_FLOAT_EQ(drawn[i].y, expected[i].y) << "line " << i;
      }
    }
    // The row just past the last must give no line of any kind, headings included.
    EXPECT_TRUE(Drawn(menu, int32_t(t.pageCount)).empty()) << t.name;
  }
  // Row 5 of the text-only class in another language.
  GuestAddr menu = NewClassMenu(3);
  image().U32(kTextBankTable + kTextBankSize * 3 + 4, g().u32(kTextBankTable + kTextBankSize * 3));
  // Comes last because the language stays set, and the row 5 compared above is the one for
  // language 0. The expected lines use map 25 + 5 = 30 and turn compact after index 1.
  g().set_u32(kLanguageIndex, 1);
  EXPECT_EQ(Drawn(menu, 5), Expected(kTextOnlyRow5Other, 30, 1));
}

TEST_F(FramedPagesTest, PagesPastTheLastDrawNothingButActiveCellsAreRegistered) {
  GuestAddr menu = NewFourCell();
  GuestAddr cell_table = Alloc(4 * 8), prepare = NextFakeAddress();
  std::vector<GuestAddr> prepared;
  // Keeps the object each call was made on, so the order of the calls is checked as well.
  Fake(prepare, [&](rex::Guest t) { prepared.push_back(t.ctx.r3.u32); });
  g().set_u32(cell_table + 4 * SpriteObjectA::kSlotPrepareDraw, prepare);
  auto& m = g().ref<FourSpriteMenuWidget>(menu);
  for (uint32_t i = 0; i < 4; ++i) {
    m.sprites[i].sprite.base.vtable = cell_table;
    m.sprites[i].sprite.base.layer = 11;
    // Cells 1 and 3 get a state other than 0; these two must be prepared, in this order.
    m.sprites[i].state.current = int16_t(i == 1 || i == 3 ? 3 : 0);
  }
  // One row past the last of the eight and one before the first: the page has no text for them,
  // yet it must still handle its cells.
  for (int32_t selected : {8, -1}) {
    prepared.clear();
    EXPECT_TRUE(Page(menu, selected).empty()) << selected;
    GuestAddr cells = AddrOf(menu, &FourSpriteMenuWidget::sprites);
    std::vector<GuestAddr> active = {GuestAddr(cells + sizeof(StatefulSprite)),
                                     GuestAddr(cells + 3 * sizeof(StatefulSprite))};
    EXPECT_EQ(prepared, active) << "cells in state 0 are neither prepared nor registered";
    auto layer = Layer11();
    // Only the last two entries are compared, since the layer still holds what the first pass
    // registered when the second is checked.
    EXPECT_EQ(std::vector<GuestAddr>(layer.end() - 2, layer.end()), active);
  }
}

// Each class's table answers the page slot with the class's own page, as the framed draw calls
// it: row n of a class's pages takes its texts from that class's map for row n, and a row past
// its last draws nothing (the framed menu itself has none). The image's tables of the page
// classes hold the framed menu's words in the slots they do not answer themselves.
TEST_F(FramedPagesTest, EachClassDrawsItsOwnPagesThroughItsTable) {
  const rex::ClassTable* const classes[] = {&kFramedMenuWidgetClass, &kFourSpriteMenuWidgetClass,
                                            &kDecoratedMenuWidgetClass, &kSixSpriteMenuWidgetClass,
                                            &kTextOnlyMenuWidgetClass};
  std::map<GuestAddr, GuestAddr> words;
  PlantClassTableWords(image(), classes, words);
  for (const rex::ClassTable* t : classes) {
    // Fills only the empty slots, so a word that a class answers itself stays, and a call to an
    // inherited slot finds the framed menu's routine.
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
      if (g().u32(t->image + 4 * slot) == 0) {
        image().U32(t->image + 4 * slot, g().u32(FramedMenuWidget::kVTable + 4 * slot));
      }
    }
  }
  // From here on the menus run on the image's own tables rather than on one built by NewFourCell,
  // so what is tested is the routine each table names.
  BindClasses();
  struct Class {
    const char* name;
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    uint32_t size;
    GuestAddr table;
    uint32_t pages;
    int16_t firstMap;
  };
  const Class cases[] = {
      {"framed", &FramedMenuWidget::Construct, sizeof(FramedMenuWidget), FramedMenuWidget::kVTable,
       0, 0},
      {"four sprites", &FourSpriteMenuWidget::Construct, sizeof(FourSpriteMenuWidget),
       FourSpriteMenuWidget::kVTable, 8, 6},
      {"decorated", &DecoratedMenuWidget::Construct, sizeof(DecoratedMenuWidget),
       DecoratedMenuWidget::kVTable, 6, 14},
      {"six sprites", &SixSpriteMenuWidget::Construct, sizeof(SixSpriteMenuWidget),
       SixSpriteMenuWidget::kVTable, 5, 20},
      // Its owners construct a framed menu and store the class's table.
      {"text only", &FramedMenuWidget::Construct, sizeof(TextOnlyMenuWidget),
       TextOnlyMenuWidget::kVTable, 6, 25},
  };
  // The maps of bank 3 that the texts queued on the menu name, the status suffixes' left out.
  const auto maps = [&](GuestAddr menu) {
    // Reads the number behind every "b3m" in a text, since one text can join several entries.
    // "b3m13#1" gives 13, while the suffix "(b3m4#0" gives 4 and is left out.
    std::set<int> named;
    for (const Queued& q : Nodes(menu)) {
      const std::string text(q.text.begin(), q.text.end());
      for (size_t at = text.find("b3m"); at != std::string::npos; at = text.find("b3m", at + 1)) {
        const int map = std::stoi(text.substr(at + 3));
        if (map > 4) named.insert(map);
      }
    }
    return named;
  };
  for (const Class& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr menu = Junk(c.size);
    c.construct(g(), menu);
    // Must follow construction, which stores the framed menu's table.
    if (c.table == TextOnlyMenuWidget::kVTable) W(menu).vtable = c.table;
    ASSERT_EQ(uint32_t(W(menu).vtable), c.table);
    // Runs one row beyond the last page. For the framed menu, which has no pages, that makes row 0
    // the only one drawn.
    for (uint32_t row = 0; row <= c.pages; ++row) {
      const auto drawn = Page(menu, int32_t(row));
      if (row == c.pages) {
        EXPECT_TRUE(drawn.empty()) << "row " << row << " is past the last";
      } else {
        // Equality of the sets demands that the page names its own map and no other.
        EXPECT_EQ(maps(menu), std::set<int>{c.firstMap + int(row)}) << "row " << row;
      }
    }
  }
}

// --- the framed draw ----------------------------------------------------------------------------

class FramedDrawTest : public FramedPagesTest {
 protected:
  static constexpr float kCx = 300.0f, kRowY = 40.0f, kPulse = 0.25f;

  FramedDrawTest() {
    image().F32(addr::kLevelWeight, 0.5f);
    // The alpha the frame tends to in the paged view, as the first fade case works it out.
    image().F32(kMirrorShrink, 0.8f);
    image().F32(kSpanFullFactor, 0.3f);
    image().F32(addr::kScreenCentreX, kCx);
    image().F32(addr::kStatusBoxExtraWidth, kRowY);
    image().F32(addr::kKernelFactor, 2.0f);
    image().F32(ui::kHintBaseY, 400.0f);
    image().WideString(kDialogIcons, u"[");
    image().WideString(ui::kSelectorRightGlyph, u"]");
    image().WideString(ui::kLeftMarkerText, u"<");
    image().WideString(ui::kRightMarkerText, u">");
    menu_ = NewFourCell();
    // The page only counts its calls and queues no text, so what the draw tests find in the queue
    // comes from the selector and the hint lines.
    GuestAddr page = NextFakeAddress();
    Fake(page, [this](rex::Guest) { ++pages_; });
    g().set_u32(W(menu_).vtable + 4 * FramedMenuWidget::kSlotDrawPage, page);
    GuestAddr quad_table = Alloc(4 * 8), refresh = NextFakeAddress();
    // Counts how often the frame's quad is rebuilt, which is expected exactly when the frame is
    // drawn.
    Fake(refresh, [this](rex::Guest) { ++refreshed_; });
    g().set_u32(quad_table + 4 * kQuadSpriteSlotBuildVertices, refresh);
    F().frameQuad.header.vtable = quad_table;
    W(menu_).pulseTimer = kPulse;
  }
  FramedMenuWidget& F() { return g().ref<FramedMenuWidget>(menu_); }
  // Twelve bytes to a layer's list, so this is the list of layer 7, where the frame is expected.
  std::vector<uint32_t> Layer7() { return ListValues(gfx::kDrawLayerLists + 12 * 7); }
  // Clears the text queue only; layer 7 and the counters keep growing from draw to draw, so tests
  // compare them with their earlier values.
  void Draw() {
    Clear(menu_);
    rex::CallVirtual<void>(g(), menu_, Widget::kSlotDraw);
  }

  GuestAddr menu_ = 0;
  int pages_ = 0, refreshed_ = 0;
};

TEST_F(FramedDrawTest, TheFrameFadesTowardsItsTargetAndShowsAboveTheThreshold) {
  struct Case {
    int16_t state;
    uint8_t paged, dim;
    float alpha;  // stored afterwards, from 0.2
    bool drawn;
  };
  // The new alpha is the target times 0.5 plus the old alpha times 0.75. From 0.2 the paged target
  // of 0.8 gives 0.4 + 0.15 = 0.55, which is drawn, and a target of 0 gives 0.15, which is not.
  // The two weights do not add up to 1, so mixing them up would show.
  const Case cases[] = {
      {3, 1, 0, 0.8f * 0.5f + 0.2f * 0.75f, true},  // the paged view's target
      {3, 0, 0, 0.2f * 0.75f, false},               // the normal target, 0
      {2, 1, 0, 0.2f * 0.75f, false},               // not Active: the normal target
      {3, 1, 1, 0.2f, false},                       // dimming on paging: left alone
  };
  for (const Case& c : cases) {
    W(menu_).state.current = c.state;
    W(menu_).closedByAccept = c.paged;
    F().dimOnPaging = c.dim;
    // Put back for each case, as the draw stores the faded value in the same place.
    F().frameQuad.header.colour[3] = 0.2f;
    size_t before = Layer7().size();
    int refreshed = refreshed_;
    Draw();
    std::string what = "state " + std::to_string(c.state) + " paged " + std::to_string(c.paged) +
                       " dim " + std::to_string(c.dim);
    EXPECT_FLOAT_EQ(F().frameQuad.header.colour[3], c.alpha) << what;
    EXPECT_EQ(Layer7().size() - before, c.drawn ? 1u : 0u) << what;
    EXPECT_EQ(refreshed_ - refreshed, c.drawn ? 1 : 0) << what;
  }
}

// Neither Active nor paged: the selector, the page and the preparation of the page view must all
// stay out.
TEST_F(FramedDrawTest, TheListViewIsOnlyTheMenusDraw) {
  W(menu_).state.current = kWidgetIdle;
  W(menu_).closedByAccept = 0;
  Draw();
  EXPECT_TRUE(Nodes(menu_).empty());
  EXPECT_EQ(pages_, 0);
  EXPECT_EQ(prepared_, 0);
}

TEST_F(FramedDrawTest, TheSelectorShowsArrowsWhereTheRowCanMove) {
  W(menu_).state.current = kWidgetActive;
  W(menu_).closedByAccept = 1;
  // Keeps the hints out of the queue, so the number of texts depends on the arrows alone.
  F().hintLinesVisible = 0;
  struct Case {
    int32_t selected;
    uint32_t rows;
    float widest;
    bool left, right;
  };
  // The left arrow needs a row before the selected one and the right arrow a row after it; a
  // single row shows neither.
  const Case cases[] = {{0, 3, 0.0f, false, true},
                        {2, 3, 40.0f, true, false},
                        {1, 3, 40.0f, true, true},
                        {0, 1, 0.0f, false, false}};
  for (const Case& c : cases) {
    W(menu_).selectedIndex = c.selected;
    rows_ = c.rows;
    F().menu.valueColumnWidth = c.widest;
    int pages = pages_;
    Draw();
    std::string what = "row " + std::to_string(c.selected) + " of " + std::to_string(c.rows);
    auto nodes = Nodes(menu_);
    ASSERT_EQ(nodes.size(), 3u + (c.left ? 1 : 0) + (c.right ? 1 : 0)) << what;
    // With a widest value of 40 the glyphs stand lh + 20 from the centre and the arrows half a
    // line height further out, at 1.5 lh + 20.
    const float w = (lh_ * 2.0f + c.widest) * 0.5f, w2 = w + lh_ * 0.5f;
    EXPECT_EQ(nodes[0].text, Named(0, 51, c.selected)) << what;
    EXPECT_EQ(nodes[0].x, kCx) << what;
    EXPECT_EQ(nodes[0].flags, 6u) << what;
    EXPECT_EQ(nodes[1].text, u"[") << what;
    EXPECT_FLOAT_EQ(nodes[1].x, kCx - w) << what << ": the glyphs follow the widest value";
    EXPECT_EQ(nodes[1].flags, 5u) << what;
    EXPECT_EQ(nodes[2].text, u"]") << what;
    EXPECT_FLOAT_EQ(nodes[2].x, kCx + w) << what;
    EXPECT_EQ(nodes[2].flags, 4u) << what;
    for (size_t i = 3; i < nodes.size(); ++i) {
      bool left = nodes[i].text == u"<";
      // A text after the first three must be an arrow this row allows; one that is not "<" has to
      // be ">".
      EXPECT_TRUE(left ? c.left : c.right && nodes[i].text == u">") << what;
      EXPECT_FLOAT_EQ(nodes[i].x, left ? kCx - w2 : kCx + w2) << what;
      EXPECT_EQ(nodes[i].colour[3], kPulse) << what << ": the arrows pulse";
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(nodes[i].colour[3], 1.0f) << what;
    for (const Queued& n : nodes) EXPECT_EQ(n.y, kRowY) << what;
    EXPECT_EQ(pages_ - pages, 1) << what;
  }
  // Once for each of the four draws above.
  EXPECT_EQ(prepared_, 4);
}

TEST_F(FramedDrawTest, HintLinesSitAboveTheReferenceWhileShown) {
  W(menu_).state.current = kWidgetActive;
  W(menu_).closedByAccept = 1;
  // The middle row of three shows both arrows, so the selector takes five texts and the hints are
  // nodes 5 and 6.
  W(menu_).selectedIndex = 1;
  rows_ = 3;
  F().hintLinesVisible = 1;
  Draw();
  auto nodes = Nodes(menu_);
  ASSERT_EQ(nodes.size(), 7u);
  // The first hint lies half a line height above 400 and the second a whole line height lower, so
  // their two y values lie evenly around 400. The distance is lh and not the page's step of lh +
  // 2.
  const float yh = 400.0f - lh_ * 0.5f;
  EXPECT_EQ(nodes[5].text, u"b3m0#0");
  EXPECT_EQ(nodes[5].x, kCx);
  EXPECT_FLOAT_EQ(nodes[5].y, yh);
  ExpectColour(nodes[5].colour, 1.0f, 1.0f, 1.0f, "first hint");
  EXPECT_EQ(nodes[6].text, u"b3m1#0");
  EXPECT_FLOAT_EQ(nodes[6].y, yh + lh_);
  ExpectColour(nodes[6].colour, 1.0f, 0.5f, 0.5f, "second hint");
  EXPECT_EQ(nodes[6].flags, 6u);
}

}  // namespace
}  // namespace qf::test
