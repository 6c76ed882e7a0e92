// Stage types 42 and 44, one class (CreateStage builds it for both; it answers 42 as its stage
// type for both): a stage without events played by the area task over the stage's areas.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 4: the area
// list, the word holding its entry count, then image records.
inline constexpr auto kStageType42And44Getters = std::to_array<DataGetterRow>({
    {0x825B6868, GetterAnswer::kConstant, 42},
    {0x825B6870, GetterAnswer::kAddress, 0x82922F50},
    {0x825B6880, GetterAnswer::kWordAt, 0x8233CF8C},
    {0x825B6890, GetterAnswer::kAddress, 0x82922B24},
    {0x825B68A0, GetterAnswer::kAddress, 0x8233D260},
});
static_assert(kStageType42And44Getters.size() == 5);
static_assert(kStageType42And44Getters[0].address + 8 == kStageType42And44Getters[1].address);
static_assert(kStageType42And44Getters[4].address - kStageType42And44Getters[1].address == 3 * 16);

struct StageType42And44 {
  static constexpr GuestAddr kVTable = 0x8233CF00;
  Stage stage;

  // Stage::Construct, then this class's table. Answers the stage.
  static constexpr size_t kThinRow = ThinStageRowOf(42);
  QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
  QF_STATIC_ROW_ROUTINE(DeletingDestructor, ThinStageDeletingDestructor, kThinStageRows, kThinRow);

  QF_STAGE_DATA_GETTERS(kStageType42And44Getters, GetTypeId, GetTable1, GetTable2, GetTable3,
                        GetTable4);
};
static_assert(sizeof(StageType42And44) == kStageSize);
static_assert(kStageClassRows[42].size == sizeof(StageType42And44) &&
              kStageClassRows[42].constructor == StageType42And44::ConstructAddress);
static_assert(kStageClassRows[44].size == sizeof(StageType42And44) &&
              kStageClassRows[44].constructor == StageType42And44::ConstructAddress);
static_assert(kThinStageRows[StageType42And44::kThinRow].type == 42 &&
              kThinStageRows[StageType42And44::kThinRow].table == StageType42And44::kVTable);

// The destructor, the stage type, and the area list with its entry count for the area task; the
// event hook and the other getters' slots are the image's business.
inline constexpr auto kStageType42And44Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType42And44::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType42And44::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType42And44::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType42And44::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType42And44Class{
    .name = "StageType42And44", .image = StageType42And44::kVTable, .rows = kStageType42And44Slots};

inline constexpr const ThinStageRow& kStageType42And44Row =
    kThinStageRows[StageType42And44::kThinRow];

// The function-table entries and class tables of stage types 42 and 44.
inline constexpr auto kStageType42And44Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType42And44>());
inline constexpr auto kStageType42And44ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType42And44Class,
});

}  // namespace qf
