// Stage type 2: the party walks in, meets the kind-44 fighter and fights it; once that fighter has
// lost a twentieth of its gauge A the closing cinematic runs. Event phase 0 makes event 1
// (StageType02Task1) on the first tick and starts sound 339: the party is placed at the left and
// walks right past a kind-10 fighter, a four-message dialogue is shown, the kind-44 fighter comes
// into slot 7 and the group walks to the stage centre x 1120.0, then the play area is opened for
// the fight. Event phase 1 keeps the first principal fighter ready while no task runs and makes
// event 2 (StageType02Task2) when the slot-7 fighter's gauge A is down to 95 percent: a dialogue
// with the scroll window following each speaker, the role-2 character brought in, a kind-0 fighter
// in slot 0 with its own sounds, the music faded and changed, two colour fades, the slot-7 fighter
// defeated, and the stage result written. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/sound/cue_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighters/fighter.h"

namespace qf {

// Floats of the image the scripts read (their values come with the image). The closing event also
// reads the pooled kSpriteSizeFactor's float (K4, its fade factor per countdown frame) and
// addr::kKernelFactor's (K12, the factor of the kind-0 fighter's alpha); command 17 puts the
// pooled 0.0 (addr::kCoordLow) in its attack record's +68. State 10 steps its alpha by
// kStageAlphaPerFrame (K13).
namespace stage02_constants {
inline constexpr GuestAddr kFadeStart = 0x82328894;  // C1: colour fades' start, state 10's base
inline constexpr GuestAddr kFadeEnd = 0x823288B8;    // C2: colour fades' end
inline constexpr GuestAddr kFadePerDepthStep = 0x82328974;  // K3: fade factor per PlayWork +800
}  // namespace stage02_constants

// Fighter slots the stage's commands call besides the named ones (the fighter classes decide what
// they do).
namespace stage02_fighter {
inline constexpr uint32_t kSlotAfterLaunch = 254;  // () after command 17's attack object
}  // namespace stage02_fighter

// The stage's data getters, in guest address order: the constant 22, then the image records.
inline constexpr auto kStageType02Getters = std::to_array<DataGetterRow>({
    kTypeId22Getter,
    {0x82572258, GetterAnswer::kAddress, 0x823289C8},
    {0x82572268, GetterAnswer::kAddress, 0x823289D0},
    {0x82572278, GetterAnswer::kAddress, 0x823289E0},
    {0x82572288, GetterAnswer::kAddress, 0x823289F8},
    {0x82572298, GetterAnswer::kAddress, 0x82921908},
    {0x825722A8, GetterAnswer::kAddress, 0x82921914},
    {0x825722B8, GetterAnswer::kAddress, 0x82328A0C},
    {0x825722C8, GetterAnswer::kAddress, 0x82328D70},
});
static_assert(kStageType02Getters.size() == 9);

// No fields of its own: the Stage.
struct StageType02 {
  static constexpr GuestAddr kVTable = 0x823288E0;
  static constexpr uint8_t kFoeSlot = 7;     // the kind-44 fighter
  static constexpr uint8_t kGuideSlot = 8;   // event 1's kind-10 fighter
  static constexpr uint8_t kHeraldSlot = 0;  // event 2's kind-0 fighter
  static constexpr int32_t kOpeningCue = 339;

  Stage stage;

  // Phase 0: event 1's task made at once, cue 339, phase 1 requested (0); without memory 1, the
  // phase kept for the next tick.
  QF_STATIC_ROUTINE(0x825723D0, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1, while no task runs: the first principal fighter's upkeep; event 2's task made once
  // the slot-7 fighter's gauge A is at 95 percent or less. Always 1.
  QF_STATIC_ROUTINE(0x82572498, uint32_t, SpawnEventTask2, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named UpdateEventPhase): the phases, then
  // the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x82572210,
                                     .deletingDestructor = 0x82572370,
                                     .advanceEvents = 0x82574FB8,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: the slot command interpreter (commands 2 to 33).
  static const std::array<SlotCommand, 32> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82572618, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (RunSlotCommand, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType02Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9);
};
static_assert(sizeof(StageType02) == kStageSize);
static_assert(kStageClassRows[2].size == sizeof(StageType02) &&
              kStageClassRows[2].constructor == StageType02::ConstructAddress);

inline constexpr auto kStageType02Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType02::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType02::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType02::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType02Class{
    .name = "StageType02", .image = StageType02::kVTable, .rows = kStageType02Slots};

// Event 1 (80 bytes): its constructor is written out in SpawnEventTask1.
struct StageType02Task1 {
  static constexpr GuestAddr kVTable = 0x8232895C;
  static constexpr int16_t kFinished = 5;

  StageTask task;
  be<int32_t> results[kPrincipalRoles];  // +48: the principal slots' command results
  be<int32_t> guideResult;               // +68: slot 8's
  be<int32_t> foeResult;                 // +72: slot 7's (-1 while it holds no fighter)
  be<uint16_t> savedGaugeA;              // +76: the first principal fighter's gauge A
  uint8_t pad78[2];

