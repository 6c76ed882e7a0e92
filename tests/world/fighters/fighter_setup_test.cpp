/*
 * Exercises the ways a fighter gets its stats (random, even, from a stat record, from its slot
 * record) and the saving of its progress into the slot record. The random and even set-ups hand
 * out the fighter's level as points on top of the kind's base stats. Gauges are then derived from
 * level and stats, but in the set-ups called through Run a maximum for gauge A or B is derived
 * only while it is -1, so tests unset it first. Saving refills part of what the gauges lack, and
 * the slot set-up can restore those values later.
 */
#include "world/fighters/fighter_setup.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/records/profile_records.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {
namespace {

constexpr uint32_t kNoDraw = ~0u;  // scripted draw making RandomBelow(n) answer n - 1
constexpr int16_t kUnset = -1;     // 0xFFFF: the gauge maximum is still to be derived

using Stats = std::array<uint8_t, 6>;

// The draw that makes RandomBelow(n) answer d.
uint32_t Pick(uint32_t d, uint32_t n) {
  // Rounds d x 2^32 / n up to the smallest draw that scales to d: Pick(1, 7) is 613,566,757, and 7
  // times that, shifted right by 32 bits, is 1. d must be below n, since d = n would give 2^32 and
  // wrap to 0.
  return uint32_t(((uint64_t(d) << 32) + n - 1) / n);
}

class FighterSetupTest : public SlotFighterTest {
 protected:
  FighterSetupTest() {
    ScriptDraws({});
    f_ = NewFighter(1);
    record_ = Alloc(sizeof(FighterKindRecord));
    A().descriptor = record_;
    A().gaugeAMax = kUnset;
    A().gaugeBMax = kUnset;
    State().gameMode = 1;  // no level scaling unless a test asks for it
    State().difficulty = 1;
  }
  ActorRecord& A() { return F(f_).object.actor; }
  void Base(Stats s) {
    // The field is a signed byte, so a base of 200 is held as -56 and reads as 200 again once
    // stored in an unsigned stat.
    for (uint32_t k = 0; k < 6; ++k)
      g().ref<FighterKindRecord>(record_).baseStats[k] = int8_t(s[k]);
  }
  Stats Got() {
    Stats s;
    for (uint32_t k = 0; k < 6; ++k) s[k] = A().stats[k];
    return s;
  }
  void RuleFlag(bool on) { State().profile.flags = on ? ProfileRecord::kCollidable : 0; }
  void Run(GuestAddr setup) { rex::CallGuest<uint32_t>(g(), setup, f_); }

