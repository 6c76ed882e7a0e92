// Stage type 65: the kind-56 fighter of slot 7, an effect rain, and the stage's close.
//   - Phase 0, event 1 (StageType65Task1): the window fixed at 768.0, the first two background
//     layers' words swapped, the kind-56 fighter spawned in slot 7, slots 0, 1 and 2 placed right
//     of the view and walked to points near the centre, messages 1 to 6, the opening action, and
//     the slot-7 fighter handed over to play. Once the task is gone the rain starts; the phase ends
//     once slot 7 is empty and the preload files are ready.
//   - Phase 1, event 2 (StageType65Task2): award 5 and the session told; the music fades out,
//     track 12, the formation, missing principal fighters spawned again, a kind-12 fighter in
//     slot 8, the players' closing lines, a closing pair by the sign of the choice values, the
//     fade to black, kind 56 marked and the stage result 255.
//   - Phase 2: idle.
// The effect rain: once started, one effect at a random place of the visible window whenever the
// rain counter is a multiple of the interval, the interval falling from 47 to 7 with each.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 12). Guest main thread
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
#include "stages/shape/falling_effect.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 5 (image
// records).
inline constexpr auto kStageType65Getters = std::to_array<DataGetterRow>({
    {0x825CD318, GetterAnswer::kConstant, 65},
    {0x825CD320, GetterAnswer::kAddress, 0x8232DC30},
    {0x825CD330, GetterAnswer::kAddress, 0x8232DC40},
    {0x825CD340, GetterAnswer::kAddress, 0x8232DC58},
    {0x825CD350, GetterAnswer::kAddress, 0x82341280},
    {0x825CD360, GetterAnswer::kAddress, 0x8232E018},
});
static_assert(kStageType65Getters.size() == 6);
static_assert(kStageType65Getters[5].address - kStageType65Getters[1].address == 4 * 16);

// The fighter slots the events watch (named on the stage class too).
struct StageType65Slots {
  static constexpr uint32_t kHeldSlot = 7;    // the kind-56 fighter
  static constexpr uint32_t kSecondSlot = 8;  // event 2's kind-12 fighter
};

// Event 1 (76 bytes; finished in step 5): slot 0 (role 0), the five principal slots (roles 1 to
// 5), then slot 7 at +72.
struct StageType65Task1 {
  static constexpr GuestAddr kVTable = 0x82341254;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 4; always 1.
  QF_STATIC_ROUTINE(0x825CDDA8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(StageType65Slots::kHeldSlot, kSlot7)});
  static constexpr EventViewRow kView = SnappedView(Fixed16(768), 0, Fixed16(28672));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 768.0 with half-width
  // 0, PlayWork's range 0 .. 28672.0. Answers the task.
  static constexpr EventTaskRow<StageType65Task1> kRow{.construct = 0x825CD370,
                                                       .run = 0x825CE450,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType65Task1, results) + 4 * StageType65Task1::kSlot7 == 72);
static_assert(sizeof(StageType65Task1) == 76);

// Event 2 (76 bytes; finished in step 6): slot 0, the principal slots, then slot 8 at +72.
struct StageType65Task2 {
  static constexpr GuestAddr kVTable = 0x82341260;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr int32_t kMusicFrames = 112;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 5; always 1.
  QF_STATIC_ROUTINE(0x825CE038, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<1>({KeptSlot(StageType65Slots::kSecondSlot, kSlot8)});
  // Construct, as event 1's without the view; the wait counter 112 (the music fade). Answers the
  // task.
  static constexpr EventTaskRow<StageType65Task2> kRow{.construct = 0x825CD418,
                                                       .run = 0x825CE590,
                                                       .table = kVTable,
                                                       .countdown = kMusicFrames,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType65Task2, results) + 4 * StageType65Task2::kSlot8 == 72);
static_assert(sizeof(StageType65Task2) == 76);

struct StageType65 : StageType65Slots {
  static constexpr GuestAddr kVTable = 0x823411D8;
  static constexpr uint32_t kHeldKind = 56;
  static constexpr uint32_t kSecondKind = 12;

  Stage stage;
  // 0: no rain; 1 once phase 0 has seen its task gone, then + 1 every frame (never back to 0).
  be<int32_t> rainCounter;  // +203960
  // Frames between two effects: 47 at construction, one less after each effect down to 7.
  be<int32_t> rainInterval;  // +203964

  // The block cleared, Stage::Construct, this class's table, the rain off with interval 47.
  // Answers the stage.
  QF_STATIC_ROUTINE(0x825CD2B8, GuestAddr, Construct, GuestAddr stage);
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x825CD490, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 4; also named UpdateEvents): phases 0 and 1, every later phase
  // idle; the stage's timer; then the effect rain.
  QF_STATIC_ROUTINE(0x825CE6D0, void, AdvanceEvents, GuestAddr stage);
  // Phase 0: event 1 and the background layers' words; once it is gone the rain started, then
  // slot 7 empty and the preload files adopted, and phase 1 (0).
  QF_STATIC_ROUTINE(0x825CD5C8, uint32_t, SpawnEventTask1, GuestAddr stage);
  static constexpr uint32_t kClosingAward = 5;
  // Phase 1: event 2 with award 5 queued and the session told; then phase 2 once it is gone.
  // Event 2 alone writes the stage result: without memory the phase is entered again on the next
  // frame, and the award and the session call wait for the frame the task is made.
  static constexpr SpawnerRow kSpawners{.event = 2,
                                        .size = sizeof(StageType65Task2),
                                        .construct = StageType65Task2::Construct,
                                        .enter = QueueAwardOnEntry<kClosingAward>,
                                        .address = 0x825CD4F0};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask2, PhaseSpawner));
  // Stage slot 13: commands 2 to 12; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 11> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825CD708, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType65Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5);
};
static_assert(offsetof(StageType65, rainCounter) == 203960);
static_assert(offsetof(StageType65, rainInterval) == 203964);
static_assert(sizeof(StageType65) == 203968);
static_assert(kStageClassRows[65].size == sizeof(StageType65) &&
              kStageClassRows[65].constructor == StageType65::ConstructAddress);

inline constexpr auto kStageType65Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType65::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType65::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType65::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType65::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType65Class{
    .name = "StageType65", .image = StageType65::kVTable, .rows = kStageType65Slots};

// The finished tests the task tables hold: steps 5 and 6, held by types 10 and 12.
QF_STAGE_TASK_CLASS_FINISHED(65, 1);
QF_STAGE_TASK_CLASS_FINISHED(65, 2);

// The function-table entries and class tables of stage type 65.
inline constexpr auto kStageType65Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType65Task1, StageType65Task2, StageType65>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType65::Construct),
                               QF_ROUTINE_ENTRY(StageType65::SpawnEventTask1),
                               QF_ROUTINE_ENTRY(StageType65::AdvanceEvents),
                           }));
inline constexpr auto kStageType65ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType65Class,
    &kStageType65Task1Class,
    &kStageType65Task2Class,
});

}  // namespace qf
