/*
 * Steps one fighter through single frames of a knockback flight and checks its motion, hurt sound,
 * side change, follow-ups, recovery and landing. Body, Actor and V give access to parts of that
 * fighter's state, and the fixture answers its virtual slots and logs the calls, so a test can
 * compare their order. Step returns 1 while the flight goes on and 0 once another action has taken
 * over. Many rules differ with the rule option, so the tests state which setting they use. Y grows
 * downward: a negative vertical velocity rises, and the floor is reached from smaller values.
 */
#include "core/handles/handle.h"
#include "tests/world/reactions/reaction_fixture.h"
#include "world/collision/box_owner.h"

namespace qf::test {
namespace {

using namespace reaction_slot;

constexpr uint32_t kReactionButton = 0x1000;

class KnockbackFlight : public ReactionTest {
 protected:
  // A neutral start, so that a test sees just the rule it sets up: no motion, too high to land,
  // and a team that differs from teamB, so that copying teamB into team is visible.
  KnockbackFlight() {
    Primed();
    for (auto& w : Body().velocity) w = 0;
    for (auto& w : Body().acceleration) w = 0;
    Body().position[1] = kFloor - 100 * kOne;  // high in the air
    Body().actionTimer = 0;
    Actor().team = 3;
    Actor().teamB = 1;
    InAction(106);  // no follow-up candidate, no landing rule
  }
  uint32_t Step() { return Fighter::StepKnockbackFlight(g(), f_); }
  // A frame from which the follow-ups are open: gauges not negative, frame 13.
  void FollowUpsOpen(int32_t action) {
    InAction(action);
    Body().actionTimer = 13;
    Body().velocity[1] = 2 * kOne;  // falling faster than 1.0
  }
};

// Horizontally, the position moves by the old velocity and the deceleration is added afterwards,
// but only at a speed of 1.0 or more. Vertically, the velocity changes first and the position
// moves by the new value. Gravity becomes 0x3000 unless the fighter rises at 1.0 or faster, in
// which case its own acceleration is kept.
TEST_F(KnockbackFlight, FlightMotion) {
  // In the last row vx is 2.0 and facing 1 mirrors the move, so x becomes -2.0 and vx drops by
  // 0x1000. vy is one unit slower than a rise of 1.0, so its acceleration 0x100 is replaced by
  // 0x3000. In the row before, vy is exactly -1.0 and 0x100 stays.
  struct Case {
    int32_t vx, ax, vy, ay;
    uint8_t facing;
    int32_t x, vxAfter, vyAfter, ayAfter;
  } cases[] = {
      {0xFFFF, -0x1000, 0, 0x100, 0, 0xFFFF, 0xFFFF, 0x3000, 0x3000},  // slow: no deceleration
      {-0xFFFF, 0x1000, 0, 0x100, 1, 0xFFFF, -0xFFFF, 0x3000, 0x3000},
      {kOne, -0x1000, -kOne, 0x100, 0, kOne, kOne - 0x1000, -kOne + 0x100, 0x100},  // fast rise
      {2 * kOne, -0x1000, -kOne + 1, 0x100, 1, -2 * kOne, 2 * kOne - 0x1000, -kOne + 1 + 0x3000,
       0x3000},
  };
  for (const Case& c : cases) {
    Body().position[0] = 0;
    Body().position[1] = kFloor - 100 * kOne;
    Body().velocity[0] = c.vx;
    Body().acceleration[0] = c.ax;
    Body().velocity[1] = c.vy;
    Body().acceleration[1] = c.ay;
    Body().facing = c.facing;
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Body().position[0], c.x) << c.vx;
    EXPECT_EQ(Body().velocity[0], c.vxAfter) << c.vx;
    EXPECT_EQ(Body().velocity[1], c.vyAfter) << c.vx;
    EXPECT_EQ(Body().acceleration[1], c.ayAfter) << c.vx;
    EXPECT_EQ(Body().position[1], kFloor - 100 * kOne + c.vyAfter) << c.vx;
  }
}

TEST_F(KnockbackFlight, FrameEightHurtSoundAndThePartner) {
  AnswerConst(kHurtSound, 300);
  GuestAddr partner = NewFighter();
  GuestAddr handle = OwnerHandle(f_, ActorRecord::kContactPartner);
  // The handle must be initialised before it is set. HandleRelease lets go of what the handle held
  // and points it at the given object; 0 leaves it empty.
  HandleInit(g(), handle);
  // The sound needs frame 8 exactly and a negative gaugeA. The partner's counter needs gaugeA
  // below -32 as well: -32 leaves it at 5, -33 makes it 4. It is an unsigned 16-bit value with no
  // stop at zero.
  struct Case {
    int16_t frame, gaugeA;
    bool partnerSet;
    uint16_t counter;
    bool sound;
    uint16_t counterAfter;
  } cases[] = {
      {8, -1, true, 5, true, 5},   {8, -32, true, 5, true, 5},
      {8, -33, true, 5, true, 4},  {8, -33, true, 0, true, 0xFFFF},  // wraps at 0
      {8, -33, false, 5, true, 5}, {8, 0, true, 5, false, 5},
      {7, -40, true, 5, false, 5}, {9, -40, true, 5, false, 5},
  };
  for (const Case& c : cases) {
    Reset();
    HandleRelease(g(), handle, c.partnerSet ? partner : 0);
    F(partner).object.actor.carriedCounter = c.counter;
    Body().actionTimer = c.frame;
    Actor().gaugeA = c.gaugeA;
    Step();
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.gaugeA << " " << c.partnerSet);
    EXPECT_EQ(CallsOf(kHurtSound).size(), c.sound ? 1u : 0u);
    EXPECT_EQ(Played(300), c.sound);
    EXPECT_EQ(F(partner).object.actor.carriedCounter, c.counterAfter);
  }
  Reset();
  AnswerConst(kHurtSound, 0);
  Body().actionTimer = 8;
  Actor().gaugeA = -1;
  Step();
  EXPECT_EQ(CallsOf(kHurtSound).size(), 1u);
  EXPECT_FALSE(Played(0)) << "sound 0 plays nothing";
}

