// Stage type 25: three events around the stage's boss. Event 1 (StageType25Task1) brings three
// kind-15 fighters into slots 8 to 10 and forms everybody up; once slot 10's fighter is gone,
// slots 7 to 31 are empty and the preloaded files are ready, event 2 (StageType25Task2) brings
// the boss (kind 54, slot 7, driven by the stage's own controller StageType25Controller) with
// five kind-15 fighters, shows the lines and sends the five off. The stage waits for the boss's
// controller: worn down (state 2) it counts the block's countdown down, beaten (state 3) or the
// countdown run out it starts event 3 (StageType25Task3), the closing exchange, which marks kind
// 54 in the progress bits (GameState +945 = 255); phase 2 is final. Here too: the slot command
// interpreter (stage slot 13, commands 2 to 19) and the controller maker (stage slot 12, kind
// 49). The class adds no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "fighters/kind02/fighter_kind02.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 8 (also
// named GetData1 .. 8), image records each.
inline constexpr auto kStageType25Getters = std::to_array<DataGetterRow>({
    {0x825A5B68, GetterAnswer::kConstant, 25},
    {0x825A5B70, GetterAnswer::kAddress, 0x82334FE0},
    {0x825A5B80, GetterAnswer::kAddress, 0x82334FE8},
    {0x825A5B90, GetterAnswer::kAddress, 0x82334FF8},
    {0x825A5BA0, GetterAnswer::kAddress, 0x82335010},
    {0x825A5BB0, GetterAnswer::kAddress, 0x829225F0},
    {0x825A5BC0, GetterAnswer::kAddress, 0x829225FC},
    {0x825A5BD0, GetterAnswer::kAddress, 0x82335020},
    {0x825A5BE0, GetterAnswer::kAddress, 0x82336118},
});
static_assert(kStageType25Getters.size() == 9);
static_assert(kStageType25Getters[0].address + 8 == kStageType25Getters[1].address);
static_assert(kStageType25Getters[8].address - kStageType25Getters[1].address == 7 * 16);

// Event 1 (84 bytes; settles in state 4): slots 8 (+72), 9 (+76) and 10 (+80).
struct StageType25Task1 {
  static constexpr GuestAddr kVTable = 0x82334F3C;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 2;
  StageTask task;
  be<int32_t> results[9];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 768.0 with no half-width
  // and PlayWork's first x range 512.0 to 2048.0. Answers the task.
  QF_STATIC_ROUTINE(0x825A5BF0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x825A5F68, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<3>({
      KeptSlot(8, kSlot10 - 2),
      KeptSlot(9, kSlot10 - 1),
      KeptSlot(10, kSlot10),
  });
  static constexpr EventTaskRow<StageType25Task1> kRow{
      .run = 0x825A6E68, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType25Task1, results) + 4 * StageType25Task1::kSlot10 == 80);
static_assert(sizeof(StageType25Task1) == 84);

// Event 2 (88 bytes; finished in state 6): slots 7 (+72) and 8 (+76), sound 761's flag (+80)
// and the entry countdown (+84).
struct StageType25Task2 {
  static constexpr GuestAddr kVTable = 0x82334F48;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];
  uint8_t playedArrival;  // +80
  uint8_t pad81[3];
  be<int32_t> entryCountdown;  // +84

  // As event 1's without the view's set-up; the block's countdown = 112 (the music fade).
  QF_STATIC_ROUTINE(0x825A5C98, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x825A6FD0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<6>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
  });
  static constexpr EventTaskRow<StageType25Task2> kRow{
      .run = 0x825A7FF8, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType25Task2, playedArrival) == 80);
static_assert(offsetof(StageType25Task2, entryCountdown) == 84);
static_assert(sizeof(StageType25Task2) == 88);

// Event 3 (80 bytes; finished in state 10): slots 7 (+72) and 10 (+76).
struct StageType25Task3 {
  static constexpr GuestAddr kVTable = 0x82334F54;
  static constexpr int16_t kFinished = 10;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x825A7530, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<4>({
      KeptSlot(7, kSlot10 - 1),
      KeptSlot(10, kSlot10),
      ScriptSlot(11),
      ScriptSlot(12),
  });
  static constexpr EventTaskRow<StageType25Task3> kRow{.construct = 0x825A5D18,
                                                       .run = 0x825A8190,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType25Task3, results) + 4 * StageType25Task3::kSlot10 == 76);
static_assert(sizeof(StageType25Task3) == 80);

