/*
 * Drives the fighter's action starts and checks the motion, command, counters, sounds and slot
 * calls they leave behind. A case primes a fighter with junk, sets inputs, kind and rule option,
 * scripts what the watched slots answer, calls the static start, then reads the fighter and the
 * recorded calls. The fixtures differ in where speeds come from: a kind record, slot answers, or
 * values fixed in the start. Recorded slot calls and sounds pile up across starts, so loops clear
 * the calls, cool the sounds down, or compare only the new tail.
 */
#include "core/handles/handle.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/actions/action_start_fixture.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/owner_displays.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// Speeds and positions are 16.16 fixed point: 4.0 along the facing, -3.0 against it, and lanes
// 96.0 apart. The two speeds differ in size as well as sign, so a result shows which field was
// read and not just a flipped sign.
constexpr int32_t kAlong = 0x40000;
constexpr int32_t kAgainst = -0x30000;
constexpr int32_t kLane = 0x600000;

// A primed fighter with a kind record attached, for starts that take speeds and gravity from that
// record. The record holds two parameter blocks, and the rule option picks which one is read.
class MotionStartTest : public ActionStartTest {
 protected:
  MotionStartTest() {
    f_ = Primed();
    kind_ = NewKindRecord(f_);
    KindParameterBlock& p = Kind(kind_).plain;
    p.walkSpeed = 0x11000;
    p.jumpSpeedAlong = kAlong;
    p.jumpSpeedAgainst = kAgainst;
    // The jump uses seven times the truncated eighth: 7 * -0xE000 = -0x62000. The odd low bit
    // matters, because an arithmetic shift would round down to -0xE001 and end at -0x62007.
    p.jumpSpeed = -0x70001;  // /8 truncates towards zero: -0xE000, vy -0x62000
    p.gravity = 0x9000;
    // The second block is a copy that differs only in gravity, so the vertical acceleration alone
    // tells which block a start has read.
    Kind(kind_).ruled = p;
    Kind(kind_).ruled.gravity = 0x7000;
  }
  Fighter& V() { return F(f_); }
  BodyRecord& Body() { return F(f_).object.body; }

  GuestAddr f_, kind_;
};

// Facing 0 goes with right and facing 1 with left: an input that matches gives the along speed and
// action 28, the opposite one the against speed and action 29, and no input gives speed 0 and
// action 27. With both bits held, left decides.
TEST_F(MotionStartTest, JumpTakesItsSpeedFromTheInputAgainstTheFacing) {
  struct Case {
    uint32_t held;
    uint8_t facing;
    int32_t vx;
    uint32_t action;
  } cases[] = {
      {0, 0, 0, 27},
      {Fighter::kInputRight, 0, kAlong, 28},
      {Fighter::kInputRight, 1, kAgainst, 29},
      {Fighter::kInputLeft, 1, kAlong, 28},
      {Fighter::kInputLeft, 0, kAgainst, 29},
      {Fighter::kInputLeft | Fighter::kInputRight, 0, kAgainst, 29},  // the second bit wins
      {Fighter::kInputLeft | Fighter::kInputRight, 1, kAlong, 28},
  };
  std::vector<GuestAddr> before = Objects();
  for (const Case& c : cases) {
    slot_calls_.clear();
    V().input.pad.held = c.held;
    Body().facing = c.facing;
    EXPECT_EQ(Fighter::StartJump(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], c.vx) << c.held << " " << int(c.facing);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{c.action});
    EXPECT_EQ(Body().velocity[1], -0x62000);
    EXPECT_EQ(Body().acceleration[1], 0x9000);
    EXPECT_EQ(Body().acceleration[0], 0) << "cleared";
    EXPECT_EQ(V().object.actor.command, 5);
  }
  // The junk was primed once, before the loop, so this shows that the jumps cleared it. The rule
  // option is switched on only afterwards, since the loop expects the plain block's gravity.
  ExpectReset(f_);
  RuleOption(true);
  Fighter::StartJump(g(), f_);
  EXPECT_EQ(Body().acceleration[1], 0x7000) << "the ruled block";
}

