// Stage type 18, a stage on IntermediateStage with two events of its own before the closing
// phases. Event 1 (StageType18Task1) brings the kind-10 opponent into slot 7 with a gauge-A floor
// of an eighth of its maximum, introduces it with messages 40 and 41 and a scroll move, and gives
// it an attached display; the phase then holds until that opponent is worn down to the floor and
// the preloaded files are there. Event 2 (StageType18Task2) fades the music, brings the party's
// first fighter back when it is missing, brings a kind-8 fighter into slot 8 with a new track
// while the view widens, ramps that fighter's alpha up and hands over by writing event number 8;
// the stage then moves to the intermediate stage's closing phases (100 to 107). The class adds no
// fields to the IntermediateStage; its slot command interpreter is the base's. Guest main thread
// only.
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
#include "stages/shape/intermediate_frame.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 8 (also
// named GetData1 .. 8): image records.
inline constexpr auto kStageType18Getters = std::to_array<DataGetterRow>({
    {0x82595248, GetterAnswer::kConstant, 18},
    {0x82595250, GetterAnswer::kAddress, 0x82332358},
    {0x82595260, GetterAnswer::kAddress, 0x82332360},
    {0x82595270, GetterAnswer::kAddress, 0x82332370},
    {0x82595280, GetterAnswer::kAddress, 0x82332388},
    {0x82595290, GetterAnswer::kAddress, 0x8292226C},
    {0x825952A0, GetterAnswer::kAddress, 0x82922278},
    {0x825952B0, GetterAnswer::kAddress, 0x8233239C},
    {0x825952C0, GetterAnswer::kAddress, 0x823330D8},
});
static_assert(kStageType18Getters.size() == 9);
static_assert(kStageType18Getters[0].address + 8 == kStageType18Getters[1].address);
static_assert(kStageType18Getters[8].address - kStageType18Getters[1].address == 7 * 16);
static_assert(kStageType18Getters[6].value - kStageType18Getters[5].value == 12);

// The fighter slots the events watch (named on the stage class too).
struct StageType18Slots {
  static constexpr uint32_t kOpponentSlot = 7;  // the kind-10 fighter worn down in phase 0
  static constexpr uint32_t kNewcomerSlot = 8;  // the kind-8 fighter of event 2
};

// Event 1's task (76 bytes): the result words of slot 0 (role 0) and the five principal slots,
// then +72 slot 7's (role 255). Its script rests in state 5.
struct StageType18Task1 {
  static constexpr GuestAddr kVTable = 0x823322F4;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x82595618, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({
      KeptSlot(StageType18Slots::kOpponentSlot, kSlot7),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(1280), Fixed16(512), Fixed16(2048));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped to 1280.0 with no
  // half-width, and the play range 512.0 to 2048.0. Answers the task.
  static constexpr EventTaskRow<StageType18Task1> kRow{.construct = 0x825952D0,
                                                       .run = 0x82595FA0,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType18Task1, results) + 4 * StageType18Task1::kSlot7 == 72);
static_assert(sizeof(StageType18Task1) == 76);

// Event 2's task (80 bytes): as event 1's, then +76 slot 8's. The constructor sets the countdown
// to 112. Its script rests in state 7.
struct StageType18Task2 {
  static constexpr GuestAddr kVTable = 0x82332300;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kFirstPrincipal = 1;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x825958C0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<2>({
      KeptSlot(StageType18Slots::kOpponentSlot, kSlot7),
      KeptSlot(StageType18Slots::kNewcomerSlot, kSlot8),
  });
  static constexpr EventTaskRow<StageType18Task2> kRow{.construct = 0x82595378,
                                                       .run = 0x825960E0,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType18Task2, results) + 4 * StageType18Task2::kFirstPrincipal == 52);
static_assert(offsetof(StageType18Task2, results) + 4 * StageType18Task2::kSlot8 == 76);
static_assert(sizeof(StageType18Task2) == 80);

struct StageType18 : StageType18Slots {
  static constexpr GuestAddr kVTable = 0x82332278;
  static constexpr int16_t kOpening = 0;  // event 1, then the wear-down wait
  static constexpr int16_t kArrival = 1;  // event 2
  // The event number event 2's script writes when it hands over to the closing phases.
  static constexpr uint8_t kHandOverEvent = 8;
  static constexpr int32_t kWornDownPart = 8;  // the opponent's gauge A floor: max / 8

  IntermediateStage base;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1, cue 492 once it
  // is made; without memory tried again on the next tick); then 1 while the task runs or the slot-7
  // opponent's gauge A is above an eighth of its maximum (held there once it is not) or the
  // preloaded files are not there; then the files are adopted and phase 1 requested (0).
  QF_STATIC_ROUTINE(0x82595500, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1: event 2's task on the tick the phase is entered (event number 2); then 1 until the
  // event number reads 8, when phase 100 is requested (0). Without memory the phase is entered
  // again on the next tick, with no event number written meanwhile.
  static constexpr IntermediateEventRow kHandOverSpawner{.event = 2,
                                                         .size = sizeof(StageType18Task2),
                                                         .construct = StageType18Task2::Construct,
                                                         .address = 0x82595450};
  QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask2, HandOverSpawner));
  static constexpr auto kPhases = WithIntermediateClosing<2>({{
      {kOpening, SpawnEventTask1},
      {kArrival, SpawnEventTask2},
  }});
  // Construct: IntermediateStage::Construct, then this class's table; 0 (nothing written by this
  // class) when the base answers 0. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): DispatchState
  // until it answers non-zero, then the stage's timer.
  // DispatchState, one phase step (also named StepPhase): the phase latch committed, then the
  // spawner of phase 0 or 1 or the closing phase's routine (100 to 107); 1 in every other phase.
  static constexpr IntermediateTypeRow kRow{.construct = 0x82595208,
                                            .deletingDestructor = 0x825953F0,
                                            .advanceEvents = 0x82596238,
                                            .dispatch = 0x82595E88,
                                            .table = kVTable,
                                            .phases = kPhases};
  QF_INTERMEDIATE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType18Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8);
};
static_assert(sizeof(StageType18) == 203968);
static_assert(kStageClassRows[18].size == sizeof(StageType18) &&
              kStageClassRows[18].constructor == StageType18::ConstructAddress);

// The destructor, the stage type, the event method and the base's slot command interpreter; the
// getters' slots are the image's business.
inline constexpr auto kStageType18Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType18::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType18::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType18::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType18Class{
    .name = "StageType18", .image = StageType18::kVTable, .rows = kStageType18Slots};

// The finished tests: no image routine is known for these classes; each answers in its final
// state.
QF_STAGE_TASK_CLASS_IN_STATE(18, 1, StageType18Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(18, 2, StageType18Task2::kFinished);

// The function-table entries and class tables of stage type 18.
inline constexpr auto kStageType18Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType18Task1, StageType18Task2, StageType18>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType18::SpawnEventTask1),
                           }));
inline constexpr auto kStageType18ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType18Class,
    &kStageType18Task1Class,
    &kStageType18Task2Class,
});

}  // namespace qf
