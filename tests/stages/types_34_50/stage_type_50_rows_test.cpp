// Stage type 50's rows compared whole: both tasks with their watched slots and event 1's window,
// the spawners, the class row with its phases and the getters.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_34_50/stage_type_50.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type50Rows, EveryRowWhole) {
  // Event 1: slot 0 and the five principals, then slots 7 to 12 (role 255) into result words 6 to
  // 11. Event 2: the same, then slot 9 into result word 6.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6},
                                        {-1, 8, 255, 7},
                                        {-1, 9, 255, 8},
                                        {-1, 10, 255, 9},
                                        {-1, 11, 255, 10},
                                        {-1, 12, 255, 11}});
  const auto watched2 = WithPrincipals({{-1, 9, 255, 6}});
  // clang-format off
  const EventTaskRow<StageType50Task1> task1[] = {
      {.construct = 0x825BAA78, .run = 0x825BD208, .table = 0x8233E3BC, .reset = 1, .capture = true, .clear = true,
       .view = StageType50Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType50Task1::Step, .upkeep = nullptr}};
  // Event 1's window: snapped to 128.0 with no half-width, the play range 0 .. 28672.0, the height
  // (its -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x00800000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  const EventTaskRow<StageType50Task2> task2[] = {
      {.construct = 0x825BAB20, .run = 0x825BD008, .table = 0x8233E3C8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched2, .step = StageType50Task2::Step, .upkeep = nullptr}};
  // Event 1 sets the stage mark on entry, then waits for slots 8 to 31 to empty and picks the route.
  // Event 2 never moves the phase on, and its task alone writes the stage result, so a failed
  // allocation is tried again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 96, .construct = StageType50Task1::Construct, .wait = WaitForNoEnemies, .everyCall = nullptr,
       .enter = StageType50::MarkEvent1, .next = StageType50::AfterEvent1, .nextPhase = -1, .address = 0x825BAC00},
      {.event = 2, .size = 76, .construct = StageType50Task2::Construct, .wait = WaitForever, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825BAD30}};
  const EventPhaseRow phases[] = {{0, StageType50::SpawnEventTask1}, {1, StageType50::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825BAA20, .deletingDestructor = 0x825BABA0, .advanceEvents = 0x825BD148, .dispatch = 0, .table = 0x8233E340,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {{0x825BAA60, GetterAnswer::kConstant, 50}, {0x825BAA68, GetterAnswer::kAddress, 0x8233E3F0}};
  // clang-format on
  ExpectStageRowsWhole(StageType50Task1::kRow, task1);
  ASSERT_NE(StageType50Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType50Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType50Task2::kRow, task2);
  ExpectStageRowsWhole(StageType50::kSpawners, spawners);
  ExpectStageRowsWhole(StageType50::kRow, stage);
  ExpectStageRowsWhole(kStageType50Getters, getters);
}

}  // namespace
}  // namespace qf::test
