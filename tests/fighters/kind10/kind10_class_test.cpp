// The kind-10 class: construction and set-up, the dispatch, the starts and their option changes,
// the arming of the windows, the emissions, the slide, the jump, the charge beam and the releases.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "core/timing/state_latch.h"
#include "fighters/kind10/fighter_kind10.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind10;
// One unit in 16.16 fixed point, 0x10000. Raw hex values below use the same scale, so 0x80000 is 8
// units, -0x48000 is -4.5 and 0x4000 is a quarter.
constexpr int32_t U = Fixed16(1);

class Kind10Test : public KindFighterTest {
 protected:
  Kind10Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  // Construct writes the class's own table pointer into the first word, so the fixture's recording
  // table has to go in after it; the other way round, slot calls would bypass slot_calls_. The
  // fighter stands at 100, 100 with familyWord also 100 units, which is the height the jump test
  // lands on.
  GuestAddr Kind10(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind10));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).familyWord = uint32_t(100 * U);
    Place(f, 100 * U, 100 * U, 0);
    return f;
  }
  // The four windows lie back to back inside the fighter, 136 bytes apart from offset 1884, so
  // window 3 starts at 1884 + 3 * 136 = 2292. The index is not checked, so pass 0 to 3.
  SequenceTimer& W(GuestAddr f, int i) {
    return g().ref<SequenceTimer>(f + 1884 + 136 * uint32_t(i));
  }
};

TEST_F(Kind10Test, ConstructionBuildsTheWindowsAndInitStoresTheKindData) {
  // Listed by window index. Windows 0 and 3 carry the same table, while 1 and 2 have one each.
  const GuestAddr tables[] = {0x82089A90, 0x82089A94, 0x820A9218, 0x82089A90};
  GuestAddr block = JunkBlock(sizeof(FighterKind10));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), 0x8214EF30u);
  ExpectJunkTailUntouched(block, sizeof(FighterKind10));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(W(block, i).vtable, tables[i]) << i;
  // The class rows keep their own byte counts, so a change in the size of either struct has to be
  // carried into its row as well.
  EXPECT_EQ(kFighterKindClasses[10].bytes, sizeof(FighterKind10));
  EXPECT_EQ(kFighterKindClasses[10].constructor, K::ConstructAddress);
  EXPECT_EQ(ControllerKindRowOf(14).bytes, sizeof(ControllerKind14));
  EXPECT_EQ(ControllerKindRowOf(14).constructor, ControllerKind14::ConstructAddress);

  GuestAddr f = Kind10();
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015B40u);
  EXPECT_EQ(F(f).animations, 0x8215DA30u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(K::ReturnMinus6(g(), f), -6 * U);
  EXPECT_EQ(K::ReturnMinus4Half(g(), f), -0x48000);
}

TEST_F(Kind10Test, TheDispatchSendsCommands35To39ToTheirSlotsAndTheRestToTheBase) {
  // The slots do not follow the commands in order: 39 takes the first slot, 257, and 38 the last,
  // 261. That is why the pairs are spelled out instead of computed.
  const std::pair<uint8_t, uint32_t> routes[] = {
      {39, 257}, {37, 258}, {35, 259}, {36, 260}, {38, 261}};
  GuestAddr f = Kind10();
  for (auto [command, slot] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  // The neighbours just outside the range on either side. The base may call slots of its own for
  // them, so the check is that none of the five class slots is reached, not that nothing is
  // called.
  for (uint8_t command : {34, 40}) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f);
    for (const SlotCall& c : slot_calls_) {
      EXPECT_FALSE(c.slot >= 257 && c.slot <= 261) << int(command) << " reached " << c.slot;
    }
  }
}

