// The kind-3 special moves: arming by code, the follow-ups of the windows of codes 100 to 106,
// the specials' order by event, and the extra button.
#include <gtest/gtest.h>

#include "core/input/sequence_records.h"
#include "fighters/kind03/fighter_kind03.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/effect_object.h"

namespace qf::test {
namespace {

using K = FighterKind03;

class Kind03WindowTest : public KindFighterTest {
 protected:
  GuestAddr Kind03() {
    GuestAddr f = NewKind(sizeof(FighterKind03));
    K::Construct(g(), f);
    K::ConfigureSequences(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, uint32_t n) {  // 1 .. 9
    size_t at =
        n == 1 ? offsetof(K, k3Timer1) : offsetof(K, k3Timer2) + (n - 2) * sizeof(SequenceTimer);
    return g().ref<SequenceTimer>(f + at);
  }
  void Open(GuestAddr f, uint32_t n, uint8_t bits, uint8_t side = 1) {
    SequenceTimer& t = Timer(f, n);
    t.output.count = 5;
    t.buttonFlags = bits;
    t.outputSide = side;
  }
};

TEST_F(Kind03WindowTest, CodesArmTheirMembers) {
  struct Case {
    int32_t code;
    uint32_t timer;  // 0: a record
    uint8_t bits;
  };
  // Masks 256 and 512 choose bit 0 and bit 1; 1024 through kind byte 3 sets both (and more).
  const Case cases[] = {{100, 1, 1}, {101, 1, 2}, {103, 2, 1}, {104, 2, 2},
                        {105, 3, 1}, {106, 3, 2}, {300, 4, 7}, {301, 5, 7},
                        {302, 6, 7}, {303, 7, 7}, {304, 8, 7}, {305, 9, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = Kind03();
    K::RequestInputSequence(g(), f, c.code, 1);
    for (uint32_t n = 1; n <= 9; ++n) {
      EXPECT_EQ(Timer(f, n).output.count, n == c.timer ? 9 : 0) << "timer " << n;
    }
    EXPECT_EQ(Timer(f, c.timer).buttonFlags, c.bits);
    EXPECT_EQ(Timer(f, c.timer).outputSide, 1);
  }
  // 102: the first record, the second under the option.
  for (bool option : {false, true}) {
    RuleOption(option);
    GuestAddr f = Kind03();
    K::RequestInputSequence(g(), f, 102, 0);
    const FighterKind03& k = g().ref<FighterKind03>(f);
    EXPECT_EQ(k.k3Record1.output.count, option ? 0 : k.k3Record1.outputLength + 1);
    EXPECT_EQ(k.k3Record2.output.count, option ? k.k3Record2.outputLength + 1 : 0);
  }
}

TEST_F(Kind03WindowTest, TheRecordFollowUpReadsTheRecordOfTheOption) {
  GuestAddr f = Kind03();
  open_gates_ = {2};
  // Off: action 162 with a contact, the first record armed and no direction held.
  K::RequestInputSequence(g(), f, 102, 0);
  action_ = 162;
  F(f).object.actor.actionFlags = 0x02;
  F(f).input.pad.held = 0x04;
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  F(f).input.pad.held = 0x10;
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartAction161), 1u);
  EXPECT_EQ(g().ref<FighterKind03>(f).k3Record1.output.count, 0);
  // On: the second record, any action but 164.
  RuleOption(true);
  K::RequestInputSequence(g(), f, 102, 0);
  action_ = 164;
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  action_ = 7;
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartAction161), 2u);
}

TEST_F(Kind03WindowTest, TimerWindowsStartByTheirVariantBits) {
  struct Case {
    uint32_t timer, gate;
    uint8_t bits;
    uint32_t result;
    std::vector<uint32_t> starts;
  };
  const Case cases[] = {
      {2, 1, 1, 1, {K::kSlotStartSweep}},
      {2, 1, 3, 1, {K::kSlotStartSweep}},
      {2, 1, 2, 0, {}},  // the sweep needs bit 0: the window stays
      {3, 0, 3, 1, {K::kSlotStartBounceLow}},
      {3, 0, 1, 1, {K::kSlotStartAirMove}},
      {3, 0, 0, 1, {}},  // consumed without a move
      {1, 3, 2, 1, {K::kSlotStartFlareB}},
      {1, 3, 1, 1, {K::kSlotStartFlareA}},
      {1, 3, 0, 0, {}},  // spent without a flare
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << " bits " << int(c.bits));
    GuestAddr f = Kind03();
    Open(f, c.timer, c.bits);
    open_gates_ = {c.gate};
    slot_calls_.clear();
    EXPECT_EQ(K::TryFollowUps(g(), f), c.result);
    EXPECT_EQ(SlotOrder(), c.starts);
    EXPECT_EQ(Timer(f, c.timer).output.count, c.result || c.timer == 1 ? 0 : 5);
    EXPECT_EQ(Body(f).facing, 0);  // these windows give no facing back
  }
  // A counter of exactly 0 is closed.
  GuestAddr f = Kind03();
  Open(f, 3, 1);
  Timer(f, 3).output.count = 0;
  open_gates_ = {0, 1, 2, 3};
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
}

