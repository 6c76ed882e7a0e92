// Stage type 63's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include <tuple>

#include "stages/types_51_65/stage_type_63.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type63Rows, EveryRowWhole) {
  // clang-format off
  // Events 1 and 2: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched7 = WithPrincipals({{-1, 7, 255, 6}});
  // Event 1 is made by a constructor of its own (the window on 1280.0, the party made invisible).
  const EventTaskRow<StageType63Task1> task1[] = {
      {.construct = 0, .run = 0x825CAE30, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched7, .step = StageType63Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType63Task2> task2[] = {
      {.construct = 0x825C9000, .run = 0x825CAF70, .table = 0x82341064, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 128, .watched = watched7, .step = StageType63Task2::Step, .upkeep = nullptr}};
  // Event 3: no slot of its own.
  const auto watched3 = WithPrincipals({});
  const EventTaskRow<StageType63Task3> task3[] = {
      {.construct = 0x825C9078, .run = 0x825CABD0, .table = 0x82341070, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched3, .step = StageType63Task3::Step, .upkeep = nullptr}};
  // Event 1 clears the second layer's word on entry and ends once the opponent is worn down and
  // the preload files are ready; event 2 blends the colours back once slot 7 is empty; event 3
  // queues award 6 and, as it alone writes the stage result, is tried again without memory.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType63Task1::Construct, .wait = StageType63::WornDownThenFiles,
       .everyCall = nullptr, .enter = StageType63::ClearSecondLayer, .next = nullptr, .nextPhase = -1, .address = 0x825CAD00},
      {.event = 2, .size = 76, .construct = StageType63Task2::Construct, .wait = StageType63::BlendOnceTheOpponentHasGone,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C9580},
      {.event = 3, .size = 72, .construct = StageType63Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = QueueAwardOnEntry<6>, .next = nullptr, .nextPhase = -1, .address = 0x825C9150}};
  const EventPhaseRow phases[] = {{0, StageType63::SpawnEventTask1}, {1, StageType63::SpawnEventTask2}, {2, StageType63::SpawnEventTask3}};
  // The constructor (the block cleared first) is a routine of its own.
  const StageTypeRow stage[] = {
      {.construct = 0, .deletingDestructor = 0x825C90F0, .advanceEvents = 0x825CB0B0, .dispatch = 0, .table = 0x82340FE8,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825C8FC8, GetterAnswer::kConstant, 63},        {0x825C8FD0, GetterAnswer::kAddress, 0x82923700},
      {0x825C8FE0, GetterAnswer::kAddress, 0x8292370C}, {0x825C8FF0, GetterAnswer::kAddress, 0x823410F0}};
  // The scene colour set in blend order: its SceneWork offset, the start in display mode 1, the
  // start in the other modes, the target. +80's target is +8's.
  const SceneColourShiftRow colours[] = {
      {48, 0x82340F94, 0x82923798, 0x82340F94},  {52, 0x82340F94, 0x8292379C, 0x82340F98},  {56, 0x82340F94, 0x829237A0, 0x82340F9C},
      {0, 0x82340F94, 0x829237A4, 0x82340FA0},   {4, 0x82340F94, 0x829237A8, 0x82340FA4},   {8, 0x82340F94, 0x829237AC, 0x82340FA8},
      {16, 0x82340F94, 0x829237B0, 0x82340FAC},  {20, 0x82340F94, 0x829237B4, 0x82340FB0},  {24, 0x82340F94, 0x829237B8, 0x82340FB4},
      {32, 0x82340F94, 0x829237BC, 0x82340FB8},  {36, 0x82340F94, 0x829237C0, 0x82340FBC},  {40, 0x82340F94, 0x829237C4, 0x82340FC0},
      {64, 0x82000B48, 0x82000B48, 0x82340FC4},  {68, 0x82000B48, 0x82000B48, 0x82340FC8},  {72, 0x82000B48, 0x82000B48, 0x82340FCC},
      {80, 0x82000B48, 0x82000B48, 0x82340FA8},  {84, 0x82000B48, 0x82000B48, 0x82340FD4},  {88, 0x82000B48, 0x82000B48, 0x82340FD8},
      {96, 0x82000B48, 0x82000B48, 0x82340FDC},  {100, 0x82000B48, 0x82000B48, 0x82340FE0}, {104, 0x82000B48, 0x82000B48, 0x82340FE4}};
  // clang-format on
  ExpectStageRowsWhole(StageType63Task1::kRow, task1);
  EXPECT_EQ(StageType63Task1::ConstructAddress, 0x825CA120u);
  ExpectStageRowsWhole(StageType63Task2::kRow, task2);
  ExpectStageRowsWhole(StageType63Task3::kRow, task3);
  ExpectStageRowsWhole(StageType63::kSpawners, spawners);
  ExpectStageRowsWhole(StageType63::kRow, stage);
  EXPECT_EQ(StageType63::ConstructAddress, 0x825C8F78u);
  // The slot command interpreter, commands 2 to 11.
  ExpectInterpreterRow(std::array{StageType63::kInterpreter}, StageType63::kCommands, 0x825C9A78,
                       10);
  ExpectStageRowsWhole(kStageType63Getters, getters);
  const auto colour = [](const SceneColourShiftRow& r) {
    return std::tuple(r.offset, r.mode1From, r.otherFrom, r.to);
  };
  ASSERT_EQ(kStageType63Colours.size(), std::size(colours));
  for (size_t i = 0; i < std::size(colours); ++i)
    EXPECT_EQ(colour(kStageType63Colours[i]), colour(colours[i])) << "colour row " << i;
}

}  // namespace
}  // namespace qf::test
