// Stage type 63: three scripted events around the kind-51 opponent of fighter slot 7, and a scene
// that changes colour around the second.
//   - Phase 0, event 1 (StageType63Task1): the party fades in inside a narrowing view, the
//     opponent is spawned with a gauge-A floor at one eighth of its gauge, fades in, the party
//     speaks and the opponent is handed over to play. The phase ends once its gauge A has been
//     beaten down to that floor (pinned there meanwhile) and the preload files are in.
//   - Phase 1, event 2 (StageType63Task2): the music fades, track 22, everyone walks to their
//     marks, the opponent acts around message 10 and its command 10 switches the scene colour set
//     at once; track 11 and the opponent moves on. Once slot 7 is empty the colour set is blended
//     back over the 160 frames the event leaves in the wait counter.
//   - Phase 2, event 3 (StageType63Task3): award 6 and the session told; the music fades with cue
//     1056 half-way, messages 8 and 9, the party walks off to the right, kinds 51 and 47 are
//     marked, the stage result is 255 and the closing fade takes the cue along.
//   - Phase 3: idle.
// Here too: the slot command interpreter (stage slot 13, commands 2 to 11). Guest main thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 3.
inline constexpr auto kStageType63Getters = std::to_array<DataGetterRow>({
    {0x825C8FC8, GetterAnswer::kConstant, 63},
    {0x825C8FD0, GetterAnswer::kAddress, 0x82923700},
    {0x825C8FE0, GetterAnswer::kAddress, 0x8292370C},
    {0x825C8FF0, GetterAnswer::kAddress, 0x823410F0},
});
static_assert(kStageType63Getters[3].address - kStageType63Getters[1].address == 2 * 16);

// The scene colour set: each SceneWork float with its target, and its blend start in display mode
// 1 and in the others (image floats). Rows in the blend's order; the switch sets them three at a
// time, in the same order. The target of +80 is +8's.
inline constexpr auto kStageType63Colours = std::to_array<SceneColourShiftRow>({
    {.offset = 48, .mode1From = 0x82340F94, .otherFrom = 0x82923798, .to = 0x82340F94},
    {.offset = 52, .mode1From = 0x82340F94, .otherFrom = 0x8292379C, .to = 0x82340F98},
    {.offset = 56, .mode1From = 0x82340F94, .otherFrom = 0x829237A0, .to = 0x82340F9C},
    {.offset = 0, .mode1From = 0x82340F94, .otherFrom = 0x829237A4, .to = 0x82340FA0},
    {.offset = 4, .mode1From = 0x82340F94, .otherFrom = 0x829237A8, .to = 0x82340FA4},
    {.offset = 8, .mode1From = 0x82340F94, .otherFrom = 0x829237AC, .to = 0x82340FA8},
    {.offset = 16, .mode1From = 0x82340F94, .otherFrom = 0x829237B0, .to = 0x82340FAC},
    {.offset = 20, .mode1From = 0x82340F94, .otherFrom = 0x829237B4, .to = 0x82340FB0},
    {.offset = 24, .mode1From = 0x82340F94, .otherFrom = 0x829237B8, .to = 0x82340FB4},
    {.offset = 32, .mode1From = 0x82340F94, .otherFrom = 0x829237BC, .to = 0x82340FB8},
    {.offset = 36, .mode1From = 0x82340F94, .otherFrom = 0x829237C0, .to = 0x82340FBC},
    {.offset = 40, .mode1From = 0x82340F94, .otherFrom = 0x829237C4, .to = 0x82340FC0},
    {.offset = 64, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FC4},
    {.offset = 68, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FC8},
    {.offset = 72, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FCC},
    {.offset = 80, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FA8},
    {.offset = 84, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FD4},
    {.offset = 88, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FD8},
    {.offset = 96, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FDC},
    {.offset = 100, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FE0},
    {.offset = 104, .mode1From = 0x82000B48, .otherFrom = 0x82000B48, .to = 0x82340FE4},
});
static_assert(kStageType63Colours.size() == 21);
// The other modes' starts are one table of twelve floats, in the rows' order.
inline constexpr bool StageType63StartsInOrder() {
  for (uint32_t k = 0; k < 12; ++k) {
    if (kStageType63Colours[k].otherFrom != 0x82923798 + 4 * k) return false;
  }
  return true;
}
static_assert(StageType63StartsInOrder());
// The switch's seven triples: three neighbouring floats each.
inline constexpr bool StageType63TriplesAdjoin() {
  for (uint32_t k = 0; k < kStageType63Colours.size(); k += 3) {
    const uint32_t first = kStageType63Colours[k].offset;
    if (kStageType63Colours[k + 1].offset != first + 4) return false;
    if (kStageType63Colours[k + 2].offset != first + 8) return false;
  }
  return true;
}
static_assert(StageType63TriplesAdjoin());

