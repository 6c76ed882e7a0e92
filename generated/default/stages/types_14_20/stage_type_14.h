// Stage type 14: three events around the kind-14 fighter of slot 7. Event 1 (StageType14Task1)
// brings it in from the right with three kind-15 fighters (six with bit 0x10 of GameState's word
// +968), shows the opening lines and hands it to the stage's own controller, which walks it right
// and turns it to the view. Between the events the class holds its gauge A at an eighth of the
// maximum; once it is there and the fighter files are ready, event 2 (StageType14Task2) forms the
// party up and hands it to controller kind 37. Event 3 (StageType14Task3) waits for it to stand
// idle, brings a kind-1 fighter for the first principal slot when that slot is empty, plays its
// growth sequence until it is gone, fades the music, shows banner 5 and marks kind 14 in the
// progress bits (GameState +945 = 255). Here too: the slot command interpreter (stage slot 13,
// commands 2 to 13) and the controller maker (stage slot 12, kind 49). The class adds no fields
// to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind14/fighter_kind14.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters, in guest address order: the stage type, then GetTable1 .. 10 (also
// named GetData1 .. 10): image records, and the word stored at 0x823300A4.
inline constexpr auto kStageType14Getters = std::to_array<DataGetterRow>({
    {0x8258C800, GetterAnswer::kConstant, 14},
    {0x8258C808, GetterAnswer::kAddress, 0x82921FFC},
    {0x8258C818, GetterAnswer::kWordAt, 0x823300A4},
    {0x8258C828, GetterAnswer::kAddress, 0x823301A8},
    {0x8258C838, GetterAnswer::kAddress, 0x823301B0},
    {0x8258C848, GetterAnswer::kAddress, 0x823301C0},
    {0x8258C858, GetterAnswer::kAddress, 0x823301D8},
    {0x8258C868, GetterAnswer::kAddress, 0x8292202C},
    {0x8258C878, GetterAnswer::kAddress, 0x82922038},
    {0x8258C888, GetterAnswer::kAddress, 0x823301EC},
    {0x8258C898, GetterAnswer::kAddress, 0x82330B80},
});
static_assert(kStageType14Getters.size() == 11);
static_assert(kStageType14Getters[0].address + 8 == kStageType14Getters[1].address);
static_assert(kStageType14Getters[10].address - kStageType14Getters[1].address == 9 * 16);

// The stage's controller of kind 49 (84 bytes, on ControllerKind37): its state in the base's
// `parameter` (+24: 0 start, 1 running; 2, set from outside, stops it), whether its walk is under
// way in `viewTargetTimer` (+60), the stage at +80.
struct StageType14ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x8232FFF8;
  static constexpr int16_t kStart = 0;
  static constexpr int16_t kRunning = 1;
  static constexpr int16_t kStopped = 2;
  static constexpr uint32_t kSlotStep = StageController::kSlotStep;

  ControllerKind37 base;
  be<uint32_t> stage;  // +80
};
static_assert(offsetof(StageType14ControllerKind49, stage) == 80);
static_assert(sizeof(StageType14ControllerKind49) == 84);

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then slot 7 (-1 while a slot
// holds no fighter).

// Event 1 (100 bytes; finished in state 5): +72 slot 7's answer, +76 .. +96 slots 8 to 13's.
struct StageType14Task1 {
  static constexpr GuestAddr kVTable = 0x8232FFD4;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[13];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured and the window snapped to 512.0 with no
  // half-width. Answers the task.
  QF_STATIC_ROUTINE(0x8258C8A8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x8258D5F0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot7 + 1),
      KeptSlot(9, kSlot7 + 2),
      KeptSlot(10, kSlot7 + 3),
      KeptSlot(11, kSlot7 + 4),
      KeptSlot(12, kSlot7 + 5),
      KeptSlot(13, kSlot7 + 6),
  });
  static constexpr EventTaskRow<StageType14Task1> kRow{
      .run = 0x8258E2E8, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType14Task1, results) + 4 * StageType14Task1::kSlot7 == 72);
static_assert(sizeof(StageType14Task1) == 100);

// Events 2 (finished in state 2) and 3 (finished in state 7), 76 bytes each: +72 slot 7's answer.
struct StageType14Task2 {
  static constexpr GuestAddr kVTable = 0x8232FFE0;
  static constexpr int16_t kFinished = 2;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x8258DB70, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  // Construct, as event 1's, without the window's snap.
  static constexpr EventTaskRow<StageType14Task2> kRow{.construct = 0x8258C938,
                                                       .run = 0x8258E4A0,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType14Task2) == 76);

struct StageType14Task3 {
  static constexpr GuestAddr kVTable = 0x8232FFEC;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x8258DD10, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType14Task3> kRow{.construct = 0x8258C9A0,
                                                       .run = 0x8258E5E0,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType14Task3, results) + 4 * StageType14Task3::kSlot7 == 72);
static_assert(sizeof(StageType14Task3) == 76);

struct StageType14 {
  static constexpr GuestAddr kVTable = 0x8232FF58;
  static constexpr uint32_t kStageController = 49;
  static constexpr uint32_t kHeldSlot = 7;  // the kind-14 fighter whose gauge A the class holds
  // The event phases: events 1 to 3, then nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kFormation = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;

  Stage stage;