TEST_F(Kind10Test, TheStartsRunTheirRowsWithTheOptionChanges) {
  // The ruled fields hold what the rule option may change: the x speed and the y acceleration. Row
  // 161 goes from 0x1400 to 0x2000 in y acceleration, rows 218 and 219 drop from 12 units to 8 in
  // x speed, and the remaining rows repeat their plain values to show that the option leaves them
  // alone.
  struct Case {
    GuestAddr address;
    bool hooks;
    int32_t action;
    uint8_t command;
    int32_t vx, vy, ax, ay;
    int32_t ruledVx, ruledAy;
  };
  const Case cases[] = {
      {0x8253A0F8, true, 161, 39, 3 * U, -2 * U, 0, 0x1400, 3 * U, 0x2000},
      {0x8253A1D0, false, 222, 37, 3 * U, 0, 0, 0, 3 * U, 0},
      {0x8253A248, false, 222, 37, 6 * U, 0, 0, 0, 6 * U, 0},
      {0x8253A2C0, true, 216, 35, 4 * U, -5 * U, -0x4000, 0x4000, 4 * U, 0x4000},
      {0x8253A378, true, 217, 35, 8 * U, -8 * U, -0x4000, 0x3800, 8 * U, 0x3800},
      {0x8253A430, false, 218, 36, 12 * U, 0, -0x4000, 0, 0x80000, 0},
      {0x8253A4E0, false, 219, 36, 12 * U, 0, -0x4000, 0, 0x80000, 0},
  };
  for (const Case& c : cases) {
    for (bool ruled : {false, true}) {
      SCOPED_TRACE(std::to_string(c.action) + (ruled ? " ruled" : ""));
      RuleOption(ruled);
      GuestAddr f = Kind10();
      SetMidAction(f);
      // A nonzero allowance, so that the 0 expected after command 39 can only come from the start
      // itself.
      F(f).object.actor.jumpAllowance = 3;
      slot_calls_.clear();
      // The list of sounds grows across the cases, so silence is checked as an unchanged count
      // rather than as an empty list.
      size_t played = Played().size();
      EXPECT_EQ(RunAt(c.address, f), 1u);
      ExpectStartSlots(c.hooks, c.action, c.hooks);
      EXPECT_EQ(F(f).object.actor.command, c.command);
      EXPECT_EQ(F(f).object.actor.actionStarted, 0);
      EXPECT_EQ(Body(f).velocity[0], ruled ? c.ruledVx : c.vx);
      EXPECT_EQ(Body(f).velocity[1], c.vy);
      EXPECT_EQ(Body(f).acceleration[0], c.ax);
      EXPECT_EQ(Body(f).acceleration[1], ruled ? c.ruledAy : c.ay);
      EXPECT_EQ(Played().size(), played);
      if (c.command == 39) {
        EXPECT_EQ(F(f).object.actor.jumpAllowance, 0);
      }
    }
  }
}

// The gauge has to be settled before the start touches anything: a refused start answers 0 with
// the command, draw layer and slots as they were. A paid one sets acceleration[2] to 64, the size
// from which the charge grows the beam, and clears counter A, which the fire step later reads to
// tell a long charge.
TEST_F(Kind10Test, TheBeamStartPaysOrChangesNothing) {
  GuestAddr f = Kind10();
  F(f).object.actor.gaugeB = 0;
  F(f).object.actor.command = 7;
  Body(f).drawLayer = 5;
  EXPECT_EQ(K::StartGaugeAction221(g(), f), 0u);
  EXPECT_EQ(F(f).object.actor.command, 7);
  EXPECT_EQ(Body(f).drawLayer, 5);
  EXPECT_TRUE(SlotOrder().empty());

  F(f).object.actor.gaugeB = 1000;
  F(f).updateCounterA.count = 9;
  EXPECT_EQ(K::StartGaugeAction221(g(), f), 1u);
  ExpectStartSlots(false, 221, false);
  EXPECT_EQ(F(f).object.actor.command, 38);
  EXPECT_EQ(Body(f).acceleration[2], 64);
  EXPECT_EQ(F(f).updateCounterA.count, 0);
  EXPECT_LT(F(f).object.actor.gaugeB, 1000);
}

