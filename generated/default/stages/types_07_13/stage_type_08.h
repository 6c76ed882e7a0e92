// Stage type 8, a stage without events: once the field is clear (no fighter in slots 8 to 31, and
// the stage's script task at its fourth record or later) it marks fighter kinds 23 and 44 in the
// progress set and ends the stage (GameState +945 = 0xFF). Guest main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters, in guest address order; the first answers the type id 21 (not 8).
inline constexpr auto kStageType08Getters = std::to_array<DataGetterRow>({
    kTypeId21Getter,                                   // GetTypeId
    {0x82580C88, GetterAnswer::kAddress, 0x82921CB0},  // GetDataRecord1
    {0x82580C98, GetterAnswer::kWordAt, 0x8232CDAC},   // GetConstantWord
    {0x82580CA8, GetterAnswer::kAddress, 0x8232D02C},  // GetConstantTable1
    {0x82580CB8, GetterAnswer::kAddress, 0x8232D034},  // GetConstantTable2
    {0x82580CC8, GetterAnswer::kAddress, 0x8232D044},  // GetConstantTable3
    {0x82580CD8, GetterAnswer::kAddress, 0x8232D05C},  // GetConstantTable4
    {0x82580CE8, GetterAnswer::kAddress, 0x82921CA4},  // GetDataRecord2
    {0x82580CF8, GetterAnswer::kAddress, 0x82921CF0},  // GetDataRecord3
    {0x82580D08, GetterAnswer::kAddress, 0x8232D06C},  // GetConstantTable5
    {0x82580D18, GetterAnswer::kAddress, 0x8232DAC0},  // GetConstantTable6
});
static_assert(kStageType08Getters.size() == 11);

// No fields of its own: the Stage.
struct StageType08 {
  static constexpr GuestAddr kVTable = 0x8232CC10;
  static constexpr int32_t kFieldClearRecord = 4;

  Stage stage;

  // Phase 0: once the field is clear, the marks, the end byte and phase 1 (0); else 1.
  QF_STATIC_ROUTINE(0x82580D88, uint32_t, WaitForFieldClear, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, WaitForFieldClear}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named SpawnEventTasks): phase 0, then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82580C40,
                                     .deletingDestructor = 0x82580D28,
                                     .advanceEvents = 0x82580E48,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType08Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10, GetTable11);
};
static_assert(sizeof(StageType08) == kStageSize);
static_assert(kStageClassRows[8].size == sizeof(StageType08) &&
              kStageClassRows[8].constructor == StageType08::ConstructAddress);

inline constexpr auto kStageType08Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType08::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType08::AdvanceEventsAddress),
});
inline constexpr rex::ClassTable kStageType08Class{
    .name = "StageType08", .image = StageType08::kVTable, .rows = kStageType08Slots};

// The function-table entries and class tables of stage type 8.
inline constexpr auto kStageType08Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType08>(), std::to_array<rex::GuestFunctionRecord>({
                                          QF_ROUTINE_ENTRY(StageType08::WaitForFieldClear),
                                      }));
inline constexpr auto kStageType08ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType08Class,
});

}  // namespace qf
