// The kind-51 class's set-up, command dispatch, further starts and the special check over its
// first four members.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind51/fighter_kind51.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind51;

// Fixture for the kind-51 fighter's own routines. Each fighter gets the fixture's table in place
// of the class's own, so a routine that calls through a slot is seen by its slot number in
// slot_calls_ and the test can compare order and count without running the real move.
class Kind51ClassTest : public KindFighterTest {
 protected:
  Kind51ClassTest() { HearSoundEffects(); }
  GuestAddr Kind51() {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    // This must follow Construct: the first word is overwritten with the fixture's table, whatever
    // Construct left there.
    g().set_u32(f, vtable_);
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
};

TEST_F(Kind51ClassTest, InitSetsTheRecordsAndScaleThenTheBase) {
  GuestAddr f = Kind51();
  // Planted before Init because the base set-up copies it; a slotCopy of 3 is the proof that the
  // base ran after the class's own fields were set.
  F(f).object.actor.slot = 3;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015F60u);
  EXPECT_EQ(F(f).animations, 0x8228D098u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran

  // The controller is built over junk, so the tail check shows that Construct writes the table
  // word and leaves the bytes behind it alone.
  GuestAddr c = JunkBlock(sizeof(ControllerKind41));
  EXPECT_EQ(ControllerKind41::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x8227F55Cu);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind41));
}

TEST_F(Kind51ClassTest, TheDispatchRoutesCommands35To43AndTheRestToTheBase) {
  GuestAddr f = Kind51();
  struct Case {
    uint8_t command;
    uint32_t slot;
  };
  // The slots do not follow the command order, and command 36 goes to the low slot 35, so the
  // routing cannot be computed from the command number.
  const Case cases[] = {{35, 264}, {36, 35},  {37, 257}, {38, 263}, {39, 258},
                        {40, 259}, {41, 262}, {42, 260}, {43, 261}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    slot_calls_.clear();
    F(f).object.actor.command = c.command;
    AnswerConst(c.slot, 0x2345);
    // The routine takes the raw context: r3 carries the fighter in and the answer out, so it has
    // to be loaded again before every dispatch.
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 0x2345u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{c.slot});
  }
  // 44 and above: the base dispatch answers 1 and runs nothing.
  for (uint8_t command : {uint8_t(44), uint8_t(200)}) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    ctx().r3.u64 = f;
    K::DispatchCommand(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, 1u);
    EXPECT_TRUE(SlotOrder().empty()) << int(command);
  }
}

TEST_F(Kind51ClassTest, TheStartsSetTheirActionWords) {
  // The value a start leaves in pushVelocityX when it does not clear it. Only command 38's row
  // expects it; the other three expect 0.
  constexpr int32_t M = kMidAction;
  struct Case {
    GuestAddr address;
    bool before, after;
    int32_t sequence;
    uint8_t command;
    int32_t vx, vy, ay, w44, push;
    int16_t angle;
    int32_t sound;
  };
  const Case cases[] = {
      {0x825587B8, false, true, 161, 37, 0, 0, 0, 0, 0, 9, -1},
      // 38 leaves the x speed cleared and sets only +28, +40, +44 and +78.
      {0x82558C68, true, false, 217, 38, 0, -Fixed16(10), 0x3800, 512, M, 0, -1},
      {0x82558840, false, false, 218, 39, Fixed16(8), 0, 0, 9, 0, 9, -1},
      {0x82558B40, false, false, 221, 41, Fixed16(1), 0, 0, 0, 0, 9, 961},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    QuietCooldowns();
    GuestAddr f = Kind51();
    SetMidAction(f);
    // A planted mark: rows expecting angle 9 show a start that leaves the timer alone, while
    // command 38 expects 0 and so must write it.
    Body(f).actionTimer = 9;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], c.w44);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.push);
    EXPECT_EQ(Body(f).actionTimer, c.angle);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    // A sound of -1 stands for none: the count of played sounds must then stay as it was, and with
    // a sound it grows by exactly one.
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind51ClassTest, TheCircleStartsFiveAheadByFacing) {
  struct Case {
    uint8_t facing;
    int32_t centre, step;
    int16_t angle;
  };
  // The start is at x 100.0, so the centre is 105.0 for facing 0 and 95.0 for facing 1, with step
  // and angle mirrored in sign. The circle keeps its state in the motion fields: velocity[0] and
  // velocity[2] are the centre, acceleration[1] the angle's step per tick and actionTimer the
  // angle, so -256 becomes -240 after one tick.
  for (Case c : {Case{0, Fixed16(105), 16, -256}, Case{1, Fixed16(95), -16, 256}}) {
    SCOPED_TRACE(int(c.facing));
    QuietCooldowns();
    GuestAddr f = Kind51();
    SetMidAction(f);
    Place(f, Fixed16(100), Fixed16(50), Fixed16(7));
    Body(f).facing = c.facing;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(K::StartCommand40(g(), f), 1u);
    ExpectStartSlots(false, 220, false);
    EXPECT_EQ(F(f).object.actor.command, 40);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    EXPECT_EQ(Body(f).velocity[0], c.centre);
    EXPECT_EQ(Body(f).acceleration[1], c.step);
    EXPECT_EQ(Body(f).actionTimer, c.angle);
    EXPECT_EQ(Body(f).velocity[2], Fixed16(7));
    EXPECT_EQ(Body(f).acceleration[2], Fixed16(7));
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, 844);
  }
}

