// The controllers of kinds 19 to 21: kind 20's jump at the nearest opponent and its walk across,
// kind 21's starts, the three-column think of kinds 20 and 21 and kind 19's twins with their
// specials.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind15/controller_kinds19_21.h"
#include "fighters/kind15/fighter_kind15.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/support/class_table_words.h"
#include "world/effects/effect_creators.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;   // a draw that answers n - 1
constexpr uint32_t kOne = 0x80000000;  // RandomBelow(2) answers 1

class Handlers19To21Test : public KindFighterTest {
 protected:
  Handlers19To21Test() {
    own_ = NewKind(sizeof(FighterKind15));
    F(own_).object.actor.teamB = 1;
    Place(own_, 100 * U, 0, 0);
    controller_ = NewKindController(own_);
    Fake(SpawnEffectB09AtAddress, [this](Guest) { ++bursts_; });
    View().edgeLeft = 0;
    View().edgeRight = Fixed16(640);
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  int16_t Mode() { return g().ref<FighterController>(controller_).parameter; }
  GuestAddr Opponent(int32_t x, int32_t z = 0) {
    GuestAddr t = NewKind(sizeof(FighterKind15));
    F(t).object.actor.teamB = 2;
    Place(t, x, 0, z);
    PlaceInSlot(5, t);
    return t;
  }
  GuestAddr own_ = 0, controller_ = 0;
  int bursts_ = 0;
};

TEST_F(Handlers19To21Test, EngageNearestLeavesLeftOnlyAndJumpsAtANearTarget) {
  // More than 256.0 past the right edge: not a leave here.
  Place(own_, 640 * U + 257 * U, 0, 0);
  EXPECT_EQ(FighterKind20Controller::EngageNearest(g(), controller_), 1u);
  EXPECT_EQ(F(own_).object.finished, 0);
  // Past the left edge: mode 48 and finished.
  Place(own_, -257 * U, 0, 0);
  EXPECT_EQ(FighterKind20Controller::EngageNearest(g(), controller_), 1u);
  EXPECT_EQ(Mode(), 48);
  EXPECT_EQ(F(own_).object.finished, 1);
  // A far target while waiting in action 64: nothing.
  F(own_).object.finished = 0;
  Place(own_, 100 * U, 0, 0);
  g().ref<FighterController>(controller_).parameter = 0;
  GuestAddr t = Opponent(100 * U + 160 * U);
  action_ = 64;
  FighterKind20Controller::EngageNearest(g(), controller_);
  EXPECT_TRUE(CallsOf(kind_slot::kRequestAction).empty());
  // Near (159.0, 47.0 deep) on its left: faces it and jumps.
  Place(t, 100 * U - 159 * U, 0, 47 * U);
  FighterKind20Controller::EngageNearest(g(), controller_);
  ASSERT_EQ(CountOf(kind_slot::kRequestAction), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestAction)[0].r4, 3u);
  EXPECT_EQ(Body(own_).facing, 1);
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Mode(), 17);
  EXPECT_EQ(bursts_, 1);
}

TEST_F(Handlers19To21Test, TrackAction65WalksLeavesEitherSideAndTurnsAway) {
  action_ = 16;
  GuestAddr t = Opponent(100 * U + 127 * U, 47 * U);
  FighterKind20Controller::TrackAction65(g(), controller_);
  EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, 65u);
  EXPECT_EQ(Body(own_).velocity[0], 3 * U);
  EXPECT_EQ(F(own_).object.actor.areaExempt, 1);
  // In action 65 with the target close on the right: turned away (facing 1).
  action_ = 65;
  Body(own_).facing = 0;
  FighterKind20Controller::TrackAction65(g(), controller_);
  EXPECT_EQ(Body(own_).facing, 1);
  // 128.0 away: not close.
  Body(own_).facing = 0;
  Place(t, 100 * U + 128 * U, 0, 0);
  FighterKind20Controller::TrackAction65(g(), controller_);
  EXPECT_EQ(Body(own_).facing, 0);
  // Past the right edge by more than 256.0: leaves.
  Place(own_, 640 * U + 257 * U, 0, 0);
  FighterKind20Controller::TrackAction65(g(), controller_);
  EXPECT_EQ(Mode(), 48);
  EXPECT_EQ(F(own_).object.finished, 1);
}

