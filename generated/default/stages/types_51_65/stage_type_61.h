// Stage type 61: a wave phase, then the kind-51 fighter of slot 8 and the stage's close.
//   - Phase 0: the waves of the stage's wave table (the default task); the phase ends once four of
//     them have been worked through and nobody is left in slots 8 to 31.
//   - Phase 1, event 1 (StageType61Task1): the kind-51 fighter spawned in slot 8 right of the view,
//     placed beside the window centre and shown through effects and a fade-in while slots 0, 1
//     and 2 take up a formation; messages 1, 2 to 6 and 7; the slot-8 fighter's opening action,
//     then it is handed over to play. The phase ends 96 frames after slot 8 has become empty.
//   - Phase 2, event 2 (StageType61Task2): slots 0, 1 and 2 move off to the right in action 23,
//     the window follows 256.0, and after 192 frames four kinds are marked in the progress set and
//     the stage result is 255. Its finished test asks for step 3 and the script rests in 2, so the
//     stage stays in this phase.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 10). The class adds no
// fields to the Stage. Guest main thread only.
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
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, GetTable1 (the wave table),
// GetTable2 (the word the image holds for the wave table's count), then GetTable3 .. 9.
inline constexpr auto kStageType61Getters = std::to_array<DataGetterRow>({
    {0x825C6158, GetterAnswer::kConstant, 61},
    {0x825C6160, GetterAnswer::kAddress, 0x829236C0},
    {0x825C6170, GetterAnswer::kWordAt, 0x82340414},
    {0x825C6180, GetterAnswer::kAddress, 0x82340580},
    {0x825C6190, GetterAnswer::kAddress, 0x82340588},
    {0x825C61A0, GetterAnswer::kAddress, 0x82340598},
    {0x825C61B0, GetterAnswer::kAddress, 0x823405B0},
    {0x825C61C0, GetterAnswer::kAddress, 0x823405C8},
    {0x825C61D0, GetterAnswer::kAddress, 0x82340E80},
    {0x825C61E0, GetterAnswer::kAddress, 0x8292369C},
});
static_assert(kStageType61Getters.size() == 10);
static_assert(kStageType61Getters[9].address - kStageType61Getters[1].address == 8 * 16);

// The fighter slot the events watch (named on the stage class too).
struct StageType61Slots {
  static constexpr uint32_t kSlot = 8;  // the kind-51 fighter
};

// Event 1 (76 bytes; finished in step 5): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), then slot 8 at +72.
struct StageType61Task1 {
  static constexpr GuestAddr kVTable = 0x823402F4;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 4; always 1.
  QF_STATIC_ROUTINE(0x825C6B90, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(StageType61Slots::kSlot, kSlot8)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured. Answers the task.
  static constexpr EventTaskRow<StageType61Task1> kRow{.construct = 0x825C61F0,
                                                       .run = 0x825C6F28,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType61Task1, results) + 4 * StageType61Task1::kSlot8 == 72);
static_assert(sizeof(StageType61Task1) == 76);

// Event 2 (72 bytes): slot 0 and the principal slots. Its finished test (step 3) is among the rows
// of this module; the script stops in step 2.
struct StageType61Task2 {
  static constexpr GuestAddr kVTable = 0x82340300;
  static constexpr int16_t kFinished = 3;
  static constexpr int16_t kRest = 2;
  StageTask task;
  be<int32_t> results[6];

  // The script, steps 0 and 1, resting in 2; always 1.
  QF_STATIC_ROUTINE(0x825C64B0, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched = EventWatches(std::array<WatchedSlot, 0>{});
  // Construct, as event 1's. Answers the task.
  static constexpr EventTaskRow<StageType61Task2> kRow{.construct = 0x825C6258,
                                                       .run = 0x825C6DF8,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType61Task2, results) == 48);
static_assert(sizeof(StageType61Task2) == 72);

struct StageType61 : StageType61Slots {
  static constexpr GuestAddr kVTable = 0x82340278;
  static constexpr uint16_t kDepthWord = 300;  // PlayWork's depthMax
  static constexpr uint32_t kKind = 51;
  static constexpr int32_t kWavesNeeded = 4;
  static constexpr int32_t kEmptyFrames = 96;  // phase 1's wait once slot 8 is empty

  Stage stage;

  // Phase 0: its first frame clears the second background layer's word and waits; then 1 until
  // the wave index is above 3 and slots 8 to 31 are empty, and phase 1 (0).
  QF_STATIC_ROUTINE(0x825C6338, uint32_t, FinishWaves, GuestAddr stage);
  // SpawnEventTask1, phase 1: event 1; once it is gone and slot 8 is empty, 96 frames, then
  // phase 2.
  // SpawnEventTask2, phase 2: event 2; then phase 3 once it is gone (it never is). Event 2 alone
  // writes the stage result: without memory it is tried again on the next frame.
  static uint32_t CountEmptyFrames(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType61Task1),
       .construct = StageType61Task1::Construct,
       .wait = CountEmptyFrames,
       .address = 0x825C65F8},
      {.event = 2,
       .size = sizeof(StageType61Task2),
       .construct = StageType61Task2::Construct,
       .address = 0x825C63F8},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, FinishWaves},
      {1, SpawnEventTask1},
      {2, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 300. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 to 2, every
  // later phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C6110,
                                     .deletingDestructor = 0x825C62D8,
                                     .advanceEvents = 0x825C7068,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 10; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 9> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C66E0, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType61Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9);
};
static_assert(sizeof(StageType61) == kStageSize);
static_assert(kStageClassRows[61].size == sizeof(StageType61) &&
              kStageClassRows[61].constructor == StageType61::ConstructAddress);

inline constexpr auto kStageType61Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType61::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType61::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType61::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType61::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType61Class{
    .name = "StageType61", .image = StageType61::kVTable, .rows = kStageType61Slots};

// Event 1 ends in the step-5 test that type 10's first task holds.
QF_STAGE_TASK_CLASS_FINISHED(61, 1);
QF_STAGE_TASK_CLASS_FINISHED(61, 2);

// The function-table entries and class tables of stage type 61.
inline constexpr auto kStageType61Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType61Task1, StageType61Task2, StageType61>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType61::FinishWaves),
                           }));
inline constexpr auto kStageType61ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType61Class,
    &kStageType61Task1Class,
    &kStageType61Task2Class,
});

}  // namespace qf
