// Stage type 50, a two-event stage with three variants (GameState's variant byte +944: 57, 59,
// 61). Event 1 (StageType50Task1) is the long opening: kinds 9, 12 and 44 come on at 1408.0 in
// slots 7, 8 and 10, the view's target follows slot 0's fighter until 1152.0 and then jumps to
// 1408.0, banner 16 shows, the next resource set loads, and the variant picks the route: 57 (a
// kind-10 fighter in slot 9, messages 8 and 9, the closing fade, the stage result 254), 59 (two
// more kind-44 fighters, message 10, slots 7 and 8 sent off, the event over), 61 (the kind-10
// fighter's longer scene, the view narrowed to the party, two kind-44 fighters, the event over);
// any other variant rests in state 5. Once event 1's task is gone and slots 8 to 31 are empty,
// variant 59 writes the stage result 255 and plays nothing more, every other variant plays event
// 2 (StageType50Task2: a kind-52 or kind-11 fighter in slot 9 by the stage mark 0x40, messages,
// the closing fade, the stage result 254). Here too: the slot command interpreter (stage slot 13,
// commands 2 to 27; 28 is the parking value). The class adds no fields to the Stage. Guest main
// thread only.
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
#include "stages/types_34_50/stage_type_34.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1.
inline constexpr auto kStageType50Getters = std::to_array<DataGetterRow>({
    {0x825BAA60, GetterAnswer::kConstant, 50},
    {0x825BAA68, GetterAnswer::kAddress, 0x8233E3F0},
});
static_assert(kStageType50Getters.size() == 2);
static_assert(kStageType50Getters[0].address + 8 == kStageType50Getters[1].address);

// Event 1's task (96 bytes): the interpreter's answers for slot 0 (role 0) and the five principal
// slots, then for fighter slots 7 to 12 (+72 .. +92, role 255). Its script ends in state 27 (the
// stage result written; never finished) or 28 (the event over; finished).
struct StageType50Task1 {
  static constexpr GuestAddr kVTable = 0x8233E3BC;
  static constexpr int16_t kResultState = 27;
  static constexpr int16_t kFinished = 28;
  // The first fighter slot with an answer of its own (slot n's: results[kEventOwnResults + n - 7]).
  static constexpr uint32_t kFirstSlot = 7;
  StageTask task;
  be<int32_t> results[12];

  // One state of the script per call (states 0 to 26; 27 and 28 rest); 1.
  QF_STATIC_ROUTINE(0x825BC0A8, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);

  // The answer of fighter slot `slot` (7 .. 12) this tick.
  int32_t SlotResult(uint32_t slot) const { return results[kEventOwnResults + slot - kFirstSlot]; }
  // Event 1 watches slots 7 to 12, event 2 slot 9; every answer is kept.
  static constexpr auto kWatched = EventWatches<6>({
      KeptSlot(7, kEventOwnResults),
      KeptSlot(8, kEventOwnResults + 1),
      KeptSlot(9, kEventOwnResults + 2),
      KeptSlot(10, kEventOwnResults + 3),
      KeptSlot(11, kEventOwnResults + 4),
      KeptSlot(12, kEventOwnResults + 5),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(128), 0, Fixed16(28672));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped to 128.0 with no
  // half-width, and the play range 0 .. 28672.0. Answers the task.
  static constexpr EventTaskRow<StageType50Task1> kRow{.construct = 0x825BAA78,
                                                       .run = 0x825BD208,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType50Task1, results) + 4 * kEventOwnResults == 72);
static_assert(sizeof(StageType50Task1) == 96);

// Event 2's task (76 bytes): the answers for slot 0, the five principal slots and slot 9 (+72).
// Its script rests in state 7.
struct StageType50Task2 {
  static constexpr GuestAddr kVTable = 0x8233E3C8;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot9 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The closing script, states 0 to 6 (7 and above rest); 1.
  QF_STATIC_ROUTINE(0x825BADB8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(9, kSlot9)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured. Answers the task.
  static constexpr EventTaskRow<StageType50Task2> kRow{.construct = 0x825BAB20,
                                                       .run = 0x825BD008,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType50Task2, results) + 4 * StageType50Task2::kSlot9 == 72);
static_assert(sizeof(StageType50Task2) == 76);

struct StageType50 {
  static constexpr GuestAddr kVTable = 0x8233E340;
  static constexpr int16_t kEvent1 = 0;
  static constexpr int16_t kEvent2 = 1;
  static constexpr int16_t kDone = 2;  // nothing left to spawn
  // The variants (GameState +944, read unsigned) of the three routes.
  static constexpr uint8_t kVariant57 = 57, kVariant59 = 59, kVariant61 = 61;
  static constexpr uint32_t kStageMark = 0x80;    // or'ed into GameState words[4] by event 1
  static constexpr uint32_t kClosingMark = 0x40;  // another stage's mark, read by event 2
  static constexpr uint32_t kStageMarkWord = 4;   // GameState +968

  Stage stage;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1, the stage mark
  // or'ed in once it is made; without memory tried again on the next tick); then 1 while the task
  // runs or a fighter lives in slots 8 to 31; then the stage result 255 and phase 2 for variant 59,
  // phase 1 for every other (0).
  static void MarkEvent1(Guest g, GuestAddr stage);
  static int16_t AfterEvent1(Guest g, GuestAddr stage);
  // Phase 1: event 2's task (event number 2) on the tick the phase is entered; 1 on every tick,
  // the phase never moves on. Without memory it is tried again on the next tick.
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType50Task1),
       .construct = StageType50Task1::Construct,
       .wait = WaitForNoEnemies,
       .enter = MarkEvent1,
       .next = AfterEvent1,
       .address = 0x825BAC00},
      {.event = 2,
       .size = sizeof(StageType50Task2),
       .construct = StageType50Task2::Construct,
       .wait = WaitForever,
       .address = 0x825BAD30},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kEvent1, SpawnEventTask1},
      {kEvent2, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11): phase 0 event 1, phase 1 event 2, other phases
  // idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825BAA20,
                                     .deletingDestructor = 0x825BABA0,
                                     .advanceEvents = 0x825BD148,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 27; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 26> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825BB120, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType50Getters, GetTypeId, GetTable1);
};
static_assert(sizeof(StageType50) == kStageSize);
static_assert(kStageClassRows[50].size == sizeof(StageType50) &&
              kStageClassRows[50].constructor == StageType50::ConstructAddress);

inline constexpr auto kStageType50Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType50::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType50::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType50::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType50::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType50Class{
    .name = "StageType50", .image = StageType50::kVTable, .rows = kStageType50Slots};

QF_STAGE_TASK_CLASS_FINISHED(50, 1);
// Event 2's finished test: the image's routine of state 7, held among type 56's.
QF_STAGE_TASK_CLASS_FINISHED(50, 2);

// The function-table entries and class tables of stage type 50.
inline constexpr auto kStageType50Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType50Task1, StageType50Task2, StageType50>());
inline constexpr auto kStageType50ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType50Class,
    &kStageType50Task1Class,
    &kStageType50Task2Class,
});

}  // namespace qf
