/*
 * Tests the progress record: its defaults, kind bits, top-ten tables, stage results, starting and
 * resuming a run, and the merged list of best scores. The fixture holds the record's guest
 * address, and its accessors are typed views of the same memory that the tested functions read by
 * address. A test sets fields through a view, calls the function with the address, and reads the
 * outcome through a view or, where the layout itself matters, at a raw offset.
 */
#include "core/records/progress_data.h"

#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "tests/core/records/records_fixture.h"

namespace qf::test {
namespace {

class ProgressTest : public RecordsTest {
 protected:
  GuestAddr pd = Live(GlobalRecord::kProgressData);
  ProgressData& p() { return g().ref<ProgressData>(pd); }
  GameState& gs() { return LiveView<GameState>(GlobalRecord::kGameState); }
  PlayerSetup& setup() { return LiveView<PlayerSetup>(GlobalRecord::kPlayerSetup); }

  // Clearing first gives unused entries the id -1, which is where Scores stops. Entries are stored
  // as given, score at +0 and id at +4, so callers must pass them best first and at most ten.
  GuestAddr Table(std::initializer_list<std::pair<uint32_t, int32_t>> entries) {
    GuestAddr t = Alloc(sizeof(TopTenTable));
    TopTenTable::Clear(g(), t);
    uint32_t i = 0;
    for (auto [score, id] : entries) {
      g().set_u32(t + 8 * i, score);
      g().set_u32(t + 8 * i + 4, uint32_t(id));
      ++i;
    }
    return t;
  }
  std::vector<uint32_t> Scores(GuestAddr t) {
    std::vector<uint32_t> scores;
    for (uint32_t i = 0; i < 10 && g().s32(t + 8 * i + 4) != -1; ++i)
      scores.push_back(g().u32(t + 8 * i));
    return scores;
  }
  void Mark(uint32_t id) { p().kindBits[id / 32] |= 1u << (id % 32); }
};

TEST_F(ProgressTest, Defaults) {
  // The fill makes a byte that the defaults skip stand apart from one they set to 0.
  std::memset(g().host(pd), 0xEE, sizeof(ProgressData));
  SetDefaultProgressData(g(), pd);
  // 0x1D is ids 0, 2, 3 and 4; 0x6080 in word 1 is ids 39, 45 and 46, the last two above the
  // highest kind id, 44.
  const uint32_t words[] = {0x1D, 0x6080, 0, 0x00400100, 0, 0, 0};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(g().u32(pd + 4 * i), words[i]) << 4 * i;
  for (uint32_t a = 28; a < 516; ++a) ASSERT_EQ(g().u8(pd + a), 0) << a;
  for (uint32_t e = 0; e < 450; ++e) {
    ASSERT_EQ(g().u32(pd + 516 + 8 * e), 0u);
    ASSERT_EQ(g().s32(pd + 516 + 8 * e + 4), -1);
  }
  EXPECT_EQ(g().u8(pd + 4116), 1);
  for (uint32_t a = 4117; a < 4276; ++a) {
    // Three 36-byte records start at 4152 and only the first 33 bytes of each are written; the
    // other three keep the fill, as does byte 4269.
    bool unwritten = a == 4269 || (a >= 4152 && a < 4260 && (a - 4152) % 36 >= 33);
    ASSERT_EQ(g().u8(pd + a), unwritten ? 0xEE : 0) << a;
  }
  EXPECT_EQ(CountMarkedKinds(g(), pd), 0u);  // ids 0, 2, 3, 4 and 39 are not counted
  // This test excludes fewer ids than the count does: the bits that count as zero kinds still make
  // it 1.
  EXPECT_EQ(AnyKindBitSet(g(), pd), 1u);
}

TEST_F(ProgressTest, KindCountsAndBitTests) {
  SetDefaultProgressData(g(), pd);
  for (uint32_t id : {1u, 5u, 31u, 32u, 44u}) Mark(id);
  p().kindBits[1] |= 0xFFFFE000u;  // bits 45..63 are not kind ids
  EXPECT_EQ(CountMarkedKinds(g(), pd), 5u);
  for (uint32_t id = 0; id < 45; ++id) Mark(id);
  EXPECT_EQ(CountMarkedKinds(g(), pd), 40u);

  // Bits 30 and 31 of bitsA and bits 7 and up of bitsB are ignored, so 0xC0000000 reads as none
  // set while 0x20000000, bit 29, counts. 0x3F lacks bit 6: some B bits, but not all.
  struct Case {
    uint32_t bitsA, bitsB, anyA, anyB, allB;
  } cases[] = {{0, 0, 0, 0, 0},
               {0xC0000000, 0xFFFFFF80, 0, 0, 0},
               {0x20000000, 0x40, 1, 1, 0},
               {1, 0x7F, 1, 1, 1},
               {0, 0x3F, 0, 1, 0}};
  for (const auto& c : cases) {
    p().bitsA = c.bitsA;
    p().bitsB = c.bitsB;
    EXPECT_EQ(AnyProgressBitA(g(), pd), c.anyA) << c.bitsA;
    EXPECT_EQ(AnyProgressBitB(g(), pd), c.anyB) << c.bitsB;
    EXPECT_EQ(AllProgressBitsB(g(), pd), c.allB) << c.bitsB;
  }
  p().kindBits[0] = 0;
  p().kindBits[1] = 0xFFFFE000u;
  EXPECT_EQ(AnyKindBitSet(g(), pd), 0u);
}

TEST_F(ProgressTest, TopTenInsertion) {
  // The expected index is -1 when a full table has no place for the score. 95 goes in at 1, moves
  // 90 and the rest down and drops the 10. While places are free even a score of 0 is taken, at
  // the end.
  struct Case {
    std::initializer_list<std::pair<uint32_t, int32_t>> table;
    uint32_t score;
    int32_t at;
    std::vector<uint32_t> after;
  } cases[] = {
      {{{100, 1}, {90, 2}, {80, 3}, {70, 4}, {60, 5}, {50, 6}, {40, 7}, {30, 8}, {20, 9}, {10, 10}},
       95,
       1,
       {100, 95, 90, 80, 70, 60, 50, 40, 30, 20}},
      {{{100, 1}, {90, 2}, {80, 3}, {70, 4}, {60, 5}, {50, 6}, {40, 7}, {30, 8}, {20, 9}, {10, 10}},
       5,
       -1,
       {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
      {{{50, 1}, {40, 2}}, 0, 2, {50, 40, 0}},
      {{}, 7, 0, {7}},
      {{{0x80000000u, 1}}, 5, 1, {0x80000000u, 5}},  // compared unsigned
  };
  for (const auto& c : cases) {
    GuestAddr t = Table(c.table);
    EXPECT_EQ(TopTenTable::Insert(g(), t, c.score, 77), c.at) << c.score;
    EXPECT_EQ(Scores(t), c.after) << c.score;
  }
  // An equal score goes in front: the new id comes first.
  GuestAddr t = Table({{100, 1}, {90, 2}});
  EXPECT_EQ(TopTenTable::Insert(g(), t, 100, 3), 0);
  EXPECT_EQ(g().s32(t + 4), 3);
  EXPECT_EQ(g().s32(t + 12), 1);
}

TEST_F(ProgressTest, StageResultGoesToTheTableOfSlotZerosKind) {
  SetDefaultProgressData(g(), pd);
  image().U32(kScoreTableByKind + 4 * 6, 3);
  image().U32(kScoreTableByKind + 4 * 7, uint32_t(-1));
  // The rows build on one table: 500 enters at 0, 700 pushes it down, and 600 lands between them
  // at 1. The others record nothing: a zero score, an entry of 255, which is -1 as int8_t, and a
  // kind mapped to -1.
  struct Case {
    uint32_t score;
    uint8_t kind;
    int32_t table, position;
  } cases[] = {{500, 6, 3, 0}, {700, 6, 3, 0},     {600, 6, 3, 1},
               {0, 6, -1, -1}, {500, 255, -1, -1}, {500, 7, -1, -1}};
  for (const auto& c : cases) {
    // The leftover value shows that a result which enters no table still resets the score to 0.
    setup().resultScore = 0xDEAD;
    gs().defeatCount = c.score;
    gs().playTime = 42;
    gs().slotEntries[0] = int8_t(c.kind);
    RecordStageResult(g(), pd);
    EXPECT_EQ(setup().resultTable, c.table) << c.score;
    EXPECT_EQ(setup().resultPosition, c.position) << c.score;
    EXPECT_EQ(setup().resultScore, c.table < 0 ? 0 : c.score);
    EXPECT_EQ(setup().resultId, c.table < 0 ? 0u : 42u);
  }
  EXPECT_EQ(Scores(pd + 516 + 80 * 3), (std::vector<uint32_t>{700, 600, 500}));
}

TEST_F(ProgressTest, RunsBeginFromTheSettings) {
  auto& settings = LiveView<Settings>(GlobalRecord::kSettings);
  // Difficulty 0 gives run byte 99 and 2 gives 3, while 5 gets the same 9 as 1. The collidable
  // byte is copied unchanged, even 7, but the profile flag depends only on its being non-zero.
  struct Case {
    uint8_t difficulty, collidable, runByte;
  } cases[] = {{0, 1, 99}, {1, 0, 9}, {2, 7, 3}, {5, 0, 9}};
  for (const auto& c : cases) {
    settings.runDifficulty = c.difficulty;
    settings.runCollidable = c.collidable;
    gs().profile.flags = 0xF0;
    BeginRunFromSettings(g(), pd);
    EXPECT_EQ(p().tail.difficulty, c.difficulty);
    EXPECT_EQ(p().tail.collidable, c.collidable);
    EXPECT_EQ(p().tail.runByte, c.runByte);
    EXPECT_EQ(gs().difficulty, int8_t(c.difficulty));
    EXPECT_EQ(gs().runByte, c.runByte);
    EXPECT_EQ(gs().profile.flags, c.collidable ? 2 : 0);  // a fresh profile
  }
}

TEST_F(ProgressTest, RunsResumeFromTheTail) {
  ProgressTail& t = p().tail;
  t.difficulty = 2;
  t.collidable = 1;
  t.runByte = 3;
  t.stageType = 17;
  for (uint32_t i = 0; i < 8; ++i) t.words[i] = 0x100 + i;
  for (uint32_t k = 0; k < 3; ++k) {
    std::memset(&t.records[k], int(0x10 * (k + 1)), sizeof(SlotRecord));
    t.slotEntries[k] = uint8_t(20 + k);
    t.slotBytesA[k] = uint8_t(30 + k);
    t.slotBytesB[k] = uint8_t(40 + k);
    t.slotHalfwords[k] = uint16_t(500 + k);
  }
  // With slotNumber 1, slots 1 and 2 trade records and entries, while slotBytesA and slotHalfwords
  // keep the tail's order in both passes.
  for (uint8_t swap : {0, 1}) {
    std::memset(&gs(), 0x99, 1146);
    setup().slotNumber = int8_t(swap);
    RestoreRunFromProgress(g(), pd);
    EXPECT_EQ(gs().stageType, 17);
    EXPECT_EQ(gs().difficulty, 2);
    EXPECT_EQ(gs().runByte, 3);
    EXPECT_EQ(gs().profile.flags, 2);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(gs().words[i], 0x100 + i);
    const uint8_t fill[3] = {0x10, uint8_t(swap ? 0x30 : 0x20), uint8_t(swap ? 0x20 : 0x30)};
    for (uint32_t k = 0; k < 3; ++k) {
      const auto* r = reinterpret_cast<const uint8_t*>(&gs().slotRecords[k]);
      EXPECT_EQ(r[0], fill[k]) << k;
      EXPECT_EQ(r[32], fill[k]) << k;
      EXPECT_EQ(gs().slotBytesA[k], 30 + k);
      EXPECT_EQ(gs().slotHalfwords[k], 500 + k);
    }
    EXPECT_EQ(gs().slotEntries[0], 20);
    EXPECT_EQ(gs().slotEntries[1], swap ? 22 : 21);
    EXPECT_EQ(gs().slotEntries[2], -1);
    EXPECT_EQ(gs().slotEntries[3], int8_t(0x99));
    EXPECT_EQ(CountTailResultsFlags(g(), pd), 2u);
  }
  // Entries 1 and 2 count only while they are not negative as signed bytes: 0x80 is -128 and 255
  // is -1. Entry 0 still holds 20 at the end, yet the count is 0.
  t.slotEntries[1] = 0x80;
  EXPECT_EQ(CountTailResultsFlags(g(), pd), 1u);
  t.slotEntries[2] = 255;
  EXPECT_EQ(CountTailResultsFlags(g(), pd), 0u);
}

TEST_F(ProgressTest, TopEntryListMergesTheTablesAndNamesTheirNumbers) {
  SetDefaultProgressData(g(), pd);
  auto put = [&](uint32_t table, std::initializer_list<uint32_t> scores) {
    uint32_t i = 0;
    for (uint32_t s : scores) {
      p().scores[table].entries[i].score = s;
      p().scores[table].entries[i].id = int32_t(table * 100 + i);
      ++i;
    }
  };
  put(0, {50, 10});
  put(7, {70, 30, 20});
  put(44, {60, 60, 5});
  GuestAddr best = Alloc(sizeof(TopTenTable)), list = Alloc(sizeof(U32Vector));
  GuestAddr old = Alloc(8);  // a list too small for ten: it gets new storage
  g().ref<U32Vector>(list) = U32Vector{old, old + 8, old + 8};
  BuildTopEntryList(g(), pd, best, list);
  EXPECT_EQ(Scores(best), (std::vector<uint32_t>{70, 60, 60, 50, 30, 20, 10, 5}));
  const auto& v = g().ref<U32Vector>(list);
  ASSERT_EQ(v.last - v.first, 40u);
  // Each word is the table a merged score came from: 70 from 7, both 60s from 44, 50 from 0. Only
  // eight scores exist, so the last two words are 0 for empty places, not for table 0.
  const uint32_t from[10] = {7, 44, 44, 0, 7, 7, 0, 44, 0, 0};
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(g().u32(v.first + 4 * i), from[i]) << i;
  // Equal scores: the later table's entry, inserted in front, came first.
  EXPECT_EQ(g().s32(best + 8 + 4), 4400);

  // Without memory the list stays empty and the table is still merged.
  GuestAddr empty = Alloc(sizeof(U32Vector));
  heap().FailAll(true);
  BuildTopEntryList(g(), pd, best, empty);
  heap().FailAll(false);
  EXPECT_EQ(g().ref<U32Vector>(empty).first, 0u);
  EXPECT_EQ(g().ref<U32Vector>(empty).last, 0u);
  // Eight again, not ten, although the table still held the first merge: it is emptied before
  // merging.
  EXPECT_EQ(Scores(best).size(), 8u);
  EXPECT_TRUE(logs().Contains("no memory for the list"));
}

}  // namespace
}  // namespace qf::test
