/*
 * Each test plants a record for one slot, draws the status panel and compares the strings it
 * queues with expected values. With useLiveFighter off the panel reads the slot's saved record and
 * saved kind; with it on, it needs both a kind in the game state's slot entry and a fighter behind
 * the slot's handle. The drawn values come back in row order, so an index into them names a
 * statistic. Reading them also empties the queues, which keeps successive draws in one test apart.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/paged_menus.h"
#include "world/display/status_plate.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// A status table of thirteen labelled rows in state Active, side 0 (slot 1); the value formats
// "%d", "%d/%d", "%d+%d", "%d", the zero text "-" and the top-level text "MAX". The values are
// read back from the secondary text, one per row that has one.
class StatusTableTest : public MenuTest {
 protected:
  StatusTableTest() {
    image().WideString(kGroupedNumberFormat, u"%d");
    image().WideString(ui::kStatusPairFormat, u"%d/%d");
    image().WideString(ui::kStatusGainFormat, u"%d+%d");
    image().WideString(ui::kStatusSignedFormat, u"%d");
    image().WideString(ui::kStatusZeroText, u"-");
    image().WideString(kPlateFallbackFormat, u"MAX");
    PlantMap(2, 0, 8);
    panel_ = NewMenu(sizeof(SlotImagePanel));
    WorkItem item(g());
    item.Kind(0);
    for (int r = 0; r < 13; ++r) {
      // All rows start with the same text, so Title() can only give a fighter's name, or an empty
      // string, after Draw has written it into the first item.
      item.SetText(Wide(u"row"));
      item.AppendTo(panel_);
    }
    W(panel_).state.current = kWidgetActive;
    // A shadow would queue further copies of a text, and the counts of twelve values and thirteen
    // labels would no longer hold.
    W(panel_).primaryText.shadow = 0;
    W(panel_).secondaryText.shadow = 0;
    g().ref<SlotImagePanel>(panel_).slotIndex = 0u;
    g().ref<SlotImagePanel>(panel_).useLiveFighter = 0;
  }
  // Returns the values queued since the last call and empties the label queue as well. A test that
  // needs the labels must copy them before calling this.
  std::vector<std::u16string> Values() {
    std::vector<std::u16string> out;
    GuestAddr text = AddrOf(panel_, &Widget::secondaryText);
    for (const Queued& q : QueuedOn(text)) out.push_back(q.text);
    ClearQueue(text);
    ClearQueue(AddrOf(panel_, &Widget::primaryText));
    return out;
  }
  std::u16string Title() {
    return stl::WString::Read(g(), M(panel_).items.first + uint32_t(offsetof(TextItem, text)));
  }
  SlotRecord& Saved() { return ProgressDataView(g()).tail.records[1]; }
  // The kind is stored as a byte, so -1 goes in as 0xFF, which the panel treats as an empty slot.
  void SetSavedKind(int8_t kind) { ProgressDataView(g()).tail.slotEntries[1] = uint8_t(kind); }

  GuestAddr panel_ = 0;
};

TEST_F(StatusTableTest, SavedRecordsShowFullGaugesAndTheLevelsNeed) {
  SetSavedKind(3);
  SlotRecord& r = Saved();
  // Both gauges start below their maximum, so 50/50 and 20/20 can only come from the panel showing
  // them full; the stored values would give 10/50 and 1/20.
  r.gaugeA = 10;
  r.gaugeAMax = 50;
  r.gaugeB = 1;
  r.gaugeBMax = 20;
  r.level = 199;
  r.experience = 600000u;
  // The unsigned field holds 65533 here, and the expected "-3" shows that the panel reads it as a
  // signed number.
  r.counter = uint16_t(-3);
  // The first number is stat plus bonusB, 5 + 2 = 7, and bonusA follows as the gain, giving "7+4".
  r.stats[0] = 5;
  r.bonusB[0] = 2;
  r.bonusA[0] = 4;
  SlotImagePanel::Draw(g(), panel_);
  auto v = Values();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(Title(), Named(2, 0, 3));
  EXPECT_EQ(v[0], u"199");
  EXPECT_EQ(v[1], u"50/50") << "the saved gauges full";
  EXPECT_EQ(v[2], u"20/20");
  EXPECT_EQ(v[3], u"7+4") << "base + extra, then the gain";
  EXPECT_EQ(v[9], u"-3");
  EXPECT_EQ(v[10], u"600000");
  EXPECT_EQ(v[11], u"33616");
  EXPECT_EQ(r.gaugeA, 10) << "the saved record is only read";

  r.level = 200;
  r.counter = 0;
  SlotImagePanel::Draw(g(), panel_);
  v = Values();
  EXPECT_EQ(v[9], u"-");
  EXPECT_EQ(v[11], u"MAX");

  SetSavedKind(90);  // beyond the names of the map: a damaged save
  SlotImagePanel::Draw(g(), panel_);
  EXPECT_EQ(Title(), u"");
  EXPECT_EQ(Values().size(), 12u);

  SetSavedKind(-1);
  SlotImagePanel::Draw(g(), panel_);
  EXPECT_TRUE(Values().empty()) << "an empty record draws nothing";
}

TEST_F(StatusTableTest, LiveFightersOfKindSevenShowKindTwosNameAndTheDefaultExtras) {
  auto& p = g().ref<SlotImagePanel>(panel_);
  p.useLiveFighter = 1;
  // The slot entry is filled before the first draw, so that draw can only come out empty because
  // of the handle.
  GameStateView(g()).slotEntries[1] = 7;
  SlotImagePanel::Draw(g(), panel_);
  EXPECT_TRUE(Values().empty()) << "no fighter behind the handle";

  GuestAddr fighter = Alloc(sizeof(GameObject)), record = Alloc(sizeof(FighterKindRecord));
  GuestAddr holder = Alloc(sizeof(HandleHolder));
  g().ref<HandleHolder>(holder).target = fighter;
  // The handle reaches the fighter in two hops, through the holder and its target.
  g().ref<Handle>(GameStateSlotHandle(1)).holder = holder;
  auto& o = g().ref<GameObject>(fighter);
  o.body.kind = 7;
  o.actor.descriptor = record;
  o.actor.level = 3;
  o.actor.gaugeA = 4;
  o.actor.gaugeAMax = 9;
  const uint8_t extras[6] = {8, 6, 4, 4, 6, 10};
  for (int i = 0; i < 6; ++i) {
    g().ref<FighterKindRecord>(record).baseStats[i] = int8_t(10 + i);
    // Each stat is the record's base plus its extra: stat 0 is 10 + 8 = 18 and must read "18+0",
    // so the extra counts in the first number and not as a gain.
    o.actor.stats[i] = uint8_t(10 + i + extras[i]);
  }
  SlotImagePanel::Draw(g(), panel_);
  auto v = Values();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(Title(), Named(2, 0, 2));
  EXPECT_EQ(v[1], u"4/9") << "live gauges as they are";
  for (int i = 0; i < 6; ++i) {
    std::string total = std::to_string(10 + i + extras[i]) + "+0";
    EXPECT_EQ(v[size_t(3 + i)], std::u16string(total.begin(), total.end())) << "stat " << i;
  }
  // The fighter is still linked here, so the empty slot entry alone must stop the drawing.
  GameStateView(g()).slotEntries[1] = -1;
  SlotImagePanel::Draw(g(), panel_);
  EXPECT_TRUE(Values().empty()) << "an empty slot draws nothing";
}

TEST_F(StatusTableTest, TheGapsFallBeforeRowsOneTwoFourTenAndEleven) {
  SetSavedKind(3);
  W(panel_).primaryText.scaleY = 1.0f;
  SlotImagePanel::Draw(g(), panel_);
  const auto labels = QueuedOn(AddrOf(panel_, &Widget::primaryText));
  Values();
  ASSERT_EQ(labels.size(), 13u);
  const float step = labels[3].y - labels[2].y;  // row 3 has no gap
  // With a step of zero the gap would be zero too, and every row would pass for one with a gap.
  ASSERT_GT(step, 0.0f);
  const float gap = step * kPanelAlphaValue;  // the image's gap fraction
  std::vector<int> gaps;  // the rows whose label is a step and a gap below the one before
  // Row 0 has no row before it, so twelve distances are checked. Five of them carry a gap, which
  // puts the last label twelve steps and five gaps below the first.
  for (int r = 1; r < 13; ++r) {
    const float advance = labels[size_t(r)].y - labels[size_t(r - 1)].y;
    if (std::abs(advance - (step + gap)) < 1e-3f) {
      gaps.push_back(r);
    } else {
      EXPECT_NEAR(advance, step, 1e-3f) << "row " << r << ": a step, or a step and a gap";
    }
  }
  EXPECT_EQ(gaps, (std::vector<int>{1, 2, 4, 10, 11}));
}

}  // namespace
}  // namespace qf::test