// The boss's controller (84 bytes, on ControllerKind03; the stage at +80): its state in the
// base's `parameter` (+24): 0 new, 1 active, 2 worn down (gauge A held at an eighth), 3 beaten.
struct StageType25Controller {
  static constexpr GuestAddr kVTable = 0x82334F60;
  static constexpr int16_t kNew = 0, kActive = 1, kWornDown = 2, kBeaten = 3;

  StageController c;

  // The per-frame update: state 0 goes on as 1; 1 (no event running) targets and, at an eighth
  // of gauge A, holds the gauge there (state 2); 2 sends the boss from action 16 into action 9
  // and, at action 114, plays its defeat (action 101, the partner's carried counter - 20, state
  // 3). Answers 1; without its fighter it writes nothing.
  QF_STATIC_ROUTINE(0x825A7D78, uint32_t, Update, GuestAddr controller);
};
static_assert(sizeof(StageType25Controller) == 84);

struct StageType25 {
  static constexpr GuestAddr kVTable = 0x82334EC0;
  static constexpr uint32_t kStageController = 49;
  static constexpr uint32_t kBossSlot = 7;
  // The event phases: events 1 to 3; phase 2 is final.
  static constexpr int16_t kArrival = 0;
  static constexpr int16_t kBoss = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;

  Stage stage;

  // The spawners: the event's task on the tick its phase is entered (without memory tried again
  // on the next tick), then 1 while it runs or the phase waits; 0 once the next phase is
  // requested. Event 1 waits for slots 7 to 31 empty and the preloaded files (then adopted);
  // event 2 for the boss's controller (the countdown lowered while it is worn down); event 3
  // for nothing, for good.
  static uint32_t WaitForClearFieldThenFiles(Guest g, GuestAddr stage);
  static uint32_t WaitForTheBoss(Guest g, GuestAddr stage);
  static uint32_t NeverAdvances(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType25Task1),
       .construct = StageType25Task1::Construct,
       .wait = WaitForClearFieldThenFiles,
       .address = 0x825A5DF0},
      {.event = 2,
       .size = sizeof(StageType25Task2),
       .construct = StageType25Task2::Construct,
       .wait = WaitForTheBoss,
       .address = 0x825A6188},
      {.event = 3,
       .size = sizeof(StageType25Task3),
       .construct = StageType25Task3::Construct,
       .wait = NeverAdvances,
       .address = 0x825A5EE0},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2, SpawnEventTask3);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kArrival, SpawnEventTask1},
      {kBoss, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 11; also named DispatchEventTasks): the phase latch
  // committed and the phase's spawner run until one answers non-zero, then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825A5B28,
                                     .deletingDestructor = 0x825A5D90,
                                     .advanceEvents = 0x825A8308,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 12: kind 49 (the low halfword) a StageType25Controller on ControllerKind03; every
  // other kind 0.
  // clang-format off
  static constexpr auto kControllerKinds = std::to_array<ControllerKindRow>({
      {int16_t(kStageController), ConstructStageControllerOn<ControllerKind03::Construct, StageType25Controller::kVTable>},
  });
  static constexpr StageControllerFactoryRow kControllerMaker{.address = 0x825A7F88, .stageType = 25, .kinds = kControllerKinds};
  // clang-format on
  QF_ROW_ROUTINES(kControllerMaker, (CreateController, StageControllerFactory));
  // Stage slot 13: commands 2 to 19; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 18> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825A6290, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType25Getters, GetTypeId, GetTable1, GetTable2, GetTable3, GetTable4,
                        GetTable5, GetTable6, GetTable7, GetTable8);
};
static_assert(sizeof(StageType25) == kStageSize);
static_assert(kStageClassRows[25].size == sizeof(StageType25) &&
              kStageClassRows[25].constructor == StageType25::ConstructAddress);

