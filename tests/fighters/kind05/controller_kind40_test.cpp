// ControllerKind40's decisions: the difficulty roll and the empty handles, the action-52 button,
// the arming in commands 45 to 47, the depth specials, the grounded duel's coin and bands, the
// target in the air, below and above, and the three bands where the twin presses 0x400.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fighters/kind05/controller_kind40.h"
#include "fighters/kind05/fighter_kind05.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Both entry points run on the same duel, so one case row can be replayed for each. 0x5A and 0xA5
// are the values the two input words hold before a think. A test that still reads them has shown
// that nothing was pressed, which is different from a word written as 0.
class Controller40Test : public KindDuelTest {
 protected:
  // A maximum of 160 makes a sixteenth equal 10, so gauge values 10 and 11 sit on either side of
  // the limit for selector 106, and 160 is a full gauge for selector 302.
  Controller40Test() : KindDuelTest(sizeof(FighterKind05)) { F(own_).object.actor.gaugeAMax = 160; }
  void Think(bool twin = false) {
    if (twin) {
      ControllerKind40::ThinkButton400(g(), controller_);
    } else {
      ControllerKind40::ThinkButton200(g(), controller_);
    }
  }
};

TEST_F(Controller40Test, NothingIsWrittenWithoutBothFightersOrAfterAFailedRoll) {
  action_ = 52;
  Target(40);
  // The single draw is the difficulty roll. Failing it ends the think before action 52 is looked
  // at, even though the target is in reach.
  ScriptDraws({kNo});
  Think();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);  // not even the action-52 button
  // A second handle of 0 gives a duel with one fighter missing. Both scripted draws must stay
  // unused, which pins the handle check ahead of the roll.
  controller_ = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller40Test, Action52PressesButton1000AndTheHopLeavesIt) {
  action_ = 52;
  // At 140 the hop gets its own draw. When that hits, the first word becomes the hop's direction,
  // while the 0x1000 already placed in the second word has to survive.
  Target(140);
  ScriptDraws({0, 0});  // the roll, the hop's 1 in 15
  Think();
  EXPECT_EQ(Word(), 0x01u | Fighter::kInputRight);
  EXPECT_EQ(Word2(), 0x1000u);
  EXPECT_TRUE(CallsOf(kind_slot::kRequestInputSequence).empty());  // no turn, no special
}

TEST_F(Controller40Test, Commands45To47ArmTheSecondLateMemberBeforeAnyDistance) {
  open_gates_ = {7};
  // Depth 100 is far outside the 16.0 plane and the target is also close in x, so an armed 301
  // here can't have come from the grounded duel.
  Target(40, kFloor, Fixed16(100));
  for (uint8_t command : {44, 45, 46, 47, 48}) {
    SCOPED_TRACE(int(command));
    Reset();
    F(own_).object.actor.command = command;
    // The roll passes and the later draws all say no, so 301 shows up only where the command alone
    // is enough. Commands 44 and 48 bracket the range and must arm nothing.
    ScriptDraws({0, kNo, kNo, kNo});
    Think();
    bool arms = command >= 45 && command <= 47;
    EXPECT_EQ(Specials(), arms ? std::vector<uint32_t>{301} : std::vector<uint32_t>{});
    if (arms) {
      EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 0u);  // the own facing
    }
  }
}

TEST_F(Controller40Test, ApartInDepthOnlyTheDepthSpecialsAndExactly16IsNear) {
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    int16_t gaugeA;
    std::vector<uint32_t> draws;
    std::vector<uint32_t> specials;
  };
  // Horizontal distance and the open gates pick the special. At 200 with gates 6, 7 and 9 open,
  // 303 wins over 300 and 301. At 257 with 8 and 9 open it is 302, which also needs gauge A below
  // its maximum.
  const Case cases[] = {
      {100, {6}, 0, {0}, {300}},     {100, {7}, 0, {0}, {301}}, {200, {6, 7, 9}, 0, {0}, {303}},
      {300, {8}, 10, {}, {302}},     {300, {8}, 160, {}, {}},  // gauge A full
      {256, {8, 9}, 10, {0}, {}},  // 256.0: neither the 256 special nor the far one
      {257, {8, 9}, 10, {0}, {302}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Reset();
    open_gates_ = c.gates;
    F(own_).object.actor.gaugeA = c.gaugeA;
    // This is the smallest step past 16.0, so it catches a comparison that treats the edge itself
    // as apart.
    Target(c.dx, kFloor, Fixed16(16) + 1);
    // The leading 0 passes the difficulty roll. The draws of the row follow in the order the think
    // asks for them.
    std::vector<uint32_t> draws = {0};
    draws.insert(draws.end(), c.draws.begin(), c.draws.end());
    ScriptDraws(draws);
    Think();
    EXPECT_EQ(Specials(), c.specials);
    EXPECT_EQ(Word(), 0x5Au);  // the depth branch never presses
  }
  // Exactly 16.0 is the plane: the grounded duel presses.
  Reset();
  open_gates_.clear();
  Target(40, kFloor, Fixed16(16));
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x100u);
}

