// Stage type 62's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "stages/types_51_65/stage_type_62.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type62Rows, EveryRowWhole) {
  // clang-format off
  // Event 1: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const EventTaskRow<StageType62Task1> task1[] = {
      {.construct = 0x825C71B0, .run = 0x825C8C20, .table = 0x82340F14, .reset = 1, .capture = true, .clear = true,
       .view = StageType62Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType62Task1::Step, .upkeep = nullptr}};
  // The window snapped on 496.0 with half-width 320.0, the play range 0 .. 28672.0, height -160.0,
  // the depth from PlayWork's depthMax; the wait counter is not set.
  const EventViewRow view1 = {.centre = 0x01F00000, .halfWidth = 0x01400000, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = int32_t(0xFF600000), .height = true, .depthFromMax = true, .wait = 0};
  // Event 2: slots 7 and 8 (role 255) into result words 6 and 7, no view, the wait counter 112.
  const auto watched2 = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  const EventTaskRow<StageType62Task2> task2[] = {
      {.construct = 0x825C7280, .run = 0x825C8D60, .table = 0x82340F20, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched2, .step = StageType62Task2::Step, .upkeep = nullptr}};
  // Event 1 ends once the slot-7 fighter is sent off and the preload files are ready; event 2
  // queues award 3 and, as it alone writes the stage result, is tried again without memory.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType62Task1::Construct, .wait = StageType62::UntilWokenFighterIsSentOff,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C7430},
      {.event = 2, .size = 80, .construct = StageType62Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = QueueAwardOnEntry<3>, .next = nullptr, .nextPhase = -1, .address = 0x825C7358}};
  const EventPhaseRow phases[] = {{0, StageType62::SpawnEventTask1}, {1, StageType62::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825C7140, .deletingDestructor = 0x825C72F8, .advanceEvents = 0x825C8EB8, .dispatch = 0, .table = 0x82340E98,
       .depthMax = 300, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825C7188, GetterAnswer::kConstant, 62}, {0x825C7190, GetterAnswer::kAddress, 0x8292291C}, {0x825C71A0, GetterAnswer::kAddress, 0x82340F40}};
  // clang-format on
  ExpectStageRowsWhole(StageType62Task1::kRow, task1);
  ASSERT_NE(StageType62Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType62Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType62Task2::kRow, task2);
  ExpectStageRowsWhole(StageType62::kSpawners, spawners);
  ExpectStageRowsWhole(StageType62::kRow, stage);
  // The slot command interpreter, commands 2 to 22.
  ExpectInterpreterRow(std::array{StageType62::kInterpreter}, StageType62::kCommands, 0x825C7550,
                       21);
  ExpectStageRowsWhole(kStageType62Getters, getters);
}

}  // namespace
}  // namespace qf::test
