// The wave fight that stage types 5 and 11 share. Event 1 frames the view, waits for the fade-in,
// shows the first banner, brings the first wave of opponents in (slots 8 and up) and ends with an
// effect once the wave stands in formation; event 2 is repeated, one wave per repetition, until
// GameState +945 turns negative, each repetition raising the wave counter that makes the waves
// bigger under the game rule option. Either event takes an end route instead when the banner's
// choice has set GameState +944: it waits for the message window and ends the stage. The scripts
// drive the player slots 1 and 2, the wave slots 8 to 16 and slot 20 through the slot command
// interpreter they share (StageType11::InterpretSlotCommands). The types differ only in their rows:
// their classes, wave tables and the next stage their end route chooses. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The class of a wave stage (203,968 bytes): the Stage and the wave counter.
struct WaveStage {
  static constexpr uint32_t kMaxWave = 100;
  static constexpr uint32_t kFirstEnemySlot = 8;
  static constexpr uint32_t kLastEnemySlot = 10;        // without the rule option
  static constexpr uint32_t kLastEnemySlotOption = 16;  // with it
  static constexpr int32_t kRangeLow = rex::ppc::Fixed16(160);
  static constexpr int32_t kRangeHigh = rex::ppc::Fixed16(1760);
  static constexpr uint16_t kDepthWord = 300;

  Stage stage;
  be<uint32_t> waveCounter;  // +203960: 0 at construction, at most 100
  be<uint32_t> unused203964;

  // The interpreter of stage slot 13 that types 11 and 5 share, declared as
  // StageType11::InterpretSlotCommands (also named RunSlotCommand): commands 2 to 11 for the
  // slot's fighter; -1 for an empty slot; the role is not read.
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825853D8, .commands = kCommands};
};
static_assert(offsetof(WaveStage, waveCounter) == 203960);
static_assert(sizeof(WaveStage) == 203968);

// One entry of a wave table (6 bytes, image data): the fighter kind, its controller word (kind
// in the low byte, parameter in the high byte) and the first variant number of the wave.
struct WaveEntry {
  be<int16_t> kind;
  be<uint16_t> controller;
  be<uint16_t> variantBase;
};
static_assert(offsetof(WaveEntry, controller) == 2);
static_assert(sizeof(WaveEntry) == 6);
inline constexpr uint32_t kWaveEntries = 5;

// The layout both event tasks share (104 bytes).
struct WaveStageTask {
  static constexpr uint32_t kEnemySlots = 9;  // 8 .. 16
  static constexpr int16_t kEvent1Finished = 7;
  static constexpr int16_t kEvent2Finished = 8;

  StageTask task;
  be<int32_t> playerResults[2];           // +48: slots 1 and 2
  be<int32_t> enemyResults[kEnemySlots];  // +56: slots 8 .. 16
  Handle effect;                          // +92: the effect that ends the event
  be<uint32_t> wave;                      // +100: given at construction
};
static_assert(offsetof(WaveStageTask, playerResults) == 48);
static_assert(offsetof(WaveStageTask, enemyResults) == 56);
static_assert(offsetof(WaveStageTask, effect) == 92);
static_assert(offsetof(WaveStageTask, wave) == 100);
static_assert(sizeof(WaveStageTask) == 104);

using WaveTaskConstructor = GuestAddr (*)(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave);

// What one wave stage type's event scripts read, declared before its event tasks: its wave table
// and the kind a wave draws only once, the next stage its end route chooses, and the addresses of
// its wave routine and of its two scripts, where the row is theirs.
struct WaveScriptRow {
  uint8_t type;  // the stage type
  GuestAddr waves;
  uint8_t nextStageOnEnd;    // GameState +944 when an end route ends the stage
  int16_t onceKind = -1;     // -1: none
  GuestAddr spawnWave = 0;   // its own wave routine (WaveSpawn)
  GuestAddr event1Step = 0;  // its scripts (WaveEvent1Script, WaveEvent2Script)
  GuestAddr event2Step = 0;
};
// What its spawners read, declared after its event tasks: the tasks' constructors and the
// spawners' own addresses, where the row is theirs.
struct WaveStageRow {
  WaveTaskConstructor event1;
  WaveTaskConstructor event2;
  GuestAddr spawnEvent1 = 0;
  GuestAddr spawnEvent2 = 0;
};

// Stage::Construct, the class's table, the wave counter cleared, PlayWork's first x range and
// depth word set. Answers the stage.
GuestAddr ConstructWaveStage(Guest g, GuestAddr stage, GuestAddr table);
// The event method: phases 0 (event 1) and 1 (event 2, repeated), the stage's timer, slot 20's
// command cleared.
void AdvanceWaveEvents(Guest g, GuestAddr stage, std::span<const EventPhaseRow> phases);
// Phase 0: event 1 on entry; then 1 until its task and the wave are gone.
uint32_t SpawnWaveEvent1(Guest g, GuestAddr stage, const WaveStageRow& row);
// Phase 1: on entry event 2 made for the next wave and the wave counter raised; once it and its
// wave are gone, the next repetition at once, or phase 2 when GameState +945 is negative.
uint32_t SpawnWaveEvent2(Guest g, GuestAddr stage, const WaveStageRow& row);
// One wave from `waves` into slots 8, 9, ...: 1 to 3 fighters, or wave + 3 (at most 9) under the
// rule option, whose stats are then levelled. Nothing is written into a fighter not made. A
// second draw of `onceKind` (-1: none) in one wave moves to the next entry, not tested again.
void SpawnWaveFrom(Guest g, uint32_t wave, GuestAddr waves, int16_t onceKind = -1);

