/*
 * Builds the HUD menu lists in guest memory and compares their rows, help texts, button masks and
 * column widths with expectations made from planted text maps. Tests plant the maps a builder will
 * look up, set the game mode, session state or rule flag it depends on, call it on a new menu, and
 * read the items back. Rows turns the items into short strings and Row makes the matching expected
 * string, so a whole list is compared at once, including order and spacers. Labels come from bank
 * 0, help texts from bank 1 and notices from bank 4.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "ui/menu_pages/hud_lists.h"
#include "ui/menu_pages/hud_pages.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menus/menu_items.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class HudListsTest : public MenuPagesTest {
 protected:
  // Each item as "<kind>:<text>" ("3" for a spacer, whose texts are not shown).
  std::vector<std::string> Rows(GuestAddr menu) {
    std::vector<std::string> out;
    for (const Item& item : Items(menu)) {
      std::string s = std::to_string(item.kind);
      // Copying the 16-bit characters one by one into a narrow string keeps the text intact as
      // long as the planted names are plain ASCII. Row does the same, so both sides match.
      if (item.kind != kTextItemSpacer) s += ":" + std::string(item.text.begin(), item.text.end());
      out.push_back(s);
    }
    return out;
  }
  static std::string Row(int kind, int bank, int map, int id) {
    std::u16string n = Named(uint8_t(bank), int16_t(map), id);
    return std::to_string(kind) + ":" + std::string(n.begin(), n.end());
  }
};

TEST_F(HudListsTest, TheTopMenuFollowsTheGameModeAndGreysEntriesWhileTheSessionPlays) {
  for (int16_t map : {13, 14, 15, 16}) PlantMap(0, map);
  for (int16_t map : {11, 12, 13, 14}) PlantMap(1, map);
  struct Case {
    uint8_t mode;
    int labelMap, helpMap, entries;
    std::vector<int> spacersAfter, greyed;
  };
  // The columns are mode, label map, help map, number of entries, the ids followed by a spacer,
  // and the ids greyed during play. Modes 1 and 4 expect the same list.
  const Case cases[] = {
      {0, 13, 11, 6, {0, 1, 4}, {3, 4}},    {1, 14, 12, 7, {0, 1, 4}, {3, 4, 6}},
      {2, 15, 13, 8, {0, 2, 5}, {}},        {3, 16, 14, 6, {0, 1, 4}, {}},
      {4, 14, 12, 7, {0, 1, 4}, {3, 4, 6}},
  };
  for (const Case& c : cases) {
    // State 6 is the playing session that greys entries, and state 3 is the contrast. Modes 2 and
    // 3 have no greyed ids, so their lists must be equal in both states.
    for (int32_t state : {3, 6}) {
      State().gameMode = c.mode;
      SessionState(state);
      GuestAddr menu = NewMenu();
      BuildHudTopMenuList(g(), menu);
      std::vector<std::string> want;
      std::vector<std::u16string> helps;
      for (int id = 0; id < c.entries; ++id) {
        bool grey = state == 6 && std::count(c.greyed.begin(), c.greyed.end(), id);
        // Kind 2 is a greyed entry and kind 1 a normal one. Mode 0 in state 6 gives nine rows: 0,
        // spacer, 1, spacer, 2, greyed 3, greyed 4, spacer, 5.
        want.push_back(Row(grey ? 2 : 1, 0, c.labelMap, id));
        helps.push_back(Named(1, int16_t(c.helpMap), id));
        if (std::count(c.spacersAfter.begin(), c.spacersAfter.end(), id)) {
          want.push_back("3");
          // A spacer carries the help text of the entry before it, so the help list is as long as
          // the item list.
          helps.push_back(Named(1, int16_t(c.helpMap), id));
        }
      }
      EXPECT_EQ(Rows(menu), want) << "mode " << +c.mode << " state " << state;
      std::vector<std::u16string> got_helps;
      for (const Item& item : Items(menu)) {
        got_helps.push_back(item.help);
        EXPECT_EQ(item.align, kTextItemCentre);
      }
      EXPECT_EQ(got_helps, helps);
      // A alone confirms, START alone backs out.
      EXPECT_EQ(W(menu).acceptMask, kA);
      EXPECT_EQ(W(menu).backMask, kStart);
      EXPECT_EQ(W(menu).altBackMask, 0u);
      // Spacers are not counted: mode 0 has nine items but six selectable ones, the two greyed
      // entries included.
      EXPECT_EQ(M(menu).selectableCount, c.entries) << "greyed entries stay listed";
    }
  }
}

TEST_F(HudListsTest, TwoChoiceAndNoticeListsKeepBAndBackAndAddStart) {
  PlantMap(0, 17);
  PlantMap(1, 15);
  PlantMap(0, 32);
  for (int16_t map : {1, 2, 3}) PlantMap(4, map);
  GuestAddr two = NewMenu();
  BuildHudTwoChoiceList(g(), two);
  EXPECT_EQ(Rows(two), (std::vector<std::string>{Row(1, 0, 17, 0), Row(1, 0, 17, 1)}));
  EXPECT_EQ(Items(two)[1].help, Named(1, 15, 1));

  using Build = void (*)(rex::Guest, GuestAddr);
  struct Case {
    Build build;
    uint8_t mode;
    int noticeMap;
  };
  // List A picks its notice map by mode, 3 for mode 3 and 1 for modes 0 and 2, while list B uses
  // map 2 for both modes tried.
  const Case cases[] = {{&BuildHudNoticeChoiceListA, 3, 3},
                        {&BuildHudNoticeChoiceListA, 0, 1},
                        {&BuildHudNoticeChoiceListA, 2, 1},
                        {&BuildHudNoticeChoiceListB, 3, 2},
                        {&BuildHudNoticeChoiceListB, 0, 2}};
  for (const Case& c : cases) {
    State().gameMode = c.mode;
    GuestAddr page = NewMenu();
    c.build(g(), page);
    // Two notices of kind 0 come first, then a spacer, then the two choices, so the first choice
    // is item 3.
    EXPECT_EQ(Rows(page),
              (std::vector<std::string>{Row(0, 4, c.noticeMap, 0), Row(0, 4, c.noticeMap, 1), "3",
                                        Row(1, 0, 32, 0), Row(1, 0, 32, 1)}))
        << +c.mode;
    std::vector<Item> items = Items(page);
    EXPECT_EQ(items[0].g, 0.5f) << "notices are tinted (c1, c2, c2)";
    EXPECT_EQ(items[0].r, 1.0f);
    EXPECT_EQ(items[3].g, 1.0f) << "choices are plain";
    EXPECT_EQ(items[0].help, u"");
  }
  for (GuestAddr menu : {two}) {
    EXPECT_EQ(W(menu).acceptMask, kA);
    EXPECT_EQ(W(menu).backMask, kWidgetBackBits) << "B and BACK still back out";
    // START goes into the alternative back mask here, which leaves the usual back buttons in
    // place; the top menu instead makes START its whole back mask.
    EXPECT_EQ(W(menu).altBackMask, kStart);
  }
}

// The value columns: the choice rows as wide as their widest text (never below kD), the level
// row kA line heights, the stat rows kB.
TEST_F(HudListsTest, FighterPagesMeasureTheirValueColumnsAndCannotBeConfirmed) {
  PlantMap(0, 18);
  PlantMap(1, 16);
  PlantMap(0, 19);
  PlantMap(1, 17);
  for (int16_t map : {20, 21, 22, 23, 25}) PlantMap(0, map);
  PlantMap(0, 24, 8, true);  // empty texts: the floor kD
  for (bool ruled : {false, true}) {
    // The flag decides which map the option page's second row is measured from: map 22 with six
    // texts when set, map 21 with two when clear.
    RuleFlag(ruled);
    // The pages need their own sizes because they hold a valueWidths array in addition to the
    // menu.
    GuestAddr status = NewMenu(sizeof(HudStatusPage));
    GuestAddr option = NewMenu(sizeof(HudOptionPage));
    BuildHudStatusPageList(g(), status);
    BuildHudOptionPageList(g(), option);
    auto widest = [&](GuestAddr page, int16_t map, int ids) {
      // Starting from the floor means that short or empty texts can never give a narrower column.
      float w = menu_pages::kValueColumnFloor;
      for (int id = 0; id < ids; ++id) w = std::max(w, WidthOf(page, Named(0, map, id)));
      return w;
    };
    const float a = kLineHeight * menu_pages::kLevelColumnFactor;
    const float b = kLineHeight * menu_pages::kStatColumnFactor;
    // There is one width per selectable row, with the spacer left out: a measured choice row, the
    // level row, then six stat rows.
    std::vector<float> status_widths = {widest(status, 25, 3), a, b, b, b, b, b, b};
    // The fourth width is the bare floor, as the texts planted for map 24 are empty.
    std::vector<float> option_widths = {widest(option, 20, 4),
                                        ruled ? widest(option, 22, 6) : widest(option, 21, 2),
                                        widest(option, 23, 2),
                                        menu_pages::kValueColumnFloor,
                                        widest(option, 25, 3),
                                        a,
                                        b,
                                        b,
                                        b,
                                        b,
                                        b,
                                        b};
    const auto& s = g().ref<HudStatusPage>(status);
    const auto& o = g().ref<HudOptionPage>(option);
    for (uint32_t i = 0; i < HudStatusPage::kRows; ++i) {
      EXPECT_FLOAT_EQ(s.valueWidths[i], status_widths[i]) << i;
    }
    for (uint32_t i = 0; i < HudOptionPage::kRows; ++i) {
      EXPECT_FLOAT_EQ(o.valueWidths[i], option_widths[i]) << i << " ruled " << ruled;
    }
    // The page's common column is the widest of its rows, so it may come from a measured text or
    // from a line-height factor.
    EXPECT_FLOAT_EQ(M(status).valueColumnWidth,
                    *std::max_element(status_widths.begin(), status_widths.end()));
    EXPECT_FLOAT_EQ(M(option).valueColumnWidth,
                    *std::max_element(option_widths.begin(), option_widths.end()));

    std::vector<std::string> want_status, want_option;
    for (int i = 0; i < 8; ++i) {
      // The spacer stands before row 1 here and before row 5 on the option page, giving nine and
      // thirteen items.
      if (i == 1) want_status.push_back("3");
      want_status.push_back(Row(1, 0, 18, i));
    }
    for (int i = 0; i < 12; ++i) {
      if (i == 5) want_option.push_back("3");
      want_option.push_back(Row(1, 0, 19, i));
    }
    EXPECT_EQ(Rows(status), want_status);
    EXPECT_EQ(Rows(option), want_option);
    // Item 6 is row 5, because the spacer takes index 5 and shifts the later rows by one.
    EXPECT_EQ(Items(option)[6].help, Named(1, 17, 5));
    for (GuestAddr page : {status, option}) {
      for (const Item& item : Items(page)) EXPECT_EQ(item.align, kTextItemLeft);
      // An empty accept mask means no button confirms a row, although the rows still count as
      // selectable below.
      EXPECT_EQ(W(page).acceptMask, 0u);
      EXPECT_EQ(W(page).altBackMask, kStart);
    }
    EXPECT_EQ(M(status).selectableCount, 8);
    EXPECT_EQ(M(option).selectableCount, 12);
  }
}

}  // namespace
}  // namespace qf::test
