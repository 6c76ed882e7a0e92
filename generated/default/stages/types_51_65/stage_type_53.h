// Stage type 53, a wave stage: once the script task has worked through three waves and no fighter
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3 (the
// wave table, the word holding its entry count, then image records).
inline constexpr auto kStageType53Getters = std::to_array<DataGetterRow>({
    {0x825BE210, GetterAnswer::kConstant, 53},
    {0x825BE218, GetterAnswer::kAddress, 0x829233C4},
    {0x825BE228, GetterAnswer::kWordAt, 0x8233F154},
    {0x825BE238, GetterAnswer::kAddress, 0x8233F490},
});
static_assert(kStageType53Getters.size() == 4);
static_assert(kStageType53Getters[0].address + 8 == kStageType53Getters[1].address);
static_assert(kStageType53Getters[3].address - kStageType53Getters[1].address == 2 * 16);
static_assert(kStageType53Getters[2].answer == GetterAnswer::kWordAt);

struct StageType53 {
  static constexpr GuestAddr kVTable = 0x8233F0C8;
  Stage stage;

  // 1 while it waits, 0 once it has marked the kinds, ended the stage and moved the phase on.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 3,
                                       .kinds = {35, 30, 25, 45},
                                       .kindCount = 4,
                                       .moreFrom = 0,
                                       .more = {},
                                       .address = 0x825BE2A8};
  QF_WAVE_END_ROUTINES(kWaveEnd, FinishWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, FinishWaves}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 calls
  // FinishWaves, every other phase is idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825BE1D0,
                                     .deletingDestructor = 0x825BE248,
                                     .advanceEvents = 0x825BE370,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType53Getters, GetStageType, GetTable1, GetTable2, GetTable3);
};
inline constexpr const WaveEndRow& kStageType53WaveEnd = StageType53::kWaveEnd;
static_assert(sizeof(StageType53) == kStageSize);
static_assert(kStageClassRows[53].size == sizeof(StageType53) &&
              kStageClassRows[53].constructor == StageType53::ConstructAddress);

// The destructor, the stage type, the event method and the wave table with its entry count (the
// getters the default task is handed); the other getters' slots are the image's business.
inline constexpr auto kStageType53Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType53::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType53::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType53::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType53::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType53::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType53Class{
    .name = "StageType53", .image = StageType53::kVTable, .rows = kStageType53Slots};

// The function-table entries and class tables of stage type 53.
inline constexpr auto kStageType53Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType53>());
inline constexpr auto kStageType53ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType53Class,
});

}  // namespace qf
