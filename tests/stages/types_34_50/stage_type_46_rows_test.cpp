// Stage type 46's rows compared whole: the event's task with its watched slot, the class row, the
// event method's row and the getters.
#include <gtest/gtest.h>

#include "stages/types_34_50/stage_type_46.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

TEST(Type46Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slot 7 (role 255) into result word 6.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}});
  // clang-format off
  // The task builds itself (its window with a half-width, PlayWork's range and height, the
  // countdown and the faded fighters), so its row names no constructor and no table.
  const EventTaskRow<StageType46Task1> task1[] = {
      {.construct = 0, .run = 0x825B9318, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType46Task1::Step, .upkeep = nullptr}};
  // The event method makes the task itself, so the class row names no event method and no phase.
  const StageTypeRow stage[] = {
      {.construct = 0x825B8278, .deletingDestructor = 0x825B82E8, .advanceEvents = 0, .dispatch = 0, .table = 0x8233D350,
       .depthMax = -1, .phases = {}}};
  const EventMethodTaskRow event[] = {{.size = 80, .construct = StageType46Task1::Construct, .address = 0x825B9458}};
  const DataGetterRow getters[] = {
      {0x825B82B8, GetterAnswer::kAddress, 0x82337C68}, {0x825B82C8, GetterAnswer::kAddress, 0x82922910},
      {0x825B82D8, GetterAnswer::kAddress, 0x8233D3E8}};
  // clang-format on
  ExpectStageRowsWhole(StageType46Task1::kRow, task1);
  ExpectStageRowsWhole(StageType46::kRow, stage);
  ExpectRowsWholeBy(StageType46::kEvent, event, EventMethodFields);
  ExpectStageRowsWhole(kStageType46Getters, getters);
}

}  // namespace
}  // namespace qf::test
