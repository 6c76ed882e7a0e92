// The kind-49 class: its four timers as built in a used block, the init, the timer mode and the
// reset, the arming by request code, the dispatch as a tail call, the five starts and the
// special's gauge gate, the leaves, the per-frame step and the follow-up triggers.
#include <gtest/gtest.h>

#include <vector>

#include "core/records/profile_records.h"
#include "fighters/kind49/fighter_kind49.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind49;

class Kind49Test : public KindFighterTest {
 protected:
  GuestAddr Kind49() {
    GuestAddr f = NewKind(sizeof(FighterKind49));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  SequenceTimer& T(GuestAddr f, int i) {
    return g().ref<SequenceTimer>(f + 1884 + 136 * uint32_t(i));
  }
  void DisarmAll(GuestAddr f) {
    for (int i = 0; i < 4; ++i) SequenceTimerReset(g(), f + 1884 + 136 * uint32_t(i));
  }
  // Timer i armed with the follow-up bits and the facing it stored.
  void Arm(GuestAddr f, int i, uint8_t bits, uint8_t side) {
    T(f, i).output.count = 9;
    T(f, i).buttonFlags = bits;
    T(f, i).outputSide = side;
  }
};

TEST_F(Kind49Test, TheConstructorBuildsTheFourTimersInAUsedBlockAndInitTheRecords) {
  const GuestAddr tables[] = {0x82089A90, 0x8209B044, 0x820FFBA4, 0x820A9218};
  GuestAddr block = JunkBlock(sizeof(FighterKind49));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), 0x820FFBA8u);
  ExpectJunkTailUntouched(block, sizeof(FighterKind49));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(T(block, i).vtable, tables[i]);
    EXPECT_EQ(T(block, i).kind, 0);
    EXPECT_EQ(T(block, i).padding87, 0);
  }
  GuestAddr f = Kind49();
  F(f).object.actor.slot = 2;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82016200u);
  EXPECT_EQ(F(f).animations, 0x8210D758u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 2);

  GuestAddr c = Alloc(80);
  EXPECT_EQ(ControllerKind39::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x820FFB70u);
}

TEST_F(Kind49Test, TheRequestCodesArmTheirTimers) {
  GuestAddr f = Kind49();
  // Code 300 finds T3 only once its kind byte is 3.
  K::ResetSequenceCounter(g(), f, 300, 1);
  EXPECT_EQ(T(f, 3).output.count, 0);
  K::ConfigureTimers(g(), f);
  EXPECT_EQ(T(f, 3).kind, 3);
  struct Case {
    int32_t code;
    uint8_t flag;
    int timer;  // -1: none
    uint8_t side;
  };
  const Case cases[] = {
      {100, 1, 0, 1}, {101, 0, 0, 0},  {102, 1, 1, 1},  {103, 1, 1, 1},
      {104, 0, 2, 1}, {104, 5, 2, 0},  {300, 1, 3, 1},  {1, 1, -1, 0},
      {4, 1, -1, 0},  {105, 1, -1, 0}, {299, 1, -1, 0}, {301, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DisarmAll(f);
    K::ResetSequenceCounter(g(), f, c.code, c.flag);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(T(f, i).output.count, i == c.timer ? 9 : 0) << i;
    }
    if (c.timer >= 0) {
      EXPECT_EQ(T(f, c.timer).outputSide, c.side);
    }
  }
  // The reset disarms all four.
  for (int i = 0; i < 4; ++i) Arm(f, i, 1, 0);
  K::Reset(g(), f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(T(f, i).output.count, 0) << i;
}

TEST_F(Kind49Test, TheDispatchTailCallsTheHandlersAndTheBase) {
  GuestAddr f = Kind49();
  struct Case {
    uint8_t command;
    uint32_t slot;
  };
  for (const Case& c : {Case{35, 259}, Case{36, 257}, Case{37, 258}, Case{38, 260}}) {
    SCOPED_TRACE(c.command);
    slot_calls_.clear();
    F(f).object.actor.command = c.command;
    AnswerConst(c.slot, 0x1234);
    ctx().r3.u64 = f;
    ctx().r4.u64 = 0x1111;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 0x1234u);
    ASSERT_EQ(SlotOrder(), std::vector<uint32_t>{c.slot});
    EXPECT_EQ(CallsOf(c.slot).at(0).r4, 0x1111u);  // every register as the caller left it
  }
  // Command 39 goes to the base dispatch, which answers 1 for it.
  slot_calls_.clear();
  F(f).object.actor.command = 39;
  ctx().r3.u64 = f;
  K::DispatchCommand(ctx(), base());
  EXPECT_EQ(ctx().r3.u64, 1u);
  for (uint32_t slot = 257; slot <= 260; ++slot) EXPECT_TRUE(CallsOf(slot).empty());
}

