// The kind-25 class's construction and reset, its move request, its starts and flight, its attack
// steps and special-move checks, and ControllerKind23's think and range keeping.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind25/fighter_kind25.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/kind25/kind25_fixture.h"
#include "tests/fighters/support/kind_duel_fixture.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind25;
using C = ControllerKind23;

using Kind25ActionsTest = Kind25Test;

// The literal offsets pin the layout: the two press records' fields lie 68 bytes apart (1932 and
// 2000, 1948 and 2016), the two timers' tables 136 apart (2020 and 2156). Moving or resizing a
// member breaks these checks even though the code still compiles.
TEST_F(Kind25ActionsTest, ConstructionInJunkAndTheReset) {
  GuestAddr f = JunkBlock(sizeof(FighterKind25));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), 0x82207CE0u);
  EXPECT_EQ(g().u32(f + 1932), 1u);
  EXPECT_EQ(g().u8(f + 1948), 2u);
  EXPECT_EQ(g().u32(f + 2000), 2u);
  EXPECT_EQ(g().u8(f + 2016), 2u);
  EXPECT_EQ(g().u32(f + 2020), 0x820CE88Cu);
  EXPECT_EQ(g().u32(f + 2156), 0x82089A90u);
  ExpectJunkTailUntouched(f, sizeof(FighterKind25));
  GuestAddr c = JunkBlock(sizeof(ControllerKind23));
  EXPECT_EQ(ControllerKind23::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x82207CA8u);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind23));

  View(f).record1.output.count = 3;
  View(f).record2.output.count = 3;
  View(f).specialTimer0.output.count = 3;
  View(f).specialTimer1.output.count = 3;
  K::ResetMembers(g(), f);
  EXPECT_EQ(View(f).record1.output.count, 0);
  EXPECT_EQ(View(f).record2.output.count, 0);
  EXPECT_EQ(View(f).specialTimer0.output.count, 0);
  EXPECT_EQ(View(f).specialTimer1.output.count, 0);
}

