// Stage type 54: three scripted events around the kind-52 opponent of fighter slot 7.
//   - Event 1 (StageType54Task1, phase 0): once the fader has run, the opponent arrives right of
//     the window centre (780.0) while slots 0 to 2 walk in; when slot 0's fighter is within 128.0
//     of the centre the window closes, the opponent runs its effects and fades in, message 1
//     shows, the music fades out and, once the opponent stands idle, it is handed over to play
//     with track 19. The phase then waits until the opponent's gauge A has fallen to an eighth of
//     its maximum (pinned there from then on) and the preload files are ready.
//   - Event 2 (StageType54Task2, phase 1): the music is cross-faded against cue 1058, the party
//     lines up, the opponent steps (commands 4 and 9) while message 7 shows, the cue fades out and
//     track 11 starts. The phase waits until slot 7 is empty.
//   - Event 3 (StageType54Task3, phase 2): the music fades over 128 frames with cue 1059 from
//     half-way, message 2, a kind-51 fighter in slot 8, the principals respawned, messages 3/5 and
//     4/6 by the choice sum of slots 1 and 2, slot 0's fighter walks to the centre and dissolves,
//     track 12, the fader's 180-frame fade, kinds 52 and 53 marked and the stage result -2.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 14). The class adds no
// fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/opponent_stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 (an image
// record behind the task tables).
inline constexpr auto kStageType54Getters = std::to_array<DataGetterRow>({
    {0x825BE468, GetterAnswer::kConstant, 54},
    {0x825BE470, GetterAnswer::kAddress, 0x8233F574},
});
static_assert(kStageType54Getters.size() == 2);

// Event 1 (76 bytes; finished in step 7): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), then slot 7 at +72.
struct StageType54Task1 {
  static constexpr GuestAddr kVTable = 0x8233F534;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 6; always 1.
  QF_STATIC_ROUTINE(0x825BF148, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventViewRow kView{.centre = opponent::kEventCentre, .wait = 16};
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 780.0 with half-width
  // 320.0, PlayWork's range 0 .. 28672.0, height -160.0 and depth from its depthMax, the wait
  // counter 16. Answers the task.
  static constexpr EventTaskRow<StageType54Task1> kRow{.construct = 0x825BE480,
                                                       .run = 0x825C0258,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType54Task1, results) + 4 * StageType54Task1::kSlot7 == 72);
static_assert(sizeof(StageType54Task1) == 76);

// Event 2 (76 bytes; finished in step 5): as event 1's.
struct StageType54Task2 {
  static constexpr GuestAddr kVTable = 0x8233F540;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr int32_t kCue = 1058;
  StageTask task;
  be<int32_t> results[7];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the wait counter 112, and cue 1058 on the active
  // track at the image's 0.0.
  QF_STATIC_ROUTINE(0x825BE560, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 4; always 1.
  QF_STATIC_ROUTINE(0x825BF670, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<StageType54Task2> kRow{
      .run = 0x825C0398, .watched = StageType54Task1::kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType54Task2, results) + 4 * StageType54Task2::kSlot7 == 72);
static_assert(sizeof(StageType54Task2) == 76);

// Event 3 (84 bytes; finished in step 12): slot 0, the principals, slot 8 at +72, and the two
// fade counters.
struct StageType54Task3 {
  static constexpr GuestAddr kVTable = 0x8233F54C;
  static constexpr int16_t kFinished = 12;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr int32_t kMusicFade = 128;
  static constexpr int32_t kCueAt = 64;  // the music counter at which cue 1059 starts
  static constexpr int32_t kCue = 1059;
  StageTask task;
  be<int32_t> results[7];
  be<int32_t> musicFadeCounter;  // +76
  be<int32_t> cueFadeCounter;    // +80

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the music counter 128 and the cue counter 0.
  QF_STATIC_ROUTINE(0x825BE5F0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 11; always 1.
  QF_STATIC_ROUTINE(0x825BFA20, uint32_t, Step, GuestAddr task);
  // The music fade, once a frame between the task's counter and the scroll window.
  static void FadeMusic(Guest g, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(8, kSlot8)});
  // Run: the run of the shape, with the music fade between the task's counter and the scroll
  // window.
  static constexpr EventTaskRow<StageType54Task3> kRow{
      .run = 0x825C04D8, .watched = kWatched, .step = Step, .upkeep = FadeMusic};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType54Task3, results) + 4 * StageType54Task3::kSlot8 == 72);
static_assert(offsetof(StageType54Task3, musicFadeCounter) == 76);
static_assert(offsetof(StageType54Task3, cueFadeCounter) == 80);
static_assert(sizeof(StageType54Task3) == 84);

struct StageType54 {
  static constexpr GuestAddr kVTable = 0x8233F4B8;
  static constexpr uint16_t kDepthWord = 300;  // PlayWork's depthMax
  static constexpr uint32_t kAward = 7;        // queued as event 3 starts

  Stage stage;

  // Phase 0: event 1, then the opponent's gauge A at an eighth of its maximum (pinned there each
  // frame) and the preload files ready (adopted on the frame the phase moves on). Without the
  // opponent the phase waits and pins nothing.
  // SpawnEventTask2, phase 1: event 2, then slot 7 empty.
  // SpawnEventTask3, phase 2: event 3 with award 7 queued and the session service told, then phase
  // 3 at once. The task alone writes the stage result: without memory it is tried again on the next
  // frame, and the award and session call wait for the task.
  static uint32_t WhilePinningTheOpponentsGauge(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 2,
       .size = sizeof(StageType54Task2),
       .construct = StageType54Task2::Construct,
       .wait = opponent::WhileOpponentPresent,
       .address = 0x825BE8A8},
      {.event = 3,
       .size = sizeof(StageType54Task3),
       .construct = StageType54Task3::Construct,
       .enter = QueueAwardOnEntry<kAward>,
       .address = 0x825BE6C8},
      {.event = 1,
       .size = sizeof(StageType54Task1),
       .construct = StageType54Task1::Construct,
       .wait = WhilePinningTheOpponentsGauge,
       .address = 0x825BE7A0},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask2, SpawnEventTask3, SpawnEventTask1);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
      {2, SpawnEventTask3},
  });
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 300. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 to 2 by their
  // spawners, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825BE420,
                                     .deletingDestructor = 0x825BE668,
                                     .advanceEvents = 0x825C0668,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 14; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 13> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825BE970, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType54Getters, GetStageType, GetTable1);
};
static_assert(sizeof(StageType54) == kStageSize);
static_assert(kStageClassRows[54].size == sizeof(StageType54) &&
              kStageClassRows[54].constructor == StageType54::ConstructAddress);

inline constexpr auto kStageType54Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType54::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType54::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType54::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType54::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType54Class{
    .name = "StageType54", .image = StageType54::kVTable, .rows = kStageType54Slots};

// The finished tests the task tables hold: steps 7, 5 and 12.
QF_STAGE_TASK_CLASS_FINISHED(54, 1);
QF_STAGE_TASK_CLASS_FINISHED(54, 2);
QF_STAGE_TASK_CLASS_FINISHED(54, 3);

// The function-table entries and class tables of stage type 54.
inline constexpr auto kStageType54Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType54Task1, StageType54Task2, StageType54Task3, StageType54>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType54Task2::Construct),
        QF_ROUTINE_ENTRY(StageType54Task3::Construct),
    }));
inline constexpr auto kStageType54ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType54Class,
    &kStageType54Task1Class,
    &kStageType54Task2Class,
    &kStageType54Task3Class,
});

}  // namespace qf
