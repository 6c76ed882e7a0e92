// The Hud built in guest memory for its tests: a Hud in a block of junk whose help boxes and sprite
// pair answer through recording tables, with the menu latch, the pads and the decisions at hand.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "scenes/hud/hud.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"

namespace qf::test {

// A Hud built in a block of junk, with the help boxes and the sprite pair answered by recording
// tables (their operations are the element family's), the screen faders made, and pads 0 to 3
// given to player slots 0 to 3.
class HudTest : public MenuPagesTest {
 protected:
  struct Call {
    uint32_t slot;
    uint32_t arg;
  };

  HudTest() {
    ScreenFadersCreate(g());
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    g().set_u32(kActiveListenerList, Alloc(sizeof(ListNode)));  // the active list's head cell
    boxes_table_ = RecordingTable(&boxes_);
    pair_table_ = RecordingTable(&pair_);
    image().F32(addr::kSpanFullFactor, 0.25f);
    image().F32(kTuneCoarseStep, 0.5f);
    image().F32(addr::kMinusOne, -1.0f);
    for (int32_t i = 0; i < 12; ++i) Players().pads[i] = int8_t(i < 4 ? i : -1);
    BindClasses();  // the page classes' tables copy the planted menu and widget tables
  }

  PlayerSetup& Players() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }

  GuestAddr Build(uint8_t mode = 1) {
    State().gameMode = mode;
    hud_ = Junk(sizeof(Hud));
    EXPECT_EQ(Hud::Construct(g(), hud_), hud_);
    H().helpBoxes.vtable = boxes_table_;
    H().spritePair.vtable = pair_table_;
    ClearSounds();
    return hud_;
  }
  Hud& H() { return g().ref<Hud>(hud_); }
  GuestAddr Member(size_t offset) { return hud_ + uint32_t(offset); }
  Widget& Page(size_t offset) { return W(Member(offset)); }

  GuestAddr RecordingTable(std::vector<Call>* calls) {
    GuestAddr table = Alloc(4 * 16);
    for (uint32_t slot = 0; slot < 16; ++slot) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [calls, slot](rex::Guest t) { calls->push_back({slot, t.ctx.r4.u32}); });
      g().set_u32(table + 4 * slot, fake);
    }
    return table;
  }
  // The calls besides the per-frame updates (slot 9 of the help boxes, 7 of the sprite pair).
  std::vector<uint32_t> Slots(const std::vector<Call>& calls) const {
    uint32_t update = &calls == &boxes_ ? UiTextBoxList::kSlotUpdateAll : UiSpritePair::kSlotUpdate;
    std::vector<uint32_t> out;
    for (const Call& c : calls) {
      if (c.slot != update) out.push_back(c.slot);
    }
    return out;
  }

  // Enters `state` as if from `previous` and runs one step; answers the step's result.
  uint32_t Enter(int16_t state, int16_t previous) {
    StateLatchInit(g(), Member(offsetof(Hud, state)), previous);
    H().state.first = 0;
    H().state.pending = state;
    return Hud::RunMenuStep(g(), hud_);
  }
  uint32_t Step() { return Hud::RunMenuStep(g(), hud_); }
  int16_t Current() { return H().state.current; }
  int16_t Pending() { return H().state.pending; }
  void Press(uint32_t pad, uint32_t bits) { H().padListeners[pad].pad.pressed = bits; }
  void Frame() {
    Hud::Update(g(), hud_);
    ScreenFadersUpdate(g());
  }
  void ClearDecisions(size_t offset) {
    Widget& w = Page(offset);
    w.closedByAccept = w.closedByBack = w.closedByAltBack = w.closedFlag = 0;
  }

  GuestAddr hud_ = 0, boxes_table_ = 0, pair_table_ = 0;
  std::vector<Call> boxes_, pair_;
};

}  // namespace qf::test