TEST_F(Kind10Test, TheRequestCodesArmTheirWindows) {
  struct Case {
    int32_t code;
    int window;  // -1: none
  };
  // Two neighbouring codes share a window: 100 and 101 arm window 0, 102 and 103 window 1, 104 and
  // 105 window 2. Codes 3, 106 and 299 lie outside those pairs and must leave all four counts at
  // 0.
  const Case cases[] = {{100, 0}, {101, 0}, {102, 1},  {103, 1}, {104, 2},
                        {105, 2}, {3, -1},  {106, -1}, {299, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = Kind10();
    // Kind byte 1 selects the masks with 0x100 and 0x200.
    for (int i = 0; i < 3; ++i) SetSequenceKindByte(g(), f + 1884 + 136 * uint32_t(i), 1);
    K::ArmSequence(g(), f, c.code, 1);
    for (int i = 0; i < 4; ++i) {
      bool armed = i == c.window;
      EXPECT_EQ(W(f, i).output.count, armed ? 9 : 0) << i;
      if (armed) {
        EXPECT_EQ(W(f, i).outputSide, 1);
      }
    }
  }
}

TEST_F(Kind10Test, TheEmissionsStandAheadOfTheFighter) {
  struct Case {
    uint8_t facing;
    uint32_t frame;
    int32_t x;
    int32_t size;
  };
  // The offset ahead is 48 units on frame 4 and 64 on frame 6, added for facing 0 and subtracted
  // for facing 1: from x 100 that gives 148 and 164, or 52 and 36. The height is 56 above the
  // fighter in both, since y grows downward.
  const Case cases[] = {{0, 4, 148, 128}, {0, 6, 164, 896}, {1, 4, 52, 128}, {1, 6, 36, 896}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    GuestAddr f = Kind10(c.facing);
    Body(f).velocity[0] = 7;
    frame_events_ = {c.frame};
    slot_calls_.clear();
    EXPECT_EQ(K::RunEmitMove(g(), f), 1u);
    const TransformRecord& e = F(f).spawnParams;
    EXPECT_EQ(e.position[0], c.x * U);
    EXPECT_EQ(e.position[1], 100 * U - 56 * U);
    EXPECT_EQ(e.velocity[0], 7);
    EXPECT_EQ(e.param64, c.size);
    EXPECT_EQ(e.displayParam, 4u);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kAttackEventA}));
  }
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>(1, 906));  // the guard holds the repeats back
  GuestAddr f = Kind10();
  frame_events_ = {};
  finished_ = true;
  EXPECT_EQ(K::RunEmitMove(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

// The speed is kept positive and the facing gives the direction, so facing 1 moves toward smaller
// x. Frame 10 still moves at full speed. On frame 11 the brake would take 0x1999 - 0x4000 below
// zero, and the result is held at 0 so that the slide cannot turn back.
TEST_F(Kind10Test, TheSlideMovesFromFrameThreeAndBrakesToZeroFromFrameEleven) {
  GuestAddr f = Kind10(1);
  Body(f).velocity[0] = 0x1999;  // 0.1
  Body(f).acceleration[0] = Fixed16(-0.25);
  frame_ = 2;
  K::RunSlideMove(g(), f);
  EXPECT_EQ(Body(f).position[0], 100 * U);
  frame_ = 10;
  K::RunSlideMove(g(), f);
  EXPECT_EQ(Body(f).position[0], 100 * U - 0x1999);
  EXPECT_EQ(Body(f).velocity[0], 0x1999);
  frame_ = 11;
  EXPECT_EQ(K::RunSlideMove(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], 0);
  finished_ = true;
  EXPECT_EQ(K::RunSlideMove(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionB), 1u);
}

TEST_F(Kind10Test, TheJumpLandsOnlyWhenSlot246AgreesAndStepsSoundWhileTheBitsStay) {
  GuestAddr f = Kind10();
  // One unit above the floor at 100 and falling 2 a tick: 101, then 103. Being past the floor is
  // not enough to land while may_land_ is unset.
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  // Below the floor with the landing refused: it goes on falling.
  EXPECT_EQ(K::JumpTick(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 101 * U);
  EXPECT_EQ(K::JumpTick(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 103 * U);
  EXPECT_EQ(F(f).object.actor.byte242, 0);
  // The step sound: bits 0x02/0x04 cleared on frame 5's first tick, heard on frame 10's.
  F(f).object.actor.actionFlags = 0x06;
  frame_events_ = {10};
  K::JumpTick(g(), f);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{153});
  // The sound guard is emptied first, so the silence that follows proves that the flag bits were
  // cleared. Both frame events arrive in one tick, and frame 5 has to be handled before frame 10
  // for the sound to be dropped.
  QuietCooldowns();
  frame_events_ = {5, 10};
  K::JumpTick(g(), f);
  EXPECT_EQ(F(f).object.actor.actionFlags, 0);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{153});
  // Landing: y back on the floor, slot 247, then the wait for the end.
  frame_events_ = {};
  may_land_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::JumpTick(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kAfterLand, kind_slot::kStepAnimation}));
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{153, 28}));
  // Once byte242 is 1, later ticks just step the animation until it finishes; then the action ends
  // and the tick answers 0.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::JumpTick(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction,
                                                kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
}