TEST_F(Kind51ClassTest, TheRiseSpeedFollowsTheRuleOptionAndTheSound) {
  GuestAddr f = Kind51();
  // Height grows downward, so a negative speed rises; with the rule option on, the rise slows from
  // 6.0 to 4.0.
  EXPECT_EQ(K::GetRiseSpeed(g(), f), -Fixed16(6));
  RuleOption(true);
  EXPECT_EQ(K::GetRiseSpeed(g(), f), -Fixed16(4));
  QuietCooldowns();
  K::PlaySound886(g(), f);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 886);
}

TEST_F(Kind51ClassTest, TheMembersStepInOrderWithTheInputWord) {
  GuestAddr f = Kind51();
  WatchTimer(AddrOf(f, &K::timerA));
  WatchTimer(AddrOf(f, &K::timerC));
  WatchTimer(AddrOf(f, &K::timerE));
  F(f).input.source = 1;
  K::StepSequenceMembers(g(), f);
  EXPECT_EQ(stepped_, (std::vector<GuestAddr>{AddrOf(f, &K::timerA), AddrOf(f, &K::timerC),
                                              AddrOf(f, &K::timerE)}));
}

class Kind51SpecialTest : public Kind51ClassTest {
 protected:
  // Gate numbers are not the used-flag bits: the second member's special marks bit 2 although gate
  // 2 stays closed here.
  Kind51SpecialTest() { open_gates_ = {0, 1, 3, 4}; }
  // Makes the first member ready with a count of 3. The bits choose between its two specials, and
  // the side becomes the fighter's facing when one of them starts.
  void ReadyFirst(GuestAddr f, uint8_t bits, uint8_t side = 0) {
    View(f).timerA.output.count = 3;
    View(f).timerA.buttonFlags = bits;
    View(f).timerA.outputSide = side;
  }
  void ReadySecond(GuestAddr f) { g().ref<K>(f).recordB.output.count = 2; }
  void ReadyThird(GuestAddr f, uint8_t bits) {
    View(f).timerC.output.count = 3;
    View(f).timerC.buttonFlags = bits;
  }
  void ReadyFourth(GuestAddr f) { g().ref<K>(f).recordD.output.count = 2; }
  // Bits 0 and 1 belong to the first member's two specials, bits 2, 3 and 4 to those of the
  // second, third and fourth members.
  bool Used(GuestAddr f, uint32_t bit) { return (F(f).flagWord & (1u << bit)) != 0; }
};

TEST_F(Kind51SpecialTest, BothBitsStartBit1sSpecialThenBit0sWithTheFacing) {
  GuestAddr f = Kind51();
  ReadyFirst(f, 3, 1);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveA1});
  EXPECT_TRUE(Used(f, 1));
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).timerA.output.count, 0);
  // The start has cleared the count, so the member must be made ready again. Bit 1's special is
  // now marked used, and the same bits 3 fall through to bit 0's.
  ReadyFirst(f, 3, 0);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveA0});
  EXPECT_TRUE(Used(f, 0));
  EXPECT_EQ(Body(f).facing, 0);
  // Both used: nothing starts, the member is consumed all the same.
  ReadyFirst(f, 3, 1);
  slot_calls_.clear();
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(View(f).timerA.output.count, 0);
  EXPECT_EQ(Body(f).facing, 0);
}

TEST_F(Kind51SpecialTest, AUsedSpecialResetsItsMemberAndTheNextIsTested) {
  GuestAddr f = Kind51();
  Fighter::SetFlag1860(g(), f, 1, 1);
  // Bits 2 ask only for the special already marked used. The first member is reset without a
  // start, and the same call goes on to the second. Side 1 is planted to show that the facing
  // stays 0.
  ReadyFirst(f, 2, 1);
  ReadySecond(f);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveB});
  EXPECT_EQ(View(f).timerA.output.count, 0);
  EXPECT_EQ(Body(f).facing, 0);  // the facing comes back only with the first member's specials
  EXPECT_TRUE(Used(f, 2));
  EXPECT_EQ(g().s32(AddrOf(f, &K::recordB) + 4), 0);
}

TEST_F(Kind51SpecialTest, OnlyTheEarlierOfTwoReadyMembersStarts) {
  GuestAddr f = Kind51();
  ReadyThird(f, 2);
  ReadyFourth(f);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveC});
  EXPECT_TRUE(Used(f, 3));
  EXPECT_EQ(g().s32(AddrOf(f, &K::recordD) + 16), 2);  // neither tested nor reset
  slot_calls_.clear();
  // Nothing is made ready again: the third member was consumed by the first call, so the fourth,
  // still holding its count of 2, gets its turn.
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveD});
  EXPECT_TRUE(Used(f, 4));
}

TEST_F(Kind51SpecialTest, AThirdMemberWithoutBit1IsResetAndAClosedGateLeavesItsMember) {
  GuestAddr f = Kind51();
  ReadyThird(f, 1);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(View(f).timerC.output.count, 0);
  EXPECT_TRUE(SlotOrder().empty());
  // Gate 0, the first member's, is left out. Unlike a used special or a missing bit, a closed gate
  // keeps the count at 3, so the input is not consumed.
  open_gates_ = {1, 3, 4};
  ReadyFirst(f, 3);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 0u);
  EXPECT_EQ(View(f).timerA.output.count, 3);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind51SpecialTest, TheRepeatOptionLetsAUsedSpecialStartAgain) {
  GuestAddr f = Kind51();
  Fighter::SetFlag1860(g(), f, 4, 1);
  // The option is added to the flag word with an OR, which keeps the other options. With it on,
  // bit 4 being set no longer stops the fourth member's special.
  State().profile.flagWord = uint16_t(State().profile.flagWord | ProfileRecord::kOptionNoFlagTest);
  ReadyFourth(f);
  EXPECT_EQ(K::CheckSpecialInputs(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMoveD});
}

}  // namespace
}  // namespace qf::test
