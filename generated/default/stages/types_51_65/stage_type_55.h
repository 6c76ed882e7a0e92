// Stage type 55, a wave stage: once the script task has worked through three waves and no fighter
// is left in slots 8 to 31, it marks kinds 21, 23, 44 and 26 in the progress set and ends the stage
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 7 (the
// wave table, the word holding its entry count, then image records).
inline constexpr auto kStageType55Getters = std::to_array<DataGetterRow>({
    {0x825C0780, GetterAnswer::kConstant, 55},
    {0x825C0788, GetterAnswer::kAddress, 0x82923474},
    {0x825C0798, GetterAnswer::kWordAt, 0x8233F624},
    {0x825C07A8, GetterAnswer::kAddress, 0x8233A458},
    {0x825C07B8, GetterAnswer::kAddress, 0x8233A488},
    {0x825C07C8, GetterAnswer::kAddress, 0x82922C78},
    {0x825C07D8, GetterAnswer::kAddress, 0x8233F894},
    {0x825C07E8, GetterAnswer::kAddress, 0x8233B478},
});
static_assert(kStageType55Getters.size() == 8);
static_assert(kStageType55Getters[0].address + 8 == kStageType55Getters[1].address);
static_assert(kStageType55Getters[7].address - kStageType55Getters[1].address == 6 * 16);
static_assert(kStageType55Getters[2].answer == GetterAnswer::kWordAt);

struct StageType55 {
  static constexpr GuestAddr kVTable = 0x8233F598;
  Stage stage;

  // 1 while it waits, 0 once it has marked the kinds, ended the stage and moved the phase on.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 3,
                                       .kinds = {21, 23, 44, 26},
                                       .kindCount = 4,
                                       .moreFrom = 0,
                                       .more = {},
                                       .address = 0x825C0858};
  QF_WAVE_END_ROUTINES(kWaveEnd, FinishWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, FinishWaves}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 calls
  // FinishWaves, every other phase is idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C0740,
                                     .deletingDestructor = 0x825C07F8,
                                     .advanceEvents = 0x825C0920,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType55Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7);
};
inline constexpr const WaveEndRow& kStageType55WaveEnd = StageType55::kWaveEnd;
static_assert(sizeof(StageType55) == kStageSize);
static_assert(kStageClassRows[55].size == sizeof(StageType55) &&
              kStageClassRows[55].constructor == StageType55::ConstructAddress);

// The destructor, the stage type, the event method and the wave table with its entry count (the
// getters the default task is handed); the other getters' slots are the image's business.
inline constexpr auto kStageType55Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType55::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType55::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType55::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType55::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType55::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType55Class{
    .name = "StageType55", .image = StageType55::kVTable, .rows = kStageType55Slots};

// The function-table entries and class tables of stage type 55.
inline constexpr auto kStageType55Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType55>());
inline constexpr auto kStageType55ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType55Class,
});

}  // namespace qf
