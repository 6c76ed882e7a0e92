// Stage type 21, a stage on IntermediateStage with one event of its own. Event 1
// (StageType21Task1) brings a kind-10 fighter into slot 7 (and a kind-1 fighter into the first
// principal slot when that slot is empty), shows messages 40 and 41 once the fighters stand
// still, brings a kind-8 fighter into slot 8 at the right edge of the view while the music fades
// out and the newcomer fades in, starts music track 2 and hands over by writing event number 8;
// the stage then moves to the intermediate stage's closing phases (100 to 107). The class adds
// no fields to the IntermediateStage; its slot command interpreter is the base's. Guest main
// thread only.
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

// The stage's data getters in guest address order: the constant 17570, then GetTable1 .. 4.
inline constexpr auto kStageType21Getters = std::to_array<DataGetterRow>({
    {0x825A2130, GetterAnswer::kConstant, 17570},
    {0x825A2138, GetterAnswer::kAddress, 0x823331E0},
    {0x825A2148, GetterAnswer::kAddress, 0x8233403C},
    {0x825A2158, GetterAnswer::kAddress, 0x82334050},
    {0x825A2168, GetterAnswer::kAddress, 0x82333958},
});
static_assert(kStageType21Getters.size() == 5);
static_assert(kStageType21Getters[0].address + 8 == kStageType21Getters[1].address);
static_assert(kStageType21Getters[4].address - kStageType21Getters[1].address == 3 * 16);

// The fighter slots the events watch (named on the stage class too).
struct StageType21Slots {
  static constexpr uint32_t kGuideSlot = 7;     // the kind-10 fighter
  static constexpr uint32_t kNewcomerSlot = 8;  // the kind-8 fighter that fades in
};

// Event 1's task (80 bytes): the result words of slot 0 (role 0) and the five principal slots,
// then +72 slot 7's and +76 slot 8's (role 255). Its script rests in state 6.
struct StageType21Task1 {
  static constexpr GuestAddr kVTable = 0x82334024;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x825A2438, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<2>({
      KeptSlot(StageType21Slots::kGuideSlot, kSlot7),
      KeptSlot(StageType21Slots::kNewcomerSlot, kSlot8),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(3840), Fixed16(3072), Fixed16(4688));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped to 3840.0 with no
  // half-width, and the play range 3072.0 to 4688.0. Answers the task.
  static constexpr EventTaskRow<StageType21Task1> kRow{.construct = 0x825A2178,
                                                       .run = 0x825A2978,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType21Task1, results) + 4 * StageType21Task1::kSlot7 == 72);
static_assert(offsetof(StageType21Task1, results) + 4 * StageType21Task1::kSlot8 == 76);
static_assert(sizeof(StageType21Task1) == 80);

struct StageType21 : StageType21Slots {
  static constexpr GuestAddr kVTable = 0x82333FA8;
  static constexpr int16_t kOpening = 0;  // event 1
  // The event number the script writes when it hands over to the closing phases.
  static constexpr uint8_t kHandOverEvent = 8;

  IntermediateStage base;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1); then 1 until the
  // event number reads 8, when phase 100 is requested (0). Without memory the phase is entered
  // again on the next tick, with no event number written meanwhile.
  static constexpr IntermediateEventRow kHandOverSpawner{.event = 1,
                                                         .size = sizeof(StageType21Task1),
                                                         .construct = StageType21Task1::Construct,
                                                         .address = 0x825A2280};
  QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask1, HandOverSpawner));
  static constexpr auto kPhases = WithIntermediateClosing<1>({{
      {kOpening, SpawnEventTask1},
  }});
  // Construct: IntermediateStage::Construct, then this class's table; 0 (nothing written by this
  // class) when the base answers 0. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): DispatchState
  // until it answers non-zero, then the stage's timer.
  // DispatchState, one phase step (also named StepPhase): the phase latch committed, then phase 0's
  // spawner or the closing phase's routine (100 to 107); 1 in every other phase.
  static constexpr IntermediateTypeRow kRow{.construct = 0x825A20F0,
                                            .deletingDestructor = 0x825A2220,
                                            .advanceEvents = 0x825A28F8,
                                            .dispatch = 0x825A2330,
                                            .table = kVTable,
                                            .phases = kPhases};
  QF_INTERMEDIATE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType21Getters, GetStageConstant, GetTable1, GetTable2, GetTable3,
                        GetTable4);
};
static_assert(sizeof(StageType21) == 203968);
static_assert(kStageClassRows[21].size == sizeof(StageType21) &&
              kStageClassRows[21].constructor == StageType21::ConstructAddress);

// The destructor, the stage type (the image's routine answering 21, in type 8's code), the
// event method and the base's slot command interpreter; the getters' slots are the image's
// business.
inline constexpr auto kStageType21Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType21::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, kTypeId21Getter.address),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType21::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType21Class{
    .name = "StageType21", .image = StageType21::kVTable, .rows = kStageType21Slots};

// The task's finished test: the routine of state 6 that the image holds among type 12's.
QF_STAGE_TASK_CLASS_FINISHED(21, 1);

// The function-table entries and class tables of stage type 21.
inline constexpr auto kStageType21Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType21Task1, StageType21>());
inline constexpr auto kStageType21ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType21Class,
    &kStageType21Task1Class,
});

}  // namespace qf
