// Stage types 35, 38, 39, 41, 42 and 44, 47 and 49 (the stages without events of this group):
// their getters and stage types against the addresses and answers listed for them, construction
// over a used block with the play area's wall, and the waits that end them.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "stages/types_34_50/stage_type_35.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_39.h"
#include "stages/types_34_50/stage_type_41.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_34_50/stage_type_49.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

// Written out by hand from the classes' image tables, apart from the code's rows. Type 44 is built
// by type 42's class and answers 42.
const std::vector<ListedStageType> kListed = {
    {35,
     0x825B25F8,
     0x825B26A0,
     0x8233A010,
     0x825B2638,
     0,
     {{0x825B2640, 0x82922C28, false},
      {0x825B2650, 0x8233A454, true},
      {0x825B2660, 0x8233A460, false},
      {0x825B2670, 0x8233A470, false},
      {0x825B2680, 0x82922C1C, false},
      {0x825B2690, 0x8233A49C, false}}},
    {38,
     0x825B4C50,
     0x825B4D10,
     0x8233C4A0,
     0x825B4CA8,
     0x04800000,
     {{0x825B4CB0, 0x82922DA4, false},
      {0x825B4CC0, 0x8233C52C, true},
      {0x825B4CD0, 0x82338810, false},
      {0x825B4CE0, 0x82922A78, false},
      {0x825B4CF0, 0x82922A84, false},
      {0x825B4D00, 0x8233C780, false}}},
    {39,
     0x825B4D70,
     0x825B4DE8,
     0x8233C7A8,
     0x825B4DB0,
     0,
     {{0x825B4DB8, 0x82922E18, false},
      {0x825B4DC8, 0x8233C834, true},
      {0x825B4DD8, 0x8233CB08, false}}},
    {41,
     0x825B6718,
     0x825B67C8,
     0x8233CBF8,
     0x825B6770,
     0x04800000,
     {{0x825B6778, 0x82922ED8, false},
      {0x825B6788, 0x8233CC84, true},
      {0x825B6798, 0x82338828, false},
      {0x825B67A8, 0x8233CED8, false},
      {0x825B67B8, 0x82338A80, false}}},
    {42,
     0x825B6828,
     0x825B68B0,
     0x8233CF00,
     0x825B6868,
     0,
     {{0x825B6870, 0x82922F50, false},
      {0x825B6880, 0x8233CF8C, true},
      {0x825B6890, 0x82922B24, false},
      {0x825B68A0, 0x8233D260, false}}},
    {47,
     0x825B9538,
     0x825B95C0,
     0x8233D410,
     0x825B9578,
     0,
     {{0x825B9580, 0x82923050, false},
      {0x825B9590, 0x8233D62C, true},
      {0x825B95A0, 0x82923080, false},
      {0x825B95B0, 0x8233D710, false}}},
    {49,
     0x825BA948,
     0x825BA9C0,
     0x8233DFB8,
     0x825BA988,
     0,
     {{0x825BA990, 0x82923180, false},
      {0x825BA9A0, 0x8233E044, true},
      {0x825BA9B0, 0x8233E318, false}}},
};

class ThinTypes34To50Test : public ThinStageTest {
 protected:
  ThinTypes34To50Test() : ThinStageTest({45, 35, 23, 46, 30}) {}
};

TEST_F(ThinTypes34To50Test, EveryGetterAndStageTypeAnswersItsListedValueThroughItsEntry) {
  ExpectListedAnswers(kListed);
}

TEST_F(ThinTypes34To50Test,
       CreateStageBuildsEachTypeOverAUsedBlockWithItsWallAndItsDestructorFreesIt) {
  std::vector<ListedStageType> types = kListed;
  types.push_back(kListed[4]);
  types.back().type = 44;  // type 42's class
  ExpectEachCreatedWithItsWall(types);
}

TEST_F(ThinTypes34To50Test, OnlyTypes35And39And47HaveAnEventMethod) {
  const struct {
    const rex::ClassTable& cls;
    GuestAddr advance;
  } classes[] = {
      {kStageType35Class, StageType35::AdvanceEventsAddress},
      {kStageType38Class, 0},
      {kStageType39Class, StageType39::AdvanceEventsAddress},
      {kStageType41Class, 0},
      {kStageType42And44Class, 0},
      {kStageType47Class, StageType47::AdvanceEventsAddress},
      {kStageType49Class, 0},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.cls.name);
    GuestAddr bound = 0;
    for (const rex::SlotRow& r : c.cls.rows) {
      if (r.slot == Stage::kSlotRunSteps) bound = r.address;
    }
    EXPECT_EQ(bound, c.advance);
  }
}

