// The kind-47 starts at their addresses (gates, the target point, the refusals), the swap of
// sequences 33 and 34 by speed, the button follow-ups and the armed records' follow-ups.
#include <gtest/gtest.h>

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind47/fighter_kind47.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind47;
// Row for the start driven through RunKindStart; the other starts are run by their address with
// RunAt.
constexpr const KindStartRow& kStart40 = RowNamed(kKind47Starts, "FighterKind47::StartCommand40");
// 1.0 in fixed point. Positions and speeds are multiples of it, so 4 * U - 1 is the smallest step
// below 4.0.
constexpr int32_t U = Fixed16(1);

class Kind47StartTest : public KindFighterTest {
 protected:
  Kind47StartTest() {
    // The two ratio floats of the gates (image data).
    image().U32(K::kRatioA, 0x3E000000);  // 0.125
    image().U32(K::kRatioB, 0x3E800000);  // 0.25
  }
  // Builds a fighter ready for a start. The order matters: vtable_ goes in after Construct, so the
  // fixture's table is the one left in the object and its slot calls can be recorded.
  GuestAddr Kind47() {
    GuestAddr f = NewKind(sizeof(FighterKind47));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = K::kKind;
    return f;
  }
  // Arms one timer record of the fighter; member is its byte offset, from offsetof. The countdown
  // is started first and the button bits and side are written afterwards, so they end at the given
  // values whatever Start does to the record. Arming again overwrites all three.
  void Arm(GuestAddr f, size_t member, int32_t count, uint8_t bits, uint8_t facing) {
    auto& t = g().ref<SequenceTimer>(f + member);
    TimedCallbackSlot::Start(g(), rex::AddrOf(f + member, &SequenceTimer::output), count);
    t.buttonFlags = bits;
    t.outputSide = facing;
  }
  int32_t Count(GuestAddr f, size_t member) {
    return g().ref<SequenceTimer>(f + member).output.count;
  }
};

TEST_F(Kind47StartTest, TheGatedStartsPayOrRefuseUntouched) {
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool hook111;
  };
  const Case cases[] = {
      {0x82516648, 160, 37, true}, {0x82516750, 163, 40, true}, {0x82516CC0, 223, 45, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind47();
    ActorRecord& a = F(f).object.actor;
    a.gaugeBMax = 100;
    a.gaugeB = 0;  // not above half of any cost
    // 7 is none of the commands in the table, so a refused start that wrote the command would
    // show. The draw layer of 5 and the mid-action velocity serve the same purpose.
    a.command = 7;
    SetMidAction(f);
    Body(f).drawLayer = 5;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 0u);
    EXPECT_EQ(a.command, 7);
    EXPECT_EQ(Body(f).velocity[0], kMidAction);
    EXPECT_EQ(Body(f).drawLayer, 5);
    EXPECT_TRUE(SlotOrder().empty());
    // The same fighter now has a full gauge. The slot list was empty after the refusal, so entry 0
    // below belongs to the accepted start.
    a.gaugeB = 100;
    Body(f).actionTimer = 9;
    EXPECT_EQ(RunAt(c.address, f), 1u);
    EXPECT_EQ(a.command, c.command);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, uint32_t(c.action));
    // Comparing with the flag tests both ways: 160 and 163 must end with kAfterStart, and 223 must
    // end with some other slot.
    EXPECT_EQ(SlotOrder().back() == kind_slot::kAfterStart, c.hook111);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    if (c.action == 223) {
      EXPECT_EQ(Body(f).actionTimer, 0);
    }
  }
}

TEST_F(Kind47StartTest, Command40AimsAtAPointOnTheGround) {
  for (uint8_t facing : {0, 1}) {
    GuestAddr f = Kind47();
    F(f).object.actor.gaugeB = 100;
    Body(f).facing = facing;
    Body(f).familyWord = 200 * U;
    Place(f, 100 * U, 150 * U, 7 * U);  // in the air
    ASSERT_EQ(RunKindStart(g(), f, kStart40), 1u);
    // The velocity fields hold the target point here, not a speed. X is 32.0 ahead of 100.0: 132.0
    // for facing 0, 68.0 for facing 1. Y is the ground height 200.0 from familyWord instead of the
    // fighter's own 150.0, and depth is kept.
    EXPECT_EQ(Body(f).velocity[0], facing ? 68 * U : 132 * U);
    EXPECT_EQ(Body(f).velocity[1], 200 * U);
    EXPECT_EQ(Body(f).velocity[2], 7 * U);
  }
  // Under the option its gate only checks the ratio: a zero answer refuses, nothing is spent.
  RuleOption(true);
  GuestAddr f = Kind47();
  F(f).object.actor.gaugeBMax = 100;
  F(f).object.actor.gaugeB = 0;
  F(f).object.actor.command = 7;
  EXPECT_EQ(RunKindStart(g(), f, kStart40), 0u);
  EXPECT_EQ(F(f).object.actor.command, 7);
  F(f).object.actor.gaugeB = 100;
  EXPECT_EQ(RunKindStart(g(), f, kStart40), 1u);
  EXPECT_EQ(F(f).object.actor.gaugeB, 100);
}