TEST_F(MotionStartTest, JumpSpendsOneAllowanceAndPlaysTheKindsSound) {
  // The allowance is an unsigned byte, so a start at 0 has to leave it there; a plain decrement
  // would wrap to 255.
  for (auto [before, after] : {std::pair{0, 0}, {2, 1}, {1, 0}}) {
    V().object.actor.jumpAllowance = uint8_t(before);
    Fighter::StartJump(g(), f_);
    EXPECT_EQ(V().object.actor.jumpAllowance, after);
  }
  // Set after the allowance loop, so the zeros expected at the end come from the starts made in
  // the sound loop.
  V().countdown1864 = 3;
  V().chainBits = 4;
  V().jumpForcedEnd = 5;
  // Jump and lane sounds by kind; 33 is the one kind whose two differ.
  struct Case {
    uint8_t kind;
    int32_t jump, lane;
  } cases[] = {{47, 671, 671}, {33, 327, 340}, {44, 944, 944},
               {53, 671, 671}, {0, 343, 343},  {56, 343, 343}};
  // The middle lane is used because a lane change can be refused on an outer one, and a refused
  // start plays no sound.
  Body().position[2] = kLane;
  for (const Case& c : cases) {
    Body().kind = c.kind;
    // Played sounds are never cleared here, so the count taken before the two starts marks where
    // this kind's pair begins.
    size_t before = Played().size();
    CoolDownSounds();
    Fighter::StartJump(g(), f_);
    // A second cool-down is needed between the starts: for most kinds in the table the jump and
    // lane sounds share one id, and the cooldown left by the first would hold back the second.
    CoolDownSounds();
    Fighter::StartLaneChange(g(), f_);
    std::vector<int32_t> ids = PlayedIds();
    EXPECT_EQ(std::vector<int32_t>(ids.begin() + before, ids.end()),
              (std::vector<int32_t>{c.jump, c.lane}))
        << int(c.kind);
  }
  EXPECT_EQ(V().countdown1864, 0);
  EXPECT_EQ(V().chainBits, 0);
  EXPECT_EQ(V().jumpForcedEnd, 0);
}

TEST_F(MotionStartTest, JumpKeepingMotionAndFalls) {
  // A speed of -1, the smallest negative one, is already enough for action 29. The speed itself
  // must survive, and the vertical acceleration keeps its junk because this start loads no
  // gravity.
  Body().velocity[0] = -1;
  V().object.actor.jumpAllowance = 0;
  EXPECT_EQ(Fighter::StartJumpKeepMotion(g(), f_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{29});
  EXPECT_EQ(Body().velocity[0], -1);
  EXPECT_EQ(Body().acceleration[1], kJunk);
  // Here the allowance goes from 0 up to 1, whereas StartJump leaves a 0 alone.
  EXPECT_EQ(V().object.actor.jumpAllowance, 1);
  EXPECT_EQ(V().object.actor.command, 5);
  ExpectReset(f_);

  slot_calls_.clear();
  // The fall that keeps motion writes gravity and nothing else of the vertical motion: velocity[1]
  // still holds the primed junk. StartFall, called further down, zeroes both velocities before it
  // falls with the same gravity.
  EXPECT_EQ(Fighter::StartFallKeepMotion(g(), f_), 1u);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotFallStarted}));
  // Index 1 is the fall-started slot, as the order checked just above guarantees; its first
  // argument is 1.
  EXPECT_EQ(slot_calls_[1].r4, 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{27});
  EXPECT_EQ(Body().velocity[0], -1);
  EXPECT_EQ(Body().velocity[1], kJunk);
  EXPECT_EQ(Body().acceleration[1], 0x9000);
  EXPECT_EQ(V().object.actor.command, 5);

  EXPECT_EQ(Fighter::StartFall(g(), f_), 1u);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().velocity[1], 0);
  EXPECT_EQ(Body().acceleration[1], 0x9000);
}

TEST_F(MotionStartTest, WalkAndAction25FromTheRateRecord) {
  V().jumpForcedEnd = 1;
  EXPECT_EQ(Fighter::StartAction22(g(), f_), 1u);
  EXPECT_EQ(Body().velocity[0], 0x11000);
  EXPECT_EQ(V().object.actor.command, 1);
  EXPECT_EQ(V().object.actor.actionStarted, 0);
  EXPECT_EQ(Fighter::StartAction25(g(), f_), 1u);
  EXPECT_EQ(Body().velocity[0], 0);
  // Action 25 takes the record's jump speed whole, odd bit included, without the seven eighths
  // that StartJump applies.
  EXPECT_EQ(Body().velocity[1], -0x70001);
  EXPECT_EQ(Body().acceleration[1], 0x9000);
  EXPECT_EQ(V().object.actor.command, 4);
  EXPECT_EQ(V().jumpForcedEnd, 0);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{22, 25}));
  EXPECT_EQ(Body().drawLayer, 2);
}

