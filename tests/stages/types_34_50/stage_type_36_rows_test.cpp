// Stage type 36's rows compared whole: the scene's task with its watched slots, the spawner, the
// class row with its phase and the getters.
#include <gtest/gtest.h>

#include "stages/types_34_50/stage_type_36.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type36Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 8 before slot 7 (role 255) into result words 6 and 7.
  const auto watched = WithPrincipals({{-1, 8, 255, 6}, {-1, 7, 255, 7}});
  // clang-format off
  // The task builds itself (its window snapped on 768.0 and the play range), so its row names no
  // constructor and no table.
  const EventTaskRow<StageType36Task1> task1[] = {
      {.construct = 0, .run = 0x825B3638, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType36Task1::Step, .upkeep = nullptr}};
  // The task alone writes the stage result, so a failed allocation is tried again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 80, .construct = StageType36Task1::Construct, .wait = nullptr, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825B29F0}};
  const EventPhaseRow phases[] = {{0, StageType36::SpawnEventTask1}};
  const StageTypeRow stage[] = {
      {.construct = 0x825B2878, .deletingDestructor = 0x825B2990, .advanceEvents = 0x825B3790, .dispatch = 0, .table = 0x8233B490,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825B28B8, GetterAnswer::kAddress, 0x8233B578}, {0x825B28C8, GetterAnswer::kAddress, 0x8233B590},
      {0x825B28D8, GetterAnswer::kAddress, 0x8233B5A0}};
  // clang-format on
  ExpectStageRowsWhole(StageType36Task1::kRow, task1);
  ExpectStageRowsWhole(StageType36::kSpawners, spawners);
  ExpectStageRowsWhole(StageType36::kRow, stage);
  ExpectStageRowsWhole(kStageType36Getters, getters);
}

}  // namespace
}  // namespace qf::test
