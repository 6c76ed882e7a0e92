// Stage types 51, 53, 55, 57 and 59 (the wave stages) and the classes of types 52, 54 and 58:
// their getters and finished tests against the addresses and answers listed for them,
// construction over a used block through CreateStage, and the wave stages' ends.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/create_stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_51_65/stage_type_51.h"
#include "stages/types_51_65/stage_type_52.h"
#include "stages/types_51_65/stage_type_53.h"
#include "stages/types_51_65/stage_type_55.h"
#include "stages/types_51_65/stage_type_57.h"
#include "stages/types_51_65/stage_type_59.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

struct ListedType {
  uint32_t type;
  GuestAddr constructor, destructor, table, typeGetter;
  std::vector<ListedGetter> getters;
};

// Written out by hand from the classes' image tables, apart from the code's rows.
const std::vector<ListedType> kListed = {
    {51,
     0x825BD3B0,
     0x825BD438,
     0x8233E418,
     0x825BD3F0,
     {{0x825BD3F8, 0x82923250, false},
      {0x825BD408, 0x8233E724, true},
      {0x825BD418, 0x82923290, false},
      {0x825BD428, 0x8233E808, false}}},
    {52,
     0x825BD498,
     0x825BD608,
     0x8233EF58,
     0x825BD4E0,
     {{0x825BD4E8, 0x8233F068, false},
      {0x825BD4F8, 0x8233F070, false},
      {0x825BD508, 0x8233F0A4, false},
      {0x825BD518, 0x82923300, false}}},
    {53,
     0x825BE1D0,
     0x825BE248,
     0x8233F0C8,
     0x825BE210,
     {{0x825BE218, 0x829233C4, false},
      {0x825BE228, 0x8233F154, true},
      {0x825BE238, 0x8233F490, false}}},
    {55,
     0x825C0740,
     0x825C07F8,
     0x8233F598,
     0x825C0780,
     {{0x825C0788, 0x82923474, false},
      {0x825C0798, 0x8233F624, true},
      {0x825C07A8, 0x8233A458, false},
      {0x825C07B8, 0x8233A488, false},
      {0x825C07C8, 0x82922C78, false},
      {0x825C07D8, 0x8233F894, false},
      {0x825C07E8, 0x8233B478, false}}},
    {57,
     0x825C30B8,
     0x825C31A0,
     0x8233F990,
     0x825C30F8,
     {{0x825C3100, 0x82923528, false},
      {0x825C3110, 0x8233FA1C, true},
      {0x825C3120, 0x8233E7C4, false},
      {0x825C3130, 0x8233E7CC, false},
      {0x825C3140, 0x8233E7DC, false},
      {0x825C3150, 0x8233E7F4, false},
      {0x825C3160, 0x82923244, false},
      {0x825C3170, 0x8233FD98, false},
      {0x825C3180, 0x8233EF40, false},
      {0x825C3190, 0x829CD2B8, false}}},
    {59,
     0x825C4748,
     0x825C4820,
     0x8233FE88,
     0x825C4788,
     {{0x825C4790, 0x829235E8, false},
      {0x825C47A0, 0x8233FF14, true},
      {0x825C47B0, 0x8233D6CC, false},
      {0x825C47C0, 0x8233D6D4, false},
      {0x825C47D0, 0x8233D6E4, false},
      {0x825C47E0, 0x8233D6FC, false},
      {0x825C47F0, 0x8292308C, false},
      {0x825C4800, 0x82340188, false},
      {0x825C4810, 0x8233DB60, false}}},
    {54, 0x825BE420, 0x825BE668, 0x8233F4B8, 0x825BE468, {{0x825BE470, 0x8233F574, false}}},
    // Type 58's type getter is the image's constant-58 routine.
    {58,
     0x825C3378,
     0x825C3568,
     0x8233FDC0,
     0x82481D68,
     {{0x825C33C0, 0x8233F080, false},
      {0x825C33D0, 0x8233F098, false},
      {0x825C33E0, 0x82923348, false},
      {0x825C33F0, 0x82923354, false},
      {0x825C3400, 0x8233FE64, false},
      {0x825C3410, 0x82923324, false}}},
};

class TypeRowsTest : public StageTypeTest {};

TEST_F(TypeRowsTest, EveryGetterAnswersItsListedAddressOrImageWordThroughItsEntry) {
  for (const ListedType& t : kListed) {
    SCOPED_TRACE(t.type);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), t.typeGetter), t.type);
    ExpectListedGetters(g(), image(), t.getters);
  }
}