// Starts each test with the beam already paid for. RunChargeBeam goes through states 0 to 3: the
// wait, the charge, the fire with its recoil, and the end. It answers 1 while a state goes on and
// 0 when it is done, with the next state left in pending; current is the state last run. Tests
// reach a later state by writing pending directly.
class Kind10BeamTest : public Kind10Test {
 protected:
  Kind10BeamTest() {
    f_ = Kind10();
    F(f_).object.actor.gaugeB = 1000;
    K::StartGaugeAction221(g(), f_);
    slot_calls_.clear();
  }
  uint32_t Run() { return K::RunChargeBeam(g(), f_); }
  int16_t State() { return F(f_).actionState.current; }
  // Into the charge: state 0 advances once the animation reaches step 1.
  void ToCharge() {
    frame_ = 1;
    EXPECT_EQ(Run(), 0u);
    frame_ = 0;
    EXPECT_EQ(State(), 0);
  }
  GuestAddr f_ = 0;
};

TEST_F(Kind10BeamTest, EachChargeCallGrowsTheBeamAndSetsTheRecoil) {
  ToCharge();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Run(), 1u) << n;
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Body(f_).acceleration[2], 64 + 4 * n);
    // The division drops the remainder before scaling to units: sizes 68 to 84 all give a recoil
    // of 2 units, and 3 would first come at size 96, on the eighth call. The sign points backward
    // for facing 0.
    EXPECT_EQ(Body(f_).velocity[0], -((64 + 4 * n) / 32) * U);
  }
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 5u);
  EXPECT_LT(F(f_).object.actor.gaugeB, 1000 - 4);
  // One beam effect held at a time: the previous is finished before the next is made.
  GuestAddr held = HandleGet(g(), rex::AddrOf(f_, &Fighter::handle384));
  ASSERT_NE(held, 0u);
  Run();
  EXPECT_EQ(g().ref<GameObject>(held).finished, 1);
  EXPECT_NE(HandleGet(g(), rex::AddrOf(f_, &Fighter::handle384)), held);
}

TEST_F(Kind10BeamTest, TheChargeSoundsOnItsEntryAndTheFireSoundsItsThree) {
  ToCharge();
  for (int n = 0; n < 3; ++n) {
    QuietCooldowns();  // no guard holds a repeat back: only the entry sounds
    Run();
  }
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{966});
  // The fire after a long charge: the shot, the long charge's own sound, the beam.
  F(f_).actionState.pending = 2;
  F(f_).updateCounterA.count = 41;
  QuietCooldowns();
  Run();
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{966, 29, 545, 965}));
}

TEST_F(Kind10BeamTest, TheButtonsReleaseTheChargeOnlyFromFiveSteps) {
  ToCharge();
  F(f_).input.pad.pressed = 0x200;
  F(f_).stepCounter.count = 4;
  Run();  // the entry clears the step count
  F(f_).stepCounter.count = 4;
  EXPECT_EQ(Run(), 1u);
  F(f_).stepCounter.count = 5;
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(F(f_).actionState.pending, 2);
  // Step 2 of the animation releases it whatever the buttons.
  F(f_).actionState.pending = 1;
  F(f_).input.pad.pressed = 0;
  F(f_).stepCounter.count = 0;
  frame_ = 2;
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(F(f_).actionState.pending, 2);
}

