// Kind 27's actions: the command routes, the six steps (the leap's dust at the floor, the arc's
// idle frame 0, the braking arc), the ten starts and the special-move check's order, skips and grab
// box.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/containers/guest_containers.h"
#include "fighters/kind27/fighter_kind27.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/box_builders.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind27;

// Drives the fighter's class methods directly, or by guest address through RunAt, against a
// recording slot table, then checks the fields, slot calls and effects they leave. Helpers build a
// fighter, put it at a height over a floor, arm its sequence members and read back the grab-box
// list. Switches such as frame_, finished_, may_land_ and open_gates_ decide what the faked slots
// answer, and they keep their value until changed, so a test that loops has to set or restore them
// before the next case.
class Kind27ActionsTest : public KindFighterTest {
 protected:
  GuestAddr Kind27() {
    // The order matters: the recording table goes into the first word after Construct has run, so
    // nothing construction stores there can replace it and later virtual calls reach the recorder.
    GuestAddr f = NewKind(sizeof(FighterKind27));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  // On a floor at 200.0, `above` over it, at x 100.0.
  GuestAddr Aloft(int32_t above) {
    GuestAddr f = Kind27();
    Body(f).familyWord = uint32_t(Fixed16(200));
    // y grows downward, so a height over the floor is subtracted: 10.0 above 200.0 gives 190.0.
    // The recorded calls are then cleared so that a test sees just those made by the method it
    // runs.
    Place(f, Fixed16(100), Fixed16(200) - above, 0);
    slot_calls_.clear();
    return f;
  }
  SequenceTimer& Member(GuestAddr f, int i) { return g().ref<FighterKind27>(f).members[i]; }
  // Member i armed (as SequenceArmByKind leaves it) with flag bits and facing.
  void Arm(GuestAddr f, int i, uint8_t bits, uint8_t side) {
    // Any count above 0 reads as armed; the check's test uses the same condition to list the
    // members that are left.
    Member(f, i).output.count = 9;
    Member(f, i).buttonFlags = bits;
    Member(f, i).outputSide = side;
  }
  std::vector<uint32_t> GatesAsked() const {
    std::vector<uint32_t> out;
    // The fighter travels in r3, so the gate number is the second argument, r4.
    for (const SlotCall& c : CallsOf(kind_slot::kCheckActionGate)) out.push_back(c.r4);
    return out;
  }
  GrabBoxRecord LastGrabBox() {
    const auto& v = g().ref<GuestVector>(kBoxLists[4]);
    // The vector's last points one past the final record, so the newest one lies a record size
    // below it. The list must not be empty. The record is returned by value and so outlives its
    // removal from the list.
    return g().ref<GrabBoxRecord>(v.last - sizeof(GrabBoxRecord));
  }
  uint32_t GrabBoxes() { return GuestVectorCount(g(), kBoxLists[4], kBoxListRecordBytes[4]); }
  // The box the builder makes of these vectors on `f`, taken back out of the list.
  GrabBoxRecord ExpectedBox(GuestAddr f, std::array<int16_t, 3> o, std::array<int16_t, 3> s) {
    // Three vectors in one block, 8 bytes apart although three shorts fill just 6. The third is
    // the same for both boxes the tests expect.
    GuestAddr v = Alloc(24);
    const std::array<int16_t, 3> third = {32, 0, 0};
    for (int i = 0; i < 3; ++i) {
      g().ref<ShortTriple>(v).v[i] = o[size_t(i)];
      g().ref<ShortTriple>(v + 8).v[i] = s[size_t(i)];
      g().ref<ShortTriple>(v + 16).v[i] = third[size_t(i)];
    }
    RegisterFighterBoxList5(g(), f, v, v + 8, 186, 26, v + 16);
    GrabBoxRecord r = LastGrabBox();
    auto& list = g().ref<GuestVector>(kBoxLists[4]);
    // Moving the end back one record undoes the builder's append, which keeps the list's count as
    // the tested code left it.
    list.last = list.last - sizeof(GrabBoxRecord);
    return r;
  }
};

TEST_F(Kind27ActionsTest, CommandsRouteToTheClassSlotsAndTheRestToTheBase) {
  // The slots do not follow the command numbers: 41 goes to 265 while 43 goes to 257, so each pair
  // has to be listed.
  const std::pair<uint8_t, uint32_t> routes[] = {{35, 258}, {36, 262}, {37, 261},
                                                 {38, 259}, {39, 263}, {40, 260},
                                                 {41, 265}, {42, 264}, {43, 257}};
  for (auto [command, slot] : routes) {
    SCOPED_TRACE(int(command));
    GuestAddr f = Kind27();
    // An arbitrary answer that the dispatcher must hand back unchanged, which shows that the
    // slot's result becomes its own.
    AnswerConst(slot, 0x1234);
    F(f).object.actor.command = command;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(K::DispatchCommandAddress, f), 0x1234u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
  // 34 and 44 are the base's: none of the class's slots is called.
  for (uint8_t command : {34, 44}) {
    GuestAddr f = Kind27();
    F(f).object.actor.command = command;
    slot_calls_.clear();
    RunAt(K::DispatchCommandAddress, f);
    // The base may call slots of its own for these commands, so the test rules out the range 257
    // to 265 and does not ask for an empty record.
    for (const SlotCall& c : slot_calls_) {
      EXPECT_FALSE(c.slot >= 257 && c.slot <= 265) << int(command) << " " << c.slot;
    }
  }
}

TEST_F(Kind27ActionsTest, TheLeapLandsOnTheFloorWithItsDustAndEndsInTheSameCall) {
  std::vector<std::array<int32_t, 5>> dust;
  Fake(SpawnEffectB01TrioAddress, [&](Guest g) {
    dust.push_back({g.ctx.r3.s32, g.ctx.r4.s32, g.ctx.r5.s32, g.ctx.r6.s32, g.ctx.r7.s32});
  });
  HearSoundEffects();
  GuestAddr f = Aloft(Fixed16(10));
  Body(f).velocity[0] = Fixed16(2);
  Body(f).velocity[1] = Fixed16(1);
  // Still above the floor: moved forward and fallen, nothing else.
  EXPECT_EQ(K::StepLeapWithLandingDust(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], Fixed16(102));
  EXPECT_EQ(Body(f).position[1], Fixed16(191));
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_TRUE(dust.empty());
  // Half a unit above the floor with a fall of 1.0: 199.5 becomes 200.5, past the floor at 200.0,
  // which triggers the landing.
  GuestAddr f2 = Aloft(0x8000);
  dust.clear();
  Body(f2).velocity[1] = Fixed16(1);
  Body(f2).drawLayer = 41;
  Body(f2).scale = 300;
  // With the animation already reported as finished, the landing call itself must run on through
  // the end test and return 0.
  finished_ = true;
  EXPECT_EQ(K::StepLeapWithLandingDust(g(), f2), 0u);
  EXPECT_EQ(Body(f2).position[1], Fixed16(200));  // the overshoot clamped
  ASSERT_EQ(dust.size(), 1u);
  // The dust gets the clamped y, 200.0 and not 200.5, followed by z, the fighter's scale and its
  // draw layer.
  EXPECT_EQ(dust[0], (std::array<int32_t, 5>{Fixed16(100), Fixed16(200), 0, 300, 41}));
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{K::kSlotLandingCue, kind_slot::kStepAnimation,
                                                kind_slot::kEndAction, K::kSlotLandedEnd}));
  EXPECT_EQ(CallsOf(K::kSlotLandingCue)[0].r4, 12u);
  EXPECT_EQ(F(f2).object.actor.byte233, 7);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 28);
  // Once landed the leap no longer moves: only the end test.
  finished_ = false;
  // A fresh speed of 4.0 would carry x to 104.0 if the landed leap still moved.
  Body(f2).velocity[0] = Fixed16(4);
  slot_calls_.clear();
  EXPECT_EQ(K::StepLeapWithLandingDust(g(), f2), 1u);
  EXPECT_EQ(Body(f2).position[0], Fixed16(100));
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
}

