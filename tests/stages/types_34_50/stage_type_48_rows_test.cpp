// Stage type 48's rows compared whole: the event's task with its window and watched slots, its
// finished test, the class row, the event method's row and the getter.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_34_50/stage_type_48.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type48Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then (role 255) slot 7 and 8 into result words 6 and 7,
  // slots 9 and 11 with their answers dropped, and slot 10 into result word 8.
  const auto watched = WithPrincipals(
      {{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 9, 255, -1}, {-1, 11, 255, -1}, {-1, 10, 255, 8}});
  // clang-format off
  const EventTaskRow<StageType48Task1> task1[] = {
      {.construct = 0x825B97D0, .run = 0x825BA7C0, .table = 0x8233DBF4, .reset = 1, .capture = true, .clear = true,
       .view = StageType48Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType48Task1::Step, .upkeep = nullptr}};
  // The window: snapped on 768.0 with no half-width, the play range 0 .. 28672.0, the height (its
  // -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x03000000, .halfWidth = 0, .snap = true, .scrollLeft = 0, .scrollRight = 0x70000000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // The event method makes the task itself, so the class row names no event method and no phase.
  const StageTypeRow stage[] = {
      {.construct = 0x825B9780, .deletingDestructor = 0x825B9890, .advanceEvents = 0, .dispatch = 0, .table = 0x8233DB78,
       .depthMax = -1, .phases = {}}};
  const EventMethodTaskRow event[] = {{.size = 84, .construct = StageType48Task1::Construct, .address = 0x825BA6E0}};
  const DataGetterRow getters[] = {{0x825B97C0, GetterAnswer::kAddress, 0x8233DC88}};
  // clang-format on
  ExpectStageRowsWhole(StageType48Task1::kRow, task1);
  ASSERT_NE(StageType48Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType48Task1::kRow.view), Fields(view1));
  // Finished in state 16, which the script (resting in 15) never reaches.
  const FinishedTestRow finished[] = {{0x825B9878, 16}};
  ExpectFinishedTests(finished);
  ExpectStageRowsWhole(StageType48::kRow, stage);
  ExpectRowsWholeBy(StageType48::kEvent, event, EventMethodFields);
  ExpectStageRowsWhole(kStageType48Getters, getters);
}

}  // namespace
}  // namespace qf::test
