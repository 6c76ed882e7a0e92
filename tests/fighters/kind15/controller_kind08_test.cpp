// ControllerKind08: the state step's routes and the healthy walk's gauge test, the two openings,
// the walk across and its leave past either view edge, the wait and its jump out, and the two
// engagement thinks on one decision table.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind15/controller_kind08.h"
#include "fighters/kind15/fighter_kind15.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind08;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;  // a draw that answers n - 1

class Controller08Test : public KindFighterTest {
 protected:
  Controller08Test() {
    own_ = NewKind(sizeof(FighterKind15));
    F(own_).object.actor.teamB = 1;
    Place(own_, 100 * U, 0, 0);
    Fake(SpawnEffectB09AtAddress, [this](Guest g) {
      bursts_.push_back({g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32});
      g.ctx.r3.u64 = 0;
    });
    View().edgeLeft = 0;
    View().edgeRight = Fixed16(640);
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  GuestAddr Controller() {
    GuestAddr c = NewKindController(own_);
    g().ref<FighterController>(c).parameter = 0;
    return c;
  }
  int16_t State(GuestAddr c) { return g().ref<FighterController>(c).parameter; }
  // An opponent in game-state slot 5 at (x, z), on team 2.
  GuestAddr Opponent(int32_t x, int32_t z = 0) {
    GuestAddr t = NewKind(sizeof(FighterKind15));
    F(t).object.actor.teamB = 2;
    Place(t, x, 0, z);
    PlaceInSlot(5, t);
    return t;
  }
  GuestAddr Third(GuestAddr c) { return HandleGet(g(), rex::AddrOf(c, &FighterController::third)); }

  GuestAddr own_ = 0;
  std::vector<std::vector<uint32_t>> bursts_;
};

TEST_F(Controller08Test, TheFactoryBuildsItForKinds8And9WithTheParameterAsState) {
  struct Case {
    uint32_t kind;
    GuestAddr table;
  };
  for (const Case& c : {Case{8, 0x820F1A78}, Case{9, 0x82011BC8}}) {
    SCOPED_TRACE(c.kind);
    GuestAddr k = ControllerFactory(g(), own_, (16u << 8) | c.kind);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(g().u32(k), c.table);
    EXPECT_EQ(State(k), 16);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(k, &FighterController::fighter)), own_);
  }
}

TEST_F(Controller08Test, TheStepRoutesEachStateToItsSlot) {
  struct Case {
    int16_t state;
    std::vector<uint32_t> slots;
    int16_t after;
    uint8_t finished;
  };
  const Case cases[] = {
      {0, {11}, 0, 0},   {1, {12}, 1, 0}, {16, {7}, 16, 0}, {17, {8}, 17, 0}, {18, {13}, 18, 0},
      {32, {14}, 32, 0}, {48, {}, 49, 1}, {49, {}, 49, 1},  {2, {}, 2, 0},    {50, {}, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    controller_calls_.clear();
    GuestAddr k = Controller();
    g().ref<FighterController>(k).parameter = c.state;
    g().ref<FighterController>(k).viewTargetTimer = 5;
    EXPECT_EQ(C::StepState(g(), k), 1u);
    EXPECT_EQ(ControllerSlotOrder(), c.slots);
    EXPECT_EQ(State(k), c.after);
    EXPECT_EQ(g().ref<FighterController>(k).dropped, c.finished);
    EXPECT_EQ(g().ref<FighterController>(k).viewTargetTimer, 5);
  }
}

TEST_F(Controller08Test, TheHealthyWalkTurnsHurtBelowHalfTheGauge) {
  // 10 of 21: half is 10 (rounded toward zero), so it still walks; 9 of 21 turns to 32.
  F(own_).object.actor.gaugeAMax = 21;
  for (int16_t gauge : {10, 9}) {
    SCOPED_TRACE(gauge);
    controller_calls_.clear();
    GuestAddr k = Controller();
    g().ref<FighterController>(k).parameter = C::kStateWalkingHealthy;
    F(own_).object.actor.gaugeA = gauge;
    EXPECT_EQ(C::StepState(g(), k), 1u);
    bool walks = gauge == 10;
    EXPECT_EQ(ControllerSlotOrder(), walks ? std::vector<uint32_t>{7} : std::vector<uint32_t>{});
    EXPECT_EQ(State(k), walks ? 19 : 32);
  }
  // Without its fighter the state stays.
  GuestAddr k = NewKindController(0);
  g().ref<FighterController>(k).parameter = C::kStateWalkingHealthy;
  controller_calls_.clear();
  EXPECT_EQ(C::StepState(g(), k), 1u);
  EXPECT_TRUE(controller_calls_.empty());
  EXPECT_EQ(State(k), 19);
}

TEST_F(Controller08Test, TheOpeningsStartTheirActionsThroughSlot8) {
  struct Case {
    uint32_t (*opening)(Guest, GuestAddr);
    int32_t action;
    uint8_t waiting;
    int16_t next;
  };
  for (const Case& c : {Case{&C::StartWalkIn, 16, 0, 16}, Case{&C::StartWaiting, 64, 1, 18}}) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    GuestAddr k = Controller();
    g().ref<FighterController>(k).viewTargetTimer = 9;
    EXPECT_EQ(c.opening(g(), k), 1u);
    EXPECT_EQ(g().ref<FighterController>(k).viewTargetTimer, 0);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kRequestAction});
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, uint32_t(c.action));
    EXPECT_EQ(F(own_).object.actor.command, 1);
    EXPECT_EQ(F(own_).object.actor.bytes249[0], c.waiting);
    EXPECT_EQ(F(own_).object.actor.areaExempt, c.waiting);
    EXPECT_EQ(State(k), c.next);
  }
  // Without its fighter: nothing written, 1.
  GuestAddr k = NewKindController(0);
  g().ref<FighterController>(k).viewTargetTimer = 9;
  EXPECT_EQ(C::StartWaiting(g(), k), 1u);
  EXPECT_EQ(g().ref<FighterController>(k).viewTargetTimer, 9);
  EXPECT_EQ(State(k), 0);
}

