// Kind 40: its dispatch and hops, the walk from the input word, the depth flight and the clamp,
// the contact drain; and the controllers of kinds 25 to 29 (lanes, fight, walks, flight, leaves).
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "fighters/kind40/fighter_kind40.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind40;
using C = ControllerKind25;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;

class Kind40Test : public KindFighterTest {
 protected:
  GuestAddr Kind40(int32_t rate = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind40));
    if (rate) {
      GuestAddr rec = NewKindRecord(f);
      g().set_u32(GetKindRateRecordFieldOf(rec), uint32_t(rate));
    }
    return f;
  }
  GuestAddr GetKindRateRecordFieldOf(GuestAddr rec) {
    return rex::AddrOf(rec, &FighterKindRecord::plain);
  }
  ScaleRecord& Scale() { return g().ref<ScaleRecord>(GetScaleRecord(g())); }
  GuestAddr ContactHandle(GuestAddr f) {
    return rex::AddrOf(rex::AddrOf(f, &GameObject::actor), &ActorRecord::handles) +
           ActorRecord::kContactPartner * sizeof(Handle);
  }
};

TEST_F(Kind40Test, TheHopsAndTheirTick) {
  struct Case {
    GuestAddr start;
    uint32_t action;
    int32_t vx;
    int32_t sound;
  };
  HearSoundEffects();
  for (const Case& c : {Case{K::StartHopLowAddress, 162, 2 * U, 1091},
                        Case{K::StartHopFarAddress, 160, 3 * U, 1090}}) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind40();
    slot_calls_.clear();
    size_t heard = Played().size();
    EXPECT_EQ(RunAt(c.start, f), 1u);
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{c.sound});
    ExpectStartSlots(true, int32_t(c.action), true);
    EXPECT_EQ(int32_t(CallsOf(kind_slot::kAfterStart)[0].r5), c.vx);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], -2 * U);
    EXPECT_EQ(Body(f).acceleration[1], 0x1400);
    EXPECT_EQ(F(f).object.actor.command, 35);
    // From the ground (0) the arc is in the air for 50 ticks; the 51st ends 1.59 below the
    // ground, is put on it and lands.
    for (int tick = 1; tick <= 50; ++tick) ASSERT_EQ(K::JumpTick(g(), f), 1u) << tick;
    EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
    EXPECT_EQ(K::JumpTick(g(), f), 0u);
    EXPECT_EQ(Body(f).position[1], 0);
    EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  }
  // Command 35 to slot 258.
  GuestAddr f = Kind40();
  F(f).object.actor.command = 35;
  AnswerConst(K::kSlotHop, 7);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), K::DispatchCommandAddress, f), 7u);
  // The tick clamps on landing.
  Body(f).familyWord = uint32_t(100 * U);
  Place(f, 0, 99 * U, 0);
  Body(f).velocity[1] = 5 * U;
  EXPECT_EQ(K::JumpTick(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
}

TEST_F(Kind40Test, TheWalkTurnsTheInputWordIntoSpeeds) {
  constexpr int32_t kRate = 3 * U;
  // Depth without the option steps in (slot 65) in actions 1, 16 and 22.
  for (int32_t action : {1, 16, 22}) {
    GuestAddr f = Kind40(kRate);
    action_ = action;
    F(f).input.pad.held = K::kNear;
    slot_calls_.clear();
    EXPECT_EQ(K::Walk(g(), f), 1u);
    EXPECT_EQ(CountOf(K::kSlotStepIn), 1u) << action;
    EXPECT_EQ(Body(f).velocity[2], 0);
  }
  // The button 0x40 steps in too; under the rule option it is 0x80.
  GuestAddr f = Kind40(kRate);
  action_ = 22;
  F(f).input.pad.held = K::kButton;
  RuleOption(true);
  slot_calls_.clear();
  K::Walk(g(), f);
  EXPECT_EQ(CountOf(K::kSlotStepIn), 0u);
  RuleOption(false);
  // Both x bits in the walk: facing 1 at the rate.
  F(f).input.pad.held = K::kLeft | K::kRight;
  EXPECT_EQ(K::Walk(g(), f), 0u);
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Body(f).velocity[0], kRate);
  // With the option: depth at the rate, the far bit winning.
  Options(ProfileRecord::kOptionDepthFlight);
  F(f).input.pad.held = K::kNear | K::kFar;
  slot_calls_.clear();
  EXPECT_EQ(K::Walk(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotStepIn), 0u);
  EXPECT_EQ(Body(f).velocity[2], kRate);
  EXPECT_EQ(Body(f).velocity[0], 0);  // no x bit
  // No direction: stop.
  F(f).input.pad.held = 0;
  EXPECT_EQ(K::Walk(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  // Standing (16) with a direction: the walk starts (action 22, command 0).
  action_ = 16;
  F(f).input.pad.held = K::kRight;
  F(f).object.actor.command = 9;
  slot_calls_.clear();
  EXPECT_EQ(K::Walk(g(), f), 0u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{22});
  EXPECT_EQ(F(f).object.actor.command, 0);
  // Without a kind record the walk is at rate 0.
  GuestAddr bare = Kind40();
  action_ = 22;
  F(bare).input.pad.held = K::kRight;
  K::Walk(g(), bare);
  EXPECT_EQ(Body(bare).velocity[0], 0);
}

TEST_F(Kind40Test, TheStepFleesInDepthAndClampsEveryFrame) {
  constexpr int32_t kRate = 2 * U;
  GuestAddr f = Kind40(kRate);
  AnswerConst(kind_slot::kDispatchCommand, 1);
  Scale().lowBound = 0;
  Scale().highBound = 192;
  GuestAddr c = NewKindController(f);
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), c);
  g().ref<FighterController>(c).parameter = C::kStateFlee;
  action_ = 23;
  Place(f, 0, 0, 100 * U);
  F(f).input.pad.held = K::kNear;
  K::StepAndSlide(g(), f);
  EXPECT_EQ(Body(f).position[2], 98 * U);
  // Not fleeing: no step, but the clamp.
  g().ref<FighterController>(c).parameter = 16;
  Place(f, 0, 0, 300 * U);
  K::StepAndSlide(g(), f);
  EXPECT_EQ(Body(f).position[2], 192 * U);
}

