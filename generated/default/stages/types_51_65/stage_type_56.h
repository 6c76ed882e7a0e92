// Stage type 56: three scripted events around the kind-14 fighter of slot 7.
//   - Phase 0, event 1 (StageType56Task1): the window fixed at 1024.0, the kind-14 fighter spawned
//     in slot 7 with a gauge-A floor at a quarter of its maximum, slots 0, 1, 2 and 7 walking in,
//     message 1, and the slot-7 fighter released into play. The phase ends once the slot-7
//     fighter's gauge A is down to the quarter (held there) and the preload files are ready.
//   - Phase 1, event 2 (StageType56Task2): the 18-step sequence between the slot-7 fighter and a
//     kind-10 fighter spawned in slot 8 (messages 2 to 6, banner 18, the choice values of slots 1
//     and 2, the attack object, the effects between the two, tracks 19 and 11). The phase ends once
//     slot 7 is empty.
//   - Phase 2, event 3 (StageType56Task3): the closing formation, messages 7 and 8, four closing
//     messages by the sign of the choice values, the fade, three kinds marked in the progress
//     set and the closing byte 255. The task waits for step 7, which its script never requests,
//     so it runs for as long as the stage lives.
// The class adds no fields to the Stage. Guest main thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3 (image
// records).
inline constexpr auto kStageType56Getters = std::to_array<DataGetterRow>({
    {0x825C0A18, GetterAnswer::kConstant, 56},
    {0x825C0A20, GetterAnswer::kAddress, 0x8233B568},
    {0x825C0A30, GetterAnswer::kAddress, 0x82922CE8},
    {0x825C0A40, GetterAnswer::kAddress, 0x8233F96C},
});
static_assert(kStageType56Getters.size() == 4);
static_assert(kStageType56Getters[3].address - kStageType56Getters[1].address == 2 * 16);

// Event 1 (76 bytes; finished in step 4): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), then slot 7 at +72.
struct StageType56Task1 {
  static constexpr GuestAddr kVTable = 0x8233F934;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0, 1 and 3; always 1.
  QF_STATIC_ROUTINE(0x825C1B48, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventViewRow kView = SnappedView(Fixed16(1024), 0, Fixed16(28672));
  // The block cleared, StageTask::Construct with the slot command block cleared, this class's
  // table, the results cleared, the view's participants captured, the window snapped on 1024.0
  // with half-width 0, PlayWork's range 0 .. 28672.0. Answers the task.
  static constexpr EventTaskRow<StageType56Task1> kRow{.construct = 0x825C0A50,
                                                       .run = 0x825C2BD0,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType56Task1, results) + 4 * StageType56Task1::kSlot7 == 72);
static_assert(sizeof(StageType56Task1) == 76);

// Event 2 (80 bytes; finished in step 18): slot 0, the principal slots, then slot 8 at +72 and
// slot 7 at +76 (the script waits for slot 7's 1).
struct StageType56Task2 {
  static constexpr GuestAddr kVTable = 0x8233F940;
  static constexpr int16_t kFinished = 18;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr uint32_t kSlot7 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // The script, steps 0 to 17 (15 unused); always 1.
  QF_STATIC_ROUTINE(0x825C1D50, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched = EventWatches<2>({KeptSlot(8, kSlot8), KeptSlot(7, kSlot7)});
  // Construct, as event 1's, without the view: step 0 sets the window. Answers the task.
  static constexpr EventTaskRow<StageType56Task2> kRow{.construct = 0x825C0AF8,
                                                       .run = 0x825C2D10,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType56Task2, results) + 4 * StageType56Task2::kSlot8 == 72);
static_assert(offsetof(StageType56Task2, results) + 4 * StageType56Task2::kSlot7 == 76);
static_assert(sizeof(StageType56Task2) == 80);

// Event 3 (76 bytes; its finished test asks for step 7, which the script never reaches): slot 0
// and the principal slots, then the music countdown (128 at construction).
struct StageType56Task3 {
  static constexpr GuestAddr kVTable = 0x8233F94C;
  static constexpr int16_t kFinished = 7;
  static constexpr int32_t kMusicRuns = 128;
  // The closing fade's music level per pass is the image float at addr::kStageFadeLevelPerPass,
  // the countdown's per run the one at addr::kFloat82014150.
  StageTask task;
  be<int32_t> results[6];
  be<int32_t> musicCountdown;  // +72