TEST_F(ThinTypes34To50Test, EachTypeLeavesPhase0ByItsAreasItsFightersOrTheCentre) {
  const int32_t k4096 = 0x10000000;  // 4096.0
  const struct {
    const char* name;
    GuestAddr table, advance;
    int32_t area;
    bool fighter;
    int32_t centre;
    int16_t phase;
    std::vector<int32_t> kinds;
    int8_t result;
  } cases[] = {
      {"47 at area 2",
       StageType47::kVTable,
       StageType47::AdvanceEventsAddress,
       2,
       false,
       0,
       0,
       {},
       0},
      {"47 at area 3, a fighter left",
       StageType47::kVTable,
       StageType47::AdvanceEventsAddress,
       3,
       true,
       0,
       0,
       {},
       0},
      {"47 at area 3, the field clear",
       StageType47::kVTable,
       StageType47::AdvanceEventsAddress,
       3,
       false,
       0,
       1,
       {45, 35},
       -1},
      {"47 does not look at the centre",
       StageType47::kVTable,
       StageType47::AdvanceEventsAddress,
       0,
       false,
       k4096,
       0,
       {},
       0},
      {"39 holds at area 3",
       StageType39::kVTable,
       StageType39::AdvanceEventsAddress,
       3,
       false,
       0,
       0,
       {},
       0},
      {"39 at area 4, a fighter left",
       StageType39::kVTable,
       StageType39::AdvanceEventsAddress,
       4,
       true,
       0,
       0,
       {},
       0},
      {"39 at area 4, the field clear",
       StageType39::kVTable,
       StageType39::AdvanceEventsAddress,
       4,
       false,
       0,
       1,
       {23, 46},
       -1},
      // Type 35 marks nothing on leaving phase 0; its marks and result come with phase 1, which
      // runs in the same tick.
      {"35 at the centre with a fighter",
       StageType35::kVTable,
       StageType35::AdvanceEventsAddress,
       0,
       true,
       k4096,
       1,
       {45, 35, 30},
       -1},
      {"35 short of the centre at area 4",
       StageType35::kVTable,
       StageType35::AdvanceEventsAddress,
       4,
       false,
       k4096 - 1,
       0,
       {},
       0},
      {"35 at area 5, a fighter left",
       StageType35::kVTable,
       StageType35::AdvanceEventsAddress,
       5,
       true,
       k4096 - 1,
       0,
       {},
       0},
      {"35 at area 5, the field clear",
       StageType35::kVTable,
       StageType35::AdvanceEventsAddress,
       5,
       false,
       int32_t(0x80000000),
       1,
       {45, 35, 30},
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.table, c.advance);
    View().centreX = c.centre;
    AreaAt(c.area);
    if (c.fighter) Put(31);
    Tick();
    EXPECT_EQ((std::tuple{Phase(), Marks(), State().scriptByte945}),
              (std::tuple{c.phase, MarksOf(c.kinds), c.result}));
    PlaceInSlot(31, 0);
  }
}

TEST_F(ThinTypes34To50Test, Type35MarksOnEveryTickOfPhase1AndTypes39And47DoNothingThere) {
  Make(StageType35::kVTable, StageType35::AdvanceEventsAddress);
  InPhase(1);
  for (int tick = 0; tick < 3; ++tick) {
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    Tick();
    EXPECT_EQ((std::tuple{Marks(), State().scriptByte945}),
              (std::tuple{MarksOf({45, 35, 30}), int8_t(-1)}));
  }
  for (GuestAddr advance : {StageType39::AdvanceEventsAddress, StageType47::AdvanceEventsAddress}) {
    Make(StageType47::kVTable, advance);
    InPhase(1);
    Ticks(2);
    EXPECT_EQ((std::tuple{Phase(), Marks(), State().scriptByte945}),
              (std::tuple{int16_t(1), 0u, int8_t(0)}));
  }
}

// --- The rows, whole -----------------------------------------------------------------------------