TEST_F(Kind27ActionsTest, SlidesAndTheLungeMoveOnlyInTheirFrames) {
  using Step = uint32_t (*)(Guest, GuestAddr);
  struct Case {
    const char* name;
    Step step;
    int32_t frame;
    int32_t dx;  // facing 0, speed 3.0
  };
  // The lunge ignores the speed of 3.0: it goes 10.0 forward in frames below 2, rests in frame 2
  // and comes 10.0 back in frame 3. The slides do use the speed, the first up to frame 2 and the
  // other from frame 1 to 4. Negative frames count as early ones.
  const Case cases[] = {
      {"lunge", &K::StepLungeAndReturn, -1, Fixed16(10)},
      {"lunge", &K::StepLungeAndReturn, 1, Fixed16(10)},
      {"lunge", &K::StepLungeAndReturn, 2, 0},
      {"lunge", &K::StepLungeAndReturn, 3, -Fixed16(10)},
      {"first", &K::StepSlideFirstFrames, -5, Fixed16(3)},
      {"first", &K::StepSlideFirstFrames, 2, Fixed16(3)},
      {"first", &K::StepSlideFirstFrames, 3, 0},
      {"mid", &K::StepSlideMidFrames, 0, 0},
      {"mid", &K::StepSlideMidFrames, 1, Fixed16(3)},
      {"mid", &K::StepSlideMidFrames, 4, Fixed16(3)},
      {"mid", &K::StepSlideMidFrames, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " frame " << c.frame);
    GuestAddr f = Aloft(0);
    frame_ = c.frame;
    Body(f).velocity[0] = Fixed16(3);
    EXPECT_EQ(c.step(g(), f), 1u);
    EXPECT_EQ(Body(f).position[0], Fixed16(100) + c.dx);
    // Facing the other way mirrors it; an ended animation ends before any move.
    Place(f, Fixed16(100), Fixed16(200), 0);
    Body(f).facing = 1;
    c.step(g(), f);
    EXPECT_EQ(Body(f).position[0], Fixed16(100) - c.dx);
    // The position still holds the mirrored move from the step before, so an unchanged x proves
    // that the end test comes ahead of the move. The flag is lowered again for the next case.
    finished_ = true;
    EXPECT_EQ(c.step(g(), f), 0u);
    EXPECT_EQ(Body(f).position[0], Fixed16(100) - c.dx);
    finished_ = false;
  }
}

