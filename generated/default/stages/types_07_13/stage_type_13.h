// Stage type 13: two events. Once the view has scrolled to 1024.0, slots 8 to 31 are clear and the
// fighter files are ready, event 1 (StageType13Task1) brings in a kind-28 fighter in slot 8, a
// kind-27 fighter in slot 7 and four kind-29 fighters with the stage's own controller (kind 49),
// walks them and the party into place and shows the opening lines. When the slot-8 fighter has
// lost seven eighths of its gauge A, event 2 (StageType13Task2) cross-fades a cue against the
// music, brings a kind-29 fighter into slot 13 and three kind-15 fighters into slots 14 to 16, and
// branches on the players' carried counters: gathering round the slot-16 fighter, or a walk-off
// to the left. It marks kinds 28 and 29 in the progress bits and ends the stage (GameState +945 =
// -1). The class adds no fields to the Stage. Guest main thread only.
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
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// Event 2's cue fade: the image's 0.0 and 1.0 (addr::kCoordLow, addr::kCoordHigh) and the level
// per pass of its cross-fade (kStageMusicLevelPerPass); the fade-out's level per remaining pass
// is kFadeOutColourStep.

// The stage's data getters, in guest address order.
inline constexpr auto kStageType13Getters = std::to_array<DataGetterRow>({
    {0x82589F70, GetterAnswer::kAddress, 0x8232F700},  // GetConstantTable1
    {0x82589F80, GetterAnswer::kAddress, 0x8232F708},  // GetConstantTable2
    {0x82589F90, GetterAnswer::kAddress, 0x8232F718},  // GetConstantTable3
    {0x82589FA0, GetterAnswer::kAddress, 0x8232F730},  // GetConstantTable4
    {0x82589FB0, GetterAnswer::kAddress, 0x82921F80},  // GetDataRecord2
    {0x82589FC0, GetterAnswer::kAddress, 0x82921F8C},  // GetDataRecord3
    {0x82589FD0, GetterAnswer::kAddress, 0x8232F744},  // GetConstantTable5
    {0x82589FE0, GetterAnswer::kAddress, 0x8232FF40},  // GetConstantTable6
});
static_assert(kStageType13Getters.size() == 8);
static_assert(kStageType13Getters[7].address - kStageType13Getters[0].address == 7 * 16);

// The finished test of state 12 that the image holds among type 13's routines (no task of the
// stage ends there).
QF_ROW_ROUTINE(StageType13TaskStateIs12, TaskFinishedTest, kFinishedTests, kFinishedTestIndex<12>);

// Event 1 (96 bytes; also named StageType13EventTask1): slot 0, the principals, slots 7 to 12.
struct StageType13Task1 {
  static constexpr GuestAddr kVTable = 0x8232F66C;
  static constexpr int16_t kFinished = 8;

  StageTask task;
  be<int32_t> results[12];  // +48

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, and bit 3 of GameState's +968 set.
  QF_STATIC_ROUTINE(0x82589FF0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x8258AFA0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::to_array({
      KeptSlot(7, 6),
      KeptSlot(8, 7),
      KeptSlot(9, 8),
      KeptSlot(10, 9),
      KeptSlot(11, 10),
      KeptSlot(12, 11),
  }));
  static constexpr EventTaskRow<StageType13Task1> kRow{
      .run = 0x8258C2D8, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType13Task1, results) == 48);
static_assert(sizeof(StageType13Task1) == 96);

// Event 2 (116 bytes; also named StageType13EventTask2): slot 0, the principals, slots 7 to 16,
// and the fade-out of the active track's cue.
struct StageType13Task2 {
  static constexpr GuestAddr kVTable = 0x8232F678;
  static constexpr int16_t kFinished = 11;
  static constexpr uint16_t kCueFadePasses = 180;
  static constexpr int16_t kCueLevelPasses = 60;  // the level is set in the last this many

  StageTask task;
  be<int32_t> results[16];  // +48
  uint8_t cueFading;        // +112
  uint8_t pad113;
  be<uint16_t> cueFadeLeft;  // +114

  QF_STATIC_ROUTINE(0x8258A068, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x8258C480, void, Run, GuestAddr task);
  QF_STATIC_ROUTINE(0x8258B560, uint32_t, Step, GuestAddr task);
};
static_assert(offsetof(StageType13Task2, results) == 48);
static_assert(offsetof(StageType13Task2, cueFading) == 112);
static_assert(offsetof(StageType13Task2, cueFadeLeft) == 114);
static_assert(sizeof(StageType13Task2) == 116);

struct StageType13 {
  static constexpr GuestAddr kVTable = 0x8232F5F0;
  static constexpr uint32_t kStageController = 49;
  static constexpr uint32_t kHeldSlot = 8;  // event 1's kind-28 fighter
  static constexpr int32_t kScrolledTo = Fixed16(1024);
  static constexpr int32_t kOpeningRight = Fixed16(3072);

