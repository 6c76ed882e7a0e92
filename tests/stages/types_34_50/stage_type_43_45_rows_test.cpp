// Stage types 43 and 45's rows compared whole: the event's task with its window and watched
// slots, its finished test, the class row with its phase and the getters.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_34_50/stage_type_43_45.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type43And45Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slots 7 to 10 (role 255) into result words 6 to 9.
  const auto watched =
      WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 9, 255, 8}, {-1, 10, 255, 9}});
  // clang-format off
  const EventTaskRow<StageType43And45Task1> task1[] = {
      {.construct = 0x825B69A8, .run = 0x825B80F8, .table = 0x8233D304, .reset = 1, .capture = true, .clear = true,
       .view = StageType43And45Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType43And45Task1::Step,
       .upkeep = nullptr}};
  // The window: snapped to 128.0 with no half-width, the play range 0 .. 28672.0, the height (its
  // -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x00800000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // The spawner (with the end test on slots 8 to 31) is a routine of its own.
  const EventPhaseRow phases[] = {{0, StageType43And45::SpawnEventTask1}};
  const StageTypeRow stage[] = {
      {.construct = 0x825B6910, .deletingDestructor = 0x825B6A68, .advanceEvents = 0x825B8048, .dispatch = 0, .table = 0x8233D288,
       .depthMax = -1, .phases = phases}};
  // Both types answer 43.
  const DataGetterRow getters[] = {
      {0x825B6950, GetterAnswer::kConstant, 43},        {0x825B6958, GetterAnswer::kAddress, 0x82339AF0},
      {0x825B6968, GetterAnswer::kAddress, 0x82339B00}, {0x825B6978, GetterAnswer::kAddress, 0x82339B18},
      {0x825B6988, GetterAnswer::kAddress, 0x8233D328}, {0x825B6998, GetterAnswer::kAddress, 0x82339FF8}};
  // clang-format on
  ExpectStageRowsWhole(StageType43And45Task1::kRow, task1);
  ASSERT_NE(StageType43And45Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType43And45Task1::kRow.view), Fields(view1));
  // The task is finished in state 21.
  const FinishedTestRow finished[] = {{0x825B6A50, 21}};
  ExpectFinishedTests(finished);
  ExpectStageRowsWhole(StageType43And45::kRow, stage);
  ExpectStageRowsWhole(kStageType43And45Getters, getters);
}

}  // namespace
}  // namespace qf::test
