// Stage type 20: the duel of the slot-7 and slot-8 fighters and its two endings. Event 1
// (StageType20Task1) brings both in with a kind-28 fighter in slot 9 and, later, five kind-29
// fighters in slots 10 to 14, driven by the stage's own controllers of kinds 49 and 50; the fight
// then runs until one of the two duellists is down to an eighth of its gauge A. Slot 7 first
// gives event 2, slot 8 event 3 (one task class, StageType20Task2): the music fades, everybody
// walks to set places, the lines are shown, fighter 8 leaves, the party walks off and kinds 27 to
// 29 are marked in the progress bits (GameState +945 = 255). Here too: the slot command
// interpreter (stage slot 13, commands 2 to 15) and the controller maker (stage slot 12). The
// class adds no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind29/fighter_kind29.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"
#include "world/display/display_object.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1 .. 8 (also named GetData1 .. 8),
// image records each.
inline constexpr auto kStageType20Getters = std::to_array<DataGetterRow>({
    {0x825982A8, GetterAnswer::kAddress, 0x82333AB8},
    {0x825982B8, GetterAnswer::kAddress, 0x82333AC0},
    {0x825982C8, GetterAnswer::kAddress, 0x82333AD0},
    {0x825982D8, GetterAnswer::kAddress, 0x82333AE8},
    {0x825982E8, GetterAnswer::kAddress, 0x82922364},
    {0x825982F8, GetterAnswer::kAddress, 0x82922370},
    {0x82598308, GetterAnswer::kAddress, 0x82333AFC},
    {0x82598318, GetterAnswer::kAddress, 0x82333EA8},
});
static_assert(kStageType20Getters.size() == 8);
static_assert(kStageType20Getters[7].address - kStageType20Getters[0].address == 7 * 16);
static_assert(kStageType20Getters[1].value - kStageType20Getters[0].value == 8 &&
              kStageType20Getters[2].value - kStageType20Getters[1].value == 16 &&
              kStageType20Getters[3].value - kStageType20Getters[2].value == 24 &&
              kStageType20Getters[5].value - kStageType20Getters[4].value == 12);

// The stage's controllers of kinds 49 (on ControllerKind18) and 50 (on ControllerKind42), 84
// bytes each (the stage at +80): their state in the base's `parameter` (+24; the spawn's
// parameter byte starts it), the view target at `target`, the nearest opponent at `third`.
struct StageType20ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x82333A38;
  static constexpr int16_t kInert = 5;  // never acts; dropped on every tick
  static constexpr int32_t kRetreatAction = 9;
  StageController c;
};
static_assert(sizeof(StageType20ControllerKind49) == 84);

struct StageType20ControllerKind50 {
  static constexpr GuestAddr kVTable = 0x82333A04;
  static constexpr int32_t kFirstRestAction = 64;
  static constexpr int32_t kRestActions = 3;
  StageController c;

  // ControllerKind42::Construct, the stage at +80, this class's table. Answers the controller,
  // or 0 (nothing written) when the base answers 0.
  static constexpr StageControllerRow kRow{
      .construct = 0x82598558, .table = kVTable, .base = ControllerKind42::Construct};
  QF_ROW_ROUTINES(kRow, (Construct, StageControllerConstruct));
};
static_assert(sizeof(StageType20ControllerKind50) == 84);

struct StageType20 {
  static constexpr GuestAddr kVTable = 0x82333970;
  static constexpr uint32_t kDuellistA = 7;  // its fall gives event 2
  static constexpr uint32_t kDuellistB = 8;  // its fall gives event 3
  // The event phases: event 1, then event 2 or 3; phase 3 and above run nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kFirstFell = 1;
  static constexpr int16_t kSecondFell = 2;
  static constexpr int16_t kEnd = 3;

  Stage stage;