// A record restarts at its outputLength + 1, so length 5 gives 6 for code 100 and length 0 gives 1
// for 101. Codes 102 and 103 arm specialTimer0 with flag 1 or 2, and 104 and 105 do the same for
// specialTimer1. 99, 106 and 3 arm nothing.
TEST_F(Kind25ActionsTest, TheMoveRequestByCode) {
  GuestAddr f = Kind25();
  View(f).record1.outputLength = 5;
  View(f).record2.outputLength = 0;
  struct Case {
    int32_t code;
    int32_t r1, r2, m1, m2;
    uint8_t flags1, flags2;
  };
  const Case cases[] = {
      {100, 6, 0, 0, 0, 0, 0}, {101, 0, 1, 0, 0, 0, 0}, {102, 0, 0, 9, 0, 1, 0},
      {103, 0, 0, 9, 0, 2, 0}, {104, 0, 0, 0, 9, 0, 1}, {105, 0, 0, 0, 9, 0, 2},
      {99, 0, 0, 0, 0, 0, 0},  {106, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Clears the counts and totals of the previous code but keeps outputLength, which is set only
    // once before the loop.
    K::ResetMembers(g(), f);
    K::RequestMove(g(), f, c.code, 1);
    EXPECT_EQ(View(f).record1.output.count, c.r1);
    EXPECT_EQ(View(f).record1.output.total, c.r1);
    EXPECT_EQ(View(f).record2.output.count, c.r2);
    EXPECT_EQ(View(f).specialTimer0.output.count, c.m1);
    EXPECT_EQ(View(f).specialTimer1.output.count, c.m2);
    // The reset leaves the flags; only an armed member shows its mask's.
    if (c.m1) {
      EXPECT_EQ(View(f).specialTimer0.buttonFlags & 3, c.flags1);
      EXPECT_EQ(View(f).specialTimer0.outputSide, 1);
    }
    if (c.m2) {
      EXPECT_EQ(View(f).specialTimer1.buttonFlags & 3, c.flags2);
    }
  }
}

// The speeds are 16.16 numbers: 0x28000 is 2.5, 0x48000 is 4.5, and the acceleration -0x4000 is
// -0.25. Actions and commands do not pair one to one: 222 and 223 share command 39, and two
// addresses start 224 with different arcs.
TEST_F(Kind25ActionsTest, TheStartsRunTheirRowsAndThePaidOnesAreFreeWithoutTheOption) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int32_t layerBase;
    int32_t vx, vy, ax, ay;
    int32_t sound;
  };
  const Case cases[] = {
      {0x82545530, 33, 26, 0, 0, 0, 0, 0, -1},
      {0x82545928, 222, 39, 16, 0x28000, 0, 0, 0, -1},
      {0x825459B0, 223, 39, 16, 0x48000, 0, 0, 0, -1},
      {0x82545678, 217, 38, 16, 0, 0, 0, 0, 658},
      {0x82545750, 224, 40, 16, 0x20000, 0x60000, 0x2000, -0x4000, 657},
      {0x82545840, 224, 40, 16, 0x40000, 0x40000, 0x2000, -0x2000, 657},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind25();
    SetMidAction(f);
    Body(f).actionTimer = 7;
    F(f).object.actor.gaugeB = 0;  // nothing to pay with: free all the same
    // Sound 657 is expected from two cases in a row, so the first one's cooldown must not hold
    // back the second.
    QuietCooldowns();
    size_t played = Played().size();
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, c.layerBase));
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[2], 0);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).actionTimer, c.action == 217 ? 0 : 7);
    EXPECT_EQ(Played().size(), played + (c.sound < 0 ? 0 : 1));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, uint32_t(c.sound));
    }
  }
  // Under the rule option the ratio refuses: 0, nothing changed.
  RuleOption(true);
  image().F32(K::kRatioPaidStarts, 1.0f);
  for (GuestAddr address : {0x82545678u, 0x82545750u, 0x82545840u}) {
    GuestAddr f = Kind25();
    SetMidAction(f);
    F(f).object.actor.gaugeBMax = 100;
    // 9, 3 and the kMidAction speed are markers: a start that reset the action before testing the
    // price would disturb them.
    F(f).object.actor.command = 9;
    Body(f).drawLayer = 3;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(address, f), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(f).object.actor.command, 9);
    EXPECT_EQ(Body(f).drawLayer, 3);
    EXPECT_EQ(Body(f).velocity[1], kMidAction);
  }
}

// vx is judged first: at 2.0 or more either way the answer is 34, even with vz at 3.0. After that,
// vz above 2.0 gives 35, below -2.0 gives 36, and anything else 33. The limits differ: a vx of
// exactly 0x20000 already counts, while vz has to pass it.
TEST_F(Kind25ActionsTest, TheMovementSequenceFromTheSpeeds) {
  struct Case {
    int32_t vx, vz;
    uint32_t sequence;
  };
  const Case cases[] = {
      {-0x20000, 0, 34}, {0x20000, 0x30000, 34}, {0x1FFFF, 0x20000, 33},   {0, 0x20001, 35},
      {0, -0x20001, 36}, {0, -0x20000, 33},      {INT32_MIN, 0x30000, 35},  // the most negative vx
                                                                            // stays negative: not
                                                                            // fast
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << " " << c.vz);
    GuestAddr f = Kind25();
    Body(f).velocity[0] = c.vx;
    Body(f).velocity[2] = c.vz;
    AnswerConst(kind_slot::kRequestAction, 0x4444);
    slot_calls_.clear();
    EXPECT_EQ(K::SelectMovementSequence(g(), f), 0x4444u);
    ASSERT_EQ(CallsOf(kind_slot::kRequestAction).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction)[0].r4, c.sequence);
  }
}

