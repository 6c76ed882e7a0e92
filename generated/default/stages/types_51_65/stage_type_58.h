// Stage type 58: two scripted events around the kind-52 opponent of fighter slot 7.
//   - Event 1 (StageType58Task1, phase 0): once the fader has run, the opponent (controller 43)
//     comes into slot 7 while slots 0 to 2 walk in from the left; when slot 0's fighter is within
//     128.0 of the window centre (780.0) the window closes, the opponent is placed right of it,
//     effects run across it while its colour factor rises, message 1 shows, the music fades out
//     and, once the opponent stands idle, it is handed over to play with track 19. The phase waits
//     until slot 7 is empty.
//   - Event 2 (StageType58Task2, phase 1): the music fades out; once nobody of slots 0 to 5 is
//     busy, track 4 starts, the party walks to its marks, message 2 shows, the closing byte is set
//     and, once the fader has run, kind 52 is marked, the next stage is 63 and the stage result -2.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 13). The stage's type
// getter (slot 8) is the image's constant-58 routine, GetPrimitiveCount58 (also called
// StageType58::GetStageType). The class adds no fields to the Stage. Guest main thread only.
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
#include "world/display/display_object.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1 .. 6 (image records).
inline constexpr auto kStageType58Getters = std::to_array<DataGetterRow>({
    {0x825C33C0, GetterAnswer::kAddress, 0x8233F080},
    {0x825C33D0, GetterAnswer::kAddress, 0x8233F098},
    {0x825C33E0, GetterAnswer::kAddress, 0x82923348},
    {0x825C33F0, GetterAnswer::kAddress, 0x82923354},
    {0x825C3400, GetterAnswer::kAddress, 0x8233FE64},
    {0x825C3410, GetterAnswer::kAddress, 0x82923324},
});
static_assert(kStageType58Getters.size() == 6);
static_assert(kStageType58Getters[5].address - kStageType58Getters[0].address == 5 * 16);

// Event 1 (76 bytes; finished in step 7): the interpreter's answers for slot 0 (role 0), the five
// principal slots (roles 1 to 5), then slot 7 at +72.
struct StageType58Task1 {
  static constexpr GuestAddr kVTable = 0x8233FE3C;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 6; always 1.
  QF_STATIC_ROUTINE(0x825C3F10, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  // The first event's view; the wait counter stays as the cleared block leaves it.
  static constexpr EventViewRow kView{.centre = opponent::kEventCentre};
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 780.0 with half-width
  // 320.0, PlayWork's range 0 .. 28672.0, height -160.0 and depth from its depthMax. Answers the
  // task.
  static constexpr EventTaskRow<StageType58Task1> kRow{.construct = 0x825C3420,
                                                       .run = 0x825C4548,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType58Task1, results) + 4 * StageType58Task1::kSlot7 == 72);
static_assert(sizeof(StageType58Task1) == 76);

// Event 2 (72 bytes; finished in step 5): slot 0 and the principals.
struct StageType58Task2 {
  static constexpr GuestAddr kVTable = 0x8233FE48;
  static constexpr int16_t kFinished = 5;
  StageTask task;
  be<int32_t> results[6];

  // The script, steps 0 to 4; always 1.
  QF_STATIC_ROUTINE(0x825C3680, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::array<WatchedSlot, 0>{});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the wait counter 112. Answers the task.
  static constexpr EventTaskRow<StageType58Task2> kRow{.construct = 0x825C34F0,
                                                       .run = 0x825C4418,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType58Task2, results) == 48);
static_assert(sizeof(StageType58Task2) == 72);

struct StageType58 {
  static constexpr GuestAddr kVTable = 0x8233FDC0;
  static constexpr uint16_t kDepthWord = 300;  // PlayWork's depthMax
  static constexpr uint8_t kNextStage = 63;

  Stage stage;

  // SpawnEventTask1, phase 0: event 1, then slot 7 empty.
  // SpawnEventTask2, phase 1: event 2, then phase 2 at once. The task alone writes the stage
  // result: without memory it is tried again on the next frame.
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType58Task1),
       .construct = StageType58Task1::Construct,
       .wait = opponent::WhileOpponentPresent,
       .address = 0x825C3910},
      {.event = 2,
       .size = sizeof(StageType58Task2),
       .construct = StageType58Task2::Construct,
       .address = 0x825C35C8},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
  });
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 300. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 and 1 by
  // their spawners, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C3378,
                                     .deletingDestructor = 0x825C3568,
                                     .advanceEvents = 0x825C4688,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 13; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 12> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C39D8, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType58Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6);
};
static_assert(sizeof(StageType58) == kStageSize);
static_assert(kStageClassRows[58].size == sizeof(StageType58) &&
              kStageClassRows[58].constructor == StageType58::ConstructAddress);

inline constexpr auto kStageType58Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType58::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, GetPrimitiveCount58Address),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType58::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType58::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType58Class{
    .name = "StageType58", .image = StageType58::kVTable, .rows = kStageType58Slots};

// The finished tests the task tables hold: steps 7 and 5.
QF_STAGE_TASK_CLASS_FINISHED(58, 1);
QF_STAGE_TASK_CLASS_FINISHED(58, 2);

// The function-table entries and class tables of stage type 58.
inline constexpr auto kStageType58Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType58Task1, StageType58Task2, StageType58>());
inline constexpr auto kStageType58ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType58Class,
    &kStageType58Task1Class,
    &kStageType58Task2Class,
});

}  // namespace qf
