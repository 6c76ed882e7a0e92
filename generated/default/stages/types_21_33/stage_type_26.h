// Stage type 26, a stage on IntermediateStage with two events of its own. Event 1
// (StageType26Task1) brings a kind-29 leader into slot 9 with three kind-29 fighters and a kind-12
// fighter, talks once slot 14's fighter is gone and leaves the leader to the players; the stage
// holds the leader's gauge A at an eighth of its maximum once worn down, then, with the preloaded
// files there, starts event 2 (StageType26Task2): a kind-12 fighter with the group of slots 9 to
// 12, the music faded out, a kind-10 fighter in slot 7, a kind-8 fighter faded in in slot 8 while
// the view widens and moves on and back, music track 2, and the hand-over by event number 8 to the
// intermediate stage's closing phases (100 to 107). The class adds no fields; its slot command
// interpreter is the base's. Guest main thread only.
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
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/closing_phases.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/intermediate_frame.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// Four words, each a fighter slot that event 2 numbers for its group (image data).
inline constexpr GuestAddr kStageType26GroupSlots = 0x823361C4;
inline constexpr uint32_t kStageType26GroupSlotCount = 4;

// The stage's data getters in guest address order: GetTable1 .. 8 (also named GetData1 .. 8).
inline constexpr auto kStageType26Getters = std::to_array<DataGetterRow>({
    {0x825A8420, GetterAnswer::kAddress, 0x82336220},
    {0x825A8430, GetterAnswer::kAddress, 0x82336228},
    {0x825A8440, GetterAnswer::kAddress, 0x82336238},
    {0x825A8450, GetterAnswer::kAddress, 0x82336250},
    {0x825A8460, GetterAnswer::kAddress, 0x8292266C},
    {0x825A8470, GetterAnswer::kAddress, 0x82922678},
    {0x825A8480, GetterAnswer::kAddress, 0x8233626C},
    {0x825A8490, GetterAnswer::kAddress, 0x823367E0},
});
static_assert(kStageType26Getters.size() == 8);
static_assert(kStageType26Getters[7].address - kStageType26Getters[0].address == 7 * 16);

// The stage type (slot 8): the class has no routine of its own for it; its table holds the
// program's one routine answering 26, among other classes' code.
inline constexpr DataGetterRow kStageType26TypeId{0x82513F48, GetterAnswer::kConstant, 26};

// Event 1's task (92 bytes): the result words of slot 0 (role 0) and the five principal slots,
// then slots 14, 12, 11, 10 and 9 (role 255). Its script rests in state 5.
struct StageType26Task1 {
  static constexpr GuestAddr kVTable = 0x823361AC;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot14 = kEventOwnResults;
  static constexpr uint32_t kSlot12 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot11 = kEventOwnResults + 2;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 3;
  static constexpr uint32_t kSlot9 = kEventOwnResults + 4;
  StageTask task;
  be<int32_t> results[11];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 640.0 with no half-width,
  // and the play range 0 to 28672.0. Answers the task.
  QF_STATIC_ROUTINE(0x825A84A0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x825A87C8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<5>({
      KeptSlot(14, kSlot14),
      KeptSlot(12, kSlot12),
      KeptSlot(11, kSlot11),
      KeptSlot(10, kSlot10),
      KeptSlot(9, kSlot9),
  });
  static constexpr EventTaskRow<StageType26Task1> kRow{
      .run = 0x825A97B0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType26Task1, results) + 4 * StageType26Task1::kSlot14 == 72);
static_assert(offsetof(StageType26Task1, results) + 4 * StageType26Task1::kSlot9 == 88);
static_assert(sizeof(StageType26Task1) == 92);

// Event 2's task (100 bytes): the result words of slot 0 and the principal slots, then slots 7,
// 8, 14, 12, 11, 10 and 9 (role 255). Its script rests in state 13.
struct StageType26Task2 {
  static constexpr GuestAddr kVTable = 0x823361B8;
  static constexpr int16_t kFinished = 13;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot14 = kEventOwnResults + 2;
  static constexpr uint32_t kSlot12 = kEventOwnResults + 3;
  static constexpr uint32_t kSlot11 = kEventOwnResults + 4;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 5;
  static constexpr uint32_t kSlot9 = kEventOwnResults + 6;
  StageTask task;
  be<int32_t> results[13];

  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x825A8BA8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      KeptSlot(14, kSlot14),
      KeptSlot(12, kSlot12),
      KeptSlot(11, kSlot11),
      KeptSlot(10, kSlot10),
      KeptSlot(9, kSlot9),
  });
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured. Answers the task.
  static constexpr EventTaskRow<StageType26Task2> kRow{.construct = 0x825A8548,
                                                       .run = 0x825A9940,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType26Task2, results) + 4 * StageType26Task2::kSlot7 == 72);