TEST_F(Controller08Test, TheWalkStartsOnceAndSoundsOnlyThen) {
  HearSoundEffects();
  GuestAddr k = Controller();
  // In the walk-in: replaced by the walk, speed 3.0, sound 424 on draw 0, 425 otherwise.
  for (uint32_t draw : {0u, kNo}) {
    SCOPED_TRACE(draw);
    g().ref<int8_t>(kSoundCooldownTable + 424) = 0;
    g().ref<int8_t>(kSoundCooldownTable + 425) = 0;
    slot_calls_.clear();
    action_ = 16;
    ScriptDraws({draw});
    size_t heard = Played().size();
    EXPECT_EQ(C::WalkAcross(g(), k), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, 65u);
    EXPECT_EQ(Body(own_).velocity[0], 3 * U);
    EXPECT_EQ(F(own_).object.actor.command, 1);
    EXPECT_EQ(F(own_).object.actor.areaExempt, 1);
    ASSERT_EQ(Played().size(), heard + 1);
    EXPECT_EQ(Played().back().id, draw == 0 ? 424 : 425);
  }
  // Already walking: no start, no sound.
  g().ref<int8_t>(kSoundCooldownTable + 424) = 0;
  action_ = 65;
  slot_calls_.clear();
  size_t heard = Played().size();
  EXPECT_EQ(C::WalkAcross(g(), k), 1u);
  EXPECT_TRUE(CallsOf(kind_slot::kRequestAction).empty());
  EXPECT_EQ(Played().size(), heard);
}

