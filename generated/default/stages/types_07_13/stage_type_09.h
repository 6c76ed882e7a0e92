// Stage type 9, three events under falling debris and a darkening sky. Event 1 (StageType09Task1)
// drops three kind-15 fighters in, brings a kind-8 fighter and the kind-9 foe of slot 7 (with its
// gauge floor) and shows the opening dialogue. Between the events the class keeps the foe's gauge
// at an eighth of its maximum until the fighter files are ready, then event 2 (StageType09Task2)
// brings a second kind-8 fighter, lowers the music and shows banner 4; on branch 27 a kind-1
// fighter joins, kind-44 fighters drop in and the view scrolls on, otherwise the stage ends. After
// event 2 the sky shifts colour over 3,072 passes while kind-44 fighters keep dropping into slots 9
// to 11, and event 3 (StageType09Task3) walks the party out and ends the stage. From the end of
// event 1 on, an EffectB03 falls at a random place at a rate that rises to one every 7 passes.
// Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/guest_addresses.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// Floats of the image the class and its tasks read (their values come with the image).
namespace stage09_constants {
inline constexpr GuestAddr kColourRate = 0x8232DBD8;    // colour shift per pass
inline constexpr GuestAddr kColourStart0 = 0x8232DAE0;  // the other modes' starts
inline constexpr GuestAddr kColourStart4 = 0x8232DAE4;
inline constexpr GuestAddr kColourStart8 = 0x8232DAE8;
inline constexpr GuestAddr kColourStart20 = 0x8232DAF0;
inline constexpr GuestAddr kColourStart24 = 0x8232DAF4;
inline constexpr GuestAddr kColourStart48 = 0x8232DB04;
inline constexpr GuestAddr kColourEndA = 0x8232DB08;  // the ends
inline constexpr GuestAddr kColourEndB = 0x8232DB10;
inline constexpr GuestAddr kColourEnd20 = 0x8232DB20;
inline constexpr GuestAddr kColourEnd24 = 0x8232DB24;
inline constexpr GuestAddr kAddedEndR = 0x8232DB28;  // the three added colours' ends
inline constexpr GuestAddr kAddedEndG = 0x8232DB2C;
inline constexpr GuestAddr kAddedEndB = 0x8232DB30;
}  // namespace stage09_constants

// The stage's data getters, in guest address order.
inline constexpr auto kStageType09Getters = std::to_array<DataGetterRow>({
    {0x82580F70, GetterAnswer::kConstant, 9},          // GetTypeId
    {0x82580F78, GetterAnswer::kAddress, 0x8232DC28},  // GetConstantTable1
    {0x82580F88, GetterAnswer::kAddress, 0x82921D60},  // GetDataRecord1
    {0x82580F98, GetterAnswer::kAddress, 0x82921D6C},  // GetDataRecord2
    {0x82580FA8, GetterAnswer::kAddress, 0x8232DC6C},  // GetConstantTable2
});
static_assert(kStageType09Getters.size() == 5);

// The sky's colours after event 2, in the order they are shifted: the first three vectors, then
// the three added colours (which start at the image's 0.0 in every mode).
inline constexpr auto kStageType09ColourShifts = [] {
  namespace k = stage09_constants;
  // clang-format off
  return std::to_array<SceneColourShiftRow>({
      {.offset = 48, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart48, .to = k::kColourStart48},
      {.offset = 52, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart48, .to = k::kColourEndA},
      {.offset = 56, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart48, .to = k::kColourEndA},
      {.offset = 0, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart0, .to = k::kColourEndB},
      {.offset = 4, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart4, .to = k::kColourEndA},
      {.offset = 8, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart8, .to = k::kColourEndA},
      {.offset = 16, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourEndA, .to = k::kColourEndA},
      {.offset = 20, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart20, .to = k::kColourEnd20},
      {.offset = 24, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart24, .to = k::kColourEnd24},
      {.offset = 32, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart8, .to = k::kColourEndB},
      {.offset = 36, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart8, .to = k::kColourEndA},
      {.offset = 40, .mode1From = addr::kCoordHigh, .otherFrom = k::kColourStart8, .to = k::kColourEndA},
      {.offset = 64, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndR},
      {.offset = 68, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndG},
      {.offset = 72, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndB},
      {.offset = 80, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndR},
      {.offset = 84, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndG},
      {.offset = 88, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndB},
      {.offset = 96, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndR},
      {.offset = 100, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndG},
      {.offset = 104, .mode1From = addr::kCoordLow, .otherFrom = addr::kCoordLow, .to = k::kAddedEndB},
  });
  // clang-format on
}();
static_assert(kStageType09ColourShifts.size() == 21);