// Without the option, team takes teamB's value, 3 to 1, from frame 7 on. The frame is the timer's
// value when the step begins, so a step begun at 6 changes nothing.
TEST_F(KnockbackFlight, SideRestoreFromFrameSevenWithoutTheRuleOption) {
  struct Case {
    bool option;
    int16_t frame;
    uint8_t team;
  } cases[] = {{false, 6, 3}, {false, 7, 1}, {false, 12, 1}, {true, 7, 3}};
  for (const Case& c : cases) {
    RuleOption(c.option);
    Actor().team = 3;
    Body().actionTimer = c.frame;
    Step();
    EXPECT_EQ(Actor().team, c.team) << c.option << " " << c.frame;
  }
}

TEST_F(KnockbackFlight, FollowUpCandidatesWithoutTheRuleOption) {
  V().input.pad.pressed = kReactionButton;
  for (int32_t action = 99; action <= 118; ++action) {
    Reset();
    FollowUpsOpen(action);
    // The range runs past both ends and through the gaps, so a neighbour such as 101, 105 or 112
    // that wrongly followed up would fail the count.
    bool candidate = action == 100 || (action >= 102 && action <= 104) || action == 111 ||
                     action == 113 || action == 117;
    uint32_t r = Step();
    EXPECT_EQ(CallsOf(kFollowUp).size(), candidate ? 1u : 0u) << action;
    if (candidate) {
      EXPECT_EQ(r, 0u) << action;
    }
  }
}