TEST_F(Kind10BeamTest, TheRecoilEndsOnItsFourKthCallOrAtStepThree) {
  // The sizes are 176 and 304, giving k = 5 and k = 9 after the whole division by 32, so the
  // recoil lasts 20 and 36 calls. That matches a brake of a quarter unit per call.
  for (int32_t final_size : {64 + 4 * 28, 64 + 4 * 60}) {
    SCOPED_TRACE(final_size);
    F(f_).actionState.pending = 2;
    Body(f_).acceleration[2] = final_size;
    int32_t k = final_size / 32;
    Body(f_).velocity[0] = -k * U;
    frame_ = 0;
    int calls = 0;
    uint32_t r = 1;
    // The cap turns a recoil that never ends into a failed check instead of a hang.
    while (r == 1 && calls < 1000) {
      r = Run();
      ++calls;
      if (calls == 1) {
        EXPECT_EQ(State(), 2);
      }
    }
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(calls, 4 * k);
    EXPECT_EQ(F(f_).actionState.pending, 3);
    // Runs another state in between, so that the second size enters state 2 afresh rather than
    // carrying on from the finished recoil.
    F(f_).actionState.pending = 1;
    Run();
  }
  // Step 3 ends it early.
  F(f_).actionState.pending = 2;
  Body(f_).velocity[0] = -8 * U;
  frame_ = 3;
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(F(f_).actionState.pending, 3);
}

TEST_F(Kind10BeamTest, TheEndTakesSlot53OrSlot86ByGaugeB) {
  // The two values sit on either side of the boundary: a gauge of exactly 0 still takes the
  // ordinary end, and only a negative one takes the other slot.
  for (int16_t gauge : {int16_t(0), int16_t(-1)}) {
    F(f_).actionState.pending = 3;
    F(f_).object.actor.gaugeB = gauge;
    finished_ = false;
    EXPECT_EQ(Run(), 1u);
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{gauge < 0 ? kind_slot::kEndActionNegative
                                                           : kind_slot::kEndAction});
    F(f_).actionState.pending = 0;
    Run();
  }
  // A state above the last answers 1 and does nothing.
  F(f_).actionState.pending = 4;
  slot_calls_.clear();
  EXPECT_EQ(Run(), 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind10Test, TheReleasesTakeTheLowestArmedWindowAndWindow3WhateverItsFlags) {
  GuestAddr f = Kind10(0);
  // Arms a window by hand, without any input sequence: a nonzero count marks it as armed, the
  // flags choose the move and the side is the facing it may restore.
  auto arm = [&](int i, uint8_t bits, uint8_t side) {
    W(f, i).output.count = 9;
    W(f, i).buttonFlags = bits;
    W(f, i).outputSide = side;
  };
  // All gates are open, so the choice rests on the counts alone. Windows 1 and 2 are both armed
  // and 1 wins; window 2 keeps its count and is used further down.
  open_gates_ = {0, 1, 2, 3};
  arm(1, 0x01, 1);
  arm(2, 0x02, 1);
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotRelease1Bit0});
  EXPECT_EQ(W(f, 1).output.count, 0);
  EXPECT_EQ(Body(f).facing, 0);  // only window 0 restores the facing
  slot_calls_.clear();
  // Both flag bits are set, and bit 1 takes precedence over bit 0.
  arm(0, 0x03, 1);
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotRelease0Bit1});
  EXPECT_EQ(Body(f).facing, 1);
  // Neither flag bit: no move, but the window is consumed and reported.
  slot_calls_.clear();
  open_gates_ = {2, 3};
  W(f, 2).buttonFlags = 0;
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(W(f, 2).output.count, 0);
  // The gate is still open, but the call before used up the count, so there is nothing left to
  // release.
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 0u);
  // Window 3: its flags are not read.
  for (uint8_t bits : {0x00, 0x01, 0x02}) {
    slot_calls_.clear();
    arm(3, bits, 0);
    EXPECT_EQ(K::ReleaseSpecialMove3(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotRelease3});
  }
  // A release needs both conditions: here the gate is open with the count used up, and below the
  // window is armed again with its gate shut. Each answers 0.
  EXPECT_EQ(K::ReleaseSpecialMove3(g(), f), 0u);
  arm(3, 0, 0);
  open_gates_ = {};
  EXPECT_EQ(K::ReleaseSpecialMove3(g(), f), 0u);
}

}  // namespace
}  // namespace qf::test
