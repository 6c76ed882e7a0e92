/*
 * Checks the main menu's entry list, its display mode setting on entry 6, the accept handling, the
 * cursor queries and the separate notice list. The constructor lays out the widget's method table
 * and plants the texts, and only then constructs the menu, so the virtual calls in the tests go
 * through that table. Tests that look at items call BuildEntries first; input tests set the cursor
 * and pressed bits directly. The display mode lives in the shared settings record, where input
 * changes it and drawing reads it back.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rex/ppc/guest_ptr.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menus/menu_items.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// The main menu in its image table (words that the class pass binds), entries of bank 0 map 1,
// descriptions of bank 1 map 1, display mode names of bank 0 map 12 of different widths.
class MainMenuTest : public MenuPagesTest {
 protected:
  // The table starts as a copy of the base menu's, and the slots that the main menu overrides then
  // get addresses of their own. The order matters, as copying last would wipe out the overrides.
  // BindClasses runs once the words are in place.
  MainMenuTest() {
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      image().U32(MainMenuWidget::kVTable + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
    }
    for (const rex::SlotRow& row : kMainMenuWidgetSlots) {
      image().U32(MainMenuWidget::kVTable + 4 * row.slot, NextFakeAddress());
    }
    BindClasses();
    PlantMap(0, 1, 11);
    PlantMap(1, 1, 11);
    PlantMap(0, 12, 3);
    menu_ = Junk(sizeof(MainMenuWidget));
    MainMenuWidget::Construct(g(), menu_);
  }
  MainMenuWidget& Main() { return g().ref<MainMenuWidget>(menu_); }
  GuestAddr menu_ = 0;
};

TEST_F(MainMenuTest, ElevenEntriesWithSpacersAndTheWidestModeName) {
  MainMenuWidget::BuildEntries(g(), menu_);
  std::vector<Item> items = Items(menu_);
  struct Want {
    int32_t kind, align;
    int id;  // the texts' id
  };
  // Kind 3 items are spacers that repeat the text and help of the entry before them. Eleven
  // entries and three spacers make 14 items, and entry 6 with its spacer is the one pair with
  // align 0.
  const Want want[] = {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4},
                       {1, 1, 5}, {3, 1, 5}, {1, 0, 6}, {3, 0, 6}, {1, 1, 7},
                       {1, 1, 8}, {1, 1, 9}, {3, 1, 9}, {1, 1, 10}};
  // Stops the test on a wrong count, since the loop below indexes want by the item's position.
  ASSERT_EQ(items.size(), std::size(want));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, want[i].kind) << i;
    EXPECT_EQ(items[i].align, want[i].align) << i;
    EXPECT_EQ(items[i].text, Named(0, 1, want[i].id)) << i;
    EXPECT_EQ(items[i].help, Named(1, 1, want[i].id)) << i;
  }
  float widest = 0;
  for (int m = 0; m < 3; ++m) widest = std::max(widest, WidthOf(menu_, Named(0, 12, m)));
  for (int32_t i = 0; i < MainMenuWidget::kEntries; ++i) {
    // Widths are indexed by entry and not by item: entry 6 is item 7 in the list, because a spacer
    // stands before it.
    EXPECT_EQ(Main().valueWidths[i], i == 6 ? widest : 0.0f) << i;
  }
  EXPECT_EQ(M(menu_).valueColumnWidth, widest);
  // The spacers do not count as selectable: 14 items less 3.
  EXPECT_EQ(M(menu_).selectableCount, 11);
  // The column is a share of the line height plus the entry's own value width, so entry 2, whose
  // width is 0, gets the share alone.
  EXPECT_FLOAT_EQ(MainMenuWidget::GetValueColumnWidth(g(), menu_, 6),
                  kLineHeight * menu_pages::kMainMenuValueFactor + widest);
  EXPECT_FLOAT_EQ(MainMenuWidget::GetValueColumnWidth(g(), menu_, 2),
                  kLineHeight * menu_pages::kMainMenuValueFactor);
  // Built again: cleared first.
  MainMenuWidget::BuildEntries(g(), menu_);
  EXPECT_EQ(Items(menu_).size(), std::size(want));
}

TEST_F(MainMenuTest, TheDisplayModeStepsBetweenOneAndTwo) {
  struct Case {
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
  };
  // The result is held between 1 and 2: a stored 0 becomes 1 in either direction, and 9 with right
  // comes down to 2. With both directions pressed right wins.
  const Case cases[] = {{0, kRight, 1},         {0, kLeft, 1},       {1, kLeft, 1},
                        {2, kRight, 2},         {1, kStickRight, 2}, {2, kStickLeft, 1},
                        {1, kLeft | kRight, 2}, {1, kA, 1},          {9, kRight, 2}};
  W(menu_).selectedIndex = 6;
  for (const Case& c : cases) {
    SettingsView(g()).displayMode = c.before;
    ClearSounds();
    Press(menu_, c.pressed);
    rex::CallVirtual<void>(g(), menu_, Widget::kSlotHandleOtherInput);
    EXPECT_EQ(SettingsView(g()).displayMode, c.after) << +c.before << " " << c.pressed;
    // Sound 0 is played once when the stored mode changes and not at all when the press leaves it
    // as it was.
    EXPECT_EQ(Sounds(), c.after != c.before ? std::vector<uint32_t>{0} : std::vector<uint32_t>{})
        << +c.before << " " << c.pressed;
  }
  W(menu_).selectedIndex = 5;
  // From 1 a right press would give 2 if the entry were not checked, so an unchanged 1 proves the
  // check.
  SettingsView(g()).displayMode = 1;
  Press(menu_, kRight);
  MainMenuWidget::HandleValueInput(g(), menu_);
  EXPECT_EQ(SettingsView(g()).displayMode, 1) << "only on entry 6";
}

TEST_F(MainMenuTest, TheSettingRefusesConfirmAndTheQueriesNameOnePositionEach) {
  MainMenuWidget::BuildEntries(g(), menu_);
  // The refusal is tested before the accept on entry 3, because that one leaves closedByAccept
  // set. A return of 1 keeps the menu open and 0 means it is closing.
  W(menu_).selectedIndex = 6;
  Press(menu_, kA);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu_, Widget::kSlotPollAccept), 1u);
  EXPECT_EQ(W(menu_).closedByAccept, 0);
  W(menu_).selectedIndex = 3;
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu_, Widget::kSlotPollAccept), 0u);
  EXPECT_EQ(W(menu_).closedByAccept, 1);
  EXPECT_EQ(W(menu_).state.pending, kWidgetClosing);

  using Query = uint32_t (*)(rex::Guest, GuestAddr);
  // Entry 6 has no query, as it changes a setting in place instead of being confirmed.
  const std::pair<int32_t, Query> queries[] = {
      {0, &MainMenuWidget::IsOnEntry0}, {1, &MainMenuWidget::IsOnEntry1},
      {2, &MainMenuWidget::IsOnEntry2}, {3, &MainMenuWidget::IsOnEntry3},
      {4, &MainMenuWidget::IsOnEntry4}, {5, &MainMenuWidget::IsOnEntry5},
      {7, &MainMenuWidget::IsOnEntry7}, {8, &MainMenuWidget::IsOnEntry8},
      {9, &MainMenuWidget::IsOnEntry9}, {10, &MainMenuWidget::IsOnEntry10}};
  // Runs one position past each end, so that -1, 11 and the setting's own 6 must match no query.
  for (int32_t cursor = -1; cursor <= 11; ++cursor) {
    W(menu_).selectedIndex = cursor;
    for (const auto& [position, query] : queries) {
      EXPECT_EQ(query(g(), menu_), cursor == position ? 1u : 0u) << cursor << " " << position;
    }
  }
}

TEST_F(MainMenuTest, TheSettingsValueColumnShowsTheModeName) {
  MainMenuWidget::BuildEntries(g(), menu_);
  W(menu_).primaryText.shadow = 0;
  GuestAddr row = Alloc(8), colour = Alloc(16), text = AddrOf(menu_, &Widget::primaryText);
  struct Case {
    uint8_t mode;
    std::u16string name;
    size_t nodes;  // the text and its markers
  };
  // A mode outside the three names, such as 5, draws an empty text but still one marker. Mode 0
  // shows its name although input cannot select it.
  const Case cases[] = {
      {1, Named(0, 12, 1), 2}, {2, Named(0, 12, 2), 2}, {0, Named(0, 12, 0), 2}, {5, u"", 2}};
  for (const Case& c : cases) {
    SettingsView(g()).displayMode = c.mode;
    MainMenuWidget::DrawEntryValue(g(), menu_, row, colour, 6);
    std::vector<Queued> q = QueuedOn(text);
    ClearQueue(text);
    ASSERT_EQ(q.size(), c.nodes) << +c.mode;
    EXPECT_EQ(q[0].text, c.name) << +c.mode;
  }
  // Entry 5 has no value, and the queue was emptied in the loop, so nothing may be on it.
  MainMenuWidget::DrawEntryValue(g(), menu_, row, colour, 5);
  EXPECT_TRUE(QueuedOn(text).empty());
}

TEST_F(MainMenuTest, TheNoticeListIsAppendedWithFiveRows) {
  PlantMap(4, 0);
  PlantMap(0, 32);
  GuestAddr page = NewMenu();
  // Puts one item on the page beforehand, to tell appending from rebuilding: 1 + 5 gives the 6
  // items expected.
  WorkItem item(g());
  item.Kind(kTextItemPlain);
  item.SetText(Wide(u"kept"));
  item.AppendTo(page);
  BuildMenuNoticeChoiceList(g(), page);
  std::vector<Item> items = Items(page);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].text, u"kept") << "the list is not cleared";
  // Two plain lines, a spacer that repeats the second line's text, then two choices from bank 0
  // map 32.
  const int32_t kinds[] = {0, 0, 3, 1, 1};
  const std::u16string texts[] = {Named(4, 0, 0), Named(4, 0, 1), Named(4, 0, 1), Named(0, 32, 0),
                                  Named(0, 32, 1)};
  // The index is shifted by one to pass over the item that was there before.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i + 1].kind, kinds[i]) << i;
    EXPECT_EQ(items[i + 1].text, texts[i]) << i;
    EXPECT_EQ(items[i + 1].align, kTextItemCentre);
  }
  EXPECT_EQ(items[1].b, 0.5f);
  EXPECT_EQ(items[4].b, 1.0f);
  EXPECT_EQ(W(page).acceptMask, kWidgetAcceptBits) << "no masks of its own";
}

}  // namespace
}  // namespace qf::test