TEST_F(Kind27ActionsTest, TheArcIdlesInFrameZeroThenLandsThroughTheTest) {
  GuestAddr f = Aloft(0x8000);
  Body(f).velocity[0] = Fixed16(2);
  Body(f).velocity[1] = Fixed16(1);
  // The animation is reported as finished on purpose: a result of 1 then shows that frame 0
  // returns before the end test.
  finished_ = true;
  EXPECT_EQ(K::StepArcWithLanding(g(), f), 1u);  // frame 0: no move, no end test
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
  EXPECT_EQ(Body(f).position[0], Fixed16(100));
  // Frame 1 at the floor, the test refusing: y is not clamped and no landing counts.
  frame_ = 1;
  finished_ = false;
  K::StepArcWithLanding(g(), f);
  // 199.5 plus the fall of 1.0 is 200.5, kept below the floor line because the landing test said
  // no.
  EXPECT_EQ(Body(f).position[1], Fixed16(200) + 0x8000);
  EXPECT_EQ(F(f).object.actor.byte242, 0);
  // Allowed: the follow-ups, then the landed end on the same call.
  may_land_ = true;
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::StepArcWithLanding(g(), f), 0u);
  // The animation is stepped before the landing here, whereas the leap calls its landing cue
  // first.
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand, kind_slot::kEndAction,
                                                K::kSlotLandedEnd}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
}

