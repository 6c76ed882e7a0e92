// Stage type 49, a stage without events played by the area task over the stage's areas.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType49Getters = std::to_array<DataGetterRow>({
    {0x825BA988, GetterAnswer::kConstant, 49},
    {0x825BA990, GetterAnswer::kAddress, 0x82923180},
    {0x825BA9A0, GetterAnswer::kWordAt, 0x8233E044},
    {0x825BA9B0, GetterAnswer::kAddress, 0x8233E318},
});
static_assert(kStageType49Getters.size() == 4);
static_assert(kStageType49Getters[0].address + 8 == kStageType49Getters[1].address);
static_assert(kStageType49Getters[3].address - kStageType49Getters[1].address == 2 * 16);

struct StageType49 {
  static constexpr GuestAddr kVTable = 0x8233DFB8;
  Stage stage;

  // Stage::Construct, then this class's table. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(49);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType49Getters, GetTypeId, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType49) == kStageSize);
static_assert(kStageClassRows[49].size == sizeof(StageType49) &&
              kStageClassRows[49].constructor == StageType49::ConstructAddress);
static_assert(kThinStageRows[StageType49::kThinRow].type == 49 &&
              kThinStageRows[StageType49::kThinRow].table == StageType49::kVTable);

// The destructor, the stage type, and the area list with its entry count for the area task; the
// event hook and the other getters' slots are the image's business.
inline constexpr auto kStageType49Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType49::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType49::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType49::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType49::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType49Class{
    .name = "StageType49", .image = StageType49::kVTable, .rows = kStageType49Slots};

inline constexpr const ThinStageRow& kStageType49Row = kThinStageRows[StageType49::kThinRow];

// The function-table entries and class tables of stage type 49.
inline constexpr auto kStageType49Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType49>());
inline constexpr auto kStageType49ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType49Class,
});

}  // namespace qf
