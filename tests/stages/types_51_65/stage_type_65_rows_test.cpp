// Stage type 65's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_65.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type65Rows, EveryRowWhole) {
  // clang-format off
  // Event 1: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const EventTaskRow<StageType65Task1> task1[] = {
      {.construct = 0x825CD370, .run = 0x825CE450, .table = 0x82341254, .reset = 1, .capture = true, .clear = true,
       .view = StageType65Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType65Task1::Step, .upkeep = nullptr}};
  // The window snapped on 768.0 with no half-width, the play range 0 .. 28672.0, the height and
  // the depth left as they stand, no wait.
  const EventViewRow view1 = {.centre = 0x03000000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // Event 2: slot 8 (role 255) into result word 6, no view, the wait counter 112.
  const auto watched2 = WithPrincipals({{-1, 8, 255, 6}});
  const EventTaskRow<StageType65Task2> task2[] = {
      {.construct = 0x825CD418, .run = 0x825CE590, .table = 0x82341260, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched2, .step = StageType65Task2::Step, .upkeep = nullptr}};
  // Phase 1's spawner (phase 0's, with the rain, is a routine of its own): award 5 queued and, as
  // event 2 alone writes the stage result, tried again without memory.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 76, .construct = StageType65Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = QueueAwardOnEntry<5>, .next = nullptr, .nextPhase = -1, .address = 0x825CD4F0}};
  // The constructor (the rain words), the event method and its phases are routines of their own.
  const StageTypeRow stage[] = {
      {.construct = 0, .deletingDestructor = 0x825CD490, .advanceEvents = 0, .dispatch = 0, .table = 0x823411D8,
       .depthMax = -1, .phases = {}}};
  const DataGetterRow getters[] = {
      {0x825CD318, GetterAnswer::kConstant, 65},        {0x825CD320, GetterAnswer::kAddress, 0x8232DC30},
      {0x825CD330, GetterAnswer::kAddress, 0x8232DC40}, {0x825CD340, GetterAnswer::kAddress, 0x8232DC58},
      {0x825CD350, GetterAnswer::kAddress, 0x82341280}, {0x825CD360, GetterAnswer::kAddress, 0x8232E018}};
  // clang-format on
  ExpectStageRowsWhole(StageType65Task1::kRow, task1);
  ASSERT_NE(StageType65Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType65Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType65Task2::kRow, task2);
  ExpectStageRowsWhole(StageType65::kSpawners, spawners);
  ExpectStageRowsWhole(StageType65::kRow, stage);
  EXPECT_EQ(StageType65::ConstructAddress, 0x825CD2B8u);
  EXPECT_EQ(StageType65::AdvanceEventsAddress, 0x825CE6D0u);
  EXPECT_EQ(StageType65::SpawnEventTask1Address, 0x825CD5C8u);
  // The slot command interpreter, commands 2 to 12.
  ExpectInterpreterRow(std::array{StageType65::kInterpreter}, StageType65::kCommands, 0x825CD708,
                       11);
  ExpectStageRowsWhole(kStageType65Getters, getters);
}

}  // namespace
}  // namespace qf::test
