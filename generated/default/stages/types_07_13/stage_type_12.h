// Stage type 12: three events around the kind-14 fighter of slot 12. Event 1 (StageType12Task1)
// places the cast, brings in three throwers whose volley of six arcing objects falls on the
// fighters of slots 7, 8 and 13 to 15, then two kind-49 fighters and the kind-14 fighter with the
// stage's controller of kind 50, and talks the party through messages 1 to 5. Once slot 7 is empty
// and the delay has run out, event 2 (StageType12Task2) brings in up to six reinforcements by the
// players' gauges. Once slots 13 to 22 are empty and the slot-12 fighter is down to an eighth of
// its gauge A, event 3 (StageType12Task3) closes the stage: the effect sequence on the slot-12
// fighter, the banner, kinds 26 and 14 marked and GameState +945 = -1. The class adds no fields to
// the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind15/controller_kind08.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_07_13/stage_type_12_events.h"

namespace qf {

// The stage's data getters, in guest address order.
inline constexpr auto kStageType12Getters = std::to_array<DataGetterRow>({
    {0x82586B88, GetterAnswer::kConstant, 12},         // GetTypeId
    {0x82586B90, GetterAnswer::kAddress, 0x8232F458},  // GetConstantTable1
    {0x82586BA0, GetterAnswer::kAddress, 0x8232F460},  // GetConstantTable2
    {0x82586BB0, GetterAnswer::kAddress, 0x8232F470},  // GetConstantTable3
    {0x82586BC0, GetterAnswer::kAddress, 0x8232F488},  // GetConstantTable4
    {0x82586BD0, GetterAnswer::kAddress, 0x82921F04},  // GetDataRecord1
    {0x82586BE0, GetterAnswer::kAddress, 0x82921F10},  // GetDataRecord2
    {0x82586BF0, GetterAnswer::kAddress, 0x8232F4A0},  // GetConstantTable5
    {0x82586C00, GetterAnswer::kAddress, 0x8232F5D8},  // GetConstantTable6
});
static_assert(kStageType12Getters.size() == 9);
static_assert(kStageType12Getters[8].address - kStageType12Getters[1].address == 7 * 16);

struct StageType12 {
  static constexpr GuestAddr kVTable = 0x8232F2E0;
  static constexpr int16_t kController49 = 49, kController50 = 50;
  static constexpr uint32_t kHeldSlot = 12;  // the kind-14 fighter the three events script

  Stage stage;

  // Phase 0: event 1, then slot 7 empty and the delay word (the block's countdown) lowered to 0 or
  // below.
  // Phase 1: event 2, then slots 13 to 22 empty and the slot-12 fighter's gauge A at most an eighth
  // of its maximum.
  // SpawnEventTask3, phase 2: event 3, whose script alone ends the stage (its outcome byte):
  // without memory its task is tried again on the next tick, no event number meanwhile.
  static uint32_t DelayRunning(Guest g, GuestAddr stage);
  static uint32_t HoldsAboveEighth(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 3,
       .size = sizeof(StageType12Task3),
       .construct = StageType12Task3::Construct,
       .address = 0x82586E28},
      {.event = 1,
       .size = sizeof(StageType12Task1),
       .construct = StageType12Task1::Construct,
       .wait = DelayRunning,
       .address = 0x82586F30},
      {.event = 2,
       .size = sizeof(StageType12Task2),
       .construct = StageType12Task2::Construct,
       .wait = HoldsAboveEighth,
       .address = 0x82587010},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask3, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
      {2, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named SpawnEventTasks): phases 0 to 2 (any
  // phase from 3 on, read unsigned, idles), then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82586B48,
                                     .deletingDestructor = 0x82586DC8,
                                     .advanceEvents = 0x82589E58,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 12: kinds 49 and 50 (the low halfword, signed) get the stage's controllers; every
  // other kind 0.
  QF_STATIC_ROUTINE(0x82589950, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
  // Stage slot 13: commands 2 to 19; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 18> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82587110, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType12Getters, GetTypeId, GetConstantTable1, GetConstantTable2,
                        GetConstantTable3, GetConstantTable4, GetDataRecord1, GetDataRecord2,
                        GetConstantTable5, GetConstantTable6);
};
static_assert(sizeof(StageType12) == kStageSize);
static_assert(kStageClassRows[12].size == sizeof(StageType12) &&
              kStageClassRows[12].constructor == StageType12::ConstructAddress);

inline constexpr auto kStageType12Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType12::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType12::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType12::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType12::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType12Class{
    .name = "StageType12", .image = StageType12::kVTable, .rows = kStageType12Slots};

QF_STAGE_TASK_CLASS_FINISHED(12, 1);
QF_STAGE_TASK_CLASS_FINISHED(12, 2);
QF_STAGE_TASK_CLASS_FINISHED(12, 3);

// The stage's controllers of kinds 49 and 50 (84 bytes each, on ControllerKind08): their state in
// the base's `parameter` (+24): 0 fresh, 1 running, 2 retreated, 3 done (the think drops it).
// Each class's step (its slot 10) is one of the two steps below; which one is the image's table.
struct StageType12Controller {
  static constexpr int16_t kFresh = 0, kRunning = 1, kRetreated = 2, kDone = 3;
  static constexpr int32_t kSentOffAction = 114;
  static constexpr int32_t kLeaveAction = 101;

