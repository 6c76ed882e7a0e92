// Stage type 47, a stage without events played by the area task over the stage's areas: once play
// has reached area 3 and no fighter is left in slots 8 to 31 it marks kinds 45 and 35 in the
// progress set and ends the stage (GameState +945 = 255); phase 1 after it is idle. The class
// adds no fields. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_34_50/thin_stage_rows.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 4: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType47Getters = std::to_array<DataGetterRow>({
    {0x825B9578, GetterAnswer::kConstant, 47},
    {0x825B9580, GetterAnswer::kAddress, 0x82923050},
    {0x825B9590, GetterAnswer::kWordAt, 0x8233D62C},
    {0x825B95A0, GetterAnswer::kAddress, 0x82923080},
    {0x825B95B0, GetterAnswer::kAddress, 0x8233D710},
});
static_assert(kStageType47Getters.size() == 5);
static_assert(kStageType47Getters[0].address + 8 == kStageType47Getters[1].address);
static_assert(kStageType47Getters[4].address - kStageType47Getters[1].address == 3 * 16);

struct StageType47 {
  static constexpr GuestAddr kVTable = 0x8233D410;
  Stage stage;

  // Stage::Construct, then this class's table. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(47);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);
  // Phase 0: 1 while it waits; 0 once it has marked the kinds, ended the stage and requested
  // phase 1.
  QF_STATIC_ROW_ROUTINE(CheckStageClear, ThinStageClearCheck, kThinStageRows, kThinRow);
  // AdvanceEvents, the event method (stage slot 11): phase 0 CheckStageClear, every other phase
  // idle; then the stage's timer.
  QF_STATIC_ROW_ROUTINE(AdvanceEvents, ThinStageEventMethod, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType47Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4);
};
static_assert(sizeof(StageType47) == kStageSize);
static_assert(kStageClassRows[47].size == sizeof(StageType47) &&
              kStageClassRows[47].constructor == StageType47::ConstructAddress);
static_assert(kThinStageRows[StageType47::kThinRow].type == 47 &&
              kThinStageRows[StageType47::kThinRow].table == StageType47::kVTable);

// The destructor, the stage type, the event method, and the area list with its entry count for
// the area task; the other getters' slots are the image's business.
inline constexpr auto kStageType47Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType47::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType47::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType47::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType47::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType47::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType47Class{
    .name = "StageType47", .image = StageType47::kVTable, .rows = kStageType47Slots};

inline constexpr const ThinStageRow& kStageType47Row = kThinStageRows[StageType47::kThinRow];

// The function-table entries and class tables of stage type 47.
inline constexpr auto kStageType47Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType47>());
inline constexpr auto kStageType47ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType47Class,
});

}  // namespace qf