TEST_F(TypeRowsTest, TheFinishedTestsOfThisRangeAnswerAtTheirOwnStep) {
  const struct {
    GuestAddr address;
    int16_t step;
  } listed[] = {
      {0x825C0BD0, 4}, {0x825C0BE8, 18}, {0x825C0C00, 7}, {0x825C62C0, 3}, {0x825CBDF8, 31}};
  const GuestAddr task = Alloc(sizeof(StageTask));
  for (const auto& l : listed) {
    SCOPED_TRACE(l.step);
    for (int16_t step : {int16_t(l.step - 1), l.step, int16_t(l.step + 1)}) {
      g().ref<StageTask>(task).step.current = step;
      EXPECT_EQ(rex::CallGuest<uint32_t>(g(), l.address, task), step == l.step ? 1u : 0u);
    }
  }
}

TEST_F(TypeRowsTest, CreateStageBuildsEachTypeOverAUsedBlockAndItsDestructorFreesIt) {
  for (const ListedType& t : kListed) {
    SCOPED_TRACE(t.type);
    View().depthMax = 7;
    ExpectCreatedOverUsedBlock(g(), t.type, kStageSize, t.table, t.destructor, [&](GuestAddr) {
      // Only the types with the kind-52 events set the view's depth word to 300.
      EXPECT_EQ(View().depthMax == 300, t.type == 52 || t.type == 54 || t.type == 58);
    });
  }
}

// The wave stages' ends: the kinds each marks, written out by hand.
struct WaveEnd {
  uint32_t type;
  GuestAddr table, advance;
  int32_t wavesNeeded;
  std::vector<int32_t> kinds;
};
const std::vector<WaveEnd> kWaveEnds = {
    {53, StageType53::kVTable, StageType53::AdvanceEventsAddress, 3, {35, 30, 25, 45}},
    {55, StageType55::kVTable, StageType55::AdvanceEventsAddress, 3, {21, 23, 44, 26}},
    {57, StageType57::kVTable, StageType57::AdvanceEventsAddress, 4, {35, 30, 25, 45}},
};

class WaveEndTest : public StageMarksTest {
 protected:
  WaveEndTest() : StageMarksTest({35, 30, 25, 45, 21, 23, 44, 26, 9}) {}
  void Make(GuestAddr table, GuestAddr advance) {
    MakeStage(table, {{GamePlayScene::kSlotEarlyUpdate, advance}});
    S().scriptTask = Alloc(sizeof(StageScriptTask));
  }
  void WaveAt(int32_t wave) { g().ref<StageScriptTask>(S().scriptTask).recordIndex = wave; }
};

TEST_F(WaveEndTest, EachTypeEndsOnceItsWavesAreDoneAndSlots8To31AreEmpty) {
  for (const WaveEnd& e : kWaveEnds) {
    SCOPED_TRACE(e.type);
    Make(e.table, e.advance);
    State().scriptByte945 = 0;
    ProgressDataView(g()).kindBits[0] = 0;
    // One wave short, with the field clear: still waiting.
    WaveAt(e.wavesNeeded - 1);
    Ticks(3);
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(Marks(), 0u);
    // Its waves done, one fighter left in slot 31: no marks, no result.
    WaveAt(e.wavesNeeded);
    Put(31);
    Ticks(2);
    EXPECT_EQ(Marks(), 0u);
    EXPECT_EQ(State().scriptByte945, 0);
    PlaceInSlot(31, 0);
    Put(7);  // below slot 8: does not count
    Tick();
    EXPECT_EQ(Marks(), MarksOf(e.kinds));
    EXPECT_EQ(State().scriptByte945, -1);
    EXPECT_EQ(Phase(), 1);
    EXPECT_EQ(State().stageEvent, 0);  // no event number is written
    // Once: phase 1 does nothing.
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    Ticks(3);
    EXPECT_EQ(Marks(), 0u);
    EXPECT_EQ(State().scriptByte945, 0);
    PlaceInSlot(7, 0);
  }
}

