// Stage type 51, a wave stage with no events of its own: its play is the stage's wave table, which
// the script task works through, and its class only hands the stage its data (no event method:
// the stage's own slot 4 answers). The class adds no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 4 (the
// wave table, the word holding its entry count, then image records).
inline constexpr auto kStageType51Getters = std::to_array<DataGetterRow>({
    {0x825BD3F0, GetterAnswer::kConstant, 51},
    {0x825BD3F8, GetterAnswer::kAddress, 0x82923250},
    {0x825BD408, GetterAnswer::kWordAt, 0x8233E724},
    {0x825BD418, GetterAnswer::kAddress, 0x82923290},
    {0x825BD428, GetterAnswer::kAddress, 0x8233E808},
});
static_assert(kStageType51Getters.size() == 5);
static_assert(kStageType51Getters[0].address + 8 == kStageType51Getters[1].address);
static_assert(kStageType51Getters[4].address - kStageType51Getters[1].address == 3 * 16);
static_assert(kStageType51Getters[2].answer == GetterAnswer::kWordAt);

struct StageType51 {
  static constexpr GuestAddr kVTable = 0x8233E418;
  Stage stage;

  // Construct: Stage::Construct, then this class's table. Answers the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x825BD3B0, .deletingDestructor = 0x825BD438, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));

  QF_STAGE_DATA_GETTERS(kStageType51Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4);
};
static_assert(sizeof(StageType51) == kStageSize);
static_assert(kStageClassRows[51].size == sizeof(StageType51) &&
              kStageClassRows[51].constructor == StageType51::ConstructAddress);

// The destructor, the stage type, the event method and the wave table with its entry count (the
// getters the default task is handed); the other getters' slots are the image's business.
inline constexpr auto kStageType51Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType51::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType51::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType51::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType51::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType51Class{
    .name = "StageType51", .image = StageType51::kVTable, .rows = kStageType51Slots};

// The function-table entries and class tables of stage type 51.
inline constexpr auto kStageType51Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType51>());
inline constexpr auto kStageType51ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType51Class,
});

}  // namespace qf
