// Stage type 31: a stage on Stage with two events. Event 1 (StageType31Task1) walks the party of
// slots 0 to 2 in from the left and, once the fader and slot 0 are ready, hands play over (result
// byte +947 255). Once play has reached area 4 with no enemy left (kind 46 marked), event 2
// (StageType31Task2) brings kind-19 fighters into slots 8 to 10 and kind-15 fighters into slots
// 11 to 13 right of the view, scrolls on, shows banner 8 and ends by the stage variant (GameState
// +944): variants 38 and 41 send the group off to the left and the party off to the right (stage
// result 255), variant 46 sends the group off and closes on the fader (stage result 254). While
// the stage result has bit 7 set, phase 1 marks kinds 39 to 43 on every tick. Here too: the slot
// command interpreter (stage slot 13, commands 2 to 11). The class adds no fields to the Stage.
// Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/shared/deleting_destructor.h"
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

// The stage's data getters in guest address order: the stage type, the stage's constant (also
// named GetValue), then GetTable1 .. 10 (also named GetData1 .. 10): image records, GetTable2 the
// word stored at an image address.
inline constexpr auto kStageType31Getters = std::to_array<DataGetterRow>({
    {0x825AE380, GetterAnswer::kConstant, 31},
    {0x825AE388, GetterAnswer::kConstant, 15569},
    {0x825AE390, GetterAnswer::kAddress, 0x82922998},
    {0x825AE3A0, GetterAnswer::kWordAt, 0x82337DD4},
    {0x825AE3B0, GetterAnswer::kAddress, 0x82338178},
    {0x825AE3C0, GetterAnswer::kAddress, 0x82338180},
    {0x825AE3D0, GetterAnswer::kAddress, 0x82338190},
    {0x825AE3E0, GetterAnswer::kAddress, 0x823381A8},
    {0x825AE3F0, GetterAnswer::kAddress, 0x8292298C},
    {0x825AE400, GetterAnswer::kAddress, 0x829229D8},
    {0x825AE410, GetterAnswer::kAddress, 0x823381B8},
    {0x825AE420, GetterAnswer::kAddress, 0x823384D0},
});
static_assert(kStageType31Getters.size() == 12);
static_assert(kStageType31Getters[0].address + 8 == kStageType31Getters[1].address);
static_assert(kStageType31Getters[1].address + 8 == kStageType31Getters[2].address);
static_assert(kStageType31Getters[11].address - kStageType31Getters[2].address == 9 * 16);

// The class's destructor, the deleting destructor's row.
void DestructStageType31(Guest g, GuestAddr stage);

// Event 1 (72 bytes): the result words of slot 0 (role 0) and the five principal slots. The
// constructor closes the window's target half-width. Finished in state 4.
struct StageType31Task1 {
  static constexpr GuestAddr kVTable = 0x82337D44;
  static constexpr int16_t kFinished = 4;
  StageTask task;
  be<int32_t> results[6];

  QF_STATIC_ROUTINE(0x825AE430, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x825AE770, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  static constexpr EventTaskRow<StageType31Task1> kRow{
      .run = 0x825AF720, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(sizeof(StageType31Task1) == 72);

// Event 2 (84 bytes): the same words, then +72, +76, +80 those of slots 8, 9 and 10 (role 255);
// slots 11 to 13 are asked too, their answers dropped. Finished in state 16.
struct StageType31Task2 {
  static constexpr GuestAddr kVTable = 0x82337D50;
  static constexpr int16_t kFinished = 16;
  static constexpr uint32_t kSlot8 = kEventOwnResults;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 2;
  StageTask task;
  be<int32_t> results[9];

  QF_STATIC_ROUTINE(0x825AE8C8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<6>({
      KeptSlot(8, kSlot8),
      KeptSlot(9, kSlot8 + 1),
      KeptSlot(10, kSlot10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(13),
  });
  static constexpr EventTaskRow<StageType31Task2> kRow{.construct = 0x825AE4A8,
                                                       .run = 0x825AF850,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType31Task2, results) + 4 * StageType31Task2::kSlot8 == 72);
static_assert(offsetof(StageType31Task2, results) + 4 * StageType31Task2::kSlot10 == 80);
static_assert(sizeof(StageType31Task2) == 84);

struct StageType31 {
  static constexpr GuestAddr kVTable = 0x82337CC8;
  static constexpr int16_t kOpening = 0;  // event 1, then area 4 with no enemy left
  static constexpr int16_t kGroup = 1;    // event 2, with the marks while the stage is over
  static constexpr int16_t kDone = 2;     // nothing left
  static constexpr int32_t kAreaNeeded = 4;
  static constexpr int32_t kMarkedKind = 46;
  static constexpr int32_t kEndMarks[] = {39, 40, 41, 42, 43};

  Stage stage;

  static constexpr DeletingDestructorOf kDestructor{0x825AE510, &DestructStageType31};
  QF_ROW_ROUTINES(kDestructor, (DeletingDestructor, DeletingDestructorRow));
  // Phase 0: event 1's task on the tick the phase is entered (event number 1; without memory tried
  // again on the next tick); then 1 while it runs, before area 4 or while an enemy
  // (slots 8 to 31) is alive; then kind 46 marked and phase 1 (0).
  static uint32_t AwaitArea4Clear(Guest g, GuestAddr stage);
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType31Task1),
                                        .construct = StageType31Task1::Construct,
                                        .wait = AwaitArea4Clear,
                                        .address = 0x825AE570};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  // Phase 1: event 2's task on the tick the phase is entered (event number 2; without memory the
  // phase is entered again on the next tick, no event number meanwhile); on the other ticks kinds
  // 39 to 43 marked while the stage result has bit 7 set, then 1 while the task runs; then phase
  // 2 (0).
  QF_STATIC_ROUTINE(0x825AE668, uint32_t, SpawnEventTask2, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kGroup, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (other phases: 1), then the stage's
  // timer.
  static constexpr StageTypeRow kRow{
      .construct = 0x825AE340, .advanceEvents = 0x825AF9E8, .table = kVTable, .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (AdvanceEvents, StageEventMethod));
  // Stage slot 13: commands 2 to 11; -1 for a slot without a fighter (or past the 24 slots the
  // command words cover).
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825AF070, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType31Getters, GetStageType, GetStageConstant, GetTable1, GetTable2,
                        GetTable3, GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9,
                        GetTable10);
};
static_assert(sizeof(StageType31) == kStageSize);
static_assert(kStageClassRows[31].size == sizeof(StageType31) &&
              kStageClassRows[31].constructor == StageType31::ConstructAddress);

// The event method's hook is chosen here as in the other types of 21 to 33 (slot 11; unverified
// against the image's table).
inline constexpr auto kStageType31Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType31::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType31::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType31::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType31::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType31Class{
    .name = "StageType31", .image = StageType31::kVTable, .rows = kStageType31Slots};

// The finished tests: event 1's state 4 is answered by the image's test of type 56's first event;
// no image routine is known for event 2's state 16, which answers where nothing else does.
QF_STAGE_TASK_CLASS_FINISHED(31, 1);
QF_STAGE_TASK_CLASS_IN_STATE(31, 2, StageType31Task2::kFinished);

// The function-table entries and class tables of stage type 31.
inline constexpr auto kStageType31Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType31Task1, StageType31Task2, StageType31>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType31Task1::Construct),
                               QF_ROUTINE_ENTRY(StageType31::SpawnEventTask2),
                           }));
inline constexpr auto kStageType31ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType31Class,
    &kStageType31Task1Class,
    &kStageType31Task2Class,
});

}  // namespace qf
