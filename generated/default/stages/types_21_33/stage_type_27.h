// Stage type 27: one scripted opening and the exit. Event 1 (StageType27Task1) spawns three kind-44
// fighters into slots 8 to 10 (controller kind 30), puts them and the fighters of slots 0 to 2 at
// their start places left of the scroll window's target centre, hands them their places once the
// stage's fader byte is set (commands 4 and 2) and ends 24 ticks after the slot-8 fighter reports
// its command finished. Phase 0 then waits for slots 8 to 31 empty and the preloaded files; phase
// 1 (FinishStage) waits for the default task's record index 3, no enemy, the view's right edge at
// 4096.0 and every player fighter at z = 192.0, choosing stage type 29 while it waits for the
// players and 28 when it moves on. Here too: the slot command interpreter (stage slot 13,
// commands 2 to 4). The class adds no fields to the Stage. Guest main thread only.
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
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type (also named GetStageType),
// then GetTable1 .. 10 (also named GetData1 .. 10): image records, the second a word read.
inline constexpr auto kStageType27Getters = std::to_array<DataGetterRow>({
    {0x825A9BB8, GetterAnswer::kConstant, 27},
    {0x825A9BC0, GetterAnswer::kAddress, 0x829226E8},
    {0x825A9BD0, GetterAnswer::kWordAt, 0x823368F4},
    {0x825A9BE0, GetterAnswer::kAddress, 0x82336AC0},
    {0x825A9BF0, GetterAnswer::kAddress, 0x82336AC8},
    {0x825A9C00, GetterAnswer::kAddress, 0x82336AD8},
    {0x825A9C10, GetterAnswer::kAddress, 0x82336AF0},
    {0x825A9C20, GetterAnswer::kAddress, 0x82922718},
    {0x825A9C30, GetterAnswer::kAddress, 0x82922724},
    {0x825A9C40, GetterAnswer::kAddress, 0x82336AFC},
    {0x825A9C50, GetterAnswer::kAddress, 0x82336E18},
});
static_assert(kStageType27Getters.size() == 11);
static_assert(kStageType27Getters[0].address + 8 == kStageType27Getters[1].address);
static_assert(kStageType27Getters[10].address - kStageType27Getters[1].address == 9 * 16);

// Command 3's start places by fighter slot: x from the target centre, z, and whether the fighter
// gets an attached display. Slots without a row stay where they are.
struct Type27StartPlace {
  uint8_t slot;
  int32_t dx, z;
  bool display;
};
inline constexpr auto kType27StartPlaces = std::to_array<Type27StartPlace>({
    {0, Fixed16(-320), 0, false},
    {1, Fixed16(-320), 0, false},
    {2, Fixed16(-320), Fixed16(96), false},
    {8, Fixed16(-384), 0, true},
    {9, Fixed16(-384), Fixed16(96), true},
    {10, Fixed16(-384), Fixed16(192), true},
});
// Command 4's places by fighter slot (the fighter's depth move to x from the target centre, z).
// Slots without a row get no call.
struct Type27Place {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType27Places = std::to_array<Type27Place>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-32), 0},
    {2, Fixed16(-32), Fixed16(96)},
    {8, Fixed16(80), 0},
    {9, Fixed16(128), Fixed16(96)},
    {10, Fixed16(80), Fixed16(192)},
});

// Event 1's task (76 bytes): the result words of slot 0 (role 0) and the five principal slots,
// then +72 slot 8's (role 255); slots 9 and 10 run too, their answers dropped. Its script rests
// in state 5.
struct StageType27Task1 {
  static constexpr GuestAddr kVTable = 0x82336874;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 512.0 with no half-width.
  // Answers the task.
  QF_STATIC_ROUTINE(0x825A9C60, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x825A9E40, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<3>({
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(10),
  });
  static constexpr EventTaskRow<StageType27Task1> kRow{
      .run = 0x825AA4A8, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType27Task1, results) + 4 * StageType27Task1::kSlot8 == 72);
static_assert(sizeof(StageType27Task1) == 76);

struct StageType27 {
  static constexpr GuestAddr kVTable = 0x823367F8;
  static constexpr int16_t kOpening = 0;  // event 1
  static constexpr int16_t kExit = 1;     // FinishStage
  // What the exit waits for: the default task's record index, the view's right edge, the depth
  // of every player fighter.
  static constexpr int32_t kExitRecordIndex = 3;
  static constexpr int32_t kExitEdge = Fixed16(4096);
  static constexpr int32_t kExitDepth = Fixed16(192);
  static constexpr uint8_t kNextWhileWaiting = 29, kNextOnExit = 28;

  Stage stage;

  // Phase 1 (also named WaitForExit): on the tick it is entered only GameState +947 = 255; 1 while
  // it waits; 0 once it has requested phase 2.
  QF_STATIC_ROUTINE(0x825AA0C0, uint32_t, FinishStage, GuestAddr stage);
  // SpawnEventTask1, phase 0: event 1's task on the tick the phase is entered (event number 1);
  // then 1 while it runs, while a fighter is in slots 8 to 31 or the preloaded files are not all
  // there; then the files are adopted and phase 1 requested (0).
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType27Task1),
                                        .construct = StageType27Task1::Construct,
                                        .wait = WaitForNoEnemiesThenFiles,
                                        .address = 0x825A9D50};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kExit, FinishStage},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): phase 0's
  // spawner, phase 1's FinishStage, 1 in any other phase, until one answers non-zero; then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825A9B78,
                                     .deletingDestructor = 0x825A9CF0,
                                     .advanceEvents = 0x825AA608,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 4; -1 for a slot without a fighter. The role is not read.
  static const std::array<SlotCommand, 3> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825AA200, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType27Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType27) == kStageSize);
static_assert(kStageClassRows[27].size == sizeof(StageType27) &&
              kStageClassRows[27].constructor == StageType27::ConstructAddress);

inline constexpr auto kStageType27Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType27::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType27::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType27::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType27::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType27Class{
    .name = "StageType27", .image = StageType27::kVTable, .rows = kStageType27Slots};

// The task's finished test: the routine of state 5 that the image holds among type 10's.
QF_STAGE_TASK_CLASS_FINISHED(27, 1);

// The function-table entries and class tables of stage type 27.
inline constexpr auto kStageType27Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType27Task1, StageType27>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType27::FinishStage),
                               QF_ROUTINE_ENTRY(StageType27Task1::Construct),
                           }));
inline constexpr auto kStageType27ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType27Class,
    &kStageType27Task1Class,
});

}  // namespace qf