// StageTask::Construct with the slot command block cleared, the class's table, the effect handle
// empty, the results cleared, the wave stored. Answers the task.
GuestAddr ConstructWaveTask(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave,
                            GuestAddr table);
// The run: the players' slots first, each told its player's byte as its role, then the wave's.
void RunWaveTask(Guest g, GuestAddr task, TaskStep step);
// The two event scripts. Always 1.
uint32_t RunWaveEvent1Step(Guest g, GuestAddr task, const WaveScriptRow& row);
uint32_t RunWaveEvent2Step(Guest g, GuestAddr task, const WaveScriptRow& row);

// A wave type's wave routine (SpawnWaveFrom over its table) and its two scripts as rows.
template <const auto& Rows, size_t I>
struct WaveSpawn {
  static constexpr GuestAddr kAddress = Rows[I].spawnWave;
  static void Run(Guest g, uint32_t wave) {
    SpawnWaveFrom(g, wave, Rows[I].waves, Rows[I].onceKind);
  }
};
template <const auto& Rows, size_t I>
struct WaveEvent1Script {
  static constexpr GuestAddr kAddress = Rows[I].event1Step;
  static uint32_t Run(Guest g, GuestAddr task) { return RunWaveEvent1Step(g, task, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct WaveEvent2Script {
  static constexpr GuestAddr kAddress = Rows[I].event2Step;
  static uint32_t Run(Guest g, GuestAddr task) { return RunWaveEvent2Step(g, task, Rows[I]); }
};

// A wave type's constructor and event method as rows of its class (a StageTypeRow with its
// `construct`, `advanceEvents`, `table` and `phases`).
template <const auto& Rows, size_t I>
struct WaveStageConstruct {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().construct;
  static GuestAddr Run(Guest g, GuestAddr stage) {
    return ConstructWaveStage(g, stage, RowOf<Rows, I>().table);
  }
};
template <const auto& Rows, size_t I>
struct WaveEventMethod {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().advanceEvents;
  static void Run(Guest g, GuestAddr stage) {
    AdvanceWaveEvents(g, stage, RowOf<Rows, I>().phases);
  }
};

// The two spawners at the row's addresses.
template <const auto& Rows, size_t I>
struct WaveEvent1Spawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().spawnEvent1;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return SpawnWaveEvent1(g, stage, RowOf<Rows, I>());
  }
};
template <const auto& Rows, size_t I>
struct WaveEvent2Spawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().spawnEvent2;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return SpawnWaveEvent2(g, stage, RowOf<Rows, I>());
  }
};

// A wave event task's constructor (ConstructWaveTask with the class's table, then the view's
// participants captured where `capture`; answers the task) and its run (RunWaveTask with `step`).
struct WaveTaskRow {
  uint8_t type;   // the stage type
  uint8_t event;  // 1 or 2
  GuestAddr construct;
  GuestAddr run;
  GuestAddr table;
  bool capture = false;
  TaskStep step;
};
template <const auto& Rows, size_t I>
struct WaveTaskConstruct {
  static constexpr GuestAddr kAddress = Rows[I].construct;
  static GuestAddr Run(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
    ConstructWaveTask(g, task, stage, wave, Rows[I].table);
    if constexpr (Rows[I].capture) StageTask::CaptureScrollParticipants(g, task);
    return task;
  }
};
template <const auto& Rows, size_t I>
struct WaveTaskRun {
  static constexpr GuestAddr kAddress = Rows[I].run;
  static void Run(Guest g, GuestAddr task) { RunWaveTask(g, task, Rows[I].step); }
};

// The per-spawn byte of a wave's fighter: 40 .. 200, rolled from the levels of the players'
// fighters of slots 1 and 2 (a negative player byte takes no part): 40 + RandomBelow(sum) (40 for
// a sum of 0), or under the rule option the sum raised to 40 plus RandomBelow(10); at most 200.
QF_ROUTINE(0x825AA828, uint8_t, RollFromPlayerFighterSum);

}  // namespace qf

// A wave type's one StageTypeRow (kRow) as its Construct, DeletingDestructor and AdvanceEvents.
#define QF_WAVE_STAGE_ROUTINES(row)                     \
  QF_ROW_ROUTINES(row, (Construct, WaveStageConstruct), \
                  (DeletingDestructor, StageDeletingDestructor), (AdvanceEvents, WaveEventMethod))
// A wave type's one WaveStageRow (kWaves) as its SpawnEventTask1 and SpawnEventTask2.
#define QF_WAVE_SPAWNER_ROUTINES(row) \
  QF_ROW_ROUTINES(row, (SpawnEventTask1, WaveEvent1Spawner), (SpawnEventTask2, WaveEvent2Spawner))