TEST_F(WaveEndTest, WithoutItsScriptTaskAWaveStageWaitsInPhase0) {
  Make(StageType53::kVTable, StageType53::AdvanceEventsAddress);
  S().scriptTask = 0;
  Ticks(3);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(WaveEndTest, Type59WaitsForTheCentreThenMarksTwoOrFourKindsInTheSameTick) {
  const struct {
    int32_t wave;
    std::vector<int32_t> kinds;
  } cases[] = {{2, {23, 44}}, {3, {23, 44, 26, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave);
    Make(StageType59::kVTable, StageType59::AdvanceEventsAddress);
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    WaveAt(c.wave);
    View().centreX = Fixed16(2304) - 1;  // just short of 2304.0
    Ticks(3);
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(Marks(), 0u);
    View().centreX = Fixed16(2304);
    Put(8);
    Tick();
    EXPECT_EQ(Phase(), 1);  // the field is not clear yet
    EXPECT_EQ(Marks(), 0u);
    PlaceInSlot(8, 0);
    Tick();
    EXPECT_EQ(Marks(), MarksOf(c.kinds));
    EXPECT_EQ(State().scriptByte945, -1);
    EXPECT_EQ(Phase(), 2);
  }
  // A negative centre is read signed: below 2304.0.
  Make(StageType59::kVTable, StageType59::AdvanceEventsAddress);
  View().centreX = int32_t(0x90000000);
  Tick();
  EXPECT_EQ(Phase(), 0);
}

// --- The rows, whole -----------------------------------------------------------------------------

// The getters are called through their entries against the listed answers above; here the class
// rows with their phases and the wave ends.
TEST(WaveTypeRows, EveryRowWhole) {
  // clang-format off
  // Type 51 has no event method of its own.
  const StageTypeRow stage51[] = {
      {.construct = 0x825BD3B0, .deletingDestructor = 0x825BD438, .advanceEvents = 0, .dispatch = 0, .table = 0x8233E418,
       .depthMax = -1, .phases = {}}};
  const EventPhaseRow phases53[] = {{0, StageType53::FinishWaves}};
  const StageTypeRow stage53[] = {
      {.construct = 0x825BE1D0, .deletingDestructor = 0x825BE248, .advanceEvents = 0x825BE370, .dispatch = 0, .table = 0x8233F0C8,
       .depthMax = -1, .phases = phases53}};
  const WaveEndRow end53[] = {{.wavesNeeded = 3, .kinds = {35, 30, 25, 45}, .kindCount = 4, .moreFrom = 0, .more = {0, 0}, .address = 0x825BE2A8}};
  const EventPhaseRow phases55[] = {{0, StageType55::FinishWaves}};
  const StageTypeRow stage55[] = {
      {.construct = 0x825C0740, .deletingDestructor = 0x825C07F8, .advanceEvents = 0x825C0920, .dispatch = 0, .table = 0x8233F598,
       .depthMax = -1, .phases = phases55}};
  const WaveEndRow end55[] = {{.wavesNeeded = 3, .kinds = {21, 23, 44, 26}, .kindCount = 4, .moreFrom = 0, .more = {0, 0}, .address = 0x825C0858}};
  const EventPhaseRow phases57[] = {{0, StageType57::FinishWaves}};
  const StageTypeRow stage57[] = {
      {.construct = 0x825C30B8, .deletingDestructor = 0x825C31A0, .advanceEvents = 0x825C32C8, .dispatch = 0, .table = 0x8233F990,
       .depthMax = -1, .phases = phases57}};
  const WaveEndRow end57[] = {{.wavesNeeded = 4, .kinds = {35, 30, 25, 45}, .kindCount = 4, .moreFrom = 0, .more = {0, 0}, .address = 0x825C3200}};
  // Type 59: the centre first, then the wave end, which waits on no wave count and marks two more
  // kinds from the third wave on.
  const EventPhaseRow phases59[] = {{0, StageType59::WaitForCentre}, {1, StageType59::FinishWaves}};
  const StageTypeRow stage59[] = {
      {.construct = 0x825C4748, .deletingDestructor = 0x825C4820, .advanceEvents = 0x825C4948, .dispatch = 0, .table = 0x8233FE88,
       .depthMax = -1, .phases = phases59}};
  const WaveEndRow end59[] = {{.wavesNeeded = 0, .kinds = {23, 44, 0, 0}, .kindCount = 2, .moreFrom = 3, .more = {26, 9}, .address = 0x825C4880}};
  // clang-format on
  ExpectStageRowsWhole(StageType51::kRow, stage51);
  ExpectStageRowsWhole(StageType53::kRow, stage53);
  ExpectStageRowsWhole(StageType53::kWaveEnd, end53);
  ExpectStageRowsWhole(StageType55::kRow, stage55);
  ExpectStageRowsWhole(StageType55::kWaveEnd, end55);
  ExpectStageRowsWhole(StageType57::kRow, stage57);
  ExpectStageRowsWhole(StageType57::kWaveEnd, end57);
  ExpectStageRowsWhole(StageType59::kRow, stage59);
  ExpectStageRowsWhole(StageType59::kWaveEnd, end59);
}

}  // namespace
}  // namespace qf::test
