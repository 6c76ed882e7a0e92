// Stage type 17: three events in a row. Event 1 (StageType17Task1) spawns eight enemies (kind 15
// in slots 8 to 12, kind 20 in slots 13 to 15) once the stage fader is active, moves the view
// back by 576.0 and sends the principal fighters forward; the phase after it waits for the stage
// script's second wave and for slots 8 to 31 empty. Event 2 (StageType17Task2) lets the view
// follow slot 0 forward, brings in a kind-10 fighter (slot 18), two kind-20 fighters (slots 13 and
// 14) and a kind-24 fighter (slot 7) with their lines; the phase after it waits for the slot-7
// fighter's action 114. Event 3 (StageType17Task3) closes with slot 7's hand-over, the lines of a
// player using character 2, the progress marks of kinds 7 and 24 and the stage result (GameState
// +945 = 255). Here too: the slot command interpreter (stage slot 13, commands 2 to 28). The class
// adds no fields to the Stage. Guest main thread only.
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

// The stage's data getters, in guest address order: the stage type, then GetTable1 .. 10 (also
// named GetData1 .. 10): image records, and the word stored at 0x82331564.
inline constexpr auto kStageType17Getters = std::to_array<DataGetterRow>({
    {0x825928B0, GetterAnswer::kConstant, 17},
    {0x825928B8, GetterAnswer::kAddress, 0x829221D0},
    {0x825928C8, GetterAnswer::kWordAt, 0x82331564},
    {0x825928D8, GetterAnswer::kAddress, 0x82331604},
    {0x825928E8, GetterAnswer::kAddress, 0x8233160C},
    {0x825928F8, GetterAnswer::kAddress, 0x8233161C},
    {0x82592908, GetterAnswer::kAddress, 0x82331634},
    {0x82592918, GetterAnswer::kAddress, 0x829221F0},
    {0x82592928, GetterAnswer::kAddress, 0x829221FC},
    {0x82592938, GetterAnswer::kAddress, 0x82331648},
    {0x82592948, GetterAnswer::kAddress, 0x82332260},
});
static_assert(kStageType17Getters.size() == 11);
static_assert(kStageType17Getters[0].address + 8 == kStageType17Getters[1].address);
static_assert(kStageType17Getters[10].address - kStageType17Getters[1].address == 9 * 16);
static_assert(kStageType17Getters[8].value - kStageType17Getters[7].value == 12);

