// Stage type 58's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "stages/types_51_65/stage_type_58.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type58Rows, EveryRowWhole) {
  // clang-format off
  // Event 1: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const EventTaskRow<StageType58Task1> task1[] = {
      {.construct = 0x825C3420, .run = 0x825C4548, .table = 0x8233FE3C, .reset = 1, .capture = true, .clear = true,
       .view = StageType58Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType58Task1::Step, .upkeep = nullptr}};
  // The window snapped on 780.0 with half-width 320.0, the play range 0 .. 28672.0, height -160.0,
  // the depth from PlayWork's depthMax; the wait counter is not set.
  const EventViewRow view1 = {.centre = 0x030C0000, .halfWidth = 0x01400000, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = int32_t(0xFF600000), .height = true, .depthFromMax = true, .wait = 0};
  // Event 2: no slot of its own, no view, the wait counter 112.
  const auto watched2 = WithPrincipals({});
  const EventTaskRow<StageType58Task2> task2[] = {
      {.construct = 0x825C34F0, .run = 0x825C4418, .table = 0x8233FE48, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 112, .watched = watched2, .step = StageType58Task2::Step, .upkeep = nullptr}};
  // Event 1 ends once slot 7 is empty; event 2 moves on at once, and as the task alone writes the
  // stage result it is tried again without memory.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType58Task1::Construct, .wait = opponent::WhileOpponentPresent,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C3910},
      {.event = 2, .size = 72, .construct = StageType58Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C35C8}};
  const EventPhaseRow phases[] = {{0, StageType58::SpawnEventTask1}, {1, StageType58::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825C3378, .deletingDestructor = 0x825C3568, .advanceEvents = 0x825C4688, .dispatch = 0, .table = 0x8233FDC0,
       .depthMax = 300, .phases = phases}};
  // The type id's getter is an image routine of its own, not one of these.
  const DataGetterRow getters[] = {
      {0x825C33C0, GetterAnswer::kAddress, 0x8233F080}, {0x825C33D0, GetterAnswer::kAddress, 0x8233F098},
      {0x825C33E0, GetterAnswer::kAddress, 0x82923348}, {0x825C33F0, GetterAnswer::kAddress, 0x82923354},
      {0x825C3400, GetterAnswer::kAddress, 0x8233FE64}, {0x825C3410, GetterAnswer::kAddress, 0x82923324}};
  // clang-format on
  ExpectStageRowsWhole(StageType58Task1::kRow, task1);
  ASSERT_NE(StageType58Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType58Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType58Task2::kRow, task2);
  ExpectStageRowsWhole(StageType58::kSpawners, spawners);
  ExpectStageRowsWhole(StageType58::kRow, stage);
  // The slot command interpreter, commands 2 to 13.
  ExpectInterpreterRow(std::array{StageType58::kInterpreter}, StageType58::kCommands, 0x825C39D8,
                       12);
  ExpectStageRowsWhole(kStageType58Getters, getters);
}

}  // namespace
}  // namespace qf::test