inline constexpr auto kStageType25Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType25::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType25::GetTypeIdAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType25::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController, StageType25::CreateControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType25::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType25Class{
    .name = "StageType25", .image = StageType25::kVTable, .rows = kStageType25Slots};

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots (-1
// while a slot holds no fighter).

// None of the three classes has a finished test of its own: each answers only where the image
// word has nothing else.
QF_STAGE_TASK_CLASS_IN_STATE(25, 1, StageType25Task1::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(25, 2, StageType25Task2::kFinished);
QF_STAGE_TASK_CLASS_IN_STATE(25, 3, StageType25Task3::kFinished);

// Chosen, as no table of the image numbers the slot that runs the update: the think (slot 1), as
// for every controller, unverified against the image.
inline constexpr rex::SlotRow kStageType25ControllerSlots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType25Controller::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType25ControllerClass{
    .name = "StageType25Controller",
    .image = StageType25Controller::kVTable,
    .rows = kStageType25ControllerSlots};

// A command's place by fighter slot around the scroll window's target centre: x = centre + dx,
// z absolute or the fighter's own (kOwnDepth).
struct Type25Place {
  static constexpr int32_t kOwnDepth = INT32_MIN;
  uint8_t slot;
  int32_t dx, z;
};
// Command 5 (placed at once; slots 8 to 10 also start action 64 facing right).
inline constexpr auto kType25EntryPlaces = std::to_array<Type25Place>({
    {0, Fixed16(-384), 0},
    {1, Fixed16(-384), 0},
    {2, Fixed16(-384), Fixed16(96)},
    {8, Fixed16(128), 0},
    {9, Fixed16(32), Fixed16(96)},
    {10, Fixed16(96), Fixed16(192)},
});
// Command 6 (the left formation).
inline constexpr auto kType25LeftFormation = std::to_array<Type25Place>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-64), 0},
    {2, Fixed16(-64), Fixed16(96)},
});
// Command 10 (a step to a place; other slots step to where they stand).
inline constexpr auto kType25StepPlaces = std::to_array<Type25Place>({
    {0, Fixed16(-160), 0},
    {1, Fixed16(-96), 0},
    {2, Fixed16(-96), Fixed16(96)},
});
// Command 11 (the right formation; slot 7 also plays sounds 1033 and 445).
inline constexpr auto kType25RightFormation = std::to_array<Type25Place>({
    {7, Fixed16(32), 0},
    {8, Fixed16(64), Type25Place::kOwnDepth},
    {9, Fixed16(64), Type25Place::kOwnDepth},
    {10, Fixed16(128), Type25Place::kOwnDepth},
    {11, Fixed16(128), Type25Place::kOwnDepth},
    {12, Fixed16(128), Type25Place::kOwnDepth},
});
// Command 13 (the meeting places).
inline constexpr auto kType25MeetingPlaces = std::to_array<Type25Place>({
    {0, Fixed16(48), 0},
    {1, 0, 0},
    {2, 0, Fixed16(96)},
    {10, Fixed16(-80), Type25Place::kOwnDepth},
    {11, Fixed16(-16), Type25Place::kOwnDepth},
    {12, Fixed16(-48), Type25Place::kOwnDepth},
});
static_assert(kType25EntryPlaces.size() == 6 && kType25LeftFormation.size() == 3 &&
              kType25StepPlaces.size() == 3 && kType25RightFormation.size() == 6 &&
              kType25MeetingPlaces.size() == 6);

// Command 12's lines by role: pushed only with the window idle where asked; role 1's only while
// the slot of role 2 is not 1.
struct Type25RoleLines {
  uint32_t role;
  bool whenIdle;
  bool unlessRole2InSlot1;
  std::array<uint32_t, 4> ids;
  uint8_t count;
};
inline constexpr auto kType25RoleLines = std::to_array<Type25RoleLines>({
    {1, false, true, {2, 8, 10, 11}, 4},
    {2, false, false, {3, 9, 10, 12}, 4},
    {3, true, false, {4, 7, 10, 0}, 3},
    {4, true, false, {5, 7, 10, 0}, 3},
    {5, true, false, {6, 7, 10, 0}, 3},
});
// Command 14's parting line by role (role 1's only when role 2's slot has no player).
inline constexpr auto kType25PartingLines = std::to_array<Type25RoleLines>({
    {1, false, false, {14, 0, 0, 0}, 1},
    {2, false, false, {15, 0, 0, 0}, 1},
    {3, true, false, {13, 0, 0, 0}, 1},
    {4, true, false, {13, 0, 0, 0}, 1},
    {5, true, false, {13, 0, 0, 0}, 1},
});

// The function-table entries and class tables of stage type 25.
inline constexpr auto kStageType25Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType25Task1, StageType25Task2, StageType25Task3, StageType25>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType25Task1::Construct),
        QF_ROUTINE_ENTRY(StageType25Task2::Construct),
        QF_ROUTINE_ENTRY(StageType25Controller::Update),
    }));
inline constexpr auto kStageType25ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType25Class,
    &kStageType25Task1Class,
    &kStageType25Task2Class,
    &kStageType25Task3Class,
    &kStageType25ControllerClass,
});

}  // namespace qf