TEST_F(Kind49Test, TheStartsRunTheirRows) {
  constexpr int32_t Kp = KindFighterTest::kMidAction;
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool hook;
    int32_t vx, vy, ax, ay, param;
  };
  const Case cases[] = {
      {0x8252B310, 218, 36, false, 0x40000, 0, 0, 0, 0},
      {0x8252B390, 219, 37, false, 0x40000, 0, 0, 0, 0},
      {0x8252B410, 216, 35, true, 0x50000, -0x50000, -0x4000, 0x4000, Kp},
      {0x8252B4B8, 217, 35, true, 0x80000, -0x80000, -0x4000, 0x3800, Kp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    GuestAddr f = Kind49();
    SetMidAction(f);
    EXPECT_EQ(RunAt(c.address, f), 1u);
    std::vector<uint32_t> order;
    if (c.hook) order.push_back(kind_slot::kBeforeStart);
    order.push_back(kind_slot::kStartSequence);
    EXPECT_EQ(SlotOrder(), order);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, uint32_t(c.action));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
  }
}

TEST_F(Kind49Test, TheSpecialPaysGaugeBOrIsRefusedWithNothingChanged) {
  // Without the rule option, at the kind's full rate: 64 of gauge B, refused at 32 (not above
  // half the cost).
  State().profile.kinds[49].state = 1;
  image().U32(kWordTableA + 4, 256);
  for (int16_t gauge : {32, 33}) {
    SCOPED_TRACE(gauge);
    slot_calls_.clear();
    GuestAddr f = Kind49();
    Body(f).kind = 49;
    F(f).object.actor.gaugeB = gauge;
    F(f).object.actor.command = 5;
    Body(f).drawLayer = 77;
    bool paid = gauge == 33;
    EXPECT_EQ(RunAt(0x8252B560, f), paid ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.command, paid ? 38 : 5);
    EXPECT_EQ(Body(f).drawLayer, paid ? AdjustDrawBias(g(), f, 16) : 77);
    EXPECT_EQ(SlotOrder(),
              paid ? std::vector<uint32_t>{kind_slot::kStartSequence} : std::vector<uint32_t>{});
    EXPECT_EQ(F(f).object.actor.gaugeB, paid ? gauge - 64 : gauge);
    if (paid) {
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 221u);
    }
  }
  // The leaves follow the rule option.
  GuestAddr f = Kind49();
  EXPECT_EQ(K::GetOptionStep(g(), f), -0x20000);
  EXPECT_EQ(K::IsOptionClear(g(), f), 1u);
  RuleOption(true);
  EXPECT_EQ(K::GetOptionStep(g(), f), -0x40000);
  EXPECT_EQ(K::IsOptionClear(g(), f), 0u);
  EXPECT_EQ(K::GetValue24(g(), f), 24);
}

TEST_F(Kind49Test, TheTriggersFireT1BeforeT0AndT2OnlyOnBit1) {
  GuestAddr f = Kind49();
  open_gates_ = {0, 1, 2, 3};
  // T1 and T0 both armed: only T1 this call (bit 1: slot 264), T0 on the next (bit 0: 261).
  Arm(f, 1, 2, 1);
  Arm(f, 0, 1, 0);
  Body(f).facing = 0;
  EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{264});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(T(f, 1).output.count, 0);
  EXPECT_EQ(T(f, 0).output.count, 9);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{261});
  EXPECT_EQ(Body(f).facing, 0);
  // Neither bit: fires, no slot.
  slot_calls_.clear();
  Arm(f, 0, 0, 1);
  EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(T(f, 0).output.count, 0);
  // T2 with bit 0 only never fires and stays armed.
  Arm(f, 2, 1, 0);
  EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 0u);
  EXPECT_EQ(T(f, 2).output.count, 9);
  // With bit 1 it fires slot 265, the stored facing inverted.
  for (uint8_t side : {0, 1, 7}) {
    SCOPED_TRACE(side);
    slot_calls_.clear();
    Arm(f, 2, 2, side);
    EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{265});
    EXPECT_EQ(Body(f).facing, side == 0 ? 1 : 0);
  }
  // A closed group keeps its timer armed.
  open_gates_ = {0, 2, 3};
  Arm(f, 1, 2, 1);
  EXPECT_EQ(K::TriggerTimedFollowUps(g(), f), 0u);
  EXPECT_EQ(T(f, 1).output.count, 9);
  // T3 alone, with any bits, facing kept.
  slot_calls_.clear();
  Body(f).facing = 1;
  Arm(f, 3, 0, 0);
  EXPECT_EQ(K::TriggerTimer4FollowUp(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{266});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(K::TriggerTimer4FollowUp(g(), f), 0u);
}

TEST_F(Kind49Test, TheStepCountsEveryArmedTimerDown) {
  GuestAddr f = Kind49();
  K::ConfigureTimers(g(), f);
  for (int i = 0; i < 4; ++i) Arm(f, i, 0, 0);
  K::Update(g(), f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(T(f, i).output.count, 8) << i;
}

}  // namespace
}  // namespace qf::test
