// Stage type 1's rows compared whole: every field written out, the defaulted ones too.
#include <gtest/gtest.h>

#include <tuple>

#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_01.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

auto Fields(const EnemySpawnRow& r) {
  return std::tuple(int(r.slot), int(r.kind), int(r.level), int(r.controller), int(r.display));
}
auto Fields(const PlaceRow& r) {
  return std::tuple(int(r.slot), r.dx, r.z);
}

TEST(Type01Rows, EveryRowWhole) {
  // The five principals (roles 1 to 5 into result words 0 to 4), then slots 8 to 11 the script
  // drives itself (role 255, answers dropped).
  const WatchedSlot watched[] = {{0, 0, 1, 0},     {1, 0, 2, 1},      {2, 0, 3, 2},
                                 {3, 0, 4, 3},     {4, 0, 5, 4},      {-1, 8, 255, -1},
                                 {-1, 9, 255, -1}, {-1, 10, 255, -1}, {-1, 11, 255, -1}};
  // clang-format off
  // The task's constructor is a routine of its own: the row only runs it.
  const EventTaskRow<StageType01Task1> task1[] = {
      {.construct = 0, .run = 0x82571F28, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched, .step = StageType01Task1::Step, .upkeep = nullptr}};
  // The constructor clears the depth word; the event method and its phases are routines of their own.
  const StageTypeRow stage[] = {
      {.construct = 0x82570C50, .deletingDestructor = 0x82570D98, .advanceEvents = 0, .dispatch = 0, .table = 0x82328168,
       .depthMax = 0, .phases = {}}};
  const DataGetterRow getters[] = {
      {0x82570C98, GetterAnswer::kAddress, 0x82921858}, {0x82570CA8, GetterAnswer::kWordAt, 0x823283E4},
      {0x82570CB8, GetterAnswer::kAddress, 0x823283E8}, {0x82570CC8, GetterAnswer::kAddress, 0x823283F0},
      {0x82570CD8, GetterAnswer::kAddress, 0x82328400}, {0x82570CE8, GetterAnswer::kAddress, 0x82328418},
      {0x82570CF8, GetterAnswer::kAddress, 0x8292184C}, {0x82570D08, GetterAnswer::kAddress, 0x82921898},
      {0x82570D18, GetterAnswer::kAddress, 0x82328424}, {0x82570D28, GetterAnswer::kAddress, 0x82328680}};
  // State 2's enemy group, in spawn order: kind 49 with display 0, three of kind 15 with display 2.
  const EnemySpawnRow enemies[] = {
      {.slot = 8, .kind = 49, .level = 5, .controller = 39, .display = 0},
      {.slot = 9, .kind = 15, .level = 2, .controller = 8, .display = 2},
      {.slot = 10, .kind = 15, .level = 2, .controller = 8, .display = 2},
      {.slot = 11, .kind = 15, .level = 2, .controller = 8, .display = 2}};
  // Command 4's places relative to the scroll target; slots 0, 6, 7 and 12 to 23 have none.
  const PlaceRow places[] = {
      {1, Fixed16(-112), Fixed16(96)}, {2, Fixed16(-112), Fixed16(96)}, {3, Fixed16(112), Fixed16(96)},
      {4, Fixed16(-80), 0},            {9, Fixed16(-80), 0},            {5, Fixed16(80), 0},
      {8, Fixed16(-16), Fixed16(96)},  {10, Fixed16(-80), Fixed16(192)}, {11, Fixed16(-128), Fixed16(96)}};
  // clang-format on
  ExpectStageRowsWhole(StageType01Task1::kRow, task1);
  ExpectStageRowsWhole(StageType01::kRow, stage);
  ExpectStageRowsWhole(kStageType01Getters, getters);
  ExpectRowsWholeBy(kStageType01Enemies, enemies, [](const auto& r) { return Fields(r); });
  ExpectRowsWholeBy(kStageType01Places, places, [](const auto& r) { return Fields(r); });
  EXPECT_EQ(kStageType01EnemyZ, Fixed16(96));
}

}  // namespace
}  // namespace qf::test
