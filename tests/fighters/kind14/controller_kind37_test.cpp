// ControllerKind37's two attack decisions: the difficulty roll and the depth plane, the grounded
// duel's two tables by the coin with the twin's buttons, the far standing step forward, and the
// presses from above and in the air.
#include <gtest/gtest.h>

#include <string>

#include "fighters/kind14/fighter_kind14.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller37Test : public KindDuelTest {
 protected:
  Controller37Test() : KindDuelTest(sizeof(FighterKind14)) {}
  void Think(bool twin = false) {
    if (twin) {
      ControllerKind37::ChooseAttackB(g(), controller_);
    } else {
      ControllerKind37::ChooseAttackA(g(), controller_);
    }
  }
};

TEST_F(Controller37Test, AFailedRollOrADepthBeyond16WritesNothingAnd16IsNear) {
  Target(40);
  ScriptDraws({kNo});
  Think();
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(Word2(), kKeep2);
  Target(40, kFloor, Fixed16(16) + 1);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), kKeep);
  Target(40, kFloor, Fixed16(16));
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 0u);  // the coin's heads at 40.0: (0, 0x200)
  EXPECT_EQ(Word2(), 0x200u);
}

TEST_F(Controller37Test, TheGroundedDuelByCoinAndBandWithTheTwinsButtons) {
  struct Case {
    int32_t dx;
    uint32_t coin;
    uint32_t word, word2, twinWord2;
  };
  const Case cases[] = {
      {40, 0, 0, 0x200, 0x200},      {60, 0, 2, 0x100, 0x100},
      {70, 0, 2, 0x200, 0x200},      {100, 0, 8, 0x100, 0x400},
      {191, 0, 8, 0x100, 0x400},     {50, kHalf, 8, 0x200, 0x400},
      {70, kHalf, 0, 0x100, 0x100},  {90, kHalf, 8, 0x200, 0x400},
      {-90, kHalf, 4, 0x200, 0x400},  // the target to the left: toward -x
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (c.coin ? " tails" : " heads") + (twin ? " B" : " A"));
      Reset();
      Target(c.dx);
      ScriptDraws({0, c.coin});
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.twinWord2 : c.word2);
    }
  }
}

TEST_F(Controller37Test, FarOnTheFloorAStepForwardOrTheFarPressOrNothing) {
  // 150.0: one in 15 a step forward alone; otherwise heads presses the far row, tails nothing.
  Target(150);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 8u | 1u);
  EXPECT_EQ(Word2(), kKeep2);
  Reset();
  ScriptDraws({0, kNo, 0});
  Think();
  EXPECT_EQ(Word(), 8u);
  EXPECT_EQ(Word2(), 0x100u);
  Reset();
  ScriptDraws({0, kNo, kHalf});
  Think();
  EXPECT_EQ(Word(), kKeep);
  // 200.0 with the own fighter a little higher: no table, and too far for the press from above.
  Reset();
  Place(own_, 100 * U, (kFloor - 40) * U, 0);
  Body(own_).familyWord = uint32_t((kFloor - 40) * U);
  Target(200);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller37Test, FromAboveAndInTheAir) {
  struct Case {
    const char* name;
    int32_t ownY, ownFloor;
    int32_t dx, tgtY;
    uint32_t word, word2, twinWord2;
  };
  const Case cases[] = {
      // The own fighter in the air above a standing target: only the press from above.
      {"above, near", 150, kFloor, 40, kFloor, 2, 0x100, 0x100},
      {"above, farther", 150, kFloor, 70, kFloor, 2, 0x200, 0x400},
      {"above, too far", 150, kFloor, 90, kFloor, kKeep, kKeep2, kKeep2},
      // Both in the air, the target higher.
      {"both aloft, near", 150, kFloor, 50, 100, 0, 0x100, 0x100},
      {"both aloft, farther", 150, kFloor, 100, 100, 0, 0x200, 0x400},
      {"both aloft, too far", 150, kFloor, 120, 100, kKeep, kKeep2, kKeep2},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (twin ? " B" : " A"));
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Body(own_).familyWord = uint32_t(c.ownFloor * U);
      Target(c.dx, c.tgtY);
      ScriptDraws({0});
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.twinWord2 : c.word2);
    }
  }
}

// The class's table: the base's view-target step walks toward the opponent in view, then A
// (slot 6) and B (slot 5) decide in turn against the nearest; close by with draw 1 they press
// 0x200 and 0x400 over the walk.
TEST_F(Controller37Test, TheClassTableWalksTowardTheOpponentThenRunsAThenB) {
  GuestAddr c = NewClassController(kControllerKind37Class, ControllerKind37::Construct, own_);
  ExpectThinkApproachesThenDecides(
      c, own_, target_, 40,
      {{"A presses, B's roll fails", {0, kHalf}, Fighter::kInputRight, 0x200, 3},
       {"A's roll fails, B presses", {kNo, 0, kHalf}, Fighter::kInputRight, 0x400, 3}});
}

}  // namespace
}  // namespace qf::test