  static constexpr uint16_t kDepthMax = 50;  // PlayWork +802, whole units
  // Phase 0: event 1's task on entry (without memory tried again on the next tick);
  // once it has ended, the first of the duellists (slot 7 first) whose gauge A is at or below an
  // eighth of its maximum is held there and phase 1 (slot 7) or 2 (slot 8) requested (0).
  QF_STATIC_ROUTINE(0x825985A8, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phases 1 and 2: event 2 or 3's task on entry, tried again on the next tick without memory;
  // then 1 for good.
  QF_STATIC_ROUTINE(0x825984A8, uint32_t, SpawnEventTask2, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kFirstFell, SpawnEventTask2},
      {kSecondFell, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table and the view's depth limit 50. Answers the
  // stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): the phase latch
  // committed and the phase's spawner run until one answers non-zero, then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82598260,
                                     .deletingDestructor = 0x82598448,
                                     .advanceEvents = 0x8259AAA0,
                                     .table = kVTable,
                                     .depthMax = kDepthMax,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 12: kind 49 (the low halfword) a StageType20ControllerKind49 on ControllerKind18,
  // kind 50 a StageType20ControllerKind50; every other kind 0.
  // clang-format off
  static constexpr auto kControllerKinds = std::to_array<ControllerKindRow>({
      {49, ConstructStageControllerOn<ControllerKind18::Construct, StageType20ControllerKind49::kVTable>},
      {50, StageType20ControllerKind50::Construct},
  });
  static constexpr StageControllerFactoryRow kControllerMaker{.address = 0x8259A698, .stageType = 20, .kinds = kControllerKinds};
  // clang-format on
  QF_ROW_ROUTINES(kControllerMaker, (CreateController, StageControllerFactory));
  // Stage slot 13: commands 2 to 15; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 14> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825986E8, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);
  // Slot 1 of both controllers: dropped without a fighter or in state 5; states 0 to 2 rest
  // while an event runs; otherwise the class's step (slot 10) until it answers non-zero.
  QF_STATIC_ROUTINE(0x8259A160, void, UpdateController, GuestAddr controller);
  // Slot 10 of the kind-49 and kind-50 controllers: the retreat step, ending in action 9 (kind
  // 49) or one of 64 to 66 (kind 50). 1.
  // clang-format off
  static constexpr auto kControllerRows = std::to_array<StageControllerRow>({
      {.retreatStep = 0x8259A200, .retreat = {Fixed16(288), StageType20ControllerKind49::kRetreatAction, 1}},
      {.retreatStep = 0x8259A448, .retreat = {Fixed16(288), StageType20ControllerKind50::kFirstRestAction, StageType20ControllerKind50::kRestActions}},
  });
  // clang-format on
  QF_ROW_TABLE_ROUTINES(StageControllerRetreat, kControllerRows, ControllerStep49,
                        ControllerStep50);

  QF_STAGE_DATA_GETTERS(kStageType20Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8);
};
static_assert(sizeof(StageType20) == kStageSize);
static_assert(kStageClassRows[20].size == sizeof(StageType20) &&
              kStageClassRows[20].constructor == StageType20::ConstructAddress);

// The destructor, the stage type (the image's shared routine answering 20), the event method, the
// controller maker and the interpreter; the data getters' slots are the image's business.
static_assert(kTrivialOverrides[1].address == 0x824849F0 && kTrivialOverrides[1].value == 20);
inline constexpr auto kStageType20Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType20::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, kTrivialOverrides[1].address),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType20::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController, StageType20::CreateControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType20::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType20Class{
    .name = "StageType20", .image = StageType20::kVTable, .rows = kStageType20Slots};

// The event tasks (80 bytes each): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), slot 7 (+72) and slot 8 (+76); -1 while a slot holds no
// fighter.
struct StageType20Task1 {
  static constexpr GuestAddr kVTable = 0x823339EC;
  static constexpr int16_t kFinished = 9;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 1536.0 with no half-width
  // and PlayWork's first x range 1024.0 to 2048.0. Answers the task.
  QF_STATIC_ROUTINE(0x82598328, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82599090, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<8>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(13),
      ScriptSlot(14),
  });
  static constexpr EventTaskRow<StageType20Task1> kRow{
      .run = 0x8259A730, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType20Task1, results) + 4 * StageType20Task1::kSlot8 == 76);
static_assert(sizeof(StageType20Task1) == 80);

