// Stage type 37, one scripted scene (StageType37Task1) on the view centred at 768.0: a kind-8
// fighter walks into slot 8, the party of slots 0 to 2 comes in and fades into view, a kind-11
// fighter fades in in slot 7, the slot-8 fighter is struck down, messages and banner 11 show, the
// next resource set loads, and the variant (GameState +944) picks the ending: 47 (slot 7
// dissolves, result 255), 49 (the closing fade, result 254) or 51 (result 255); any other variant
// rests in state 10. Creating the scene marks the stage (bit 0x40 of GameState +968). Phase 1
// after the scene is idle. Here too: the slot command interpreter (stage slot 13, commands 2 to 13;
// 1 and 14 are the end values). The class adds no fields to the Stage. Guest main thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 4.
inline constexpr auto kStageType37Getters = std::to_array<DataGetterRow>({
    {0x825B3880, GetterAnswer::kConstant, 37},
    {0x825B3888, GetterAnswer::kAddress, 0x8233B560},
    {0x825B3898, GetterAnswer::kAddress, 0x82922CF4},
    {0x825B38A8, GetterAnswer::kAddress, 0x8233C47C},
    {0x825B38B8, GetterAnswer::kAddress, 0x8233C3C8},
});
static_assert(kStageType37Getters[0].address + 8 == kStageType37Getters[1].address);
static_assert(kStageType37Getters[4].address - kStageType37Getters[1].address == 3 * 16);

struct StageType37 {
  static constexpr GuestAddr kVTable = 0x8233C3E0;
  static constexpr int16_t kScene = 0;
  static constexpr uint32_t kStageMark = 0x40;   // or'ed into GameState words[4] by the scene
  static constexpr uint32_t kStageMarkWord = 4;  // GameState +968
  static constexpr uint32_t kSlot8Kind = 8;
  static constexpr uint32_t kSlot7Kind = 11;

  Stage stage;

  // Stage slot 13: commands 2 to 13; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 12> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B3928, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);
  // Phase 0: the scene's task on the tick the phase is entered (event number 1, the stage mark
  // or'ed in), then 1 while it runs; once it is gone, phase 1 (0). The task alone writes the stage
  // result: without memory neither the event number nor the mark is written and it is tried again
  // on the next tick.
  QF_STATIC_ROUTINE(0x825B4960, uint32_t, SpawnEventTask1, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{kScene, SpawnEventTask1}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method: phase 0 the scene, every other phase idle; then the stage's
  // timer.
  static constexpr StageTypeRow kRow{.construct = 0x825B3840,
                                     .deletingDestructor = 0x825B38C8,
                                     .advanceEvents = 0x825B4BA0,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType37Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4);
};
static_assert(sizeof(StageType37) == kStageSize);
static_assert(kStageClassRows[37].size == sizeof(StageType37) &&
              kStageClassRows[37].constructor == StageType37::ConstructAddress);

inline constexpr auto kStageType37Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType37::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType37::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType37::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType37::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType37Class{
    .name = "StageType37", .image = StageType37::kVTable, .rows = kStageType37Slots};

// The scene's task (80 bytes): the interpreter's answers for slot 0 (role 0), the five principal
// slots (roles 1 to 5), then slot 7 (+72) and slot 8 (+76). Its script rests in state 17.
struct StageType37Task1 {
  static constexpr GuestAddr kVTable = 0x8233C45C;
  static constexpr int16_t kFinished = 17;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // As type 36's task: the window snapped on 768.0 with no half-width and the play range 0 ..
  // 28672.0; then the fighters of slots 0, 1, 2 and 6 that are there start faded out (their
  // +1788 the image's 0.0). Answers the task.
  QF_STATIC_ROUTINE(0x825B4028, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // One state of the script per call (states 0 to 16; 17 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B4140, uint32_t, Step, GuestAddr task);
  // Slot 7 before slot 8.
  static constexpr auto kWatched = EventWatches<2>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
  });
  static constexpr EventTaskRow<StageType37Task1> kRow{
      .run = 0x825B4A48, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType37Task1, results) + 4 * StageType37Task1::kSlot7 == 72);
static_assert(offsetof(StageType37Task1, results) + 4 * StageType37Task1::kSlot8 == 76);
static_assert(sizeof(StageType37Task1) == 80);

// The task's finished test: the image's routine of state 17, held among type 2's.
QF_STAGE_TASK_CLASS_FINISHED(37, 1);

// The function-table entries and class tables of stage type 37.
inline constexpr auto kStageType37Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType37, StageType37Task1>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType37Task1::Construct),
                               QF_ROUTINE_ENTRY(StageType37::SpawnEventTask1),
                           }));
inline constexpr auto kStageType37ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType37Class,
    &kStageType37Task1Class,
});

}  // namespace qf
