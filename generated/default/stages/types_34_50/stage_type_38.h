// Stage type 38, a stage without events played by the area task over the stage's areas; its
// constructor sets the play area's right wall at 1152.0.
// The class has no event method of its own: the image's table decides what its event hook reaches.
// The class adds no fields. Guest main thread only.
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
inline constexpr auto kStageType38Getters = std::to_array<DataGetterRow>({
    {0x825B4CA8, GetterAnswer::kConstant, 38},
    {0x825B4CB0, GetterAnswer::kAddress, 0x82922DA4},
    {0x825B4CC0, GetterAnswer::kWordAt, 0x8233C52C},
    {0x825B4CD0, GetterAnswer::kAddress, 0x82338810},
    {0x825B4CE0, GetterAnswer::kAddress, 0x82922A78},
    {0x825B4CF0, GetterAnswer::kAddress, 0x82922A84},
    {0x825B4D00, GetterAnswer::kAddress, 0x8233C780},
});
static_assert(kStageType38Getters.size() == 7);
static_assert(kStageType38Getters[0].address + 8 == kStageType38Getters[1].address);
static_assert(kStageType38Getters[6].address - kStageType38Getters[1].address == 5 * 16);

struct StageType38 {
  static constexpr GuestAddr kVTable = 0x8233C4A0;

  Stage stage;

  // Stage::Construct, this class's table, the right wall at 1152.0 raised. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(38);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType38Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6);
};
static_assert(sizeof(StageType38) == kStageSize);
static_assert(kStageClassRows[38].size == sizeof(StageType38) &&
              kStageClassRows[38].constructor == StageType38::ConstructAddress);
static_assert(kThinStageRows[StageType38::kThinRow].type == 38 &&
              kThinStageRows[StageType38::kThinRow].table == StageType38::kVTable);

// The destructor, the stage type, and the area list with its entry count for the area task; the
// event hook and the other getters' slots are the image's business.
inline constexpr auto kStageType38Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType38::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType38::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType38::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType38::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType38Class{
    .name = "StageType38", .image = StageType38::kVTable, .rows = kStageType38Slots};

inline constexpr const ThinStageRow& kStageType38Row = kThinStageRows[StageType38::kThinRow];

// The function-table entries and class tables of stage type 38.
inline constexpr auto kStageType38Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType38>());
inline constexpr auto kStageType38ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType38Class,
});

}  // namespace qf