  GuestAddr f_ = 0;
  GuestAddr record_ = 0;
};

TEST_F(FighterSetupTest, LevelZeroGivesNoPointsAndDerivesTheGauges) {
  Base({3, 5, 7, 9, 11, 13});
  A().stats[0] = 99;  // overwritten by the base stats
  for (GuestAddr setup : {Fighter::SetupStatsRandomAddress, Fighter::SetupStatsEvenAddress}) {
    // The first set-up leaves its maxima behind, and these would be kept, so both are unset again
    // before the second.
    A().gaugeAMax = kUnset;
    A().gaugeBMax = kUnset;
    A().level = 0;
    Run(setup);
    EXPECT_EQ(Got(), (Stats{3, 5, 7, 9, 11, 13})) << std::hex << setup;
    EXPECT_EQ(DrawsMade(), 0u);
    EXPECT_EQ(A().gaugeA, 100);  // 20 x stat +227
    EXPECT_EQ(A().gaugeAMax, 100);
    EXPECT_EQ(A().gaugeBMax, 180);
    EXPECT_EQ(A().gaugeC, 14);  // +227 + +229
    EXPECT_EQ(A().gaugeCMax, 14);
    EXPECT_EQ(A().decisionThreshold, 28);  // 4 x stat +228, stored by the tail
  }
}

TEST_F(FighterSetupTest, TheRandomSetUpScalesTheLevelInGameMode0) {
  struct Case {
    uint8_t mode;
    int8_t difficulty;
    bool rule;
    uint8_t level;
  };
  // Level 10 becomes 8, 10 or 12 at difficulty 0, 1 or 2. The rule flag doubles the 12 to 24 but
  // leaves the 8 alone, and in mode 1 the level stays 10.
  for (const Case& c :
       {Case{0, 0, false, 8}, Case{0, 1, false, 10}, Case{0, 2, false, 12}, Case{0, 2, true, 24},
        Case{0, 0, true, 8}, Case{1, 0, false, 10}, Case{1, 2, true, 10}}) {
    State().gameMode = c.mode;
    State().difficulty = c.difficulty;
    RuleFlag(c.rule);
    // The set-up writes the scaled level back, so it is restored on each pass; otherwise the
    // second row would start from 8.
    A().level = 10;
    Run(Fighter::SetupStatsRandomAddress);
    EXPECT_EQ(A().level, c.level) << int(c.mode) << " " << int(c.difficulty) << " " << c.rule;
  }
  // Even and from-record keep the level.
  State().gameMode = 0;
  State().difficulty = 0;
  RuleFlag(false);
  for (GuestAddr setup :
       {Fighter::SetupStatsEvenAddress, Fighter::SetupStatsFromStatRecordAddress}) {
    A().level = 10;
    Run(setup);
    EXPECT_EQ(A().level, 10);
  }
}

TEST_F(FighterSetupTest, RandomPassesVisitTheStatsInOrderFromTheWholeOrHalfPool) {
  A().level = 6;
  // +226 takes 1 of 7, +228 2 of 6, +230 0, +231 1 of 4, +229 draws below 2 / 2 + 1 and takes 1,
  // +227 draws below 1 / 2 + 1 = 1 (0); the second pass gives +226 the last point.
  ScriptDraws({Pick(1, 7), Pick(2, 6), 0, Pick(1, 4), kNoDraw, kNoDraw, kNoDraw});
  Run(Fighter::SetupStatsRandomAddress);
  // Entries 0 to 5 are stats +226 to +231, not the order of the visits. The first pass hands out 1
  // + 2 + 0 + 1 + 1 + 0 = 5 points; the seventh draw is below 2 and spends the sixth, and with
  // nothing left the set-up stops drawing.
  EXPECT_EQ(Got(), (Stats{2, 0, 2, 1, 0, 1}));
  EXPECT_EQ(DrawsMade(), 7u);
}

TEST_F(FighterSetupTest, RuleFlagStartsFromTheDifficultyAndAddsTheBaseAfter) {
  RuleFlag(true);
  State().stageEvent = 3;  // the set-ups read the flag bit itself
  Base({1, 2, 3, 4, 5, 6});
  struct Case {
    int8_t difficulty;
    uint8_t b;
  };
  // The head start is 16, 8 or 0 for difficulty 2, 1 or 0, and only +226, +228, +230 and +231
  // receive it; +227 and +229 come out as their base.
  for (const Case& c : {Case{2, 16}, Case{1, 8}, Case{0, 0}}) {
    State().difficulty = c.difficulty;
    A().level = 0;
    Run(Fighter::SetupStatsRandomAddress);
    EXPECT_EQ(Got(),
              (Stats{uint8_t(c.b + 1), 2, uint8_t(c.b + 3), 4, uint8_t(c.b + 5), uint8_t(c.b + 6)}))
        << int(c.difficulty);
  }
  // Even starts from six zeros at any difficulty; its points come before the base.
  State().difficulty = 2;
  A().level = 7;
  A().gaugeBMax = kUnset;  // (7 + 2 x 4) x 10 = 150 without the flag
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{3, 3, 4, 5, 6, 7}));
  // Gauge B is 100 under the flag whatever the level and stats.
  EXPECT_EQ(A().gaugeB, 100);
  EXPECT_EQ(A().gaugeBMax, 100);
}

TEST_F(FighterSetupTest, AStatAbove32IsBroughtDownByRandomAndSkippedByEven) {
  Base({40, 0, 0, 0, 0, 0});
  A().level = 4;
  ScriptDraws({0, kNoDraw});  // +226 drops to 32 (pool 12), +228 takes all 12
  Run(Fighter::SetupStatsRandomAddress);
  EXPECT_EQ(Got(), (Stats{32, 0, 12, 0, 0, 0}));
  EXPECT_EQ(DrawsMade(), 2u);

  A().level = 5;
  // Five points reach the five stats that are not above 32, one each; the 40 neither gains nor
  // loses.
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{40, 1, 1, 1, 1, 1}));
}