TEST_F(KnockbackFlight, FollowUpNeedsGaugesAndFrameThirteen) {
  V().input.pad.pressed = kReactionButton;
  struct Case {
    int16_t gaugeA, gaugeC, frame;
    bool follows;
  } cases[] = {{0, 0, 13, true}, {-1, 0, 13, false}, {0, -1, 13, false}, {0, 0, 12, false}};
  // The first row meets all three conditions at their limit, and each other row misses one of them
  // by 1.
  for (const Case& c : cases) {
    Reset();
    FollowUpsOpen(100);
    Actor().gaugeA = c.gaugeA;
    Actor().gaugeC = c.gaugeC;
    Body().actionTimer = c.frame;
    Step();
    EXPECT_EQ(CallsOf(kFollowUp).size(), c.follows ? 1u : 0u) << c.gaugeA << " " << c.frame;
  }
}

TEST_F(KnockbackFlight, FollowUpBuffersTheInputWithoutTheRuleOption) {
  // Buttons 0x100 and 0x200 follow up and store the held input, and a press kept in frozenInput
  // counts like a fresh one. The reaction button follows up too but clears the buffer. 0x400 does
  // nothing here and leaves 0x77, although under the rule option it starts a jump.
  struct Case {
    uint32_t pressed, frozen, held;
    bool follows;
    uint32_t buffered;
  } cases[] = {{0x100, 0, 0x0A, true, 0x0A},
               {0, 0x200, 0x0B, true, 0x0B},
               {0x1000, 0, 0x0A, true, 0},
               {0x400, 0, 0x0A, false, 0x77}};
  for (const Case& c : cases) {
    Reset();
    FollowUpsOpen(102);
    V().bufferedInput = 0x77;
    V().input.pad.pressed = c.pressed;
    V().frozenInput = c.frozen;
    V().input.pad.held = c.held;
    Actor().team = 3;
    Step();
    EXPECT_EQ(CallsOf(kFollowUp).size(), c.follows ? 1u : 0u) << c.pressed;
    EXPECT_EQ(V().bufferedInput, c.buffered) << c.pressed;
    if (c.follows) {
      EXPECT_EQ(Actor().team, 1);
    }
  }
}

TEST_F(KnockbackFlight, RuleOptionExitsRecoveriesAndJumps) {
  RuleOption(true);
  Weigh(64);
  // Action 117 leaves through slot 69.
  FollowUpsOpen(117);
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kAirExit});

  // The reaction button hands over at once.
  Reset();
  FollowUpsOpen(100);
  // Holding the button is enough under the option; nothing needs to be pressed on this frame.
  V().input.pad.held = kReactionButton;
  V().bufferedInput = 9;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kFollowUp});
  EXPECT_EQ(V().bufferedInput, 0u);

  // A button of 0x700 jumps: the kind's gravity, no deceleration, -6.0 up, the side by input.
  struct Case {
    uint32_t held;
    uint8_t facing;
    int32_t vx;
  } cases[] = {{0x08, 0, 0x20000}, {0x04, 1, 0x20000}, {0x0C, 0, 0x20000}, {0, 5, 0}};
  for (const Case& c : cases) {
    Reset();
    FollowUpsOpen(111);
    Body().facing = 5;
    Body().acceleration[0] = 77;
    V().input.pad.held = c.held;
    V().input.pad.pressed = 0x400;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kFollowUp});
    EXPECT_EQ(Body().velocity[1], -0x60000);
    EXPECT_EQ(Body().acceleration[0], 0);
    EXPECT_EQ(Body().acceleration[1], 0x6000);
    EXPECT_EQ(Body().facing, c.facing) << c.held;
    EXPECT_EQ(Body().velocity[0], c.vx) << c.held;
  }

  // Action 104, a slow fall, or no button: no follow-up.
  for (int32_t action : {104, 100}) {
    Reset();
    FollowUpsOpen(action);
    V().input.pad.held = 0;
    V().input.pad.pressed = action == 104 ? 0x400u : 0u;
    Step();
    EXPECT_TRUE(CallsOf(kFollowUp).empty()) << action;
  }
  Reset();
  FollowUpsOpen(100);
  // 0x10000 - 0x3001 + 0x3000 is 0xFFFF, one unit short of 1.0, so the speed is judged after
  // gravity has been added.
  Body().velocity[1] = kOne - 0x3001;  // below 1.0 after this frame's gravity
  V().input.pad.pressed = 0x400;
  Step();
  EXPECT_TRUE(CallsOf(kFollowUp).empty());
}