TEST_F(MotionStartTest, WithoutAKindRecordTheRateWordsReadZero) {
  // Dropping the descriptor takes the kind record away. Right is held so that a nonzero speed
  // would be chosen if a record were still read.
  V().object.actor.descriptor = 0;
  V().input.pad.held = Fighter::kInputRight;
  Fighter::StartJump(g(), f_);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().velocity[1], 0);
  EXPECT_EQ(Body().acceleration[1], 0);
  Fighter::StartAction22(g(), f_);
  EXPECT_EQ(Body().velocity[0], 0);
  // The jump before has already left 0 here, so junk is put back to prove that the fall writes the
  // zero itself.
  Body().acceleration[1] = kJunk;
  Fighter::StartFallKeepMotion(g(), f_);
  EXPECT_EQ(Body().acceleration[1], 0);
}

// The cap is 5.0 and works on the positive side only: 6.0 becomes 5.0, 5.0 stays, and -9.0 passes
// unchanged. The action-open slot runs last and receives the uncapped answer of the launch-speed
// slot.
TEST_F(MotionStartTest, Action294CapsTheSpeedButHandsSlot110TheWholeOne) {
  for (auto [e, vx] : {std::pair{0x60000, 0x50000}, {0x50000, 0x50000}, {-0x90000, -0x90000}}) {
    slot_calls_.clear();
    AnswerConst(Fighter::kSlotLaunchSpeed, uint32_t(e));
    V().object.actor.pushVelocityX = 3;
    EXPECT_EQ(Fighter::StartAction294(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], vx);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotLaunchSpeed,
                                     Fighter::kSlotActionOpen}));
    EXPECT_EQ(CallsOf(Fighter::kSlotActionOpen).front().r4, uint32_t(e));
    EXPECT_EQ(Body().acceleration[1], 0x9000);
    EXPECT_EQ(V().object.actor.pushVelocityX, 0u);
    EXPECT_EQ(Body().actionTimer, 30);
    EXPECT_EQ(V().object.actor.command, 29);
  }
}

// Adds a scripted aim slot to the motion fixture. The start calls that slot for the horizontal
// speed and then makes the result positive, so the script leaves -2.25 to be turned into 2.25.
class LaneChangeTest : public MotionStartTest {
 protected:
  LaneChangeTest() {
    AnswerWith(Fighter::kSlotAimAtPoint, [this](GuestAddr f) {
      F(f).object.body.velocity[0] = Fixed16(-2.25);  // the aim leaves a speed, possibly negative
      return 0u;
    });
    // The aimed x is measured from here: 256.0 is 0x1000000, and a sideways input moves it by
    // 128.0 either way.
    Body().position[0] = Fixed16(256);
  }
};

// A refusal returns 0 after the draw layer is written but before the reset, the slot calls and the
// sound. Near is refused at depth 0 and far at one unit past the 192.0 lane, so standing beyond an
// outer lane counts too.
TEST_F(LaneChangeTest, RefusesTowardsAnOuterLaneItStandsOn) {
  Body().position[2] = 0;
  V().input.pad.held = Fighter::kInputDepthNear;
  Body().drawLayer = 99;
  EXPECT_EQ(Fighter::StartLaneChange(g(), f_), 0u);
  EXPECT_EQ(Body().drawLayer, 2) << "the bias is already written";
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_EQ(F(f_).object.actor.hitMask, uint32_t(kJunk)) << "no reset";
  Body().position[2] = 2 * kLane + 1;
  V().input.pad.held = Fighter::kInputDepthFar;
  EXPECT_EQ(Fighter::StartLaneChange(g(), f_), 0u);
  EXPECT_TRUE(Played().empty());
}

