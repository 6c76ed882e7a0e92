// ControllerKind33's decisions: the difficulty roll, the action-52 button, the depth specials, the
// standing duel's bands and coin, the target in the air, below and above, the four places where
// the twin presses a stronger button, and the think entry's choice of twin.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fighters/kind04/controller_kind33.h"
#include "fighters/kind04/fighter_kind04.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller33Test : public KindDuelTest {
 protected:
  Controller33Test() : KindDuelTest(sizeof(FighterKind04)) {}
  void Think(bool twin = false) {
    if (twin) {
      ControllerKind33::ThinkB(g(), controller_);
    } else {
      ControllerKind33::ThinkA(g(), controller_);
    }
  }
};

TEST_F(Controller33Test, NothingIsWrittenWithoutBothFightersOrAfterAFailedRoll) {
  action_ = 52;
  Target(40);
  ScriptDraws({kNo});
  Think();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);  // not even the action-52 button
  EXPECT_TRUE(Specials().empty());
  // An empty target skips the frame before any draw.
  controller_ = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller33Test, Action52PressesButton1000UnlessAPressFollows) {
  action_ = 52;
  open_gates_ = {1};
  // An arm (4.3.1) keeps it.
  Target(200);
  ScriptDraws({0, kNo, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{106});
  EXPECT_EQ(Word2(), 0x1000u);
  // A press (4.3.2) writes over it.
  slot_calls_.clear();
  open_gates_.clear();
  Target(40);
  ScriptDraws({0, kNo});
  Think();
  EXPECT_EQ(Word(), 8u);
  EXPECT_EQ(Word2(), 0x200u);
}

TEST_F(Controller33Test, ApartInDepthOnlyTheDepthSpecialsAndExactly16IsNear) {
  open_gates_ = {7, 9};
  // Just over 16.0: the first depth special.
  Target(100, kFloor, Fixed16(16) + 1);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  // Too far for the first, near enough for the second.
  slot_calls_.clear();
  Target(200, kFloor, Fixed16(16) + 1);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{302});
  // Nothing fits: the frame ends without the standing duel.
  slot_calls_.clear();
  Target(40, kFloor, Fixed16(16) + 1);
  ScriptDraws({0, kNo});
  Think();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), 0x5Au);
  // Exactly 16.0 counts as near: the standing duel presses.
  Target(40, kFloor, Fixed16(16));
  ScriptDraws({0, kNo});
  Think();
  EXPECT_EQ(Word(), 8u);
}

TEST_F(Controller33Test, TheHopBandHoldsOnlyStrictlyBetween128And160) {
  // Inside: only the first word, toward plus up, and no turn.
  Body(own_).facing = 1;  // facing away from the target
  Target(129);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 9u);
  EXPECT_EQ(Word2(), 0xA5u);
  // At either bound the band's draw is not made and nothing acts this frame.
  for (int32_t dx : {128, 160}) {
    SCOPED_TRACE(dx);
    F(own_).input.pad.held = 0x5A;
    Target(dx);
    ScriptDraws({0, 0, kNo});  // roll, the coin (tails), the 4.4.6 draw fails
    Think();
    EXPECT_EQ(DrawsMade(), 3u);
    EXPECT_EQ(Word(), 0x5Au);
  }
}