// y grows downward, so the floor is reached from smaller values and a negative speed rises. The
// acceleration is added before the move: -0x3C000 - 0x4000 = -0x40000 is exactly -4.0 and the
// flight goes on, while -0x40000 - 0x4000 = -0x44000 is past it, still moves the fighter by that
// amount, then calls slot 266 and returns 0. Touching the floor exactly already lands, through
// slot 64.
TEST_F(Kind25ActionsTest, TheFlightEndsAtTheFloorOrTurnsBackBelowMinusFour) {
  const int32_t floor = Fixed16(200);
  struct Case {
    int32_t y, vy, ay;
    int32_t yAfter;
    uint32_t result, slot;  // slot 0: none
  };
  const Case cases[] = {
      {floor - 0x10000, 0x8000, 0, floor - 0x8000, 1, 0},
      {floor - 0x8000, 0x8000, 0, floor, 0, 64},
      {Fixed16(10), -0x3C000, -0x4000, Fixed16(10) - 0x40000, 1, 0},  // exactly -4.0: on
      {Fixed16(10), -0x40000, -0x4000, Fixed16(10) - 0x44000, 0, 266},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yAfter);
    GuestAddr f = Kind25();
    // The step reads the floor height from familyWord, an unsigned field, hence the cast.
    Body(f).familyWord = uint32_t(floor);
    Body(f).position[1] = c.y;
    Body(f).velocity[1] = c.vy;
    Body(f).acceleration[1] = c.ay;
    slot_calls_.clear();
    EXPECT_EQ(K::StepAirArc(g(), f), c.result);
    EXPECT_EQ(Body(f).position[1], c.yAfter);
    EXPECT_EQ(SlotOrder(), c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
  }
  // Facing -x the arc moves x back by vx; the plain fall has no acceleration.
  GuestAddr f = Kind25();
  Body(f).familyWord = uint32_t(floor);
  Body(f).facing = 1;
  Body(f).velocity[0] = Fixed16(2);
  Body(f).position[0] = Fixed16(50);
  K::StepAirArc(g(), f);
  EXPECT_EQ(Body(f).position[0], Fixed16(50) - 0x20000);
  // One unit above the floor with one unit of speed lands exactly on it. Had the acceleration of 5
  // been added, the speed would read 6 afterwards.
  Body(f).position[1] = floor - 1;
  Body(f).velocity[1] = 1;
  Body(f).acceleration[1] = 5;
  slot_calls_.clear();
  EXPECT_EQ(K::StepFall(g(), f), 0u);
  EXPECT_EQ(Body(f).velocity[1], 1);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{64});
}

// One call on each of frames 0, 1 and 2 moves the fighter only once, 1000 + 10 = 1010, so the
// first two frames are the wait. When the animation is done the step clears updateCounterB and
// hands over through slot 266, the same slot StepAirArc calls past -4.0.
TEST_F(Kind25ActionsTest, TheVerticalMoveWaitsTwoFramesAndHandsOverAtTheEnd) {
  HearSoundEffects();
  GuestAddr f = Kind25();
  Body(f).position[1] = 1000;
  Body(f).velocity[1] = 10;
  for (int32_t frame : {0, 1, 2}) {
    frame_ = frame;
    EXPECT_EQ(K::StepVerticalMove(g(), f), 1u);
  }
  EXPECT_EQ(Body(f).position[1], 1010);
  F(f).updateCounterB.count = 5;
  F(f).updateCounterB.limit = 5;
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::StepVerticalMove(g(), f), 0u);
  EXPECT_EQ(F(f).updateCounterB.count, 0);
  EXPECT_EQ(F(f).updateCounterB.limit, 0);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{253, 266}));
  EXPECT_EQ(Played().back().id, 654u);
}