TEST_F(Handlers19To21Test, Kind21StartsClearTheWorkWordAndSetMode16) {
  struct Case {
    GuestAddr start;
    uint32_t action;
    int32_t speedAfter;
  };
  for (const Case& c : {Case{FighterKind21Controller::StartAction16Address, 16, 0},
                        Case{FighterKind21Controller::StartAction12Address, 12, 0}}) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    g().ref<FighterController>(controller_).viewTargetTimer = 9;
    Body(own_).velocity[0] = 5;
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), c.start, controller_), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, c.action);
    EXPECT_EQ(g().ref<FighterController>(controller_).viewTargetTimer, 0);
    EXPECT_EQ(Body(own_).velocity[0], c.speedAfter);
    EXPECT_EQ(F(own_).object.actor.command, 2);
    EXPECT_EQ(Mode(), 16);
  }
  // Without its fighter: 1 and nothing written.
  HandleRelease(g(), rex::AddrOf(controller_, &FighterController::fighter), 0);
  g().ref<FighterController>(controller_).parameter = 3;
  EXPECT_EQ(FighterKind21Controller::StartAction16(g(), controller_), 1u);
  EXPECT_EQ(FighterKind20Controller::EngageNearest(g(), controller_), 1u);
  EXPECT_EQ(FighterKind20Controller::TrackAction65(g(), controller_), 1u);
  EXPECT_EQ(Mode(), 3);
}

// --- The thinks ----------------------------------------------------------------------------------

class Thinks19To21Test : public KindFighterTest {
 protected:
  static constexpr int32_t kFloor = 200;
  Thinks19To21Test() {
    own_ = NewKind(sizeof(FighterKind15));
    target_ = NewKind(sizeof(FighterKind15));
    controller_ = NewDuel(own_, target_);
    for (GuestAddr f : {own_, target_}) Body(f).familyWord = kFloor * U;
    Place(own_, 100 * U, kFloor * U, 0);
    Reset();
    Difficulty(2);  // the roll wins on a draw of 0
  }
  void Reset() {
    F(own_).input.pad.held = 0x5A;
    F(own_).input.pad.pressed = 0xA5;
    slot_calls_.clear();
  }
  void Target(int32_t dx, int32_t y = kFloor, int32_t z = 0) {
    Place(target_, 100 * U + dx, y * U, z);
  }
  uint32_t Word() { return F(own_).input.pad.held; }
  uint32_t Word2() { return F(own_).input.pad.pressed; }
  void Mode(int16_t mode) { g().ref<FighterController>(controller_).parameter = mode; }
  GuestAddr own_ = 0, target_ = 0, controller_ = 0;
};