// Action 50 heads for greater depth and action 51 for smaller. Between lanes the rows come out at
// the whole lane nearest to z / 96 plus or minus 1: 48.0 far gives 1.5 and lane 2, 24.0 far gives
// 1.25 and lane 1, and 168.0 near gives 0.75 and lane 1. From an outer lane without a direction
// the fighter crosses to the opposite one.
TEST_F(LaneChangeTest, TargetLaneFromTheDepthAndTheDirection) {
  constexpr uint32_t kFar = Fighter::kInputDepthFar, kNear = Fighter::kInputDepthNear;
  constexpr uint32_t kButton = Fighter::kInputButtonA, kDown = Fighter::kInputDown;
  struct Case {
    int32_t z;
    uint32_t held;
    uint32_t action;
    int32_t target;
  } cases[] = {
      {0, kFar, 50, kLane},
      {0, 0, 50, 2 * kLane},
      {0, kButton | kDown, 50, 2 * kLane},  // the button adds 0x10 at z >= 0
      {kLane, kFar, 50, 2 * kLane},
      {kLane, kNear, 51, 0},
      {kLane, kButton, 50, 2 * kLane},
      {2 * kLane, kButton, 51, 0},  // no 0x02: 0x20 up to z 192.0
      {2 * kLane, kNear, 51, kLane},
      {0x300000, kFar, 50, 2 * kLane},
      {0x180000, kFar, 50, kLane},
      {-0x480000, kFar, 50, 0},
      {-0x600000, kFar, 50, 0},
      {-0xD00000, kFar, 50, -kLane},  // (z / 96.0 + 1) lanes
      {0x400000, kNear, 51, 0},
      {0xA80000, kNear, 51, kLane},
      {0x1080000, kNear, 51, 2 * kLane},
      {0x1300000, kNear, 51, 2 * kLane},
      {0x1400000, kNear, 51, 2 * kLane},  // (z / 96.0) - 1 lanes
      {0x1900000, kButton, 51, 3 * kLane},
      {-0x100000, kButton | kDown, 50, kLane},  // the button adds 0x20 below z 0
  };
  std::vector<GuestAddr> before = Objects();
  for (const Case& c : cases) {
    slot_calls_.clear();
    CoolDownSounds();
    Body().position[2] = c.z;
    Body().position[0] = Fixed16(256);
    V().input.pad.held = c.held;
    // An assert and not an expect, because a refused start makes no aim call and the checks below
    // index into that list.
    ASSERT_EQ(Fighter::StartLaneChange(g(), f_), 1u) << c.z << " " << c.held;
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{c.action}) << c.z << " " << c.held;
    // The target depth is kept in acceleration[2], and the same number goes to the aim slot as its
    // r5 argument. Code that changes one has to keep the other in step.
    EXPECT_EQ(Body().acceleration[2], c.target) << c.z << " " << c.held;
    auto aim = CallsOf(Fighter::kSlotAimAtPoint);
    ASSERT_EQ(aim.size(), 1u);
    EXPECT_EQ(int32_t(aim[0].r5), c.target);
    EXPECT_EQ(aim[0].r6, 48u);
  }
  // This and the checks below look at the state after the last row; the aim script leaves the same
  // speed in each row.
  EXPECT_EQ(Body().velocity[0], 0x24000) << "the aim's speed made positive";
  EXPECT_EQ(Body().acceleration[1], 0x1400);
  EXPECT_EQ(V().object.actor.command, 18);
}

// From the middle lane the button sends the fighter to action 50, and without it the start falls
// back to 51. Button A counts while the rule option is off and button B while it is on.
TEST_F(LaneChangeTest, ButtonBitFollowsTheRuleOption) {
  Body().position[2] = kLane;
  V().input.pad.held = Fighter::kInputButtonA;
  RuleOption(true);
  Fighter::StartLaneChange(g(), f_);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{51}) << "0x40 is no button now";
  slot_calls_.clear();
  Body().position[2] = kLane;
  V().input.pad.held = Fighter::kInputButtonB;
  Fighter::StartLaneChange(g(), f_);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{50});
}

// The start-action slot moves the fighter from 48.0 to 16.0. The target is worked out after that
// call, from 16 / 96 + 1, which gives lane 1 and not the lane 2 that the old depth would give.
TEST_F(LaneChangeTest, BetweenLanesTheTargetFollowsTheDepthAfterSlot9) {
  AnswerWith(Fighter::kSlotStartAction, [this](GuestAddr f) {
    F(f).object.body.position[2] = Fixed16(16);
    return 0u;
  });
  Body().position[2] = Fixed16(48);  // would aim at 192.0
  V().input.pad.held = Fighter::kInputDepthFar;
  Fighter::StartLaneChange(g(), f_);
  EXPECT_EQ(Body().acceleration[2], kLane);
}