// Each step is run on the frame before its release and then on the release frame, both as first
// ticks, so the frame number alone makes the difference.
TEST_F(Kind25ActionsTest, TheAttackStepsReleaseOnTheirFrames) {
  ObjectRegistry::Init(g(), 2);
  struct Case {
    uint32_t (*step)(Guest, GuestAddr);
    int32_t frame;
    uint32_t end, followUp;
    int32_t sound;  // on the frame's first tick
  };
  const Case cases[] = {
      {&K::StepRandomAngleShot, 2, 266, 193, 648},
      {&K::StepForwardStrike, 3, 53, 193, 651},
      {&K::StepSweepingShots, 6, 266, 195, 649},
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    GuestAddr f = Kind25();
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    for (int32_t frame : {c.frame - 1, c.frame}) {
      frame_ = frame;
      new_frame_ = true;
      slot_calls_.clear();
      size_t heard = Played().size();
      EXPECT_EQ(c.step(g(), f), 1u);
      EXPECT_EQ(CountOf(c.followUp), frame == c.frame ? 1u : 0u);
      EXPECT_EQ(PlayedIds(heard),
                frame == c.frame ? std::vector<int32_t>{c.sound} : std::vector<int32_t>{});
    }
    // frame_ and new_frame_ still describe the release frame, so the exact call order shows that a
    // finished animation ends the step without releasing again.
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(c.step(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{253, c.end}));
    finished_ = false;
  }
  // The forward strike 40.0 ahead and 68.0 up, carrying the fighter's x speed.
  GuestAddr f = Kind25();
  Place(f, Fixed16(100), Fixed16(200), 0);
  Body(f).scale = 256;
  Body(f).facing = 1;
  Body(f).velocity[0] = 0x12345;
  frame_ = 3;
  new_frame_ = true;
  K::StepForwardStrike(g(), f);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], Fixed16(60));
  EXPECT_EQ(e.position[1], Fixed16(132));
  // The speed is copied as it stands, not negated for facing 1.
  EXPECT_EQ(e.velocity[0], 0x12345);
  EXPECT_EQ(e.param64, 960);
  EXPECT_EQ(e.displayParam, 4u);
}

// The tick test is a remainder by 4, so negative ticks count as well: -4 shoots and -3 does not.
// Each shot adds 32 to actionTimer, which holds the swing and carries over from tick to tick;
// ticks without a shot leave it alone.
TEST_F(Kind25ActionsTest, TheSweepShootsOnMultiplesOfFourAndAdvancesItsSwing) {
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind25();
  Body(f).scale = 256;
  frame_ = 6;
  for (int32_t tick : {-4, -3, 5, 8}) {
    SCOPED_TRACE(tick);
    F(f).stepCounter.count = tick;
    int16_t swing = Body(f).actionTimer;
    slot_calls_.clear();
    EXPECT_EQ(K::StepSweepingShots(g(), f), 1u);
    bool shot = tick % 4 == 0;
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), shot ? 1u : 0u);
    EXPECT_EQ(Body(f).actionTimer, int16_t(swing + (shot ? 32 : 0)));
  }
  EXPECT_EQ(F(f).spawnParams.extent, 320);
}

