// Stage type 23: a stage on Stage with two events and two ways to end. Event 1 (StageType23Task1)
// brings the kind-10 opponent into slot 7 with a gauge-A floor of a quarter of its maximum and
// walks the party into place; then the phase watches the arena every tick: each player fighter
// (slots 1 and 2) that has passed 832.0 running (action 22 or 23) is walked off to the right, and
// once both are gone a countdown sends slot 0 off too and ends the stage (stage result 255). If the
// opponent is worn down to a quarter of its gauge A first, event 2 (StageType23Task2) walks
// everyone into place, shows messages 8 and 9 and sends everyone off (stage result 255). Here too:
// the slot command interpreter (stage slot 13, commands 2 to 7). The class adds no fields to the
// Stage. Guest main thread only.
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
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 8 (also
// named GetData1 .. 8): image records.
inline constexpr auto kStageType23Getters = std::to_array<DataGetterRow>({
    {0x825A2E10, GetterAnswer::kConstant, 23},
    {0x825A2E18, GetterAnswer::kAddress, 0x823349C8},
    {0x825A2E28, GetterAnswer::kAddress, 0x823349D0},
    {0x825A2E38, GetterAnswer::kAddress, 0x823349E0},
    {0x825A2E48, GetterAnswer::kAddress, 0x823349F8},
    {0x825A2E58, GetterAnswer::kAddress, 0x829224F8},
    {0x825A2E68, GetterAnswer::kAddress, 0x82922504},
    {0x825A2E78, GetterAnswer::kAddress, 0x82334A04},
    {0x825A2E88, GetterAnswer::kAddress, 0x82334D50},
});
static_assert(kStageType23Getters.size() == 9);
static_assert(kStageType23Getters[0].address + 8 == kStageType23Getters[1].address);
static_assert(kStageType23Getters[8].address - kStageType23Getters[1].address == 7 * 16);
static_assert(kStageType23Getters[6].value - kStageType23Getters[5].value == 12);

// The opponent, in slot 7.
inline constexpr uint32_t kStageType23OpponentSlot = 7;

// The event tasks (76 bytes each): the result words of slot 0 (role 0), the five principal slots
// (roles 1 to 5) and +72 slot 7's (role 255).

// Event 1 (finished in state 5). The constructor snaps the window to 512.0 with no half-width and
// sets the play range to 128.0 .. 896.0.
struct StageType23Task1 {
  static constexpr GuestAddr kVTable = 0x82334964;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x825A3818, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({
      KeptSlot(kStageType23OpponentSlot, kSlot7),
  });
  static constexpr EventViewRow kView = SnappedView(Fixed16(512), Fixed16(128), Fixed16(896));
  static constexpr EventTaskRow<StageType23Task1> kRow{.construct = 0x825A2E98,
                                                       .run = 0x825A3C40,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType23Task1, results) + 4 * StageType23Task1::kSlot7 == 72);
static_assert(sizeof(StageType23Task1) == 76);

// Event 2 (finished in state 4).
struct StageType23Task2 {
  static constexpr GuestAddr kVTable = 0x82334970;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x825A3A50, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<StageType23Task2> kRow{.construct = 0x825A2F40,
                                                       .run = 0x825A3D80,
                                                       .table = kVTable,
                                                       .watched = StageType23Task1::kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType23Task2) == 76);

struct StageType23 {
  static constexpr GuestAddr kVTable = 0x823348E8;
  static constexpr int16_t kOpening = 0;  // event 1, then the watch
  static constexpr int16_t kEnding = 1;   // event 2, final
  static constexpr int16_t kSentOff = 2;  // everyone walked off, final
  static constexpr uint32_t kOpponentSlot = kStageType23OpponentSlot;
  static constexpr int32_t kWornDownPart = 4;  // the opponent's gauge A floor: max / 4
  // The stage's depth (PlayWork's depthMax) set by the constructor.
  static constexpr uint16_t kDepthMax = 150;

  Stage stage;

  // Phase 0: event 1's task on the tick the phase is entered (event number 1; without memory tried
  // again on the next tick); then 1 while it runs; then every tick the send-off pass over the
  // players, the walk of the views' points past the players sent off, the countdown once both are
  // gone (stage result 255 and phase 2 when it runs out), and the opponent's gauge test (phase 1
  // once it is worn down, 0).
  QF_STATIC_ROUTINE(0x825A3090, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1: event 2's task on the tick the phase is entered (event number 2); 1 always.
  static constexpr SpawnerRow kSpawners{.event = 2,
                                        .size = sizeof(StageType23Task2),
                                        .construct = StageType23Task2::Construct,
                                        .wait = WaitForever,
                                        .address = 0x825A3008};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask2, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kEnding, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table and the depth. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (other phases: none), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825A2DC8,
                                     .deletingDestructor = 0x825A2FA8,
                                     .advanceEvents = 0x825A3EC0,
                                     .table = kVTable,
                                     .depthMax = kDepthMax,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 13: commands 2 to 7 (8, an exited fighter's rest, is answered as it stands); -1
  // for a slot without a fighter (or past the 24 slots the command words cover).
  static const std::array<SlotCommand, 6> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825A33A8, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType23Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8);
};
static_assert(sizeof(StageType23) == kStageSize);
static_assert(kStageClassRows[23].size == sizeof(StageType23) &&
              kStageClassRows[23].constructor == StageType23::ConstructAddress);

inline constexpr auto kStageType23Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType23::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType23::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType23::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType23::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType23Class{
    .name = "StageType23", .image = StageType23::kVTable, .rows = kStageType23Slots};

// The finished tests: no image routine is known for these classes; each answers in its final
// state.
QF_STAGE_TASK_CLASS_IN_STATE(23, 1, StageType23Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(23, 2, StageType23Task2::kFinished);

// The function-table entries and class tables of stage type 23.
inline constexpr auto kStageType23Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType23Task1, StageType23Task2, StageType23>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType23::SpawnEventTask1),
                           }));
inline constexpr auto kStageType23ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType23Class,
    &kStageType23Task1Class,
    &kStageType23Task2Class,
});

}  // namespace qf