// Facing 7 is a marker that no input writes, so the first row shows it left alone. With both
// directions held the two x shifts cancel, yet facing ends at 0: right decides here, while in
// StartJump left does.
TEST_F(LaneChangeTest, SidewaysInputTurnsAndShiftsTheAimedX) {
  struct Case {
    uint32_t held;
    uint8_t facing;
    int32_t x;
  } cases[] = {{0, 7, 0x1000000},
               {Fighter::kInputLeft, 1, 0x800000},
               {Fighter::kInputRight, 0, 0x1800000},
               {Fighter::kInputLeft | Fighter::kInputRight, 0, 0x1000000}};
  std::vector<GuestAddr> before = Objects();
  for (const Case& c : cases) {
    slot_calls_.clear();
    Body().position[2] = kLane;
    Body().facing = 7;
    V().input.pad.held = c.held | Fighter::kInputDepthFar;
    Fighter::StartLaneChange(g(), f_);
    EXPECT_EQ(Body().facing, c.facing) << c.held;
    EXPECT_EQ(int32_t(CallsOf(Fighter::kSlotAimAtPoint).front().r4), c.x) << c.held;
  }
}

// No kind record is attached here; the speeds and gravity come from scripted slot answers, each
// with its own value so that a mixed-up query shows. The step counter starts nonzero to make
// clearing visible.
class QueryStartTest : public ActionStartTest {
 protected:
  QueryStartTest() {
    f_ = Primed();
    AnswerConst(Fighter::kSlotRunSpeed, 0x30000);
    AnswerConst(Fighter::kSlotFallSpeedX, 0x21000);
    AnswerConst(Fighter::kSlotFallSpeedY, uint32_t(-0x22000));
    AnswerConst(Fighter::kSlotFallGravity, 0x23000);
    F(f_).stepCounter.count = F(f_).stepCounter.limit = 4;
    F(f_).stepCounter.unused4 = 4;
  }
  BodyRecord& Body() { return F(f_).object.body; }
  bool CountersCleared() {
    const ClampedCounter& c = F(f_).stepCounter;
    return c.count == 0 && c.unused4 == 0 && c.limit == 0;
  }
  GuestAddr f_;
};

// Kinds 9 and 56 start from rest with acceleration 0x6000 and cleared step counters; the others in
// the table take the run-speed slot's answer. Kinds 35 and 20 also zero the vertical speed, and
// kind 23 goes on to action 30.
TEST_F(QueryStartTest, RunTakesSlot122AndTheKindsAdjustment) {
  struct Case {
    uint8_t kind;
    std::vector<uint32_t> actions;
    int32_t vx, vy, ax;
    bool countersCleared;
  } cases[] = {
      {0, {23}, 0x30000, 0, 0, false},  {9, {23}, 0, 0, 0x6000, true},
      {56, {23}, 0, 0, 0x6000, true},   {35, {23}, 0x30000, 0, 0, false},
      {20, {23}, 0x30000, 0, 0, false}, {23, {23, 30}, 0x30000, 0, 0, false},
  };
  AnswerWith(Fighter::kSlotStartAction, [this](GuestAddr f) {
    // The marker 0x777 is written during the start-action call, so a 0 found later can only have
    // been written after it.
    F(f).object.body.velocity[1] = 0x777;  // the kind's animation may move it
    return 0u;
  });
  for (const Case& c : cases) {
    for (bool timed : {false, true}) {
      slot_calls_.clear();
      // Refilling the count alone is enough, since CountersCleared is false as soon as one of the
      // three words is nonzero.
      F(f_).stepCounter.count = 4;
      F(f_).object.actor.pushVelocityX = 5;
      Body().kind = c.kind;
      Body().actionTimer = 1;
      EXPECT_EQ(timed ? Fighter::StartAction23Timed(g(), f_) : Fighter::StartAction23(g(), f_), 1u);
      EXPECT_EQ(ActionsStarted(), c.actions) << int(c.kind);
      EXPECT_EQ(Body().velocity[0], c.vx) << int(c.kind);
      bool level = c.kind == 35 || c.kind == 20;
      EXPECT_EQ(Body().velocity[1], level ? 0 : 0x777) << int(c.kind);
      EXPECT_EQ(Body().acceleration[0], c.ax) << int(c.kind);
      EXPECT_EQ(CountersCleared(), c.countersCleared) << int(c.kind);
      EXPECT_EQ(F(f_).object.actor.pushVelocityX, 0u);
      EXPECT_EQ(F(f_).object.actor.command, timed ? 30 : 19);
      // The plain start leaves the 1 set above; the timed one writes 30 and calls its own slot
      // after everything else.
      EXPECT_EQ(Body().actionTimer, timed ? 30 : 1);
      if (timed) {
        EXPECT_EQ(SlotOrder().back(), Fighter::kSlotTimedRunStarted) << "last";
      }
      EXPECT_EQ(CallsOf(Fighter::kSlotTimedRunStarted).size(), timed ? 1u : 0u);
    }
  }
}

