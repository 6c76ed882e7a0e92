/*
 * Checks the routines that start a reaction: they reset the per-action state, prepare motion and
 * timers, start the action through slot 9 and then write the command. A table lists the fields
 * expected from each start, and the slot 9 snapshot separates what must be written before the
 * action starts from what must follow it. The floor impacts form a second group, which adds dust
 * and sounds chosen by weight. Junk primed beforehand exposes both a field touched by mistake and
 * one that was not written.
 */
#include "world/reactions/reaction_starts.h"
#include "tests/world/reactions/reaction_fixture.h"

namespace qf::test {
namespace {

constexpr int32_t kKept = 0x7FFFFFFF;  // in the table below: the field keeps what it held

// The reaction starts as their table describes them (not the code's rows), with +236 = 40, the
// rule option off and gauges A and C at 0: entry, what comes first (0 nothing, 1 the gauge A gate,
// 2 slot 110, 3 the draw-order bias), motion kept, +78 and +188 set before slot 9, the action,
// and what the fighter holds afterwards.
struct Expected {
  GuestAddr address;
  int pre;
  // True when speeds and accelerations pass through the start untouched, junk included; false when
  // all six words are zero as slot 9 is called.
  bool keep;
  bool timerBefore;
  bool allHit;
  // True when +172 is already 0 at slot 9. With false the junk is still there at that point,
  // though some rows clear it afterwards.
  bool pushBefore;
  int32_t action;
  int32_t crouch;  // kKept: not written
  uint8_t command;
  // A push pairs a speed with an acceleration of the opposite sign that brakes it: -kPush20 goes
  // with +0xA000.
  int32_t v24, v28, a36, a40;
  int32_t timer;  // +78 at the end
  int32_t push;   // +172 at the end
  int32_t bias;   // +72 at the end
  bool juggle;
};
constexpr int32_t kPush20 = 0x140000;  // (40 >> 1) << 16
// clang-format off
constexpr Expected kExpected[] = {
    {0x82473A50, 0, false, false, false, true, 96, 0, 7, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82473B10, 0, false, false, false, true, 96, 0, 7, kPush20, 0, -0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82473BC8, 0, false, false, false, true, 97, 0, 7, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82473C88, 0, false, false, false, true, 97, 0, 7, kPush20, 0, -0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82473D40, 0, false, false, false, true, 98, 1, 7, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82473DE8, 0, false, false, false, true, 98, 1, 7, kPush20, 0, -0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82475050, 0, false, false, false, true, 96, 0, 7, 0, 0, 0, 0, 0x1234, 0, 0x4321, false},
    {0x824750F0, 0, false, false, false, true, 97, 0, 7, 0, 0, 0, 0, 0x1234, 0, 0x4321, false},
    {0x82475230, 0, false, false, true, true, 109, 0, 8, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x824752F8, 0, false, false, true, true, 108, 0, 8, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x824753C0, 0, false, false, true, true, 110, 1, 8, -kPush20, 0, 0xA000, 0, 0x1234, 0, 0x4321, false},
    {0x82474128, 0, false, true, false, true, 99, 0, 9, -0x20000, -0x40000, 0, 0x6000, 0, 0, 0x4321, false},
    {0x824741E8, 0, false, true, false, true, 99, 0, 9, 0x20000, -0x40000, 0, 0x6000, 0, 0, 0x4321, false},
    {0x82474E20, 2, false, false, false, false, 115, 0, 12, 0, 0, 0, 0x3800, 0x1234, kJunk, 0x4321, false},
    {0x82474ED8, 1, false, false, false, false, 115, 0, 2, 0, 0, 0, 0, 0x1234, 0, 0x4321, false},
    {0x82474FA0, 1, false, false, false, false, 116, 0, 13, 0, 0, 0, 0, 0x1234, 0, 0x4321, false},
    {0x82475190, 0, false, false, false, false, 53, 0, 22, 0, 0, 0, 0, 0x1234, kJunk, 0x4321, false},
    {0x82475578, 0, false, false, false, false, 107, 0, 16, 0, 0, 0, 0, 0x1234, kJunk, 0x4321, true},
    {0x82475A80, 3, true, false, false, false, 105, 0, 9, kJunk, kJunk, kJunk, kJunk, 0x1234, kJunk, 2, true},
    {0x82475B50, 0, false, false, false, false, 5, 0, 24, 0, 0, 0, 0, 60, kJunk, 0x4321, true},
    {0x82475C38, 0, true, false, false, false, 101, kKept, 34, kJunk, kJunk, kJunk, kJunk, 60, kJunk, -18, false},
};
// clang-format on

class ReactionStarts : public ReactionTest {
 protected:
  ReactionStarts() {
    Actor().slot = 1;  // game mode 0: AdjustDrawBias(fighter, 0) is 2
    Actor().hitStrength = 40;
  }
};

TEST_F(ReactionStarts, EveryMemberRunsTheSequenceOfItsRow) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(testing::Message() << std::hex << e.address);
    RunPrimed(e.address);