TEST_F(Kind40Test, TheDrainTakesSlot257FromTheContactIn16Bits) {
  GuestAddr f = Kind40();
  GuestAddr other = Kind40();
  HandleRelease(g(), ContactHandle(f), other);
  AnswerConst(K::kSlotDrain, 5);
  F(other).object.actor.carriedCounter = 3;
  EXPECT_EQ(K::DrainContactCounter(g(), f), 0u);
  EXPECT_EQ(F(other).object.actor.carriedCounter, 3);  // +235 clear
  F(f).object.actor.reactionCode = 1;
  EXPECT_EQ(K::DrainContactCounter(g(), f), 0u);
  EXPECT_EQ(F(other).object.actor.carriedCounter, 0xFFFE);
}

// --- Controller kinds 25 to 29 -------------------------------------------------------------------

class Controller25Test : public KindFighterTest {
 protected:
  Controller25Test() {
    own_ = NewKind(sizeof(FighterKind40));
    F(own_).object.actor.teamB = 1;
    c_ = NewKindController(own_);
    // Room for the class's own halfword.
    GuestAddr bigger = Alloc(sizeof(ControllerKind25));
    for (uint32_t i = 0; i < sizeof(FighterController); i += 4) g().set_u32(bigger + i, 0);
    c_ = bigger;
    g().set_u32(c_, KindControllerTable());
    for (uint32_t h : {28u, 36u, 44u, 52u}) HandleInit(g(), c_ + h);
    HandleRelease(g(), c_ + 28, own_);
    View().edgeLeft = 0;
    View().edgeRight = 640 * U;
    View().centreX = 320 * U;
    Difficulty(2);
  }
  GuestAddr KindControllerTable() { return g().u32(NewKindController(own_)); }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  ControllerKind25& K25() { return g().ref<ControllerKind25>(c_); }
  int16_t State() { return K25().base.parameter; }
  void SetState(int16_t s) { K25().base.parameter = s; }
  GuestAddr Opponent(int32_t x, int32_t z, uint32_t slot = 5) {
    GuestAddr t = NewKind(sizeof(FighterKind40));
    F(t).object.actor.teamB = 2;
    Place(t, x, 0, z);
    PlaceInSlot(slot, t);
    return t;
  }
  uint32_t Held() { return F(own_).input.pad.held; }
  GuestAddr own_ = 0, c_ = 0;
};