// Event 1 (88 bytes): slot 0, the five principal slots, then slots 8 to 11.
struct StageType09Task1 {
  static constexpr GuestAddr kVTable = 0x8232DBB4;
  static constexpr int16_t kFinished = 7;
  static constexpr int32_t kDropDelay = 4;

  StageTask task;
  be<int32_t> results[10];  // +48

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the view snapped to 768.0, the x range opened to
  // 512.0 .. 2048.0, GameState's +952 cleared and the block's words set. Answers the task.
  QF_STATIC_ROUTINE(0x82580FB8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82582848, uint32_t, Step, GuestAddr task);
  // Slot 0, the principals, then slots 8 to 11, their answers kept.
  static constexpr auto kWatched = EventWatches<4>(KeptSlotRun<4>(8));
  static constexpr EventTaskRow<StageType09Task1> kRow{
      .run = 0x825836A0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType09Task1, results) == 48);
static_assert(sizeof(StageType09Task1) == 88);

// Event 2 (80 bytes): slot 0, the principals, slots 7 and 8 (9 to 11 run, their answers dropped).
struct StageType09Task2 {
  static constexpr GuestAddr kVTable = 0x8232DBC0;
  static constexpr int16_t kFinished = 11;
  static constexpr uint8_t kJoinBranch = 27;  // GameState +944: the party goes on with kind 1

  StageTask task;
  be<int32_t> results[8];  // +48