TEST_F(QueryStartTest, Action24SlideStandOrFallBySlot136) {
  // Slide (1): slot 124's speed, or for kinds 9, 44, 56 a braking slide that keeps the earlier
  // speed only after action 24 under the rule option.
  struct Case {
    uint8_t kind;
    bool rule;
    uint32_t previous;
    int32_t vx;
    int32_t ax;
  } slides[] = {
      {0, true, 24, 0x21000, 0},  {44, true, 24, 0x44000, -0x6000}, {44, false, 24, 0, -0x6000},
      {44, true, 23, 0, -0x6000}, {9, true, 24, 0x44000, -0x6000},  {56, false, 0, 0, -0x6000},
  };
  AnswerConst(Fighter::kSlotSlideChoice, 1);
  for (const Case& c : slides) {
    AnswerConst(Fighter::kSlotActionNumber, c.previous);
    RuleOption(c.rule);
    Body().kind = c.kind;
    // 4.25 is 0x44000, the speed expected in the two rows that keep it. Those need a braking kind,
    // the rule option and 24 as the answer of the action-number slot; missing one of the last two
    // gives 0.
    Body().velocity[0] = Fixed16(4.25);
    F(f_).stepCounter.count = 4;
    EXPECT_EQ(Fighter::StartAction24(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], c.vx) << int(c.kind) << c.rule << c.previous;
    EXPECT_EQ(Body().acceleration[0], c.ax) << int(c.kind);
    EXPECT_EQ(CountersCleared(), c.ax != 0) << int(c.kind);
    EXPECT_EQ(F(f_).object.actor.command, 27);
  }
  RuleOption(false);
  Body().kind = 0;

  slot_calls_.clear();
  // Answer 2 stands the fighter still: velocities and timer go to 0 and none of the fall slots is
  // asked.
  AnswerConst(Fighter::kSlotSlideChoice, 2);
  Body().actionTimer = 5;
  EXPECT_EQ(Fighter::StartAction24(g(), f_), 1u);
  EXPECT_EQ(F(f_).object.actor.command, 2);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotSlideChoice}));
  for (auto w : Body().velocity) EXPECT_EQ(w, 0);
  EXPECT_EQ(Body().actionTimer, 0);

  // Answers other than 1 and 2 lead to the fall, including 3 and all bits set, so the choice does
  // not depend on 0 being returned.
  for (uint32_t choice : {0u, 3u, 0xFFFFFFFFu}) {
    slot_calls_.clear();
    AnswerConst(Fighter::kSlotSlideChoice, choice);
    Fighter::StartAction24(g(), f_);
    EXPECT_EQ(F(f_).object.actor.command, 21);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotSlideChoice,
                                     Fighter::kSlotFallSpeedX, Fighter::kSlotFallSpeedY,
                                     Fighter::kSlotFallGravity}));
    EXPECT_EQ(Body().velocity[0], 0x21000);
    EXPECT_EQ(Body().velocity[1], -0x22000);
    EXPECT_EQ(Body().acceleration[1], 0x23000);
  }
  EXPECT_EQ(ActionsStarted().back(), 24u);
}

class SpecialStartTest : public ActionStartTest {
 protected:
  SpecialStartTest() { f_ = Primed(); }
  Fighter& V() { return F(f_); }
  ActorRecord& A() { return F(f_).object.actor; }
  // Fills the fields a stand-up may clear with 5 and gives the two team fields different values,
  // so a copy from teamB to team can be seen. It is called before each start because the previous
  // one has cleared them.
  void Juggled() {
    A().juggle = A().comboDamage = A().comboCount = 5;
    A().statusHits = A().juggleCount = 5;
    V().flagWord = 5;
    V().countdown1864 = 5;
    V().chainBits = 5;
    A().jumpAllowance = 5;
    A().team = 1;
    A().teamB = 2;
  }
  GuestAddr f_;
};

