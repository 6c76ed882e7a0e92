// Stage type 6: four events in a row (the herd and the drop-in, the kind-32 visitor, the kind-13
// fight, the closing banner). Here: its slot command interpreter (stage slot 13; walks, warps,
// drop-ins, action starts, the party's messages and the exits that end a fighter finished) and its
// controller maker (stage slot 12: kinds 49 and 50, stage_type_06_controllers.h). The class adds no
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
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_06_controllers.h"

namespace qf {

// The stage's data getters, in guest address order: the constant 6, the image records and the
// word at 0x8232B3A4.
inline constexpr auto kStageType06Getters = std::to_array<DataGetterRow>({
    {0x8257B8A8, GetterAnswer::kConstant, 6},
    {0x8257B8B0, GetterAnswer::kAddress, 0x82921B6C},
    {0x8257B8C0, GetterAnswer::kWordAt, 0x8232B3A4},
    {0x8257B8D0, GetterAnswer::kAddress, 0x8232B444},
    {0x8257B8E0, GetterAnswer::kAddress, 0x8232B44C},
    {0x8257B8F0, GetterAnswer::kAddress, 0x8232B45C},
    {0x8257B900, GetterAnswer::kAddress, 0x8232B474},
    {0x8257B910, GetterAnswer::kAddress, 0x82921B8C},
    {0x8257B920, GetterAnswer::kAddress, 0x82921B98},
    {0x8257B930, GetterAnswer::kAddress, 0x8232B490},
    {0x8257B940, GetterAnswer::kAddress, 0x8232C5A0},
});
static_assert(kStageType06Getters.size() == 11);

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots in the
// order listed (-1 while a slot holds no fighter).

// Event 1, the herd and the drop-in (104 bytes; finished in state 5): +72 slot 7's answer, +76 ..
// +100 slots 10 to 16's.
struct StageType06Task1 {
  static constexpr GuestAddr kVTable = 0x8232B294;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kEventOwnResults, kSlot10 = kSlot7 + 1;
  StageTask task;
  be<int32_t> results[14];

