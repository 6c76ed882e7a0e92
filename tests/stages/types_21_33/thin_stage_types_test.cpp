// Stage types 22, 32 and 33 (the stages without events): their getters and stage types against the
// addresses and answers listed for them, construction over a used block with the play area's
// wall, and the waits that end them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_21_33/stage_type_22.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_21_33/stage_type_33.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

// Written out by hand from the classes' image tables, apart from the code's rows. The stage type of
// 22 and 32 is answered by routines of other classes that the image's tables hold.
const std::vector<ListedStageType> kListed = {
    {22,
     0x825A2AD0,
     0x825A2BC8,
     0x82334078,
     0x82572250,
     0x0F800000,
     {{0x825A2B28, 0x82922448, false},
      {0x825A2B38, 0x82334538, true},
      {0x825A2B48, 0x8233453C, false},
      {0x825A2B58, 0x82334544, false},
      {0x825A2B68, 0x82334554, false},
      {0x825A2B78, 0x8233456C, false},
      {0x825A2B88, 0x8292243C, false},
      {0x825A2B98, 0x82922488, false},
      {0x825A2BA8, 0x82334588, false},
      {0x825A2BB8, 0x823348D0, false}}},
    {32,
     0x825AFAA8,
     0x825AFB50,
     0x823384E8,
     0x82540A18,
     0x04800000,
     {{0x825AFB00, 0x82922A48, false},
      {0x825AFB10, 0x82338684, true},
      {0x825AFB20, 0x823387F8, false},
      {0x825AFB30, 0x82338800, false},
      {0x825AFB40, 0x8233883C, false}}},
    {33,
     0x825AFD00,
     0x825AFDD8,
     0x82338A98,
     0x825AFD40,
     0,
     {{0x825AFD48, 0x82922AF4, false},
      {0x825AFD58, 0x82338BFC, true},
      {0x825AFD68, 0x82338D70, false},
      {0x825AFD78, 0x82338D78, false},
      {0x825AFD88, 0x82338D88, false},
      {0x825AFD98, 0x82338DA0, false},
      {0x825AFDA8, 0x82922B30, false},
      {0x825AFDB8, 0x82338DB4, false},
      {0x825AFDC8, 0x82339448, false}}},
};

class ThinTypesTest : public ThinStageTest {
 protected:
  ThinTypesTest() : ThinStageTest({31, 23, 46, 45, 30, 39, 40, 41, 42, 43}) {}
};

TEST_F(ThinTypesTest, EveryGetterAndStageTypeAnswersItsListedValueThroughItsEntry) {
  ExpectListedAnswers(kListed);
}

TEST_F(ThinTypesTest, CreateStageBuildsEachTypeOverAUsedBlockWithItsWallAndItsDestructorFreesIt) {
  ExpectEachCreatedWithItsWall(kListed);
}

