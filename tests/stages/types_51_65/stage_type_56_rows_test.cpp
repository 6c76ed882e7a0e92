// Stage type 56's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_56.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type56Rows, EveryRowWhole) {
  // clang-format off
  // Event 1: slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const EventTaskRow<StageType56Task1> task1[] = {
      {.construct = 0x825C0A50, .run = 0x825C2BD0, .table = 0x8233F934, .reset = 1, .capture = true, .clear = true,
       .view = StageType56Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType56Task1::Step, .upkeep = nullptr}};
  // The window snapped on 1024.0 with no half-width, the play range 0 .. 28672.0, the height and
  // the depth left as they stand, no wait.
  const EventViewRow view1 = {.centre = 0x04000000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // Event 2: slot 8, then slot 7, into result words 6 and 7.
  const auto watched2 = WithPrincipals({{-1, 8, 255, 6}, {-1, 7, 255, 7}});
  const EventTaskRow<StageType56Task2> task2[] = {
      {.construct = 0x825C0AF8, .run = 0x825C2D10, .table = 0x8233F940, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched2, .step = StageType56Task2::Step, .upkeep = nullptr}};
  // Event 3: made by a constructor of its own (the music countdown), no slot of its own; the music
  // runs down in its run.
  const auto watched3 = WithPrincipals({});
  const EventTaskRow<StageType56Task3> task3[] = {
      {.construct = 0, .run = 0x825C2E68, .table = 0, .reset = 1, .capture = true, .clear = true,
       .view = nullptr, .countdown = 0, .watched = watched3, .step = StageType56Task3::Step, .upkeep = StageType56Task3::RunClosingMusic}};
  // Event 1 ends once slot 7's gauge A is held at a quarter and the preload files are ready, event
  // 2 once slot 7 is empty; event 3, which alone ends the stage, is tried again without memory,
  // queues award 4 once its task is made and moves on at once.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType56Task1::Construct, .wait = StageType56::WaitForTheQuarter,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C0E20},
      {.event = 2, .size = 80, .construct = StageType56Task2::Construct, .wait = StageType56::WhileSlot7Holds,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825C0C78},
      {.event = 3, .size = 76, .construct = StageType56Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = QueueAwardOnEntry<4>, .next = nullptr, .nextPhase = -1, .address = 0x825C0D48}};
  const EventPhaseRow phases[] = {{0, StageType56::SpawnEventTask1}, {1, StageType56::SpawnEventTask2}, {2, StageType56::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x825C09D0, .deletingDestructor = 0x825C0C18, .advanceEvents = 0x825C2FE0, .dispatch = 0, .table = 0x8233F8B8,
       .depthMax = 100, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825C0A18, GetterAnswer::kConstant, 56},        {0x825C0A20, GetterAnswer::kAddress, 0x8233B568},
      {0x825C0A30, GetterAnswer::kAddress, 0x82922CE8}, {0x825C0A40, GetterAnswer::kAddress, 0x8233F96C}};
  // clang-format on
  ExpectStageRowsWhole(StageType56Task1::kRow, task1);
  ASSERT_NE(StageType56Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType56Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType56Task2::kRow, task2);
  ExpectStageRowsWhole(StageType56Task3::kRow, task3);
  ExpectStageRowsWhole(StageType56::kSpawners, spawners);
  ExpectStageRowsWhole(StageType56::kRow, stage);
  // The slot command interpreter, commands 2 to 24.
  ExpectInterpreterRow(std::array{StageType56::kInterpreter}, StageType56::kCommands, 0x825C0F28,
                       23);
  ExpectStageRowsWhole(kStageType56Getters, getters);
}

}  // namespace
}  // namespace qf::test
