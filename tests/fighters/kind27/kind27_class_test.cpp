// The kind-27 class: construction in a used block, the init, the arming of its eight members by
// code before and after their kind bytes, their reset, the option's pick, the two jumps, the leap
// with its timed follow-up and the release of the two long-range specials.
#include <gtest/gtest.h>

#include "fighters/kind27/fighter_kind27.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind27;

class Kind27Test : public KindFighterTest {
 protected:
  GuestAddr Kind27() {
    GuestAddr f = NewKind(sizeof(FighterKind27));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  SequenceTimer& Member(GuestAddr f, int i) { return g().ref<FighterKind27>(f).members[i]; }
  std::vector<int> Armed(GuestAddr f) {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) {
      if (Member(f, i).output.count > 0) out.push_back(i);
    }
    return out;
  }
  // A leap in `action` at `frame`, on a floor at 200.0 and 50.0 above it.
  GuestAddr Leaping(int32_t action, int32_t frame) {
    GuestAddr f = Kind27();
    action_ = action;
    frame_ = frame;
    Body(f).familyWord = Fixed16(200);
    Place(f, Fixed16(100), Fixed16(150), 0);
    slot_calls_.clear();
    return f;
  }
};

TEST_F(Kind27Test, ConstructionGivesEachMemberItsTableInAUsedBlock) {
  GuestAddr block = JunkBlock(sizeof(FighterKind27));
  EXPECT_EQ(K::Construct(g(), block), block);
  ExpectJunkTailUntouched(block, sizeof(FighterKind27));
  EXPECT_EQ(g().u32(block), 0x82244D30u);
  const GuestAddr tables[] = {0x82244D2C, 0x82089A90, 0x820A9218, 0x820CE88C,
                              0x8209B044, 0x820F1ABC, 0x820A9218, 0x820B5B74};
  for (int i = 0; i < 8; ++i) {
    const SequenceTimer& t = g().ref<SequenceTimer>(block + 1884 + 136 * i);
    EXPECT_EQ(t.vtable, tables[i]) << i;
    EXPECT_EQ(t.kind, 0) << i;
    EXPECT_EQ(t.output.count, 0) << i;
    EXPECT_EQ(t.padding87, 0) << i;  // never written: read as zero
  }
}

TEST_F(Kind27Test, InitStoresTheKindRecordsThenTheBaseInit) {
  GuestAddr f = Kind27();
  F(f).object.actor.slot = 3;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x820160E0u);
  EXPECT_EQ(F(f).animations, 0x82254A10u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran
}

TEST_F(Kind27Test, CodesArmTheirMembersAndTheExtraButtonWaitsForTheKindBytes) {
  const std::pair<int32_t, int> rows[] = {{100, 0}, {101, 1}, {102, 2}, {103, 2}, {104, 3},
                                          {105, 4}, {106, 4}, {107, 5}, {300, 6}, {301, 7}};
  for (bool kinds : {false, true}) {
    for (auto [code, member] : rows) {
      SCOPED_TRACE(testing::Message() << code << (kinds ? " with kinds" : ""));
      GuestAddr f = Kind27();
      if (kinds) K::InitSequenceKinds(g(), f);
      K::ArmSequenceForEvent(g(), f, code, 1);
      // Before the kind bytes the members of the extra button (mask 1024) stay closed.
      if (!kinds && code >= 300) {
        EXPECT_TRUE(Armed(f).empty());
        continue;
      }
      EXPECT_EQ(Armed(f), std::vector<int>{member});
      EXPECT_EQ(Member(f, member).output.count, 9);
      EXPECT_EQ(Member(f, member).outputSide, 1);
    }
  }
  GuestAddr f = Kind27();
  K::InitSequenceKinds(g(), f);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Member(f, i).kind, (i == 0 || i == 5) ? 1 : (i >= 6 ? 3 : 0)) << i;
  }
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);  // the base's sequences 4 and 5 in mode 8
  for (int32_t code : {1, 99, 108, 299, 302}) K::ArmSequenceForEvent(g(), f, code, 1);
  EXPECT_TRUE(Armed(f).empty());
}

TEST_F(Kind27Test, TheResetClosesAllEightMembers) {
  GuestAddr f = Kind27();
  K::InitSequenceKinds(g(), f);
  for (int32_t code : {100, 101, 102, 104, 105, 107, 300, 301}) {
    K::ArmSequenceForEvent(g(), f, code, 0);
  }
  ASSERT_EQ(Armed(f).size(), 8u);
  K::ResetSequences(g(), f);
  EXPECT_TRUE(Armed(f).empty());
}

TEST_F(Kind27Test, TheOptionPicksSlot12OverSlot11) {
  AnswerConst(11, 0x111);
  GuestAddr slot12 = NextFakeAddress();
  Fake(slot12, [](Guest g) { g.ctx.r3.u64 = 0x222; });
  g().set_u32(vtable_ + 4 * 12, slot12);
  GuestAddr f = Kind27();
  EXPECT_EQ(K::ChooseByOption(g(), f), 0x111u);
  RuleOption(true);
  EXPECT_EQ(K::ChooseByOption(g(), f), 0x222u);
}

TEST_F(Kind27Test, TheJumpsOverwriteTheMotionAfterTheReset) {
  struct Case {
    GuestAddr address;
    int32_t action, vx, vy, ay;
  };
  for (const Case& c : {Case{0x82551310, 216, 0x40000, -0x50000, 0x4000},
                        Case{0x825513B8, 217, 0x80000, -0x80000, 0x3800}}) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind27();
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(true, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, 36);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[2], 0);  // cleared by the reset
    EXPECT_EQ(Body(f).acceleration[0], -0x4000);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
  }
}

