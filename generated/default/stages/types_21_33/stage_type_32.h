// Stage type 32, a stage without events played by its script task over the stage's areas: once
// play has reached area 3 and no fighter is left in slots 8 to 31 it marks kind 31 in the
// progress set and ends the stage (GameState +945 = 255); phase 1 after it is idle. Its
// constructor sets the play area's right wall at 1152.0. The class adds no fields. Guest main
// thread only.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind35/fighter_kind35.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1 .. 5 (also named GetData1 .. 5): the
// area list, the word holding its entry count, then image records.
inline constexpr auto kStageType32Getters = std::to_array<DataGetterRow>({
    {0x825AFB00, GetterAnswer::kAddress, 0x82922A48},
    {0x825AFB10, GetterAnswer::kWordAt, 0x82338684},
    {0x825AFB20, GetterAnswer::kAddress, 0x823387F8},
    {0x825AFB30, GetterAnswer::kAddress, 0x82338800},
    {0x825AFB40, GetterAnswer::kAddress, 0x8233883C},
});
static_assert(kStageType32Getters.size() == 5);
static_assert(kStageType32Getters[4].address - kStageType32Getters[0].address == 4 * 16);

struct StageType32 {
  static constexpr GuestAddr kVTable = 0x823384E8;
  static constexpr int32_t kWallRight = Fixed16(1152);

  Stage stage;

  // Stage::Construct, this class's table, the right wall at 1152.0 raised. Answers the stage.
  QF_STATIC_ROUTINE(0x825AFAA8, GuestAddr, Construct, GuestAddr stage);
  // Phase 0 (also named CheckEventsDone): 1 while it waits, 0 once it has marked the kind, ended
  // the stage and requested phase 1.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 3,
                                       .kinds = {31},
                                       .kindCount = 1,
                                       .moreFrom = 0,
                                       .more = {},
                                       .address = 0x825AFBB0};
  QF_WAVE_END_ROUTINES(kWaveEnd, CheckStageClear);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, CheckStageClear}});
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): phase 0
  // CheckStageClear, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x825AFB50,
                                     .advanceEvents = 0x825AFC50,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageEventMethod));

  QF_STAGE_DATA_GETTERS(kStageType32Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5);
};
inline constexpr const WaveEndRow& kStageType32AreaEnd = StageType32::kWaveEnd;
static_assert(sizeof(StageType32) == kStageSize);
static_assert(kStageClassRows[32].size == sizeof(StageType32) &&
              kStageClassRows[32].constructor == StageType32::ConstructAddress);

// The destructor, the stage type (the image's routine answering 32, a constant leaf of fighter
// kind 35), the event method, and the area list with its entry count for the script task; the
// other getters' slots are the image's business.
static_assert(kKind35Leaves[4].value == 32);
inline constexpr auto kStageType32Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType32::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, kKind35Leaves[4].address),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType32::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType32::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType32::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType32Class{
    .name = "StageType32", .image = StageType32::kVTable, .rows = kStageType32Slots};

// The function-table entries and class tables of stage type 32.
inline constexpr auto kStageType32Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType32>(), std::to_array<rex::GuestFunctionRecord>({
                                          QF_ROUTINE_ENTRY(StageType32::Construct),
                                      }));
inline constexpr auto kStageType32ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType32Class,
});

}  // namespace qf
