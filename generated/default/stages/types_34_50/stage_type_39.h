// Stage type 39, a stage without events played by the area task over the stage's areas: once play
// has reached area 4 and no fighter is left in slots 8 to 31 it marks kinds 23 and 46 in the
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType39Getters = std::to_array<DataGetterRow>({
    {0x825B4DB0, GetterAnswer::kConstant, 39},
    {0x825B4DB8, GetterAnswer::kAddress, 0x82922E18},
    {0x825B4DC8, GetterAnswer::kWordAt, 0x8233C834},
    {0x825B4DD8, GetterAnswer::kAddress, 0x8233CB08},
});
static_assert(kStageType39Getters.size() == 4);
static_assert(kStageType39Getters[0].address + 8 == kStageType39Getters[1].address);
static_assert(kStageType39Getters[3].address - kStageType39Getters[1].address == 2 * 16);

struct StageType39 {
  static constexpr GuestAddr kVTable = 0x8233C7A8;
  Stage stage;

  // Stage::Construct, then this class's table. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(39);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);
  // Phase 0: 1 while it waits; 0 once it has marked the kinds, ended the stage and requested
  // phase 1.
  QF_STATIC_ROW_ROUTINE(CheckStageClear, ThinStageClearCheck, kThinStageRows, kThinRow);
  // AdvanceEvents, the event method (stage slot 11): phase 0 CheckStageClear, every other phase
  // idle; then the stage's timer.
  QF_STATIC_ROW_ROUTINE(AdvanceEvents, ThinStageEventMethod, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType39Getters, GetTypeId, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType39) == kStageSize);
static_assert(kStageClassRows[39].size == sizeof(StageType39) &&
              kStageClassRows[39].constructor == StageType39::ConstructAddress);
static_assert(kThinStageRows[StageType39::kThinRow].type == 39 &&
              kThinStageRows[StageType39::kThinRow].table == StageType39::kVTable);

// The destructor, the stage type, the event method, and the area list with its entry count for
// the area task; the other getters' slots are the image's business.
inline constexpr auto kStageType39Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType39::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType39::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType39::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType39::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType39::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType39Class{
    .name = "StageType39", .image = StageType39::kVTable, .rows = kStageType39Slots};

inline constexpr const ThinStageRow& kStageType39Row = kThinStageRows[StageType39::kThinRow];

// The function-table entries and class tables of stage type 39.
inline constexpr auto kStageType39Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType39>());
inline constexpr auto kStageType39ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType39Class,
});

}  // namespace qf
