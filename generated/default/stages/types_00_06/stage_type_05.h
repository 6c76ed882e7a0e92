// Stage type 5, the wave stage: event 1 brings one enemy group in; event 2 is repeated, one group
// per repetition, until GameState +945 turns negative, each repetition raising the wave counter
// that makes the groups bigger under the game rule option. Both events can take an end route
// instead (GameState +944 set by the banner's choice): they wait for the message window and end
// the stage. The scripts drive the player slots 1 and 2, the enemy slots 8 to 16 and slot 20; the
// stage has no interpreter of its own (its slot 13 is the wave fight's, which type 11 shares) and
// no controller. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/shape/wave_stage.h"
#include "stages/shape/wave_task_rows.h"

namespace qf {

// The five enemy groups' first fighters (StageType05WaveEntry), image data.
inline constexpr GuestAddr kStageType05Waves = 0x8232B0FC;
inline constexpr uint32_t kStageType05WaveEntries = kWaveEntries;

// The stage's data getters, in guest address order; the first answers a constant.
inline constexpr auto kStageType05Getters = std::to_array<DataGetterRow>({
    {0x8257A440, GetterAnswer::kConstant, 5},
    {0x8257A448, GetterAnswer::kAddress, 0x82921AE0},
    {0x8257A458, GetterAnswer::kWordAt, 0x8232B1A8},
    {0x8257A468, GetterAnswer::kAddress, 0x8232B1AC},
    {0x8257A478, GetterAnswer::kAddress, 0x8232B1B4},
    {0x8257A488, GetterAnswer::kAddress, 0x8232B1C4},
    {0x8257A498, GetterAnswer::kAddress, 0x8232B1DC},
    {0x8257A4A8, GetterAnswer::kAddress, 0x82921AF0},
    {0x8257A4B8, GetterAnswer::kAddress, 0x82921AFC},
    {0x8257A4C8, GetterAnswer::kAddress, 0x8232B1F0},
});
static_assert(kStageType05Getters.size() == 10);

// The wave table's entries and the tasks' layout are the wave fight's (shared with type 11).
using StageType05WaveEntry = WaveEntry;
using StageType05Task = WaveStageTask;

// What the scripts read (the wave table and stage 6 for the end route; the wave routine and the
// two scripts) is the type's row of the wave family.
inline constexpr size_t kStageType05ScriptRow = WaveScriptRowOf(5);
static_assert(kWaveScriptRows[kStageType05ScriptRow].waves == kStageType05Waves);

// Event 1: the opening group (finished in state 7).
struct StageType05Task1 {
  static constexpr GuestAddr kVTable = 0x8232B11C;
  static constexpr int16_t kFinished = WaveStageTask::kEvent1Finished;
  StageType05Task t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent1Script, kWaveScriptRows, kStageType05ScriptRow);
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // effect handle empty, the results cleared, the wave stored. Answers the task.
  static constexpr size_t kTaskRow = WaveTaskRowOf(5, 1);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
};
static_assert(sizeof(StageType05Task1) == 104);
static_assert(kWaveTaskRows[StageType05Task1::kTaskRow].table == StageType05Task1::kVTable &&
              kWaveTaskRows[StageType05Task1::kTaskRow].step == StageType05Task1::Step);

// Event 2: one repetition of the wave loop (finished in state 8).
struct StageType05Task2 {
  static constexpr GuestAddr kVTable = 0x8232B128;
  static constexpr int16_t kFinished = WaveStageTask::kEvent2Finished;
  StageType05Task t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent2Script, kWaveScriptRows, kStageType05ScriptRow);
  // Construct: as event 1's, then the view's participants captured.
  static constexpr size_t kTaskRow = WaveTaskRowOf(5, 2);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
};
static_assert(sizeof(StageType05Task2) == 104);
static_assert(kWaveTaskRows[StageType05Task2::kTaskRow].table == StageType05Task2::kVTable &&
              kWaveTaskRows[StageType05Task2::kTaskRow].step == StageType05Task2::Step);

// The wave fight's class (WaveStage: the Stage and the wave counter).
struct StageType05 : WaveStage {
  static constexpr GuestAddr kVTable = 0x8232B080;

  // One enemy group into slots 8, 9, ...: 1 to 3 fighters, or wave + 3 (at most 9) under the
  // rule option, whose stats are then levelled.
  QF_STATIC_ROW_ROUTINE(SpawnWave, WaveSpawn, kWaveScriptRows, kStageType05ScriptRow);
  // SpawnEventTask1, phase 0: event 1 on entry; then 1 until its task and the wave are gone.
  // SpawnEventTask2, phase 1: on entry the wave counter raised; once the repetition and its enemies
  // are gone, the next repetition at once, or phase 2 when GameState +945 is negative.
  static constexpr WaveStageRow kWaves{.event1 = StageType05Task1::Construct,
                                       .event2 = StageType05Task2::Construct,
                                       .spawnEvent1 = 0x8257B220,
                                       .spawnEvent2 = 0x8257B340};
  QF_WAVE_SPAWNER_ROUTINES(kWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, the wave counter cleared, PlayWork's first x
  // range and depth word set. Answers the stage. The stage's slot 13 is the wave fight's
  // interpreter. AdvanceEvents, the event method (stage slot 11; also named UpdateEventPhase):
  // phases 0 (event 1) and 1 (event 2, repeated), the stage's timer, slot 20's command cleared.
  static constexpr StageTypeRow kRow{.construct = 0x8257A3D0,
                                     .deletingDestructor = 0x8257A4D8,
                                     .advanceEvents = 0x8257B790,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_WAVE_STAGE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType05Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(offsetof(StageType05, waveCounter) == 203960);
static_assert(sizeof(StageType05) == 203968);
static_assert(kStageClassRows[5].size == sizeof(StageType05) &&
              kStageClassRows[5].constructor == StageType05::ConstructAddress);

// Slots 0 and 11 are answered by this type's routines, slot 13 by the wave fight's interpreter
// (WaveStage::kInterpreter, which type 11's class declares); the data getters' and slot 12's words
// are the image's business.
inline constexpr auto kStageType05Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType05::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType05::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, WaveStage::kInterpreter.address),
});
inline constexpr rex::ClassTable kStageType05Class{
    .name = "StageType05", .image = StageType05::kVTable, .rows = kStageType05Slots};

// The runs are at their own addresses, the finished tests the shared ones of final states 7 and 8.
inline constexpr auto kStageType05Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType05Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType05Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType05Task1Class{
    .name = "StageType05Task1", .image = StageType05Task1::kVTable, .rows = kStageType05Task1Slots};
inline constexpr auto kStageType05Task2Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType05Task2::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType05Task2::kFinished>),
});
inline constexpr rex::ClassTable kStageType05Task2Class{
    .name = "StageType05Task2", .image = StageType05Task2::kVTable, .rows = kStageType05Task2Slots};

// The function-table entries and class tables of stage type 5.
inline constexpr auto kStageType05Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType05>());
inline constexpr auto kStageType05ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType05Class,
    &kStageType05Task1Class,
    &kStageType05Task2Class,
});

}  // namespace qf
