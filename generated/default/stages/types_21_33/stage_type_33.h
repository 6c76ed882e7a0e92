// Stage type 33, a stage without events played by its script task over the stage's areas: once
// play has reached area 3 and no fighter is left in slots 8 to 31 it marks kinds 23 and 46 in the
// progress set and ends the stage (GameState +945 = 255); phase 1 after it is idle. The class
// adds no fields. Guest main thread only.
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

// The stage's data getters in guest address order: the stage type (also named GetStageType),
// then GetTable1 .. 9 (also named GetData1 .. 9): the area list, the word holding its entry
// count, then image records.
inline constexpr auto kStageType33Getters = std::to_array<DataGetterRow>({
    {0x825AFD40, GetterAnswer::kConstant, 33},
    {0x825AFD48, GetterAnswer::kAddress, 0x82922AF4},
    {0x825AFD58, GetterAnswer::kWordAt, 0x82338BFC},
    {0x825AFD68, GetterAnswer::kAddress, 0x82338D70},
    {0x825AFD78, GetterAnswer::kAddress, 0x82338D78},
    {0x825AFD88, GetterAnswer::kAddress, 0x82338D88},
    {0x825AFD98, GetterAnswer::kAddress, 0x82338DA0},
    {0x825AFDA8, GetterAnswer::kAddress, 0x82922B30},
    {0x825AFDB8, GetterAnswer::kAddress, 0x82338DB4},
    {0x825AFDC8, GetterAnswer::kAddress, 0x82339448},
});
static_assert(kStageType33Getters.size() == 10);
static_assert(kStageType33Getters[0].address + 8 == kStageType33Getters[1].address);
static_assert(kStageType33Getters[9].address - kStageType33Getters[1].address == 8 * 16);

struct StageType33 {
  static constexpr GuestAddr kVTable = 0x82338A98;
  Stage stage;

  // Phase 0 (also named CheckEventsDone): 1 while it waits, 0 once it has marked the kinds,
  // ended the stage and requested phase 1.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 3,
                                       .kinds = {23, 46},
                                       .kindCount = 2,
                                       .moreFrom = 0,
                                       .more = {},
                                       .address = 0x825AFE38};
  QF_WAVE_END_ROUTINES(kWaveEnd, CheckStageClear);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, CheckStageClear}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): phase 0
  // CheckStageClear, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825AFD00,
                                     .deletingDestructor = 0x825AFDD8,
                                     .advanceEvents = 0x825AFEE8,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType33Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6, GetTable7, GetTable8, GetTable9);
};
inline constexpr const WaveEndRow& kStageType33AreaEnd = StageType33::kWaveEnd;
static_assert(sizeof(StageType33) == kStageSize);
static_assert(kStageClassRows[33].size == sizeof(StageType33) &&
              kStageClassRows[33].constructor == StageType33::ConstructAddress);

// The destructor, the stage type, the event method, and the area list with its entry count for
// the script task; the other getters' slots are the image's business.
inline constexpr auto kStageType33Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType33::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType33::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType33::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType33::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType33::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType33Class{
    .name = "StageType33", .image = StageType33::kVTable, .rows = kStageType33Slots};

// The function-table entries and class tables of stage type 33.
inline constexpr auto kStageType33Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType33>());
inline constexpr auto kStageType33ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType33Class,
});

}  // namespace qf