// An armed count is not enough: the matching gate must be open, and record 1 also asks for the
// option bit. A start uses up what it came from, leaving its count at 0, so each case has to arm
// it again.
TEST_F(Kind25ActionsTest, TheRecordAndTimerChecks) {
  GuestAddr f = Kind25();
  // Record 1 needs the profile's option bit 0x80.
  open_gates_ = {1};
  View(f).record1.output.count = 2;
  EXPECT_EQ(K::TryStartRecordMove(g(), f), 0u);
  EXPECT_EQ(K::TryStartRecord1OrTimer2Move(g(), f), 0u);
  Options(0x80);
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartRecordMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{264});
  EXPECT_EQ(View(f).record1.output.count, 0);
  // Record 2 through gate 2.
  open_gates_ = {2};
  // Gate 1 is closed now and record 1 already used up, so slot 265 can only come from record 2.
  View(f).record2.output.count = 1;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartRecordMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{265});
  // Timer 2 without flag bits: no slot, yet the facing comes back, the timer resets and it counts.
  open_gates_ = {0};
  View(f).specialTimer1.output.count = 4;
  View(f).specialTimer1.outputSide = 1;
  View(f).specialTimer1.buttonFlags = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartRecord1OrTimer2Move(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).specialTimer1.output.count, 0);
  // With both bits set only slot 272 is called, so bit 0x02 takes precedence over bit 0x01.
  for (auto [bits, slot] : {std::pair<uint8_t, uint32_t>{3, 272}, {1, 271}}) {
    View(f).specialTimer1.output.count = 4;
    View(f).specialTimer1.buttonFlags = bits;
    slot_calls_.clear();
    EXPECT_EQ(K::TryStartRecord1OrTimer2Move(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
}

// What counts is the fighter's command, not a slot's answer: the scripted slots return 0 and only
// change the command. The timer is tried first, then button 0x100 through slot 267, then 0x200
// through 268, and the check stops with 1 once one of them has left neutral. The timer is used up
// even when its move does not take.
TEST_F(Kind25ActionsTest, TheTimer1CheckCountsAMoveOnlyWhenTheCommandLeftNeutral) {
  GuestAddr f = Kind25();
  open_gates_ = {3};
  // The timer's slot leaves the fighter neutral: the buttons are tried next.
  View(f).specialTimer0.output.count = 4;
  View(f).specialTimer0.buttonFlags = 2;
  View(f).specialTimer0.outputSide = 1;
  F(f).object.actor.command = K::kNeutralCommand;
  F(f).input.pad.pressed = 0x300;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartTimer1OrButtonMove(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{270, 267, 268}));
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).specialTimer0.output.count, 0);
  // Button 0x100's move leaving neutral ends the check there.
  AnswerWith(267, [this, f](GuestAddr) {
    F(f).object.actor.command = 38;
    return 0u;
  });
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartTimer1OrButtonMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{267});
  // A timer move that leaves neutral answers at once.
  F(f).object.actor.command = K::kNeutralCommand;
  View(f).specialTimer0.output.count = 4;
  View(f).specialTimer0.buttonFlags = 1;
  AnswerWith(269, [this, f](GuestAddr) {
    F(f).object.actor.command = 39;
    return 0u;
  });
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartTimer1OrButtonMove(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{269});
  // Nothing armed, no button: 0.
  F(f).input.pad.pressed = 0;
  // The command is still 39 from the case above, yet the answer is 0: being away from neutral does
  // not count as a move when nothing was tried.
  EXPECT_EQ(K::TryStartTimer1OrButtonMove(g(), f), 0u);
}

// ControllerKind23 is tested here with a kind-25 fighter, so the duel fixture is given
// FighterKind25's size.
class Kind23ControllerTest : public KindDuelTest {
 protected:
  Kind23ControllerTest() : KindDuelTest(sizeof(FighterKind25)) {}
};

// parameter holds the controller's state. State 1 places the fighter at y -128.0, clears the
// timer, starts action 33 with command 26 and goes on to 17. State 0 leaves the position alone,
// starts sequence 16 and goes to state 16. Both return 1 even when the own handle is empty.
TEST_F(Kind23ControllerTest, ThePlacedStartGoesStraightToTargeting) {
  GuestAddr c = NewKindController(own_);
  auto& ctl = g().ref<FighterController>(c);
  ctl.parameter = 1;
  ctl.viewTargetTimer = 9;
  SetMidAction(own_);
  slot_calls_.clear();
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ctl.parameter, 17);
  EXPECT_EQ(ctl.viewTargetTimer, 0);
  EXPECT_EQ(Body(own_).position[1], -Fixed16(128));
  EXPECT_EQ(F(own_).object.actor.command, 26);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  ExpectStartSlots(false, 33, false);
  // State 0 starts sequence 16 where the fighter stands.
  ctl.parameter = 0;
  Body(own_).position[1] = Fixed16(7);
  slot_calls_.clear();
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ctl.parameter, 16);
  EXPECT_EQ(Body(own_).position[1], Fixed16(7));
  EXPECT_EQ(F(own_).object.actor.command, 2);
  ExpectStartSlots(false, 16, false);
  // With an empty own handle states 0 and 1 start nothing.
  GuestAddr empty = NewKindController(0);
  for (int16_t state : {0, 1}) {
    g().ref<FighterController>(empty).parameter = state;
    slot_calls_.clear();
    EXPECT_EQ(C::Think(g(), empty), 1u);
    EXPECT_TRUE(SlotOrder().empty());
  }
}