  // As event 2's, the music countdown 128. Answers the task.
  QF_STATIC_ROUTINE(0x825C0B60, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 5, resting in 6; always 1.
  QF_STATIC_ROUTINE(0x825C2880, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // The music countdown, after the task's counter.
  static void RunClosingMusic(Guest g, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  // Run: the usual run with the music countdown between the task's counter and the easing: 127
  // runs of falling music level, track 12 on the 128th.
  static constexpr EventTaskRow<StageType56Task3> kRow{
      .run = 0x825C2E68, .watched = kWatched, .step = Step, .upkeep = RunClosingMusic};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType56Task3, musicCountdown) == 72);
static_assert(sizeof(StageType56Task3) == 76);

struct StageType56 {
  static constexpr GuestAddr kVTable = 0x8233F8B8;
  static constexpr uint16_t kDepthWord = 100;  // PlayWork's depthMax
  static constexpr uint32_t kHeldSlot = 7;     // the kind-14 fighter
  static constexpr uint32_t kHeldKind = 14;
  static constexpr uint32_t kSecondSlot = 8;  // event 2's kind-10 fighter
  static constexpr uint32_t kSecondKind = 10;
  static constexpr uint32_t kClosingAward = 4;

  Stage stage;

  // Phase 0: event 1; once it is gone, the slot-7 fighter's gauge A held at a quarter of its
  // maximum, then the preload files adopted and phase 1 (0).
  static uint32_t WaitForTheQuarter(Guest g, GuestAddr stage);
  static uint32_t WhileSlot7Holds(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType56Task1),
       .construct = StageType56Task1::Construct,
       .wait = WaitForTheQuarter,
       .address = 0x825C0E20},
      {.event = 2,
       .size = sizeof(StageType56Task2),
       .construct = StageType56Task2::Construct,
       .wait = WhileSlot7Holds,
       .address = 0x825C0C78},
      {.event = 3,
       .size = sizeof(StageType56Task3),
       .construct = StageType56Task3::Construct,
       .enter = QueueAwardOnEntry<kClosingAward>,
       .address = 0x825C0D48},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2, SpawnEventTask3);
  // Phase 1: event 2; once it is gone, phase 2 when slot 7 is empty.
  // Phase 2: event 3, which alone writes the stage's end (+945): without memory it is tried again
  // on the next tick, with no event number meanwhile; award 4 queued and the session told once the
  // task is made; then phase 3 once it is gone.
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
      {2, SpawnEventTask3},
  });
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 100. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 to 2 run
  // their events, every later phase is idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C09D0,
                                     .deletingDestructor = 0x825C0C18,
                                     .advanceEvents = 0x825C2FE0,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 24; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 23> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C0F28, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType56Getters, GetStageType, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType56) == kStageSize);
static_assert(kStageClassRows[56].size == sizeof(StageType56) &&
              kStageClassRows[56].constructor == StageType56::ConstructAddress);

inline constexpr auto kStageType56Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType56::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType56::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType56::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType56::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType56Class{
    .name = "StageType56", .image = StageType56::kVTable, .rows = kStageType56Slots};

QF_STAGE_TASK_CLASS_FINISHED(56, 1);
QF_STAGE_TASK_CLASS_FINISHED(56, 2);
QF_STAGE_TASK_CLASS_FINISHED(56, 3);

// The function-table entries and class tables of stage type 56.
inline constexpr auto kStageType56Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType56Task1, StageType56Task2, StageType56Task3, StageType56>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType56Task3::Construct),
    }));
inline constexpr auto kStageType56ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType56Class,
    &kStageType56Task1Class,
    &kStageType56Task2Class,
    &kStageType56Task3Class,
});

}  // namespace qf