  Stage stage;

  // SpawnEventTask2, phase 2: event 2, whose script alone ends the stage (its outcome byte):
  // without memory its task is tried again on the next tick, no event number meanwhile.
  static uint32_t HoldsAboveEighth(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 2,
       .size = sizeof(StageType13Task2),
       .construct = StageType13Task2::Construct,
       .address = 0x8258A220},
      {.event = 1,
       .size = sizeof(StageType13Task1),
       .construct = StageType13Task1::Construct,
       .wait = HoldsAboveEighth,
       .address = 0x8258A2D8},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask2, SpawnEventTask1);
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x82589F30, .deletingDestructor = 0x8258A0F0, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 11; also named SpawnEventTasks): phases 0 to 2, then the stage's
  // timer. Answers 1.
  QF_STATIC_ROUTINE(0x8258C6E8, uint32_t, AdvanceEvents, GuestAddr stage);
  // Phase 0: the x range opened on the first pass; then the view at 1024.0, slots 8 to 31 clear
  // and the fighter files ready (then adopted).
  QF_STATIC_ROUTINE(0x8258A150, uint32_t, WaitForFieldClear, GuestAddr stage);
  // Phase 1: event 1, then the slot-8 fighter's gauge A down to an eighth of its maximum (then
  // held there).
  // Stage slot 12: kind 49 (the whole low halfword, signed) gets a StageType13ControllerKind49 on
  // ControllerKind42; every other kind 0.
  QF_STATIC_ROUTINE(0x8258A3C0, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
  // Stage slot 13: commands 2 to 18; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 17> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8258A430, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType13Getters, GetConstantTable1, GetConstantTable2,
                        GetConstantTable3, GetConstantTable4, GetDataRecord2, GetDataRecord3,
                        GetConstantTable5, GetConstantTable6);
};
static_assert(sizeof(StageType13) == kStageSize);
static_assert(kStageClassRows[13].size == sizeof(StageType13) &&
              kStageClassRows[13].constructor == StageType13::ConstructAddress);

inline constexpr auto kStageType13Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType13::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType13::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType13::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType13::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType13Class{
    .name = "StageType13", .image = StageType13::kVTable, .rows = kStageType13Slots};

// No finished test is known for either class; each takes the shared test of its final state (8:
// StageType11Task2's, 11: StageType09Task2's).
QF_STAGE_TASK_CLASS_FINISHED(13, 1);
QF_STAGE_TASK_CLASS_FINISHED(13, 2);

// The stage's controller of kind 49 (84 bytes, on ControllerKind42): its retreat state in the
// base's `parameter` (+24).
struct StageType13ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x8232F684;
  static constexpr int16_t kFresh = 0, kTargeting = 1, kHeld = 2, kRetired = 3, kWaiting = 4;
  static constexpr int32_t kBackLane = Fixed16(240);
  static constexpr int32_t kFirstRestAction = 64;
  static constexpr int32_t kRestActions = 3;

  StageController c;

  // The retreat step: targeting until gauge A is down to an eighth (then out of both teams), the
  // gauge held there and a walk to the back once idle, one of the actions 64 to 66, then action 16
  // at the next event's start. Answers 1; without its fighter it writes nothing. The class's think
  // calls it through the image's table (no slot of it is known).
  static constexpr StageControllerRow kRow{.retreatStep = 0x8258C088,
                                           .retreat = {kBackLane, kFirstRestAction, kRestActions}};
  QF_ROW_ROUTINES(kRow, (StepRetreat, StageControllerRetreat));
};
static_assert(sizeof(StageType13ControllerKind49) == sizeof(StageController));

// The image's table holds the think and the retreat step at slots not yet known: nothing
// is bound here.
inline constexpr rex::ClassTable kStageType13ControllerKind49Class{
    .name = "StageType13ControllerKind49", .image = StageType13ControllerKind49::kVTable};

// The function-table entries and class tables of stage type 13.
inline constexpr auto kStageType13Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType13Task1, StageType13, StageType13ControllerKind49>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType13Task1::Construct),
        QF_ROUTINE_ENTRY(StageType13Task2::Construct),
        QF_ROUTINE_ENTRY(StageType13::WaitForFieldClear),
        QF_ROUTINE_ENTRY(StageType13::CreateStageController),
        QF_ROUTINE_ENTRY(StageType13Task2::Step),
        QF_ROUTINE_ENTRY(StageType13Task2::Run),
        QF_ROUTINE_ENTRY(StageType13::AdvanceEvents),
    }));
inline constexpr auto kStageType13ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType13Class,
    &kStageType13Task1Class,
    &kStageType13Task2Class,
    &kStageType13ControllerKind49Class,
});

}  // namespace qf
