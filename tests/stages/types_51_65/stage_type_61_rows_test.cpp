// Stage type 61's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "stages/types_51_65/stage_type_61.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type61Rows, EveryRowWhole) {
  // clang-format off
  // Neither task sets the window. Event 1: slot 0 and the five principals, then slot 8 (role 255)
  // into result word 6; event 2: no slot of its own.
  const auto watched1 = WithPrincipals({{-1, 8, 255, 6}});
  const EventTaskRow<StageType61Task1> task1[] = {
      {.construct = 0x825C61F0, .run = 0x825C6F28, .table = 0x823402F4, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched1, .step = StageType61Task1::Step, .upkeep = nullptr}};
  const auto watched2 = WithPrincipals({});
  const EventTaskRow<StageType61Task2> task2[] = {
      {.construct = 0x825C6258, .run = 0x825C6DF8, .table = 0x82340300, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched2, .step = StageType61Task2::Step, .upkeep = nullptr}};
  // Event 1 ends 96 frames after slot 8 is empty; event 2 alone writes the stage result, so
  // without memory it is tried again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType61Task1::Construct, .wait = StageType61::CountEmptyFrames,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C65F8},
      {.event = 2, .size = 72, .construct = StageType61Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C63F8}};
  const EventPhaseRow phases[] = {{0, StageType61::FinishWaves}, {1, StageType61::SpawnEventTask1}, {2, StageType61::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825C6110, .deletingDestructor = 0x825C62D8, .advanceEvents = 0x825C7068, .dispatch = 0, .table = 0x82340278,
       .depthMax = 300, .phases = phases}};
  // The second getter answers the word at its address (the wave table's count).
  const DataGetterRow getters[] = {
      {0x825C6158, GetterAnswer::kConstant, 61},        {0x825C6160, GetterAnswer::kAddress, 0x829236C0},
      {0x825C6170, GetterAnswer::kWordAt, 0x82340414},  {0x825C6180, GetterAnswer::kAddress, 0x82340580},
      {0x825C6190, GetterAnswer::kAddress, 0x82340588}, {0x825C61A0, GetterAnswer::kAddress, 0x82340598},
      {0x825C61B0, GetterAnswer::kAddress, 0x823405B0}, {0x825C61C0, GetterAnswer::kAddress, 0x823405C8},
      {0x825C61D0, GetterAnswer::kAddress, 0x82340E80}, {0x825C61E0, GetterAnswer::kAddress, 0x8292369C}};
  // clang-format on
  ExpectStageRowsWhole(StageType61Task1::kRow, task1);
  ExpectStageRowsWhole(StageType61Task2::kRow, task2);
  ExpectStageRowsWhole(StageType61::kSpawners, spawners);
  EXPECT_EQ(StageType61::FinishWavesAddress, 0x825C6338u);
  ExpectStageRowsWhole(StageType61::kRow, stage);
  // The slot command interpreter, commands 2 to 10.
  ExpectInterpreterRow(std::array{StageType61::kInterpreter}, StageType61::kCommands, 0x825C66E0,
                       9);
  ExpectStageRowsWhole(kStageType61Getters, getters);
}

}  // namespace
}  // namespace qf::test
