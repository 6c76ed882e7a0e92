/*
 * Tests the part of the fighter-select panel where a resolved fighter's level becomes points for
 * six stats. Entering state 3 clamps the level, loads the base stats and deals the points evenly
 * and at random into separate rows; a third row holds points placed by hand, which are paid from
 * pointsPool. Some tests go through that entry and press buttons, others fill the rows and call a
 * single deal or adjust function. The limits depend on a profile flag, so both settings are
 * covered.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "tests/scenes/support/selection_fixture.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using Stats = std::array<uint8_t, 6>;

constexpr uint32_t kLeft = 0x04, kRight = 0x08, kUp = 0x01, kDown = 0x02;
constexpr uint32_t kX = 0x4000, kLeftShoulder = 0x10000, kRightShoulder = 0x20000;
// Bit in the profile's flags. While it is clear, base plus placed points may reach 32; while it is
// set, 32 points may be placed whatever the base is.
constexpr uint8_t kCapFlag = 0x02;

// The panel is in slot 0 and driven by pad 0, so presses sent to slot 0 reach it.
class StatPoints : public SelectionTest {
 protected:
  StatPoints() {
    SetPad(0, 0);
    scene_ = NewScene(1);
    panel_ = AddPanel(scene_, 0);
    Panel().drivingPad = 0;
  }
  SelectionPanel& Panel() { return P(panel_); }
  // Fighter id `id` (of kind `id`, as the fixture's kind ids have it) with these base stats and
  // levels low..high.
  void Fighter(uint32_t id, Stats base, uint8_t low = 0, uint8_t high = 200) {
    // Using the id as the kind keeps both table lookups easy to follow: 8-byte entries by fighter
    // id, then 4-byte record addresses by kind. A second call for the same id puts a new record in
    // place of the old one.
    const uint32_t kind = id;
    image().U32(kFighterTable + 8 * id, kind);
    const GuestAddr record = Alloc(sizeof(FighterKindRecord));
    for (uint32_t k = 0; k < 6; ++k)
      g().ref<FighterKindRecord>(record).baseStats[k] = int8_t(base[k]);
    image().U32(kFighterKindRecordTable + 4 * kind, record);
    Levels(id, low, high);
  }
  Stats Row(SelectionPanel::StatRow row) {
    Stats s;
    for (uint32_t k = 0; k < 6; ++k) s[k] = Panel().statRows[row][k];
    return s;
  }
  void SetRow(SelectionPanel::StatRow row, Stats s) {
    for (uint32_t k = 0; k < 6; ++k) Panel().statRows[row][k] = s[k];
  }
  static int Sum(const Stats& s) { return std::accumulate(s.begin(), s.end(), 0); }
  // The state's entry for resolved fighter `id` at level offset `offset`.
  void EnterWith(int32_t id, int32_t offset = 0) {
    Panel().resolvedFighterId = id;
    Panel().resolvedLevelOffset = offset;
    EnterPanel(panel_, 3);
    EXPECT_EQ(RunPanel(panel_), 1u);
  }
  uint32_t Press(uint32_t bits) { return PressAndRun(scene_, panel_, bits); }
  // Calls the adjust step directly, without the panel's row logic. The address skips the six
  // base-stat bytes to reach the hand-placed row. Sounds are cleared first so that a test sees
  // only this step's, and the buttons are released at the end so that the next call counts as a
  // new press.
  void Adjust(uint32_t bits, uint32_t k, uint8_t max) {
    PressSlot(scene_, 0, bits);
    ClearSounds();
    SelectionPanel::AdjustStatPoints(g(), panel_, AddrOf(panel_, &SelectionPanel::statRows) + 6 + k,
                                     Panel().statRows[SelectionPanel::kBaseStats][k], max);
    PressSlot(scene_, 0, 0);
  }

  GuestAddr scene_ = 0, panel_ = 0;
};

// Level 13 + 40 is held at 16, and the level itself is the number of points. Dealt evenly, 16
// gives every stat 2 and the first four one more. The hand row and statRow start out dirty to show
// that the entry resets them.
TEST_F(StatPoints, TheEntryClampsTheLevelAndDealsItsPointsEvenlyAndAtRandom) {
  Fighter(8, {1, 2, 3, 4, 5, 6}, 10, 16);  // mid 13
  SetRow(SelectionPanel::kHandPoints, {9, 9, 9, 9, 9, 9});
  Panel().statRow = 4;
  // One past the twelve colour rows, so it wraps: 13 - 12 = 1.
  Panel().colourIndex = 13;
  EnterWith(8, 40);
  EXPECT_EQ(Panel().viewWord, 1);
  EXPECT_EQ(Panel().resolvedLevelOffset, 3) << "held at the highest level";
  EXPECT_EQ(Panel().pointsTotal, 16);
  EXPECT_EQ(Panel().pointsPool, 16);
  EXPECT_EQ(Row(SelectionPanel::kBaseStats), (Stats{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Row(SelectionPanel::kHandPoints), Stats{}) << "hand-placed points start again";
  EXPECT_EQ(Row(SelectionPanel::kEvenPoints), (Stats{3, 3, 3, 3, 2, 2}));
  EXPECT_EQ(Sum(Row(SelectionPanel::kRandomPoints)), 16);
  EXPECT_EQ(Panel().statRow, 0);
  EXPECT_EQ(Panel().quads[SelectionPanel::kColourQuad].base.colourA[0], 1.0f) << "13 is row 1";
  EXPECT_EQ(Panel().quads[SelectionPanel::kColourQuad].base.colourA[3], 1.0f);
  // Below the lowest level.
  EnterWith(8, -40);
  // 13 - 40 is held at level 10, three below the middle, which leaves 10 points.
  EXPECT_EQ(Panel().resolvedLevelOffset, -3);
  EXPECT_EQ(Panel().pointsTotal, 10);
}

// Neither id has a level to turn into points, so the pool and all four rows must end at zero even
// though they were filled beforehand.
TEST_F(StatPoints, RandomAndNoneHaveNoPoints) {
  for (int32_t id : {45, 46}) {
    SetRow(SelectionPanel::kRandomPoints, {1, 1, 1, 1, 1, 1});
    Panel().pointsPool = 9;
    EnterWith(id, 5);
    EXPECT_EQ(Panel().pointsPool, 0) << id;
    EXPECT_EQ(Panel().pointsTotal, 0) << id;
    for (uint32_t row = 0; row < 4; ++row) {
      EXPECT_EQ(Row(SelectionPanel::StatRow(row)), Stats{}) << id;
    }
    Press(kRight);
    EXPECT_EQ(Panel().statMode, 1) << "only the mode changes";
    Panel().statMode = 0;
  }
}

// Fighter 1 gets 8, 6, 4, 4, 6 and 10 added to its base stats. The level range 0 to 0 keeps placed
// points out of it.
TEST_F(StatPoints, FighterOneTakesTheDefaultStatsOnTopHeldAtAByte) {
  Fighter(1, {10, 0, 250, 20, 30, 40}, 0, 0);
  EnterWith(1);
  EXPECT_EQ(Row(SelectionPanel::kBaseStats), (Stats{18, 6, 254, 24, 36, 50}));
  // The record keeps 250 in a signed byte, as -6. Read as unsigned, 250 + 8 is held at 255; read
  // as signed it would give 2.
  Fighter(1, {250, 0, 0, 0, 0, 0}, 0, 0);
  EnterWith(1);
  EXPECT_EQ(Row(SelectionPanel::kBaseStats)[0], 255);
}

// Points go round the stats one at a time, skipping those at the cap. With base 31, 32, 40, 0, 0,
// 0 and 8 points, the first stat takes one and is full, and the last three share the other seven
// as 3, 2, 2. With the flag set, at most 6 x 32 = 192 points can be placed, so a pool of 250 is
// not used up.
TEST_F(StatPoints, TheEvenDealStopsAtTheCapOfBaseAndPoints) {
  struct Case {
    const char* what;
    bool flag;
    Stats base;
    int32_t pool;
    Stats even;
  } cases[] = {
      {"thirteen", false, {0, 0, 0, 0, 0, 0}, 13, {3, 2, 2, 2, 2, 2}},
      {"base 31 takes one, 32 none", false, {31, 32, 40, 0, 0, 0}, 8, {1, 0, 0, 3, 2, 2}},
      {"the flag ignores the base", true, {31, 32, 40, 0, 0, 0}, 8, {2, 2, 1, 1, 1, 1}},
      {"32 passes at most", true, {0, 0, 0, 0, 0, 0}, 250, {32, 32, 32, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile().flags = c.flag ? kCapFlag : 0;
    SetRow(SelectionPanel::kBaseStats, c.base);
    Panel().pointsPool = c.pool;
    SelectionPanel::DealStatPointsEvenly(g(), panel_);
    EXPECT_EQ(Row(SelectionPanel::kEvenPoints), c.even);
    EXPECT_EQ(Panel().pointsPool, c.pool) << "the pool itself is not spent";
  }
}

TEST_F(StatPoints, TheRandomDealDrawsAmongTheStatsBelowTheCap) {
  SetRow(SelectionPanel::kBaseStats, {31, 32, 0, 31, 31, 31});
  // The random deal counts from pointsTotal and the even deal from pointsPool; neither spends its
  // source.
  Panel().pointsTotal = 3;
  // Below the cap: 0, 2, 3, 4, 5. Draw the third (stat 3), then the second of 0, 2, 4, 5 (stat 2),
  // then the first of 0, 2, 4, 5 (stat 0).
  ScriptDraws({Draw(2, 5), Draw(1, 4), Draw(0, 4)});
  SelectionPanel::DealStatPointsRandomly(g(), panel_);
  EXPECT_EQ(Row(SelectionPanel::kRandomPoints), (Stats{1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(Drawn(), 3u);
  EXPECT_EQ(Panel().pointsTotal, 3);
}

// Bases 30 and 31 leave room for 2 + 1 = 3 of the 10 points. With the flag set the room is 192, so
// 250 stops there while 190 is dealt in full. The deal has to end when no candidate is left, not
// only when the points run out.
TEST_F(StatPoints, TheRandomDealStopsWhenEveryStatIsCapped) {
  struct Case {
    bool flag;
    Stats base;
    int32_t total, dealt;
  } cases[] = {
      {false, {30, 31, 32, 32, 32, 32}, 10, 3},
      {true, {0, 0, 0, 0, 0, 0}, 250, 192},
      {true, {0, 0, 0, 0, 0, 0}, 190, 190},
  };
  for (const Case& c : cases) {
    Profile().flags = c.flag ? kCapFlag : 0;
    SetRow(SelectionPanel::kBaseStats, c.base);
    Panel().pointsTotal = c.total;
    ScriptDraws({});
    SelectionPanel::DealStatPointsRandomly(g(), panel_);
    EXPECT_EQ(Sum(Row(SelectionPanel::kRandomPoints)), c.dealt) << c.total;
  }
}

// A step to the right moves one point from the pool to the stat, and a step to the left moves it
// back. A step that changes nothing is silent.
TEST_F(StatPoints, ThePoolLimitsHandPlacedPointsAndTheLeftStepRefunds) {
  SetRow(SelectionPanel::kBaseStats, {30, 0, 0, 0, 0, 0});
  Panel().pointsPool = 1;
  Adjust(kRight, 0, 32);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 1);
  EXPECT_EQ(Panel().pointsPool, 0);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  Adjust(kRight, 0, 32);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 1) << "the pool is empty";
  EXPECT_TRUE(Sounds().empty());
  Panel().pointsPool = 5;
  Adjust(kRight, 0, 32);
  Adjust(kRight, 0, 32);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 2) << "30 + 2 reached 32";
  EXPECT_EQ(Panel().pointsPool, 4);
  // Two steps refund the two points, taking the pool from 4 to 6; the third finds none, and its
  // silence is what the last check sees.
  for (int n = 0; n < 3; ++n) Adjust(kLeft, 0, 32);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 0);
  EXPECT_EQ(Panel().pointsPool, 6);
  EXPECT_TRUE(Sounds().empty()) << "no points left to take back";
}

// A shoulder press pays for or refunds the whole jump. From 3 to half is 11 points, 50 - 11 = 39;
// with only 5 in the pool the jump ends at 3 + 5 = 8. When a step and a shoulder are pressed
// together, only the step counts.
TEST_F(StatPoints, TheShouldersJumpToHalfTheSpanAndToTheCap) {
  SetRow(SelectionPanel::kBaseStats, {4, 0, 0, 0, 0, 0});  // span 28 to a cap of 32: half 14
  struct Case {
    const char* what;
    uint8_t from;
    int32_t pool;
    uint32_t pressed;
    uint8_t to;
    int32_t poolAfter;
    size_t sounds;
  } cases[] = {
      {"right: to half", 3, 50, kRightShoulder, 14, 39, 1},
      {"right from half: to the cap", 14, 50, kRightShoulder, 28, 36, 1},
      {"right as far as the pool", 3, 5, kRightShoulder, 8, 0, 1},
      {"right at the cap", 28, 50, kRightShoulder, 28, 50, 0},
      {"left above half: to half", 20, 0, kLeftShoulder, 14, 6, 1},
      {"left at half or below: to 0", 14, 0, kLeftShoulder, 0, 14, 1},
      {"left on 0 is silent", 0, 0, kLeftShoulder, 0, 0, 0},
      {"a step before the shoulders", 3, 5, kRight | kRightShoulder, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel().statRows[SelectionPanel::kHandPoints][0] = c.from;
    Panel().pointsPool = c.pool;
    Adjust(c.pressed, 0, 32);
    EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], c.to);
    EXPECT_EQ(Panel().pointsPool, c.poolAfter);
    EXPECT_EQ(Sounds().size(), c.sounds);
  }
}

TEST_F(StatPoints, TheRowsFollowTheStatMode) {
  Fighter(8, {1, 2, 3, 4, 5, 6}, 10, 16);
  EnterWith(8);
  // Modes 0 and 1 keep the highlight on the mode row.
  Panel().statMode = 1;
  Panel().statRow = 3;
  Press(kDown);
  EXPECT_EQ(Panel().statRow, 0);
  // X deals again in mode 1 on row 0 only.
  ScriptDraws({});
  Press(kX);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  EXPECT_EQ(Row(SelectionPanel::kRandomPoints)[5], 13) << "level 13, every draw the last";
  Panel().statMode = 0;
  Press(kX);
  EXPECT_TRUE(Sounds().empty());
  // Mode 2 moves over rows 0..6, wrapping, and its stat rows place points by hand.
  Panel().statMode = 2;
  Press(kUp);
  EXPECT_EQ(Panel().statRow, 6);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{0});
  Press(kDown);
  EXPECT_EQ(Panel().statRow, 0);
  // Row 0 is the mode row, so row 1 is stat 0.
  Press(kDown);
  Press(kRight);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 1);
  // The mode row clamps at 0 and 2.
  Panel().statRow = 0;
  Press(kRight);
  EXPECT_EQ(Panel().statMode, 2);
  EXPECT_TRUE(Sounds().empty());
}

// Without the flag, base 240 leaves no room. With it the cap is 240 + 32, held at 255, a span of
// 15: the first press goes to half of that and the second to the cap.
TEST_F(StatPoints, TheCapOfAStatFollowsTheFlag) {
  Fighter(8, {240, 0, 0, 0, 0, 0}, 100, 100);
  EnterWith(8);
  Panel().statMode = 2;
  Panel().statRow = 1;
  Panel().pointsPool = 100;
  Press(kRightShoulder);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 0) << "240 is past 32";
  Profile().flags = kCapFlag;
  Press(kRightShoulder);
  Press(kRightShoulder);
  EXPECT_EQ(Panel().statRows[SelectionPanel::kHandPoints][0], 15)
      << "240 + 32 held at 255: 15 points";
}

// Row 0 has an offset of its own, -3 + 7 = 4. Rows from 1 up sit (row - 1) spacings below the
// first, so row 4 is three spacings away and exposes the rounding.
TEST_F(StatPoints, TheCursorsRowsAreOneFusedStepApart) {
  // 3 x (1 + 2^-23) - 3 is 3 x 2^-23 with one rounding; the product rounded first loses it.
  image().F32(kStatRowSpacing, 1.0f + 0x1p-23f);
  image().F32(kFirstStatRowOffset, 0.0f);
  image().F32(kStatModeRowOffset, 7.0f);
  Panel().x = 12.0f;
  Panel().y = -3.0f;
  struct Case {
    int32_t row;
    float y;
  } cases[] = {{0, 4.0f}, {1, -3.0f}, {4, 0x1.8p-22f}};
  for (const Case& c : cases) {
    Panel().statRow = c.row;
    SelectionPanel::PlaceStatCursor(g(), panel_);
    const Vec2& at = Panel().highlight.cursorBar.rectangle.position;
    EXPECT_EQ(at.y, c.y) << c.row;
    EXPECT_EQ(at.x, 12.0f);
  }
  // Confirms that separate multiply and add give another result for these inputs; otherwise the
  // row 4 case could not tell the two apart.
  EXPECT_NE(rex::ppc::AddS(rex::ppc::MulS(3.0f, 1.0f + 0x1p-23f), -3.0f), 0x1.8p-22f);
}

}  // namespace
}  // namespace qf::test