TEST_F(Controller25Test, TheConstructorClearsThePause) {
  GuestAddr c = Alloc(sizeof(ControllerKind25));
  g().set_u16(c + 80, 0x7777);
  EXPECT_EQ(C::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), C::kVTable);
  EXPECT_EQ(g().ref<ControllerKind25>(c).lanePause, 0);
}

TEST_F(Controller25Test, TheLaneSteeringByDepth) {
  struct Case {
    int32_t z;
    uint32_t bit;
  };
  // Strictly within 4.0 of a lane: on it; else toward the nearest lane.
  const Case cases[] = {
      {3 * U + 0xFFFF, 0}, {4 * U, 0x10},   {-4 * U, 0x20},  {99 * U, 0},
      {100 * U, 0x10},     {194 * U, 0},    {197 * U, 0x10}, {40 * U, 0x10},
      {60 * U, 0x20},      {120 * U, 0x10}, {150 * U, 0x20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    F(own_).input.pad.held = 0;
    Place(own_, 0, 0, c.z);
    C::SteerToLane(g(), c_);
    EXPECT_EQ(Held(), c.bit);
  }
  // The pause counts down and steers nothing.
  K25().lanePause = 2;
  Place(own_, 0, 0, 40 * U);
  F(own_).input.pad.held = 0;
  C::SteerToLane(g(), c_);
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(K25().lanePause, 1);
}

TEST_F(Controller25Test, TheWalkersHoldTheirLaneLeaveAndAward) {
  // Walking right on a lane bit of +248: the bit held, the pause 60.
  SetState(C::kStateWalkRight);
  F(own_).object.actor.actionFlags = 0x20;
  F(own_).object.actor.gaugeA = 10;
  F(own_).object.actor.gaugeAMax = 10;
  C::StepState(g(), c_);
  EXPECT_EQ(Held(), 0x08u | 0x20u);
  EXPECT_EQ(K25().lanePause, 60);
  EXPECT_EQ(State(), C::kStateWalkRight);
  // Hurt: on to the flight.
  F(own_).object.actor.gaugeA = 9;
  C::StepState(g(), c_);
  EXPECT_EQ(State(), C::kStateFlee);
  // Past the right edge by more than 128.0: retired, +1 to the fighters of slots 1 and 2 only.
  GuestAddr one = Opponent(0, 0, 1);
  F(one).object.actor.carriedCounter = 0xFFFF;
  SetState(C::kStateWalkRight);
  Place(own_, 768 * U + 1, 0, 0);
  C::StepState(g(), c_);
  EXPECT_EQ(State(), C::kStateRetired);
  EXPECT_EQ(F(own_).object.finished, 1);
  EXPECT_EQ(F(one).object.actor.carriedCounter, 0);  // wraps
  C::StepState(g(), c_);
  EXPECT_EQ(State(), C::kStateFinished);
  EXPECT_EQ(K25().base.dropped, 1);
  // State 33 retires while x is greater than the left edge less 128.0.
  SetState(C::kStateSequenceLeft);
  F(own_).object.finished = 0;
  Place(own_, -127 * U, 0, 0);
  C::StepState(g(), c_);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence).back().r4, 3u);
  EXPECT_EQ(State(), C::kStateRetired);
}

