// Stage type 9's rows compared whole: every field written out, the defaulted ones too.
#include <gtest/gtest.h>

#include <tuple>

#include "stages/types_07_13/stage_type_09.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

auto Fields(const SceneColourShiftRow& r) {
  return std::tuple(r.offset, r.mode1From, r.otherFrom, r.to);
}

TEST(Type09Rows, EveryRowWhole) {
  // Every event: slot 0 (role 0) into word 0, the principals (roles 1 to 5) into words 1 to 5.
  // Event 1 keeps slots 8 to 11 in words 6 to 9; event 2 slots 7 and 8 in 6 and 7, and runs 9 to
  // 11 with their answers dropped.
  const auto watched1 =
      WithPrincipals({{-1, 8, 255, 6}, {-1, 9, 255, 7}, {-1, 10, 255, 8}, {-1, 11, 255, 9}});
  const auto watched2 = WithPrincipals(
      {{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 9, 255, -1}, {-1, 10, 255, -1}, {-1, 11, 255, -1}});
  const auto watched3 = WithPrincipals({});
  // clang-format off
  // Event 1's constructor is a routine of its own (it sets the view and the block's words).
  const EventTaskRow<StageType09Task1> task1[] = {
      {.construct = 0, .run = 0x825836A0, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched1, .step = StageType09Task1::Step, .upkeep = nullptr}};
  // Events 2 and 3 write only their own words and take the view's participants.
  const EventTaskRow<StageType09Task2> task2[] = {
      {.construct = 0x82581098, .run = 0x82583820, .table = 0x8232DBC0, .reset = 1, .capture = true, .clear = false, .view = nullptr,
       .countdown = 0, .watched = watched2, .step = StageType09Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType09Task3> task3[] = {
      {.construct = 0x82581100, .run = 0x82583570, .table = 0x8232DBCC, .reset = 1, .capture = true, .clear = false, .view = nullptr,
       .countdown = 0, .watched = watched3, .step = StageType09Task3::Step, .upkeep = nullptr}};
  // Event 3 alone ends the stage, so without memory it is tried again on the next tick.
  const SpawnerRow spawners[] = {
      {.event = 3, .size = 72, .construct = StageType09Task3::Construct, .wait = nullptr, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825811E0}};
  // The constructor and the event method are routines of their own.
  const StageTypeRow stage[] = {
      {.construct = 0, .deletingDestructor = 0x82581180, .advanceEvents = 0, .dispatch = 0, .table = 0x8232DB38,
       .depthMax = -1, .phases = {}}};
  const DataGetterRow getters[] = {
      {0x82580F70, GetterAnswer::kConstant, 9}, {0x82580F78, GetterAnswer::kAddress, 0x8232DC28}, {0x82580F88, GetterAnswer::kAddress, 0x82921D60},
      {0x82580F98, GetterAnswer::kAddress, 0x82921D6C}, {0x82580FA8, GetterAnswer::kAddress, 0x8232DC6C}};
  // The sky's shift in its order: +48 to +56, +0 to +8, +16 to +24, +32 to +40, then the added
  // colours; 0x82000B44 is the image's 1.0 and 0x82000B48 its 0.0.
  const SceneColourShiftRow shifts[] = {
      {48, 0x82000B44, 0x8232DB04, 0x8232DB04}, {52, 0x82000B44, 0x8232DB04, 0x8232DB08}, {56, 0x82000B44, 0x8232DB04, 0x8232DB08},
      {0, 0x82000B44, 0x8232DAE0, 0x8232DB10}, {4, 0x82000B44, 0x8232DAE4, 0x8232DB08}, {8, 0x82000B44, 0x8232DAE8, 0x8232DB08},
      {16, 0x82000B44, 0x8232DB08, 0x8232DB08}, {20, 0x82000B44, 0x8232DAF0, 0x8232DB20}, {24, 0x82000B44, 0x8232DAF4, 0x8232DB24},
      {32, 0x82000B44, 0x8232DAE8, 0x8232DB10}, {36, 0x82000B44, 0x8232DAE8, 0x8232DB08}, {40, 0x82000B44, 0x8232DAE8, 0x8232DB08},
      {64, 0x82000B48, 0x82000B48, 0x8232DB28}, {68, 0x82000B48, 0x82000B48, 0x8232DB2C}, {72, 0x82000B48, 0x82000B48, 0x8232DB30},
      {80, 0x82000B48, 0x82000B48, 0x8232DB28}, {84, 0x82000B48, 0x82000B48, 0x8232DB2C}, {88, 0x82000B48, 0x82000B48, 0x8232DB30},
      {96, 0x82000B48, 0x82000B48, 0x8232DB28}, {100, 0x82000B48, 0x82000B48, 0x8232DB2C}, {104, 0x82000B48, 0x82000B48, 0x8232DB30}};
  // clang-format on
  ExpectStageRowsWhole(StageType09Task1::kRow, task1);
  ExpectStageRowsWhole(StageType09Task2::kRow, task2);
  ExpectStageRowsWhole(StageType09Task3::kRow, task3);
  ExpectStageRowsWhole(StageType09::kSpawners, spawners);
  ExpectStageRowsWhole(StageType09::kRow, stage);
  ExpectStageRowsWhole(kStageType09Getters, getters);
  ExpectRowsWholeBy(kStageType09ColourShifts, shifts, [](const auto& r) { return Fields(r); });
  // Event 2's finished test: state 11, at its own address.
  const FinishedTestRow& finished = kFinishedTests[kFinishedTestIndex<11>];
  EXPECT_EQ(std::tuple(finished.address, int(finished.step)), std::tuple(0x82581168u, 11));
}

}  // namespace
}  // namespace qf::test
