// Stage type 10: two events around the kind-19 fighter of slot 7. Event 8 (StageType10Task8)
// brings it in with the stage's own controller (kind 49) and three kind-15 fighters, places the
// party and waits 16 passes; once slots 8 to 12 are clear and the fighter files are ready, event 1
// (StageType10Task1) cross-fades the music against a cue of its own, walks the party up to the
// slot-7 fighter, shows messages 1 to 3 and either hands that fighter's controller its second
// state or sends it off. The stage then ends (GameState +945 = -1) with branch 12, and branch 11
// once every player fighter stands at z 192.0. The class adds no fields to the Stage. Guest main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/sound/cue_slot.h"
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

// Event 1's fade: K, the level per pass, is kStageMusicLevelPerPass; the cue's full level is the
// image's 1.0 (addr::kCoordHigh) and the music's restored level its 0.0 (addr::kCoordLow).

// The stage's data getters, in guest address order.
inline constexpr auto kStageType10Getters = std::to_array<DataGetterRow>({
    {0x82583B88, GetterAnswer::kConstant, 10},         // GetTypeId
    {0x82583B90, GetterAnswer::kAddress, 0x82921DDC},  // GetDataRecord1
    {0x82583BA0, GetterAnswer::kWordAt, 0x8232E184},   // GetConstantWord
    {0x82583BB0, GetterAnswer::kAddress, 0x8232E294},  // GetConstantTable1
    {0x82583BC0, GetterAnswer::kAddress, 0x8232E29C},  // GetConstantTable2
    {0x82583BD0, GetterAnswer::kAddress, 0x8232E2AC},  // GetConstantTable3
    {0x82583BE0, GetterAnswer::kAddress, 0x8232E2C4},  // GetConstantTable4
    {0x82583BF0, GetterAnswer::kAddress, 0x82921DFC},  // GetDataRecord2
    {0x82583C00, GetterAnswer::kAddress, 0x82921E08},  // GetDataRecord3
    {0x82583C10, GetterAnswer::kAddress, 0x8232E2D8},  // GetConstantTable5
    {0x82583C20, GetterAnswer::kAddress, 0x8232F130},  // GetConstantTable6
});
static_assert(kStageType10Getters.size() == 11);
static_assert(kStageType10Getters[10].address - kStageType10Getters[1].address == 9 * 16);

struct StageType10 {
  static constexpr GuestAddr kVTable = 0x8232E030;
  static constexpr uint32_t kStageController = 49;
  static constexpr uint32_t kFoeSlot = 7;  // the kind-19 fighter with the stage's controller
  static constexpr uint8_t kEndBranch = 12, kFrontBranch = 11;
  static constexpr int32_t kFrontDepth = Fixed16(192);  // where the players end
  static constexpr int32_t kScrolledFar = Fixed16(4096);
  static constexpr int32_t kDefaultTaskDone = 2;  // the default task's record index
  static constexpr int32_t kOpeningCue = 664;

  Stage stage;

  // Phase 0: event 8, then slots 8 to 12 clear and the fighter files ready (then adopted).
  QF_STATIC_ROUTINE(0x82583DF8, uint32_t, SpawnEventTask8, GuestAddr stage);
  // Phase 1: event 1, then the default task's record 2, the view scrolled to 4096.0, and the end.
  QF_STATIC_ROUTINE(0x825840C8, uint32_t, SpawnEventTask1, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask8},
      {1, SpawnEventTask1},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named SpawnEventTasks): phases 0 (event 8)
  // and 1 (event 1), then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82583B48,
                                     .deletingDestructor = 0x82583D98,
                                     .advanceEvents = 0x82584FC0,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 5; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 4> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82584230, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));
  // Stage slot 12: kind 49 (the whole low halfword, signed) gets a StageType10ControllerKind49 on
  // ControllerKind08; every other kind 0.
  QF_STATIC_ROUTINE(0x82584E10, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);

  QF_STAGE_DATA_GETTERS(kStageType10Getters, GetTypeId, GetDataRecord1, GetConstantWord,
                        GetConstantTable1, GetConstantTable2, GetConstantTable3, GetConstantTable4,
                        GetDataRecord2, GetDataRecord3, GetConstantTable5, GetConstantTable6);
};
static_assert(sizeof(StageType10) == kStageSize);
static_assert(kStageClassRows[10].size == sizeof(StageType10) &&
              kStageClassRows[10].constructor == StageType10::ConstructAddress);

inline constexpr auto kStageType10Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType10::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType10::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType10::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType10::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType10Class{
    .name = "StageType10", .image = StageType10::kVTable, .rows = kStageType10Slots};

