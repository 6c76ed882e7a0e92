// Stage type 36, one scripted scene (StageType36Task1) on the view centred at 768.0: a kind-8
// fighter comes into slot 7 and a kind-10 fighter into slot 8, the party of slots 0 to 2 walks in,
// the slot-7 fighter meets the slot-8 fighter and leaves, the view moves left twice, messages and
// banner 10 show, the next resource set loads (with message 6, 7 or 8 for variants 47, 49, 51) and
// the stage result is 255. Phase 1 after the scene is idle. Here too: the slot command interpreter
// (stage slot 13, commands 2 and 4 to 11; 1 and 12 are the end values). The class adds no fields
// to the Stage and has no stage-type getter of its own (the image's table answers it). Guest main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1 .. 3 (image records).
inline constexpr auto kStageType36Getters = std::to_array<DataGetterRow>({
    {0x825B28B8, GetterAnswer::kAddress, 0x8233B578},
    {0x825B28C8, GetterAnswer::kAddress, 0x8233B590},
    {0x825B28D8, GetterAnswer::kAddress, 0x8233B5A0},
});
static_assert(kStageType36Getters[2].address - kStageType36Getters[0].address == 2 * 16);

// The scene's task (80 bytes): the interpreter's answers for slot 0 (role 0), the five principal
// slots (roles 1 to 5), then slot 8 (+72) and slot 7 (+76). Its script rests in state 13.
struct StageType36Task1 {
  static constexpr GuestAddr kVTable = 0x8233B50C;
  static constexpr int16_t kFinished = 13;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr uint32_t kSlot7 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped on 768.0 with no half-width,
  // and the play range 0 .. 28672.0. Answers the task.
  QF_STATIC_ROUTINE(0x825B28E8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // One state of the script per call (states 0 to 12; 13 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B2AA8, uint32_t, Step, GuestAddr task);
  // Slot 8 before slot 7.
  static constexpr auto kWatched = EventWatches<2>({
      KeptSlot(8, kSlot8),
      KeptSlot(7, kSlot7),
  });
  static constexpr EventTaskRow<StageType36Task1> kRow{
      .run = 0x825B3638, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType36Task1, results) + 4 * StageType36Task1::kSlot8 == 72);
static_assert(offsetof(StageType36Task1, results) + 4 * StageType36Task1::kSlot7 == 76);
static_assert(sizeof(StageType36Task1) == 80);

struct StageType36 {
  static constexpr GuestAddr kVTable = 0x8233B490;
  static constexpr int16_t kScene = 0;
  static constexpr uint32_t kSlot7Kind = 8;
  static constexpr uint32_t kSlot8Kind = 10;

  Stage stage;

  // SpawnEventTask1, phase 0: the scene's task on the tick the phase is entered (event number 1),
  // then 1 while it runs; once it is gone, phase 1 (0). The task alone writes the stage result:
  // without memory no event number is written and it is tried again on the next tick.
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType36Task1),
                                        .construct = StageType36Task1::Construct,
                                        .address = 0x825B29F0};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{kScene, SpawnEventTask1}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method: phase 0 the scene, every other phase idle; then the stage's
  // timer.
  static constexpr StageTypeRow kRow{.construct = 0x825B2878,
                                     .deletingDestructor = 0x825B2990,
                                     .advanceEvents = 0x825B3790,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 and 4 to 11; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B3068, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType36Getters, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType36) == kStageSize);
static_assert(kStageClassRows[36].size == sizeof(StageType36) &&
              kStageClassRows[36].constructor == StageType36::ConstructAddress);

inline constexpr auto kStageType36Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType36::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType36::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType36::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType36Class{
    .name = "StageType36", .image = StageType36::kVTable, .rows = kStageType36Slots};

// The task's finished test: the image's routine of state 13, held among type 12's.
QF_STAGE_TASK_CLASS_FINISHED(36, 1);

// The function-table entries and class tables of stage type 36.
inline constexpr auto kStageType36Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType36Task1, StageType36>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType36Task1::Construct),
                           }));
inline constexpr auto kStageType36ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType36Class,
    &kStageType36Task1Class,
});

}  // namespace qf
