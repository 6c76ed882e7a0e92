// Stage type 35, a stage without events played by the area task over the stage's areas: it counts
// as cleared once the view's centre reaches 4096.0, or, short of it, once play has reached area 5
// and no fighter is left in slots 8 to 31; neither marks anything. Cleared, it marks kinds 45, 35
// and 30 and ends the stage (GameState +945 = 255) on every tick. The class adds no fields. Guest
// main thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 6: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType35Getters = std::to_array<DataGetterRow>({
    {0x825B2638, GetterAnswer::kConstant, 35},
    {0x825B2640, GetterAnswer::kAddress, 0x82922C28},
    {0x825B2650, GetterAnswer::kWordAt, 0x8233A454},
    {0x825B2660, GetterAnswer::kAddress, 0x8233A460},
    {0x825B2670, GetterAnswer::kAddress, 0x8233A470},
    {0x825B2680, GetterAnswer::kAddress, 0x82922C1C},
    {0x825B2690, GetterAnswer::kAddress, 0x8233A49C},
});
static_assert(kStageType35Getters.size() == 7);
static_assert(kStageType35Getters[0].address + 8 == kStageType35Getters[1].address);
static_assert(kStageType35Getters[6].address - kStageType35Getters[1].address == 5 * 16);

struct StageType35 {
  static constexpr GuestAddr kVTable = 0x8233A010;

  Stage stage;

  // Stage::Construct, then this class's table. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(35);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);
  // Phase 0: 1 while the stage is not cleared; 0 once phase 1 is requested.
  QF_STATIC_ROW_ROUTINE(CheckStageClear, ThinStageClearCheck, kThinStageRows, kThinRow);
  // The event method (stage slot 11): phase 0 CheckStageClear, phase 1 the marks and the stage
  // result on every tick, other phases idle; then the stage's timer.
  QF_STATIC_ROW_ROUTINE(AdvanceEvents, ThinStageEventMethod, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType35Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6);
};
static_assert(sizeof(StageType35) == kStageSize);
static_assert(kStageClassRows[35].size == sizeof(StageType35) &&
              kStageClassRows[35].constructor == StageType35::ConstructAddress);
static_assert(kThinStageRows[StageType35::kThinRow].type == 35 &&
              kThinStageRows[StageType35::kThinRow].table == StageType35::kVTable);

// The destructor, the stage type, the event method, and the area list with its entry count for
// the area task; the other getters' slots are the image's business.
inline constexpr auto kStageType35Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType35::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType35::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType35::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType35::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType35::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType35Class{
    .name = "StageType35", .image = StageType35::kVTable, .rows = kStageType35Slots};

inline constexpr const ThinStageRow& kStageType35Row = kThinStageRows[StageType35::kThinRow];

// The function-table entries and class tables of stage type 35.
inline constexpr auto kStageType35Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType35>());
inline constexpr auto kStageType35ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType35Class,
});

}  // namespace qf