TEST_F(Kind03WindowTest, TheFirstTimersFlaresStartOnceEachWhileTheirFlagsAreSet) {
  GuestAddr f = Kind03();
  open_gates_ = {3};
  Body(f).facing = 1;
  std::vector<uint32_t> starts;
  // Both bits: the 0x200 flare first, then (its flag set) the 0x100 one, then neither.
  for (uint32_t expected : {1u, 1u, 0u}) {
    Open(f, 1, 3, 0);
    slot_calls_.clear();
    EXPECT_EQ(K::TriggerTimer0FollowUp(g(), f), expected);
    for (uint32_t slot : SlotOrder()) starts.push_back(slot);
    EXPECT_EQ(Timer(f, 1).output.count, 0);  // consumed either way
  }
  EXPECT_EQ(starts, (std::vector<uint32_t>{K::kSlotStartFlareB, K::kSlotStartFlareA}));
  EXPECT_EQ(F(f).flagWord, 3u);
  EXPECT_EQ(Body(f).facing, 1);
  // The profile's option makes both flags read clear.
  State().profile.flagWord = State().profile.flagWord | ProfileRecord::kOptionNoFlagTest;
  Open(f, 1, 3, 0);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerTimer0FollowUp(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartFlareB});
  // Gate 3 shut: the window stays armed for a later call.
  open_gates_ = {};
  Open(f, 1, 3, 0);
  EXPECT_EQ(K::TriggerTimer0FollowUp(g(), f), 0u);
  EXPECT_EQ(Timer(f, 1).output.count, 5);
  open_gates_ = {3};
  EXPECT_EQ(K::TriggerTimer0FollowUp(g(), f), 1u);
}

TEST_F(Kind03WindowTest, SpecialsGoInEventOrderThreeHundredFourFirst) {
  // All six open with all gates: each call takes the next by 304, 305, 302, 300, 303, 301.
  GuestAddr f = Kind03();
  for (uint32_t n = 4; n <= 9; ++n) Open(f, n, 7, 1);
  open_gates_ = {5, 6, 7, 8, 9, 10};
  std::vector<uint32_t> starts;
  std::vector<uint8_t> facings;
  for (int i = 0; i < 6; ++i) {
    slot_calls_.clear();
    Body(f).facing = 0;
    EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 1u);
    ASSERT_EQ(SlotOrder().size(), 1u);
    starts.push_back(SlotOrder()[0]);
    facings.push_back(Body(f).facing);
  }
  EXPECT_EQ(starts, (std::vector<uint32_t>{K::kSlotStartSpecial192, K::kSlotStartSpecial256,
                                           K::kSlotStartSpecial96, K::kSlotStartSpecial32,
                                           K::kSlotStartSpecial128, K::kSlotStartSpecial64}));
  EXPECT_EQ(facings, (std::vector<uint8_t>{1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 0u);
  // A shut gate passes its window by.
  Open(f, 8, 7);
  Open(f, 4, 7);
  open_gates_ = {5};
  slot_calls_.clear();
  EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartSpecial32});
  EXPECT_EQ(Timer(f, 8).output.count, 5);
}

TEST_F(Kind03WindowTest, TheExtraButtonIsTenTwentyFourOrTwentyFortyEightByOption) {
  ObjectRegistry::Init(g(), 2);
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    slot_calls_.clear();
    GuestAddr f = Kind03();
    Body(f).scaleY = 256;
    const std::vector<GuestAddr> before = Objects();
    F(f).input.pad.pressed = option ? 1024 : 2048;
    EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 0u);
    F(f).input.pad.pressed = option ? 2048 : 1024;
    EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 1u);
    EXPECT_EQ(CountOf(kind_slot::kSpecialEntry), 1u);
    // The option selector opened over the fighter: its offset and option set.
    const std::vector<GuestAddr> menus = MadeOf(before, EffectC31::kVTable);
    ASSERT_EQ(menus.size(), 1u);
    const EffectC31& c = g().ref<EffectC31>(menus[0]);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(menus[0], &EffectC31::owner)), f);
    EXPECT_EQ(c.effect.object.body.velocity[1], -56 * 65536);
    EXPECT_EQ(c.kind, 2u);
  }
  // An open special window comes first.
  GuestAddr f = Kind03();
  Open(f, 4, 7);
  open_gates_ = {5};
  F(f).input.pad.pressed = 1024 | 2048;
  slot_calls_.clear();
  RuleOption(false);
  EXPECT_EQ(K::TrySpecialFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kSpecialEntry), 0u);
}

TEST_F(Kind03WindowTest, TheResetAndTheTripleWindow) {
  GuestAddr f = Kind03();
  for (int32_t code : {100, 102, 103, 105, 300, 301, 302, 303, 304, 305}) {
    K::RequestInputSequence(g(), f, code, 0);
  }
  GuestAddr triple = rex::AddrOf(f, &K::k3Triple);
  TimedCallbackSlot::Start(g(), rex::AddrOf(triple, &ChordRecord::output), 3);
  EXPECT_EQ(K::TripleWindowOpen(g(), f), 1u);
  K::ResetControlState(g(), f);
  for (uint32_t n = 1; n <= 9; ++n) EXPECT_EQ(Timer(f, n).output.count, 0) << n;
  EXPECT_EQ(g().ref<FighterKind03>(f).k3Record1.output.count, 0);
  EXPECT_EQ(K::TripleWindowOpen(g(), f), 0u);
}

}  // namespace
}  // namespace qf::test