TEST_F(Controller08Test, TheWalkLeavesOnlyPastEitherEdgeBy128) {
  GuestAddr partner1 = NewFighter(), partner2 = NewFighter();
  PlaceInSlot(1, partner1);
  PlaceInSlot(2, partner2);
  F(partner1).object.actor.carriedCounter = 3;
  F(partner2).object.actor.carriedCounter = 0xFFFC;
  action_ = 65;
  struct Case {
    int32_t x;
    bool leaves;
  };
  const Case cases[] = {
      {Fixed16(768), false},
      {Fixed16(768) + 1, true},
      {Fixed16(-128), false},
      {Fixed16(-128) - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    GuestAddr k = Controller();
    g().ref<FighterController>(k).parameter = C::kStateWalking;
    F(own_).object.finished = 0;
    Body(own_).position[0] = c.x;
    uint16_t before = F(partner1).object.actor.carriedCounter;
    EXPECT_EQ(C::WalkAcross(g(), k), 1u);
    EXPECT_EQ(State(k), c.leaves ? 48 : 16);
    EXPECT_EQ(F(own_).object.finished, c.leaves ? 1 : 0);
    EXPECT_EQ(F(partner1).object.actor.carriedCounter, uint16_t(before + (c.leaves ? 8 : 0)));
  }
  // The wrapping add: 0xFFFC + 8 + 8.
  EXPECT_EQ(F(partner2).object.actor.carriedCounter, 0x000C);
}

TEST_F(Controller08Test, TheWalkerTurnsAwayFromATargetItPassesClose) {
  action_ = 65;
  struct Case {
    int32_t dx, dz;
    uint8_t facing;  // 2: unchanged
  };
  const Case cases[] = {
      {-127, 0, 0},
      {127, 47, 1},
      {128, 0, 2},
      {10, 48, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Body(own_).facing = 2;
    GuestAddr t = Opponent(100 * U + c.dx * U, c.dz * U);
    GuestAddr k = Controller();
    EXPECT_EQ(C::WalkAcross(g(), k), 1u);
    EXPECT_EQ(Third(k), t);
    EXPECT_EQ(Body(own_).facing, c.facing);
  }
  // No opponent: the target handle is emptied and nothing turns.
  PlaceInSlot(5, 0);
  GuestAddr k = Controller();
  Body(own_).facing = 2;
  EXPECT_EQ(C::WalkAcross(g(), k), 1u);
  EXPECT_EQ(Third(k), 0u);
  EXPECT_EQ(Body(own_).facing, 2);
}

TEST_F(Controller08Test, TheWaitNeverLeavesRightAndWaitsWhileTheTargetIsOutOfReach) {
  action_ = 64;
  // Far past the right edge with no opponent: it stays.
  GuestAddr k = Controller();
  g().ref<FighterController>(k).parameter = C::kStateWaiting;
  Body(own_).position[0] = Fixed16(2000);
  EXPECT_EQ(C::WaitForTarget(g(), k), 1u);
  EXPECT_EQ(State(k), 18);
  EXPECT_EQ(F(own_).object.finished, 0);
  // Past the left edge: it leaves.
  Body(own_).position[0] = Fixed16(-129);
  EXPECT_EQ(C::WaitForTarget(g(), k), 1u);
  EXPECT_EQ(State(k), 48);
  EXPECT_EQ(F(own_).object.finished, 1);
  // In reach, or out of reach once the view's two right limits agree: the jump out.
  Place(own_, 100 * U, 50 * U, 0);
  View().scrollRight = Fixed16(600) + 0x8000;
  View().edgeRight = Fixed16(640);
  struct Case {
    int32_t dx, dz;
    int32_t scrollRight;
    bool jumps;
  };
  const Case cases[] = {
      {160, 0, Fixed16(600), false},
      {-20, 48, Fixed16(600), false},
      {159, 47, Fixed16(600), true},
      {160, 0, Fixed16(640) + 0x8000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    slot_calls_.clear();
    bursts_.clear();
    View().scrollRight = c.scrollRight;
    GuestAddr t = Opponent(100 * U + c.dx * U, c.dz * U);
    k = Controller();
    g().ref<FighterController>(k).parameter = C::kStateWaiting;
    Body(own_).facing = 0;
    EXPECT_EQ(C::WaitForTarget(g(), k), 1u);
    EXPECT_EQ(Third(k), t);
    if (!c.jumps) {
      EXPECT_EQ(State(k), 18);
      EXPECT_TRUE(bursts_.empty());
      continue;
    }
    EXPECT_EQ(State(k), 17);
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, 3u);
    EXPECT_EQ(F(own_).object.actor.command, 2);
    EXPECT_EQ(Body(own_).facing, c.dx < 0 ? 1 : 0);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(k, &FighterController::target)), t);
    EXPECT_EQ(g().ref<FighterController>(k).viewTargetTimer, 256);
    ASSERT_EQ(bursts_.size(), 1u);
    EXPECT_EQ(bursts_[0], (std::vector<uint32_t>{100u * U, uint32_t(50 * U - 72 * U), 0u}));
  }
}

// --- The engagement thinks ----------------------------------------------------------------------

class Engage08Test : public KindFighterTest {
 protected:
  static constexpr int32_t kFloor = 200;
  Engage08Test() {
    own_ = NewKind(sizeof(FighterKind15));
    target_ = NewKind(sizeof(FighterKind15));
    controller_ = NewDuel(own_, target_);
    for (GuestAddr f : {own_, target_}) Body(f).familyWord = kFloor * U;
    Place(own_, 100 * U, kFloor * U, 0);
    F(own_).input.pad.held = 0x5A;
    F(own_).input.pad.pressed = 0xA5;
    Difficulty(1);
  }
  uint32_t Word() { return F(own_).input.pad.held; }
  uint32_t Word2() { return F(own_).input.pad.pressed; }
  void Think(bool b) {
    if (b) {
      C::EngageB(g(), controller_);
    } else {
      C::EngageA(g(), controller_);
    }
  }
  // The target `dx` to the right (negative: left), at y `y` above its floor `floor`.
  void Target(int32_t dx, int32_t y = kFloor, int32_t z = 0, int32_t floor = kFloor) {
    Place(target_, (100 + dx) * U, y * U, z);
    Body(target_).familyWord = uint32_t(floor * U);
  }
  GuestAddr own_ = 0, target_ = 0, controller_ = 0;
};