  QF_STATIC_ROUTINE(0x8257D620, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<8>(
      {KeptSlot(7, kSlot7), KeptSlot(10, kSlot10), KeptSlot(11, kSlot10 + 1),
       KeptSlot(12, kSlot10 + 2), KeptSlot(13, kSlot10 + 3), KeptSlot(14, kSlot10 + 4),
       KeptSlot(15, kSlot10 + 5), KeptSlot(16, kSlot10 + 6)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared. Answers the task.
  static constexpr EventTaskRow<StageType06Task1> kRow{.construct = 0x8257B950,
                                                       .run = 0x8257FDA8,
                                                       .table = kVTable,
                                                       .capture = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType06Task1) == 104);
static_assert(offsetof(StageType06Task1, results) + 4 * StageType06Task1::kSlot10 == 76);

// Event 2, the kind-32 visitor (104 bytes; finished in state 19): +72 .. +92 the answers of
// slots 7 to 12, +96 the fade-in frames, +100 the sound countdown.
struct StageType06Task2 {
  static constexpr GuestAddr kVTable = 0x8232B2A0;
  static constexpr int16_t kFinished = 19;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[12];
  be<int32_t> fadeIn;          // +96
  be<int32_t> soundCountdown;  // +100

  QF_STATIC_ROUTINE(0x8257DA98, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // Slots 7 to 12, their answers kept in slot order.
  static constexpr auto kWatched = EventWatches<6>(KeptSlotRun<6>(7));
  // Construct: as event 1's (the block cleared with the fade-in and the sound countdown), then the
  // view's participants captured and the event countdown 112.
  static constexpr EventTaskRow<StageType06Task2> kRow{.construct = 0x8257B9B0,
                                                       .run = 0x8257FF78,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
  // The answer word of fighter slot 7 .. 12.
  static constexpr uint32_t Slot(uint32_t slot) { return kSlot7 + slot - 7; }
};
static_assert(offsetof(StageType06Task2, results) + 4 * StageType06Task2::Slot(12) == 92);
static_assert(offsetof(StageType06Task2, fadeIn) == 96);
static_assert(offsetof(StageType06Task2, soundCountdown) == 100);
static_assert(sizeof(StageType06Task2) == 104);

// Events 3 (the kind-13 fight; finished in state 4) and 4 (the closing banner; finished in state
// 13), 80 bytes each: +72 slot 9's answer, +76 slot 7's.
struct StageType06Task3 {
  static constexpr GuestAddr kVTable = 0x8232B2AC;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot9 = kEventOwnResults, kSlot7 = kSlot9 + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x8257E7F8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<2>({KeptSlot(9, kSlot9), KeptSlot(7, kSlot7)});
  // Construct: as event 2's, without the two words of its own.
  static constexpr EventTaskRow<StageType06Task3> kRow{.construct = 0x8257BA30,
                                                       .run = 0x82580120,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType06Task3) == 80);
static_assert(offsetof(StageType06Task3, results) + 4 * StageType06Task3::kSlot7 == 76);

struct StageType06Task4 {
  static constexpr GuestAddr kVTable = 0x8232B2B8;
  static constexpr int16_t kFinished = 13;
  static constexpr uint32_t kSlot9 = kEventOwnResults, kSlot7 = kSlot9 + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x8257EBB0, uint32_t, Step, GuestAddr task);
  // Construct: as event 3's.
  static constexpr EventTaskRow<StageType06Task4> kRow{.construct = 0x8257BAA8,
                                                       .run = 0x82580278,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = StageType06Task3::kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType06Task4) == 80);

struct StageType06 {
  static constexpr GuestAddr kVTable = 0x8232B218;
  static constexpr uint32_t kController49 = 49;
  static constexpr uint32_t kController50 = 50;
  // The event phases: events 1 to 4 one after another, then nothing.
  static constexpr int16_t kHerd = 0;     // event 1: the herd and the drop-in
  static constexpr int16_t kVisitor = 1;  // event 2: the kind-32 visitor
  static constexpr int16_t kFight = 2;    // event 3: the kind-13 fight
  static constexpr int16_t kClosing = 3;  // event 4: the closing banner
  static constexpr int16_t kEnd = 4;
  static constexpr uint16_t kViewDepth = 300;  // PlayWork depthMax set by the constructor
  static constexpr uint32_t kWatchedSlot = 7;  // whose controller the phases wait on

  Stage stage;

  // The spawners: 1 when the tick's phase work is done, 0 once the next phase is requested.
  // Event 1 waits for slot 7's controller state 4 and the preloaded files (then adopted), event 2
  // for the default task's count 2 and slots 8 to 31 empty, event 3 for slot 7's controller
  // state 2; event 4 for nothing.
  static uint32_t WaitAfterHerd(Guest g, GuestAddr stage);
  static uint32_t WaitAfterVisitor(Guest g, GuestAddr stage);
  static uint32_t WaitAfterFight(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 4,
       .size = sizeof(StageType06Task4),
       .construct = StageType06Task4::Construct,
       .address = 0x8257BC80},
      {.event = 1,
       .size = sizeof(StageType06Task1),
       .construct = StageType06Task1::Construct,
       .wait = WaitAfterHerd,
       .address = 0x8257BD90},
      {.event = 3,
       .size = sizeof(StageType06Task3),
       .construct = StageType06Task3::Construct,
       .wait = WaitAfterFight,
       .address = 0x8257BE90},
      {.event = 2,
       .size = sizeof(StageType06Task2),
       .construct = StageType06Task2::Construct,
       .wait = WaitAfterVisitor,
       .address = 0x8257BB98},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask4, SpawnEventTask1, SpawnEventTask3,
                        SpawnEventTask2);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kHerd, SpawnEventTask1},
      {kVisitor, SpawnEventTask2},
      {kFight, SpawnEventTask3},
      {kClosing, SpawnEventTask4},
  });
  // Construct: Stage::Construct, this class's table, PlayWork depthMax 300. Answers the stage.
  static constexpr StageTypeRow kRow{.construct = 0x8257B860,
                                     .deletingDestructor = 0x8257BB38,
                                     .advanceEvents = 0x825803D0,
                                     .dispatch = 0x8257FC70,
                                     .table = kVTable,
                                     .depthMax = kViewDepth,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod), (DispatchState, StagePhaseStep));
  // AdvanceEvents, the event method (stage slot 11): DispatchState until it answers non-zero, then
  // the stage's timer. DispatchState: the phase latch committed and the current phase's spawner
  // run (phases 4 and above: 1).

