// Stage type 11, the wave fight: event 1 brings the first wave of opponents in; event 2 is
// repeated, one wave per repetition, until GameState +945 turns negative, each repetition raising
// the wave counter that makes the waves bigger under the game rule option. Both events take an end
// route instead when the banner's choice has set GameState +944 (the stage then ends with +944 =
// 12). The scripts are the wave fight's shapes (shared with type 5), and so is the slot command
// interpreter (stage slot 13, StageType11::InterpretSlotCommands) that carries out commands 2 to 11
// for the player slots 1 and 2 and the wave slots 8 to 16. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// The five wave entries (WaveEntry), image data.
inline constexpr GuestAddr kStageType11Waves = 0x8232F1C4;

// The stage's data getters, in guest address order.
inline constexpr auto kStageType11Getters = std::to_array<DataGetterRow>({
    {0x825850F0, GetterAnswer::kConstant, 11},         // GetTypeId
    {0x825850F8, GetterAnswer::kAddress, 0x82921E78},  // GetDataRecord1
    {0x82585108, GetterAnswer::kWordAt, 0x8232F270},   // GetConstantWord
    {0x82585118, GetterAnswer::kAddress, 0x8232F274},  // GetConstantTable1
    {0x82585128, GetterAnswer::kAddress, 0x8232F27C},  // GetConstantTable2
    {0x82585138, GetterAnswer::kAddress, 0x8232F28C},  // GetConstantTable3
    {0x82585148, GetterAnswer::kAddress, 0x8232F2A4},  // GetConstantTable4
    {0x82585158, GetterAnswer::kAddress, 0x82921E88},  // GetDataRecord2
    {0x82585168, GetterAnswer::kAddress, 0x82921E94},  // GetDataRecord3
    {0x82585178, GetterAnswer::kAddress, 0x8232F2B8},  // GetConstantTable5
});
static_assert(kStageType11Getters.size() == 10);

// What the scripts read (the wave table and stage 12 for the end route; the wave routine and the
// two scripts) is the type's row of the wave family.
inline constexpr size_t kStageType11ScriptRow = WaveScriptRowOf(11);
static_assert(kWaveScriptRows[kStageType11ScriptRow].waves == kStageType11Waves);
// One wave from type 11's table into slots 8, 9, ... (the event tasks' wave routine).
QF_ROW_ROUTINE(StageType11SpawnWave, WaveSpawn, kWaveScriptRows, kStageType11ScriptRow);

// Event 1: the first wave (104 bytes, WaveStageTask; finished in state 7).
struct StageType11Task1 {
  static constexpr GuestAddr kVTable = 0x8232F1E4;
  static constexpr int16_t kFinished = WaveStageTask::kEvent1Finished;
  WaveStageTask t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent1Script, kWaveScriptRows, kStageType11ScriptRow);
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // effect handle empty, the results cleared, the wave stored. Answers the task.
  static constexpr size_t kTaskRow = WaveTaskRowOf(11, 1);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
};
static_assert(sizeof(StageType11Task1) == 104);
static_assert(kWaveTaskRows[StageType11Task1::kTaskRow].table == StageType11Task1::kVTable &&
              kWaveTaskRows[StageType11Task1::kTaskRow].step == StageType11Task1::Step);

// Event 2: one repetition of the wave loop (finished in state 8).
struct StageType11Task2 {
  static constexpr GuestAddr kVTable = 0x8232F1F0;
  static constexpr int16_t kFinished = WaveStageTask::kEvent2Finished;
  WaveStageTask t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent2Script, kWaveScriptRows, kStageType11ScriptRow);
  // Construct: as event 1's, then the view's participants captured.
  static constexpr size_t kTaskRow = WaveTaskRowOf(11, 2);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
};
static_assert(sizeof(StageType11Task2) == 104);
static_assert(kWaveTaskRows[StageType11Task2::kTaskRow].table == StageType11Task2::kVTable &&
              kWaveTaskRows[StageType11Task2::kTaskRow].step == StageType11Task2::Step);

// The wave fight's class (WaveStage: the Stage and the wave counter at +203960).
struct StageType11 : WaveStage {
  static constexpr GuestAddr kVTable = 0x8232F148;

  // SpawnEventTask1, phase 0: event 1 on entry; then 1 until its task and the wave are gone.
  // SpawnEventTask2, phase 1: on entry the wave counter raised; once the repetition and its wave
  // are gone, the next repetition at once, or phase 2 when GameState +945 is negative.
  static constexpr WaveStageRow kWaves{.event1 = StageType11Task1::Construct,
                                       .event2 = StageType11Task2::Construct,
                                       .spawnEvent1 = 0x82586508,
                                       .spawnEvent2 = 0x82586628};
  QF_WAVE_SPAWNER_ROUTINES(kWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, the wave counter cleared, PlayWork's first x
  // range and depth word set. Answers the stage. AdvanceEvents, the event method (stage slot 11;
  // also named SpawnEventTasks): phases 0 (event 1) and 1 (event 2, repeated), the stage's timer,
  // slot 20's command cleared.
  static constexpr StageTypeRow kRow{.construct = 0x82585080,
                                     .deletingDestructor = 0x82585188,
                                     .advanceEvents = 0x82586A78,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_WAVE_STAGE_ROUTINES(kRow);
  // Stage slot 13 (type 5's too; earlier named WaveStage::InterpretSlotCommands): the wave
  // fight's shared interpreter, WaveStage::kInterpreter.
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType11Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(offsetof(StageType11, waveCounter) == 203960);
static_assert(sizeof(StageType11) == 203968);
static_assert(kStageClassRows[11].size == sizeof(StageType11) &&
              kStageClassRows[11].constructor == StageType11::ConstructAddress);

inline constexpr auto kStageType11Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType11::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType11::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType11::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType11Class{
    .name = "StageType11", .image = StageType11::kVTable, .rows = kStageType11Slots};

// The runs are at their own addresses; event 1 takes the shared finished test of state 7 (in
// type 56's class file), event 2 its own of state 8.
inline constexpr auto kStageType11Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType11Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType11Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType11Task1Class{
    .name = "StageType11Task1", .image = StageType11Task1::kVTable, .rows = kStageType11Task1Slots};
inline constexpr auto kStageType11Task2Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType11Task2::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, StageType11Task2::IsFinishedAddress),
});
inline constexpr rex::ClassTable kStageType11Task2Class{
    .name = "StageType11Task2", .image = StageType11Task2::kVTable, .rows = kStageType11Task2Slots};

// The function-table entries and class tables of stage type 11.
inline constexpr auto kStageType11Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType11>());
inline constexpr auto kStageType11ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType11Class,
    &kStageType11Task1Class,
    &kStageType11Task2Class,
});

}  // namespace qf