// The rule option governs juggle, statusHits and juggleCount only; combo damage, combo count and
// the flag word are cleared either way. Action 16 also restores the team from teamB and zeroes the
// jump allowance, while action 18 leaves both as they were.
TEST_F(SpecialStartTest, StandUpsResetTheJuggleFieldsOnlyUnderTheRuleOption) {
  for (bool rule : {false, true}) {
    RuleOption(rule);
    Juggled();
    EXPECT_EQ(Fighter::StartAction16WithResets(g(), f_), 1u);
    EXPECT_EQ(A().team, 2);
    EXPECT_EQ(A().jumpAllowance, 0);
    EXPECT_EQ(A().actionStarted, 0);
    EXPECT_EQ(A().command, 1);
    EXPECT_EQ(A().juggle, rule ? 0 : 5);
    EXPECT_EQ(A().statusHits, rule ? 0 : 5);
    EXPECT_EQ(A().juggleCount, rule ? 0 : 5);
    EXPECT_EQ(A().comboDamage, 0u);
    EXPECT_EQ(A().comboCount, 0u);
    EXPECT_EQ(V().flagWord, 0u);
    EXPECT_EQ(V().countdown1864, 0);
    EXPECT_EQ(V().chainBits, 0);
    ExpectReset(f_);

    Juggled();
    EXPECT_EQ(Fighter::StartAction18WithResets(g(), f_), 1u);
    EXPECT_EQ(A().team, 1) << "no team restored";
    EXPECT_EQ(A().jumpAllowance, 5);
    EXPECT_EQ(A().actionStarted, 1);
    EXPECT_EQ(A().juggle, rule ? 0 : 5);
    EXPECT_EQ(A().comboDamage, 0u);
    EXPECT_EQ(V().flagWord, 0u);
  }
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16, 18, 16, 18}));
}

TEST_F(SpecialStartTest, Action9NeedsItsOptionAndSpendsGaugeB) {
  AnswerConst(Fighter::kSlotEndStanding, 0x77);
  V().object.body.drawLayer = 99;
  // The low 16 option bits are set except the one for action 9, so no other option can let the
  // start through. The return value is then the end-standing slot's answer.
  Options(0xFFFF & ~ProfileRecord::kOptionAction9);
  EXPECT_EQ(Fighter::StartAction9FromGaugeB(g(), f_), 0x77u);
  EXPECT_EQ(V().object.body.drawLayer, 99) << "nothing written";
  EXPECT_EQ(A().hitMask, uint32_t(kJunk));
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{Fighter::kSlotEndStanding});

  Options(ProfileRecord::kOptionAction9);
  // The timer is 60 plus four times the gauge's magnitude: -5 gives 80 and 100 gives 460. For
  // -32768 the product 131072 is a multiple of 65536, so the 16-bit timer wraps back to 60.
  for (auto [b, timer] : {std::pair{-5, 80}, {0, 60}, {100, 460}, {-32768, 60 + 131072 % 65536}}) {
    A().gaugeB = int16_t(b);
    EXPECT_EQ(Fighter::StartAction9FromGaugeB(g(), f_), 1u);
    EXPECT_EQ(V().object.body.actionTimer, int16_t(timer)) << b;
    EXPECT_EQ(A().gaugeB, 0);
    EXPECT_EQ(A().command, 23);
  }
  EXPECT_EQ(ActionsStarted().back(), 9u);
}

// The record offers a deceleration and a gravity, but only gravity reaches the motion:
// acceleration[0] must be 0 and not 0x4000. The launch speeds, -2.0 and -6.0, do not come from the
// slots or the record fields set here.
TEST_F(SpecialStartTest, Action376LaunchesWithTheKindsGravityOnly) {
  GuestAddr kind = NewKindRecord(f_);
  Kind(kind).accelerationBase = 64;  // deceleration 0x4000, gravity 0x6000
  A().gaugeC = 1;
  A().gaugeCMax = 40;
  A().teamB = 3;
  EXPECT_EQ(Fighter::StartAction376(g(), f_), 1u);
  EXPECT_EQ(V().object.body.acceleration[0], 0);
  EXPECT_EQ(V().object.body.acceleration[1], 0x6000);
  EXPECT_EQ(V().object.body.velocity[0], -0x20000);
  EXPECT_EQ(V().object.body.velocity[1], -0x60000);
  EXPECT_EQ(A().gaugeC, 40);
  EXPECT_EQ(A().team, 3);
  EXPECT_EQ(A().command, 32);
  EXPECT_EQ(V().countdown1866, 40);
  EXPECT_EQ(V().object.body.drawLayer, 18);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{376});
}

