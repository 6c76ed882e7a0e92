// Stage type 54's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_54.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type54Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 7 (events 1 and 2) or slot 8 (event 3), role 255,
  // into result word 6.
  const auto watched7 = WithPrincipals({{-1, 7, 255, 6}});
  const auto watched8 = WithPrincipals({{-1, 8, 255, 6}});
  // clang-format off
  const EventTaskRow<StageType54Task1> task1[] = {
      {.construct = 0x825BE480, .run = 0x825C0258, .table = 0x8233F534, .reset = 1, .capture = true, .clear = true,
       .view = StageType54Task1::kRow.view, .countdown = 0, .watched = watched7, .step = StageType54Task1::Step, .upkeep = nullptr}};
  // The window snapped on 780.0 with half-width 320.0, the play range 0 .. 28672.0, height -160.0,
  // the depth from PlayWork's depthMax, the wait counter 16.
  const EventViewRow view1 = {.centre = 0x030C0000, .halfWidth = 0x01400000, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = int32_t(0xFF600000), .height = true, .depthFromMax = true, .wait = 16};
  // Events 2 and 3 are made by constructors of their own; event 3 fades the music in its run.
  const EventTaskRow<StageType54Task2> task2[] = {
      {.construct = 0, .run = 0x825C0398, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched7, .step = StageType54Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType54Task3> task3[] = {
      {.construct = 0, .run = 0x825C04D8, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched8, .step = StageType54Task3::Step, .upkeep = StageType54Task3::FadeMusic}};
  // In address order: event 2 ends once slot 7 is empty; event 3 queues award 7 and, as the task
  // alone writes the stage result, is tried again without memory, then moves on at once; event 1
  // ends once the opponent's gauge is pinned at an eighth and the preload files are ready.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 76, .construct = StageType54Task2::Construct, .wait = opponent::WhileOpponentPresent,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825BE8A8},
      {.event = 3, .size = 84, .construct = StageType54Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = QueueAwardOnEntry<7>, .next = nullptr, .nextPhase = -1, .address = 0x825BE6C8},
      {.event = 1, .size = 76, .construct = StageType54Task1::Construct, .wait = StageType54::WhilePinningTheOpponentsGauge,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825BE7A0}};
  const EventPhaseRow phases[] = {{0, StageType54::SpawnEventTask1}, {1, StageType54::SpawnEventTask2}, {2, StageType54::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x825BE420, .deletingDestructor = 0x825BE668, .advanceEvents = 0x825C0668, .dispatch = 0, .table = 0x8233F4B8,
       .depthMax = 300, .phases = phases}};
  const DataGetterRow getters[] = {{0x825BE468, GetterAnswer::kConstant, 54}, {0x825BE470, GetterAnswer::kAddress, 0x8233F574}};
  // clang-format on
  ExpectStageRowsWhole(StageType54Task1::kRow, task1);
  ASSERT_NE(StageType54Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType54Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType54Task2::kRow, task2);
  ExpectStageRowsWhole(StageType54Task3::kRow, task3);
  ExpectStageRowsWhole(StageType54::kSpawners, spawners);
  ExpectStageRowsWhole(StageType54::kRow, stage);
  // The slot command interpreter, commands 2 to 14.
  ExpectInterpreterRow(std::array{StageType54::kInterpreter}, StageType54::kCommands, 0x825BE970,
                       13);
  ExpectStageRowsWhole(kStageType54Getters, getters);
}

}  // namespace
}  // namespace qf::test