    std::vector<uint32_t> order;
    if (e.pre == 2) order.push_back(Fighter::kSlotActionOpen);
    order.push_back(Fighter::kSlotStartAction);
    EXPECT_EQ(SlotOrder(), order);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{uint32_t(e.action)});
    ExpectReset();
    ASSERT_EQ(at9_.size(), 1u);
    const AtSlot9& s = at9_[0];
    EXPECT_EQ(s.timer, e.timerBefore ? 0 : 0x1234);
    // The primed mask is neither all ones nor zero, so both outcomes are real writes made before
    // slot 9.
    EXPECT_EQ(s.hitMask, e.allHit ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(s.push, e.pushBefore ? 0 : kJunk);
    EXPECT_EQ(s.crouch, 0x77) << "the crouch flag follows slot 9";
    EXPECT_EQ(s.command, 0x77) << "the command follows slot 9";
    // The pushed rows are zero here too, which places their speeds after slot 9.
    for (int32_t w : s.motion) EXPECT_EQ(w, e.keep ? kJunk : 0);

    const ActorRecord& a = Actor();
    EXPECT_EQ(a.actionStarted, e.crouch == kKept ? 0x77 : e.crouch);
    EXPECT_EQ(a.command, e.command);
    EXPECT_EQ(a.hitMask, e.allHit ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(Body().velocity[0], e.v24);
    EXPECT_EQ(Body().velocity[1], e.v28);
    EXPECT_EQ(Body().acceleration[0], e.a36);
    EXPECT_EQ(Body().acceleration[1], e.a40);
    EXPECT_EQ(Body().velocity[2], e.keep ? kJunk : 0);
    EXPECT_EQ(Body().acceleration[2], e.keep ? kJunk : 0);
    EXPECT_EQ(Body().actionTimer, e.timer);
    EXPECT_EQ(a.pushVelocityX, e.push);
    EXPECT_EQ(Body().drawLayer, e.bias);
    // The rule option is off: the juggle reset clears only +280 and +284.
    EXPECT_EQ(a.juggle, 11);
    EXPECT_EQ(a.statusHits, 12);
    EXPECT_EQ(a.juggleCount, 13);
    EXPECT_EQ(a.comboDamage, e.juggle ? 0 : 14);
    EXPECT_EQ(a.comboCount, e.juggle ? 0 : 15);
  }
}

// The strength is halved, dropping the odd bit, and moved to the upper sixteen bits: 255 gives
// 127, or 0x7F0000, and 1 gives 0. The acceleration does not depend on the strength and is set
// even when there is no push.
TEST_F(ReactionStarts, PushesTakeHalfTheHitStrengthInWholeUnits) {
  struct Case {
    uint8_t s;
    uint32_t back, forward;
  } cases[] = {{40, 0xFFEC0000u, 0x140000u}, {255, 0xFF810000u, 0x7F0000u}, {1, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    Actor().hitStrength = c.s;
    Run(0x82473A50);  // Fighter::StartAction96Back
    EXPECT_EQ(uint32_t(Body().velocity[0].get()), c.back) << int(c.s);
    EXPECT_EQ(uint32_t(Body().acceleration[0].get()), 0xA000u);
    Run(0x82473B10);  // Fighter::StartAction96Forward
    EXPECT_EQ(uint32_t(Body().velocity[0].get()), c.forward) << int(c.s);
    EXPECT_EQ(uint32_t(Body().acceleration[0].get()), 0xFFFF6000u);
  }
}

TEST_F(ReactionStarts, GaugeAGateChangesNothingForANegativeGauge) {
  for (int16_t gauge : {int16_t(-1), int16_t(-32768)}) {
    Actor().gaugeA = gauge;
    std::vector<uint8_t> before(sizeof(Fighter));
    // Copied after the gauge is written, or that write would count as a difference. Comparing the
    // whole fighter shows that the gate comes before the per-action reset, not just before slot 9.
    std::memcpy(before.data(), g().host(f_), before.size());
    for (GuestAddr address : {0x82474ED8u, 0x82474FA0u}) {
      Run(address);
      EXPECT_TRUE(slot_calls_.empty()) << gauge;
      EXPECT_EQ(std::memcmp(before.data(), g().host(f_), before.size()), 0) << gauge;
    }
  }
  Actor().gaugeA = 0;
  Run(0x82474ED8);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{115});
}

// Command 13 needs the option on and event 0; event 3 brings back command 2, as if the option were
// off.
TEST_F(ReactionStarts, Action115ChoosesItsCommandByTheRuleOption) {
  struct Case {
    bool option;
    uint8_t event;
    uint8_t command;
  } cases[] = {{true, 0, 13}, {false, 0, 2}, {true, 3, 2}};
  for (const Case& c : cases) {
    RuleOption(c.option);
    Event(c.event);
    Run(0x82474ED8);  // Fighter::StartAction115IfGaugeA
    EXPECT_EQ(Actor().command, c.command) << c.option << " " << int(c.event);
  }
}

// The timer is 60 plus 4 times the absolute value of gauge C, cut to sixteen bits. -5 gives 60 +
// 20 = 80, as 5 does; 16384 * 4 = 65536 wraps to 0 and leaves 60; 8191 * 4 + 60 = 32824 reads back
// as -32712.
TEST_F(ReactionStarts, Action5TimesItselfFromGaugeCAtSixteenBits) {
  struct Case {
    int16_t gaugeC;
    int16_t timer;
  } cases[] = {{0, 60}, {5, 80}, {-5, 80}, {100, 460}, {16384, 60}, {8191, -32712}};
  for (const Case& c : cases) {
    Actor().gaugeC = c.gaugeC;
    Run(0x82475B50);  // Fighter::StartAction5
    EXPECT_EQ(Body().actionTimer, c.timer) << c.gaugeC;
  }
}

TEST_F(ReactionStarts, JuggleResetClearsTheCountOnlyUnderTheRuleOption) {
  RuleOption(true);
  for (GuestAddr address : {0x82475578u, 0x82475A80u, 0x82475B50u}) {
    // Primed again for each address, because the run before has cleared these fields.
    Primed();
    Run(address);
    const ActorRecord& a = Actor();
    EXPECT_EQ(a.juggle, 0);
    EXPECT_EQ(a.statusHits, 0);
    EXPECT_EQ(a.juggleCount, 0);
    EXPECT_EQ(a.comboDamage, 0);
    EXPECT_EQ(a.comboCount, 0);
  }
}

TEST_F(ReactionStarts, Slot110GetsTheRegistersAsReceived) {
  // A marker value: finding it at slot 110 shows that r4 was not overwritten before the call.
  g().ctx.r4.u64 = 0x99;
  Run(0x82474E20);  // Fighter::StartAction115WithGravity
  auto calls = CallsOf(Fighter::kSlotActionOpen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].r4, 0x99u);
  EXPECT_EQ(slot_calls_.front().slot, Fighter::kSlotActionOpen);
}

