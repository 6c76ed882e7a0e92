// Stage type 28, a wave stage on the wave fight's shapes (as types 5 and 11): event 1 brings the
// first wave in (slots 8 to 16); event 2 is repeated, one wave per repetition, until GameState +945
// turns negative, each repetition raising the wave number (at most 100) that makes the waves bigger
// under the game rule option. Either event takes its end route instead when GameState +944 is set:
// it waits for the message window and chooses stage type 29. Its slot 13 is the image's word (an
// interpreter of another stage class), its slot 8 the image's constant routine answering 28. Here
// too: the level roll of a wave's fighters, which types 5 and 11 call as well. Guest main thread
// only.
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
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/shape/wave_stage.h"
#include "stages/shape/wave_task_rows.h"

namespace qf {

// The five wave entries (WaveEntry), image data.
inline constexpr GuestAddr kStageType28Waves = 0x823371CC;
inline constexpr uint32_t kStageType28WaveEntries = kWaveEntries;
// The image's constant routine answering 28 (among fighter kind 9's leaves): the stage type.
inline constexpr GuestAddr kStageType28TypeId = 0x82568E58;

// The stage's data getters, in guest address order (also named GetData1 .. 9): image records, the
// second a word read.
inline constexpr auto kStageType28Getters = std::to_array<DataGetterRow>({
    {0x825AA738, GetterAnswer::kAddress, 0x82922794},
    {0x825AA748, GetterAnswer::kWordAt, 0x82337278},
    {0x825AA758, GetterAnswer::kAddress, 0x8233727C},
    {0x825AA768, GetterAnswer::kAddress, 0x82337284},
    {0x825AA778, GetterAnswer::kAddress, 0x82337294},
    {0x825AA788, GetterAnswer::kAddress, 0x823372AC},
    {0x825AA798, GetterAnswer::kAddress, 0x829227A4},
    {0x825AA7A8, GetterAnswer::kAddress, 0x829227B0},
    {0x825AA7B8, GetterAnswer::kAddress, 0x823372C0},
});
static_assert(kStageType28Getters.size() == 9);
static_assert(kStageType28Getters[8].address - kStageType28Getters[0].address == 8 * 16);

using StageType28Task = WaveStageTask;

// What the scripts read (the wave table, where a second draw of kind 46 moves to the next entry,
// and stage 29 for the end route; the wave routine, also named SpawnWave, and the two scripts) is
// the type's row of the wave family.
inline constexpr size_t kStageType28ScriptRow = WaveScriptRowOf(28);
static_assert(kWaveScriptRows[kStageType28ScriptRow].waves == kStageType28Waves);

// Event 1: the first wave (finished in state 7).
struct StageType28Task1 {
  static constexpr GuestAddr kVTable = 0x823371EC;
  static constexpr int16_t kFinished = WaveStageTask::kEvent1Finished;
  StageType28Task t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent1Script, kWaveScriptRows, kStageType28ScriptRow);
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // effect handle empty, the results cleared, the wave stored. Answers the task.
  static constexpr size_t kTaskRow = WaveTaskRowOf(28, 1);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
};
static_assert(sizeof(StageType28Task1) == 104);
static_assert(kWaveTaskRows[StageType28Task1::kTaskRow].table == StageType28Task1::kVTable &&
              kWaveTaskRows[StageType28Task1::kTaskRow].step == StageType28Task1::Step);

// Event 2: one repetition of the wave loop (finished in state 8).
struct StageType28Task2 {
  static constexpr GuestAddr kVTable = 0x823371F8;
  static constexpr int16_t kFinished = WaveStageTask::kEvent2Finished;
  StageType28Task t;