TEST_F(KnockbackFlight, Action105RecoveryUnderTheRuleOption) {
  RuleOption(true);
  InAction(105);
  AnswerConst(kMayRecover, 0x100);  // only the low byte counts
  Body().drawLayer = 5;
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(CallsOf(kRecover).empty());

  AnswerConst(kMayRecover, 1);
  EXPECT_EQ(Step(), 0u);
  // kMayRecover appears twice because the log also holds the refused step above: 0x100 has a low
  // byte of 0 and counts as no. The recovery itself is the last two calls.
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kMayRecover, kMayRecover, kRecover, Fighter::kSlotNotFrozen}));
  EXPECT_EQ(Actor().byte233, 24);
  EXPECT_EQ(Body().drawLayer, 0);
  EXPECT_EQ(Actor().team, 1);
  EXPECT_EQ(Actor().juggle, 0);
  EXPECT_EQ(Actor().statusHits, 0);
  EXPECT_EQ(Actor().juggleCount, 0);
  EXPECT_EQ(Actor().comboDamage, 0);
  EXPECT_EQ(Actor().comboCount, 0);
}

TEST_F(KnockbackFlight, Action105ReplaysTheBufferedInputWithoutTheRuleOption) {
  // The replay hands over through slot 197; a class still in 105 flies on, one that left ends.
  for (int32_t after : {105, 40}) {
    Reset();
    int calls = 0;
    // The first query must answer 105 to enter the replay; later ones give the action the fighter
    // is in after it, which decides between flying on and ending.
    AnswerWith(Fighter::kSlotActionNumber,
               [&calls, after](GuestAddr) { return uint32_t(calls++ == 0 ? 105 : after); });
    V().frameFlags = 1;
    V().bufferedInput = 0x0A;
    Body().drawLayer = 5;
    EXPECT_EQ(Step(), after == 105 ? 1u : 0u) << after;
    EXPECT_EQ(V().input.pad.pressed, 0x0Au);
    EXPECT_EQ(V().input.pad.held, 0x0Au);
    EXPECT_EQ(V().bufferedInput, 0u);
    EXPECT_EQ(Body().drawLayer, 0);
    EXPECT_EQ(Actor().byte233, 24);
    EXPECT_EQ(Actor().comboDamage, 0);
    EXPECT_EQ(CallsOf(Fighter::kSlotNotFrozen).size(), 1u);
    Actor().comboDamage = 14;
  }
  // Nothing buffered, or no frame flag: no replay.
  Reset();
  InAction(105);
  V().frameFlags = 1;
  V().bufferedInput = 0;
  Step();
  EXPECT_TRUE(CallsOf(Fighter::kSlotNotFrozen).empty());
}

TEST_F(KnockbackFlight, RisingAction105PassesThroughTheFloorUnderTheRuleOption) {
  RuleOption(true);
  InAction(105);
  // The rise keeps its speed, so y goes from 4.0 to 2.0 past the floor. The fighter is still
  // beyond it, yet neither lands nor is moved back. With velocity 0 the next step's gravity makes
  // it fall, and then the floor applies.
  Body().position[1] = kFloor + 4 * kOne;  // at or past the floor all along
  Body().velocity[1] = -2 * kOne;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Body().actionTimer, 1);
  EXPECT_TRUE(CallsOf(Fighter::kSlotEndStanding).empty());
  // Once it falls it lands.
  Body().velocity[1] = 0;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Body().position[1], kFloor);
}

