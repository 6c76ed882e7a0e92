// Stage type 7, a short scripted interlude. Once the field is clear (no fighter in slots 8 to 31,
// and the stage's script task past its second record) event 1 (StageType07Task1) waits until no
// fighter of slots 0 to 5 is busy, walks the fighters of slots 1 and 2 through command 2, runs the
// fighters of slots 0 to 2 to the right for 96 ticks (command 3) and ends the stage (GameState
// +945 = 0xFF). The constructor holds the view's right edge at 3072.0. Guest main thread only.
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

// The stage's data getters, in guest address order.
inline constexpr auto kStageType07Getters = std::to_array<DataGetterRow>({
    {0x825804B0, GetterAnswer::kAddress, 0x82921C08},  // GetDataRecord1
    {0x825804C0, GetterAnswer::kWordAt, 0x8232C868},   // GetConstantWord
    {0x825804D0, GetterAnswer::kAddress, 0x8232C86C},  // GetConstantTable1
    {0x825804E0, GetterAnswer::kAddress, 0x8232C874},  // GetConstantTable2
    {0x825804F0, GetterAnswer::kAddress, 0x8232C884},  // GetConstantTable3
    {0x82580500, GetterAnswer::kAddress, 0x8232C89C},  // GetConstantTable4
    {0x82580510, GetterAnswer::kAddress, 0x82921C28},  // GetDataRecord2
    {0x82580520, GetterAnswer::kAddress, 0x82921C34},  // GetDataRecord3
    {0x82580530, GetterAnswer::kAddress, 0x8232C8AC},  // GetConstantTable5
    {0x82580540, GetterAnswer::kAddress, 0x8232CBF8},  // GetConstantTable6
});
static_assert(kStageType07Getters.size() == 10);

// The field is clear for types 7 and 8: not on the first tick of the phase, the stage's script
// task at record `min_record` or later, no fighter in slots 8 to 31.
bool StageFieldClear(Guest g, GuestAddr stage, int32_t min_record);

// Event 1 (72 bytes): the StageTask and six results (slot 0, then the five principal slots).
struct StageType07Task1 {
  static constexpr GuestAddr kVTable = 0x8232C634;
  static constexpr int16_t kFinished = 3;
  static constexpr int32_t kOpenHigh = Fixed16(28672);  // PlayWork's x range opened
  static constexpr int32_t kRunTicks = 96;

  StageTask task;
  be<int32_t> results[6];  // +48

  QF_STATIC_ROUTINE(0x82580908, uint32_t, Step, GuestAddr task);
  // Slot 0 with role 0 into result 0, then the five principal slots with roles 1 to 5.
  static constexpr auto kWatched = std::to_array<WatchedSlot>({
      {.principal = WatchedSlot::kFixedSlot, .slot = 0, .role = 0, .result = 0},
      {.principal = 0, .slot = 0, .role = 1, .result = 1},
      {.principal = 1, .slot = 0, .role = 2, .result = 2},
      {.principal = 2, .slot = 0, .role = 3, .result = 3},
      {.principal = 3, .slot = 0, .role = 4, .result = 4},
      {.principal = 4, .slot = 0, .role = 5, .result = 5},
  });
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared (the rest of the block as it stands), the view's participants captured.
  // Answers the task.
  static constexpr EventTaskRow<StageType07Task1> kRow{.construct = 0x82580550,
                                                       .run = 0x82580B10,
                                                       .table = kVTable,
                                                       .clear = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType07Task1, results) == 48);
static_assert(sizeof(StageType07Task1) == 72);

// No fields of its own: the Stage.
struct StageType07 {
  static constexpr GuestAddr kVTable = 0x8232C5B8;
  static constexpr int32_t kFieldClearRecord = 2;
  static constexpr int32_t kRightWall = Fixed16(3072);
  static constexpr uint16_t kDepthWord = 300;

  Stage stage;

  // Stage::Construct, this class's table, PlayWork's depth word and right wall set. Answers the
  // stage.
  QF_STATIC_ROUTINE(0x82580450, GuestAddr, Construct, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82580618, uint32_t, WaitForFieldClear, GuestAddr stage);
  // SpawnEventTask1, event 1's task made on entry (tried again next tick without memory: the task
  // alone ends the stage); then 1 while it runs; then phase 2, which has no handler.
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType07Task1),
                                        .construct = StageType07Task1::Construct,
                                        .address = 0x825806B0};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, WaitForFieldClear},
      {1, SpawnEventTask1},
  });
  // AdvanceEvents, the event method (stage slot 11; also named SpawnEventTasks): phases 0 (the wait
  // for a clear field) and 1 (event 1), then the stage's timer.
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x825805B8,
                                     .advanceEvents = 0x82580A50,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (AdvanceEvents, StageEventMethod),
                  (DeletingDestructor, StageDeletingDestructor));
  // Stage slot 13: commands 2 and 3; -1 for an empty slot; the role is not read.
  static const std::array<SlotCommand, 2> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82580768, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType07Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType07) == kStageSize);
static_assert(kStageClassRows[7].size == sizeof(StageType07) &&
              kStageClassRows[7].constructor == StageType07::ConstructAddress);

inline constexpr auto kStageType07Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType07::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType07::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType07::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType07Class{
    .name = "StageType07", .image = StageType07::kVTable, .rows = kStageType07Slots};

// Its run is at its own address, its finished test the shared one of final state 3 (in type 61's
// class file).
inline constexpr auto kStageType07Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType07Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType07Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType07Task1Class{
    .name = "StageType07Task1", .image = StageType07Task1::kVTable, .rows = kStageType07Task1Slots};

// The function-table entries and class tables of stage type 7.
inline constexpr auto kStageType07Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType07Task1, StageType07>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType07::Construct),
                               QF_ROUTINE_ENTRY(StageType07::WaitForFieldClear),
                           }));
inline constexpr auto kStageType07ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType07Class,
    &kStageType07Task1Class,
});

}  // namespace qf