TEST_F(Thinks19To21Test, TheRollTheDepthAndTheTapBoundsHoldForEveryThink) {
  using Think = void (*)(Guest, GuestAddr);
  const Think thinks[] = {&FighterKind20Controller::Think, &FighterKind21Controller::ThinkA,
                          &FighterKind21Controller::ThinkB, &FighterKind19Controller::ThinkA};
  for (Think think : thinks) {
    // A failed roll: nothing.
    Reset();
    Target(20 * U);
    ScriptDraws({kNo, 0});
    think(g(), controller_);
    EXPECT_EQ(Word(), 0x5Au);
    // dz 16.0 still thinks; one unit more does not.
    Target(20 * U, kFloor, 16 * U);
    ScriptDraws({0, 0});
    think(g(), controller_);
    EXPECT_EQ(Word2(), 0x100u);
    Reset();
    Target(20 * U, kFloor, 16 * U + 1);
    ScriptDraws({0, 0});
    think(g(), controller_);
    EXPECT_EQ(Word(), 0x5Au);
    EXPECT_EQ(Word2(), 0xA5u);
  }
  // Kinds 20 and 21 tap strictly between 128.0 and 160.0; at 129.0 the tap's draw comes first.
  for (int32_t dx : {128, 160}) {
    Reset();
    Target(dx * U);
    ScriptDraws({0, 0, kNo});
    FighterKind21Controller::ThinkA(g(), controller_);
    EXPECT_EQ(Word(), 0x5Au) << dx;  // no tap; past 80.0 the air steps write nothing
  }
  Reset();
  Target(-129 * U);
  ScriptDraws({0, 0});
  FighterKind20Controller::Think(g(), controller_);
  EXPECT_EQ(Word(), 0x04u | 0x01u);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(Thinks19To21Test, TheThreeColumnsPressTheirOwnButtons) {
  struct Case {
    int32_t dx;
    int32_t targetY;  // whole units; the floor is 200
    bool ownAir;
    uint32_t r;
    uint32_t word;
    uint32_t word2[3];  // kind 20, kind 21 A, kind 21 B
  };
  const uint32_t T = 8;  // toward the target on the right
  const Case cases[] = {
      {20, kFloor, false, 0, 2, {0x100, 0x100, 0x100}},
      {40, kFloor, false, 0, T | 2, {0x200, 0x100, 0x200}},
      {70, kFloor, false, 0, T | 2, {0x400, 0x200, 0x400}},
      {40, kFloor, false, kOne, 0, {0x400, 0x200, 0x400}},
      {60, kFloor, false, kOne, T, {0x200, 0x100, 0x200}},
      // The target in the air above.
      {20, kFloor - 50, false, 0, T | 2, {0x200, 0x100, 0x200}},
      {60, kFloor - 100, false, 0, 0, {0x400, 0x200, 0x400}},
      // The own fighter above (in the air), the target on the ground.
      {40, kFloor, true, 0, 2, {0x100, 0x100, 0x200}},
      {90, kFloor, true, 0, 2, {0x200, 0x200, 0x400}},
  };
  using Think = void (*)(Guest, GuestAddr);
  const Think thinks[] = {&FighterKind20Controller::Think, &FighterKind21Controller::ThinkA,
                          &FighterKind21Controller::ThinkB};
  for (const Case& c : cases) {
    for (int column = 0; column < 3; ++column) {
      SCOPED_TRACE(testing::Message() << c.dx << " column " << column);
      Reset();
      Place(own_, 100 * U, (c.ownAir ? kFloor - 40 : kFloor) * U, 0);
      Target(c.dx * U, c.targetY);
      ScriptDraws({0, c.r, kNo});
      thinks[column](g(), controller_);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), c.word2[column]);
    }
  }
}

TEST_F(Thinks19To21Test, OnlyKind20TriesItsSpecialAndNoRowFiresOnOneFloorAt100) {
  open_gates_ = {0};
  // Both on one floor at 100.0, r = 1: kind 20 draws one in 16 and arms 100; kind 21 writes
  // nothing.
  Target(100 * U);
  ScriptDraws({0, kOne, 0});
  FighterKind20Controller::Think(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{100});
  for (auto think : {&FighterKind21Controller::ThinkA, &FighterKind21Controller::ThinkB}) {
    Reset();
    ScriptDraws({0, kOne, 0});
    think(g(), controller_);
    EXPECT_EQ(Word(), 0x5Au);
    EXPECT_EQ(Word2(), 0xA5u);
    EXPECT_TRUE(Specials().empty());
    EXPECT_EQ(DrawsMade(), 2u);
  }
}