TEST_F(Kind47StartTest, TheSwapCountsTheMagnitudeAndFourIsFast) {
  struct Case {
    int32_t vx;
    int32_t action;
    int32_t restarted;  // 0: none
  };
  // 4.0 exactly is already fast, in either direction: 33 restarts as 34. One step below it, 34
  // goes back to 33. A fighter already in the sequence that fits its speed restarts nothing.
  const Case cases[] = {{4 * U, 33, 34},      {4 * U, 34, 0},       {4 * U - 1, 34, 33},
                        {-4 * U, 33, 34},     {-4 * U + 1, 34, 33}, {0, 33, 0},
                        {-(4 * U - 1), 33, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << " in " << c.action);
    GuestAddr f = Kind47();
    Body(f).velocity[0] = c.vx;
    action_ = c.action;
    slot_calls_.clear();
    K::SwapSequence33And34BySpeed(g(), f);
    auto starts = CallsOf(kind_slot::kStartSequence);
    ASSERT_EQ(starts.size(), c.restarted ? 1u : 0u);
    if (c.restarted) {
      EXPECT_EQ(starts[0].r4, uint32_t(c.restarted));
    }
    // The restart must leave the speed alone, since the speed is what the choice rests on.
    EXPECT_EQ(Body(f).velocity[0], c.vx);
  }
}

TEST_F(Kind47StartTest, ButtonFollowUpsTryTheFirstThenTheSecond) {
  GuestAddr f = Kind47();
  F(f).object.actor.command = 26;
  F(f).input.pad.pressed = 0x300;
  // Both buttons, the command still 26 after each: both are tried, and the answer is 0.
  EXPECT_EQ(K::TryButtonFollowUps(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{275, 276}));
  // The first changes the command: 1 at once.
  AnswerWith(275, [this, f](GuestAddr) {
    // Moving the command off 26 is how the first follow-up shows that it took hold, so 276 is not
    // tried.
    F(f).object.actor.command = 37;
    return 1u;
  });
  slot_calls_.clear();
  EXPECT_EQ(K::TryButtonFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{275});
  F(f).input.pad.pressed = 0;
  EXPECT_EQ(K::TryButtonFollowUps(g(), f), 0u);
}

TEST_F(Kind47StartTest, TheArmedRecordsInOrder) {
  // A needs option 0x80 and button bit 0x02.
  GuestAddr f = Kind47();
  // These gates stay open until the last block, so the refusals before it come from the option or
  // the button bits.
  open_gates_ = {0, 1, 2, 4};
  Arm(f, offsetof(K, sequenceB), 5, 0x02, 0);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  EXPECT_EQ(Count(f, offsetof(K, sequenceB)), 5);
  State().profile.flagWord = 0x80;
  Arm(f, offsetof(K, sequenceB), 5, 0x01, 0);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  Arm(f, offsetof(K, sequenceB), 5, 0x02, 0);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
  // The slot list has not been cleared since the fighter was made, so a single entry also shows
  // that the two refused calls reached no slot.
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{273});
  EXPECT_EQ(Count(f, offsetof(K, sequenceB)), 0);
  // B: the chord record's countdown, cleared when it fires.
  slot_calls_.clear();
  auto& chord = g().ref<ChordRecord>(rex::AddrOf(f, &K::counterRecord));
  TimedCallbackSlot::Start(g(),
                           rex::AddrOf(rex::AddrOf(f, &K::counterRecord), &ChordRecord::output), 3);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{279});
  EXPECT_EQ(chord.output.count, 0);
  // C and D by button bit; the facing comes back even without a slot.
  struct Case {
    size_t member;
    uint8_t bits;
    uint32_t slot;  // 0: none
  };
  // The rows show a priority among the bits. For sequenceC, 0x02 wins (0x07 gives 281), then 0x01
  // (0x05 gives 280), then 0x04 (282). For followUpWindowA, 0x02 again beats 0x01, and 0x04
  // selects nothing.
  const Case cases[] = {
      {offsetof(K, sequenceC), 0x07, 281},       {offsetof(K, sequenceC), 0x05, 280},
      {offsetof(K, sequenceC), 0x04, 282},       {offsetof(K, sequenceC), 0x00, 0},
      {offsetof(K, followUpWindowA), 0x03, 278}, {offsetof(K, followUpWindowA), 0x01, 277},
      {offsetof(K, followUpWindowA), 0x04, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " bits " << int(c.bits));
    // Reset for each case, because the previous one left it at 1; the 1 expected below can then
    // come only from the record's side.
    Body(f).facing = 0;
    Arm(f, c.member, 4, c.bits, 1);
    slot_calls_.clear();
    // The answer is 1 even for the rows without a slot: the record is used up and its count
    // cleared all the same.
    EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
    EXPECT_EQ(Body(f).facing, 1);
    EXPECT_EQ(Count(f, c.member), 0);
  }
  // A record whose gate is shut stays armed.
  open_gates_ = {};
  // Armed afresh because the loop left this count at 0; the 4 must survive the refused call.
  Arm(f, offsetof(K, sequenceC), 4, 0x01, 1);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  EXPECT_EQ(Count(f, offsetof(K, sequenceC)), 4);
}

}  // namespace
}  // namespace qf::test