TEST_F(ThinTypesTest, Types32And33EndAtArea3OnceTheLastFighterOfSlots8To31IsGone) {
  const struct {
    uint32_t type;
    GuestAddr table, advance;
    std::vector<int32_t> kinds;
  } cases[] = {
      {32, StageType32::kVTable, StageType32::AdvanceEventsAddress, {31}},
      {33, StageType33::kVTable, StageType33::AdvanceEventsAddress, {23, 46}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Make(c.table, c.advance);
    AreaAt(2);
    Ticks(3);
    EXPECT_EQ((std::tuple{Phase(), Marks()}), (std::tuple{int16_t(0), 0u}));
    AreaAt(3);
    Put(31);
    Ticks(2);
    EXPECT_EQ((std::tuple{Phase(), Marks(), State().scriptByte945}),
              (std::tuple{int16_t(0), 0u, int8_t(0)}));
    PlaceInSlot(31, 0);
    Put(7);  // below slot 8: does not count
    Tick();
    EXPECT_EQ((std::tuple{Phase(), Marks(), State().scriptByte945}),
              (std::tuple{int16_t(1), MarksOf(c.kinds), int8_t(-1)}));
    // Phase 1 does nothing more.
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    Ticks(2);
    EXPECT_EQ((std::tuple{Marks(), State().scriptByte945}), (std::tuple{0u, int8_t(0)}));
    PlaceInSlot(7, 0);
  }
}

TEST_F(ThinTypesTest, WithoutItsScriptTaskAThinStageWaitsInPhase0) {
  Make(StageType32::kVTable, StageType32::AdvanceEventsAddress);
  S().scriptTask = 0;
  Ticks(3);
  EXPECT_EQ((std::tuple{Phase(), Marks()}), (std::tuple{int16_t(0), 0u}));
}

TEST_F(ThinTypesTest, Type22EndsAtTheCentreWithoutKind45OrAtArea4WithIt) {
  const std::vector<int32_t> cleared{30, 39, 40, 41, 42, 43};
  std::vector<int32_t> withArea = cleared;
  withArea.push_back(45);
  const struct {
    const char* name;
    int32_t centre, area;
    bool fighter;
    int16_t phase;
    std::vector<int32_t> kinds;
  } cases[] = {
      // At 3744.0 exactly: cleared whatever the areas and the fighters, without kind 45.
      {"centre", 0x0EA00000, 0, true, 1, cleared},
      {"short of the centre at area 3", 0x0E9FFFFF, 3, false, 0, {}},
      {"area 4, a fighter left", 0x0E9FFFFF, 4, true, 0, {}},
      {"area 4, the field clear", 0x0E9FFFFF, 4, false, 1, withArea},
      {"a negative centre is short of it", int32_t(0x80000000), 4, false, 1, withArea},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(StageType22::kVTable, StageType22::AdvanceEventsAddress);
    View().centreX = c.centre;
    AreaAt(c.area);
    if (c.fighter) Put(20);
    Tick();
    EXPECT_EQ((std::tuple{Phase(), Marks()}), (std::tuple{c.phase, MarksOf(c.kinds)}));
    EXPECT_EQ(State().scriptByte945, c.phase == 1 ? -1 : 0);
    PlaceInSlot(20, 0);
  }
}

TEST_F(ThinTypesTest, Type22MarksItsKindsAndEndsTheStageOnEveryTickOfPhase1) {
  Make(StageType22::kVTable, StageType22::AdvanceEventsAddress);
  InPhase(1);
  for (int tick = 0; tick < 3; ++tick) {
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    Tick();
    EXPECT_EQ((std::tuple{Marks(), State().scriptByte945}),
              (std::tuple{MarksOf({30, 39, 40, 41, 42, 43}), int8_t(-1)}));
  }
  // Phase 2 and beyond: nothing.
  InPhase(2);
  ProgressDataView(g()).kindBits[0] = 0;
  State().scriptByte945 = 0;
  Tick();
  EXPECT_EQ((std::tuple{Marks(), State().scriptByte945}), (std::tuple{0u, int8_t(0)}));
}

// --- The rows, whole -----------------------------------------------------------------------------

// The getters are called through their entries against the listed answers above; here the class
// rows with their phases and the ends of the waits.
TEST(ThinTypeRows, EveryRowWhole) {
  // clang-format off
  // Types 22 and 32 build through constructors of their own (the wall), so their rows name none.
  const EventPhaseRow phases22[] = {{0, StageType22::CheckStageClear}, {1, StageType22::MarkCleared}};
  const StageTypeRow stage22[] = {
      {.construct = 0, .deletingDestructor = 0x825A2BC8, .advanceEvents = 0x825A2CD0, .dispatch = 0, .table = 0x82334078,
       .depthMax = -1, .phases = phases22}};
  const EventPhaseRow phases32[] = {{0, StageType32::CheckStageClear}};
  const StageTypeRow stage32[] = {
      {.construct = 0, .deletingDestructor = 0x825AFB50, .advanceEvents = 0x825AFC50, .dispatch = 0, .table = 0x823384E8,
       .depthMax = -1, .phases = phases32}};
  const WaveEndRow end32[] = {{.wavesNeeded = 3, .kinds = {31, 0, 0, 0}, .kindCount = 1, .moreFrom = 0, .more = {0, 0}, .address = 0x825AFBB0}};
  const EventPhaseRow phases33[] = {{0, StageType33::CheckStageClear}};
  const StageTypeRow stage33[] = {
      {.construct = 0x825AFD00, .deletingDestructor = 0x825AFDD8, .advanceEvents = 0x825AFEE8, .dispatch = 0, .table = 0x82338A98,
       .depthMax = -1, .phases = phases33}};
  const WaveEndRow end33[] = {{.wavesNeeded = 3, .kinds = {23, 46, 0, 0}, .kindCount = 2, .moreFrom = 0, .more = {0, 0}, .address = 0x825AFE38}};
  // clang-format on
  ExpectStageRowsWhole(StageType22::kRow, stage22);
  ExpectStageRowsWhole(StageType32::kRow, stage32);
  ExpectStageRowsWhole(StageType32::kWaveEnd, end32);
  ExpectStageRowsWhole(StageType33::kRow, stage33);
  ExpectStageRowsWhole(StageType33::kWaveEnd, end33);
}

}  // namespace
}  // namespace qf::test