// Events 2 and 3 (their number in GameState +948 tells them apart).
struct StageType20Task2 {
  static constexpr GuestAddr kVTable = 0x823339F8;
  static constexpr int16_t kFinished = 14;
  static constexpr uint32_t kSlot0 = 1;  // the first principal slot's answer (+52)
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  static constexpr int32_t kFadePasses = 112;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x82599780, uint32_t, Step, GuestAddr task);
  // Construct, as event 1's, without the view's set-up; the countdown = 112 (the music fade).
  static constexpr EventTaskRow<StageType20Task2> kRow{.construct = 0x825983D0,
                                                       .run = 0x8259A8E8,
                                                       .table = kVTable,
                                                       .countdown = kFadePasses,
                                                       .watched = StageType20Task1::kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType20Task2) == 80);

// No finished test is known for either class: each answers only where the image word has nothing
// else.
QF_STAGE_TASK_CLASS_IN_STATE(20, 1, StageType20Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(20, 2, StageType20Task2::kFinished);

inline constexpr rex::SlotRow kStageType20ControllerKind49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType20::UpdateControllerAddress),
    QF_SLOT_ADDRESS(StageController::kSlotStep, StageType20::ControllerStep49Address),
};
inline constexpr rex::ClassTable kStageType20ControllerKind49Class{
    .name = "StageType20ControllerKind49",
    .image = StageType20ControllerKind49::kVTable,
    .rows = kStageType20ControllerKind49Slots};
inline constexpr rex::SlotRow kStageType20ControllerKind50Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType20::UpdateControllerAddress),
    QF_SLOT_ADDRESS(StageController::kSlotStep, StageType20::ControllerStep50Address),
};
inline constexpr rex::ClassTable kStageType20ControllerKind50Class{
    .name = "StageType20ControllerKind50",
    .image = StageType20ControllerKind50::kVTable,
    .rows = kStageType20ControllerKind50Slots};

// Command 6's places around the scroll window's target centre (x = centre + dx, z absolute) and
// what B takes: the view's left bound or the centre. Slots without a row are not moved.
struct Type20Place {
  uint8_t slot;
  int32_t dx, z;
  bool parameterIsCentre;
};
inline constexpr auto kType20Places = std::to_array<Type20Place>({
    {0, Fixed16(16), 0, false},
    {1, Fixed16(-32), 0, false},
    {2, Fixed16(-32), Fixed16(96), false},
    {7, Fixed16(-128), 0, true},
    {8, Fixed16(48), Fixed16(96), false},
    {9, Fixed16(-128), Fixed16(96), true},
    {10, Fixed16(-352), 0, true},
    {11, Fixed16(-352), Fixed16(192), true},
    {12, Fixed16(352), 0, true},
    {13, Fixed16(352), Fixed16(96), true},
    {14, Fixed16(352), Fixed16(192), true},
});
static_assert(kType20Places.size() == 11);

// Command 9's targets (x = centre + dx, z absolute); a slot without a row walks to where it is.
struct Type20Target {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType20Targets = std::to_array<Type20Target>({
    {0, Fixed16(160), 0},
    {1, Fixed16(-144), 0},
    {2, Fixed16(-144), Fixed16(96)},
    {3, Fixed16(-96), Fixed16(96)},
    {7, Fixed16(-64), 0},
    {8, Fixed16(-64), 0},
    {9, Fixed16(-48), Fixed16(288)},
    {10, Fixed16(-96), Fixed16(288)},
    {11, Fixed16(-144), Fixed16(288)},
    {12, Fixed16(48), Fixed16(288)},
    {13, Fixed16(96), Fixed16(288)},
    {14, Fixed16(144), Fixed16(288)},
});
static_assert(kType20Targets.size() == 12);

// Command 10's codes for x: -1 and -2 stand for the centre + dx.
struct Type20WalkCode {
  int32_t code;
  int32_t dx;
};
inline constexpr auto kType20WalkCodes = std::to_array<Type20WalkCode>({
    {-1, Fixed16(8)},
    {-2, Fixed16(-64)},
});

// The function-table entries and class tables of stage type 20.
inline constexpr auto kStageType20Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType20, StageType20Task1, StageType20Task2,
                                             StageType20ControllerKind50>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType20Task1::Construct),
                               QF_ROUTINE_ENTRY(StageType20::SpawnEventTask2),
                               QF_ROUTINE_ENTRY(StageType20::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType20::UpdateController),
                           }));
inline constexpr auto kStageType20ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType20Class,
    &kStageType20Task1Class,
    &kStageType20Task2Class,
    &kStageType20ControllerKind49Class,
    &kStageType20ControllerKind50Class,
});

}  // namespace qf