// The getters are called through their entries against the listed answers above; here the
// family's rows, one per class in type order (its wall, its check, its event method and what it
// marks).
TEST(ThinTypeRows, EveryRowWhole) {
  // clang-format off
  constexpr WaveEndRow kNoAreaEnd{.wavesNeeded = 0, .kinds = {0, 0, 0, 0}, .kindCount = 0, .moreFrom = 0, .more = {0, 0}, .address = 0};
  const ThinStageRow rows[] = {
      // Type 35: cleared by the centre at 4096.0 or by area 5 without marks, then 45, 35 and 30 on
      // every tick of phase 1.
      {.type = 35, .table = 0x8233A010, .construct = 0x825B25F8, .deletingDestructor = 0x825B26A0, .checkStageClear = 0x825B2700,
       .advanceEvents = 0x825B27A0, .wallRight = 0, .clearCentre = 0x10000000,
       .areaEnd = {.wavesNeeded = 5, .kinds = {0, 0, 0, 0}, .kindCount = 0, .moreFrom = 0, .more = {0, 0}, .address = 0},
       .endsOnLeaving = false, .clearedKinds = {45, 35, 30}, .clearedCount = 3},
      {.type = 38, .table = 0x8233C4A0, .construct = 0x825B4C50, .deletingDestructor = 0x825B4D10, .checkStageClear = 0,
       .advanceEvents = 0, .wallRight = 0x04800000, .clearCentre = 0, .areaEnd = kNoAreaEnd, .endsOnLeaving = false,
       .clearedKinds = {0, 0, 0}, .clearedCount = 0},
      // Types 39 and 47: an event method with nothing to mark in phase 1.
      {.type = 39, .table = 0x8233C7A8, .construct = 0x825B4D70, .deletingDestructor = 0x825B4DE8, .checkStageClear = 0x825B4E48,
       .advanceEvents = 0x825B4EF8, .wallRight = 0, .clearCentre = 0,
       .areaEnd = {.wavesNeeded = 4, .kinds = {23, 46, 0, 0}, .kindCount = 2, .moreFrom = 0, .more = {0, 0}, .address = 0},
       .endsOnLeaving = true, .clearedKinds = {0, 0, 0}, .clearedCount = 0},
      {.type = 41, .table = 0x8233CBF8, .construct = 0x825B6718, .deletingDestructor = 0x825B67C8, .checkStageClear = 0,
       .advanceEvents = 0, .wallRight = 0x04800000, .clearCentre = 0, .areaEnd = kNoAreaEnd, .endsOnLeaving = false,
       .clearedKinds = {0, 0, 0}, .clearedCount = 0},
      {.type = 42, .table = 0x8233CF00, .construct = 0x825B6828, .deletingDestructor = 0x825B68B0, .checkStageClear = 0,
       .advanceEvents = 0, .wallRight = 0, .clearCentre = 0, .areaEnd = kNoAreaEnd, .endsOnLeaving = false,
       .clearedKinds = {0, 0, 0}, .clearedCount = 0},
      {.type = 47, .table = 0x8233D410, .construct = 0x825B9538, .deletingDestructor = 0x825B95C0, .checkStageClear = 0x825B9620,
       .advanceEvents = 0x825B96D0, .wallRight = 0, .clearCentre = 0,
       .areaEnd = {.wavesNeeded = 3, .kinds = {45, 35, 0, 0}, .kindCount = 2, .moreFrom = 0, .more = {0, 0}, .address = 0},
       .endsOnLeaving = true, .clearedKinds = {0, 0, 0}, .clearedCount = 0},
      {.type = 49, .table = 0x8233DFB8, .construct = 0x825BA948, .deletingDestructor = 0x825BA9C0, .checkStageClear = 0,
       .advanceEvents = 0, .wallRight = 0, .clearCentre = 0, .areaEnd = kNoAreaEnd, .endsOnLeaving = false,
       .clearedKinds = {0, 0, 0}, .clearedCount = 0}};
  // clang-format on
  ExpectStageRowsWhole(kThinStageRows, rows);
  // Each class at its type's row; 42 and 44 are one class.
  EXPECT_EQ(StageType35::kThinRow, 0u);
  EXPECT_EQ(StageType38::kThinRow, 1u);
  EXPECT_EQ(StageType39::kThinRow, 2u);
  EXPECT_EQ(StageType41::kThinRow, 3u);
  EXPECT_EQ(StageType42And44::kThinRow, 4u);
  EXPECT_EQ(StageType47::kThinRow, 5u);
  EXPECT_EQ(StageType49::kThinRow, 6u);
}

// The family is entered once: every constructor and destructor, and a check and an event method
// only where the class has one.
TEST(ThinTypeRows, TheFamilyEntersEachPlacedRoutineOnce) {
  ASSERT_EQ(kThinStageEntries.size(), 7u + 7u + 3u + 3u);
  for (const rex::GuestFunctionRecord& e : kThinStageEntries) {
    EXPECT_NE(e.guest, 0u);
    EXPECT_EQ(std::count_if(kThinStageEntries.begin(), kThinStageEntries.end(),
                            [&](const rex::GuestFunctionRecord& o) { return o.guest == e.guest; }),
              1);
  }
}

}  // namespace
}  // namespace qf::test
