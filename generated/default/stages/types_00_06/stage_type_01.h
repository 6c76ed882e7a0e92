// Stage type 1: one scripted event, then the wait for the players to walk out. Event phase 0 runs
// event 1 (StageType01Task1): the party is brought in and placed, a group of four enemies comes in
// behind a scroll of the view, a five-message dialogue is shown, the party leaves, and the first
// principal fighter gets the stage's own controller when nobody plays it. Event phase 1 waits
// until the enemies are gone and a player has walked far enough to the right, then ends the
// stage. Every tick the first principal fighter is kept up (its gauge A full while a controller
// drives it, an unplayed one reset and handed to the computer). Guest main thread only.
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
#include "stages/types_00_06/stage_type_01_controllers.h"
#include "world/fighters/fighter.h"

namespace qf {

// The stage's data getters, in guest address order (which stage slot each fills is the image
// table's business).
inline constexpr auto kStageType01Getters = std::to_array<DataGetterRow>({
    {0x82570C98, GetterAnswer::kAddress, 0x82921858},
    {0x82570CA8, GetterAnswer::kWordAt, 0x823283E4},
    {0x82570CB8, GetterAnswer::kAddress, 0x823283E8},
    {0x82570CC8, GetterAnswer::kAddress, 0x823283F0},
    {0x82570CD8, GetterAnswer::kAddress, 0x82328400},
    {0x82570CE8, GetterAnswer::kAddress, 0x82328418},
    {0x82570CF8, GetterAnswer::kAddress, 0x8292184C},
    {0x82570D08, GetterAnswer::kAddress, 0x82921898},
    {0x82570D18, GetterAnswer::kAddress, 0x82328424},
    {0x82570D28, GetterAnswer::kAddress, 0x82328680},
});
static_assert(kStageType01Getters.size() == 10);

// No fields of its own: the Stage.
struct StageType01 {
  static constexpr GuestAddr kVTable = 0x82328168;
  Stage stage;

  // Construct: Stage::Construct, then this class's table; PlayWork's depth word cleared. Answers
  // the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x82570C50, .deletingDestructor = 0x82570D98, .table = kVTable, .depthMax = 0};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));

  // The event method (stage slot 11; also named UpdateEventPhase): the phases (0 event 1, 1 the
  // wait for the exit), the stage's timer, the first principal fighter's upkeep.
  QF_STATIC_ROUTINE(0x82572080, void, AdvanceEvents, GuestAddr stage);
  // Phase 0: event 1's task made on entry; then 1 until the task has ended and slots 8 to 31 are
  // empty; then GameState +947 = 0xFF and phase 1 requested (0).
  QF_STATIC_ROUTINE(0x82570DF8, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1: once the script task has opened its third record and the enemies are gone, kind 49
  // is marked in the progress set each tick, and a fighter of slot 1 or 2 at x 2560.0 or more
  // ends the stage (GameState +945 = 0xFF, phase 2). Always 1.
  QF_STATIC_ROUTINE(0x82570ED8, uint32_t, RunPhase1, GuestAddr stage);
  // Stage slot 12: a StageType01Controller49 for kind 49, else 0.
  QF_STATIC_ROUTINE(0x82570F90, GuestAddr, CreateStageController, GuestAddr stage, uint32_t kind);
  // Stage slot 13: the slot command interpreter (commands 2 to 9).
  static const std::array<SlotCommand, 8> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82571000, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (RunSlotCommand, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType01Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);

  // Phase 1's bounds: the script task's record the wait starts at, and the exit's x (16.16).
  static constexpr int32_t kExitRecord = 3;
  static constexpr int32_t kExitX = Fixed16(2560);
  static constexpr uint32_t kEnemyKind = 49;  // marked in the progress set
  static constexpr uint32_t kStageControllerKind = 49;
  static constexpr uint32_t kFirstEnemySlot = 8;
  static constexpr uint32_t kLastSlot = 31;
};
static_assert(sizeof(StageType01) == kStageSize);
static_assert(kStageClassRows[1].size == sizeof(StageType01) &&
              kStageClassRows[1].constructor == StageType01::ConstructAddress);

// Every slot is answered by a routine at its own address; the rows say which (the data getters'
// slots are the image's business).
inline constexpr auto kStageType01Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType01::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType01::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType01::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType01::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType01Class{
    .name = "StageType01", .image = StageType01::kVTable, .rows = kStageType01Slots};

// Event 1 (68 bytes): the StageTask and the five principal results.
struct StageType01Task1 {
  static constexpr GuestAddr kVTable = 0x823281E4;
  static constexpr int16_t kFinished = 8;
  // The view's scroll target and the fighters' depths (16.16).
  static constexpr int32_t kCentre = Fixed16(1024);
  static constexpr int32_t kScrollBack = Fixed16(512);
  static constexpr int32_t kRespawnX = Fixed16(-256);
  static constexpr int32_t kRespawnZ = Fixed16(192);
  static constexpr uint8_t kRespawnCode = 10;
  static constexpr int32_t kCountdown = 104;
  static constexpr uint16_t kDepthWordAtEnd = 300;

