// Stage type 62: the kind-10 fighter of slot 7 wakes, and the kind-55 giant grows in slot 8.
//   - Phase 0, event 1 (StageType62Task1): the window fixed on 496.0, the kind-10 fighter spawned
//     in slot 7, slots 0 to 2 walking in, message 1, the slot-7 fighter's own sequence (attack
//     objects around it, effects, the ramp of its colour factor) while the music fades out, track
//     17, the lines of slots 1 and 2, and the slot-7 fighter handed to play. The phase ends on a
//     frame the slot-7 fighter shows action 114 with the preload files ready: action 101, command
//     byte 1, the files adopted and phase 1 in the same call.
//   - Phase 1, event 2 (StageType62Task2): the line-up and the respawn, message 7, the kind-55
//     fighter grown in slot 8 (messages 8 and 9), the lines of slots 1 and 2 (messages 10 to 14),
//     slots 0 and 7 running at the slot-8 fighter, the fade over 180 frames, kind 10 marked in the
//     progress set and the stage result -2.
//   - Phase 2: nothing further.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 22). The class adds no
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
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, GetTable1 and GetTable2
// (image records).
inline constexpr auto kStageType62Getters = std::to_array<DataGetterRow>({
    {0x825C7188, GetterAnswer::kConstant, 62},
    {0x825C7190, GetterAnswer::kAddress, 0x8292291C},
    {0x825C71A0, GetterAnswer::kAddress, 0x82340F40},
});

// The fighter slots the events watch (named on the stage class too).
struct StageType62Slots {
  static constexpr uint32_t kWokenSlot = 7;  // the kind-10 fighter
  static constexpr uint32_t kGiantSlot = 8;  // the kind-55 fighter
};

// Event 1 (76 bytes; finished in step 7): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), then slot 7 at +72.
struct StageType62Task1 {
  static constexpr GuestAddr kVTable = 0x82340F14;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 6; always 1.
  QF_STATIC_ROUTINE(0x825C81A0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<1>({KeptSlot(StageType62Slots::kWokenSlot, kSlot7)});
  static constexpr EventViewRow kView{.centre = Fixed16(496)};
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 496.0 with half-width
  // 320.0, PlayWork's range 0 .. 28672.0, height -160.0 and depth from its depthMax. Answers the
  // task.
  static constexpr EventTaskRow<StageType62Task1> kRow{.construct = 0x825C71B0,
                                                       .run = 0x825C8C20,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType62Task1, results) + 4 * StageType62Task1::kSlot7 == 72);
static_assert(sizeof(StageType62Task1) == 76);

// Event 2 (80 bytes; finished in step 11): slot 0 and the principals, then slot 7 at +72 and
// slot 8 at +76.
struct StageType62Task2 {
  static constexpr GuestAddr kVTable = 0x82340F20;
  static constexpr int16_t kFinished = 11;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // The script, steps 0 to 10; always 1.
  QF_STATIC_ROUTINE(0x825C85F8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<2>({KeptSlot(StageType62Slots::kWokenSlot, kSlot7),
                       KeptSlot(StageType62Slots::kGiantSlot, kSlot8)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the wait counter 112. Answers the task.
  static constexpr EventTaskRow<StageType62Task2> kRow{.construct = 0x825C7280,
                                                       .run = 0x825C8D60,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType62Task2, results) + 4 * StageType62Task2::kSlot7 == 72);
static_assert(offsetof(StageType62Task2, results) + 4 * StageType62Task2::kSlot8 == 76);
static_assert(sizeof(StageType62Task2) == 80);

struct StageType62 : StageType62Slots {
  static constexpr GuestAddr kVTable = 0x82340E98;
  static constexpr uint16_t kDepthWord = 300;  // PlayWork's depthMax
  static constexpr uint32_t kClosingAward = 3;

  Stage stage;

  // SpawnEventTask1, phase 0: event 1, then the slot-7 fighter in action 114 with the preload
  // files ready.
  // SpawnEventTask2, phase 1: event 2 (award 3 queued and the session told on entry), then phase
  // 2. Event 2 alone writes the stage result: without memory it is tried again on the next frame,
  // and its award waits for the frame the task is made.
  static uint32_t UntilWokenFighterIsSentOff(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType62Task1),
       .construct = StageType62Task1::Construct,
       .wait = UntilWokenFighterIsSentOff,
       .address = 0x825C7430},
      {.event = 2,
       .size = sizeof(StageType62Task2),
       .construct = StageType62Task2::Construct,
       .enter = QueueAwardOnEntry<kClosingAward>,
       .address = 0x825C7358},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 300. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 and 1 by
  // their spawners, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C7140,
                                     .deletingDestructor = 0x825C72F8,
                                     .advanceEvents = 0x825C8EB8,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 22; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 21> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C7550, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType62Getters, GetStageType, GetTable1, GetTable2);
};
static_assert(sizeof(StageType62) == kStageSize);
static_assert(kStageClassRows[62].size == sizeof(StageType62) &&
              kStageClassRows[62].constructor == StageType62::ConstructAddress);

inline constexpr auto kStageType62Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType62::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType62::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType62::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType62::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType62Class{
    .name = "StageType62", .image = StageType62::kVTable, .rows = kStageType62Slots};

// The finished tests the task tables hold: steps 7 and 11.
QF_STAGE_TASK_CLASS_FINISHED(62, 1);
QF_STAGE_TASK_CLASS_FINISHED(62, 2);

// The function-table entries and class tables of stage type 62.
inline constexpr auto kStageType62Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType62Task1, StageType62Task2, StageType62>());
inline constexpr auto kStageType62ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType62Class,
    &kStageType62Task1Class,
    &kStageType62Task2Class,
});

}  // namespace qf
