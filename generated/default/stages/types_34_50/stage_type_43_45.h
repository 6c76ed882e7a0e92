// Stage types 43 and 45, one class for both (its type id answers 43 for either; the script goes by
// the variant byte, GameState +944, alone). Its one event (StageType43And45Task1) opens with a
// kind-10 fighter in slot 7 and the view following slot 0's fighter to 1152.0, then jumps to
// 1408.0, shows message 1 and banner 13, and by the variant: 53 fades a kind-11 fighter (kind 52
// once stage type 34 has been played) into slot 8, plays its scene and sends it off (result 255);
// 55 sends slot 7's fighter and the party off (result 255); 57 fades two kind-25 fighters into
// slots 9 and 10, sends slot 7's fighter off and ends the event. Any other variant keeps asking
// for its files at the banner. Once the task is gone and slots 8 to 31 are empty the spawner marks
// kind 25 and writes the stage result 255 on every tick (the stage never leaves state 0). Here
// too: the slot command interpreter (stage slot 13, commands 2 and 5 to 19; 20 is where finished
// fighters park). The class adds no fields to the Stage. Guest main thread only.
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
#include "stages/shape/event_method_task.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 to GetTable5
// (the first three are stage type 34's tables, which the two classes share).
inline constexpr auto kStageType43And45Getters = std::to_array<DataGetterRow>({
    {0x825B6950, GetterAnswer::kConstant, 43},
    {0x825B6958, GetterAnswer::kAddress, 0x82339AF0},
    {0x825B6968, GetterAnswer::kAddress, 0x82339B00},
    {0x825B6978, GetterAnswer::kAddress, 0x82339B18},
    {0x825B6988, GetterAnswer::kAddress, 0x8233D328},
    {0x825B6998, GetterAnswer::kAddress, 0x82339FF8},
});
static_assert(kStageType43And45Getters.size() == 6);
static_assert(kStageType43And45Getters[0].address + 8 == kStageType43And45Getters[1].address);
static_assert(kStageType43And45Getters[1].address + 16 == kStageType43And45Getters[2].address);
static_assert(kStageType43And45Getters[4].address + 16 == kStageType43And45Getters[5].address);

struct StageType43And45 {
  static constexpr GuestAddr kVTable = 0x8233D288;
  static constexpr uint8_t kTypeId = 43;
  // The variants (GameState +944, read unsigned) of the three routes.
  static constexpr uint8_t kVariant53 = 53, kVariant55 = 55, kVariant57 = 57;
  static constexpr int32_t kMarkedKind = 25;  // marked once the event is over and slots are empty

  Stage stage;

  // The event's task on the tick state 0 is entered (event number 1; without memory tried again on
  // the next tick); then, with no task left and no fighter in slots 8
  // to 31, kind 25 marked and the stage result 255 written, on every such tick. Always 1: the
  // state never moves.
  QF_STATIC_ROUTINE(0x825B6AC8, uint32_t, SpawnEventTask1, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, SpawnEventTask1}});
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11): state 0's spawner (the only state), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825B6910,
                                     .deletingDestructor = 0x825B6A68,
                                     .advanceEvents = 0x825B8048,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 and 5 to 19; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 18> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B6B88, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType43And45Getters, GetTypeId, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5);
};
static_assert(sizeof(StageType43And45) == kStageSize);
static_assert(kStageClassRows[43].size == sizeof(StageType43And45) &&
              kStageClassRows[43].constructor == StageType43And45::ConstructAddress);
static_assert(kStageClassRows[45].size == sizeof(StageType43And45) &&
              kStageClassRows[45].constructor == StageType43And45::ConstructAddress);
static_assert(kStageType43And45Getters[0].value == StageType43And45::kTypeId);

inline constexpr auto kStageType43And45Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType43And45::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType43And45::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType43And45::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType43And45::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType43And45Class{
    .name = "StageType43And45", .image = StageType43And45::kVTable, .rows = kStageType43And45Slots};

// The event's task (88 bytes): the interpreter's answers for slot 0 (role 0) and the five
// principal slots, then for fighter slots 7 to 10 (role 255, +72 .. +84). Its script rests in
// state 20 (variants 53 and 55, the stage result written) or ends in 21 (variant 57; finished).
struct StageType43And45Task1 {
  static constexpr GuestAddr kVTable = 0x8233D304;
  static constexpr int16_t kResultState = 20;
  static constexpr int16_t kFinished = 21;   // where variant 57's script ends
  static constexpr uint32_t kFirstSlot = 7;  // slots 7 .. 10 answer into results[6 .. 9]
  StageTask task;
  be<int32_t> results[10];

  // The answer word of fighter slot 7 .. 10.
  static constexpr uint32_t ResultOf(uint32_t slot) { return kEventOwnResults + slot - kFirstSlot; }

  // One state of the script per call (states 0 to 19; 20 and 21 rest); 1.
  QF_STATIC_ROUTINE(0x825B7558, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // The event watches slots 7 to 10 (answers kept, in slot order).
  static constexpr auto kWatched = EventWatches<4>(KeptSlotRun<4>(kFirstSlot));
  static constexpr EventViewRow kView = EventMethodView(Fixed16(128));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped to 128.0 with no
  // half-width, and the play range 0 .. 28672.0. Answers the task.
  static constexpr EventTaskRow<StageType43And45Task1> kRow{.construct = 0x825B69A8,
                                                            .run = 0x825B80F8,
                                                            .table = kVTable,
                                                            .view = &kView,
                                                            .watched = kWatched,
                                                            .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType43And45Task1, results) + 4 * StageType43And45Task1::ResultOf(7) ==
              72);
static_assert(offsetof(StageType43And45Task1, results) + 4 * StageType43And45Task1::ResultOf(10) ==
              84);
static_assert(sizeof(StageType43And45Task1) == 88);

inline constexpr auto kStageType43And45Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType43And45Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, StageType43And45Task1::IsFinishedAddress),
});
inline constexpr rex::ClassTable kStageType43And45Task1Class{
    .name = "StageType43And45Task1",
    .image = StageType43And45Task1::kVTable,
    .rows = kStageType43And45Task1Slots};

// The function-table entries and class tables of stage types 43 and 45.
inline constexpr auto kStageType43And45Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType43And45, StageType43And45Task1>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType43And45::SpawnEventTask1),
                           }));
inline constexpr auto kStageType43And45ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType43And45Class,
    &kStageType43And45Task1Class,
});

}  // namespace qf
