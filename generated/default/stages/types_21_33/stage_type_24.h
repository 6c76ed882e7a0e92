// Stage type 24, a stage on IntermediateStage with three events of its own before the closing
// phases. Event 1 (StageType24Task1) brings the kind-10 opponent into slot 7 with a gauge-A floor
// of an eighth of its maximum; the phase holds until it is worn down to the floor and the
// preloaded files are there. Event 2 (StageType24Task2) fades the music, brings in an enemy group
// (kind 14 in slot 13, kind 23 in slots 9 to 12) with a dialogue while its members walk and act,
// and sets the view's limits around the final scroll position; the phase holds until slots 8 to
// 31 are empty. Event 3 (StageType24Task3) brings in another group, then a kind-8 newcomer in
// slot 8 whose alpha ramps up, brings the party's first fighter back when it is missing, marks
// kind 23 in the progress bits and hands over by writing event number 8; the stage then moves to
// the intermediate stage's closing phases (100 to 107). The class adds no fields to the
// IntermediateStage; its slot command interpreter is the base's. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind49/fighter_kind49.h"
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

// The stage's data getters in guest address order: the constant 28426, then GetTable1 .. 7 (also
// named GetData1 .. 7): image records.
inline constexpr auto kStageType24Getters = std::to_array<DataGetterRow>({
    {0x825A3FC0, GetterAnswer::kConstant, 28426},
    {0x825A3FC8, GetterAnswer::kAddress, 0x82334E50},
    {0x825A3FD8, GetterAnswer::kAddress, 0x82334E58},
    {0x825A3FE8, GetterAnswer::kAddress, 0x82334E68},
    {0x825A3FF8, GetterAnswer::kAddress, 0x82334E80},
    {0x825A4008, GetterAnswer::kAddress, 0x82922574},
    {0x825A4018, GetterAnswer::kAddress, 0x82922580},
    {0x825A4028, GetterAnswer::kAddress, 0x82334E98},
});
static_assert(kStageType24Getters.size() == 8);
static_assert(kStageType24Getters[0].address + 8 == kStageType24Getters[1].address);
static_assert(kStageType24Getters[7].address - kStageType24Getters[1].address == 6 * 16);
static_assert(kStageType24Getters[6].value - kStageType24Getters[5].value == 12);

// The opponent's fighter slot (named on the stage class too).
struct StageType24Slots {
  static constexpr uint32_t kOpponentSlot = 7;
};

// Event 1's task (76 bytes; finished in state 4): the result words of slot 0 (role 0) and the
// five principal slots, then +72 slot 7's (role 255). The constructor snaps the window to 640.0
// with no half-width and sets the play range to 128.0 .. 1152.0.
struct StageType24Task1 {
  static constexpr GuestAddr kVTable = 0x82334DE4;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x825A44A8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({
      KeptSlot(StageType24Slots::kOpponentSlot, kSlot7),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(640), Fixed16(128), Fixed16(1152));
  static constexpr EventTaskRow<StageType24Task1> kRow{.construct = 0x825A4038,
                                                       .run = 0x825A5640,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType24Task1, results) + 4 * StageType24Task1::kSlot7 == 72);
static_assert(sizeof(StageType24Task1) == 76);

// Event 2's task (96 bytes; finished in state 15): then +72 slot 7's, +76 slot 13's, +80 slot
// 12's, +84 slot 11's, +88 slot 10's and +92 slot 9's. The constructor sets the countdown to 112.
struct StageType24Task2 {
  static constexpr GuestAddr kVTable = 0x82334DF0;
  static constexpr int16_t kFinished = 15;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot13 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot9 = kEventOwnResults + 5;
  StageTask task;
  be<int32_t> results[12];

  QF_STATIC_ROUTINE(0x825A4688, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<6>({
      KeptSlot(7, kSlot7),
      KeptSlot(13, kSlot13),
      KeptSlot(12, kEventOwnResults + 2),
      KeptSlot(11, kEventOwnResults + 3),
      KeptSlot(10, kEventOwnResults + 4),
      KeptSlot(9, kSlot9),
  });
  static constexpr EventTaskRow<StageType24Task2> kRow{.construct = 0x825A40E0,
                                                       .run = 0x825A5780,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType24Task2, results) + 4 * StageType24Task2::kSlot13 == 76);
static_assert(offsetof(StageType24Task2, results) + 4 * StageType24Task2::kSlot9 == 92);
static_assert(sizeof(StageType24Task2) == 96);

// Event 3's task (88 bytes; finished in state 8): then +72 slot 8's, +76 slot 7's, +80 slot 13's
// and +84 slot 12's.
struct StageType24Task3 {
  static constexpr GuestAddr kVTable = 0x82334DFC;
  static constexpr int16_t kFinished = 8;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr uint32_t kSlot7 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot13 = kEventOwnResults + 2;
  static constexpr uint32_t kSlot12 = kEventOwnResults + 3;
  StageTask task;
  be<int32_t> results[10];