TEST_F(Kind27ActionsTest, TheBrakingArcStopsAtZeroAndFallsWithItsOwnGravity) {
  GuestAddr f = Aloft(Fixed16(50));
  frame_ = 2;
  // The speed is 0x1800 and the brake -0x1000, added before the move: 0x800, then -0x800, which
  // brings x back to exactly 100.0. The brake applies just while the speed is positive, so the
  // next update sets it to 0. Meanwhile y speed stays negative, -3.625 after three updates.
  Body(f).velocity[0] = Fixed16(0.09375);
  Body(f).velocity[1] = -Fixed16(4);
  Body(f).acceleration[0] = Fixed16(-0.0625);
  Body(f).acceleration[1] = Fixed16(0.125);
  K::StepBrakingArc(g(), f);  // frame 2: nothing moves
  EXPECT_EQ(Body(f).position[1], Fixed16(150));
  frame_ = 3;
  K::StepBrakingArc(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 0x800);
  EXPECT_EQ(Body(f).position[0], Fixed16(100) + 0x800);
  K::StepBrakingArc(g(), f);
  EXPECT_EQ(Body(f).velocity[0], -0x800);  // braked past 0 once
  EXPECT_EQ(Body(f).position[0], Fixed16(100));
  K::StepBrakingArc(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 0);  // no longer positive: 0, and x stays while rising
  EXPECT_EQ(Body(f).position[0], Fixed16(100));
  EXPECT_EQ(Body(f).acceleration[1], 0x2000);
  // Falling: gravity 0x5000, x untouched.
  Body(f).velocity[1] = 0;
  // A vertical speed of 0 already counts as falling. The new gravity is stored before it is added,
  // so the speed is 0x5000 in the same call, and this x speed of 5.0 must move nothing.
  Body(f).velocity[0] = Fixed16(5);
  K::StepBrakingArc(g(), f);
  EXPECT_EQ(Body(f).acceleration[1], 0x5000);
  EXPECT_EQ(Body(f).velocity[1], 0x5000);
  EXPECT_EQ(Body(f).position[0], Fixed16(100));
  // The end test runs whatever the landing count.
  finished_ = true;
  F(f).object.actor.byte242 = 3;
  EXPECT_EQ(K::StepBrakingArc(g(), f), 0u);
}

TEST_F(Kind27ActionsTest, TheStartsSetTheirRowAndNothingElse) {
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    bool before, after;
    int32_t vx, vy, ax, ay, az;
  };
  // Speeds are 16.16 and negative y is upward, so 161 starts 3.0 forward and 2.0 up. The last two
  // rows put 64.0 and 128.0 into acceleration[2], the field the charging steps grow as the charge.
  const Case cases[] = {
      {0x82550ED8, 161, 21, true, true, 0x30000, -0x20000, 0, 0x1400, 0},
      {0x82550FB8, 169, 20, true, true, 0x60000, 0, 0, 0, 0},
      {0x82551058, 186, 35, false, false, 0, 0, 0, 0, 0},
      {0x825510D8, 226, 38, true, false, 0xE0000, 0, 0, 0, 0},
      {0x82551168, 222, 40, false, false, 0x60000, -0x30000, 0, 0x3000, 0},
      {0x825511F0, 223, 40, false, false, 0xC0000, -0x30000, 0, 0x3000, 0},
      {0x82551278, 218, 37, false, false, 0x40000, -0x40000, -0x1000, 0x4000, 0},
      {0x82551460, 227, 39, true, false, 0xA0000, 0, 0, 0, 0},
      {0x825514F0, 225, 42, false, false, 0, 0, 0, 0, 0x400000},
      {0x825515E8, 224, 41, false, false, 0, 0, 0, 0, 0x800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Aloft(Fixed16(30));
    // The fighter starts out dirty, and 77, 2 and 5 below are marker values: a field the start
    // should leave alone must still hold its marker afterwards.
    SetMidAction(f);
    F(f).object.actor.pushVelocityX = 77;
    F(f).object.actor.jumpAllowance = 2;
    Body(f).actionTimer = 5;
    F(f).object.actor.gaugeB = 0x7000;  // the charged attacks' cost paid
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.action, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[2], 0);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], c.az);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    // Action 186 puts the fighter on the floor at 200.0; the other starts keep its height of 30.0
    // above it.
    EXPECT_EQ(Body(f).position[1], c.action == 186 ? Fixed16(200) : Fixed16(170));
    bool cleared = c.action == 186 || c.action == 218;
    EXPECT_EQ(F(f).object.actor.pushVelocityX, cleared ? 0 : 77);
    EXPECT_EQ(F(f).object.actor.jumpAllowance, c.action == 161 ? 0 : 2);
    EXPECT_EQ(Body(f).actionTimer, c.action == 218 ? 0 : 5);
  }
}