// Event 8 (72 bytes; also named StageType10EventTask8): slot 0 and the principals.
struct StageType10Task8 {
  static constexpr GuestAddr kVTable = 0x8232E0AC;
  static constexpr int16_t kFinished = 2;
  static constexpr int32_t kWait = 16;

  StageTask task;
  be<int32_t> results[6];  // +48

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured and the view snapped to 512.0 (half-width 0).
  QF_STATIC_ROUTINE(0x82583C30, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82583F10, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched = EventWatches(std::array<WatchedSlot, 0>{});
  static constexpr EventTaskRow<StageType10Task8> kRow{
      .run = 0x82584468, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType10Task8, results) == 48);
static_assert(sizeof(StageType10Task8) == 72);

// Event 1 (88 bytes; also named StageType10EventTask1): slot 0, the principals and slot 7, and
// the task's own cue.
struct StageType10Task1 {
  static constexpr GuestAddr kVTable = 0x8232E0B8;
  static constexpr int16_t kFinished = 5;
  static constexpr int32_t kFadePasses = 112;
  static constexpr int32_t kAfterFade = 256;

  StageTask task;
  be<int32_t> results[7];  // +48
  CueSlot cue;             // +76

  // StageTask::Construct with the slot command block cleared, this class's table, the cue slot
  // empty, the results cleared, the view's participants captured, the fade countdown 112, and
  // sound 997 into the cue at the music's restored level.
  QF_STATIC_ROUTINE(0x82583CC0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82584598, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched =
      EventWatches(std::to_array({KeptSlot(StageType10::kFoeSlot, 6)}));
  static constexpr EventTaskRow<StageType10Task1> kRow{
      .run = 0x82584E80, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType10Task1, results) == 48);
static_assert(offsetof(StageType10Task1, cue) == 76);
static_assert(sizeof(StageType10Task1) == 88);

QF_STAGE_TASK_CLASS_FINISHED(10, 8);
QF_STAGE_TASK_CLASS_FINISHED(10, 1);

// The stage's controller of kind 49 (84 bytes, on ControllerKind08): its state in the base's
// `parameter` (+24): 0 fresh, 1 and 2 running, 3 done, 4 dropped by the think.
struct StageType10ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x8232E0C8;
  static constexpr int16_t kFresh = 0, kGuarding = 1, kFleeing = 2, kDone = 3, kDropped = 4;
  static constexpr int32_t kLeftBound = Fixed16(256);
  static constexpr int32_t kFarRight = Fixed16(4608);
  static constexpr int32_t kSentOffAction = 114;
  static constexpr int32_t kLeaveAction = 101;
  static constexpr int32_t kProgressKind = 19;
  static constexpr uint32_t kDefeatedMessage = 4;

  StageController c;

  // The think (slot 1): dropped without its fighter or in state 4; nothing while an event runs;
  // otherwise the step (slot 10) until it answers non-zero.
  static constexpr StageControllerRow kRow{.think = 0x82584A90, .end = kDropped};
  QF_ROW_ROUTINES(kRow, (Think, StageControllerThink));
  // The step (slot 10): targeting, and the fighter kept right of 256.0 (state 1) or kept from
  // pressing left (state 2) until it is sent off, defeated or far right. Answers 1.
  QF_STATIC_ROUTINE(0x82584B20, uint32_t, Step, GuestAddr controller);
};
static_assert(sizeof(StageType10ControllerKind49) == sizeof(StageController));

inline constexpr rex::SlotRow kStageType10ControllerKind49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType10ControllerKind49::ThinkAddress),
    QF_SLOT_ADDRESS(StageController::kSlotStep, StageType10ControllerKind49::StepAddress),
};
inline constexpr rex::ClassTable kStageType10ControllerKind49Class{
    .name = "StageType10ControllerKind49",
    .image = StageType10ControllerKind49::kVTable,
    .rows = kStageType10ControllerKind49Slots};

// The function-table entries and class tables of stage type 10.
inline constexpr auto kStageType10Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType10, StageType10Task8, StageType10Task1,
                                             StageType10ControllerKind49>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType10Task8::Construct),
                               QF_ROUTINE_ENTRY(StageType10Task1::Construct),
                               QF_ROUTINE_ENTRY(StageType10::SpawnEventTask8),
                               QF_ROUTINE_ENTRY(StageType10::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType10::CreateStageController),
                           }));
inline constexpr auto kStageType10ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType10Class,
    &kStageType10Task8Class,
    &kStageType10Task1Class,
    &kStageType10ControllerKind49Class,
});

}  // namespace qf