// The offset is the height divided by 256, truncated towards zero, times minus half the scale.
// Height -0x180 gives -1 and so 128 at scale 256, where rounding down would give 256; 0xFF gives
// 0; -0x100 at scale 512 gives 256.
TEST_F(SpecialStartTest, Action377SetsUpTheAttackAndCreatesIt) {
  image().F32(addr::kFloat8200F544, 0.75f);
  GuestAddr kind = NewKindRecord(f_);
  struct Case {
    int32_t scale, height, word1036;
  } cases[] = {{256, 0x10000, -32768}, {256, -0x180, 128}, {256, 0xFF, 0}, {512, -0x100, 256}};
  std::vector<GuestAddr> before = Objects();
  for (const Case& c : cases) {
    slot_calls_.clear();
    CoolDownSounds();
    V().object.body.scale = c.scale;
    Kind(kind).height = c.height;
    // Stale values in the spawn record show that it is reset before the new offset is written.
    V().spawnParams.offset[0] = 9;
    V().spawnParams.spawnSound = 7;
    EXPECT_EQ(Fighter::StartAction377(g(), f_), 1u);
    EXPECT_EQ(V().spawnParams.offset[1], c.word1036) << c.height;
    EXPECT_EQ(V().spawnParams.offset[0], 0);
    EXPECT_EQ(V().spawnParams.spawnSound, 0u) << "the record was reset";
    EXPECT_EQ(A().command, 33);
    EXPECT_EQ(V().countdown1866, 40);
    auto broadcast = CallsOf(Fighter::kSlotBroadcast);
    ASSERT_EQ(broadcast.size(), 1u);
    EXPECT_EQ(broadcast[0].r6, 30u);
    EXPECT_EQ(broadcast[0].f1, 0.75);
    EXPECT_EQ(broadcast[0].f2, 1.0);
  }
  // Each start made the attack object from the record, its companion effect first at the
  // record's offset.
  std::vector<GuestAddr> effects = MadeOf(before, owner_display::kClasses[2].table);
  // The count must hold before the loop, because effect k is matched with row k of the table. The
  // record's offset turns up in the effect's velocity words.
  ASSERT_EQ(effects.size(), 4u);
  for (size_t k = 0; k < effects.size(); ++k) {
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(effects[k], &OwnerDisplayEffect::owner)), f_);
    const BodyRecord& b = Obj(effects[k]).body;
    EXPECT_EQ(b.velocity[0], 0);
    EXPECT_EQ(b.velocity[1], cases[k].word1036);
    EXPECT_EQ(b.velocity[2], 0);
  }
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{1069, 1069, 1069, 1069}));

  // The stale 5 makes sure the 0 is written and not left over. The sounds and effects were
  // compared before this fifth start.
  V().object.actor.descriptor = 0;  // no kind record: a height of 0
  V().spawnParams.offset[1] = 5;
  Fighter::StartAction377(g(), f_);
  EXPECT_EQ(V().spawnParams.offset[1], 0);
}

// Facing 5 is a value the input never writes, so it shows that no input leaves the facing alone.
// With both bits held left decides, as in StartJump.
TEST_F(SpecialStartTest, FacingFromTheInputWord) {
  for (auto [held, before, after] : {std::tuple{0u, 5, 5},
                                     {Fighter::kInputRight, 5, 0},
                                     {Fighter::kInputLeft, 0, 1},
                                     {Fighter::kInputLeft | Fighter::kInputRight, 0, 1}}) {
    V().input.pad.held = held;
    V().object.body.facing = uint8_t(before);
    Fighter::SetFacingFromInput(g(), f_);
    EXPECT_EQ(V().object.body.facing, after) << held;
  }
}

}  // namespace
}  // namespace qf::test
