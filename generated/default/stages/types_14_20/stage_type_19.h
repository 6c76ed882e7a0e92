// Stage type 19: three events in a row. Event 1 (StageType19Task1) spawns four kind-22 fighters
// above the ground (slots 14 to 17) and five kind-15 fighters (slots 9 to 13), times their throws
// and moves with slot commands and makes two scroll moves; the phase after it waits for slots 8 to
// 31 empty and the preloaded files. Event 2 (StageType19Task2) fades the music and brings in the
// kind-10 fighter of slot 7 with its own track; the phase after it waits for that fighter's gauge
// A to fall to a quarter of its maximum (held there). Event 3 (StageType19Task3) fades the music
// again, brings in a kind-28 fighter (slot 8) and five of kind 29 (slots 9 to 13), pushes the
// closing lines, marks kind 21 in the progress bits and the stage result (GameState +945 = 255).
// Here too: the slot command interpreter (stage slot 13, commands 2 to 13). The class adds no
// fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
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

// The stage's data getters, in guest address order: the stage type, then GetTable1 .. 6 (also
// named GetData1 .. 6): image records.
inline constexpr auto kStageType19Getters = std::to_array<DataGetterRow>({
    {0x825962F8, GetterAnswer::kConstant, 19},
    {0x82596300, GetterAnswer::kAddress, 0x823331D8},
    {0x82596310, GetterAnswer::kAddress, 0x823331F0},
    {0x82596320, GetterAnswer::kAddress, 0x82333208},
    {0x82596330, GetterAnswer::kAddress, 0x829222E8},
    {0x82596340, GetterAnswer::kAddress, 0x829222F4},
    {0x82596350, GetterAnswer::kAddress, 0x82333220},
});
static_assert(kStageType19Getters.size() == 7);
static_assert(kStageType19Getters[0].address + 8 == kStageType19Getters[1].address);
static_assert(kStageType19Getters[6].address - kStageType19Getters[1].address == 5 * 16);
static_assert(kStageType19Getters[5].value - kStageType19Getters[4].value == 12);

// Event 1's spawns around the scroll window's target centre: slot, x from the centre, z, and the
// height (y) the kind-22 fighters start at (0: on the ground, not set).
struct Type19Spawn {
  uint8_t slot;
  int32_t dx, z, y;
};
inline constexpr auto kType19Flyers = std::to_array<Type19Spawn>({
    {14, Fixed16(128), 0, Fixed16(-128)},             // +128.0, y -128.0
    {15, Fixed16(-32), Fixed16(96), Fixed16(-64)},    // -32.0, 96.0, y -64.0
    {16, Fixed16(256), Fixed16(192), Fixed16(-144)},  // +256.0, 192.0, y -144.0
    {17, Fixed16(384), Fixed16(96), Fixed16(-80)},    // +384.0, 96.0, y -80.0
});
inline constexpr auto kType19Walkers = std::to_array<Type19Spawn>({
    {9, Fixed16(-352), 0, 0},
    {10, Fixed16(-304), Fixed16(96), 0},
    {11, Fixed16(-352), Fixed16(192), 0},
    {12, Fixed16(-432), 0, 0},
    {13, Fixed16(-432), Fixed16(192), 0},
});
static_assert(kType19Flyers.size() + kType19Walkers.size() == 9);