// The floor impacts: dust, floor sound and hit sound by weight, then the start.
class FloorImpacts : public ReactionStarts {};

// Starts action 112 and keeps the motion, which it turns into a rebound.
constexpr GuestAddr kBounce = 0x82475640;
constexpr GuestAddr kLanding101 = 0x824757F8;
constexpr GuestAddr kLanding114 = 0x82475928;

// Dust and the floor sound need a weight above 10, the hit sound one above 150. The strength
// handed over is the weight shifted right by 6, or by 7 for the landing into 101: 200 gives 3 and
// 1, 151 gives 2 and 1. The weight is signed, so -5 does nothing.
TEST_F(FloorImpacts, DustAndSoundsFollowTheWeight) {
  struct Case {
    int16_t weight;
    bool dust;
    int32_t strength6, strength7;  // handed to PlayHitSound (0: not called)
  } cases[] = {{10, false, 0, 0}, {11, true, 0, 0},  {150, true, 0, 0},
               {151, true, 2, 1}, {200, true, 3, 1}, {-5, false, 0, 0}};
  for (const Case& c : cases) {
    for (GuestAddr address : {kBounce, kLanding101, kLanding114}) {
      Reset();
      // The strength is read back from the shake amplitude, so the value left by the case before
      // has to go first.
      Shake().amplitude = 0;
      Weigh(c.weight);
      Body().kind = 7;
      Body().position[0] = 3 * kOne;
      Body().position[1] = kFloor;
      Body().position[2] = 4 * kOne;
      Body().scale = 0x180;
      Body().drawLayer = -2;
      Run(address);
      SCOPED_TRACE(testing::Message() << c.weight << " " << std::hex << address);
      if (c.dust) {
        EXPECT_EQ(trio_, (std::vector<Dust>{{3 * kOne, kFloor, 4 * kOne, 0x180, 0xFFFEu}}))
            << "r7 is the bias zero-extended";
      } else {
        EXPECT_TRUE(trio_.empty());
      }
      EXPECT_EQ(Played(39), c.dust);
      EXPECT_EQ(ShakeStrength(), address == kLanding101 ? c.strength7 : c.strength6);
    }
  }
}