TEST_F(Kind27ActionsTest, TheOptionSwitches161AfterItsHookAndPicksTheChargedPayment) {
  GuestAddr f = Aloft(0);
  RuleOption(true);
  EXPECT_EQ(RunAt(0x82550ED8, f), 1u);
  // 43 replaces the 21 of the table above and routes to slot 257, and the gravity rises from
  // 0x1400 to 0x1600.
  EXPECT_EQ(F(f).object.actor.command, 43);
  EXPECT_EQ(Body(f).acceleration[1], 0x1600);
  // Refused payments (gauge B short without the option): nothing changes, the answer is 0.
  RuleOption(false);
  for (GuestAddr start : {GuestAddr{0x825514F0}, GuestAddr{0x825515E8}}) {
    GuestAddr r = Aloft(0);
    SetMidAction(r);
    F(r).object.actor.gaugeB = 0;
    F(r).object.actor.command = 9;
    Body(r).drawLayer = 3;
    // The snapshot covers the whole object and is taken after the markers are set, so a refused
    // start that wrote any byte with a new value before testing the payment would show up.
    std::vector<uint8_t> before(sizeof(FighterKind27));
    std::memcpy(before.data(), g().host(r), before.size());
    slot_calls_.clear();
    EXPECT_EQ(RunAt(start, r), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(std::memcmp(before.data(), g().host(r), before.size()), 0);
  }
  // Paid from gauge B.
  GuestAddr p = Aloft(0);
  F(p).object.actor.gaugeB = 0x7000;
  EXPECT_EQ(RunAt(0x825515E8, p), 1u);
  // Checks that something was paid without fixing the amount.
  EXPECT_LT(F(p).object.actor.gaugeB, 0x7000);
}

TEST_F(Kind27ActionsTest, TheCheckTakesTheFirstReadyMemberInItsOrder) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> armed;  // member, bits, facing
    std::set<uint32_t> gates;
    uint32_t result;
    std::vector<uint32_t> slots;
    std::vector<int> left;  // the members still armed
    int facing;
  };
  // Members 0, 4, 5, 1, 2 and 3 are tried in that order, behind gates 6, 4, 5, 0, 3 and 1. Where
  // both bits are set, bit 1 wins: bits 3 on member 4 give 271, not 270. Members 0, 5, 1 and 3
  // turn the fighter to the stored side, while 4 and 2 leave its facing alone. A member passed
  // over for a missing bit stays armed.
  const Case cases[] = {
      {"T0 before T4", {{0, 0, 1}, {4, 2, 0}}, {4, 6}, 1, {}, {4}, 1},
      {"T4 bit 1", {{4, 3, 1}}, {4}, 1, {271}, {}, 0},
      {"T4 bit 0", {{4, 1, 1}}, {4}, 1, {270}, {}, 0},
      {"T4 no bits: reset, 1", {{4, 0, 1}}, {4}, 1, {}, {}, 0},
      {"T5 facing", {{5, 0, 1}}, {5}, 1, {272}, {}, 1},
      {"T1 without bit 0 skipped", {{1, 2, 1}, {2, 1, 0}}, {0, 3}, 1, {267}, {1}, 0},
      {"T1 bit 0", {{1, 1, 1}}, {0}, 1, {266}, {}, 1},
      {"T2 bit 1", {{2, 3, 1}}, {3}, 1, {268}, {}, 0},
      {"T3 without bit 1: 0, armed", {{3, 1, 1}}, {1}, 0, {}, {3}, 0},
      {"T3 bit 1", {{3, 2, 1}}, {1}, 1, {269}, {}, 1},
      {"group closed", {{0, 0, 1}, {5, 0, 1}}, {4}, 0, {}, {0, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind27();
    for (auto [i, bits, side] : c.armed) Arm(f, i, uint8_t(bits), uint8_t(side));
    open_gates_ = c.gates;
    slot_calls_.clear();
    EXPECT_EQ(K::TryStartSpecialMove(g(), f), c.result);
    EXPECT_EQ(SlotOrder(), c.slots);
    std::vector<int> left;
    for (int i = 0; i < 8; ++i) {
      if (Member(f, i).output.count > 0) left.push_back(i);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(Body(f).facing, c.facing);
  }
  // The groups are asked in order, each only while nothing was taken.
  GuestAddr f = Kind27();
  // The last member in the order is the one armed, so the search passes through all six gates. The
  // earlier ones are asked even though their members are not armed.
  Arm(f, 3, 2, 0);
  open_gates_ = {1};
  slot_calls_.clear();
  K::TryStartSpecialMove(g(), f);
  EXPECT_EQ(GatesAsked(), (std::vector<uint32_t>{6, 4, 5, 0, 3, 1}));
}

TEST_F(Kind27ActionsTest, MemberZerosGrabBoxGrowsUnderTheOption) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Aloft(0);
    Arm(f, 0, 0, 1);
    open_gates_ = {6};
    uint32_t boxes = GrabBoxes();
    EXPECT_EQ(K::TryStartSpecialMove(g(), f), 1u);
    ASSERT_EQ(GrabBoxes(), boxes + 1);
    GrabBoxRecord made = LastGrabBox();
    // The expected box is built after the check has turned the fighter, so both boxes come from
    // the same facing. Under the option the first vector's middle value goes from -56 to -32 and
    // the second's from 8 to 32.
    GrabBoxRecord want = ruled ? ExpectedBox(f, {24, -32, 0}, {24, 32, 16})
                               : ExpectedBox(f, {24, -56, 0}, {24, 8, 16});
    EXPECT_EQ(std::memcmp(&made, &want, sizeof made), 0);
  }
}

TEST_F(Kind27ActionsTest, TheUpdateStepsTheEightMembersInOrderEachWithTheInputReadAgain) {
  GuestAddr f = Kind27();
  std::vector<GuestAddr> members;
  for (uint32_t i = 0; i < K::kMembers; ++i) {
    members.push_back(f + Kind27Member(i));
    // Each step changes the input word: the next member must see the new one.
    WatchTimer(members.back(), [this, f, i] { F(f).input.pad.held = 0x1000 + i + 1; });
  }
  // During a stage event the control step only calls its hook: the words stay as set here.
  Event(1);
  F(f).input.source = 1;
  F(f).input.pad.held = 0x1000;
  K::UpdateFrame(g(), f);
  EXPECT_EQ(stepped_, members);
  // Member 0 sees 0x1000 and its step writes 0x1001, which member 1 must then see, and so on up to
  // 0x1007. Had the word been read once before the loop, each member would hold 0x1000.
  for (uint32_t i = 0; i < K::kMembers; ++i) EXPECT_EQ(Member(f, int(i)).current, 0x1000 + i) << i;
}

}  // namespace
}  // namespace qf::test