TEST_F(Controller25Test, TheFightRepicksAndStrikesOnlyWithinReach) {
  SetState(C::kStateStand);
  C::StepState(g(), c_);
  EXPECT_EQ(State(), C::kStateFight);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  // First frame: re-picked (+60 was cleared), 256 + RandomBelow(1023).
  ScriptDraws({kNo});
  C::StepState(g(), c_);
  EXPECT_EQ(K25().base.viewTargetTimer, 256 + 1022);
  C::StepState(g(), c_);
  EXPECT_EQ(K25().base.viewTargetTimer, 256 + 1021);
  // 64.0 away: not attacked; 63.0 and 6.0 deep: attacked, slot 12 then 13.
  Place(own_, 100 * U, 0, 0);
  GuestAddr t = Opponent(164 * U, 0);
  F(own_).input.pad.pressed = 0xA5;
  ScriptDraws({0});
  C::StepState(g(), c_);
  EXPECT_EQ(F(own_).input.pad.pressed, 0xA5u);
  Place(t, 163 * U, 0, 6 * U);
  controller_calls_.clear();
  controller_answers_[C::kSlotStrongButton] = 1;
  ScriptDraws({0});
  C::StepState(g(), c_);
  EXPECT_EQ(F(own_).input.pad.pressed, 0x200u);
  EXPECT_EQ(ControllerSlotOrder(), (std::vector<uint32_t>{12, 13}));
}

TEST_F(Controller25Test, TheFlightPicksItsSideAndAwardsTheContactOnLeaving) {
  SetState(C::kStateFlee);
  Place(own_, 100 * U, 0, 0);
  GuestAddr t = Opponent(150 * U, 0);  // on the right, close in depth
  C::StepState(g(), c_);
  EXPECT_EQ(K25().base.viewTargetTimer, 1);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence).back().r4, 3u);
  // Back to 0 once it is on the left.
  Place(t, 50 * U, 0, 0);
  C::StepState(g(), c_);
  EXPECT_EQ(K25().base.viewTargetTimer, 0);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence).back().r4, 2u);
  // Past the left edge: retired, the contact given slot 11's answer.
  GuestAddr contact = NewKind(sizeof(FighterKind40));
  HandleRelease(g(),
                rex::AddrOf(rex::AddrOf(own_, &GameObject::actor), &ActorRecord::handles) +
                    ActorRecord::kContactPartner * sizeof(Handle),
                contact);
  controller_answers_[C::kSlotLeaveAward] = 7;
  Place(own_, -129 * U, 0, 0);
  C::StepState(g(), c_);
  EXPECT_EQ(State(), C::kStateRetired);
  EXPECT_EQ(F(contact).object.actor.carriedCounter, 7);
}

// The tables of controller kinds 25 to 29: the state step is the think, and state 16 walks toward
// the opponent in view (slot 2) and takes the nearest.
TEST_F(Controller25Test, TheKindsTablesRunTheStateStepAndWalkTowardTheOpponentInView) {
  for (uint32_t kind = 25; kind <= 29; ++kind) {
    SCOPED_TRACE(kind);
    const GuestAddr table = ControllerKindRowOf(kind).vtable;
    const rex::ClassTable* cls = nullptr;
    for (const rex::ClassTable& t : ControllerKindClasses::kTables) {
      if (t.image == table) cls = &t;
    }
    ASSERT_NE(cls, nullptr);
    GuestAddr c = NewClassController(
        *cls,
        [&](Guest g, GuestAddr) {
          GuestAddr made = ControllerKind25::Construct(g, Alloc(sizeof(ControllerKind25)));
          g.set_u32(made, table);
          return made;
        },
        own_);
    F(own_).object.actor.team = F(own_).object.actor.teamB = 0;
    RunThink(c);  // state 0: the stand, then state 16
    EXPECT_EQ(g().ref<FighterController>(c).parameter, ControllerKind25::kStateFight);
    ExpectThinkApproaches(c, own_, Opponent(0, 0));
  }
}

// The constructors, whole: the base's constructor, the class's table, no members of their own.
TEST(Kind40Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind40::FighterKind40", .address = 0x82542378, .table = 0x821DB9B0, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind40Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