TEST_F(Controller40Test, TheGroundedDuelByCoinAndBandWithTheTwinsButtons) {
  struct Case {
    const char* name;
    int32_t dx;
    std::set<uint32_t> gates;
    int16_t gaugeA;
    std::vector<uint32_t> draws;  // after the roll
    uint32_t word, word2, twinWord2;
    std::vector<uint32_t> specials;
  };
  // After the roll, a coin of 0 is heads and kNo is tails. At 70, heads presses 2 with 0x100,
  // while tails presses 0 with 0x200, or 0x400 for the twin. Selector 106 needs gauge A strictly
  // above a sixteenth: 11 arms it, but 10 falls back to the button. Rows that arm a special leave
  // both words untouched.
  const Case cases[] = {
      {"heads, 80", 70, {}, 0, {0}, 2, 0x100, 0x100, {}},
      {"heads, 96", 90, {}, 0, {0}, 2, 0x200, 0x400, {}},
      {"heads, selector 106", 90, {2}, 11, {0, 0}, 0x5A, 0xA5, 0xA5, {106}},
      {"heads, gauge A at a sixteenth", 90, {2}, 10, {0}, 2, 0x200, 0x400, {}},
      {"heads, 100.0 falls through", 100, {}, 0, {0}, 0x5A, 0xA5, 0xA5, {}},
      {"tails, 48", 40, {}, 0, {kNo}, 8, 0x200, 0x200, {}},
      {"tails, 64", 60, {}, 0, {kNo}, 0, 0x100, 0x100, {}},
      {"tails, 80", 70, {}, 0, {kNo}, 0, 0x200, 0x400, {}},
      {"tails, selector 303", 90, {9}, 0, {kNo, 0}, 0x5A, 0xA5, 0xA5, {303}},
      {"tails, selector 103", 90, {0}, 0, {kNo, 0}, 0x5A, 0xA5, 0xA5, {103}},
      {"tails, 128", 100, {}, 0, {kNo}, 8, 0x200, 0x200, {}},
      {"tails, selector 300", 300, {6}, 0, {kNo, 0}, 0x5A, 0xA5, 0xA5, {300}},
      {"tails, far", 500, {6}, 0, {kNo}, 0x5A, 0xA5, 0xA5, {}},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (twin ? " (twin)" : ""));
      Reset();
      open_gates_ = c.gates;
      F(own_).object.actor.gaugeA = c.gaugeA;
      Target(c.dx);
      std::vector<uint32_t> draws = {0};
      if (c.dx > 128 && c.dx < 160) draws.push_back(kNo);
      draws.insert(draws.end(), c.draws.begin(), c.draws.end());
      ScriptDraws(draws);
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.twinWord2 : c.word2);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
}

TEST_F(Controller40Test, TheTargetInTheAirBelowAndAbove) {
  struct Case {
    const char* name;
    int32_t ownY, targetY, dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;
    uint32_t word, word2, twinWord2;
    std::vector<uint32_t> specials;
  };
  // Smaller y is higher. At dx 50 with gate 5 open, a height gap of 129 gives 100 and one of 193
  // gives 101. Gate 1 gives 104 at dx 50 and 105 at dx 100. The twin's button differs only in the
  // row at 96 with both airborne.
  const Case cases[] = {
      {"under the target, 301", kFloor, kFloor - 100, 90, {7}, {0}, 0x5A, 0xA5, 0xA5, {301}},
      {"under the target, 101", kFloor, kFloor - 193, 50, {5}, {}, 0x5A, 0xA5, 0xA5, {101}},
      {"under the target, 100", kFloor, kFloor - 129, 50, {5}, {}, 0x5A, 0xA5, 0xA5, {100}},
      {"under the target, 104", kFloor, kFloor - 90, 50, {1}, {}, 0x5A, 0xA5, 0xA5, {104}},
      {"under the target, 105", kFloor, kFloor - 120, 100, {1}, {}, 0x5A, 0xA5, 0xA5, {105}},
      {"over the target, near", kFloor - 50, kFloor, 40, {}, {}, 2, 0x100, 0x100, {}},
      {"over the target, 96", kFloor - 90, kFloor, 90, {}, {}, 2, 0x200, 0x200, {}},
      {"both airborne, below", 150, 100, 40, {}, {}, 0, 0x100, 0x100, {}},
      {"both airborne, below, 96", 150, 60, 90, {}, {}, 0, 0x200, 0x400, {}},
      {"both airborne, below, 101", 150, -50, 50, {5}, {}, 0x5A, 0xA5, 0xA5, {101}},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (twin ? " (twin)" : ""));
      Reset();
      open_gates_ = c.gates;
      // The position is stored scaled by U, while Target takes whole units, so only this side is
      // multiplied here.
      Body(own_).position[1] = c.ownY * U;
      Target(c.dx, c.targetY);
      std::vector<uint32_t> draws = {0};
      draws.insert(draws.end(), c.draws.begin(), c.draws.end());
      ScriptDraws(draws);
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.twinWord2 : c.word2);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
}

// The class's table: the base's step takes the nearest opponent, then the first think (slot 6)
// and its twin (slot 5) decide in turn; at dx 90, on the coin's 0, they press down with 0x200 and
// 0x400.
TEST_F(Controller40Test, TheClassTableRunsTheThinkThenItsTwinAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind40Class, ControllerKind40::Construct, own_);
  Target(90);
  // Each run costs three draws: a think that passes takes its roll and the coin, and one that
  // fails takes only its roll. Moving the kNo from last to first therefore moves the decision from
  // the twin to the first think.
  ExpectThinkDecides(c, own_, target_,
                     {{"the first presses, the twin's roll fails", {0, 0, kNo}, 2, 0x200, 3},
                      {"the first's roll fails, the twin presses", {kNo, 0, 0}, 2, 0x400, 3}});
}

}  // namespace
}  // namespace qf::test