TEST_F(KnockbackFlight, LandingByTheAction) {
  // The action picks the slots. 101 and 106 have no landing slot: they are held at floor height,
  // their timer counts from 2 to 3 and the flight goes on. For the others the timer stays at 2.
  struct Case {
    int32_t action;
    std::vector<uint32_t> slots;
    uint32_t result;
  } cases[] = {
      {99, {kLandedOnBack}, 0},
      {100, {kLanded}, 0},
      {102, {kLanded}, 0},
      {103, {kLanded}, 0},
      {104, {kLanded}, 0},
      {111, {kLanded}, 0},
      {113, {kLanded}, 0},
      {105, {Fighter::kSlotActionOpen, Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}, 0},
      {117, {Fighter::kSlotActionOpen, Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}, 0},
      {101, {}, 1},
      {106, {}, 1},
  };
  for (const Case& c : cases) {
    Reset();
    InAction(c.action);
    Body().position[1] = kFloor - 1;
    Body().velocity[1] = 4 * kOne;
    Body().drawLayer = 5;
    // Below frame 7, so the timed side restore can't run and a team of 1 comes from the landing
    // itself.
    Body().actionTimer = 2;
    Actor().team = 3;
    Actor().pushVelocityX = -5;
    EXPECT_EQ(Step(), c.result) << c.action;
    EXPECT_EQ(SlotOrder(), c.slots) << c.action;
    EXPECT_EQ(Body().position[1], kFloor) << c.action;
    EXPECT_EQ(Body().drawLayer, 0) << c.action;
    EXPECT_EQ(Body().actionTimer, c.result ? 3 : 2) << c.action;
    EXPECT_EQ(Actor().team, c.result ? 3 : 1) << c.action;
    bool halved = c.action == 105 || c.action == 117;
    // -5 becomes -2, so the halving rounds toward zero; an arithmetic shift would give -3.
    EXPECT_EQ(Actor().pushVelocityX, halved ? -2 : -5) << c.action;
    if (halved) {
      EXPECT_EQ(Actor().byte233, 7);
    }
  }
}

TEST_F(KnockbackFlight, Action104HalvesItsFallAfterSlot180UnderTheRuleOption) {
  for (bool option : {false, true}) {
    Reset();
    RuleOption(option);
    InAction(104);
    int32_t seen = 0;
    // Reads the speed from inside the landing slot. The slot sees the full fall, 0x40000 + 0x3000
    // = 0x43000, with either setting; under the option 0x21800 is left once it returns. Halving
    // before the call would change what the slot sees.
    AnswerWith(kLanded, [this, &seen](GuestAddr) {
      seen = Body().velocity[1];
      return 0u;
    });
    Body().position[1] = kFloor - 1;
    Body().velocity[1] = 4 * kOne;
    Step();
    int32_t fall = 4 * kOne + 0x3000;
    EXPECT_EQ(seen, fall) << option;
    EXPECT_EQ(Body().velocity[1], option ? fall / 2 : fall) << option;
  }
}

TEST_F(KnockbackFlight, LandingFromAction99ThudsAboveWeight150) {
  InAction(99);
  // The limit is exclusive: 150 shakes nothing, 151 gives a strength of 151 >> 6 = 2 and 200 gives
  // 3, both for 16 frames. Amplitude and countdown are cleared between rounds so that one weight's
  // shake isn't read as the next one's.
  for (int16_t weight : {int16_t(150), int16_t(151), int16_t(200)}) {
    Shake().amplitude = 0;
    Weigh(weight);
    Body().position[1] = kFloor;
    Step();
    EXPECT_EQ(ShakeStrength(), weight > 150 ? weight >> 6 : 0) << weight;
    EXPECT_EQ(Shake().countdown, weight > 150 ? 16 : 0) << weight;
    Shake().countdown = 0;
  }
}

}  // namespace
}  // namespace qf::test
