// ControllerKind12's decision: the opening special at any depth, the bands of the standing duel,
// the gauge special and the view, and the height cases after an undecided standing step.
#include <gtest/gtest.h>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind30/fighter_kind30.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller12Test : public KindDuelTest {
 protected:
  Controller12Test() : KindDuelTest(sizeof(FighterKind30)) {
    g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)).scrollLeft = 0;
  }
  void Decide() { ControllerKind12::Decide(g(), controller_); }
  void DecideB() { ControllerKind12::DecideB(g(), controller_); }
};

TEST_F(Controller12Test, AFailedRollWritesNothing) {
  Place(target_, 120 * U, 200 * U, 0);
  open_gates_ = {0};
  ScriptDraws({kNo});
  Decide();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller12Test, TheOpeningSpecialIgnoresDepth) {
  open_gates_ = {0};
  Place(target_, 100 * U + 255 * U, 200 * U, 100 * U);
  ScriptDraws({0, 0});
  Decide();
  Place(target_, 100 * U + 256 * U, 200 * U, 100 * U);
  ScriptDraws({0, 0});
  Decide();
  // 512.0 and beyond: no opening special, and apart in depth nothing more.
  Place(target_, 100 * U + 512 * U, 200 * U, 100 * U);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{100, 101}));
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller12Test, BandEdgesFallIntoTheNextBand) {
  struct Case {
    int32_t dx;
    bool half;
    uint32_t word, word2;
  };
  const uint32_t t = Fighter::kInputRight;
  const Case cases[] = {
      {47, true, t, 512}, {48, true, 0, 256},  {64, true, t, 256},
      {80, true, t, 512}, {47, false, 2, 256}, {48, false, 2, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << (c.half ? " non-zero" : " zero"));
    Place(target_, 100 * U + c.dx * U, 200 * U, 16 * U);  // 16.0 is still aligned
    ScriptDraws({0, kNo, c.half ? kNo : 0});
    Decide();
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
  }
  // 96.0 on the non-zero half reaches the specials: gate 1 shut, gate 3 shut, nothing written.
  F(own_).input.pad.held = 0x5A;
  Place(target_, 100 * U + 96 * U, 200 * U, 0);
  ScriptDraws({0, kNo, kNo});
  Decide();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller12Test, TheMiddleSpecialsAndTheirSecondChance) {
  open_gates_ = {1};
  Place(target_, 100 * U + 127 * U, 200 * U, 0);
  ScriptDraws({0, kNo, kNo});
  Decide();
  // Between 128.0 and 160.0 a failed chance draws again for 103 (the second draw of each frame
  // is the opening special's chance).
  Place(target_, 100 * U + 150 * U, 200 * U, 0);
  ScriptDraws({0, kNo, kNo, kNo, 0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{102, 103}));
  open_gates_ = {2};
  Place(target_, 100 * U + 300 * U, 200 * U, 0);
  ScriptDraws({0, kNo, 0, 0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{102, 103, 105}));
}

TEST_F(Controller12Test, Special106NeedsTheViewAndHalfTheCost) {
  open_gates_ = {3};
  Place(target_, 100 * U + 400 * U, 200 * U, 0);
  F(own_).object.actor.gaugeB = 33;
  ScriptDraws({0, kNo, kNo, 0});
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{106});
  F(own_).object.actor.gaugeB = 32;
  ScriptDraws({0, kNo, kNo, 0});
  Decide();
  EXPECT_EQ(Specials().size(), 1u);
  F(own_).object.actor.gaugeB = 33;
  g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)).scrollLeft = 200 * U;
  ScriptDraws({0, kNo, kNo, 0});
  Decide();
  EXPECT_EQ(Specials().size(), 1u);
  EXPECT_EQ(DrawsMade(), 3u);  // outside the view: no chance drawn
}