  QF_STAGE_DATA_GETTERS(kStageType06Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10, GetTable11);

  // Stage slot 13: the slot command interpreter (commands 2 to 50; 30 and 40 do nothing).
  static const std::array<SlotCommand, 49> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8257BF70, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (RunSlotCommand, SlotCommandInterpreter));
  // Stage slot 12: kinds 49 and 50 get the stage's own controllers, every other kind 0.
  QF_STATIC_ROUTINE(0x8257FD10, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
};
static_assert(sizeof(StageType06) == kStageSize);
static_assert(kStageClassRows[6].size == sizeof(StageType06) &&
              kStageClassRows[6].constructor == StageType06::ConstructAddress);

// A point by fighter slot (0 .. 2): x from a base (another slot's fighter, or B) plus dx, z.
struct Type06Point {
  int32_t dx, z;
};
// Command 4: the left bound of the view, 64.0 further left for slot 2.
inline constexpr uint32_t kType06EdgeShiftedSlot = 2;
inline constexpr int32_t kType06EdgeShift = Fixed16(-64);
// Command 13: beside the slot-8 fighter.
inline constexpr auto kType06BesideSlot8 = std::to_array<Type06Point>({
    {Fixed16(-96), 0},             // x8 - 96.0
    {Fixed16(-128), Fixed16(96)},  // x8 - 128.0, 96.0
    {Fixed16(-64), Fixed16(192)},  // x8 - 64.0, 192.0
});
static_assert(kType06BesideSlot8.size() == 3);
// Command 16: how far behind the slot-8 fighter each slot stops (other slots: 0).
inline constexpr auto kType06ApproachDistances = std::to_array<int32_t>({
    Fixed16(256),
    Fixed16(192),
    Fixed16(240),
});
static_assert(kType06ApproachDistances.size() == 3);
// Command 33: left of its B.
inline constexpr auto kType06LeftOfB = std::to_array<Type06Point>({
    {Fixed16(-160), 0},           // B - 160.0
    {Fixed16(-96), 0},            // B - 96.0
    {Fixed16(-64), Fixed16(96)},  // B - 64.0, 96.0
});
static_assert(kType06LeftOfB.size() == 3);
// Command 34: beside the slot-7 fighter, on its depth line (z is z7 for all three).
inline constexpr auto kType06BesideSlot7 = std::to_array<int32_t>({
    Fixed16(-160),  // x7 - 160.0
    Fixed16(96),    // x7 + 96.0
    Fixed16(-96),   // x7 - 96.0
});
static_assert(kType06BesideSlot7.size() == 3);
// Command 47: a warp left of the slot-8 fighter.
inline constexpr auto kType06LeftOfSlot8 = std::to_array<Type06Point>({
    {Fixed16(-256), 0},            // x8 - 256.0
    {Fixed16(-192), 0},            // x8 - 192.0
    {Fixed16(-128), Fixed16(96)},  // x8 - 128.0, 96.0
});
static_assert(kType06LeftOfSlot8.size() == 3);

// A warp (the fighter's slot 116 with x, z, word, 1): x from another slot's fighter (or from the
// view's right bound, kFromRightBound) plus dx, z the fighter's own, 0 or the other fighter's; the
// command it ends in and the two sounds it starts (0: none).
struct Type06Warp {
  static constexpr int8_t kFromRightBound = -1;
  enum class Depth : uint8_t { kOwn, kZero, kOther };
  int32_t command;
  int8_t slot;  // -1 for every slot of the command
  int8_t from;
  int32_t dx;
  Depth depth;
  int32_t word;
  int32_t next;
  int32_t sound1, sound2;
};
inline constexpr auto kType06Warps = std::to_array<Type06Warp>({
    {17, -1, 8, Fixed16(16), Type06Warp::Depth::kZero, 40, 25, 445, 543},  // x8 + 16.0
    {18, -1, 8, Fixed16(-40), Type06Warp::Depth::kOwn, 64, 1, 0, 0},       // x8 - 40.0
    {23, 10, 9, Fixed16(-96), Type06Warp::Depth::kOwn, 48, 24, 445, 925},  // x9 - 96.0
    {23, 11, 9, Fixed16(-8), Type06Warp::Depth::kOwn, 64, 25, 0, 0},       // x9 - 8.0
    {23, 12, 9, Fixed16(-32), Type06Warp::Depth::kOwn, 72, 25, 0, 0},      // x9 - 32.0
    {37, -1, 7, Fixed16(16), Type06Warp::Depth::kOther, 0, 38, 991, 543},  // x7 + 16.0
    {45, -1, Type06Warp::kFromRightBound, Fixed16(256), Type06Warp::Depth::kOwn, 0, 46, 445, 545},
    {50, -1, Type06Warp::kFromRightBound, Fixed16(256), Type06Warp::Depth::kOwn, 0, 31, 445, 543},
});
static_assert(kType06Warps.size() == 8);

