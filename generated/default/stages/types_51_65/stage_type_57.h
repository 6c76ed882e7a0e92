// Stage type 57, a wave stage: once the script task has worked through four waves and no fighter
// is left in slots 8 to 31, it marks kinds 35, 30, 25 and 45 in the progress set and ends the stage
// (GameState +945 = 255); phase 1 after it is idle. The class adds no fields. Guest main thread
// only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 10 (the
// wave table, the word holding its entry count, then image records).
inline constexpr auto kStageType57Getters = std::to_array<DataGetterRow>({
    {0x825C30F8, GetterAnswer::kConstant, 57},
    {0x825C3100, GetterAnswer::kAddress, 0x82923528},
    {0x825C3110, GetterAnswer::kWordAt, 0x8233FA1C},
    {0x825C3120, GetterAnswer::kAddress, 0x8233E7C4},
    {0x825C3130, GetterAnswer::kAddress, 0x8233E7CC},
    {0x825C3140, GetterAnswer::kAddress, 0x8233E7DC},
    {0x825C3150, GetterAnswer::kAddress, 0x8233E7F4},
    {0x825C3160, GetterAnswer::kAddress, 0x82923244},
    {0x825C3170, GetterAnswer::kAddress, 0x8233FD98},
    {0x825C3180, GetterAnswer::kAddress, 0x8233EF40},
    {0x825C3190, GetterAnswer::kAddress, 0x829CD2B8},
});
static_assert(kStageType57Getters.size() == 11);
static_assert(kStageType57Getters[0].address + 8 == kStageType57Getters[1].address);
static_assert(kStageType57Getters[10].address - kStageType57Getters[1].address == 9 * 16);
static_assert(kStageType57Getters[2].answer == GetterAnswer::kWordAt);

struct StageType57 {
  static constexpr GuestAddr kVTable = 0x8233F990;
  Stage stage;

  // 1 while it waits, 0 once it has marked the kinds, ended the stage and moved the phase on.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 4,
                                       .kinds = {35, 30, 25, 45},
                                       .kindCount = 4,
                                       .moreFrom = 0,
                                       .more = {},
                                       .address = 0x825C3200};
  QF_WAVE_END_ROUTINES(kWaveEnd, FinishWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, FinishWaves}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 calls
  // FinishWaves, every other phase is idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C30B8,
                                     .deletingDestructor = 0x825C31A0,
                                     .advanceEvents = 0x825C32C8,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType57Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9,
                        GetTable10);
};
inline constexpr const WaveEndRow& kStageType57WaveEnd = StageType57::kWaveEnd;
static_assert(sizeof(StageType57) == kStageSize);
static_assert(kStageClassRows[57].size == sizeof(StageType57) &&
              kStageClassRows[57].constructor == StageType57::ConstructAddress);

// The destructor, the stage type, the event method and the wave table with its entry count (the
// getters the default task is handed); the other getters' slots are the image's business.
inline constexpr auto kStageType57Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType57::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType57::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType57::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType57::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType57::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType57Class{
    .name = "StageType57", .image = StageType57::kVTable, .rows = kStageType57Slots};

// The function-table entries and class tables of stage type 57.
inline constexpr auto kStageType57Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType57>());
inline constexpr auto kStageType57ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType57Class,
});

}  // namespace qf