TEST_F(FighterSetupTest, FourStatsAt32SplitTheRestBetween229And227) {
  struct Case {
    Stats base;
    Stats after;
  };
  // With draws that take nothing, the first pass leaves all nine points. The split gives +227 half
  // of them, truncated to 4, and +229 the other 5. In the second row these two have room for only
  // 2 and 1, and the rest is dropped.
  for (const Case& c : {Case{{32, 0, 32, 0, 32, 32}, {32, 4, 32, 5, 32, 32}},
                        Case{{32, 30, 32, 31, 32, 32}, {32, 32, 32, 32, 32, 32}},
                        Case{{32, 32, 32, 32, 32, 32}, {32, 32, 32, 32, 32, 32}}}) {
    Base(c.base);
    A().level = 9;
    ScriptDraws({0, 0, 0, 0, 0, 0});
    Run(Fighter::SetupStatsRandomAddress);
    EXPECT_EQ(Got(), c.after);
    EXPECT_EQ(DrawsMade(), 6u) << "one pass, then the split";
  }
  // Even: all at 32 ends at the empty list and the pool is lost.
  A().level = 9;
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{32, 32, 32, 32, 32, 32}));
}

TEST_F(FighterSetupTest, RandomDistributionStopsAfter10000PassesOfZeroDraws) {
  Base({1, 2, 3, 4, 5, 6});
  A().level = 5;
  // Six draws a pass times 10,000 passes. A draw of 0 takes no points, so without the limit the
  // five points would never be spent.
  ScriptDraws(std::vector<uint32_t>(60000, 0));
  Run(Fighter::SetupStatsRandomAddress);
  EXPECT_EQ(DrawsMade(), 60000u);
  EXPECT_EQ(Got(), (Stats{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(logs().Count("10000 passes"), 1u);
  EXPECT_EQ(A().gaugeCMax, 5 + 2 + 4) << "the tail still runs";
}

TEST_F(FighterSetupTest, EvenGivesOnePointAStatInTurn) {
  A().level = 7;
  size_t blocks = heap().live_blocks();
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(heap().live_blocks(), blocks) << "each pass frees its list";
  EXPECT_EQ(DrawsMade(), 0u);
}

TEST_F(FighterSetupTest, EvenWithoutMemoryForItsListEndsWithALogLine) {
  Base({1, 2, 3, 4, 5, 6});
  A().level = 7;
  // Compared afterwards to show that the partly built list is freed as well when growing it fails.
  size_t blocks = heap().live_blocks();
  heap().FailAfter(1);  // the first stat is listed, the list cannot grow for the second
  Run(Fighter::SetupStatsEvenAddress);
  heap().FailAll(false);
  EXPECT_EQ(Got(), (Stats{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_EQ(logs().Count("even stat list"), 1u);
  EXPECT_EQ(A().gaugeAMax, (7 + 4) * 10) << "the tail still runs";
}

TEST_F(FighterSetupTest, MaximaAlreadySetAreKept) {
  Base({0, 10, 0, 10, 0, 0});
  A().level = 0;
  A().gaugeA = 5;
  A().gaugeAMax = 50;
  A().gaugeB = -3;
  A().gaugeBMax = 0;  // 0 is a maximum too
  A().gaugeC = 1;
  A().gaugeCMax = 1;
  // Deriving would give gauge A (0 + 2 x 10) x 10 = 200, but the 50 stays because it is not -1,
  // and so does gauge B's 0. Gauge C is derived even so, as 0 + 10 + 10 = 20.
  Run(Fighter::SetupStatsFromStatRecordAddress);
  EXPECT_EQ(A().gaugeA, 5);
  EXPECT_EQ(A().gaugeAMax, 50);
  EXPECT_EQ(A().gaugeB, -3);
  EXPECT_EQ(A().gaugeBMax, 0);
  EXPECT_EQ(A().gaugeC, 20);
  EXPECT_EQ(A().gaugeCMax, 20);

  A().gaugeBMax = kUnset;
  A().gaugeB = 7;
  Run(Fighter::SetupStatsFromStatRecordAddress);
  EXPECT_EQ(A().gaugeAMax, 50);
  EXPECT_EQ(A().gaugeB, 200);
  EXPECT_EQ(A().gaugeBMax, 200);
}

TEST_F(FighterSetupTest, FromStatRecordAddsTheSlotsRecordToTheBase) {
  Base({1, 2, 3, 4, 5, 6});
  // The last pair is 6 + 250 = 256, which leaves 0 in a byte; the slot set-up holds such a sum at
  // 255 instead.
  const uint8_t rec[6] = {10, 20, 30, 40, 50, 250};
  for (uint32_t k = 0; k < 6; ++k) State().statRecords[11][k] = rec[k];
  A().slot = 11;
  A().level = 3;
  Run(Fighter::SetupStatsFromStatRecordAddress);
  EXPECT_EQ(Got(), (Stats{11, 22, 33, 44, 55, 0}));  // bytes wrap
  EXPECT_EQ(A().level, 3);
  EXPECT_EQ(DrawsMade(), 0u);

  // Slot 12 has no record (its six bytes would be the stage counter and the game mode).
  A().slot = 12;
  Run(Fighter::SetupStatsFromStatRecordAddress);
  EXPECT_EQ(Got(), (Stats{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(logs().Count("no stat record"), 1u);
}

TEST_F(FighterSetupTest, Kind7AddsTheDefaultStatBytes) {
  Base({1, 1, 1, 1, 1, 1});
  A().level = 0;
  F(f_).object.body.kind = 7;
  for (GuestAddr setup : {Fighter::SetupStatsFromStatRecordAddress,
                          Fighter::SetupStatsRandomAddress, Fighter::SetupStatsEvenAddress}) {
    Run(setup);
    // Kind 7 adds 8, 6, 4, 4, 6 and 10 to the base of ones in all three set-ups; level 0 keeps
    // handed-out points out of the sums.
    EXPECT_EQ(Got(), (Stats{9, 7, 5, 5, 7, 11})) << std::hex << setup;
  }
  RuleFlag(true);
  State().difficulty = 0;
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{9, 7, 5, 5, 7, 11}));
  F(f_).object.body.kind = 6;
  Run(Fighter::SetupStatsEvenAddress);
  EXPECT_EQ(Got(), (Stats{1, 1, 1, 1, 1, 1}));
}

// ---- Carry-over into the slot record ----

class FighterCarryTest : public FighterSetupTest {
 protected:
  uint32_t Roll(uint32_t n) {
    return rex::CallGuest<uint32_t>(g(), RollGaugeCarryFractionAddress, 0u, n);
  }
  void Save() { rex::CallGuest<uint32_t>(g(), SaveFighterSlotRecordAddress, f_); }
  SlotRecord& Rec(uint32_t slot) { return State().slotRecords[slot]; }
};

TEST_F(FighterCarryTest, TheFractionCountsNonZeroDrawsScaledByTheDifficulty) {
  struct Case {
    uint32_t n;
    int8_t difficulty;
    std::vector<uint32_t> draws;
    uint32_t fraction;
    size_t made;
  };
  const std::vector<uint32_t> all(16, kNoDraw);
  // The fraction counts in 4096ths. Drawing stops at the first 0 or after 16 draws, and each
  // nonzero draw adds a step to a minimum: 2048 + 128 a step at difficulty 0, 1248 + 102 at 1, 416
  // + 102 at 2. Difficulty 5 behaves like 1: three steps give 1248 + 306 = 1554. Only the low byte
  // of n counts.
  for (const Case& c :
       {Case{1, 0, {}, 2048, 1},      // RandomBelow(1) is 0
        Case{0x100, 1, {}, 1248, 0},  // low byte 0: no draw
        Case{0x101, 2, {}, 416, 1},   // low byte 1
        Case{8, 2, {0}, 416, 1}, Case{8, 0, all, 4096, 16}, Case{8, 2, all, 2048, 16},
        Case{8, 1, all, 2880, 16}, Case{8, 5, {kNoDraw, kNoDraw, kNoDraw, 0}, 1554, 4},
        Case{8, 0, {kNoDraw, 0}, 2176, 2}}) {
    State().difficulty = c.difficulty;
    ScriptDraws(c.draws.empty() ? std::vector<uint32_t>{kNoDraw} : c.draws);
    EXPECT_EQ(Roll(c.n), c.fraction) << c.n << " " << int(c.difficulty);
    EXPECT_EQ(DrawsMade(), c.made) << c.n << " " << int(c.difficulty);
  }
}

TEST_F(FighterCarryTest, SaveWritesTheProgressAndRefillsTheGauges) {
  State().difficulty = 0;
  A().slot = 2;
  A().experience = -5;
  A().level = 42;
  A().carriedCounter = 65530;
  A().stats[5] = 0;  // n = 1: both fractions are the minimum, 2048
  A().gaugeA = 10;
  A().gaugeAMax = 110;
  A().gaugeB = -50;
  A().gaugeBMax = 100;
  // At 2048 half of the missing amount comes back: 10 + (110 - 10) / 2 = 60 and -50 + (100 + 50) /
  // 2 = 25. Each of the two gauges takes one draw.
  Save();
  const SlotRecord& r = Rec(2);
  EXPECT_EQ(uint32_t(r.experience), 0xFFFFFFFBu);
  EXPECT_EQ(r.level, 42);
  EXPECT_EQ(r.counter, 4);  // 65,530 + 10 wraps
  EXPECT_EQ(A().carriedCounter, 4);
  EXPECT_EQ(int16_t(r.gaugeA), 60);  // half of 100 missing
  EXPECT_EQ(int16_t(r.gaugeAMax), 110);
  EXPECT_EQ(int16_t(r.gaugeB), 25);  // half of 150 missing
  EXPECT_EQ(int16_t(r.gaugeBMax), 100);
  EXPECT_EQ(DrawsMade(), 2u);
  EXPECT_EQ(A().gaugeA, 10) << "the fighter's own gauges stay";

  // Full gauges stay full; the share truncates toward zero; a current value above the maximum is
  // brought down to it. Stat 255 gives n = 0: no draw.
  A().stats[5] = 255;
  State().difficulty = 2;
  struct Case {
    int16_t current, maximum, carried;
  };
  // Here the fraction is 416 / 4096, about a tenth: 3 missing gives 0.3, cut to 0, and 10 missing
  // gives 1.02, cut to 1, so -10 becomes -9.
  for (const Case& c : {Case{100, 100, 100}, Case{0, 3, 0}, Case{-10, 0, -9}, Case{5, 2, 2}}) {
    A().gaugeA = c.current;
    A().gaugeAMax = c.maximum;
    Save();
    EXPECT_EQ(int16_t(Rec(2).gaugeA), c.carried) << c.current << " " << c.maximum;
  }
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(FighterCarryTest, EachSaveAddsTenToTheCounter) {
  A().slot = 0;
  A().carriedCounter = 100;
  Save();
  // The first save also raised the fighter's own counter, so this one starts from 110.
  Save();
  EXPECT_EQ(A().carriedCounter, 120);
  EXPECT_EQ(Rec(0).counter, 120);
}

TEST_F(FighterCarryTest, ASlotWithoutARecordWritesNothing) {
  A().slot = 24;
  A().carriedCounter = 7;
  A().experience = 500;
  // Holds a copy of the whole game state, so a write past the last slot record would show wherever
  // in it the write landed.
  std::vector<uint8_t> before(sizeof(GameState));
  GuestAddr gs = GlobalRecordAddress(GlobalRecord::kGameState);
  for (uint32_t i = 0; i < before.size(); ++i) before[i] = g().u8(gs + i);
  Save();
  for (uint32_t i = 0; i < before.size(); ++i) ASSERT_EQ(g().u8(gs + i), before[i]) << i;
  EXPECT_EQ(A().carriedCounter, 7);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(logs().Count("no slot record"), 1u);
}

class SlotSetupTest : public FighterSetupTest {
 protected:
  SlotSetupTest() {
    State().gameMode = 0;
    A().slot = 2;
    Base({200, 20, 1, 30, 2, 3});
    SlotRecord& r = Rec();
    r.experience = 1234;
    r.counter = 77;
    r.level = 10;
    // Stat +226 sums to 200 + 40 + 30 = 270 and +231 to 3 + 5 + 252 = 260, both over 255; the
    // others fit, such as 30 + 3 + 0 = 33 for +229.
    const Stats a = {40, 1, 2, 3, 4, 5}, b = {30, 0, 0, 0, 0, 252};
    for (uint32_t k = 0; k < 6; ++k) r.bonusA[k] = a[k], r.bonusB[k] = b[k];
  }
  SlotRecord& Rec() { return State().slotRecords[2]; }
  void SetUpFromSlot() { Fighter::SetupStatsFromSlot(g(), f_); }
  // Level 10 with the summed stats 21 and 33 gives (10 + 42) x 10 = 520 for gauge A and (10 + 66)
  // x 10 = 760 for gauge B, as long as the rule flag is off.
  uint32_t MaxA() { return ComputeGaugeAMax(g(), 0, 10, 21); }
  uint32_t MaxB() { return ComputeGaugeBMax(g(), 0, 10, 33); }
};

TEST_F(SlotSetupTest, FirstStageFillsTheGaugesAndMarksTheRecord) {
  SetUpFromSlot();
  EXPECT_EQ(Got(), (Stats{255, 21, 3, 33, 6, 255})) << "sums held at 255, not wrapped";
  EXPECT_EQ(Rec().stats[0], 200) << "the kind's base stats copied into the record";
  EXPECT_EQ(A().level, 10);
  EXPECT_EQ(A().experience, 1234);
  EXPECT_EQ(A().carriedCounter, 77);
  EXPECT_EQ(uint32_t(A().gaugeA), MaxA());
  EXPECT_EQ(uint32_t(A().gaugeAMax), MaxA());
  EXPECT_EQ(Rec().gaugeA, MaxA());
  EXPECT_EQ(Rec().gaugeAMax, MaxA());
  EXPECT_EQ(uint32_t(A().gaugeB), MaxB());
  EXPECT_EQ(Rec().gaugeBMax, MaxB());
  EXPECT_EQ(uint32_t(A().gaugeCMax), ComputeGaugeCMax(g(), 0, 10, 21, 33));
}

TEST_F(SlotSetupTest, LaterStagesRestoreTheCarriedValuesEvenAboveTheNewMaximum) {
  Rec().gaugeA = 9000;
  // A nonzero maximum in the record marks gauge values carried from an earlier stage. They are
  // restored as they are: 9000 stays although the new maximum is 520.
  Rec().gaugeAMax = 1;
  Rec().gaugeB = 3;
  Rec().gaugeBMax = 5;
  SetUpFromSlot();
  EXPECT_EQ(A().gaugeA, 9000);
  EXPECT_EQ(uint32_t(A().gaugeAMax), MaxA());
  EXPECT_EQ(A().gaugeB, 3);
  EXPECT_EQ(uint32_t(A().gaugeBMax), MaxB());
  EXPECT_EQ(Rec().gaugeAMax, 1) << "the record keeps its marker";
}

TEST_F(SlotSetupTest, OtherModesStartWithoutExperienceOrCounter) {
  State().gameMode = 1;
  SetUpFromSlot();
  EXPECT_EQ(A().experience, 0);
  EXPECT_EQ(A().carriedCounter, 0);
  // Unlike the experience and the counter, the level is taken from the record in this mode as
  // well.
  EXPECT_EQ(A().level, 10);
}

TEST_F(SlotSetupTest, SlotWithoutRecordReadsZerosAndWritesNoGameState) {
  A().slot = GameState::kSlotRecords;
  A().experience = 5;
  std::vector<uint8_t> before(sizeof(GameState));
  std::memcpy(before.data(), &State(), before.size());
  SetUpFromSlot();
  std::vector<uint8_t> after(sizeof(GameState));
  std::memcpy(after.data(), &State(), after.size());
  EXPECT_TRUE(before == after);
  EXPECT_EQ(Got(), (Stats{200, 20, 1, 30, 2, 3})) << "the kind's base stats alone";
  EXPECT_EQ(A().level, 0);
  EXPECT_EQ(A().experience, 0);
  // Level 0 and the base stat of 20 alone give (0 + 40) x 10 = 400.
  EXPECT_EQ(uint32_t(A().gaugeA), ComputeGaugeAMax(g(), 0, 0, 20));
  EXPECT_EQ(logs().Count("has no slot record"), 1u);
}

}  // namespace
}  // namespace qf::test