// Command 14's messages: role 3's four at once, then (with the window idle) the role's three, and
// 14 for every role.
inline constexpr auto kType06Role3Lines = std::to_array<uint32_t>({3, 7, 11, 14});
struct Type06RoleLines {
  uint32_t role;
  std::array<uint32_t, 3> ids;
};
inline constexpr auto kType06RoleLines = std::to_array<Type06RoleLines>({
    {1, {1, 6, 9}},
    {2, {2, 6, 10}},
    {4, {4, 6, 12}},
    {5, {5, 8, 13}},
});
static_assert(kType06RoleLines.size() == 4);
inline constexpr uint32_t kType06LastLine = 14;
// Commands 48 and 49 (with the window idle): the first id, first + role for roles 1 .. 5, the last.
struct Type06LineRun {
  int32_t command;
  uint32_t first, last;
};
inline constexpr auto kType06LineRuns = std::to_array<Type06LineRun>({
    {48, 27, 33},
    {49, 34, 40},
});
static_assert(kType06LineRuns.size() == 2);

// Event 1's herd of kind-36 fighters, beyond the view's right bound R (read again for each).
struct Type06HerdPlace {
  uint8_t slot;
  int32_t dx, z;
};
inline constexpr auto kType06Herd = std::to_array<Type06HerdPlace>({
    {10, Fixed16(96), Fixed16(96)},    // R + 96.0, 96.0
    {11, Fixed16(192), 0},             // R + 192.0, 0
    {12, Fixed16(384), Fixed16(192)},  // R + 384.0, 192.0
    {13, Fixed16(416), Fixed16(48)},   // R + 416.0, 48.0
    {14, Fixed16(512), Fixed16(144)},  // R + 512.0, 144.0
    {15, Fixed16(576), Fixed16(96)},   // R + 576.0, 96.0
    {16, Fixed16(656), 0},             // R + 656.0, 0
});
static_assert(kType06Herd.size() == 7);

// The destructor, the event method, the controller maker and the interpreter; the data getters'
// words are the image's business.
inline constexpr auto kStageType06Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType06::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType06::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType06::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType06::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType06Class{
    .name = "StageType06", .image = StageType06::kVTable, .rows = kStageType06Slots};

// The finished tests of events 1, 3 and 4: those of the same final state elsewhere.
QF_STAGE_TASK_CLASS_FINISHED(06, 1);
QF_STAGE_TASK_CLASS_FINISHED(06, 2);
QF_STAGE_TASK_CLASS_FINISHED(06, 3);
QF_STAGE_TASK_CLASS_FINISHED(06, 4);

// The function-table entries and class tables of stage type 6.
inline constexpr auto kStageType06Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType06Task1, StageType06Task2, StageType06Task3, StageType06Task4,
                      StageType06, StageType06Controller49, StageType06Controller50>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType06Controller49::Construct),
        QF_ROUTINE_ENTRY(StageType06Controller49::RunState),
        QF_ROUTINE_ENTRY(StageType06Controller50::Construct),
        QF_ROUTINE_ENTRY(StageType06Controller50::RunState),
        QF_ROUTINE_ENTRY(StageType06::CreateStageController),
    }));
inline constexpr auto kStageType06ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType06Class,
    &kStageType06Task1Class,
    &kStageType06Task2Class,
    &kStageType06Task3Class,
    &kStageType06Task4Class,
    &kStageType06Controller49Class,
    &kStageType06Controller50Class,
});

}  // namespace qf