TEST_F(Kind27Test, TheFollowUpButtonIsSeenAfterFrameZerosFirstTickWithGateTwoOpen) {
  struct Case {
    int32_t frame;
    bool newFrame, gate;
    bool seen;
  };
  const Case cases[] = {
      {0, true, true, false}, {0, false, true, true},  {1, true, true, true},
      {2, true, true, true},  {3, false, true, false}, {1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " new " << c.newFrame);
    GuestAddr f = Leaping(218, c.frame);
    new_frame_ = c.newFrame;
    open_gates_ = c.gate ? std::set<uint32_t>{2} : std::set<uint32_t>{};
    F(f).input.pad.pressed = 0x200;
    K::LeapStep(g(), f);
    EXPECT_EQ(Body(f).actionTimer, c.seen ? 1 : 0);
  }
}

TEST_F(Kind27Test, TheFollowUpStartsAtFrameTwoOnTickFourOnly) {
  // Frame 2's first tick clears the tick counter (and its two words): no start that tick.
  GuestAddr f = Leaping(218, 2);
  Body(f).actionTimer = 1;
  F(f).stepCounter.count = 4;
  F(f).stepCounter.limit = 9;
  new_frame_ = true;
  K::LeapStep(g(), f);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_EQ(F(f).stepCounter.limit, 0);
  EXPECT_EQ(CountOf(kind_slot::kStartSequence), 0u);
  // Later ticks of frame 2: 3 starts nothing, 4 starts action 219, 5 nothing.
  new_frame_ = false;
  for (int32_t tick : {3, 4, 5}) {
    SCOPED_TRACE(tick);
    slot_calls_.clear();
    F(f).stepCounter.count = tick;
    Body(f).actionTimer = 1;
    K::LeapStep(g(), f);
    auto starts = CallsOf(kind_slot::kStartSequence);
    ASSERT_EQ(starts.size(), tick == 4 ? 1u : 0u);
    if (tick == 4) {
      EXPECT_EQ(starts[0].r4, 219u);
    }
  }
  // Without the request (+78) tick 4 starts nothing either.
  slot_calls_.clear();
  Body(f).actionTimer = 0;
  F(f).stepCounter.count = 4;
  K::LeapStep(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kStartSequence), 0u);
}

TEST_F(Kind27Test, TheLeapFallsWithGravityOnlyOnceFallingAndLandsOnce) {
  // Rising: the action's gravity stays; facing 1 moves toward -x; the brake stops below 1.0.
  GuestAddr f = Leaping(219, 0);
  Body(f).facing = 1;
  Body(f).velocity[0] = Fixed16(0.75);
  Body(f).velocity[1] = Fixed16(-2);
  Body(f).acceleration[0] = Fixed16(-0.0625);
  Body(f).acceleration[1] = Fixed16(0.25);
  K::LeapStep(g(), f);
  EXPECT_EQ(Body(f).position[0], Fixed16(100) - 0xC000);
  EXPECT_EQ(Body(f).acceleration[1], 0x4000);
  EXPECT_EQ(Body(f).acceleration[0], 0);
  EXPECT_EQ(Body(f).velocity[1], -0x20000 + 0x4000);
  EXPECT_EQ(Body(f).position[1], Fixed16(150) - 0x20000 + 0x4000);
  // Falling: gravity 0.125; facing 0 moves toward +x.
  Body(f).facing = 0;
  Body(f).velocity[0] = Fixed16(2);
  Body(f).acceleration[0] = Fixed16(-0.0625);
  Body(f).velocity[1] = Fixed16(1);
  int32_t x = Body(f).position[0];
  K::LeapStep(g(), f);
  EXPECT_EQ(Body(f).acceleration[1], 0x2000);
  EXPECT_EQ(Body(f).acceleration[0], -0x1000);
  EXPECT_EQ(Body(f).position[0], x + 0x20000);
  EXPECT_EQ(Body(f).velocity[0], 0x20000 - 0x1000);
  // Reaching the floor: landing allowed once (112, 247), then no more moves in this action.
  may_land_ = true;
  Place(f, Body(f).position[0], Fixed16(200) - 0x100, 0);
  slot_calls_.clear();
  K::LeapStep(g(), f);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  int32_t y = Body(f).position[1];
  K::LeapStep(g(), f);
  EXPECT_EQ(Body(f).position[1], y);
  // Action 218 in frame 0 does not move; the end of the animation ends the action.
  GuestAddr g0 = Leaping(218, 0);
  Body(g0).velocity[0] = Fixed16(2);
  K::LeapStep(g(), g0);
  EXPECT_EQ(Body(g0).position[0], Fixed16(100));
  finished_ = true;
  EXPECT_EQ(K::LeapStep(g(), g0), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind27Test, MemberSixWinsAndOnlyMemberSevenGivesBackItsFacing) {
  GuestAddr f = Kind27();
  K::InitSequenceKinds(g(), f);
  K::ArmSequenceForEvent(g(), f, 300, 1);
  K::ArmSequenceForEvent(g(), f, 301, 1);
  Body(f).facing = 0;
  open_gates_ = {7, 8};
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{273});
  EXPECT_EQ(Body(f).facing, 0);
  EXPECT_EQ(Armed(f), std::vector<int>{7});
  slot_calls_.clear();
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{274});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_TRUE(Armed(f).empty());
  // A closed gate leaves its member armed.
  K::ArmSequenceForEvent(g(), f, 301, 0);
  open_gates_ = {7};
  EXPECT_EQ(K::ReleaseSpecialMove(g(), f), 0u);
  EXPECT_EQ(Armed(f), std::vector<int>{7});
}

}  // namespace
}  // namespace qf::test