static_assert(offsetof(StageType26Task2, results) + 4 * StageType26Task2::kSlot9 == 96);
static_assert(sizeof(StageType26Task2) == 100);

struct StageType26 {
  static constexpr GuestAddr kVTable = 0x82336130;
  static constexpr int16_t kOpening = 0;  // event 1, then the leader's gauge and the files
  static constexpr int16_t kSecond = 1;   // event 2
  static constexpr uint8_t kHandOverEvent = 8;
  static constexpr uint32_t kLeaderSlot = 9;  // event 1's kind-29 leader
  static constexpr int32_t kGaugeShare = 8;   // the leader is held at its maximum / 8

  IntermediateStage base;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1); then 1 while the
  // task runs or slot 9's leader is absent or above its maximum / 8; then the leader's gauge A is
  // held there and, once the preloaded files are ready, they are adopted and phase 1 requested.
  QF_STATIC_ROUTINE(0x825A86C0, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1: event 2's task on the tick the phase is entered (event number 2); then 1 until the
  // event number reads 8, when phase 100 is requested (0). Without memory the phase is entered
  // again on the next tick, with no event number written meanwhile.
  static constexpr IntermediateEventRow kHandOverSpawner{.event = 2,
                                                         .size = sizeof(StageType26Task2),
                                                         .construct = StageType26Task2::Construct,
                                                         .address = 0x825A8610};
  QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask2, HandOverSpawner));
  static constexpr auto kPhases = WithIntermediateClosing<2>({{
      {kOpening, SpawnEventTask1},
      {kSecond, SpawnEventTask2},
  }});
  // Construct: IntermediateStage::Construct, then this class's table; 0 (nothing written by this
  // class) when the base answers 0. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): DispatchState
  // until its low byte is non-zero, then the stage's timer.
  // DispatchState, one phase step (also named StepPhase, DispatchEvent): the phase latch committed,
  // then phase 0's or 1's spawner or the closing phase's routine (100 to 107); 1 in every other
  // phase.
  static constexpr IntermediateTypeRow kRow{.construct = 0x825A83E0,
                                            .deletingDestructor = 0x825A85B0,
                                            .advanceEvents = 0x825A9AF8,
                                            .dispatch = 0x825A9698,
                                            .table = kVTable,
                                            .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, IntermediateConstruct),
                  (DeletingDestructor, IntermediateDeletingDestructor),
                  (AdvanceEvents, IntermediateEventMethod), (DispatchState, IntermediatePhaseStep));

  QF_STAGE_DATA_GETTERS(kStageType26Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8);
  QF_STAGE_TYPE_ID_GETTER(kStageType26TypeId, GetStageType);
};
static_assert(sizeof(StageType26) == 203968);
static_assert(kStageClassRows[26].size == sizeof(StageType26) &&
              kStageClassRows[26].constructor == StageType26::ConstructAddress);

// The destructor, the stage type, the event method and the base's slot command interpreter; the
// getters' slots are the image's business.
inline constexpr auto kStageType26Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType26::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType26::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType26::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType26Class{
    .name = "StageType26", .image = StageType26::kVTable, .rows = kStageType26Slots};

// The tasks' finished tests: the image's routines of states 5 and 13, among type 10's and 12's.
QF_STAGE_TASK_CLASS_FINISHED(26, 1);
QF_STAGE_TASK_CLASS_FINISHED(26, 2);

// The function-table entries and class tables of stage type 26.
inline constexpr auto kStageType26Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType26, StageType26Task1, StageType26Task2>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType26::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType26Task1::Construct),
                           }));
inline constexpr auto kStageType26ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType26Class,
    &kStageType26Task1Class,
    &kStageType26Task2Class,
});

}  // namespace qf
