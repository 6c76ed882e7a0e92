// Stage type 29, a stage on IntermediateStage whose one event waits: once play has reached area 3
// and no fighter is left in slots 8 to 31, event 1 (StageType29Task1) brings a kind-10 fighter
// into slot 7 and a kind-8 fighter into slot 8, then a kind-12 fighter into slot 14 (and a kind-1
// fighter into the first principal slot when it is empty), talks while the music fades out, moves
// and widens the view around slot 8's fighter, waits for slot 14's fighter to leave, starts music
// track 2 and hands over by writing event number 8; the stage then moves to the intermediate
// stage's closing phases (100 to 108, the last two idle). The class adds no fields; its slot
// command interpreter is the base's. Guest main thread only.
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

// The stage's type id, then its data getters in guest address order: GetTable1 .. 10 (also named
// GetData1 .. 10); GetTable2 answers the word stored at its address.
inline constexpr auto kStageType29Getters = std::to_array<DataGetterRow>({
    {0x825ABCB8, GetterAnswer::kConstant, 29},  // GetTypeId (also named GetStageType)
    {0x825ABCC0, GetterAnswer::kAddress, 0x82922820},
    {0x825ABCD0, GetterAnswer::kWordAt, 0x823374C4},
    {0x825ABCE0, GetterAnswer::kAddress, 0x82337700},
    {0x825ABCF0, GetterAnswer::kAddress, 0x82337708},
    {0x825ABD00, GetterAnswer::kAddress, 0x82337718},
    {0x825ABD10, GetterAnswer::kAddress, 0x82337730},
    {0x825ABD20, GetterAnswer::kAddress, 0x82922850},
    {0x825ABD30, GetterAnswer::kAddress, 0x8292285C},
    {0x825ABD40, GetterAnswer::kAddress, 0x82337744},
    {0x825ABD50, GetterAnswer::kAddress, 0x82337A60},
});
static_assert(kStageType29Getters.size() == 11);
static_assert(kStageType29Getters[0].address + 8 == kStageType29Getters[1].address);
static_assert(kStageType29Getters[10].address - kStageType29Getters[1].address == 9 * 16);

// Event 1's task (84 bytes): the result words of slot 0 (role 0) and the five principal slots,
// then slots 7, 8 and 14 (role 255). Its script rests in state 10.
struct StageType29Task1 {
  static constexpr GuestAddr kVTable = 0x82337364;
  static constexpr int16_t kFinished = 10;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot14 = kEventOwnResults + 2;
  StageTask task;
  be<int32_t> results[9];

  // One state of the script per call; 1.
  QF_STATIC_ROUTINE(0x825AC078, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<3>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      KeptSlot(14, kSlot14),
  });
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured. Answers the task.
  static constexpr EventTaskRow<StageType29Task1> kRow{.construct = 0x825ABD60,
                                                       .run = 0x825AC920,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType29Task1, results) + 4 * StageType29Task1::kSlot7 == 72);
static_assert(offsetof(StageType29Task1, results) + 4 * StageType29Task1::kSlot14 == 80);
static_assert(sizeof(StageType29Task1) == 84);

struct StageType29 {
  static constexpr GuestAddr kVTable = 0x823372E8;
  static constexpr int16_t kWaiting = 0;  // area 3 and no enemies
  static constexpr int16_t kOpening = 1;  // event 1
  static constexpr uint8_t kHandOverEvent = 8;
  static constexpr int32_t kAreaNeeded = 3;
  // The phase past the closing sequence's idle one that also rests.
  static constexpr int16_t kLastIdle = IntermediateStage::kClosingIdleState + 1;

  IntermediateStage base;

  // Phase 0 (also named WaitForStart): 1 while the area index is below 3 or a fighter is alive in
  // slots 8 to 31; then the next phase is requested (0).
  QF_STATIC_ROUTINE(0x825ABE28, uint32_t, AwaitArea3Clear, GuestAddr stage);
  // Phase 1: event 1's task on the tick the phase is entered (event number 1); then 1 until the
  // event number reads 8, when phase 100 is requested (0). Without memory the phase is entered
  // again on the next tick, with no event number written meanwhile.
  static constexpr IntermediateEventRow kHandOverSpawner{.event = 1,
                                                         .size = sizeof(StageType29Task1),
                                                         .construct = StageType29Task1::Construct,
                                                         .address = 0x825ABEB0};
  QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask1, HandOverSpawner));
  static constexpr auto kPhases = [] {
    const auto named = WithIntermediateClosing<2>({{
        {kWaiting, AwaitArea3Clear},
        {kOpening, SpawnEventTask1},
    }});
    std::array<EventPhaseRow, named.size() + 1> out{};
    for (size_t k = 0; k < named.size(); ++k) out[k] = named[k];
    out[named.size()] = {kLastIdle, StageTask::ReturnTrue};
    return out;
  }();
  // Construct: IntermediateStage::Construct, then this class's table; 0 (nothing written by this
  // class) when the base answers 0. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): DispatchState
  // until its low byte is non-zero, then the stage's timer.
  // DispatchState, one phase step (also named StepPhase, DispatchEvent): the phase latch committed,
  // then phase 0's wait, phase 1's spawner or the closing phase's routine (100 to 108); 1 in every
  // other.
  static constexpr IntermediateTypeRow kRow{.construct = 0x825ABC78,
                                            .deletingDestructor = 0x825ABDC8,
                                            .advanceEvents = 0x825AC8A0,
                                            .dispatch = 0x825ABF60,
                                            .table = kVTable,
                                            .phases = kPhases};
  QF_INTERMEDIATE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType29Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);
};
static_assert(sizeof(StageType29) == 203968);
static_assert(kStageClassRows[29].size == sizeof(StageType29) &&
              kStageClassRows[29].constructor == StageType29::ConstructAddress);

// The destructor, the stage type, the event method and the base's slot command interpreter; the
// getters' slots are the image's business.
inline constexpr auto kStageType29Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType29::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType29::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType29::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType29Class{
    .name = "StageType29", .image = StageType29::kVTable, .rows = kStageType29Slots};

// The task's finished test: the image's routine of state 10, among type 16's.
QF_STAGE_TASK_CLASS_FINISHED(29, 1);

// The function-table entries and class tables of stage type 29.
inline constexpr auto kStageType29Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType29Task1, StageType29>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType29::AwaitArea3Clear),
                           }));
inline constexpr auto kStageType29ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType29Class,
    &kStageType29Task1Class,
});

}  // namespace qf
