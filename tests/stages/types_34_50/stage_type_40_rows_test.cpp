// Stage type 40's rows compared whole: the event's task with its window and watched slots, the
// class row, the event method's row and the getters.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_34_50/stage_type_40.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type40Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slots 7 to 11 (role 255) into result words 6 to 10.
  const auto watched = WithPrincipals(
      {{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 9, 255, 8}, {-1, 10, 255, 9}, {-1, 11, 255, 10}});
  // clang-format off
  const EventTaskRow<StageType40Task1> task1[] = {
      {.construct = 0x825B5018, .run = 0x825B6588, .table = 0x8233CBAC, .reset = 1, .capture = true, .clear = true,
       .view = StageType40Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType40Task1::Step, .upkeep = nullptr}};
  // The window: snapped to 128.0 with no half-width, the play range 0 .. 28672.0, the height (its
  // -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x00800000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // The event method makes the task itself, so the class row names no event method and no phase.
  const StageTypeRow stage[] = {
      {.construct = 0x825B4FA8, .deletingDestructor = 0x825B50C8, .advanceEvents = 0, .dispatch = 0, .table = 0x8233CB30,
       .depthMax = -1, .phases = {}}};
  const EventMethodTaskRow event[] = {{.size = 96, .construct = StageType40Task1::Construct, .address = 0x825B64A8}};
  const DataGetterRow getters[] = {
      {0x825B4FE8, GetterAnswer::kAddress, 0x82339AE8}, {0x825B4FF8, GetterAnswer::kAddress, 0x82922BA0},
      {0x825B5008, GetterAnswer::kAddress, 0x8233CBD0}};
  // clang-format on
  ExpectStageRowsWhole(StageType40Task1::kRow, task1);
  ASSERT_NE(StageType40Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType40Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType40::kRow, stage);
  ExpectRowsWholeBy(StageType40::kEvent, event, EventMethodFields);
  ExpectStageRowsWhole(kStageType40Getters, getters);
}

}  // namespace
}  // namespace qf::test
