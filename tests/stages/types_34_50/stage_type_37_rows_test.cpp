// Stage type 37's rows compared whole: the scene's task with its watched slots, the class row with
// its phase and the getters.
#include <gtest/gtest.h>

#include "stages/types_34_50/stage_type_37.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type37Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 7 before slot 8 (role 255) into result words 6 and 7.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  // clang-format off
  // The task builds itself (its window, the play range and the fighters faded out), so its row
  // names no constructor and no table.
  const EventTaskRow<StageType37Task1> task1[] = {
      {.construct = 0, .run = 0x825B4A48, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType37Task1::Step, .upkeep = nullptr}};
  // The spawner (with the stage mark) is a routine of its own.
  const EventPhaseRow phases[] = {{0, StageType37::SpawnEventTask1}};
  const StageTypeRow stage[] = {
      {.construct = 0x825B3840, .deletingDestructor = 0x825B38C8, .advanceEvents = 0x825B4BA0, .dispatch = 0, .table = 0x8233C3E0,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825B3880, GetterAnswer::kConstant, 37},        {0x825B3888, GetterAnswer::kAddress, 0x8233B560},
      {0x825B3898, GetterAnswer::kAddress, 0x82922CF4}, {0x825B38A8, GetterAnswer::kAddress, 0x8233C47C},
      {0x825B38B8, GetterAnswer::kAddress, 0x8233C3C8}};
  // clang-format on
  ExpectStageRowsWhole(StageType37Task1::kRow, task1);
  ExpectStageRowsWhole(StageType37::kRow, stage);
  ExpectStageRowsWhole(kStageType37Getters, getters);
}

}  // namespace
}  // namespace qf::test
