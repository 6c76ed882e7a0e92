// Stage type 34, a two-event stage with four variants (GameState's variant byte +944: 44, 46, 47,
// 49). Event 1 (StageType34Task1) is the long opening: a kind-11 and a kind-10 fighter come on,
// the view's target follows slot 0's fighter to 1136.0 and then jumps to 1408.0, messages, sound
// and banner 9 show, the next resource set loads, and the variant picks the route: 44 (three
// kind-19 fighters, then the stage result), 46 and 47 (music out, two kind-25 fighters ramped in,
// the event ends), 49 (music out, the stage result); any other variant rests in state 5. Once event
// 1's task is gone and slots 8 to 31 are empty, kind 25 is marked; variant 46 then plays event 2
// (StageType34Task2: a fade to colour and back, command 7 for slots 2, 1, 0, message 39, the stage
// result), every other variant writes the stage result and plays nothing more. Here too: the slot
// command interpreter (stage slot 13, commands 2 to 22; 23 is the parking value). The class adds
// no fields to the Stage. Guest main thread only.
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

namespace qf {

// The closing fade's alpha (an image float). The scripts read three more: command 21's glow
// factor (the image float at addr::kPortionScale), the kind-25 fighters' ramp step (at
// kSpriteSizeFactor), and the image's 1.0 and 0.0 (addr::kCoordHigh, addr::kCoordLow) for the
// fade's colour and the ramp's ends.
inline constexpr GuestAddr kStageType34FadeAlpha = 0x82339A9C;

// The stage's data getters in guest address order: the stage type, then GetTable1 and GetTable2.
inline constexpr auto kStageType34Getters = std::to_array<DataGetterRow>({
    {0x825AFFD8, GetterAnswer::kConstant, 34},
    {0x825AFFE0, GetterAnswer::kAddress, 0x82922BAC},
    {0x825AFFF0, GetterAnswer::kAddress, 0x82339B2C},
});
static_assert(kStageType34Getters.size() == 3);
static_assert(kStageType34Getters[0].address + 8 == kStageType34Getters[1].address);
static_assert(kStageType34Getters[1].address + 16 == kStageType34Getters[2].address);

// Event 1's task (92 bytes): the interpreter's answers for slot 0 (role 0) and the five principal
// slots, then for fighter slots 7 (+72), 8 (+76), 11, 12 and 13 (role 255). Its script
// ends in state 28 (the stage result written; never finished) or 29 (the event over; finished).
struct StageType34Task1 {
  static constexpr GuestAddr kVTable = 0x82339A84;
  static constexpr int16_t kResultState = 28;
  static constexpr int16_t kFinished = 29;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[11];

  // One state of the script per call (states 0 to 27; 28 and 29 rest); 1.
  QF_STATIC_ROUTINE(0x825B1120, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // Event 1 watches slots 7, 8, 11, 12 and 13 (answers kept) and 9 and 10 (answers dropped).
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      KeptSlot(11, kEventOwnResults + 2),
      KeptSlot(12, kEventOwnResults + 3),
      KeptSlot(13, kEventOwnResults + 4),
      ScriptSlot(9),
      ScriptSlot(10),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(128), 0, Fixed16(28672));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped to 128.0 with no
  // half-width, and the play range 0 .. 28672.0. Answers the task.
  static constexpr EventTaskRow<StageType34Task1> kRow{.construct = 0x825B0000,
                                                       .run = 0x825B2448,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType34Task1, results) + 4 * StageType34Task1::kSlot7 == 72);
static_assert(offsetof(StageType34Task1, results) + 4 * StageType34Task1::kSlot8 == 76);
static_assert(sizeof(StageType34Task1) == 92);

// Event 2's task (72 bytes): the answers for slot 0 and the five principal slots. Its script
// rests in state 6.
struct StageType34Task2 {
  static constexpr GuestAddr kVTable = 0x82339A90;
  static constexpr int16_t kFinished = 6;
  StageTask task;
  be<int32_t> results[6];

  // The closing script, states 0 to 5 (6 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B0378, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured. Answers the task.
  static constexpr EventTaskRow<StageType34Task2> kRow{.construct = 0x825B00A8,
                                                       .run = 0x825B2258,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType34Task2) == 72);

struct StageType34 {
  static constexpr GuestAddr kVTable = 0x82339A08;
  static constexpr int16_t kEvent1 = 0;
  static constexpr int16_t kEvent2 = 1;
  static constexpr int16_t kDone = 2;  // nothing left to spawn
  // The variants (GameState +944, read unsigned) of the four routes.
  static constexpr uint8_t kVariant44 = 44, kVariant46 = 46, kVariant47 = 47, kVariant49 = 49;
  static constexpr int32_t kMarkedKind = 25;     // marked once event 1 is over
  static constexpr uint32_t kStageMark = 0x20;   // or'ed into GameState words[4] by event 1
  static constexpr uint32_t kStageMarkWord = 4;  // GameState +968

  Stage stage;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1, the stage mark
  // or'ed in once it is made; without memory tried again on the next tick); then 1
  // while the task runs or a fighter lives in slots 8 to 31; then kind 25 marked, and phase 1 for
  // variant 46, or the stage result 255 and phase 2 for every other (0).
  // SpawnEventTask2, phase 1: event 2's task (event number 2), then 1 while it runs; then phase 2
  // (0). Without memory it is tried again on the next tick.
  static void MarkEvent1(Guest g, GuestAddr stage);
  static int16_t AfterEvent1(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 2,
       .size = sizeof(StageType34Task2),
       .construct = StageType34Task2::Construct,
       .address = 0x825B02C0},
      {.event = 1,
       .size = sizeof(StageType34Task1),
       .construct = StageType34Task1::Construct,
       .wait = WaitForNoEnemies,
       .enter = MarkEvent1,
       .next = AfterEvent1,
       .address = 0x825B0188},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask2, SpawnEventTask1);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kEvent1, SpawnEventTask1},
      {kEvent2, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11): phase 0 event 1, phase 1 event 2, other phases
  // idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825AFF98,
                                     .deletingDestructor = 0x825B0128,
                                     .advanceEvents = 0x825B2388,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 22; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 21> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B0528, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType34Getters, GetTypeId, GetTable1, GetTable2);
};
static_assert(sizeof(StageType34) == kStageSize);
static_assert(kStageClassRows[34].size == sizeof(StageType34) &&
              kStageClassRows[34].constructor == StageType34::ConstructAddress);

inline constexpr auto kStageType34Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType34::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType34::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType34::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType34::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType34Class{
    .name = "StageType34", .image = StageType34::kVTable, .rows = kStageType34Slots};

QF_STAGE_TASK_CLASS_FINISHED(34, 1);
// Event 2's finished test: the image's routine of state 6, held among type 12's.
QF_STAGE_TASK_CLASS_FINISHED(34, 2);

// The function-table entries and class tables of stage type 34.
inline constexpr auto kStageType34Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType34Task1, StageType34Task2, StageType34>());
inline constexpr auto kStageType34ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType34Class,
    &kStageType34Task1Class,
    &kStageType34Task2Class,
});

}  // namespace qf
