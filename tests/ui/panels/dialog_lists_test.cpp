/*
 * Builds dialog item lists from planted text maps and checks the order, kinds and colours of the
 * items. The constructor plants the choice texts and the pieces of the service line; each test
 * plants the line map its builder reads, then runs the builder on a menu. Read reduces the items
 * to short tokens, so a whole layout can be compared as one list. The count planted with a map
 * sets how many lines are built, and the last test checks the upper bound.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/flow/dialog_pages.h"
#include "core/image_constants.h"
#include "core/session/session_listener.h"
#include "platform/net/xnet.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/menus/menu_constants.h"
#include "ui/panels/dialog_lists.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using Build = void (*)(rex::Guest, GuestAddr);
using Tokens = std::vector<std::string>;

class DialogListsTest : public MenuTest {
 protected:
  DialogListsTest() {
    // Read finds the choices here through Named(0, 32, id); lines come from 4 and the builder's
    // own map.
    PlantMap(0, 32);
    image().WideString(ui::kServiceLineLead, u"[");
    image().WideString(kNatTypeTexts[0], u"open");
    image().WideString(kNatTypeTexts[1], u"moderate");
    image().WideString(kNatTypeTexts[2], u"strict");
    image().WideString(kSettingsClose, u"]");
  }
  // The kinds and texts as tokens: "L<i>" line i, "S" spacer, "C<j>" choice j, or the text of
  // any other line.
  std::vector<std::string> Read(GuestAddr menu, int16_t map) {
    std::vector<std::string> out;
    auto items = Items(menu);
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      EXPECT_EQ(it.align, kTextItemCentre);
      EXPECT_TRUE(it.help.empty());
      if (it.kind == kTextItemSpacer) {
        EXPECT_EQ(it.text, i ? items[i - 1].text : u"") << "a spacer keeps the work item's text";
        out.push_back("S");
        continue;
      }
      // The item's own text is the default token, so a line from a wrong map shows up by its words
      // in the failure message.
      std::string token(it.text.begin(), it.text.end());
      for (int32_t id = 0; id < kMapRoom; ++id) {
        if (it.kind == kTextItemPlain && it.text == Named(4, map, id)) {
          token = "L" + std::to_string(id);
        }
        if (it.kind == kTextItemSelectable && it.text == Named(0, 32, id)) {
          token = "C" + std::to_string(id);
        }
      }
      // Lines are red on dim, choices white.
      EXPECT_EQ(it.r, 1.0f);
      EXPECT_EQ(it.g, it.kind == kTextItemSelectable ? 1.0f : 0.5f) << token;
      EXPECT_EQ(it.b, it.g);
      out.push_back(token);
    }
    return out;
  }
};

TEST_F(DialogListsTest, LinesSpacersAndChoicesByBuilderAndCount) {
  struct Case {
    Build build;
    int16_t map;
    int32_t count;
    Tokens tokens;
  };
  // With tables C and D a single line has a spacer on both sides, while from two lines on the list
  // starts with L0 and a spacer follows it. With no lines one spacer remains above the choices,
  // and a count of -1 is treated as none. Table K sets its lines without spacers.
  const Case cases[] = {
      {&PanelBuildItemsFromTableD, 7, 1, {"S", "L0", "S", "C0", "C1"}},
      {&PanelBuildItemsFromTableC, 17, 1, {"S", "L0", "S", "C0", "C1"}},
      {&PanelBuildItemsFromTableD, 7, 2, {"L0", "S", "L1", "S", "C0", "C1"}},
      {&PanelBuildItemsFromTableC, 17, 4, {"L0", "S", "L1", "L2", "S", "L3", "S", "C0", "C1"}},
      {&PanelBuildItemsFromTableD, 7, 0, {"S", "C0", "C1"}},
      {&PanelBuildItemsFromTableC, 17, -1, {"S", "C0", "C1"}},
      {&PanelBuildItemsFromTableH, 19, 3, {"L0", "S", "L1", "L2", "S", "C0", "C1"}},
      {&PanelBuildItemsFromTableA, 6, 3, {"L0", "S", "L1", "L2"}},
      {&PanelBuildItemsFromTableB, 16, 1, {"L0"}},
      {&PanelBuildItemsFromTableE, 8, 2, {"L0", "S", "L1"}},
      {&PanelBuildItemsFromTableG, 18, 2, {"L0", "S", "L1"}},
      {&PanelBuildItemsFromTableI, 20, 3, {"L0", "S", "L1", "L2"}},
      {&PanelBuildItemsFromTableK, 22, 3, {"L0", "L1", "L2"}},
      {&PanelBuildItemsFromTableK, 22, 0, {}},
  };
  for (const Case& c : cases) {
    PlantMap(4, c.map, c.count);
    // Each case needs a new menu, because table A's builder appends to the items already there.
    GuestAddr menu = NewMenu();
    c.build(g(), menu);
    EXPECT_EQ(Read(menu, c.map), c.tokens) << c.map << " n " << c.count;
    uint32_t choices = 0;
    for (const auto& t : c.tokens) choices += t[0] == 'C';
    // Must hold before Ids is indexed below. Ids are item indexes: S, L0, S, C0, C1 are five
    // items, so the choices are 3 and 4.
    ASSERT_EQ(Ids(menu).size(), choices) << "only the choices are listed";
    // The choices are list positions 0 and 1: the last two items.
    if (choices) {
      EXPECT_EQ(Ids(menu)[0], Items(menu).size() - 2);
      EXPECT_EQ(Ids(menu)[1], Items(menu).size() - 1);
    }
  }
}

TEST_F(DialogListsTest, TheServiceLineNamesTheNatType) {
  PlantMap(4, 21, 2);
  xnet::ScriptedQos qos(g());
  struct Case {
    std::optional<uint32_t> nat;
    std::u16string line;
  };
  // The type is counted from 1, so 1 picks kNatTypeTexts[0]. 0 and 4 match none of the three
  // texts, and the lead is followed directly by the close.
  const Case cases[] = {
      {std::nullopt, u"[open]"},  // a failed query counts as open
      {0, u"[]"},
      {1, u"[open]"},
      {2, u"[moderate]"},
      {3, u"[strict]"},
      {4, u"[]"},
  };
  // The cases share one menu, and the expected list does not grow, so this builder must drop the
  // items of the build before.
  GuestAddr menu = NewMenu();
  for (const Case& c : cases) {
    qos.nat_type = c.nat;
    PanelBuildItemsFromTableJ(g(), menu);
    std::string line(c.line.begin(), c.line.end());
    EXPECT_EQ(Read(menu, 21), (Tokens{"L0", "L1", "S", line})) << line;
    EXPECT_EQ(Items(menu).back().kind, kTextItemPlain);
  }
}

TEST_F(DialogListsTest, ClearingBuildersLeaveOneBuildAppendingOnesAppend) {
  PlantMap(4, 16, 2);
  PlantMap(4, 6, 2);
  GuestAddr b = NewMenu(), a = NewMenu();
  HudPanelBuildItemsFromTableB(g(), b);
  // A different builder from the one above, yet only one set of lines remains: this one clears
  // what it finds.
  PanelBuildItemsFromTableB(g(), b);
  EXPECT_EQ(Read(b, 16), (Tokens{"L0", "S", "L1"}));
  EXPECT_EQ(M(b).widget.acceptMask, 0x1000u);
  EXPECT_EQ(M(b).widget.altBackMask, 0x400000u);
  PanelBuildItemsFromTableA(g(), a);
  // The second set follows the first with no spacer between them, six items in all.
  PanelBuildItemsFromTableA(g(), a);
  EXPECT_EQ(Read(a, 6), (Tokens{"L0", "S", "L1", "L0", "S", "L1"}));
}

TEST_F(DialogListsTest, TableFDrawsOnLayer12WithTheImageAlpha) {
  PlantMap(4, 14, 2);
  image().F32(addr::kFloat8200F544, 0.3f);
  GuestAddr menu = NewMenu();
  // The variant with masks runs first, so the accept mask checked at the end must still stand
  // after the plain build.
  PanelBuildItemsFromTableFWithMasks(g(), menu);
  PanelBuildItemsFromTableF(g(), menu);
  EXPECT_EQ(Read(menu, 14), (Tokens{"L0", "S", "L1"}));
  EXPECT_EQ(M(menu).widget.primaryText.layer, 12u);
  EXPECT_EQ(M(menu).widget.panelQuad.header.layer, 12u);
  EXPECT_EQ(M(menu).widget.baseAlpha, 0.3f);
  EXPECT_EQ(M(menu).widget.acceptMask, 0x1000u);
}

TEST_F(DialogListsTest, AnImageCountBeyondTheBoundBuildsTheBound) {
  PlantBlankMap(4, 22, 20000);
  GuestAddr menu = NewMenu();
  // Table K adds no spacers, so the number of items is the number of lines: 20000 are announced
  // and 10000 built.
  PanelBuildItemsFromTableK(g(), menu);
  EXPECT_EQ(Items(menu).size(), 10000u);
  EXPECT_TRUE(logs().Contains("10000 are built"));
}

}  // namespace
}  // namespace qf::test