// The opponent's fighter slot (named on the stage class too).
struct StageType63Slots {
  static constexpr uint32_t kOpponentSlot = 7;  // the kind-51 fighter
};

// Event 1 (76 bytes; finished in step 7): slot 0 (role 0), the five principal slots (roles 1 to
// 5), then slot 7 at +72.
struct StageType63Task1 {
  static constexpr GuestAddr kVTable = 0x82341080;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped on 1280.0 with half-width
  // 320.0, PlayWork's range 512.0 .. 2048.0, height -160.0 and depth from its depthMax, the wait
  // counter 16, and the fighters of slots 0, 1, 2 and 6 made invisible. Answers the task.
  QF_STATIC_ROUTINE(0x825CA120, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 6; always 1.
  QF_STATIC_ROUTINE(0x825CA270, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<1>({KeptSlot(StageType63Slots::kOpponentSlot, kSlot7)});
  static constexpr EventTaskRow<StageType63Task1> kRow{
      .run = 0x825CAE30, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType63Task1, results) + 4 * StageType63Task1::kSlot7 == 72);
static_assert(sizeof(StageType63Task1) == 76);

// Event 2 (76 bytes; finished in step 6): as event 1's results; the wait counter 128.
struct StageType63Task2 {
  static constexpr GuestAddr kVTable = 0x82341064;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr int32_t kBlendFrames = 160;  // left in the wait counter for phase 1
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0, 1, 3, 4 and 5; always 1.
  QF_STATIC_ROUTINE(0x825CA840, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<StageType63Task2> kRow{.construct = 0x825C9000,
                                                       .run = 0x825CAF70,
                                                       .table = kVTable,
                                                       .countdown = 128,
                                                       .watched = StageType63Task1::kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType63Task2, results) + 4 * StageType63Task2::kSlot7 == 72);
static_assert(sizeof(StageType63Task2) == 76);

// Event 3 (72 bytes; finished in step 6): slot 0 and the principal slots; the wait counter 112.
struct StageType63Task3 {
  static constexpr GuestAddr kVTable = 0x82341070;
  static constexpr int16_t kFinished = 6;
  StageTask task;
  be<int32_t> results[6];

  // The script, steps 0 to 5; always 1.
  QF_STATIC_ROUTINE(0x825C9228, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::array<WatchedSlot, 0>{});
  static constexpr EventTaskRow<StageType63Task3> kRow{.construct = 0x825C9078,
                                                       .run = 0x825CABD0,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType63Task3) == 72);

struct StageType63 : StageType63Slots {
  static constexpr GuestAddr kVTable = 0x82340FE8;
  static constexpr uint32_t kOpponentKind = 51;
  static constexpr int32_t kWornDownPart = 8;      // its gauge A is worn down to an eighth
  static constexpr uint32_t kFadeScriptLayer = 2;  // the scene's layer fade script word +2568
  // The layer fade script word (+2568) after the switch and during the blend (image records).
  static constexpr GuestAddr kSwitchedFadeScript = 0x8292381C;
  static constexpr GuestAddr kBlendFadeScript = 0x8292369C;
  static constexpr GuestAddr kBlendStep = 0x8234107C;  // t per frame of the blend (an image float)

  Stage stage;
  uint8_t spare203960;  // +203960: 0 from the constructor; nothing else touches it
  uint8_t unused203961[7];

  // The block cleared, Stage::Construct, this class's table. Answers the stage.
  QF_STATIC_ROUTINE(0x825C8F78, GuestAddr, Construct, GuestAddr stage);
  static constexpr uint32_t kClosingAward = 6;
  // SpawnEventTask1, phase 0: event 1 and the second background layer's word cleared; then the
  // opponent's gauge A pinned at its floor once it is down to it, and the preload files adopted
  // (0).
  // SpawnEventTask2, phase 1: event 2; then, once slot 7 is empty, the colour blend until the wait
  // counter runs out (0).
  // SpawnEventTask3, phase 2: event 3 with award 6 queued and the session told; then phase 3 (0).
  // Event 3 alone writes the stage result: without memory the phase is entered again on the next
  // frame, and the award and the session call wait for the frame the task is made.
  static void ClearSecondLayer(Guest g, GuestAddr stage);
  static uint32_t WornDownThenFiles(Guest g, GuestAddr stage);
  static uint32_t BlendOnceTheOpponentHasGone(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType63Task1),
       .construct = StageType63Task1::Construct,
       .wait = WornDownThenFiles,
       .enter = ClearSecondLayer,
       .address = 0x825CAD00},
      {.event = 2,
       .size = sizeof(StageType63Task2),
       .construct = StageType63Task2::Construct,
       .wait = BlendOnceTheOpponentHasGone,
       .address = 0x825C9580},
      {.event = 3,
       .size = sizeof(StageType63Task3),
       .construct = StageType63Task3::Construct,
       .enter = QueueAwardOnEntry<kClosingAward>,
       .address = 0x825C9150},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2, SpawnEventTask3);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {1, SpawnEventTask2},
      {2, SpawnEventTask3},
  });
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phases 0 to 2, every
  // later phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x825C90F0,
                                     .advanceEvents = 0x825CB0B0,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageEventMethod));
  // Stage slot 13: commands 2 to 11; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C9A78, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType63Getters, GetStageType, GetTable1, GetTable2, GetTable3);
};
static_assert(offsetof(StageType63, spare203960) == 203960);
static_assert(sizeof(StageType63) == 203968);
static_assert(kStageClassRows[63].size == sizeof(StageType63) &&
              kStageClassRows[63].constructor == StageType63::ConstructAddress);