TEST_F(FloorImpacts, FourKindsMakeTheHeavyFloorSound) {
  // 11 is heavy enough for the floor sound and too light for the hit sound, so the kind alone
  // decides between 55 and 39.
  Weigh(11);
  struct Case {
    uint8_t kind;
    int32_t sound;
  } cases[] = {{9, 55}, {26, 55}, {44, 55}, {56, 55}, {45, 39}, {10, 39}, {57, 39}};
  // Kinds 10, 45 and 57 sit right beside listed ones, which rules out a test by range.
  for (const Case& c : cases) {
    Reset();
    Body().kind = c.kind;
    Run(kLanding114);
    EXPECT_TRUE(Played(c.sound)) << int(c.kind);
    EXPECT_FALSE(Played(c.sound == 55 ? 39 : 55)) << int(c.kind);
  }
}

TEST_F(FloorImpacts, WithoutAKindRecordTheWeightIsZero) {
  // Kind 9 would select sound 55, but a weight of 0 makes no floor sound at all; the action starts
  // regardless.
  Body().kind = 9;
  Run(kBounce);
  EXPECT_TRUE(trio_.empty());
  EXPECT_FALSE(Played(55));
  EXPECT_EQ(ShakeStrength(), 0);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{112});
}

TEST_F(FloorImpacts, StartsOfTheThreeMembers) {
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool cleared;
    int16_t timer;
  } cases[] = {{kBounce, 112, 14, false, 0x1234},
               {kLanding101, 101, 15, true, 0},
               {kLanding114, 114, 17, true, 0x1234}};
  for (const Case& c : cases) {
    RunPrimed(c.address);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{uint32_t(c.action)});
    ExpectReset();
    EXPECT_EQ(Actor().command, c.command);
    EXPECT_EQ(Actor().actionStarted, 0);
    EXPECT_EQ(Body().actionTimer, c.timer);
    ASSERT_EQ(at9_.size(), 1u);
    // The bounce still needs its fall speed to work out the rebound, so its motion survives slot
    // 9, while the two landings zero theirs. With +172 it is the other way round.
    EXPECT_EQ(at9_[0].motion[3], c.cleared ? 0 : kJunk);
    EXPECT_EQ(at9_[0].push, c.address == kBounce ? 0 : kJunk);
  }
}

