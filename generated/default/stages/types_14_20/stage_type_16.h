// Stage type 16: three events in a row. Event 1 (StageType16Task1, its one-state script in its
// run) places fighters 0 to 2 at x 704.0 and ends once slot 0 has carried it out; the phase then
// waits while enemies remain in slots 12 to 15 and the view's right edge is more than 16.0 short
// of its right limit, and for the preloaded files. Event 2 (StageType16Task2) spawns six fighters
// (slots 7, 8 and 16 to 19), opens the fight and hands slot 7 to controller kind 31; the phase
// lasts until slot 7 is empty. Event 3 (StageType16Task3) spawns a kind-14 fighter into slot 8
// again, runs the closing commands, shows banner 5 and marks the stage's end (kinds 26 and 14 in
// the progress bits, GameState +945 = 255). Here too: the slot command interpreter (stage slot
// 13, commands 2 to 11). The class adds no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters GetTable1 .. 10 (also named GetData1 .. 10), in guest address order:
// image records, and the word stored at 0x82330FE0.
inline constexpr auto kStageType16Getters = std::to_array<DataGetterRow>({
    {0x82590B30, GetterAnswer::kAddress, 0x82922144},
    {0x82590B40, GetterAnswer::kWordAt, 0x82330FE0},
    {0x82590B50, GetterAnswer::kAddress, 0x82330FE4},
    {0x82590B60, GetterAnswer::kAddress, 0x82330FEC},
    {0x82590B70, GetterAnswer::kAddress, 0x82330FFC},
    {0x82590B80, GetterAnswer::kAddress, 0x82331014},
    {0x82590B90, GetterAnswer::kAddress, 0x82922154},
    {0x82590BA0, GetterAnswer::kAddress, 0x82922160},
    {0x82590BB0, GetterAnswer::kAddress, 0x8233102C},
    {0x82590BC0, GetterAnswer::kAddress, 0x82331438},
});
static_assert(kStageType16Getters.size() == 10);
static_assert(kStageType16Getters[9].address - kStageType16Getters[0].address == 9 * 16);
static_assert(kStageType16Getters[3].value - kStageType16Getters[2].value == 8);
static_assert(kStageType16Getters[4].value - kStageType16Getters[3].value == 16);
static_assert(kStageType16Getters[5].value - kStageType16Getters[4].value == 24);
static_assert(kStageType16Getters[7].value - kStageType16Getters[6].value == 12);