  // The spawners: the event's task on the tick its phase is entered, then 1 while it runs or the
  // phase waits; 0 once the next phase is requested. Event 1 waits for the default task's state
  // 3 and slots 8 to 31 empty; event 2 for the slot-7 fighter's gauge A at an eighth of its
  // maximum (then held there), slots 8 to 31 empty and the preloaded files (then adopted);
  // event 3 holds that gauge on every call and waits for nothing. Event 3 alone writes the stage
  // result: without memory it is tried again on the next tick.
  static uint32_t WhileTheOpeningRuns(Guest g, GuestAddr stage);
  static uint32_t WhileTheGaugeIsHighOrFilesPending(Guest g, GuestAddr stage);
  static void HoldTheGauge(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType14Task1),
       .construct = StageType14Task1::Construct,
       .wait = WhileTheOpeningRuns,
       .address = 0x8258CA68},
      {.event = 2,
       .size = sizeof(StageType14Task2),
       .construct = StageType14Task2::Construct,
       .wait = WhileTheGaugeIsHighOrFilesPending,
       .address = 0x8258CB50},
      {.event = 3,
       .size = sizeof(StageType14Task3),
       .construct = StageType14Task3::Construct,
       .everyCall = HoldTheGauge,
       .address = 0x8258CC70},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2, SpawnEventTask3);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kFormation, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): the phase latch
  // committed and the current phase's spawner run until one answers non-zero (phases 3 and above:
  // none), then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x8258C7C0,
                                     .deletingDestructor = 0x8258CA08,
                                     .advanceEvents = 0x8258E720,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 12: kind 49 (read as s16) gets a StageType14ControllerKind49, every other kind 0.
  QF_STATIC_ROUTINE(0x8258CD50, GuestAddr, CreateController, GuestAddr stage, int16_t kind);
  // Stage slot 13: commands 2 to 13; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 12> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8258CDC0, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);
  // The controller's slot 1: its step (slot 10) until it answers non-zero while its fighter is
  // there and its state is not 2; otherwise its `dropped` flag raised.
  static constexpr StageControllerRow kControllerRow{
      .think = 0x8258E180, .end = StageType14ControllerKind49::kStopped, .restsInEvents = false};
  QF_ROW_ROUTINES(kControllerRow, (UpdateController, StageControllerThink));
  // The controller's slot 10: one walk of 256.0 to the right while the fighter is not right of
  // the view's right bound, then the turn toward the view's centre once it stands idle. 1.
  QF_STATIC_ROUTINE(0x8258E200, uint32_t, ControllerStep, GuestAddr controller);

  QF_STAGE_DATA_GETTERS(kStageType14Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9,
                        GetTable10);
};
static_assert(sizeof(StageType14) == kStageSize);
static_assert(kStageClassRows[14].size == sizeof(StageType14) &&
              kStageClassRows[14].constructor == StageType14::ConstructAddress);

// The destructor, the stage type, the event method, the controller maker and the interpreter; the
// data getters' slots are the image's business.
inline constexpr auto kStageType14Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType14::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType14::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType14::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController, StageType14::CreateControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType14::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType14Class{
    .name = "StageType14", .image = StageType14::kVTable, .rows = kStageType14Slots};

// Command 8's places around the scroll window's target centre, by fighter slot; a slot without a
// row has none.
struct Type14FormationPlace {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType14FormationPlaces = std::to_array<Type14FormationPlace>({
    {0, Fixed16(-160), 0},           // centre - 160.0
    {1, Fixed16(-96), 0},            // centre - 96.0
    {2, Fixed16(-96), Fixed16(96)},  // centre - 96.0, 96.0
    {3, Fixed16(112), 0},            // centre + 112.0
    {7, Fixed16(16), 0},             // centre + 16.0
});
static_assert(kType14FormationPlaces.size() == 5);
// Command 4's walk targets after the entry at 256.0, slots 0 to 2.
inline constexpr auto kType14EntryTargets = std::to_array<Type14FormationPlace>({
    {0, Fixed16(-64), Fixed16(96)},   // centre - 64.0, 96.0
    {1, Fixed16(-96), 0},             // centre - 96.0
    {2, Fixed16(-96), Fixed16(192)},  // centre - 96.0, 192.0
});
static_assert(kType14EntryTargets.size() == 3);

// The finished tests: events 1 and 3 take those of the same final state elsewhere; no routine of
// state 2 is known, so event 2's answers only where the image word has nothing else.
QF_STAGE_TASK_CLASS_FINISHED(14, 1);
QF_STAGE_TASK_CLASS_IN_STATE(14, 2, StageType14Task2::kFinished);
QF_STAGE_TASK_CLASS_FINISHED(14, 3);

inline constexpr rex::SlotRow kStageType14ControllerKind49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType14::UpdateControllerAddress),
    QF_SLOT_ADDRESS(StageType14ControllerKind49::kSlotStep, StageType14::ControllerStepAddress),
};
inline constexpr rex::ClassTable kStageType14ControllerKind49Class{
    .name = "StageType14ControllerKind49",
    .image = StageType14ControllerKind49::kVTable,
    .rows = kStageType14ControllerKind49Slots};

// The function-table entries and class tables of stage type 14.
inline constexpr auto kStageType14Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType14Task1, StageType14Task2, StageType14Task3, StageType14>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType14Task1::Construct),
        QF_ROUTINE_ENTRY(StageType14::CreateController),
        QF_ROUTINE_ENTRY(StageType14::ControllerStep),
    }));
inline constexpr auto kStageType14ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType14Class,
    &kStageType14Task1Class,
    &kStageType14Task2Class,
    &kStageType14Task3Class,
    &kStageType14ControllerKind49Class,
});

}  // namespace qf