TEST_F(Engage08Test, AFailedRollOrTooMuchDepthWritesNothing) {
  Target(20, kFloor, 16 * U);
  // The difficulty roll fails: nothing.
  ScriptDraws({kNo, 0});
  Think(false);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  // Depth 16.0 exactly still engages; one unit more does not.
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 256u);
  F(own_).input.pad.held = 0x5A;
  Target(20, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Engage08Test, TheWalkStepHoldsOnlyStrictlyBetween128And160) {
  Difficulty(2);
  for (int32_t dx : {128, 160}) {
    SCOPED_TRACE(dx);
    F(own_).input.pad.held = 0x5A;
    Target(dx);
    ScriptDraws({0, 0});
    Think(false);
    EXPECT_EQ(Word(), 0x5Au);  // no walk: on to the air steps, which write nothing here
  }
  Target(-140);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), 4u | 1u);
  EXPECT_EQ(Word2(), 0xA5u);  // no second word
}

TEST_F(Engage08Test, TheGroundTableByBandDrawAndRoll) {
  // At difficulty 1 each r = 0 cell draws its own one in 16: the scripted draws pick the
  // outcomes.
  struct Case {
    int32_t dx;
    uint32_t r;                   // the draw of RandomBelow(2): 0, or 1
    std::vector<uint32_t> rolls;  // the scripted draws of the rolls after it (0 wins)
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const uint32_t T = 8;  // toward: the target is to the right
  const uint32_t half = 0x80000000;
  const Case cases[] = {
      {20, 0, {}, 2, 256, 2, 256},
      {20, half, {}, 0, 256, 0, 256},
      {40, 0, {0}, T | 2, 256, T | 2, 512},
      {40, 0, {kNo, 0}, 2, 512, 2, 512},                // the 48-64 cell after a lost roll
      {40, 0, {kNo, kNo, 0}, T | 2, 512, T | 2, 1024},  // the third roll
      {40, 0, {kNo, kNo, kNo}, 0x5A, 0xA5, 0x5A, 0xA5},
      {40, half, {}, 0, 512, 0, 1024},
      {50, 0, {0}, 2, 512, 2, 512},
      {50, half, {}, T, 256, 0, 512},
      {70, 0, {0}, T | 2, 512, T | 2, 1024},
      {70, half, {}, T, 512, 0, 512},
      {90, 0, {}, 0x5A, 0xA5, 0x5A, 0xA5},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (b ? " B" : " A") + " r " + std::to_string(c.r));
      F(own_).input.pad.held = 0x5A;
      F(own_).input.pad.pressed = 0xA5;
      Target(c.dx);
      // The frame's own difficulty roll (one draw), then r, then each cell's roll.
      std::vector<uint32_t> draws = {0, c.r};
      draws.insert(draws.end(), c.rolls.begin(), c.rolls.end());
      ScriptDraws(draws);
      Think(b);
      EXPECT_EQ(Word(), b ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
    }
  }
}

TEST_F(Engage08Test, DifficultyFixesEveryRoll) {
  // The frame's roll and r = 0, then no draw of the cells: at 2 the first wins, at 0 all three
  // lose and the frame ends in the air steps.
  Target(40);
  Difficulty(2);
  ScriptDraws({0, 0, kNo});
  Think(false);
  EXPECT_EQ(Word(), 8u | 2u);
  EXPECT_EQ(Word2(), 256u);
  F(own_).input.pad.held = 0x5A;
  Difficulty(0);
  ScriptDraws({0, 0, 0, 0, 0});
  Think(false);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(Engage08Test, TheAirStepsAndTheTwinsAgreeAboveTheTarget) {
  Difficulty(2);
  struct Case {
    const char* name;
    int32_t dx, y, floor, ownY;
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      // The target in the air, the own fighter on the ground.
      {"air near", 20, 150, kFloor, kFloor, T | 2, 256, T | 2, 512},
      {"air 64", 50, 100, kFloor, kFloor, 0, 512, 0, 1024},
      {"air high", 80, 50, kFloor, kFloor, 2, 512, 2, 512},
      // Own fighter above the target (both in the air): the twins agree.
      {"above", 40, 180, 300, 150, 2, 256, 2, 256},
      {"above far", 90, 170, 300, 100, 2, 512, 2, 512},
      // Both in the air, own lower.
      {"below", 40, 100, 300, 150, 0, 256, 0, 256},
      {"below far", 90, 100, 300, 180, 0, 512, 0, 1024},
      {"below out", 96, 100, 300, 180, 0x5A, 0xA5, 0x5A, 0xA5},
      // Both in the air at one height: nothing.
      {"level", 40, 150, 300, 150, 0x5A, 0xA5, 0x5A, 0xA5},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (b ? " B" : " A"));
      F(own_).input.pad.held = 0x5A;
      F(own_).input.pad.pressed = 0xA5;
      Body(own_).familyWord = uint32_t((c.floor == kFloor ? kFloor : 300) * U);
      Body(own_).position[1] = c.ownY * U;
      Target(c.dx, c.y, 0, c.floor);
      ScriptDraws({0});
      Think(b);
      EXPECT_EQ(Word(), b ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
    }
  }
}

}  // namespace
}  // namespace qf::test
