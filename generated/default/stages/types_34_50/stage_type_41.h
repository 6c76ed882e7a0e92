// Stage type 41, a stage without events played by the area task over the stage's areas; its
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 5: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType41Getters = std::to_array<DataGetterRow>({
    {0x825B6770, GetterAnswer::kConstant, 41},
    {0x825B6778, GetterAnswer::kAddress, 0x82922ED8},
    {0x825B6788, GetterAnswer::kWordAt, 0x8233CC84},
    {0x825B6798, GetterAnswer::kAddress, 0x82338828},
    {0x825B67A8, GetterAnswer::kAddress, 0x8233CED8},
    {0x825B67B8, GetterAnswer::kAddress, 0x82338A80},
});
static_assert(kStageType41Getters.size() == 6);
static_assert(kStageType41Getters[0].address + 8 == kStageType41Getters[1].address);
static_assert(kStageType41Getters[5].address - kStageType41Getters[1].address == 4 * 16);

struct StageType41 {
  static constexpr GuestAddr kVTable = 0x8233CBF8;

  Stage stage;

  // Stage::Construct, this class's table, the right wall at 1152.0 raised. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(41);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType41Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5);
};
static_assert(sizeof(StageType41) == kStageSize);
static_assert(kStageClassRows[41].size == sizeof(StageType41) &&
              kStageClassRows[41].constructor == StageType41::ConstructAddress);
static_assert(kThinStageRows[StageType41::kThinRow].type == 41 &&
              kThinStageRows[StageType41::kThinRow].table == StageType41::kVTable);

// The destructor, the stage type, and the area list with its entry count for the area task; the
// event hook and the other getters' slots are the image's business.
inline constexpr auto kStageType41Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType41::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType41::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType41::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType41::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType41Class{
    .name = "StageType41", .image = StageType41::kVTable, .rows = kStageType41Slots};

inline constexpr const ThinStageRow& kStageType41Row = kThinStageRows[StageType41::kThinRow];

// The function-table entries and class tables of stage type 41.
inline constexpr auto kStageType41Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType41>());
inline constexpr auto kStageType41ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType41Class,
});

}  // namespace qf
