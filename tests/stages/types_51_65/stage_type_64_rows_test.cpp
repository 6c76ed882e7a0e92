// Stage type 64's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "stages/types_51_65/stage_type_64.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type64Rows, EveryRowWhole) {
  // clang-format off
  // Slot 0 and the five principals, then slots 7 and 8 (role 255) into result words 6 and 7. The
  // task is made by a constructor of its own (the window on 496.0, the party's colour factor 0.0).
  const auto watched = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  const EventTaskRow<StageType64Task1> task1[] = {
      {.construct = 0, .run = 0x825CD0B0, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched, .step = StageType64Task1::Step, .upkeep = nullptr}};
  // No end test: phase 1 once the task is gone (it never is). The task alone ends the stage:
  // without memory it is tried again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 80, .construct = StageType64Task1::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825CCFF8}};
  const EventPhaseRow phases[] = {{0, StageType64::SpawnEventTask1}};
  // The constructor writes no depth.
  const StageTypeRow stage[] = {
      {.construct = 0x825CB188, .deletingDestructor = 0x825CB220, .advanceEvents = 0x825CD208, .dispatch = 0, .table = 0x82341118,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825CB1C8, GetterAnswer::kConstant, 64},        {0x825CB1D0, GetterAnswer::kAddress, 0x82337C60},
      {0x825CB1E0, GetterAnswer::kAddress, 0x82337C78}, {0x825CB1F0, GetterAnswer::kAddress, 0x82337C90},
      {0x825CB200, GetterAnswer::kAddress, 0x823411B4}, {0x825CB210, GetterAnswer::kAddress, 0x829228CC}};
  // clang-format on
  ExpectStageRowsWhole(StageType64Task1::kRow, task1);
  EXPECT_EQ(StageType64Task1::ConstructAddress, 0x825CBCA8u);
  ExpectStageRowsWhole(StageType64::kSpawners, spawners);
  ExpectStageRowsWhole(StageType64::kRow, stage);
  // The slot command interpreter, commands 2 to 26.
  ExpectInterpreterRow(std::array{StageType64::kInterpreter}, StageType64::kCommands, 0x825CB280,
                       25);
  ExpectStageRowsWhole(kStageType64Getters, getters);
}

}  // namespace
}  // namespace qf::test