// State 16 moves to 17 when the fighter's action is one of 33 to 36, the sequences
// SelectMovementSequence can ask for; 32 and 37 test the two edges. State 17 falls back to 16 at
// 29 or below, so 30 is the first action that stays.
TEST_F(Kind23ControllerTest, WaitingAndTargetingAlternate) {
  GuestAddr c = NewKindController(own_);
  auto& ctl = g().ref<FighterController>(c);
  // 16: slot 7, then 17 once a movement sequence runs.
  for (auto [action, next] :
       {std::pair{32, 16}, std::pair{33, 17}, std::pair{36, 17}, std::pair{37, 16}}) {
    SCOPED_TRACE(action);
    ctl.parameter = 16;
    action_ = action;
    controller_calls_.clear();
    C::Think(g(), c);
    EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotChooseWaiting});
    EXPECT_EQ(ctl.parameter, next);
  }
  // 17 with the opponent in a game slot: it becomes the target and slot 11 runs; a common action
  // (29 or below) goes back to 16, a higher one stays.
  F(target_).object.actor.teamB = 1;
  // The opponent is looked up through the game slots, so both fighters have to be placed there;
  // emptying slot 1 later removes the target.
  PlaceInSlot(0, own_);
  PlaceInSlot(1, target_);
  for (auto [action, next] : {std::pair{30, 17}, std::pair{29, 16}}) {
    ctl.parameter = 17;
    action_ = action;
    controller_calls_.clear();
    C::Think(g(), c);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), target_);
    EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotChooseTargeted});
    EXPECT_EQ(ctl.parameter, next);
  }
  // No opponent left: the target handle empties and slot 11 is not called; the tests still run.
  PlaceInSlot(1, 0);
  ctl.parameter = 17;
  action_ = 40;
  controller_calls_.clear();
  C::Think(g(), c);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), 0u);
  EXPECT_TRUE(ControllerSlotOrder().empty());
  EXPECT_EQ(ctl.parameter, 17);
  // 48 moves to 49, both set the finished flag.
  ctl.parameter = 48;
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, 49);
  EXPECT_EQ(ctl.dropped, 1);
}

// The leading draw of 0 is the same in every row; after it, 0 passes a chance and kHalf fails it.
// When both chances fail the words are overwritten, as with (0, 256). Otherwise they keep what
// Reset left, with a direction bit added where a band is crossed: kKeep | t at dx 300, kKeep |
// 0x20 at depth 7.
TEST_F(Kind23ControllerTest, KeepingTheRangeThenAttacking) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx, dy, dz;
    std::vector<uint32_t> draws;
    uint32_t word, word2;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      // No band crossed at 100.0 by 100.0; both chances fail: (0, 256).
      {100, 100, 0, {0, kHalf, kHalf}, 0, 256, {}},
      {100, 100, 0, {0, 0}, kKeep, kKeep2, {102}},
      {300, 100, 0, {0, 0}, kKeep | t, kKeep2, {103}},
      {50, 50, 0, {0, kHalf, kHalf}, 0, 512, {}},
      // Exactly 6.0 in depth still attacks; beyond it only the bands.
      {100, 100, 6, {0, kHalf, kHalf}, 0, 256, {}},
      {100, 100, 7, {0}, kKeep | 0x20, kKeep2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
    Reset();
    Target(c.dx, kFloor - c.dy, c.dz * U);
    ScriptDraws(c.draws);
    C::KeepRangeAndAttack(g(), controller_);
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
    EXPECT_EQ(Specials(), c.specials);
  }
  // Nothing with an empty target.
  controller_ = NewDuel(own_, 0);
  // Reset leaves kKeep in the word, so finding it again shows that nothing was written.
  Reset();
  C::KeepRangeAndAttack(g(), controller_);
  EXPECT_EQ(Word(), kKeep);
}

// The class's table: slot 7, which state 16 runs, is the view-target step, which walks toward
// the opponent in view and takes the nearest for the move choice.
TEST_F(Kind23ControllerTest, TheClassTablesSlot7WalksTowardTheOpponentInView) {
  // Built from the class's own table, so Think reaches the real slot 7 and not just a recorded
  // call.
  GuestAddr c = NewClassController(kControllerKind23Class, ControllerKind23::Construct, own_);
  g().ref<FighterController>(c).parameter = ControllerState::kRunning;
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
