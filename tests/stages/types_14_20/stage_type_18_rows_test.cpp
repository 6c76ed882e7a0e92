// Stage type 18's rows compared whole: every field written out, the defaulted ones too.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_14_20/stage_type_18.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type18Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 7 (role 255) into word 6; event 2 adds slot 8 into 7.
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const auto watched2 = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  // Event 1 snaps the window to 1280.0 with no half-width and opens the play range 512.0 .. 2048.0,
  // the view's height and depth left as they stand.
  const EventViewRow view[] = {{.centre = Fixed16(1280),
                                .halfWidth = 0,
                                .snap = true,
                                .scrollLeft = Fixed16(512),
                                .scrollRight = Fixed16(2048),
                                .heightY = Fixed16(-160),
                                .height = false,
                                .depthFromMax = false,
                                .wait = 0}};
  // clang-format off
  const EventTaskRow<StageType18Task1> task1[] = {
      {.construct = 0x825952D0, .run = 0x82595FA0, .table = 0x823322F4, .reset = 1, .capture = true, .clear = true,
       .view = StageType18Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType18Task1::Step, .upkeep = nullptr}};
  // Event 2 sets the block's countdown to 112.
  const EventTaskRow<StageType18Task2> task2[] = {
      {.construct = 0x82595378, .run = 0x825960E0, .table = 0x82332300, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = watched2, .step = StageType18Task2::Step, .upkeep = nullptr}};
  // Event 2 hands over on event number 8; it waits on no fighter's gauge.
  const IntermediateEventRow spawners[] = {
      {.event = 2, .size = 80, .construct = StageType18Task2::Construct, .slot = 0, .part = 0, .address = 0x82595450}};
  const auto phases = WithClosing({{0, StageType18::SpawnEventTask1}, {1, StageType18::SpawnEventTask2}});
  const IntermediateTypeRow stage[] = {
      {.construct = 0x82595208, .deletingDestructor = 0x825953F0, .advanceEvents = 0x82596238, .dispatch = 0x82595E88, .table = 0x82332278,
       .phases = phases}};
  const DataGetterRow getters[] = {
      {0x82595248, GetterAnswer::kConstant, 18},        {0x82595250, GetterAnswer::kAddress, 0x82332358},
      {0x82595260, GetterAnswer::kAddress, 0x82332360}, {0x82595270, GetterAnswer::kAddress, 0x82332370},
      {0x82595280, GetterAnswer::kAddress, 0x82332388}, {0x82595290, GetterAnswer::kAddress, 0x8292226C},
      {0x825952A0, GetterAnswer::kAddress, 0x82922278}, {0x825952B0, GetterAnswer::kAddress, 0x8233239C},
      {0x825952C0, GetterAnswer::kAddress, 0x823330D8}};
  // clang-format on
  ExpectStageRowsWhole(StageType18Task1::kRow, task1);
  ASSERT_NE(StageType18Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType18Task1::kRow.view), Fields(view[0]));
  ExpectStageRowsWhole(StageType18Task2::kRow, task2);
  ExpectStageRowsWhole(StageType18::kHandOverSpawner, spawners);
  ExpectStageRowsWhole(StageType18::kRow, stage);
  ExpectStageRowsWhole(kStageType18Getters, getters);
}

}  // namespace
}  // namespace qf::test