// Command 6's formation around the scroll window's target centre, by fighter slot; the slots
// without a row do not walk.
struct Type19FormationPlace {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType19Formation = std::to_array<Type19FormationPlace>({
    {0, Fixed16(96), Fixed16(96)},
    {1, 0, 0},  //
    {2, Fixed16(64), 0},
    {7, 0, Fixed16(96)},
    {8, Fixed16(-128), Fixed16(96)},
    {9, Fixed16(-128), 0},
    {10, Fixed16(-128), Fixed16(192)},
    {11, Fixed16(128), 0},
    {12, Fixed16(128), Fixed16(96)},
    {13, Fixed16(128), Fixed16(192)},
});
static_assert(kType19Formation.size() == 10);

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots (-1
// while a slot holds no fighter).

// Event 1 (72 bytes; finished in state 9): slots 9 to 13 run, their answers dropped (slots 14 to
// 17 never run). The constructor snaps the window to 1280.0 with no half-width and sets the
// view's range to 512.0 .. 4096.0.
struct StageType19Task1 {
  static constexpr GuestAddr kVTable = 0x8233316C;
  static constexpr int16_t kFinished = 9;
  StageTask task;
  be<int32_t> results[6];

  QF_STATIC_ROUTINE(0x82596360, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82596FE0, uint32_t, Step, GuestAddr task);
  // Slots 14 to 17 are never run.
  static constexpr auto kWatched = EventWatches<5>({
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(13),
  });
  static constexpr EventTaskRow<StageType19Task1> kRow{
      .run = 0x82597D20, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(sizeof(StageType19Task1) == 72);

// Event 2 (76 bytes; finished in state 5): +72 slot 7's answer. The constructor sets the
// countdown to 112.
struct StageType19Task2 {
  static constexpr GuestAddr kVTable = 0x82333178;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x825975F0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType19Task2> kRow{.construct = 0x82596408,
                                                       .run = 0x82597EA0,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType19Task2, results) + 4 * StageType19Task2::kSlot7 == 72);
static_assert(sizeof(StageType19Task2) == 76);

// Event 3 (80 bytes; finished in state 4): +72 slot 7's answer, +76 slot 8's; slots 9 to 13 run
// too, their answers dropped. The constructor sets the countdown to 112.
struct StageType19Task3 {
  static constexpr GuestAddr kVTable = 0x82333184;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x825978C0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(13),
  });
  static constexpr EventTaskRow<StageType19Task3> kRow{.construct = 0x82596480,
                                                       .run = 0x82597FE0,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType19Task3, results) + 4 * StageType19Task3::kSlot8 == 76);
static_assert(sizeof(StageType19Task3) == 80);

struct StageType19 {
  static constexpr GuestAddr kVTable = 0x823330F0;
  // The event phases: events 1 to 3, then nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kDuel = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;
  static constexpr uint32_t kDuelSlot = 7;  // the fighter whose gauge A ends event 2's phase

  Stage stage;

  // SpawnEventTask1, the spawners: the event's task on the tick its phase is entered, then 1 while
  // it runs or the phase waits; 0 once the next phase is requested. Event 1 waits for slots 8 to 31
  // empty and the preloaded files (then requested); event 2 for the slot-7 fighter's gauge A at a
  // quarter of its maximum or below (then held there); event 3's task, the sole writer of the stage
  // result, is tried again on the next tick without memory.
  static uint32_t DuelWait(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType19Task1),
       .construct = StageType19Task1::Construct,
       .wait = WaitForNoEnemiesThenFiles,
       .address = 0x82596558},
      {.event = 3,
       .size = sizeof(StageType19Task3),
       .construct = StageType19Task3::Construct,
       .address = 0x82596648},
      {.event = 2,
       .size = sizeof(StageType19Task2),
       .construct = StageType19Task2::Construct,
       .wait = DuelWait,
       .address = 0x82596700},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask3, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kDuel, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (other phases: none), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825962B8,
                                     .deletingDestructor = 0x825964F8,
                                     .advanceEvents = 0x82598188,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 13: commands 2 to 13; -1 for a slot without a fighter (or past the 24 slots the
  // command words cover).
  static const std::array<SlotCommand, 12> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825967E8, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType19Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6);
};
static_assert(sizeof(StageType19) == kStageSize);
static_assert(kStageClassRows[19].size == sizeof(StageType19) &&
              kStageClassRows[19].constructor == StageType19::ConstructAddress);

inline constexpr auto kStageType19Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType19::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType19::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType19::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType19::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType19Class{
    .name = "StageType19", .image = StageType19::kVTable, .rows = kStageType19Slots};

// The finished tests: no image routine is known for these classes; each answers in its final
// state.
QF_STAGE_TASK_CLASS_IN_STATE(19, 1, StageType19Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(19, 2, StageType19Task2::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(19, 3, StageType19Task3::kFinished);

// The function-table entries and class tables of stage type 19.
inline constexpr auto kStageType19Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType19Task1, StageType19Task2, StageType19Task3, StageType19>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType19Task1::Construct),
    }));
inline constexpr auto kStageType19ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType19Class,
    &kStageType19Task1Class,
    &kStageType19Task2Class,
    &kStageType19Task3Class,
});

}  // namespace qf
