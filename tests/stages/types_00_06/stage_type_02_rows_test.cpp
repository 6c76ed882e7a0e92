// Stage type 2's rows compared whole: every field written out, the defaulted ones too.
#include <gtest/gtest.h>

#include <tuple>

#include "stages/types_00_06/stage_type_02.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type02Rows, EveryRowWhole) {
  // Event 1: the five principals into words 0 to 4, then slot 8 and slot 7 (role 255) into 5 and 6.
  const WatchedSlot watched1[] = {{0, 0, 1, 0}, {1, 0, 2, 1},    {2, 0, 3, 2},   {3, 0, 4, 3},
                                  {4, 0, 5, 4}, {-1, 8, 255, 5}, {-1, 7, 255, 6}};
  // Event 2: slot 0 (role 0) into word 0, the principals into 1 to 5, slot 7 (role 255) into 6.
  const WatchedSlot watched2[] = {{-1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 2, 2},   {2, 0, 3, 3},
                                  {3, 0, 4, 4},  {4, 0, 5, 5}, {-1, 7, 255, 6}};
  // clang-format off
  // Neither constructor is a row's: event 1's is written out in its spawner, event 2's takes the
  // cue slot and the scroll participants in a routine of its own.
  const EventTaskRow<StageType02Task1> task1[] = {
      {.construct = 0, .run = 0x82574D38, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched1, .step = StageType02Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType02Task2> task2[] = {
      {.construct = 0, .run = 0x82574E78, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched2, .step = StageType02Task2::Step, .upkeep = nullptr}};
  const EventPhaseRow phases[] = {{0, StageType02::SpawnEventTask1}, {1, StageType02::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x82572210, .deletingDestructor = 0x82572370, .advanceEvents = 0x82574FB8, .dispatch = 0, .table = 0x823288E0,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x82572250, GetterAnswer::kConstant, 22},        {0x82572258, GetterAnswer::kAddress, 0x823289C8},
      {0x82572268, GetterAnswer::kAddress, 0x823289D0}, {0x82572278, GetterAnswer::kAddress, 0x823289E0},
      {0x82572288, GetterAnswer::kAddress, 0x823289F8}, {0x82572298, GetterAnswer::kAddress, 0x82921908},
      {0x825722A8, GetterAnswer::kAddress, 0x82921914}, {0x825722B8, GetterAnswer::kAddress, 0x82328A0C},
      {0x825722C8, GetterAnswer::kAddress, 0x82328D70}};
  // clang-format on
  ExpectStageRowsWhole(StageType02Task1::kRow, task1);
  ExpectStageRowsWhole(StageType02Task2::kRow, task2);
  ExpectStageRowsWhole(StageType02::kRow, stage);
  ExpectStageRowsWhole(kStageType02Getters, getters);
  // Event 2's finished test: state 17, at its own address.
  const FinishedTestRow& finished = kFinishedTests[kFinishedTestIndex<17>];
  EXPECT_EQ(std::tuple(finished.address, int(finished.step)), std::tuple(0x82572358u, 17));
}

}  // namespace
}  // namespace qf::test