// Command 5's places around the scroll window's target centre, by fighter slot (slots 13 to 15
// start action 0 first); other slots are not moved.
struct Type17Place {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType17Places = std::to_array<Type17Place>({
    {0, Fixed16(-320), 0},             // centre - 320.0
    {1, Fixed16(-320), 0},             // centre - 320.0
    {9, Fixed16(-320), 0},             // centre - 320.0
    {2, Fixed16(-320), Fixed16(96)},   // centre - 320.0, 96.0
    {8, Fixed16(-272), 0},             // centre - 272.0
    {10, Fixed16(-400), 0},            // centre - 400.0
    {11, Fixed16(-304), Fixed16(96)},  // centre - 304.0, 96.0
    {12, Fixed16(-368), Fixed16(96)},  // centre - 368.0, 96.0
    {13, Fixed16(32), 0},              // centre + 32.0
    {14, Fixed16(128), 0},             // centre + 128.0
    {15, Fixed16(64), Fixed16(192)},   // centre + 64.0, 192.0
});
static_assert(kType17Places.size() == 11);
inline constexpr uint8_t kType17FirstStandingSlot = 13;  // slots 13 to 15: action 0 first

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots (-1
// while a slot holds no fighter).

// Event 1 (76 bytes; finished in state 7): slots 8 to 15 run, their answers dropped; +72 the
// script's own frame counter. The constructor snaps the window to 1280.0 with no half-width.
struct StageType17Task1 {
  static constexpr GuestAddr kVTable = 0x823314CC;
  static constexpr int16_t kFinished = 7;
  StageTask task;
  be<int32_t> results[6];
  be<int32_t> frames;  // +72: raised in state 3 only

  QF_STATIC_ROUTINE(0x82592958, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82592CD8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<8>({
      ScriptSlot(8),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(13),
      ScriptSlot(14),
      ScriptSlot(15),
  });
  static constexpr EventTaskRow<StageType17Task1> kRow{
      .run = 0x825940E0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType17Task1, frames) == 72);
static_assert(sizeof(StageType17Task1) == 76);

// Event 2 (80 bytes; finished in state 12): +72 slot 7's answer, +76 slot 18's; slots 13 and 14
// run too, their answers dropped.
struct StageType17Task2 {
  static constexpr GuestAddr kVTable = 0x823314D8;
  static constexpr int16_t kFinished = 12;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot18 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x82594290, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<4>({
      KeptSlot(7, kSlot7),
      KeptSlot(18, kSlot18),
      ScriptSlot(13),
      ScriptSlot(14),
  });
  static constexpr EventTaskRow<StageType17Task2> kRow{.construct = 0x825929F0,
                                                       .run = 0x82594E78,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType17Task2, results) + 4 * StageType17Task2::kSlot7 == 72);
static_assert(offsetof(StageType17Task2, results) + 4 * StageType17Task2::kSlot18 == 76);
static_assert(sizeof(StageType17Task2) == 80);

// Event 3 (76 bytes; finished in state 8): +72 slot 7's answer. The constructor sets the
// countdown to 112.
struct StageType17Task3 {
  static constexpr GuestAddr kVTable = 0x823314E4;
  static constexpr int16_t kFinished = 8;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  // Role 2's principal slot's answer.
  static constexpr uint32_t kRole2 = 2;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x82594A58, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType17Task3> kRow{.construct = 0x82592A58,
                                                       .run = 0x82594FF0,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType17Task3, results) + 4 * StageType17Task3::kSlot7 == 72);
static_assert(offsetof(StageType17Task3, results) + 4 * StageType17Task3::kRole2 == 56);
static_assert(sizeof(StageType17Task3) == 76);

struct StageType17 {
  static constexpr GuestAddr kVTable = 0x82331450;
  // The event phases: events 1 to 3, then nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kAdvance = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;
  static constexpr int32_t kOpeningCue = 492;
  static constexpr int32_t kWavesNeeded = 2;       // the stage script's record index
  static constexpr int32_t kHandOverAction = 114;  // the slot-7 fighter's action ending event 2
  static constexpr int32_t kAfterHandOver = 101;

  Stage stage;

  static uint32_t AdvanceWait(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 3,
       .size = sizeof(StageType17Task3),
       .construct = StageType17Task3::Construct,
       .address = 0x82592C20},
      {.event = 2,
       .size = sizeof(StageType17Task2),
       .construct = StageType17Task2::Construct,
       .wait = AdvanceWait,
       .address = 0x82593208},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask3, SpawnEventTask2);
  // The spawners: the event's task on the tick its phase is entered (event 1 then starts cue 492
  // on the scene's active track), then 1 while it runs or the phase waits; 0 once the next phase
  // is requested. Event 1 waits for the stage script's record index 2 and slots 8 to 31 empty;
  // event 2 for the slot-7 fighter in action 114 (then action 101 with command byte 1); event 3's
  // task, the sole writer of the stage result, is tried again on the next tick without memory.
  QF_STATIC_ROUTINE(0x82592B30, uint32_t, SpawnEventTask1, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kAdvance, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (phases 3 and above: none), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82592870,
                                     .deletingDestructor = 0x82592AD0,
                                     .advanceEvents = 0x82595130,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 13: commands 2 to 28 (29 inert); -1 for a slot without a fighter.
  static const std::array<SlotCommand, 27> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82593308, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType17Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9,
                        GetTable10);
};
static_assert(sizeof(StageType17) == kStageSize);
static_assert(kStageClassRows[17].size == sizeof(StageType17) &&
              kStageClassRows[17].constructor == StageType17::ConstructAddress);

inline constexpr auto kStageType17Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType17::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType17::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType17::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType17::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType17Class{
    .name = "StageType17", .image = StageType17::kVTable, .rows = kStageType17Slots};
// The task tables lie 12 bytes apart.
static_assert(StageType17Task2::kVTable - StageType17Task1::kVTable == 12);
static_assert(StageType17Task3::kVTable - StageType17Task2::kVTable == 12);

// The finished tests: no image routine is known for these classes; each answers in its final
// state.
QF_STAGE_TASK_CLASS_IN_STATE(17, 1, StageType17Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(17, 2, StageType17Task2::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(17, 3, StageType17Task3::kFinished);

// The function-table entries and class tables of stage type 17.
inline constexpr auto kStageType17Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType17Task1, StageType17Task2, StageType17Task3, StageType17>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType17Task1::Construct),
        QF_ROUTINE_ENTRY(StageType17::SpawnEventTask1),
    }));
inline constexpr auto kStageType17ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType17Class,
    &kStageType17Task1Class,
    &kStageType17Task2Class,
    &kStageType17Task3Class,
});

}  // namespace qf