  StageTask task;
  be<int32_t> results[kPrincipalRoles];  // +48: the principal slots' command results

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared. Answers the task.
  QF_STATIC_ROUTINE(0x82570D38, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script: 0 when another state is to run at once, else 1.
  QF_STATIC_ROUTINE(0x82571768, uint32_t, Step, GuestAddr task);
  // Event 1's watched slots: the principals, then the enemies the script drives.
  static constexpr auto kWatched = std::to_array<WatchedSlot>({
      kPrincipalWatches[0],
      kPrincipalWatches[1],
      kPrincipalWatches[2],
      kPrincipalWatches[3],
      kPrincipalWatches[4],
      ScriptSlot(8),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
  });
  // Run, task slot 0.
  static constexpr EventTaskRow<StageType01Task1> kRow{
      .run = 0x82571F28, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType01Task1, results) == 48);
static_assert(sizeof(StageType01Task1) == 68);

// One fighter of event 1's enemy group: its slot, kind, spawn byte and controller, and the status
// display attached to it (variant 0 or 2).
struct EnemySpawnRow {
  uint8_t slot;
  uint8_t kind;
  uint8_t level;
  uint16_t controller;
  uint8_t display;
};
inline constexpr auto kStageType01Enemies = std::to_array<EnemySpawnRow>({
    {.slot = 8, .kind = 49, .level = 5, .controller = 39, .display = 0},
    {.slot = 9, .kind = 15, .level = 2, .controller = 8, .display = 2},
    {.slot = 10, .kind = 15, .level = 2, .controller = 8, .display = 2},
    {.slot = 11, .kind = 15, .level = 2, .controller = 8, .display = 2},
});
inline constexpr int32_t kStageType01EnemyZ = Fixed16(96);  // x 0

// Command 4's places relative to the scroll target (16.16 offsets), by fighter slot; slots
// without a place keep where they are.
struct PlaceRow {
  uint8_t slot;
  int32_t dx;
  int32_t z;
};
inline constexpr auto kStageType01Places = std::to_array<PlaceRow>({
    {1, Fixed16(-112), Fixed16(96)},
    {2, Fixed16(-112), Fixed16(96)},
    {3, Fixed16(112), Fixed16(96)},
    {4, Fixed16(-80), 0},
    {9, Fixed16(-80), 0},
    {5, Fixed16(80), 0},
    {8, Fixed16(-16), Fixed16(96)},
    {10, Fixed16(-80), Fixed16(192)},
    {11, Fixed16(-128), Fixed16(96)},
});

// Event 1's run is at its own address, its finished test the shared one of final state 8.
inline constexpr auto kStageType01Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType01Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType01Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType01Task1Class{
    .name = "StageType01Task1", .image = StageType01Task1::kVTable, .rows = kStageType01Task1Slots};

// The function-table entries and class tables of stage type 1.
inline constexpr auto kStageType01Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType01, StageType01Task1>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType01Task1::Construct),
                               QF_ROUTINE_ENTRY(StageType01::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType01::RunPhase1),
                               QF_ROUTINE_ENTRY(StageType01::CreateStageController),
                               QF_ROUTINE_ENTRY(StageType01Controller49::Update),
                               QF_ROUTINE_ENTRY(StageType01::AdvanceEvents),
                           }));
inline constexpr auto kStageType01ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType01Class,
    &kStageType01Task1Class,
    &kStageType01Controller49Class,
});

}  // namespace qf