inline constexpr auto kStageType63Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType63::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType63::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType63::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType63::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType63Class{
    .name = "StageType63", .image = StageType63::kVTable, .rows = kStageType63Slots};

// The switch of the colour set to its targets (seven triples) and the blend back toward its
// starts at t (start x (1 - t) + target x t per row; the starts by the display mode).
void SwitchStageType63Colours(Guest g);
void BlendStageType63Colours(Guest g, float t);
// The colour factor of the party's fighters (slots 0, 1, 2 and 6), those that are there.
void SetStageType63PartyColour(Guest g, float v);

// Event 1 ends in type 56's step-7 test, events 2 and 3 in the step-6 test of type 12's tasks.
QF_STAGE_TASK_CLASS_FINISHED(63, 1);
QF_STAGE_TASK_CLASS_FINISHED(63, 2);
QF_STAGE_TASK_CLASS_FINISHED(63, 3);

// The function-table entries and class tables of stage type 63.
inline constexpr auto kStageType63Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType63Task1, StageType63Task2, StageType63Task3, StageType63>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType63::Construct),
        QF_ROUTINE_ENTRY(StageType63Task1::Construct),
    }));
inline constexpr auto kStageType63ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType63Class,
    &kStageType63Task1Class,
    &kStageType63Task2Class,
    &kStageType63Task3Class,
});

}  // namespace qf
