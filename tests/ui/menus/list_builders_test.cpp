/*
 * Runs the menu list builders on menus in guest memory and reads back what they left there. Each
 * test plants the text maps a builder reads, creates a menu, calls the builder, then compares the
 * entries' kinds, alignment, texts, colours, measured widths and input masks. The maps have to be
 * planted before the build. For menu and option lists, bank 0 supplies entry and value texts and
 * bank 1 the help; the status table takes its texts from banks 2 and 4. Constants are written into
 * the image with telling values, so that a result can be traced to the word it came from.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/session/session_service.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_family.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/option_pages_constants.h"
#include "world/display/display_placement.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

class ListBuildersTest : public MenuTest {
 protected:
  // Gives the joining strings different single characters, so that an expected text shows which
  // piece went where: a joined help line reads as first text, "(", "|", ")", second text. The
  // number format becomes a bare %d, so number texts are measured as plain digits.
  ListBuildersTest() {
    image().WideString(kLegendTrailer, u">");
    image().WideString(kSessionLegendLead, u"(");
    image().WideString(ui::kOptionHelpJoiner, u"|");
    image().WideString(kLegendSeparator, u")");
    image().WideString(kGroupedNumberFormat, u"%d");
  }
  // The height is unscaled. Callers multiply it by scaleX where a column width is derived from it
  // and by scaleY where a row's advance is, so the two scales must not be swapped.
  float LineHeight(GuestAddr menu) {
    return FontGetLineHeight(g(), AddrOf(menu, &Widget::primaryText));
  }
  Widget& W(GuestAddr menu) { return M(menu).widget; }
};

// Runs plain builders and HUD wrappers through one loop. The wrappers differ in their masks: bit
// 0x400000 leaves the accept mask, 0x401000, which becomes 0x1000, and turns up in the alternative
// back mask instead.
TEST_F(ListBuildersTest, PlainListsAndTheirHudWrappers) {
  using Build = void (*)(rex::Guest, GuestAddr);
  struct Case {
    Build build;
    int16_t textMap, helpMap;
    uint32_t entries;
    uint32_t accept, altBack;  // the masks after the build
  };
  const uint32_t kAccept = 0x401000, kAlt = 0;  // the widget's own
  // Counts have to be given per builder, not per map: over the same map 8 the plain builder makes
  // three entries and the HUD one two.
  const Case cases[] = {
      {&BuildMenuListMap4, 4, 2, 4, kAccept, kAlt},
      {&BuildMenuListMap50, 50, 60, 4, kAccept, kAlt},
      {&BuildMenuListMap5, 5, 3, 2, kAccept, kAlt},
      {&BuildMenuListMap8, 8, 7, 3, kAccept, kAlt},
      {&BuildMenuListMap70, 70, 75, 2, kAccept, kAlt},
      {&HudBuildMenuListMap8, 8, 7, 2, 0x1000, 0x400000},
      {&HudBuildMenuListMap4, 4, 2, 4, 0x1000, 0x400000},
      {&HudBuildMenuListMap50, 50, 60, 4, 0x1000, 0x400000},
      {&HudBuildMenuListMap5, 5, 3, 2, 0x1000, 0x400000},
  };
  for (const Case& c : cases) {
    PlantMap(0, c.textMap);
    PlantMap(1, c.helpMap);
    GuestAddr menu = NewMenu();
    c.build(g(), menu);
    auto items = Items(menu);
    ASSERT_EQ(items.size(), c.entries) << c.textMap;
    for (uint32_t i = 0; i < c.entries; ++i) {
      EXPECT_EQ(items[i].kind, kTextItemSelectable) << c.textMap << " " << i;
      EXPECT_EQ(items[i].align, kTextItemCentre);
      EXPECT_EQ(items[i].text, Named(0, c.textMap, int32_t(i)));
      EXPECT_EQ(items[i].help, Named(1, c.helpMap, int32_t(i)));
      EXPECT_EQ(items[i].r, 1.0f);
    }
    EXPECT_EQ(Ids(menu).size(), c.entries);
    EXPECT_EQ(W(menu).acceptMask, c.accept) << c.textMap;
    EXPECT_EQ(W(menu).altBackMask, c.altBack) << c.textMap;
  }
}

TEST_F(ListBuildersTest, Map4GreysItsSecondEntryWhileTheSessionPlays) {
  PlantMap(0, 4);
  PlantMap(1, 2);
  // State 5 is the control: just state 6 greys entry 1. Greying changes the kind but not the ids,
  // so the entries after it keep their positions in the list.
  for (int32_t state : {5, 6}) {
    SessionState(state);
    GuestAddr menu = NewMenu();
    BuildMenuListMap4(g(), menu);
    auto items = Items(menu);
    ASSERT_EQ(items.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(items[i].kind, i == 1 && state == 6 ? kTextItemGreyed : kTextItemSelectable)
          << state << " " << i;
    }
    EXPECT_EQ(Ids(menu), (std::vector<uint32_t>{0, 1, 2, 3})) << "a greyed entry is listed";
  }
}

TEST_F(ListBuildersTest, Map6RowsSpacersColoursWidthsAndMasks) {
  // Only the first pair spells out its type; the braces after it are converted to that type. Its
  // members are plain ints, hence the casts to the narrower parameter types.
  for (auto [bank, map] : {std::pair{0, 6}, {1, 4}, {1, 6}, {0, 33}}) {
    PlantMap(uint8_t(bank), int16_t(map));
  }
  GuestAddr panel = NewMenu(sizeof(OptionListMap6Panel));
  auto& p = g().ref<OptionListMap6Panel>(panel);
  // This flag and the next are set to 1 first because the builder has to clear them. Had they been
  // zero already, the checks at the end would pass even if it never touched them.
  p.rowsEndFlag = 1;
  W(panel).claimUiPadOnActivate = 1;
  BuildOptionListMap6(g(), panel);
  auto items = Items(panel);
  ASSERT_EQ(items.size(), 13u);
  // Eleven rows make thirteen items, since a spacer stands before rows 9 and 10. Spacers get no
  // id, so 9 and 11 are skipped: row 9 is item 10 and row 10 is item 12.
  EXPECT_EQ(Ids(panel), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12}));
  const std::u16string help = Named(1, 4, 0) + u"(|)" + Named(1, 6, 0);
  float line = LineHeight(panel) * W(panel).primaryText.scaleX;
  float switches = std::max(WidthOf(panel, Named(0, 33, 0)), WidthOf(panel, Named(0, 33, 1)));
  ASSERT_GT(line, 0.0f);
  // The two widths must differ, or a row measured with the wrong one would go unnoticed.
  ASSERT_NE(line, switches);
  uint32_t at = 0;
  for (int32_t row = 0; row < 11; ++row, ++at) {
    if (row >= 9) {
      EXPECT_EQ(items[at].kind, kTextItemSpacer) << row;
      EXPECT_EQ(items[at].text, items[at - 1].text) << "a spacer keeps the work item's text";
      ++at;
    }
    bool dim = row >= 1 && row <= 8;
    const auto& it = items[at];
    EXPECT_EQ(it.kind, kTextItemSelectable) << row;
    EXPECT_EQ(it.align, row == 10 ? kTextItemCentre : kTextItemLeft) << row;
    EXPECT_EQ(it.text, (dim ? u">" : u"") + Named(0, 6, row)) << row;
    EXPECT_EQ(it.help, help) << row;
    EXPECT_EQ(it.r, dim ? 0.5f : 1.0f) << row;
    EXPECT_EQ(it.b, 1.0f) << row;
    // Rows 1 to 8 reserve one scaled line height, row 9 the wider of the two switch texts, and
    // rows 0 and 10 nothing. The value column then takes the largest of these.
    float width = dim ? line : row == 9 ? switches : 0.0f;
    EXPECT_FLOAT_EQ(p.rowWidths[row], width) << row;
  }
  EXPECT_FLOAT_EQ(M(panel).valueColumnWidth, std::max(line, switches));
  EXPECT_EQ(p.rowsEndFlag, 0);
  EXPECT_EQ(W(panel).claimUiPadOnActivate, 0);
  // Unlike the plain lists, which keep 0x401000, this builder narrows accept to 0x1000 and still
  // sets no alternative back mask.
  EXPECT_EQ(W(panel).acceptMask, 0x1000u);
  EXPECT_EQ(W(panel).altBackMask, 0u);
}

TEST_F(ListBuildersTest, Map7IsTheThirteenRowTwinAndTheWidestWidthSurvivesASmallerRun) {
  for (auto [bank, map] : {std::pair{0, 7}, {1, 5}, {1, 6}, {0, 33}}) {
    PlantMap(uint8_t(bank), int16_t(map));
  }
  GuestAddr panel = NewMenu(sizeof(OptionListMap7Panel));
  HudBuildOptionListMap7(g(), panel);
  EXPECT_EQ(Items(panel).size(), 15u);
  // Thirteen rows with the spacers at items 11 and 13, so row 11 is item 12 and row 12 is item 14.
  EXPECT_EQ(Ids(panel), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}));
  EXPECT_EQ(Items(panel)[14].align, kTextItemCentre);
  EXPECT_EQ(Items(panel)[10].text, u">" + Named(0, 7, 10));
  float first = M(panel).valueColumnWidth;
  EXPECT_GT(first, 0.0f);
  // Smaller texts the second time: the widest width stays.
  W(panel).primaryText.scaleX = W(panel).primaryText.scaleX * 0.5f;
  // Clearing empties the list but leaves valueColumnWidth alone, so the second build starts its
  // maximum from the first run's result. With scaleX halved the new row widths are smaller and
  // cannot replace it.
  MenuWidget::ClearItems(g(), panel);
  BuildOptionListMap7(g(), panel);
  EXPECT_LT(g().ref<OptionListMap7Panel>(panel).rowWidths[1], first);
  EXPECT_EQ(M(panel).valueColumnWidth, first);
  EXPECT_EQ(Items(panel).size(), 15u);
}

TEST_F(ListBuildersTest, ShortOptionListsMeasureTheirValues) {
  for (auto [bank, map] : {std::pair{0, 9}, {1, 8}, {0, 10}, {1, 9}, {0, 11}, {0, 33}}) {
    PlantMap(uint8_t(bank), int16_t(map));
  }
  auto widest = [&](GuestAddr menu, std::vector<std::u16string> texts) {
    float w = 0.0f;
    for (const auto& t : texts) w = std::max(w, WidthOf(menu, t));
    return w;
  };
  GuestAddr nine = NewMenu(sizeof(GameOptionsMenu));
  HudBuildOptionListMap9(g(), nine);
  auto& o = g().ref<GameOptionsMenu>(nine);
  float switches = widest(nine, {Named(0, 33, 0), Named(0, 33, 1)});
  ASSERT_GT(switches, 0.0f);
  // Each row reserves the widest text its value can show: the two switch texts for rows 0 and 1,
  // three texts of map 11 for row 2, and the digits 1 to 5 for row 3.
  EXPECT_FLOAT_EQ(o.valueWidths[0], switches);
  EXPECT_FLOAT_EQ(o.valueWidths[1], switches);
  EXPECT_FLOAT_EQ(o.valueWidths[2],
                  widest(nine, {Named(0, 11, 0), Named(0, 11, 1), Named(0, 11, 2)}));
  EXPECT_FLOAT_EQ(o.valueWidths[3], widest(nine, {u"1", u"2", u"3", u"4", u"5"}));
  for (const auto& it : Items(nine)) EXPECT_EQ(it.align, kTextItemLeft);
  EXPECT_EQ(Items(nine)[3].help, Named(1, 8, 3));
  EXPECT_EQ(W(nine).altBackMask, 0x400000u);

  GuestAddr ten = NewMenu(sizeof(LevelSettingsMenu));
  HudBuildOptionListMap10(g(), ten);
  auto& l = g().ref<LevelSettingsMenu>(ten);
  for (float w : {l.markerSpans[0].get(), l.markerSpans[1].get(), l.markerSpans[2].get()}) {
    EXPECT_FLOAT_EQ(w, widest(ten, {u"0", u"1", u"2", u"3", u"4", u"5"}));
  }
  EXPECT_EQ(l.restoreRowWidth, 0.0f);
  EXPECT_EQ(Items(ten)[3].align, kTextItemCentre);
  EXPECT_EQ(Items(ten)[2].align, kTextItemLeft);

  // Empty value texts: the base width, not less.
  PlantMap(0, 33, 2, true);
  PlantMap(0, 11, 3, true);
  GuestAddr empty = NewMenu(sizeof(GameOptionsMenu));
  // Written after NewMenu, because construction reads this same word into the menu's own widths.
  // Texts without width never raise the maximum, so 3.0 in a row shows that the search starts from
  // this word and not from a literal zero. Row 3 is left out because its digits still have a
  // width.
  image().F32(addr::kCoordLow, 3.0f);
  BuildOptionListMap9(g(), empty);
  for (uint32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(g().ref<GameOptionsMenu>(empty).valueWidths[row], 3.0f) << row;
  }
}

TEST_F(ListBuildersTest, StatusTableRowsGapsBoxAndSides) {
  PlantMap(2, 0);
  PlantMap(4, 33, 16);
  image().F32(comp::kBlurRectNear, 4.0f);
  image().F32(comp::kRectOrigin, 0.5f);
  image().F32(ui::kStatusTitleRedGreen, 0.8f);
  image().F32(kPulseFactor, 0.6f);
  // One factor per row, applied to the scaled line height: none for the title, 2 for row 1, 3 for
  // rows 2 and 3, 4 for rows 4 to 9 and 5 for the rest. They match the constants written below, so
  // a row that reads the wrong constant shows.
  const float factors[] = {0.0f, 2.0f, 3.0f, 3.0f, 4.0f, 4.0f, 4.0f,
                           4.0f, 4.0f, 4.0f, 5.0f, 5.0f, 5.0f};
  image().F32(comp::kStartCompositeX, 2.0f);
  image().F32(ui::kStatusRows2To3Factor, 3.0f);
  image().F32(ui::kStatusRows4To9Factor, 4.0f);
  image().F32(addr::kFloat82000E7C, 5.0f);
  image().F32(addr::kStatusBoxExtraWidth, 20.0f);
  image().F32(addr::kValueColumnMargin, 10.0f);
  image().F32(ui::kStatusSide0X, 100.0f);
  image().F32(ui::kStatusSide1X, 900.0f);
  image().F32(ui::kStatusY, 50.0f);
  // Side 7 lies outside the usual pair: it is stored as given but placed at side 1's x, 900.
  for (uint32_t side : {0u, 1u, 7u}) {
    GuestAddr table = NewMenu(sizeof(SlotImagePanel));
    auto& t = g().ref<SlotImagePanel>(table);
    // Preset to a value that must survive, as the table's rows are never listed. The flag below is
    // preset to 1 for the opposite reason: the plain builder has to clear it.
    M(table).selectableCount = 9;
    t.useLiveFighter = 1;
    if (side == 1) {
      HudBuildStatusTable(g(), table, side);
    } else {
      BuildStatusTable(g(), table, side);
    }
    EXPECT_EQ(t.slotIndex, side);
    EXPECT_EQ(t.useLiveFighter, side == 1 ? 1 : 0) << "the HUD's tables show the live fighter";
    auto items = Items(table);
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0].text, Named(2, 0, 3));
    EXPECT_EQ(items[0].align, kTextItemCentre);
    EXPECT_FLOAT_EQ(items[0].r, 0.8f);
    EXPECT_FLOAT_EQ(items[0].g, 0.8f);
    EXPECT_FLOAT_EQ(items[0].b, 0.6f);
    float line = LineHeight(table);
    float scaled = line * W(table).primaryText.scaleX;
    float widest_row = 0.0f;
    for (uint32_t r = 0; r < 13; ++r) {
      EXPECT_EQ(items[r].kind, kTextItemPlain) << r;
      if (r > 0) {
        EXPECT_EQ(items[r].text, Named(4, 33, int32_t(r - 1))) << r;
        EXPECT_EQ(items[r].align, kTextItemLeft) << r;
        EXPECT_EQ(items[r].r, 1.0f) << r;
      }
      EXPECT_FLOAT_EQ(t.rowWidths[r], scaled * factors[r]) << r;
      // The box has to fit the widest single row, column width plus text. Adding the widest column
      // to the widest text could combine two different rows and come out too large.
      widest_row = std::max(widest_row, t.rowWidths[r] + WidthOf(table, items[r].text));
    }
    EXPECT_FLOAT_EQ(M(table).valueColumnWidth, scaled * 5.0f);
    EXPECT_EQ(M(table).plainItemCount, 13);
    EXPECT_EQ(M(table).selectableCount, 9) << "the table is never listed";
    EXPECT_TRUE(Ids(table).empty());
    // Thirteen rows and a gap before rows 1, 2, 4, 10 and 11.
    float advance = line * W(table).primaryText.scaleY + 4.0f;
    // A gap costs a fraction of an advance, not a fixed distance. Were the advance 10 and the
    // fraction 0.5, the rows would take 130 + 25 = 155, the box 165 with its margin, and rowOffset
    // would be (155 - 10) / 2 = 72.5, which leaves the margin out.
    float height = 13 * advance + 5 * (advance * kPanelAlphaValue);
    EXPECT_NEAR(W(table).height, height + 10.0f, 1e-3);
    EXPECT_NEAR(M(table).rowOffset, (height - advance) * 0.5f, 1e-3);
    EXPECT_NEAR(W(table).width, widest_row + 20.0f, 1e-3);
    EXPECT_EQ(W(table).panelQuad.rectangle.size.x, W(table).width);
    EXPECT_EQ(W(table).frameQuad.rectangle.size.y, W(table).height);
    EXPECT_EQ(W(table).acceptMask, 0u);
    EXPECT_EQ(W(table).backMask, 0u);
    EXPECT_EQ(W(table).altBackMask, 0u);
    EXPECT_EQ(W(table).input.memberIndex, 0);
    EXPECT_EQ(W(table).position.x, side == 0 ? 100.0f : 900.0f) << side;
    EXPECT_EQ(W(table).position.y, 50.0f);
  }
}

}  // namespace
}  // namespace qf::test