  QF_STATIC_ROUTINE(0x825A4EE0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<4>({
      KeptSlot(8, kSlot8),
      KeptSlot(7, kSlot7),
      KeptSlot(13, kSlot13),
      KeptSlot(12, kSlot12),
  });
  static constexpr EventTaskRow<StageType24Task3> kRow{.construct = 0x825A4158,
                                                       .run = 0x825A5928,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType24Task3, results) + 4 * StageType24Task3::kSlot12 == 84);
static_assert(sizeof(StageType24Task3) == 88);

struct StageType24 : StageType24Slots {
  static constexpr GuestAddr kVTable = 0x82334D68;
  static constexpr int16_t kOpening = 0;  // event 1, then the wear-down wait
  static constexpr int16_t kGroup = 1;    // event 2, then slots 8 to 31 empty
  static constexpr int16_t kArrival = 2;  // event 3
  // The event number event 3's script writes when it hands over to the closing phases.
  static constexpr uint8_t kHandOverEvent = 8;
  static constexpr uint32_t kLeaderSlot = 13;  // the kind-14 fighter of the enemy groups
  static constexpr int32_t kWornDownPart = 8;  // the opponent's gauge A floor: max / 8

  IntermediateStage base;

  // SpawnEventTask1, phase 0: event 1's task on the tick the phase is entered (event number 1;
  // without memory tried again on the next tick); then 1 while the task runs, the opponent's gauge
  // A is above an eighth of its maximum (held there once it is not) or the preloaded files are not
  // there; then the files are adopted and phase 1 requested (0).
  // SpawnEventTask3, phase 2: event 3's task (event number 3); then 1 until the event number reads
  // 8, when phase 100 is requested (0). Without memory the phase is entered again on the next
  // tick, with no event number written meanwhile.
  static constexpr IntermediateEventRow kWornDownSpawner{.event = 1,
                                                         .size = sizeof(StageType24Task1),
                                                         .construct = StageType24Task1::Construct,
                                                         .slot = kOpponentSlot,
                                                         .part = kWornDownPart,
                                                         .address = 0x825A43A0};
  static constexpr IntermediateEventRow kHandOverSpawner{.event = 3,
                                                         .size = sizeof(StageType24Task3),
                                                         .construct = StageType24Task3::Construct,
                                                         .address = 0x825A42F0};
  QF_ROW_ROUTINES(kWornDownSpawner, (SpawnEventTask1, WornDownSpawner));
  QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask3, HandOverSpawner));
  // SpawnEventTask2, phase 1: event 2's task (event number 2; without memory tried again); then 1
  // while it runs or a fighter is in slots 8 to 31; then phase 2 (0).
  static constexpr SpawnerRow kSpawners{.event = 2,
                                        .size = sizeof(StageType24Task2),
                                        .construct = StageType24Task2::Construct,
                                        .wait = WaitForNoEnemies,
                                        .address = 0x825A4220};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask2, PhaseSpawner));
  static constexpr auto kPhases = WithIntermediateClosing<3>({{
      {kOpening, SpawnEventTask1},
      {kGroup, SpawnEventTask2},
      {kArrival, SpawnEventTask3},
  }});
  // Construct: IntermediateStage::Construct, then this class's table; 0 (nothing written by this
  // class) when the base answers 0. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): DispatchState until it answers
  // non-zero, then the stage's timer.
  // DispatchState, one phase step (also named StepPhase or DispatchEvent): the phase latch
  // committed, then the spawner of phase 0, 1 or 2 or the closing phase's routine (100 to 107); 1
  // in every other phase.
  static constexpr IntermediateTypeRow kRow{.construct = 0x825A3F80,
                                            .deletingDestructor = 0x825A41C0,
                                            .advanceEvents = 0x825A5AA8,
                                            .dispatch = 0x825A5518,
                                            .table = kVTable,
                                            .phases = kPhases};
  QF_INTERMEDIATE_TYPE_ROUTINES(kRow);

  QF_STAGE_DATA_GETTERS(kStageType24Getters, GetStageConstant, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7);
};
static_assert(sizeof(StageType24) == 203968);
static_assert(kStageClassRows[24].size == sizeof(StageType24) &&
              kStageClassRows[24].constructor == StageType24::ConstructAddress);

// The destructor, the stage type (the image's one routine answering 24, among kind 49's), the
// event method and the base's slot command interpreter; the getters' slots are the image's
// business.
inline constexpr auto kStageType24Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType24::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, FighterKind49::GetValue24Address),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType24::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType24Class{
    .name = "StageType24", .image = StageType24::kVTable, .rows = kStageType24Slots};

// The finished tests: no image routine is known for these classes; each answers in its final
// state.
QF_STAGE_TASK_CLASS_IN_STATE(24, 1, StageType24Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(24, 2, StageType24Task2::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(24, 3, StageType24Task3::kFinished);

// The function-table entries and class tables of stage type 24.
inline constexpr auto kStageType24Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType24Task1, StageType24Task2, StageType24Task3, StageType24>());
inline constexpr auto kStageType24ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType24Class,
    &kStageType24Task1Class,
    &kStageType24Task2Class,
    &kStageType24Task3Class,
});

}  // namespace qf
