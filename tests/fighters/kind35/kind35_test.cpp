// Kind 35's starts that continue into the common starts of actions 161 and 169, and controller
// kind 7's state step and its two attack decisions.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind35/controller_kind07.h"
#include "fighters/kind35/fighter_kind35.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Kind35Test : public KindFighterTest {};

TEST_F(Kind35Test, TheStartsContinueIntoTheCommonStarts) {
  struct Case {
    GuestAddr start;
    uint32_t action;
    uint8_t crouch;
  };
  for (const Case& c : {Case{FighterKind35::StartAction161Address, 161, 0},
                        Case{FighterKind35::StartAction16Address, 169, 1}}) {
    SCOPED_TRACE(c.action);
    GuestAddr f = NewKind(sizeof(FighterKind35));
    SetMidAction(f);
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.start, f), 1u);
    ExpectStartSlots(true, int32_t(c.action), true);
    EXPECT_EQ(F(f).object.actor.command, 2);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.crouch);
    EXPECT_EQ(Body(f).velocity[0], 0);
  }
}

// --- Controller kind 7 ---------------------------------------------------------------------------

class Controller07Test : public KindDuelTest {
 protected:
  Controller07Test() : KindDuelTest(sizeof(FighterKind35)) { Difficulty(2); }
};

TEST_F(Controller07Test, TheStateStepOpensOnceThenRunsSlot7AndFinishes) {
  GuestAddr c = NewKindController(own_);
  auto& k = g().ref<FighterController>(c);
  k.viewTargetTimer = 5;
  Body(own_).velocity[0] = 9;
  EXPECT_EQ(ControllerKind07::Think(g(), c), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(k.viewTargetTimer, 0);
  EXPECT_EQ(k.parameter, 16);
  ControllerKind07::Think(g(), c);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{ControllerKind07::kSlotDecide});
  k.parameter = 48;
  ControllerKind07::Think(g(), c);
  EXPECT_EQ(k.parameter, 49);
  EXPECT_EQ(k.dropped, 1);
  // State 0 without its fighter writes nothing.
  GuestAddr lone = NewKindController(0);
  EXPECT_EQ(ControllerKind07::Think(g(), lone), 1u);
  EXPECT_EQ(g().ref<FighterController>(lone).parameter, 0);
}

TEST_F(Controller07Test, TheDecisionsByList) {
  struct Case {
    int32_t dx, ownY, targetY;
    uint32_t r;
    uint32_t aWord, a2, bWord, b2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      {40, kFloor, kFloor, kHalf, 0, 0x100, T, 0x400},
      {60, kFloor, kFloor, kHalf, 0, 0x200, 0, 0x100},
      {48, kFloor, kFloor, 0, 2, 0x200, 2, 0x200},  // 48.0 with draw 0: the second row
      {100, kFloor, kFloor, 0, 0x5A, 0xA5, 2, 0x400},
      {50, kFloor, kFloor - 50, 0, 0, 0x100, T | 2, 0x400},    // the target in the air
      {60, kFloor - 50, kFloor, 0, 0, 0x200, 0, 0x400},        // own above
      {90, kFloor - 50, kFloor - 100, 0, 2, 0x200, 2, 0x200},  // both up, the target higher
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dx << (b ? " B" : " A"));
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Place(target_, (100 + c.dx) * U, c.targetY * U, 0);
      ScriptDraws({0, c.r, kNo});
      (b ? ControllerKind07::ChooseAttackB : ControllerKind07::ChooseAttackA)(g(), controller_);
      EXPECT_EQ(F(own_).input.pad.held, b ? c.bWord : c.aWord);
      EXPECT_EQ(F(own_).input.pad.pressed, b ? c.b2 : c.a2);
    }
  }
  // 140.0 on the ground: the tap's draw first; lost, no list applies and nothing is written.
  Reset();
  Place(own_, 100 * U, kFloor * U, 0);
  Place(target_, 240 * U, kFloor * U, 0);
  ScriptDraws({0, kNo, 0});
  ControllerKind07::ChooseAttackB(g(), controller_);
  EXPECT_EQ(F(own_).input.pad.held, 0x5Au);
  EXPECT_EQ(DrawsMade(), 3u);
  // Won: the tap alone.
  ScriptDraws({0, 0});
  ControllerKind07::ChooseAttackA(g(), controller_);
  EXPECT_EQ(F(own_).input.pad.held, T | 1u);
  EXPECT_EQ(F(own_).input.pad.pressed, 0xA5u);
}

// The class's table: slot 7, which state 16 runs, is the view-target step, which walks toward
// the opponent in view and takes the nearest for the decisions.
TEST_F(Controller07Test, TheClassTablesSlot7WalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind07Class, ControllerKind07::Construct, own_);
  g().ref<FighterController>(c).parameter = ControllerState::kRunning;
  ExpectThinkApproaches(c, own_, target_);
}

// The constructors, whole: the base's constructor, the class's table, no members of their own.
TEST(Kind35Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind35::FighterKind35", .address = 0x825409A8, .table = 0x821CD7E8, .bytes = 1884, .base = &Fighter::Construct,
       .cueSlot = 0, .members = kNoMembers},
  };
  // clang-format on
  ExpectRowsWhole(kKind35Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
