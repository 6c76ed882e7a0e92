// Stage type 59, a wave stage in two phases: phase 0 waits until the view's centre has reached
// x = 2304.0; phase 1 waits until no fighter is left in slots 8 to 31, then marks kinds 23 and 44
// (and 26 and 9 once the script task has reached its third wave) in the progress set and ends the
// stage (GameState +945 = 255); phase 2 after it is idle. The class adds no fields. Guest main
// thread only.
#pragma once

#include <array>
#include <cstdint>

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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 9 (the
// wave table, the word holding its entry count, then image records).
inline constexpr auto kStageType59Getters = std::to_array<DataGetterRow>({
    {0x825C4788, GetterAnswer::kConstant, 59},
    {0x825C4790, GetterAnswer::kAddress, 0x829235E8},
    {0x825C47A0, GetterAnswer::kWordAt, 0x8233FF14},
    {0x825C47B0, GetterAnswer::kAddress, 0x8233D6CC},
    {0x825C47C0, GetterAnswer::kAddress, 0x8233D6D4},
    {0x825C47D0, GetterAnswer::kAddress, 0x8233D6E4},
    {0x825C47E0, GetterAnswer::kAddress, 0x8233D6FC},
    {0x825C47F0, GetterAnswer::kAddress, 0x8292308C},
    {0x825C4800, GetterAnswer::kAddress, 0x82340188},
    {0x825C4810, GetterAnswer::kAddress, 0x8233DB60},
});
static_assert(kStageType59Getters.size() == 10);
static_assert(kStageType59Getters[0].address + 8 == kStageType59Getters[1].address);
static_assert(kStageType59Getters[9].address - kStageType59Getters[1].address == 8 * 16);
static_assert(kStageType59Getters[2].answer == GetterAnswer::kWordAt);

struct StageType59 {
  static constexpr GuestAddr kVTable = 0x8233FE88;
  static constexpr int32_t kCentreReached = Fixed16(2304);  // PlayWork's centre x

  Stage stage;

  // 1 while it waits, 0 once it has marked the kinds, ended the stage and moved the phase on.
  static constexpr WaveEndRow kWaveEnd{.wavesNeeded = 0,
                                       .kinds = {23, 44},
                                       .kindCount = 2,
                                       .moreFrom = 3,
                                       .more = {26, 9},
                                       .address = 0x825C4880};
  QF_WAVE_END_ROUTINES(kWaveEnd, FinishWaves);
  // Phase 0: the view's centre (read signed) has not reached 2304.0 yet.
  static uint32_t WaitForCentre(Guest g, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, WaitForCentre},
      {1, FinishWaves},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 waits for the
  // view's centre, phase 1 calls FinishWaves, every other phase is idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C4748,
                                     .deletingDestructor = 0x825C4820,
                                     .advanceEvents = 0x825C4948,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType59Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9);
};
inline constexpr const WaveEndRow& kStageType59WaveEnd = StageType59::kWaveEnd;
static_assert(sizeof(StageType59) == kStageSize);
static_assert(kStageClassRows[59].size == sizeof(StageType59) &&
              kStageClassRows[59].constructor == StageType59::ConstructAddress);

// The destructor, the stage type, the event method and the wave table with its entry count (the
// getters the default task is handed); the other getters' slots are the image's business.
inline constexpr auto kStageType59Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType59::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType59::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType59::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecords, StageType59::GetTable1Address),
    QF_SLOT_ADDRESS(Stage::kSlotGetScriptRecordCount, StageType59::GetTable2Address),
});
inline constexpr rex::ClassTable kStageType59Class{
    .name = "StageType59", .image = StageType59::kVTable, .rows = kStageType59Slots};

// The function-table entries and class tables of stage type 59.
inline constexpr auto kStageType59Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType59>());
inline constexpr auto kStageType59ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType59Class,
});

}  // namespace qf