// The x speed is halved and the y speed becomes minus a third: 0x90000 gives -0x30000. Under the
// option the rebound is also divided by the count after this bounce, so a count of 1 gives
// -0x30000 / 2 = -0x18000 and 3 gives -0x30000 / 4 = -0xC000. From -1 that divisor would be 0, and
// the division is skipped.
TEST_F(FloorImpacts, BounceHalvesAndReversesTheFall) {
  struct Case {
    bool option;
    int16_t count;
    int32_t vx, vy;
    uint32_t vxAfter, vyAfter;
    int16_t countAfter;
  } cases[] = {
      {false, 0, 0x50000, 0x90000, 0x28000, 0xFFFD0000u, 1},
      {false, 0, -0x50001, 0x90000, 0xFFFD8000u, 0xFFFD0000u, 1},  // toward zero
      {true, 1, 0x50000, 0x90000, 0x28000, 0xFFFE8000u, 2},
      {true, 3, 0x50000, 0x90000, 0x28000, 0xFFFF4000u, 4},
      {true, 0, 0x50000, 0x90000, 0x28000, 0xFFFD0000u, 1},
      {true, -1, 0x50000, 0x90000, 0x28000, 0xFFFD0000u, 0},  // not damped
      {false, 3, 0x50000, 0x90000, 0x28000, 0xFFFD0000u, 4},
      {false, 998, 0, 0, 0, 0, 999},
      {false, 999, 0, 0, 0, 0, 999},
      {false, 1000, 0, 0, 0, 0, 999},
      {false, 32767, 0, 0, 0, 0, 999},  // counted at full width
  };
  // The count goes up by one and is held at 999. From 32767 the sum 32768 is limited before it is
  // cut to sixteen bits; cut first, it would turn negative and slip under the limit.
  for (const Case& c : cases) {
    RuleOption(c.option);
    Actor().juggleCount = c.count;
    // The halving is a division: -0x50001 / 2 is -0x28000, where an arithmetic shift would give
    // -0x28001.
    Body().velocity[0] = c.vx;
    Body().velocity[1] = c.vy;
    Run(kBounce);
    EXPECT_EQ(uint32_t(Body().velocity[0].get()), c.vxAfter) << c.option << " " << c.count;
    EXPECT_EQ(uint32_t(Body().velocity[1].get()), c.vyAfter) << c.option << " " << c.count;
    EXPECT_EQ(Actor().juggleCount, c.countAfter) << c.option << " " << c.count;
  }
}

TEST_F(FloorImpacts, Landing114ResetsTheJuggleCountOnlyUnderTheRuleOption) {
  Actor().juggle = 7;
  Actor().statusHits = 8;
  Actor().juggleCount = 9;
  Run(kLanding114);
  EXPECT_EQ(Actor().juggle, 7);
  EXPECT_EQ(Actor().statusHits, 8);
  EXPECT_EQ(Actor().juggleCount, 9);
  // The fixture primed these two with 14 and 15, so they are cleared even with the option off.
  EXPECT_EQ(Actor().comboDamage, 0);
  EXPECT_EQ(Actor().comboCount, 0);
  // The second run begins with 7, 8 and 9 still in place, so the zeros below are due to the
  // option.
  RuleOption(true);
  Run(kLanding114);
  EXPECT_EQ(Actor().juggle, 0);
  EXPECT_EQ(Actor().statusHits, 0);
  EXPECT_EQ(Actor().juggleCount, 0);
}

}  // namespace
}  // namespace qf::test
