// Stage type 52's rows compared whole, every field written out (the defaulted ones too).
#include <gtest/gtest.h>

#include <array>

#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_52.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type52Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}});
  // clang-format off
  const EventTaskRow<StageType52Task1> task1[] = {
      {.construct = 0x825BD528, .run = 0x825BE090, .table = 0x8233EFD4, .reset = 1, .capture = true, .clear = true,
       .view = StageType52Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType52Task1::Step, .upkeep = nullptr}};
  // The window snapped on 780.0 with half-width 320.0, the play range 0 .. 28672.0, height -160.0,
  // the depth from PlayWork's depthMax, the wait counter 16.
  const EventViewRow view1 = {.centre = 0x030C0000, .halfWidth = 0x01400000, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = int32_t(0xFF600000), .height = true, .depthFromMax = true, .wait = 16};
  // The task alone writes the stage result, so without memory it is tried again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType52Task1::Construct, .wait = nullptr, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825BD668}};
  const EventPhaseRow phases[] = {{0, StageType52::SpawnEventTask1}};
  const StageTypeRow stage[] = {
      {.construct = 0x825BD498, .deletingDestructor = 0x825BD608, .advanceEvents = 0x825BDFE0, .dispatch = 0, .table = 0x8233EF58,
       .depthMax = 300, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825BD4E0, GetterAnswer::kConstant, 52},        {0x825BD4E8, GetterAnswer::kAddress, 0x8233F068},
      {0x825BD4F8, GetterAnswer::kAddress, 0x8233F070}, {0x825BD508, GetterAnswer::kAddress, 0x8233F0A4},
      {0x825BD518, GetterAnswer::kAddress, 0x82923300}};
  // clang-format on
  ExpectStageRowsWhole(StageType52Task1::kRow, task1);
  ASSERT_NE(StageType52Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType52Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType52::kSpawners, spawners);
  ExpectStageRowsWhole(StageType52::kRow, stage);
  // The slot command interpreter, commands 2 to 9.
  ExpectInterpreterRow(std::array{StageType52::kInterpreter}, StageType52::kCommands, 0x825BD720,
                       8);
  ExpectStageRowsWhole(kStageType52Getters, getters);
}

}  // namespace
}  // namespace qf::test