  QF_STATIC_ROW_ROUTINE(Step, WaveEvent2Script, kWaveScriptRows, kStageType28ScriptRow);
  // Construct: as event 1's, then the view's participants captured.
  static constexpr size_t kTaskRow = WaveTaskRowOf(28, 2);
  QF_STATIC_ROW_ROUTINE(Construct, WaveTaskConstruct, kWaveTaskRows, kTaskRow);
  QF_STATIC_ROW_ROUTINE(Run, WaveTaskRun, kWaveTaskRows, kTaskRow);
};
static_assert(sizeof(StageType28Task2) == 104);
static_assert(kWaveTaskRows[StageType28Task2::kTaskRow].table == StageType28Task2::kVTable &&
              kWaveTaskRows[StageType28Task2::kTaskRow].step == StageType28Task2::Step);

// The wave fight's class (WaveStage: the Stage and the wave number at +203960).
struct StageType28 : WaveStage {
  static constexpr GuestAddr kVTable = 0x82337150;
  // The kind a wave takes once: a second draw of it moves to the next entry.
  static constexpr int16_t kOnceKind = kWaveScriptRows[kStageType28ScriptRow].onceKind;
  static constexpr uint8_t kNextOnEnd = kWaveScriptRows[kStageType28ScriptRow].nextStageOnEnd;

  // One wave into slots 8, 9, ... (also named SpawnWave): 1 to 3 fighters, or n + 3 (at most 9)
  // under the rule option, whose stats are then levelled; a second kind 46 moves to the next
  // entry.
  QF_STATIC_ROW_ROUTINE(SpawnWaveFighters, WaveSpawn, kWaveScriptRows, kStageType28ScriptRow);
  // SpawnEventTask1, phase 0: event 1 on entry; then 1 until its task and the wave are gone.
  // SpawnEventTask2, phase 1: on entry the wave number raised (at most 100); once the repetition
  // and its wave are gone, the next repetition at once, or phase 2 when GameState +945 is negative.
  static constexpr WaveStageRow kWaves{.event1 = StageType28Task1::Construct,
                                       .event2 = StageType28Task2::Construct,
                                       .spawnEvent1 = 0x825AB638,
                                       .spawnEvent2 = 0x825AB758};
  QF_WAVE_SPAWNER_ROUTINES(kWaves);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, the wave number cleared, PlayWork's first x
  // range (160.0 .. 1760.0) and depth word (300) set. Answers the stage. AdvanceEvents, the event
  // method (stage slot 11; also named DispatchEventTasks): phases 0 (event 1) and 1 (event 2,
  // repeated), the stage's timer, slot 20's command cleared.
  static constexpr StageTypeRow kRow{.construct = 0x825AA6C8,
                                     .deletingDestructor = 0x825AA7C8,
                                     .advanceEvents = 0x825ABBA8,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_WAVE_STAGE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType28Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9);
};
static_assert(offsetof(StageType28, waveCounter) == 203960);
static_assert(sizeof(StageType28) == 203968);
static_assert(kStageClassRows[28].size == sizeof(StageType28) &&
              kStageClassRows[28].constructor == StageType28::ConstructAddress);

// Slots 0 and 11 are this type's routines, slot 8 the image's constant 28; slot 13 and the data
// getters' slots are the image's business.
inline constexpr auto kStageType28Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType28::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, kStageType28TypeId),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType28::AdvanceEventsAddress),
});
inline constexpr rex::ClassTable kStageType28Class{
    .name = "StageType28", .image = StageType28::kVTable, .rows = kStageType28Slots};

// The runs are at their own addresses, the finished tests the shared ones of final states 7 and 8.
inline constexpr auto kStageType28Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType28Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType28Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType28Task1Class{
    .name = "StageType28Task1", .image = StageType28Task1::kVTable, .rows = kStageType28Task1Slots};
inline constexpr auto kStageType28Task2Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType28Task2::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType28Task2::kFinished>),
});
inline constexpr rex::ClassTable kStageType28Task2Class{
    .name = "StageType28Task2", .image = StageType28Task2::kVTable, .rows = kStageType28Task2Slots};

// The function-table entries and class tables of stage type 28.
inline constexpr auto kStageType28Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType28>());
inline constexpr auto kStageType28ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType28Class,
    &kStageType28Task1Class,
    &kStageType28Task2Class,
});

}  // namespace qf