TEST_F(Thinks19To21Test, Kind19ArmsItsLongRangeSpecialBeforeTheDepthTestInMode19Only) {
  open_gates_ = {3};
  State().profile.flags = 0;
  F(own_).object.actor.gaugeBMax = 100;
  F(own_).object.actor.gaugeB = 60;  // above half the maximum
  Target(200 * U, kFloor, 40 * U);
  Mode(19);
  ScriptDraws({0, 0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{105});
  EXPECT_EQ(Word(), 0x5Au);  // no turn, no press
  // Another mode: nothing (the depth stops it).
  Reset();
  Mode(18);
  ScriptDraws({0, 0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_TRUE(Specials().empty());
  // The gauge short of half: nothing either.
  Reset();
  Mode(19);
  F(own_).object.actor.gaugeB = 50;
  ScriptDraws({0, 0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Thinks19To21Test, Kind19sSpecials100And101NeedTheDrawOrMode19AndTheGauge) {
  open_gates_ = {0};
  F(own_).object.actor.gaugeBMax = 100;
  F(own_).object.actor.gaugeB = 17;  // above half the cost 32
  // r = 1 at 300.0 (both grounded): the 1/255 draw wins, then RandomBelow(2) = 0: 101.
  Target(300 * U);
  Mode(0);
  ScriptDraws({0, kOne, 0, 0});
  FighterKind19Controller::ThinkB(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{101});
  // In mode 19 a lost 1/255 draw still goes on; the second draw 1 gives 100.
  Reset();
  Mode(19);
  ScriptDraws({0, kOne, kNo, kOne});
  FighterKind19Controller::ThinkB(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{100});
  // The gauge refuses: on to the air steps, which write nothing here.
  Reset();
  F(own_).object.actor.gaugeB = 16;
  ScriptDraws({0, kOne, 0, 0});
  FighterKind19Controller::ThinkB(g(), controller_);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), 0x5Au);
  // Twins: at 150.0, r = 1, A presses 0x200 and B 0x400.
  Target(150 * U);
  ScriptDraws({0, kOne});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_EQ(Word2(), 0x200u);
  ScriptDraws({0, kOne});
  FighterKind19Controller::ThinkB(g(), controller_);
  EXPECT_EQ(Word2(), 0x400u);
  EXPECT_EQ(Word(), 8u);
}

TEST_F(Thinks19To21Test, Kind19AgainstAnAirborneTarget) {
  // 104 needs gate 2 and no mode; 102 gate 1 and dy above 96.0.
  Target(50 * U, kFloor - 100);
  open_gates_ = {2};
  ScriptDraws({0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{104});
  Reset();
  open_gates_ = {1};
  Target(100 * U, kFloor - 130);
  ScriptDraws({0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{102});
  // dy 100.0 within 128.0: the press comes before 102.
  Reset();
  Target(100 * U, kFloor - 100);
  ScriptDraws({0});
  FighterKind19Controller::ThinkA(g(), controller_);
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x200u);
}

// The tables the factory stores for controller kinds 20, 9 and 19: kind 8's state step (slot 1)
// hands the engaged (17) and hurt (32) states to each class's own thinks, kind 20's walk (16) to
// its walk, which leaves only past 256.0, and kind 21's second opening (1) to its start of
// action 12.
TEST_F(Thinks19To21Test, TheFamilysTablesRunTheirClassesRoutinesThroughKind8sStep) {
  const rex::ClassTable* tables[] = {&kFighterKind19ControllerClass, &kFighterKind20ControllerClass,
                                     &kFighterKind21ControllerClass};
  std::map<GuestAddr, GuestAddr> words;
  PlantClassTableWords(image(), tables, words);
  struct Case {
    const rex::ClassTable& cls;
    int16_t state;
    int32_t dx;
    uint32_t r;
    uint32_t word, word2;
  };
  const uint32_t T = 8;  // toward the target on the right
  const Case cases[] = {
      {kFighterKind19ControllerClass, 17, 70, 0, 0, 0x200},
      {kFighterKind20ControllerClass, 17, 70, 0, T | 2, 0x400},
      {kFighterKind21ControllerClass, 17, 70, 0, T | 2, 0x200},
      {kFighterKind19ControllerClass, 32, 140, kOne, T, 0x400},  // ThinkA presses 0x200
      {kFighterKind20ControllerClass, 32, 70, 0, T | 2, 0x400},
      {kFighterKind21ControllerClass, 32, 70, 0, T | 2, 0x400},  // ThinkA presses 0x200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cls.name << " state " << c.state);
    Reset();
    g().set_u32(controller_, c.cls.image);
    Mode(c.state);
    Target(c.dx * U);
    ScriptDraws({0, c.r, kNo});
    RunThink(controller_);
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
  }
  // Kind 20 walking 200.0 past the view's right edge keeps walking (kind 8's walk leaves there).
  PlayWork& view = g().ref<PlayWork>(GetPlayWork(g()));
  view.edgeLeft = 0;
  view.edgeRight = Fixed16(640);
  g().set_u32(controller_, kFighterKind20ControllerClass.image);
  Place(own_, Fixed16(840), kFloor * U, 0);
  Mode(16);
  action_ = 16;
  Reset();
  RunThink(controller_);
  EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, 65u);
  EXPECT_EQ(g().ref<FighterController>(controller_).parameter, 16);
  // Kind 21's second opening starts action 12 (kind 8's starts the wait, action 64).
  g().set_u32(controller_, kFighterKind21ControllerClass.image);
  Mode(1);
  Reset();
  RunThink(controller_);
  EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, 12u);
  EXPECT_EQ(g().ref<FighterController>(controller_).parameter, 16);
}

}  // namespace
}  // namespace qf::test