TEST_F(Controller12Test, AnUndecidedStandingStepFallsToTheHeightCases) {
  // Both stand, the own fighter on higher ground: step 4 decides nothing at 100.0, step 5 writes.
  Body(own_).familyWord = 150 * U;
  Place(own_, 100 * U, 150 * U, 0);
  Place(target_, 200 * U, 200 * U, 0);
  ScriptDraws({0, kNo, kNo});
  Decide();
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 512u);
  Place(target_, 140 * U, 200 * U, 0);
  ScriptDraws({0, kNo});
  Decide();
  EXPECT_EQ(Word(), Fighter::kInputRight);  // step 4 decides first
  // The opponent in the air below a standing fighter: 0 / 512.
  Body(own_).familyWord = 200 * U;
  Place(own_, 100 * U, 200 * U, 0);
  Place(target_, 140 * U, 150 * U, 0);
  ScriptDraws({0});
  Decide();
  EXPECT_EQ(Word2(), 512u);
}

TEST_F(Controller12Test, TheTwinPressesItsOwnButtonsAtTheBandsAndHeights) {
  struct Case {
    const char* name;
    int32_t ownLine, ownY;  // the own fighter at x 100.0, z 0
    int32_t line, x, y, z;  // the opponent
    std::vector<uint32_t> draws;
    uint32_t word, word2;
  };
  const uint32_t r = Fighter::kInputRight, l = Fighter::kInputLeft;
  const int32_t x0 = 100 * U, g0 = 200 * U;
  const int32_t air = 110 * U + U / 2;  // 0.5 below the opponent at 110.0
  const Case cases[] = {
      {"adz 16.0 still decides", g0, g0, g0, x0 + 30 * U, g0, 16 * U, {0, kNo, kNo}, r, 0x400},
      {"adz one unit more", g0, g0, g0, x0 + 30 * U, g0, 16 * U + 1, {0, kNo, kNo}, 0x5A, 0xA5},
      {"adx 48.0, c 0", g0, g0, g0, x0 + 48 * U, g0, 0, {0, kNo, 0}, 2, 0x400},
      {"adx 48.0, c 1", g0, g0, g0, x0 + 48 * U, g0, 0, {0, kNo, kNo}, 0, 0x100},
      {"adx 64.0, c 1", g0, g0, g0, x0 + 64 * U, g0, 0, {0, kNo, kNo}, r, 0x200},
      {"adx 80.0, c 1", g0, g0, g0, x0 + 80 * U, g0, 0, {0, kNo, kNo}, r, 0x400},
      {"level in x", g0, g0, g0, x0, g0, 0, {0, kNo, kNo}, l, 0x400},
      // Steps 4 and 6 need both standing: no draw past the roll.
      {"t 0.5 up, 40.0 / 90.0", g0, g0, air, x0 + 40 * U, 110 * U, 0, {0}, r | 2, 0x200},
      {"f higher at 100.0 / 120.0", 400 * U, g0, 320 * U, x0 + 100 * U, 320 * U, 0, {0}, 2, 0x400},
      {"f higher, ady 128.0", 400 * U, g0, 328 * U, x0 + 100 * U, 328 * U, 0, {0}, 0x5A, 0xA5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    F(own_).input.pad.held = 0x5A;
    F(own_).input.pad.pressed = 0xA5;
    Body(own_).familyWord = uint32_t(c.ownLine);
    Place(own_, x0, c.ownY, 0);
    Body(target_).familyWord = uint32_t(c.line);
    Place(target_, c.x, c.y, c.z);
    ScriptDraws(c.draws);
    DecideB();
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
  }
}

TEST_F(Controller12Test, TheTwinsSpecial106AsksTheSecondViewRange) {
  open_gates_ = {3};
  Place(target_, 100 * U + 400 * U, 200 * U, 0);
  F(own_).object.actor.gaugeB = 33;
  PlayWork& w = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  // Outside the first range, inside the second: only the twin goes on.
  w.scrollLeft = 200 * U;
  w.edgeLeft = 0;
  w.edgeRight = 1000 * U;
  ScriptDraws({0, kNo, kNo, 0});
  Decide();
  EXPECT_TRUE(Specials().empty());
  ScriptDraws({0, kNo, kNo, 0});
  DecideB();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{106});
}

TEST_F(Controller12Test, WithoutAnOpponentNothingIsWrittenOrDrawn) {
  HandleRelease(g(), rex::AddrOf(controller_, &FighterController::third), 0);
  ScriptDraws({0, 0, 0});
  DecideB();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_EQ(DrawsMade(), 0u);
}

// The class's table (controller kinds 12 and 13): the base's view-target step walks toward an
// opponent in view, and the think entry decides against it as the nearest.
TEST_F(Controller12Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind12Class, ControllerKind12::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
