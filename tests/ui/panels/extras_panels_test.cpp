/*
 * Exercises the sound test, the two pickers, the page counter and the extras lists in a guest
 * image, comparing sounds played, values stored and texts drawn. The fixture plants the words the
 * panels read and gives four classes tables of their own, so a test can call a step directly or go
 * through a virtual slot. The choices live in the shared player setup, except the page, which the
 * counter panel holds itself; what is available comes from bits in the progress record. Those bits
 * start clear, so a test unlocks what it needs before it builds the list that should show it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/extras_panels.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using Played = std::vector<uint32_t>;
using Texts = std::vector<std::u16string>;

class ExtrasPanelsTest : public LobbyPanelsTest {
 protected:
  ExtrasPanelsTest() {
    for (int16_t map : {26, 27, 28, 29, 30, 31}) PlantMap(0, map);
    for (int16_t map : {18, 19, 20, 21, 22}) PlantMap(1, map);
    for (int16_t map : {1, 2, 4}) PlantMap(2, map, kMapRoom);
    // Kind k is named by id k + 1 of map 1 (k + 1 below the map's room).
    for (uint32_t k = 0; k < 45; ++k) image().U16(kKindIdTable + 2 * k, uint16_t((k + 1) % 32));
    // The expected texts are spelled from these strings: "%d " puts kind 7 out as "8 " before its
    // name, and "|" turns up as a drawn text of its own beside a counter's numbers.
    image().WideString(extras::kLockedRowText, u"??");
    image().WideString(panel_values::kNumberBeforeName, u"%d ");
    image().WideString(extras::kCounterValueLine, u"|");
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(comp::kStartCompositeX, 2.0f);
    image().U32(extras::kVoiceCount, 5);
    // Each class starts from a copy of the menu's table, so the slots it does not replace still
    // lead to the menu's functions.
    for (GuestAddr table : {SoundTestPanel::kVTable, FighterPickerPanel::kVTable,
                            PageCounterPanel::kVTable, EntryPickerPanel::kVTable}) {
      for (uint32_t slot = 0; slot < SoundTestPanel::kTableSlots; ++slot) {
        image().U32(table + 4 * slot, g().u32(MenuWidget::kVTable + 4 * slot));
      }
      // The replaced slots get addresses of their own. This has to follow the copy, which would
      // overwrite them, and come before BindClasses.
      for (uint32_t slot :
           {Widget::kSlotPollAccept, Widget::kSlotHandleOtherInput, Widget::kSlotDrawRowValue,
            SoundTestPanel::kSlotDrawCounterValue, MenuWidget::kSlotDrawDescription}) {
        image().U32(table + 4 * slot, NextFakeAddress());
      }
    }
    BindClasses();
    ClearProgress();
  }
  void ClearProgress() {
    auto& p = ProgressDataView(g());
    p.kindBits[0] = 0;
    p.kindBits[1] = 0;
    p.bitsA = 0;
    p.bitsB = 0;
  }
  // The word is counted from kindBits[0], and a bit of 32 or more carries on into the next words:
  // Unlock(0, 44) sets bit 12 of word 1. Bits already set stay set, so unlocks add up within a
  // test.
  void Unlock(uint32_t word, uint32_t bit) {
    auto& w = (&ProgressDataView(g()).kindBits[0])[word + bit / 32];
    w = w | (1u << (bit % 32));
  }
  PlayerSetup& P() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  GuestAddr NewPanel(uint32_t size, GuestAddr table) {
    GuestAddr m = NewMenu(size);
    W(m).vtable = table;
    W(m).primaryText.shadow = 0;
    W(m).secondaryText.shadow = 0;
    return m;
  }
  // The first Drawn throws away what earlier calls queued, so the result holds the strings of this
  // one row.
  Texts DrawValue(GuestAddr m, int32_t position) {
    Drawn(m);
    GuestAddr row = Row();
    rex::CallVirtual<void>(g(), m, Widget::kSlotDrawRowValue, row, row + 16, position);
    return Drawn(m);
  }
  static bool Has(const Texts& t, std::u16string_view s) {
    for (const auto& x : t) {
      if (x == s) return true;
    }
    return false;
  }
};

TEST_F(ExtrasPanelsTest, SoundTestStepsWrapAndAlwaysSound) {
  GuestAddr m = NewPanel(sizeof(SoundTestPanel), SoundTestPanel::kVTable);
  BuildSoundTestList(g(), m);
  struct Case {
    int32_t row;
    int16_t before;
    uint32_t pressed;
    uint32_t voices;
    int16_t after;
    bool sound;
  };
  // Tracks run from 0 to 22 and voices from 0 to the count less one, so left from 0 lands on 22
  // or, with 5 voices, on 4. A step sounds even where the value cannot change, as with one voice.
  // A count of 0xFFFFFFFF, which is -1 as a signed number, takes 3 to 0.
  const Case cases[] = {
      {0, 22, kRight, 5, 0, true},        {0, 0, kLeft, 5, 22, true},
      {0, 5, kStickRight, 5, 6, true},    {0, 5, kLeft | kRight, 5, 6, true},  // right wins
      {1, 4, kRight, 5, 0, true},         {1, 0, kLeft, 5, 4, true},
      {1, 0, kLeft, 1, 0, true},          {1, 0, kRight, 1, 0, true},
      {1, 0, kLeft, 0, 0, true},  // no voices: stays 0, not -1
      {1, 3, kLeft, 0xFFFFFFFF, 0, true}, {0, 7, 0x01, 5, 7, false},
      {2, 7, kRight, 5, 7, false},
  };
  for (const Case& c : cases) {
    image().U32(extras::kVoiceCount, c.voices);
    // Row 1 edits the voice and the other rows are checked on the track, so row 2 with 7 before
    // and after shows that a row past the two leaves the track alone.
    auto& field = c.row == 1 ? P().soundTestVoice : P().soundTestTrack;
    P().soundTestTrack = 7;
    field = c.before;
    EXPECT_EQ(Side(&SoundTestPanel::HandleRowInput, m, c.row, c.pressed),
              c.sound ? Played{0} : Played{})
        << c.row << " " << c.before;
    EXPECT_EQ(field.get(), c.after) << c.row << " " << c.before << " N " << c.voices;
  }
  // Through the table: slot 17.
  P().soundTestTrack = 3;
  // The slot gets no row or buttons as arguments, so selectedIndex and the press must both be set
  // before the call.
  W(m).selectedIndex = 0;
  Press(m, kRight);
  rex::CallVirtual<void>(g(), m, Widget::kSlotHandleOtherInput);
  EXPECT_EQ(P().soundTestTrack.get(), 4);
}

TEST_F(ExtrasPanelsTest, PickersStepToAvailableValues) {
  GuestAddr fp = NewPanel(sizeof(FighterPickerPanel), FighterPickerPanel::kVTable);
  GuestAddr ep = NewPanel(sizeof(EntryPickerPanel), EntryPickerPanel::kVTable);
  // Nothing available: every value is tried, the stored one comes back, no sound.
  P().extrasKind = 10;
  // There are 45 kinds, so a search from 10 goes through 11 to 44 and then 0 to 10. It has to stop
  // after that one circle, or it would not return while nothing is available.
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kRight), Played{});
  EXPECT_EQ(P().extrasKind, 10);
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kLeft), Played{});
  EXPECT_EQ(P().extrasKind, 10);
  // Only kind 3: one press from either side lands on it.
  Unlock(0, 3);
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kRight), Played{0});
  EXPECT_EQ(P().extrasKind, 3);
  P().extrasKind = 10;
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kLeft), Played{0});
  EXPECT_EQ(P().extrasKind, 3);
  // Kinds 3 and 44: the steps wrap.
  Unlock(0, 44);
  // From 3 the left search passes 2, 1 and 0 and goes on at 44; the right press after it goes from
  // 44 to 0 and stops at 3.
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kLeft), Played{0});
  EXPECT_EQ(P().extrasKind, 44);
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 0, kRight), Played{0});
  EXPECT_EQ(P().extrasKind, 3);
  EXPECT_EQ(Side(&FighterPickerPanel::HandleRowInput, fp, 1, kRight), Played{});  // row 0 only
  // Entries are bits of word 2; 30 values.
  Unlock(2, 0);
  Unlock(2, 29);
  P().extrasEntry = 0;
  EXPECT_EQ(Side(&EntryPickerPanel::HandleRowInput, ep, 0, kLeft), Played{0});
  EXPECT_EQ(P().extrasEntry, 29);
  EXPECT_EQ(Side(&EntryPickerPanel::HandleRowInput, ep, 0, kRight), Played{0});
  EXPECT_EQ(P().extrasEntry, 0);
}

TEST_F(ExtrasPanelsTest, PageCounterWrapsAndAnEmptySetStaysAtPageZero) {
  GuestAddr m = NewPanel(sizeof(PageCounterPanel), PageCounterPanel::kVTable);
  // The numbers are the entry, 4, and the page count, 3. Pages run from 0 to 2, so left from 0
  // gives 2 and right from 2 gives 0.
  BuildPageCounterList(g(), m, 4, 3);
  auto& p = g().ref<PageCounterPanel>(m);
  EXPECT_EQ(Side(&PageCounterPanel::HandleRowInput, m, 0, kLeft), Played{0});
  EXPECT_EQ(p.page.get(), 2);
  EXPECT_EQ(Side(&PageCounterPanel::HandleRowInput, m, 0, kRight), Played{0});
  EXPECT_EQ(p.page.get(), 0);
  BuildPageCounterList(g(), m, 0, 0);
  EXPECT_EQ(Side(&PageCounterPanel::HandleRowInput, m, 0, kLeft), Played{0});
  EXPECT_EQ(p.page.get(), 0);
  EXPECT_EQ(Side(&PageCounterPanel::HandleRowInput, m, 0, kRight), Played{0});
  EXPECT_EQ(p.page.get(), 0);
  Texts drawn = DrawValue(m, 0);
  EXPECT_TRUE(Has(drawn, u"|"));
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), u"0"), 1) << "page 0 + 1 of 0 shows 1 / 0";
  EXPECT_TRUE(Has(drawn, u"1"));
}

// The sound list's decide marks the byte its owner plays from and keeps the list open, so that
// its back can still leave it.
TEST_F(ExtrasPanelsTest, ThePageCounterRecordsADecideAndStaysOpen) {
  GuestAddr m = NewPanel(sizeof(PageCounterPanel), PageCounterPanel::kVTable);
  BuildPageCounterList(g(), m, 4, 3);
  W(m).acceptMask = 0x1000;
  Press(m, kA);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), m, Widget::kSlotPollAccept), 1u);
  EXPECT_EQ(W(m).closedByAccept, 1);
  // A pending state equal to the current one means that no change was asked for, so the panel goes
  // on running after the decide.
  EXPECT_EQ(W(m).state.pending, W(m).state.current);
}

TEST_F(ExtrasPanelsTest, MainAndExtrasListsGreyWhatProgressHasNotOpened) {
  GuestAddr main = NewMenu();
  BuildExtrasMainList(g(), main);
  auto items = Items(main);
  ASSERT_EQ(items.size(), 5u);
  for (int32_t r = 0; r < 5; ++r) {
    // Rows 0 and 4 have no gate. Rows 1 to 3 wait for progress and until then show the locked text
    // in place of both their text and their help.
    bool open = r == 0 || r == 4;
    EXPECT_EQ(items[size_t(r)].kind, open ? kTextItemSelectable : kTextItemGreyed) << r;
    EXPECT_EQ(items[size_t(r)].align, kTextItemCentre) << r;
    EXPECT_EQ(items[size_t(r)].text, open ? Named(0, 26, r) : u"??") << r;
    EXPECT_EQ(items[size_t(r)].help, open ? Named(1, 18, r) : u"??") << r;
  }
  GuestAddr extras = NewMenu();
  BuildExtrasList(g(), extras);
  for (const auto& it : Items(extras)) {
    EXPECT_EQ(it.kind, kTextItemGreyed);
    EXPECT_EQ(it.align, kTextItemCentre);
    EXPECT_EQ(it.text, u"??");
  }
  EXPECT_EQ(Items(extras).size(), 7u);
  // Each gate by its own set.
  Unlock(0, 40);  // a kind
  Unlock(2, 5);   // an entry
  Unlock(4, 6);   // extra 6
  // Rows take their kind and text during the build, so new menus are needed after the unlocks.
  // Kind 40 is bit 8 of the second kind word, so the gate for kinds has to look past the first
  // word.
  GuestAddr main2 = NewMenu(), extras2 = NewMenu();
  BuildExtrasMainList(g(), main2);
  BuildExtrasList(g(), extras2);
  for (const auto& it : Items(main2)) EXPECT_EQ(it.kind, kTextItemSelectable);
  auto e = Items(extras2);
  EXPECT_EQ(e[6].kind, kTextItemSelectable);
  EXPECT_EQ(e[6].align, kTextItemLeft);
  EXPECT_EQ(e[6].text, Named(0, 30, 6));
  EXPECT_EQ(e[5].kind, kTextItemGreyed);
}

TEST_F(ExtrasPanelsTest, FighterPickerBuildMovesTheChoiceAndShowsMarkersForTwoOrMore) {
  GuestAddr m = NewPanel(sizeof(FighterPickerPanel), FighterPickerPanel::kVTable);
  auto& p = g().ref<FighterPickerPanel>(m);
  // No kind: count 0, the start width, the choice kept.
  P().extrasKind = 40;
  BuildFighterPickerList(g(), m);
  EXPECT_EQ(p.availableCount.get(), 0u);
  EXPECT_EQ(float(p.valueWidth), g().f32(addr::kCoordLow));
  EXPECT_EQ(P().extrasKind, 40);
  // One kind (7): the search goes up from 40 and wraps.
  Unlock(0, 7);
  GuestAddr m2 = NewPanel(sizeof(FighterPickerPanel), FighterPickerPanel::kVTable);
  BuildFighterPickerList(g(), m2);
  auto& p2 = g().ref<FighterPickerPanel>(m2);
  EXPECT_EQ(p2.availableCount.get(), 1u);
  // From 40 the search tries 41 to 44, then 0 up to 7.
  EXPECT_EQ(P().extrasKind, 7);
  float lh = GetScaledTextLineHeight(g(), m2);
  // Kind 7 is named by id 8, and the width is that name's plus two line heights. The expected
  // value is formed with the same multiply-add, because rounding the product separately could
  // change the last bit and fail an exact comparison.
  EXPECT_EQ(float(p2.valueWidth), rex::ppc::MulAddS(lh, 2.0f, WidthOf(m2, Named(2, 1, 8))));
  EXPECT_GE(float(M(m2).valueColumnWidth), float(p2.valueWidth));
  auto items = Items(m2);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, Named(0, 28, 0));
  EXPECT_EQ(items[0].help, Named(1, 20, 0));
  EXPECT_EQ(items[0].align, kTextItemLeft);
  // The number is the kind + 1, the name by the kind id table; one kind: no markers.
  Texts drawn = DrawValue(m2, 0);
  EXPECT_EQ(drawn, (Texts{u"8 " + Named(2, 1, 8)}));
  EXPECT_EQ(DrawValue(m2, 1), Texts{});
  Unlock(0, 9);
  GuestAddr m3 = NewPanel(sizeof(FighterPickerPanel), FighterPickerPanel::kVTable);
  BuildFighterPickerList(g(), m3);
  drawn = DrawValue(m3, 0);
  EXPECT_TRUE(Has(drawn, u"<") && Has(drawn, u">"));
}

TEST_F(ExtrasPanelsTest, PageCounterBuiltTwiceKeepsOneRow) {
  GuestAddr m = NewPanel(sizeof(PageCounterPanel), PageCounterPanel::kVTable);
  BuildPageCounterList(g(), m, 0, 0);
  auto& p = g().ref<PageCounterPanel>(m);
  // A page left from an earlier set must not survive the rebuild: 5 would lie past the end of the
  // new set's 4 pages.
  p.page = 5;
  BuildPageCounterList(g(), m, 12, 4);
  auto items = Items(m);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, Named(0, 31, 0));
  EXPECT_EQ(items[0].help, u"");
  EXPECT_EQ(p.entry.get(), 12);
  EXPECT_EQ(p.count.get(), 4);
  EXPECT_EQ(p.page.get(), 0);
  EXPECT_EQ(Ids(m).size(), 1u);
}

TEST_F(ExtrasPanelsTest, SoundTestCounterDecideAndDescription) {
  GuestAddr m = NewPanel(sizeof(SoundTestPanel), SoundTestPanel::kVTable);
  BuildSoundTestList(g(), m);
  ASSERT_EQ(Items(m).size(), 2u);
  P().soundTestTrack = 4;
  P().soundTestVoice = 1;
  // The counter through slot 27: the value line, current and total.
  EXPECT_EQ(DrawValue(m, 0), (Texts{u"|", u"<", u">", u"5", u"23"}));
  EXPECT_EQ(DrawValue(m, 1), (Texts{u"|", u"<", u">", u"2", u"5"}));
  // A decide marks the byte and keeps the panel active.
  W(m).acceptMask = 0x1000;
  Press(m, kA);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), m, Widget::kSlotPollAccept), 1u);
  EXPECT_EQ(W(m).closedByAccept, 1);
  EXPECT_EQ(W(m).state.pending, W(m).state.current);
  // Row 0's description: its help and the track's name.
  W(m).selectedIndex = 0;
  Drawn(m);
  rex::CallVirtual<void>(g(), m, Widget::kSlotDrawActiveHook2);
  // The track's name is read by the stored number, id 4, without the + 1 that the counter adds for
  // display.
  EXPECT_EQ(Drawn(m), (Texts{Named(1, 19, 0), Named(2, 4, 4)}));
}

}  // namespace
}  // namespace qf::test
