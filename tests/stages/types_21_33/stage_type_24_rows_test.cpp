// Stage type 24's rows compared whole: every field written out, the defaulted ones too.
#include <gtest/gtest.h>

#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_24.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

TEST(Type24Rows, EveryRowWhole) {
  // Slot 0 and the five principals into words 0 to 5, then each event's own slots (role 255).
  const auto watched1 = WithPrincipals({{-1, 7, 255, 6}});
  const auto watched2 = WithPrincipals({{-1, 7, 255, 6},
                                        {-1, 13, 255, 7},
                                        {-1, 12, 255, 8},
                                        {-1, 11, 255, 9},
                                        {-1, 10, 255, 10},
                                        {-1, 9, 255, 11}});
  const auto watched3 =
      WithPrincipals({{-1, 8, 255, 6}, {-1, 7, 255, 7}, {-1, 13, 255, 8}, {-1, 12, 255, 9}});
  // clang-format off
  // Event 1 snaps the window to 640.0 with no half-width and sets the play range 128.0 .. 1152.0,
  // the view's height and depth left as they stand.
  const EventViewRow view1 = {.centre = Fixed16(640), .halfWidth = 0, .snap = true, .scrollLeft = Fixed16(128),
                              .scrollRight = Fixed16(1152), .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  const EventTaskRow<StageType24Task1> task1[] = {
      {.construct = 0x825A4038, .run = 0x825A5640, .table = 0x82334DE4, .reset = 1, .capture = true, .clear = true,
       .view = StageType24Task1::kRow.view, .countdown = 0, .watched = watched1, .step = StageType24Task1::Step, .upkeep = nullptr}};
  // Event 2 sets the block's countdown to 112; event 3 nothing further.
  const EventTaskRow<StageType24Task2> task2[] = {
      {.construct = 0x825A40E0, .run = 0x825A5780, .table = 0x82334DF0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = watched2, .step = StageType24Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType24Task3> task3[] = {
      {.construct = 0x825A4158, .run = 0x825A5928, .table = 0x82334DFC, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched3, .step = StageType24Task3::Step, .upkeep = nullptr}};
  // Event 1 waits for slot 7's gauge A to fall to an eighth of its maximum; event 3 hands over on
  // event number 8 and waits on no fighter's gauge.
  const IntermediateEventRow wornDown[] = {
      {.event = 1, .size = 76, .construct = StageType24Task1::Construct, .slot = 7, .part = 8, .address = 0x825A43A0}};
  const IntermediateEventRow handOver[] = {
      {.event = 3, .size = 88, .construct = StageType24Task3::Construct, .slot = 0, .part = 0, .address = 0x825A42F0}};
  // Event 2 waits for slots 8 to 31 to empty; without memory it is skipped, its number written.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 96, .construct = StageType24Task2::Construct, .wait = WaitForNoEnemies, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A4220}};
  const auto phases = WithClosing({{0, StageType24::SpawnEventTask1}, {1, StageType24::SpawnEventTask2},
                                   {2, StageType24::SpawnEventTask3}});
  const IntermediateTypeRow stage[] = {
      {.construct = 0x825A3F80, .deletingDestructor = 0x825A41C0, .advanceEvents = 0x825A5AA8, .dispatch = 0x825A5518, .table = 0x82334D68,
       .phases = phases}};
  // The constant 28426, then the seven tables; the type id 24 is not this class's.
  const DataGetterRow getters[] = {
      {0x825A3FC0, GetterAnswer::kConstant, 28426},     {0x825A3FC8, GetterAnswer::kAddress, 0x82334E50},
      {0x825A3FD8, GetterAnswer::kAddress, 0x82334E58}, {0x825A3FE8, GetterAnswer::kAddress, 0x82334E68},
      {0x825A3FF8, GetterAnswer::kAddress, 0x82334E80}, {0x825A4008, GetterAnswer::kAddress, 0x82922574},
      {0x825A4018, GetterAnswer::kAddress, 0x82922580}, {0x825A4028, GetterAnswer::kAddress, 0x82334E98}};
  // clang-format on
  ExpectStageRowsWhole(StageType24Task1::kRow, task1);
  ASSERT_NE(StageType24Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType24Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType24Task2::kRow, task2);
  ExpectStageRowsWhole(StageType24Task3::kRow, task3);
  ExpectStageRowsWhole(StageType24::kWornDownSpawner, wornDown);
  ExpectStageRowsWhole(StageType24::kHandOverSpawner, handOver);
  ExpectStageRowsWhole(StageType24::kSpawners, spawners);
  ExpectStageRowsWhole(StageType24::kRow, stage);
  ExpectStageRowsWhole(kStageType24Getters, getters);
}

}  // namespace
}  // namespace qf::test