  // The script: 0 when another state is to run at once, else 1.
  QF_STATIC_ROUTINE(0x82573528, uint32_t, Step, GuestAddr task);
  // Event 1's watched slots: the principals, then the kind-10 fighter and the kind-44 fighter.
  // clang-format off
  static constexpr auto kWatched = std::to_array<WatchedSlot>({
      kPrincipalWatches[0],
      kPrincipalWatches[1],
      kPrincipalWatches[2],
      kPrincipalWatches[3],
      kPrincipalWatches[4],
      {.principal = WatchedSlot::kFixedSlot, .slot = StageType02::kGuideSlot, .role = kScriptRole, .result = 5},
      {.principal = WatchedSlot::kFixedSlot, .slot = StageType02::kFoeSlot, .role = kScriptRole, .result = 6},
  });
  // clang-format on
  // Run, task slot 0.
  static constexpr EventTaskRow<StageType02Task1> kRow{
      .run = 0x82574D38, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType02Task1, results) == 48);
static_assert(offsetof(StageType02Task1, guideResult) == 68);
static_assert(offsetof(StageType02Task1, foeResult) == 72);
static_assert(offsetof(StageType02Task1, savedGaugeA) == 76);
static_assert(sizeof(StageType02Task1) == 80);

// Event 2 (92 bytes).
struct StageType02Task2 {
  static constexpr GuestAddr kVTable = 0x82328968;
  static constexpr int16_t kFinished = 17;

  StageTask task;
  be<int32_t> heraldResult;              // +48: slot 0's (role 0)
  be<int32_t> results[kPrincipalRoles];  // +52: the principal slots'; +56 is role 2's
  be<int32_t> foeResult;                 // +72: slot 7's (-1 once it holds no fighter)
  CueSlot cueSlot;                       // +76: sound 332
  uint8_t cueStopped;                    // +88: the cue slot was stopped in state 11
  uint8_t effectMade;                    // +89: state 16's effect was made
  uint8_t pad90[2];

  // StageTask::Construct with the slot command block cleared, this class's table, the cue slot,
  // the results cleared, the scroll participants taken. Answers the task.
  QF_STATIC_ROUTINE(0x825722D8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script: 0 when another state is to run at once, else 1.
  QF_STATIC_ROUTINE(0x82573CC8, uint32_t, Step, GuestAddr task);
  // Task slot 1: 1 once the step state is 17.
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // Event 2's: the kind-0 fighter of slot 0 first (role 0), the principals, the kind-44 fighter.
  // clang-format off
  static constexpr auto kWatched = std::to_array<WatchedSlot>({
      {.principal = WatchedSlot::kFixedSlot, .slot = StageType02::kHeraldSlot, .role = 0, .result = 0},
      {.principal = 0, .slot = 0, .role = 1, .result = 1},
      {.principal = 1, .slot = 0, .role = 2, .result = 2},
      {.principal = 2, .slot = 0, .role = 3, .result = 3},
      {.principal = 3, .slot = 0, .role = 4, .result = 4},
      {.principal = 4, .slot = 0, .role = 5, .result = 5},
      {.principal = WatchedSlot::kFixedSlot, .slot = StageType02::kFoeSlot, .role = kScriptRole, .result = 6},
  });
  // clang-format on
  // Run, task slot 0.
  static constexpr EventTaskRow<StageType02Task2> kRow{
      .run = 0x82574E78, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType02Task2, heraldResult) == 48);
static_assert(offsetof(StageType02Task2, results) == 52);
static_assert(offsetof(StageType02Task2, foeResult) == 72);
static_assert(offsetof(StageType02Task2, cueSlot) == 76);
static_assert(offsetof(StageType02Task2, cueStopped) == 88);
static_assert(offsetof(StageType02Task2, effectMade) == 89);
static_assert(sizeof(StageType02Task2) == 92);

// Event 1 ends in the state whose test stage type 10's event 1 holds.
inline constexpr auto kStageType02Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType02Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, kFinishedTestAt<StageType02Task1::kFinished>),
});
inline constexpr rex::ClassTable kStageType02Task1Class{
    .name = "StageType02Task1", .image = StageType02Task1::kVTable, .rows = kStageType02Task1Slots};

inline constexpr auto kStageType02Task2Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType02Task2::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, StageType02Task2::IsFinishedAddress),
});
inline constexpr rex::ClassTable kStageType02Task2Class{
    .name = "StageType02Task2", .image = StageType02Task2::kVTable, .rows = kStageType02Task2Slots};

// The function-table entries and class tables of stage type 2.
inline constexpr auto kStageType02Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType02, StageType02Task1, StageType02Task2>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType02Task2::Construct),
                               QF_ROUTINE_ENTRY(StageType02::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType02::SpawnEventTask2),
                           }));
inline constexpr auto kStageType02ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType02Class,
    &kStageType02Task1Class,
    &kStageType02Task2Class,
});

}  // namespace qf