TEST_F(Controller33Test, TheStandingDuelByCoinAndBand) {
  struct Case {
    const char* name;
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;  // after the roll
    uint32_t word, word2;         // 0x5A / 0xA5: not written
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {"heads, near", 40, {}, {kNo}, 8, 0x200, {}},
      {"heads, 64", 60, {}, {kNo}, 0, 0x100, {}},
      {"heads, 80, second coin heads", 70, {}, {kNo, kNo}, 0, 0x200, {}},
      {"heads, 80, second coin tails, gate 0", 70, {0}, {kNo, 0}, 0x5A, 0xA5, {103}},
      {"heads, gauge special", 100, {8}, {kNo, 0}, 0x5A, 0xA5, {301}},
      {"heads, 128", 100, {}, {kNo}, 8, 0x100, {}},
      {"heads, 192", 170, {}, {kNo, 0}, 8, 0x200, {}},
      {"tails, 48", 40, {}, {0}, 2, 0x100, {}},
      {"tails, 64", 60, {}, {0}, 2, 0x200, {}},
      {"tails, gauge special", 100, {10}, {0, 0}, 0x5A, 0xA5, {303}},
      {"tails, 128", 100, {}, {0}, 10, 0x100, {}},
      {"tails, selector 100", 170, {2}, {0, 0}, 0x5A, 0xA5, {100}},
      {"tails, 192", 170, {}, {0, 0}, 10, 0x200, {}},
      {"tails, far, drawn 0", 300, {3}, {0, 0, 0}, 0x5A, 0xA5, {102}},
      {"tails, far, drawn 1", 300, {3}, {0, 0, kNo}, 0x5A, 0xA5, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slot_calls_.clear();
    F(own_).input.pad.held = 0x5A;
    F(own_).input.pad.pressed = 0xA5;
    open_gates_ = c.gates;
    Target(c.dx);
    std::vector<uint32_t> draws = {0};
    draws.insert(draws.end(), c.draws.begin(), c.draws.end());
    ScriptDraws(draws);
    Think();
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
    EXPECT_EQ(Specials(), c.specials);
  }
}

TEST_F(Controller33Test, SelectorHundredCarriesTheFacing) {
  open_gates_ = {2};
  Body(own_).facing = 1;
  Place(target_, 100 * U - 170 * U, kFloor * U, 0);  // to the left: the own fighter faces it
  ScriptDraws({0, 0, 0});
  Think();
  ASSERT_EQ(CallsOf(kind_slot::kRequestInputSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r4, 100u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 1u);
}

TEST_F(Controller33Test, TheTargetInTheAirAnd128Exactly) {
  open_gates_ = {0};
  struct Case {
    int32_t dy;
    std::vector<uint32_t> specials;
  };
  for (const Case& c : {Case{127, {103}}, Case{129, {104}}, Case{128, {}}}) {
    SCOPED_TRACE(c.dy);
    slot_calls_.clear();
    Target(90, kFloor - c.dy);
    ScriptDraws({0});
    Think();
    EXPECT_EQ(Specials(), c.specials);
    EXPECT_EQ(Word(), 0x5Au);
  }
  // Close under the target: the press.
  open_gates_.clear();
  Target(50, kFloor - 100);
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 0x200u);
}

TEST_F(Controller33Test, TheTargetBelowAndTheFlatFloor) {
  // In the air over the target: the press down.
  Body(own_).position[1] = 150 * U;
  Target(50);
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x100u);
  // The falling specials by height.
  open_gates_ = {4};
  for (auto [own_y, special] : {std::pair{50, 202u}, std::pair{100, 203u}}) {
    SCOPED_TRACE(own_y);
    slot_calls_.clear();
    Body(own_).position[1] = own_y * U;
    Target(150);
    ScriptDraws({0, 0});
    Think();
    EXPECT_EQ(Specials(), std::vector<uint32_t>{special});
  }
  // Both on one flat floor far apart: no step acts.
  open_gates_.clear();
  Body(own_).position[1] = kFloor * U;
  F(own_).input.pad.held = 0x5A;
  F(own_).input.pad.pressed = 0xA5;
  Target(500);
  ScriptDraws({0, kNo});
  Think();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
}

TEST_F(Controller33Test, TheTwinPressesTheStrongerButtonInFourPlaces) {
  struct Case {
    const char* name;
    int32_t dx, y, ownY;
    std::vector<uint32_t> draws;
    uint32_t word, a, b;
  };
  const Case cases[] = {
      {"heads, near", 40, kFloor, kFloor, {0, kNo}, 8, 0x200, 0x400},
      {"heads, 192", 170, kFloor, kFloor, {0, kNo, 0}, 8, 0x200, 0x400},
      {"heads, 128", 100, kFloor, kFloor, {0, kNo}, 8, 0x100, 0x200},
      {"tails, 192", 170, kFloor, kFloor, {0, 0, 0}, 10, 0x200, 0x400},
      {"both in the air", 80, 100, 150, {0}, 0, 0x200, 0x400},
      {"unchanged: heads, 64", 60, kFloor, kFloor, {0, kNo}, 0, 0x100, 0x100},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (twin ? " B" : " A"));
      Target(c.dx, c.y);
      Body(own_).position[1] = c.ownY * U;
      ScriptDraws(c.draws);
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.b : c.a);
    }
  }
}

TEST_F(Controller33Test, TheThinkEntryRunsTheTwinUnderTheRuleOption) {
  Target(80, 100);
  Body(own_).position[1] = 150 * U;
  for (bool option : {false, true}) {
    RuleOption(option);
    ScriptDraws({0});
    ControllerKind33::Think(g(), controller_);
    EXPECT_EQ(Word2(), option ? 0x400u : 0x200u);
  }
}

TEST_F(Controller33Test, TheConstructorBuildsTheBaseAndStoresTheClassTable) {
  GuestAddr c = Alloc(sizeof(ControllerKind33));
  for (uint32_t i = 0; i < sizeof(ControllerKind33); i += 4) g().set_u32(c + i, 0xA5A5A5A5);
  EXPECT_EQ(ControllerKind33::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), ControllerKind33::kVTable);
  EXPECT_EQ(g().ref<FighterController>(c).parameter, 0);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), 0u);
}

// The class's table: the base's view-target step walks toward an opponent in view, and the think
// entry decides against it as the nearest.
TEST_F(Controller33Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind33Class, ControllerKind33::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