  QF_STATIC_ROUTINE(0x82582D90, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched =
      EventWatches<5>({KeptSlot(7, kEventOwnResults), KeptSlot(8, kEventOwnResults + 1),
                       ScriptSlot(9), ScriptSlot(10), ScriptSlot(11)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared (the rest of the block as it stands), the view's participants captured.
  // Answers the task.
  static constexpr EventTaskRow<StageType09Task2> kRow{.construct = 0x82581098,
                                                       .run = 0x82583820,
                                                       .table = kVTable,
                                                       .clear = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType09Task2, results) == 48);
static_assert(sizeof(StageType09Task2) == 80);

// Event 3 (72 bytes): slot 0 and the principals.
struct StageType09Task3 {
  static constexpr GuestAddr kVTable = 0x8232DBCC;
  static constexpr int16_t kFinished = 4;
  static constexpr int32_t kEndDelay = 32;

  StageTask task;
  be<int32_t> results[6];  // +48

  QF_STATIC_ROUTINE(0x82581298, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches(std::array<WatchedSlot, 0>{});
  // Construct: as event 2's.
  static constexpr EventTaskRow<StageType09Task3> kRow{.construct = 0x82581100,
                                                       .run = 0x82583570,
                                                       .table = kVTable,
                                                       .clear = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType09Task3, results) == 48);
static_assert(sizeof(StageType09Task3) == 72);

struct StageType09 {
  static constexpr GuestAddr kVTable = 0x8232DB38;
  static constexpr uint8_t kFoeSlot = 7;  // the kind-9 fighter whose gauge the class holds
  static constexpr uint32_t kFirstDrop = 9, kLastDrop = 11;
  static constexpr uint32_t kDropCountSlot = 12;  // A[12]: the kind-44 fighters dropped
  static constexpr int32_t kFirstPeriod = 47;
  static constexpr int32_t kLastPeriod = 7;
  static constexpr int32_t kCueDelay = 180;
  static constexpr int32_t kColourPasses = 3071;  // the last pass that shifts the colours
  static constexpr uint16_t kDepthWord = 200;

  Stage stage;
  // +203960: passes since event 1 ended, from 1 (0: off); wraps to 1, never to 0.
  be<uint32_t> effectCounter;
  be<int32_t> effectPeriod;  // +203964: an effect every this many passes
  be<int32_t> cueCountdown;  // +203968: passes until the next cue while no task runs
  uint8_t unused203972[4];

  // Stage::Construct, this class's table, PlayWork's depth word, the effect off at period 47.
  QF_STATIC_ROUTINE(0x82580EF8, GuestAddr, Construct, GuestAddr stage);
  static constexpr StageTypeRow kRow{.deletingDestructor = 0x82581180, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 11; also named SpawnEventTasks): phases 0 to 2, the stage's
  // timer, then the falling effect.
  QF_STATIC_ROUTINE(0x825839A8, void, AdvanceEvents, GuestAddr stage);
  // Phase 0: event 1, then the foe's gauge held and the files awaited.
  QF_STATIC_ROUTINE(0x82581478, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 1: event 2, then the colours and the kind-44 drops.
  QF_STATIC_ROUTINE(0x82581638, uint32_t, SpawnEventTask2, GuestAddr stage);
  // SpawnEventTask3, phase 2: event 3 (tried again next tick without memory: it alone ends the
  // stage).
  static constexpr SpawnerRow kSpawners{.event = 3,
                                        .size = sizeof(StageType09Task3),
                                        .construct = StageType09Task3::Construct,
                                        .address = 0x825811E0};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask3, PhaseSpawner));
  // Stage slot 13: commands 2 to 24; -1 for an empty slot.
  static const std::array<SlotCommand, 23> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82581C90, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (InterpretSlotCommands, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType09Getters, GetTypeId, GetConstantTable1, GetDataRecord1,
                        GetDataRecord2, GetConstantTable2);
};
static_assert(offsetof(StageType09, effectCounter) == 203960);
static_assert(offsetof(StageType09, effectPeriod) == 203964);
static_assert(offsetof(StageType09, cueCountdown) == 203968);
static_assert(sizeof(StageType09) == 203976);
static_assert(kStageClassRows[9].size == sizeof(StageType09) &&
              kStageClassRows[9].constructor == StageType09::ConstructAddress);

inline constexpr auto kStageType09Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType09::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType09::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType09::InterpretSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType09Class{
    .name = "StageType09", .image = StageType09::kVTable, .rows = kStageType09Slots};

// The runs are at their own addresses; events 1 and 3 take the shared finished tests of states 7
// and 4 (in type 56's class file), event 2 its own of state 11.
QF_STAGE_TASK_CLASS_FINISHED(09, 1);
QF_STAGE_TASK_CLASS_FINISHED(09, 2);
QF_STAGE_TASK_CLASS_FINISHED(09, 3);

// The function-table entries and class tables of stage type 9.
inline constexpr auto kStageType09Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType09Task1, StageType09Task2, StageType09Task3, StageType09>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType09::Construct),
        QF_ROUTINE_ENTRY(StageType09Task1::Construct),
        QF_ROUTINE_ENTRY(StageType09::SpawnEventTask1),
        QF_ROUTINE_ENTRY(StageType09::SpawnEventTask2),
        QF_ROUTINE_ENTRY(StageType09::AdvanceEvents),
    }));
inline constexpr auto kStageType09ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType09Class,
    &kStageType09Task1Class,
    &kStageType09Task2Class,
    &kStageType09Task3Class,
});

}  // namespace qf