// Command 4's places around the scroll window's target centre, by fighter slot; another slot
// walks to where it stands.
struct Type16Place {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType16Places = std::to_array<Type16Place>({
    {0, Fixed16(-160), 0},             // centre - 160.0
    {1, Fixed16(-96), 0},              // centre - 96.0
    {2, Fixed16(-96), Fixed16(96)},    // centre - 96.0, 96.0
    {3, Fixed16(112), 0},              // centre + 112.0
    {9, Fixed16(-112), Fixed16(192)},  // centre - 112.0, 192.0
    {10, Fixed16(-32), Fixed16(192)},  // centre - 32.0, 192.0
});
static_assert(kType16Places.size() == 6);

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots (-1
// while a slot holds no fighter).

// Event 1 (72 bytes; finished in state 1). Its script is in its run: once slot 0 has carried out
// its command 3, the event ends.
struct StageType16Task1 {
  static constexpr GuestAddr kVTable = 0x82330EBC;
  static constexpr int16_t kFinished = 1;
  StageTask task;
  be<int32_t> results[6];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 768.0 with no half-width,
  // and command 3 for slots 2, 1 and 0. Answers the task.
  QF_STATIC_ROUTINE(0x82590BD0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script: once slot 0's command 3 is done, the event ends.
  static uint32_t Step(Guest g, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  static constexpr EventTaskRow<StageType16Task1> kRow{
      .run = 0x82591878, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(sizeof(StageType16Task1) == 72);

// Event 2 (80 bytes; finished in state 6): +72 slot 7's answer, +76 slot 8's; slots 9, 10 and 12
// to 19 run too (slot 11 never), their answers dropped.
struct StageType16Task2 {
  static constexpr GuestAddr kVTable = 0x82330EC8;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x825919D8, uint32_t, Step, GuestAddr task);
  // Slot 11 is not run.
  static constexpr auto kWatched = EventWatches<12>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot7 + 1),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(12),
      ScriptSlot(13),
      ScriptSlot(14),
      ScriptSlot(15),
      ScriptSlot(16),
      ScriptSlot(17),
      ScriptSlot(18),
      ScriptSlot(19),
  });
  static constexpr EventTaskRow<StageType16Task2> kRow{.construct = 0x82590C90,
                                                       .run = 0x82592518,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType16Task2, results) + 4 * StageType16Task2::kSlot7 == 72);
static_assert(sizeof(StageType16Task2) == 80);

// Event 3 (76 bytes; finished in state 9): +72 slot 8's answer; slots 9 and 10 run too. The
// constructor sets the countdown to 112.
struct StageType16Task3 {
  static constexpr GuestAddr kVTable = 0x82330ED4;
  static constexpr int16_t kFinished = 9;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x82591F30, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<3>({
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(10),
  });
  static constexpr EventTaskRow<StageType16Task3> kRow{.construct = 0x82590CF8,
                                                       .run = 0x82592710,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType16Task3, results) + 4 * StageType16Task3::kSlot8 == 72);
static_assert(sizeof(StageType16Task3) == 76);

struct StageType16 {
  static constexpr GuestAddr kVTable = 0x82330E40;
  // The event phases: events 1 to 3, then nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kFight = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;

  Stage stage;

  static uint32_t OpeningWait(Guest g, GuestAddr stage);
  static uint32_t FightWait(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 3,
       .size = sizeof(StageType16Task3),
       .construct = StageType16Task3::Construct,
       .address = 0x82590FD0},
      {.event = 1,
       .size = sizeof(StageType16Task1),
       .construct = StageType16Task1::Construct,
       .wait = OpeningWait,
       .address = 0x82590E00},
      {.event = 2,
       .size = sizeof(StageType16Task2),
       .construct = StageType16Task2::Construct,
       .wait = FightWait,
       .address = 0x82590F00},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask3, SpawnEventTask1, SpawnEventTask2);
  // The spawners: the event's task on the tick its phase is entered, then 1 while it runs or the
  // phase waits; 0 once the next phase is requested. Event 3's task, the sole writer of the
  // stage result, is tried again on the next tick when there is no memory for it.
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kFight, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (phases 3 and above: none), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82590AF0,
                                     .deletingDestructor = 0x82590DA0,
                                     .advanceEvents = 0x82592440,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 13: commands 2 to 11; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82591088, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STATIC_FINISHED_TEST(TaskDoneAtState1, 1);
  QF_STATIC_FINISHED_TEST(TaskDoneAtState10, 10);

  QF_STAGE_DATA_GETTERS(kStageType16Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType16) == kStageSize);
static_assert(kStageClassRows[16].size == sizeof(StageType16) &&
              kStageClassRows[16].constructor == StageType16::ConstructAddress);

// The destructor, the event method and the interpreter; the stage type and the data getters'
// slots are the image's business.
inline constexpr auto kStageType16Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType16::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType16::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType16::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType16Class{
    .name = "StageType16", .image = StageType16::kVTable, .rows = kStageType16Slots};

// The finished tests: event 1 takes this type's test of state 1, events 2 and 3 the routines of
// their final states held elsewhere.
QF_STAGE_TASK_CLASS_FINISHED(16, 1);
QF_STAGE_TASK_CLASS_FINISHED(16, 2);
QF_STAGE_TASK_CLASS_FINISHED(16, 3);

// The function-table entries and class tables of stage type 16.
inline constexpr auto kStageType16Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType16Task1, StageType16Task2, StageType16Task3, StageType16>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType16Task1::Construct),
    }));
inline constexpr auto kStageType16ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType16Class,
    &kStageType16Task1Class,
    &kStageType16Task2Class,
    &kStageType16Task3Class,
});

}  // namespace qf
