// Stage type 60's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "stages/types_51_65/stage_type_60.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type60Rows, EveryRowWhole) {
  // clang-format off
  // Slot 0 and the five principals, then slots 7 to 13 (role 255) into result words 6 to 12.
  const auto watched = WithPrincipals({{-1, 7, 255, 6},   {-1, 8, 255, 7},   {-1, 9, 255, 8}, {-1, 10, 255, 9},
                                       {-1, 11, 255, 10}, {-1, 12, 255, 11}, {-1, 13, 255, 12}});
  // The task is made by a constructor of its own (the window on 1024.0, the next stage 65).
  const EventTaskRow<StageType60Task1> task1[] = {
      {.construct = 0, .run = 0x825C5F58, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched, .step = StageType60Task1::Step, .upkeep = nullptr}};
  // Cue 1054 on the entry frame; the task alone writes the stage result, so without memory it is
  // tried again; phase 1 once it is gone.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 100, .construct = StageType60Task1::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = StageType60::PlayEntryCue, .next = nullptr, .nextPhase = -1, .address = 0x825C4BF8}};
  const EventPhaseRow phases[] = {{0, StageType60::SpawnEventTask1}};
  // The constructor writes no depth.
  const StageTypeRow stage[] = {
      {.construct = 0x825C4A18, .deletingDestructor = 0x825C4B98, .advanceEvents = 0x825C5EA8, .dispatch = 0, .table = 0x823401B0,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825C4A58, GetterAnswer::kConstant, 60},        {0x825C4A60, GetterAnswer::kAddress, 0x8233DC48},
      {0x825C4A70, GetterAnswer::kAddress, 0x8233DC50}, {0x825C4A80, GetterAnswer::kAddress, 0x8233DC60},
      {0x825C4A90, GetterAnswer::kAddress, 0x8233DC78}, {0x825C4AA0, GetterAnswer::kAddress, 0x829230FC},
      {0x825C4AB0, GetterAnswer::kAddress, 0x82923108}, {0x825C4AC0, GetterAnswer::kAddress, 0x82340250},
      {0x825C4AD0, GetterAnswer::kAddress, 0x8233DFA0}};
  // clang-format on
  ExpectStageRowsWhole(StageType60Task1::kRow, task1);
  EXPECT_EQ(StageType60Task1::ConstructAddress, 0x825C4AE0u);
  ExpectStageRowsWhole(StageType60::kSpawners, spawners);
  ExpectStageRowsWhole(StageType60::kRow, stage);
  // The slot command interpreter, commands 2 to 15.
  ExpectInterpreterRow(std::array{StageType60::kInterpreter}, StageType60::kCommands, 0x825C4CC0,
                       14);
  ExpectStageRowsWhole(kStageType60Getters, getters);
}

}  // namespace
}  // namespace qf::test
