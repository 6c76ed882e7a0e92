// Stage type 30: a stage on Stage with two events. Event 1 (StageType30Task1) narrows the view
// while the fighters of slots 0, 1, 2 and 6 fade in, shows banner 7 and closes by the stage
// variant (GameState +944): the closing lines of variants 38 and 41 (stage result 255), or for
// variant 46 the party's exit (result byte +947 255). Once no enemy is left (kind 26 marked),
// event 2 (StageType30Task2) brings a kind-10 fighter into slot 8, whose entrance and hover the
// slot command interpreter plays, shows banner 14 and ends with the stage result 254. Here too:
// the slot command interpreter (stage slot 13, commands 2 to 17). The class adds no fields to the
// Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3 (also
// named GetData1 .. 3): an image record, the word stored at an image address, an image record.
inline constexpr auto kStageType30Getters = std::to_array<DataGetterRow>({
    {0x825ACAD0, GetterAnswer::kConstant, 30},
    {0x825ACAD8, GetterAnswer::kAddress, 0x829228F0},
    {0x825ACAE8, GetterAnswer::kWordAt, 0x82337BA4},
    {0x825ACAF8, GetterAnswer::kAddress, 0x82337CA4},
});
static_assert(kStageType30Getters.size() == 4);
static_assert(kStageType30Getters[0].address + 8 == kStageType30Getters[1].address);
static_assert(kStageType30Getters[3].address - kStageType30Getters[1].address == 2 * 16);

// The class's destructor, the deleting destructor's row.
void DestructStageType30(Guest g, GuestAddr stage);

// The fighter slot event 2 brings its arrival into (named on the stage class too).
struct StageType30Slots {
  static constexpr uint32_t kArrivalSlot = 8;  // event 2's kind-10 fighter
};

// Event 1 (72 bytes): the result words of slot 0 (role 0) and the five principal slots. The
// constructor snaps the window to 496.0 with a half-width of 320.0, sets the view's height to
// -160.0 and its depth from the stage's depth, and clears the alpha of the fighters of slots 0, 1,
// 2 and 6. Its script settles in state 10 or 11 by route.
struct StageType30Task1 {
  static constexpr GuestAddr kVTable = 0x82337B00;
  static constexpr int16_t kClosed = 10;  // the closing lines said
  static constexpr int16_t kExited = 11;  // variant 46's exit
  StageTask task;
  be<int32_t> results[6];

  QF_STATIC_ROUTINE(0x825AD3E0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x825AD508, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  static constexpr EventTaskRow<StageType30Task1> kRow{
      .run = 0x825AE010, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(sizeof(StageType30Task1) == 72);

// Event 2 (80 bytes): the same words, +72 slot 8's (role 255), and +76 the one-shot byte of the
// height sound. Finished in state 11.
struct StageType30Task2 {
  static constexpr GuestAddr kVTable = 0x82337AF4;
  static constexpr int16_t kFinished = 11;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];
  uint8_t heightSoundPlayed;
  uint8_t pad77[3];

  QF_STATIC_ROUTINE(0x825ADA40, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({
      KeptSlot(StageType30Slots::kArrivalSlot, kSlot8),
  });
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results and the height sound's flag cleared, the view's participants captured. Answers the
  // task.
  static constexpr EventTaskRow<StageType30Task2> kRow{.construct = 0x825ACB08,
                                                       .run = 0x825AE140,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType30Task2, results) + 4 * StageType30Task2::kSlot8 == 72);
static_assert(offsetof(StageType30Task2, heightSoundPlayed) == 76);
static_assert(sizeof(StageType30Task2) == 80);

struct StageType30 : StageType30Slots {
  static constexpr GuestAddr kVTable = 0x82337A78;
  static constexpr int16_t kOpening = 0;  // event 1, then no enemy left
  static constexpr int16_t kArrival = 1;  // event 2
  static constexpr int16_t kDone = 2;     // nothing left
  static constexpr int32_t kMarkedKind = 26;
  // The stage's depth (PlayWork's depthMax) set by the constructor.
  static constexpr uint16_t kDepthMax = 300;
  static constexpr uint32_t kArrivalKind = 10;

  Stage stage;

  static constexpr DeletingDestructorOf kDestructor{0x825ACB70, &DestructStageType30};
  QF_ROW_ROUTINES(kDestructor, (DeletingDestructor, DeletingDestructorRow));
  // SpawnEventTask1, phase 0: event 1's task on the tick the phase is entered (event number 1;
  // without memory tried again on the next tick); then 1 while it runs or an enemy
  // (slots 8 to 31) is alive; then kind 26 marked in the progress set and phase 1 (0).
  // SpawnEventTask2, phase 1: event 2's task on the tick the phase is entered (event number 2;
  // without memory the phase is entered again on the next tick, no event number meanwhile); 1 while
  // it runs; then phase 2 (0).
  static uint32_t AwaitNoEnemies(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType30Task1),
       .construct = StageType30Task1::Construct,
       .wait = AwaitNoEnemies,
       .address = 0x825ADF30},
      {.event = 2,
       .size = sizeof(StageType30Task2),
       .construct = StageType30Task2::Construct,
       .address = 0x825ACBD0},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kArrival, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table and the depth. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (other phases: 1), then the stage's
  // timer.
  static constexpr StageTypeRow kRow{.construct = 0x825ACA88,
                                     .advanceEvents = 0x825AE280,
                                     .table = kVTable,
                                     .depthMax = kDepthMax,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (AdvanceEvents, StageEventMethod));
  // Stage slot 13: commands 2 to 17; -1 for a slot without a fighter (or past the 24 slots the
  // command words cover).
  static const std::array<SlotCommand, 16> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825ACC88, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType30Getters, GetStageType, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType30) == kStageSize);
static_assert(kStageClassRows[30].size == sizeof(StageType30) &&
              kStageClassRows[30].constructor == StageType30::ConstructAddress);

// The event method's hook is chosen here as in the other types of 21 to 33 (slot 11; unverified
// against the image's table).
inline constexpr auto kStageType30Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType30::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType30::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType30::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType30::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType30Class{
    .name = "StageType30", .image = StageType30::kVTable, .rows = kStageType30Slots};

// Event 1's finished test is the image's (its script ends in state 10 or 11 by route, and its
// table decides which test answers): only its run is declared. Event 2 ends in state 11, which the
// image's test of type 9's event 2 answers.
inline constexpr auto kStageType30Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType30Task1::RunAddress),
});
inline constexpr rex::ClassTable kStageType30Task1Class{
    .name = "StageType30Task1", .image = StageType30Task1::kVTable, .rows = kStageType30Task1Slots};
QF_STAGE_TASK_CLASS_FINISHED(30, 2);

// The commands 30's interpreter shares with type 31's: command 1 at once, and a fighter in action
// 1 begins action 3 with its command byte 2. Answers 1.
int32_t StandIntoAction3(Guest g, const SlotCommandCall& c);

// The function-table entries and class tables of stage type 30.
inline constexpr auto kStageType30Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType30Task1, StageType30Task2, StageType30>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType30Task1::Construct),
                           }));
inline constexpr auto kStageType30ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType30Class,
    &kStageType30Task1Class,
    &kStageType30Task2Class,
});

}  // namespace qf
