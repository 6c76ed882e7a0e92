// Stage type 34's rows compared whole: both tasks with their watched slots and event 1's window,
// the spawners, the class row with its phases, the finished tests and the getters.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_34_50/stage_type_34.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type34Rows, EveryRowWhole) {
  // Event 1: slot 0 and the five principals, slots 7, 8, 11, 12 and 13 (role 255) into result
  // words 6 to 10, then slots 9 and 10 with their answers dropped. Event 2 watches no slot of its
  // own.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6},
                                        {-1, 8, 255, 7},
                                        {-1, 11, 255, 8},
                                        {-1, 12, 255, 9},
                                        {-1, 13, 255, 10},
                                        {-1, 9, 255, -1},
                                        {-1, 10, 255, -1}});
  const auto watched2 = WithPrincipals({});
  // clang-format off
  const EventTaskRow<StageType34Task1> task1[] = {
      {.construct = 0x825B0000, .run = 0x825B2448, .table = 0x82339A84, .reset = 1, .capture = true, .clear = true,
       .view = StageType34Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType34Task1::Step, .upkeep = nullptr}};
  // Event 1's window: snapped to 128.0 with no half-width, the play range 0 .. 28672.0, the height
  // (its -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x00800000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  const EventTaskRow<StageType34Task2> task2[] = {
      {.construct = 0x825B00A8, .run = 0x825B2258, .table = 0x82339A90, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched2, .step = StageType34Task2::Step, .upkeep = nullptr}};
  // Event 2's task alone writes variant 46's stage result, so a failed allocation is tried again.
  // Event 1 sets the stage mark on entry, then waits for slots 8 to 31 to empty and picks the route.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 72, .construct = StageType34Task2::Construct, .wait = nullptr, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825B02C0},
      {.event = 1, .size = 92, .construct = StageType34Task1::Construct, .wait = WaitForNoEnemies, .everyCall = nullptr,
       .enter = StageType34::MarkEvent1, .next = StageType34::AfterEvent1, .nextPhase = -1, .address = 0x825B0188}};
  const EventPhaseRow phases[] = {{0, StageType34::SpawnEventTask1}, {1, StageType34::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825AFF98, .deletingDestructor = 0x825B0128, .advanceEvents = 0x825B2388, .dispatch = 0, .table = 0x82339A08,
       .depthMax = -1, .phases = phases}};
  // Event 1's task is finished in state 29; type 50's event 1 in state 28.
  const FinishedTestRow finished[] = {{0x825B0110, 29}, {0x825BAB88, 28}};
  const DataGetterRow getters[] = {
      {0x825AFFD8, GetterAnswer::kConstant, 34}, {0x825AFFE0, GetterAnswer::kAddress, 0x82922BAC},
      {0x825AFFF0, GetterAnswer::kAddress, 0x82339B2C}};
  // clang-format on
  ExpectStageRowsWhole(StageType34Task1::kRow, task1);
  ASSERT_NE(StageType34Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType34Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType34Task2::kRow, task2);
  ExpectStageRowsWhole(StageType34::kSpawners, spawners);
  ExpectStageRowsWhole(StageType34::kRow, stage);
  ExpectFinishedTests(finished);
  ExpectStageRowsWhole(kStageType34Getters, getters);
}

}  // namespace
}  // namespace qf::test
