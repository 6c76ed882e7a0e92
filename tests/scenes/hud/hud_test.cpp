/*
 * Tests the HUD's state machine, its menus and pages, and the developer pages' input handling,
 * against objects laid out in guest memory. The state tests build a HUD for a game mode, put it in
 * a state with Enter, set a page's selection and close flags by hand, then check what Step
 * returns, which state is pending and what was recorded. Sounds and the calls made on the text
 * boxes and the sprite pair accumulate, so they are cleared before an exact comparison. Where a
 * HUD is reused, ClearDecisions keeps one case's choice from reaching the next.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/main_loop/display_flags.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "tests/scenes/hud/hud_fixture.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "ui/menus/menu_constants.h"
#include "ui/panels/menu_entry_tests.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// --- the cell menus --------------------------------------------------------------------------

TEST_F(HudTest, CellMenusFreeOnlyGrownStepListsOnceAndTheirStorageOnlyOnBitZero) {
  // One row per menu class, so both classes run through the same body. `firstCell` is the byte
  // offset of the sprite array within the menu, and `table` the vtable address the constructor
  // must leave behind.
  struct Case {
    const char* name;
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    GuestAddr (*destroy)(rex::Guest, GuestAddr, uint32_t);
    uint32_t size, cells, firstCell;
    GuestAddr table;
  };
  // clang-format off
  const Case cases[] = {
      {"four", &FourSpriteMenuWidget::Construct, &FourSpriteMenuWidget::Destroy, sizeof(FourSpriteMenuWidget), 4, offsetof(FourSpriteMenuWidget, sprites),
       FourSpriteMenuWidget::kVTable},
      {"six", &SixSpriteMenuWidget::Construct, &SixSpriteMenuWidget::Destroy, sizeof(SixSpriteMenuWidget), 6, offsetof(SixSpriteMenuWidget, sprites),
       SixSpriteMenuWidget::kVTable},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t flags : {0u, 1u}) {
      for (bool grow : {false, true}) {
        GuestAddr menu = crt::OperatorNew(g(), c.size);
        // The block is filled with a non-zero pattern first, so a field the constructor forgets
        // cannot pass the zero checks below.
        std::memset(g().host(menu), 0xA5, c.size);
        EXPECT_EQ(c.construct(g(), menu), menu);
        EXPECT_EQ(uint32_t(W(menu).vtable), c.table);
        std::vector<GuestAddr> cells;
        for (uint32_t i = 0; i < c.cells; ++i) {
          GuestAddr cell = menu + c.firstCell + i * uint32_t(sizeof(StatefulSprite));
          const StatefulSprite& s = g().ref<StatefulSprite>(cell);
          EXPECT_EQ(uint32_t(s.steps.first), 0u);
          EXPECT_EQ(uint32_t(s.steps.last), 0u);
          EXPECT_EQ(int16_t(s.state.current), 0);
          cells.push_back(cell);
        }
        GuestAddr grown = 0;
        // Only cell 1 gets a list: 16 bytes of storage with `last` halfway, so it has both used
        // and spare room. The other cells stay empty and must cause no free.
        if (grow) {
          grown = crt::OperatorNew(g(), 16);
          auto& s = g().ref<StatefulSprite>(cells[1]);
          s.steps.first = grown;
          s.steps.last = grown + 8;
          s.steps.end = grown + 16;
        }
        // Counted after both allocations, so the difference taken below is exactly the number of
        // blocks Destroy released.
        size_t live = heap().live_blocks();
        EXPECT_EQ(c.destroy(g(), menu, flags), menu);
        // One block for the grown list plus one for the menu itself if bit 0 is set: grown with
        // flags 1 gives 2, not grown with flags 0 gives 0.
        size_t expected = (grow ? 1u : 0u) + flags;
        EXPECT_EQ(live - heap().live_blocks(), expected);
        // The cells can be read back only when the menu's storage was kept; with flags 1 they were
        // freed along with it. The cleared pointers ensure that a second destruction would find no
        // list to free.
        if (!flags) {
          for (GuestAddr cell : cells) {
            EXPECT_EQ(uint32_t(g().ref<StatefulSprite>(cell).steps.first), 0u);
            EXPECT_EQ(uint32_t(g().ref<StatefulSprite>(cell).steps.end), 0u);
          }
        }
      }
    }
  }
}

// The panel is put together from its two parts, the base widget and the title text, before the
// live count is taken. Since `flags` is 0 or 1, it also serves as the expected number of freed
// blocks.
TEST_F(HudTest, TheTextPanelsDeletingDestructorFreesOnlyOnBitZero) {
  for (uint32_t flags : {0u, 1u}) {
    GuestAddr panel = crt::OperatorNew(g(), sizeof(LocalRankingPanel));
    Widget::Construct(g(), panel);
    TextObjectConstruct(g(), AddrOf(panel, &LocalRankingPanel::title));
    size_t live = heap().live_blocks();
    EXPECT_EQ(LocalRankingPanel::DeletingDestructor(g(), panel, flags), panel);
    EXPECT_EQ(live - heap().live_blocks(), flags);
  }
}

// --- construction ----------------------------------------------------------------------------

TEST_F(HudTest, ConstructionBuildsAnInactiveHudWhoseModeZeroExtrasFollowTheGameMode) {
  // Mode 2 stands for the modes without the extras, so both outcomes of the conditional checks
  // below are exercised.
  for (uint8_t mode : {0, 2}) {
    SCOPED_TRACE(int(mode));
    // Bits are set beforehand so that the zero check after Build proves that construction clears
    // the word.
    g().set_u16(kDisplayFlagsWord, 0x7);
    Build(mode);
    const Hud& h = H();
    EXPECT_EQ(g().u16(kDisplayFlagsWord), 0u);
    EXPECT_EQ(h.active, 0);
    EXPECT_EQ(uint32_t(h.result), 0u);
    EXPECT_EQ(int16_t(h.state.current), 0);
    EXPECT_EQ(h.state.first, 1);
    EXPECT_EQ(uint32_t(h.stateAfterFade), 0u);
    EXPECT_EQ(h.ownerPad, 0);
    for (uint32_t i = 0; i < Hud::kPads; ++i) {
      // The first four listeners must be linked into a list; any further ones stay unlinked, and
      // their member index is not checked.
      EXPECT_EQ(uint32_t(h.padListeners[i].node.list) != 0, i < 4) << i;
      if (i < 4) {
        EXPECT_EQ(h.padListeners[i].memberIndex, int8_t(i));
      }
    }
    for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
      EXPECT_EQ(h.padPanelsA[i].menu.widget.input.memberIndex, int8_t(i));
      EXPECT_EQ(h.padPanelsB[i].menu.widget.input.memberIndex, int8_t(i));
      EXPECT_EQ(uint32_t(h.padPanelsA[i].menu.widget.acceptMask), 0x1000u);
      EXPECT_EQ(uint32_t(h.padPanelsA[i].menu.widget.altBackMask), 0u);
    }
    for (const Widget* w : {&h.topMenu.widget, &h.state7Menu.widget, &h.state23Menu.widget,
                            &h.state29Panel.widget, &h.state27Panel.menu.widget}) {
      EXPECT_EQ(uint32_t(w->acceptMask), 0x1000u);
    }
    // The four panels point at the one set of help boxes stored inside the HUD itself, so those
    // pointers are good only as long as the HUD stays at its address.
    GuestAddr boxes = Member(offsetof(Hud, helpBoxes));
    EXPECT_EQ(uint32_t(h.state12Panel.framed.textBoxList), boxes);
    EXPECT_EQ(uint32_t(h.state13Panel.framed.textBoxList), boxes);
    EXPECT_EQ(uint32_t(h.state14Panel.framed.textBoxList), boxes);
    EXPECT_EQ(uint32_t(h.state15Panel.framed.textBoxList), boxes);
    EXPECT_EQ(uint32_t(h.state15Panel.framed.menu.widget.vtable), TextOnlyMenuWidget::kVTable);
    // The player boxes are set up (live data) in mode 0 only; so is page 3's first slot.
    EXPECT_EQ(h.playerBoxes[0].useLiveFighter, mode == 0 ? 1 : 0);
    EXPECT_EQ(h.playerBoxes[1].useLiveFighter, mode == 0 ? 1 : 0);
    EXPECT_EQ(uint32_t(h.debugPages.fighterEdit.fighterSlot), mode == 0 ? 1u : 0u);
    for (uint32_t k = 0; k < kDebugPageCount; ++k) {
      // Page k is found through its entry in the offset table, and its vtable through entry k of
      // the class table, so the two tables must list the pages in the same order.
      const auto& p = g().ref<DebugPage>(Member(offsetof(Hud, debugPages)) + kDebugPageOffsets[k]);
      EXPECT_EQ(uint32_t(p.owner), hud_);
      EXPECT_EQ(int16_t(p.cursor), 0);
      EXPECT_EQ(uint32_t(p.vtable), rex::ClassTableAddress(g(), kDebugPageClasses[k]));
    }
    EXPECT_EQ(h.debugPages.switches.markA, 0);
    EXPECT_EQ(uint32_t(h.debugPages.fighterStatus.statusView), 0u);
  }
}

// --- update, show and hide -------------------------------------------------------------------

TEST_F(HudTest, AnInactiveHudDoesNothingAndShowRestartsOnlyAnInactiveOne) {
  Build();
  // Marker values: an update that did any work on an inactive HUD could disturb them. The notice,
  // for one, is cleared by the first active update further down.
  H().sessionNotice = 1;
  H().callbackSlot.count = 5;
  Hud::Update(g(), hud_);
  EXPECT_EQ(H().sessionNotice, 1);
  EXPECT_EQ(H().state.first, 1);
  EXPECT_EQ(int32_t(H().callbackSlot.count), 5);

  // The first update after Show steps state 0 and state 1 in one call.
  Hud::Show(g(), hud_);
  Hud::Update(g(), hud_);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(H().sessionNotice, 0);

  // The HUD is still active here. A Show that restarted it would move it away from state 5.
  H().state.current = 5;
  H().state.pending = 5;
  Hud::Show(g(), hud_);
  EXPECT_EQ(Current(), 5);

  // The last argument chooses whether the state is reset. With 0 the HUD only becomes inactive and
  // stays in state 5; with 1 it also returns to state 0 with its first-step flag set.
  Hud::Hide(g(), hud_, 0);
  EXPECT_EQ(H().active, 0);
  EXPECT_EQ(Current(), 5);
  g().set_u16(kDisplayFlagsWord, 0);
  Hud::Hide(g(), hud_, 1);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(H().state.first, 1);
  // The word was zeroed just before the second Hide, so this two-bit field was written by that
  // call. A word of 0x4, for example, gives (4 >> 1) & 3 = 2.
  EXPECT_EQ((g().u16(kDisplayFlagsWord) >> 1) & 3, 2u);
}

// Follows one whole pause: 1 in play, 2 waiting for the world to pause, 3 opening, 5 the top menu,
// 4 fading out, then 1 again. IsInPlayState is 1 only at the start of this path and is already 0
// in state 2.
TEST_F(HudTest, StartPausesDimsAndOpensTheTopMenuAndClosingWaitsForTheFader) {
  Build(1);
  Hud::Show(g(), hud_);
  Frame();
  ASSERT_EQ(Current(), 1);
  EXPECT_EQ(Hud::IsInPlayState(g(), hud_), 1);
  Press(2, kStart);
  Frame();
  Press(2, 0);
  EXPECT_EQ(Current(), 2);
  // The pad that pressed Start becomes the operating pad.
  EXPECT_EQ(H().ownerPad, 2);
  EXPECT_EQ(Hud::IsInPlayState(g(), hud_), 0);
  // State 2 waits as long as the game world has not paused.
  Frame();
  Frame();
  EXPECT_EQ(Current(), 2);
  EXPECT_TRUE(Sounds().empty());
  // In the frame the pause is reported, state 3 runs too; the top menu opens next frame.
  g().set_u16(kDisplayFlagsWord, 1);
  Frame();
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{68});
  EXPECT_EQ(Pending(), 5);
  Frame();
  EXPECT_EQ(Current(), 5);
  // State 3 clears the boxes (whose first step is their reset), the top menu opens them.
  EXPECT_EQ(Slots(boxes_),
            (std::vector<uint32_t>{UiTextBoxList::kSlotHideAll, UiTextBoxList::kSlotOpenAll}));
  EXPECT_EQ(Slots(pair_), std::vector<uint32_t>{UiSpritePair::kSlotRequestState2});

  // Back out of the top menu: state 4 in the same step, play resumes once fader 0 is clear.
  ClearSounds();
  pair_.clear();
  boxes_.clear();
  H().state.previous = 5;
  Page(offsetof(Hud, topMenu)).closedByBack = 1;
  // The first step returns 0 after handling the back flag; the next one runs state 4 and returns
  // 1.
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{68});
  EXPECT_EQ(Slots(pair_), std::vector<uint32_t>{UiSpritePair::kSlotForceState5});
  EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{UiTextBoxList::kSlotCloseAll});
  int frames = 0;
  // The limit of 40 ends the loop if the fader never clears, in which case the check for state 1
  // fails instead of the test hanging. The bounds of 12 and 16 then hold the real length of the
  // fade.
  while (Current() == 4 && frames < 40) {
    EXPECT_EQ(Hud::IsInPlayState(g(), hud_), 0);
    Frame();
    ++frames;
  }
  EXPECT_EQ(Current(), 1);
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 16);
}

TEST_F(HudTest, StartIsIgnoredWhileTheSessionIsInStateSixAndALowerSlotWins) {
  Build();
  Hud::Show(g(), hud_);
  // With the session in state 6 the press must leave the HUD in play; state 3 below lets it
  // through.
  SessionState(6);
  Press(1, kStart);
  Frame();
  EXPECT_EQ(Current(), 1);
  SessionState(3);
  // Pad 1 was never released, so two players are asking at once. Slot 0 is looked at first and it
  // plays with pad 3, so pad 3 wins although its number is higher.
  Players().pads[0] = 3;  // slot 0 plays with pad 3, slot 1 with pad 1
  Press(3, kStart);
  Frame();
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(H().ownerPad, 3);
}

// --- the top menu ------------------------------------------------------------------------------

TEST_F(HudTest, TheTopMenuRoutesEachItemOfEveryModeAndResumesWithoutNotifying) {
  // The rows of the item table, written apart: targets by position per mode (-1: resume).
  struct Case {
    uint8_t mode;
    std::vector<int16_t> targets;
  };
  const Case cases[] = {
      {0, {-1, 6, 10, 23, 26, 27}},        {1, {-1, 6, 10, 23, 26, 28, 27}},
      {2, {-1, 6, 7, 10, 23, 26, 28, 27}}, {3, {-1, 6, 10, 23, 26, 27}},
      {4, {-1, 6, 10, 23, 26, 28, 27}},
  };
  for (const Case& c : cases) {
    // Each mode needs its own HUD, because the same position can mean different items: position 2
    // leads to state 10 in mode 1 but to state 7 in mode 2.
    Build(c.mode);
    for (size_t pos = 0; pos < c.targets.size(); ++pos) {
      SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " position " << pos);
      Enter(5, 7);
      ClearSounds();
      boxes_.clear();
      pair_.clear();
      Widget& top = Page(offsetof(Hud, topMenu));
      top.selectedIndex = int32_t(pos);
      top.closedByAccept = 1;
      EXPECT_EQ(Step(), 0u);
      int16_t target = c.targets[pos];
      // Resuming heads for state 4 with state 1 to follow the fade, and at this point nothing has
      // been called on the text boxes. The other items add to the boxes and go straight to their
      // state.
      if (target < 0) {
        EXPECT_EQ(Sounds(), std::vector<uint32_t>{68});
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(Pending(), 4);
        EXPECT_EQ(uint32_t(H().stateAfterFade), 1u);
      } else {
        EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
        EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{UiTextBoxList::kSlotAdd});
        EXPECT_EQ(Pending(), target);
        // Only states 27 and 28 force the sprite pair to state 5; for the other targets it must be
        // left alone.
        bool hides = target == 27 || target == 28;
        EXPECT_EQ(Slots(pair_), hides ? std::vector<uint32_t>{UiSpritePair::kSlotForceState5}
                                      : std::vector<uint32_t>{});
      }
      ClearDecisions(offsetof(Hud, topMenu));
    }
  }
}

// Checks the entry predicates against the item counts of the modes. Each position may satisfy at
// most one predicate, so the sum over the positions is the number of items present.
TEST_F(HudTest, TheItemTableAgreesWithTheEntryTests) {
  // Entry k of the tests is the item leading to these states, in the table's order.
  GuestAddr menu = NewMenu();
  for (uint8_t mode : {0, 1, 2, 3, 7}) {
    State().gameMode = mode;
    int present = 0;
    // Eight positions are tried in every mode, the length of the longest menu. In mode 0 the total
    // of 6 therefore means that exactly two positions match no entry.
    for (int32_t pos = 0; pos < 8; ++pos) {
      W(menu).selectedIndex = pos;
      int hits = MenuEntry0Selected(g(), menu) + MenuEntry1Selected(g(), menu) +
                 MenuEntry2Selected(g(), menu) + MenuEntry3Selected(g(), menu) +
                 MenuEntry4Selected(g(), menu) + MenuEntry5Selected(g(), menu) +
                 MenuEntry6Selected(g(), menu) + MenuEntry7Selected(g(), menu);
      EXPECT_LE(hits, 1);
      present += hits;
    }
    // The counts equal the row lengths in the routing test: 8 for mode 2, 6 for modes 0 and 3, 7
    // for mode 1. Mode 7 has no row there and is expected to have 7 items too.
    EXPECT_EQ(present, mode == 2 ? 8 : (mode == 0 || mode == 3) ? 6 : 7);
  }
}

TEST_F(HudTest, TheSessionNoticeShowsWhileNoOtherConsoleIsInTheSession) {
  Build();
  Enter(5, 3);
  EXPECT_EQ(H().sessionNotice, 0);  // no session service
  SessionState(3);
  // Two reads: the global holds the service object's address, and the object's first word is its
  // function table. Entries are 4 bytes wide, hence the 4 * index when a fake is installed.
  GuestAddr table = g().u32(g().u32(kSessionService));
  int32_t entries = 1;
  GuestAddr count = NextFakeAddress();
  // The count is captured by reference, so changing `entries` later alters what the service
  // reports without installing a new fake.
  Fake(count, [&entries](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(entries)); });
  g().set_u32(table + 4 * xsession::kServiceMemberCount, count);
  GuestAddr member = NextFakeAddress();
  Fake(member, [](rex::Guest t) { t.ctx.r3.u64 = 0; });  // no entry of this console
  g().set_u32(table + 4 * xsession::kServiceMemberByIndex, member);
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(H().sessionNotice, 0);  // another console's entry
  entries = 0;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(H().sessionNotice, 1);
  // The next update clears it before the step sets it again.
  H().active = 1;
  entries = 1;
  Hud::Update(g(), hud_);
  EXPECT_EQ(H().sessionNotice, 0);
}

// --- the pages ---------------------------------------------------------------------------------

TEST_F(HudTest, APageClosedWithExtraBackEndsTheMenuFromAnyDepth) {
  // Mode 2 is the one whose top menu offers state 7, the parent of state 8 in these rows.
  Build(2);
  const struct {
    int16_t state, previous;
    size_t page;
  } cases[] = {{7, 5, offsetof(Hud, state7Menu)},     {8, 7, offsetof(Hud, state8Panel)},
               {19, 10, offsetof(Hud, state19Menu)},  {21, 19, offsetof(Hud, state21Panel)},
               {12, 11, offsetof(Hud, state12Panel)}, {24, 23, offsetof(Hud, state24Panel)},
               {26, 5, offsetof(Hud, state26Panel)},  {27, 5, offsetof(Hud, state27Panel)},
               {29, 23, offsetof(Hud, state29Panel)}, {6, 5, offsetof(Hud, state6Panel)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Enter(c.state, c.previous);
    Widget& w = Page(c.page);
    w.closedByBack = 1;
    w.closedByAltBack = 1;
    // Zeroed for each row, so the 1 expected below must come from this step and not from the row
    // before.
    H().stateAfterFade = 0;
    EXPECT_EQ(Step(), 0u);
    // The previous state does not matter: state 21, entered from 19, goes to the closing state 4
    // just as state 6, entered from 5, does.
    EXPECT_EQ(Pending(), 4);
    EXPECT_EQ(uint32_t(H().stateAfterFade), 1u);
    ClearDecisions(c.page);
  }
  // Without extra back the page goes back one level.
  Enter(8, 7);
  Page(offsetof(Hud, state8Panel)).closedByBack = 1;
  ClearSounds();
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Pending(), 7);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
}

// State 29 has no fixed parent. It is left for the recorded previous state, so entering it from 25
// must lead back to 25 and not to 23.
TEST_F(HudTest, TheMessagePageReturnsToWhicheverStateOpenedIt) {
  Build();
  for (int16_t from : {23, 25}) {
    Enter(29, from);
    Widget& w = Page(offsetof(Hud, state29Panel));
    w.closedByAccept = 1;
    ClearSounds();
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Pending(), from);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
    ClearDecisions(offsetof(Hud, state29Panel));
  }
}

TEST_F(HudTest, TheChoiceListsRouteByIndexAndSignIn) {
  Build(2);
  Enter(7, 5);
  Widget& w7 = Page(offsetof(Hud, state7Menu));
  w7.selectedIndex = 1;
  w7.closedByAccept = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Pending(), 9);
  ClearDecisions(offsetof(Hud, state7Menu));
  // Item 1 of state 23 leads to 29 without a signed-in pad.
  Enter(23, 5);
  Widget& w23 = Page(offsetof(Hud, state23Menu));
  w23.selectedIndex = 1;
  w23.closedByAccept = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Pending(), 29);
  ClearDecisions(offsetof(Hud, state23Menu));
  Enter(23, 5);
  // Nothing about the pads has changed since the case above, so the sign-in condition does not
  // hold back item 0.
  w23.selectedIndex = 0;
  w23.closedByAccept = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Pending(), 24);
}

TEST_F(HudTest, TheFirstNoticeChoiceEndsTheStageWithAResultThatShowAndHideKeep) {
  Build();
  Hud::Show(g(), hud_);
  Enter(27, 5);
  Widget& w = Page(offsetof(Hud, state27Panel));
  w.selectedIndex = 0;
  w.closedByAccept = 1;
  ClearSounds();
  // The sound and the hiding of the boxes come with the choice itself; the result is checked after
  // the next step, once state 31 is current.
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{1});
  EXPECT_EQ(Slots(boxes_), std::vector<uint32_t>{UiTextBoxList::kSlotHideAll});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Current(), 31);
  EXPECT_EQ(uint32_t(H().result), 2u);
  // Even a Hide that resets the state must keep the result, as must the Show after it; otherwise
  // the outcome would be lost before it could be read.
  Hud::Hide(g(), hud_, 1);
  Hud::Show(g(), hud_);
  EXPECT_EQ(uint32_t(H().result), 2u);
  // The other choice goes back to the top menu, with the back sound.
  ClearDecisions(offsetof(Hud, state27Panel));
  Enter(27, 5);
  w.selectedIndex = 1;
  w.closedByAccept = 1;
  ClearSounds();
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
}

TEST_F(HudTest, PerPadPagesLineUpTheConnectedPadsAndCloseWithThem) {
  Build();
  H().ownerPad = 0;
  const float width = W(Member(offsetof(Hud, padPanelsA))).width;
  // Pads 0 and 2 are connected, leaving a gap at 1, so the layout has to go by the number of shown
  // pages and not by pad number.
  for (uint32_t pad = 0; pad < 4; ++pad)
    g().set_u32(kPadStatusWords + 4 * pad, pad == 0 || pad == 2);
  Enter(17, 16);
  float step = width + kPadPageGap;
  // With two pages shown, the first stands step * kShadeFactor left of the centre and the second
  // one full step to its right. Page 2 thus takes the second place in the row, not the third.
  float x = kPadRowCentreX - step * kShadeFactor * 1.0f;
  EXPECT_FLOAT_EQ(float(H().padPanelsA[0].menu.widget.position.x), x);
  EXPECT_FLOAT_EQ(float(H().padPanelsA[2].menu.widget.position.x), x + step);
  // Pages 1 and 3 are hidden; closing the two shown ones returns to 16.
  for (uint32_t i : {1u, 3u}) H().padPanelsA[i].menu.widget.closedFlag = 1;
  // One closed page is not enough: 17 stays pending until page 2 is closed as well.
  H().padPanelsA[0].menu.widget.closedByBack = 1;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Pending(), 17);
  H().padPanelsA[2].menu.widget.closedByBack = 1;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Pending(), 16);

  // No pad: every page hidden, back to 16 on the next frame.
  for (uint32_t pad = 0; pad < 4; ++pad) g().set_u32(kPadStatusWords + 4 * pad, 0);
  for (uint32_t i = 0; i < 4; ++i) {
    // State 18 uses the second set of panels. Their close flags are cleared first so that the
    // return to 16 comes from the missing pads alone.
    Widget& w = H().padPanelsB[i].menu.widget;
    w.closedByAccept = w.closedByBack = w.closedByAltBack = 0;
    w.closedFlag = 0;
  }
  Enter(18, 16);
  H().active = 1;
  for (uint32_t i = 0; i < 4; ++i) Hud::Update(g(), hud_);  // the pages settle hidden
  EXPECT_EQ(Current(), 16);
}

// --- the developer pages' gates ------------------------------------------------------------------

TEST_F(HudTest, TheGatesRequestTheirStatesOnNewPressesOnly) {
  Build();
  // The table is filled with 100 + index, so the pending state tells which entry was used: 110
  // means entry 10.
  for (uint32_t i = 0; i < kDebugPageCycleEntries; ++i) {
    image().U16(kDebugPageCycle + 2 * i, uint16_t(100 + i));
  }
  GuestAddr page = Member(offsetof(Hud, debugPages));
  H().ownerPad = 1;
  struct Case {
    int16_t state;
    uint32_t pressed, held;
    uint32_t slot;
    uint32_t result;
    int16_t pending;  // -1: unchanged
  };
  // The cycle rows fit a position of state - 33 in a ring of 11 entries. Forward (0x80000) from 42
  // is position 9 + 1, entry 10, giving 110; from 43 it wraps to entry 0, giving 100. Back
  // (0x40000) from 33 wraps to entry 10, and from 34 it reaches entry 0. A gate returns 0 when it
  // has requested a state and 1 when it has not.
  const Case cases[] = {
      {42, 0x80000, 0, DebugPage::kSlotGateB, 0, 110},
      {43, 0x80000, 0, DebugPage::kSlotGateB, 0, 100},
      {44, 0x80000, 0, DebugPage::kSlotGateB, 0, 100},
      {33, 0x40000, 0, DebugPage::kSlotGateB, 0, 110},
      {34, 0x40000, 0, DebugPage::kSlotGateB, 0, 100},
      {40, 0xC0000, 0, DebugPage::kSlotGateB, 0, 108},  // forward wins
      {40, 0, 0xC0000, DebugPage::kSlotGateB, 1, -1},   // held only
      {40, kStart, 0, DebugPage::kSlotGateA, 0, 5},
      {40, 0, kStart, DebugPage::kSlotGateA, 1, -1},
      {40, 0x100000, 0, DebugPage::kSlotGateC, 0, 44},
      {40, 0, 0x100000, DebugPage::kSlotGateC, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << std::hex << c.pressed);
    H().state.current = c.state;
    // No row expects -1 as a requested state, so a gate that leaves it alone can be told from one
    // that made a request.
    H().state.pending = -1;
    // Listener 1 is written because `ownerPad` is 1; the gates read the operating pad's input.
    H().padListeners[1].pad.pressed = c.pressed;
    H().padListeners[1].pad.held = c.held;
    // The same page object serves every row. The gates depend on the HUD's current state, not on
    // which page they are called through.
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), page, c.slot), c.result);
    EXPECT_EQ(Pending(), c.pending);
  }
  // An operating pad outside the listeners reads nothing.
  H().ownerPad = 12;
  H().state.pending = -1;
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), page, DebugPage::kSlotGateA), 1u);
}

TEST_F(HudTest, TheRangeSliderStepsAndClamps) {
  Build();
  GuestAddr page = Member(offsetof(Hud, debugPages));
  GuestAddr v = Alloc(4);
  H().ownerPad = 0;
  struct Case {
    float start;
    uint32_t pressed, held;
    float want;
  };
  // Worked through: 0.5 + 0.25 = 0.75; 1.0 + 0.25 is cut to 1.0; 0.5 - 0.5 = 0.0 with the larger
  // step; -0.9 - 0.25 = -1.15 is cut to -1.0. With 0x0C both directions are pressed and up wins,
  // giving 0.25, while the same bits merely held change nothing.
  const Case cases[] = {
      {0.5f, 0x08, 0, 0.75f},  {1.0f, 0x80, 0, 1.0f},  {0.5f, 0x04, 0x10000, 0.0f},
      {-0.9f, 0x40, 0, -1.0f}, {0.0f, 0x0C, 0, 0.25f}, {0.5f, 0, 0x0C, 0.5f},
  };
  for (const Case& c : cases) {
    g().set_f32(v, c.start);
    H().padListeners[0].pad.pressed = c.pressed;
    H().padListeners[0].pad.held = c.held;
    HudPage::AdjustSignedFloat(g(), page, v);
    EXPECT_FLOAT_EQ(g().f32(v), c.want) << c.start << " " << c.pressed;
  }
}

}  // namespace
}  // namespace qf::test