  StageController c;

  // The think (slot 1): dropped without its fighter or in state 3; nothing while an event runs;
  // otherwise the step (slot 10) until it answers non-zero.
  static constexpr StageControllerRow kRow{.think = 0x82589790, .end = kDone};
  QF_ROW_ROUTINES(kRow, (Think, StageControllerThink));
  // Targeting; a fighter sent off (action 114) leaves (action 101, out of both teams), state 2.
  // Answers 1, also without its fighter.
  QF_STATIC_ROUTINE(0x82589628, uint32_t, StepRetreat, GuestAddr controller);
  // Targeting; gauge A held at a sixteenth of its maximum or above. Answers 1, also without its
  // fighter.
  QF_STATIC_ROUTINE(0x82589820, uint32_t, StepGaugeFloor, GuestAddr controller);
};
static_assert(sizeof(StageType12Controller) == sizeof(StageController));

// Kind 50's constructor: ControllerKind08's, the stage at +80, the class's table. A base that
// answers 0 leaves the block unwritten and answers 0.
struct StageType12ControllerKind50 {
  static constexpr GuestAddr kVTable = 0x8232F380;
  static constexpr StageControllerRow kRow{
      .construct = 0x82586EE0, .table = kVTable, .base = ControllerKind08::Construct};
  QF_ROW_ROUTINES(kRow, (Construct, StageControllerConstruct));
};
// Kind 49's class: built by the stage's controller maker on ControllerKind08 (no constructor of its
// own).
struct StageType12ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x8232F3C8;
};

inline constexpr rex::SlotRow kStageType12ControllerSlots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType12Controller::ThinkAddress),
};
inline constexpr rex::ClassTable kStageType12ControllerKind49Class{
    .name = "StageType12ControllerKind49",
    .image = StageType12ControllerKind49::kVTable,
    .rows = kStageType12ControllerSlots};
inline constexpr rex::ClassTable kStageType12ControllerKind50Class{
    .name = "StageType12ControllerKind50",
    .image = StageType12ControllerKind50::kVTable,
    .rows = kStageType12ControllerSlots};

// The function-table entries and class tables of stage type 12.
inline constexpr auto kStageType12Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType12, StageType12Task1, StageType12Task2, StageType12Task3,
                      StageType12Controller, StageType12ControllerKind50>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType12Task1::Construct),
        QF_ROUTINE_ENTRY(StageType12Controller::StepRetreat),
        QF_ROUTINE_ENTRY(StageType12Controller::StepGaugeFloor),
        QF_ROUTINE_ENTRY(StageType12::CreateStageController),
    }));
inline constexpr auto kStageType12ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType12Class,
    &kStageType12Task1Class,
    &kStageType12Task2Class,
    &kStageType12Task3Class,
    &kStageType12ControllerKind49Class,
    &kStageType12ControllerKind50Class,
});

}  // namespace qf
