// Stage type 15: three events in a row. Event 1 (StageType15Task1) places the principal fighters,
// brings three kind-44 companions in once the stage fader is active and walks both groups to
// either side of 1024.0. Event 2 (StageType15Task2) forms the line, sends six fighters of kinds 39
// to 43 through the view under the stage's own controller (kind 49), fades the music out, sends
// the line off to the left and brings in four kind-15 fighters to the music fading in. Between
// events 2 and 3 the class watches the slot-7 fighter's gauge A (one alert at half, never below a
// sixteenth). Event 3 (StageType15Task3) runs fighter 0's action sequence, the principal lines,
// brings a kind-10 fighter into slot 7 and a kind-46 fighter into slot 8 while the view widens and
// narrows, then four more kind-15 fighters; the phase after it marks seven kinds in the progress
// bits and the stage result (GameState +945 = 255). Here too: the slot command interpreter (stage
// slot 13, commands 2 to 11) and the controller maker (stage slot 12, kind 49). The class adds no
// fields to the Stage. Guest main thread only.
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
#include "world/fighters/fighter_controller.h"

namespace qf {

// The stage's data getters, in guest address order: the stage type, then GetTable1 .. 10 (also
// named GetData1 .. 10): image records, and the word stored at 0x82330D00.
inline constexpr auto kStageType15Getters = std::to_array<DataGetterRow>({
    {0x8258E838, GetterAnswer::kConstant, 15},
    {0x8258E840, GetterAnswer::kAddress, 0x829220A8},
    {0x8258E850, GetterAnswer::kWordAt, 0x82330D00},
    {0x8258E860, GetterAnswer::kAddress, 0x82330D04},
    {0x8258E870, GetterAnswer::kAddress, 0x82330D0C},
    {0x8258E880, GetterAnswer::kAddress, 0x82330D1C},
    {0x8258E890, GetterAnswer::kAddress, 0x82330D34},
    {0x8258E8A0, GetterAnswer::kAddress, 0x829220C8},
    {0x8258E8B0, GetterAnswer::kAddress, 0x829220D4},
    {0x8258E8C0, GetterAnswer::kAddress, 0x82330D50},
    {0x8258E8D0, GetterAnswer::kAddress, 0x82330E28},
});
static_assert(kStageType15Getters.size() == 11);
static_assert(kStageType15Getters[0].address + 8 == kStageType15Getters[1].address);
static_assert(kStageType15Getters[10].address - kStageType15Getters[1].address == 9 * 16);
static_assert(kStageType15Getters[8].value - kStageType15Getters[7].value == 12);

// Event 1 (84 bytes; finished in state 4): +72 .. +80 slots 9 to 11's answers.
struct StageType15Task1 {
  static constexpr GuestAddr kVTable = 0x82330C14;
  static constexpr int16_t kFinished = 4;
  static constexpr uint32_t kSlot9 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[9];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to 1024.0 with no half-width
  // and the countdown at 16. Answers the task.
  QF_STATIC_ROUTINE(0x8258E8E0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x8258ED78, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<3>({
      KeptSlot(9, kSlot9),
      KeptSlot(10, kSlot9 + 1),
      KeptSlot(11, kSlot9 + 2),
  });
  static constexpr EventTaskRow<StageType15Task1> kRow{
      .run = 0x8258FFB0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType15Task1, results) + 4 * StageType15Task1::kSlot9 == 72);
static_assert(sizeof(StageType15Task1) == 84);

// Event 2 (76 bytes; finished in state 6): +72 slot 7's answer; slots 9 to 12 and 14 to 19 run
// too, their answers dropped. The constructor sets the countdown to 112.
struct StageType15Task2 {
  static constexpr GuestAddr kVTable = 0x82330C20;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x8258EFE8, uint32_t, Step, GuestAddr task);
  // Slot 13 is not run.
  static constexpr auto kWatched = EventWatches<11>({
      KeptSlot(7, kSlot7),
      ScriptSlot(9),
      ScriptSlot(10),
      ScriptSlot(11),
      ScriptSlot(12),
      ScriptSlot(14),
      ScriptSlot(15),
      ScriptSlot(16),
      ScriptSlot(17),
      ScriptSlot(18),
      ScriptSlot(19),
  });
  static constexpr EventTaskRow<StageType15Task2> kRow{.construct = 0x8258E980,
                                                       .run = 0x82590640,
                                                       .table = kVTable,
                                                       .countdown = 112,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType15Task2, results) + 4 * StageType15Task2::kSlot7 == 72);
static_assert(sizeof(StageType15Task2) == 76);

// Event 3 (76 bytes; finished in state 7): +72 slot 7's answer.
struct StageType15Task3 {
  static constexpr GuestAddr kVTable = 0x82330C2C;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x82590118, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType15Task3> kRow{.construct = 0x8258E9F8,
                                                       .run = 0x82590820,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType15Task3) == 76);

struct StageType15 {
  static constexpr GuestAddr kVTable = 0x82330B98;
  static constexpr uint32_t kStageController = 49;
  static constexpr uint32_t kWatchedSlot = 7;  // the fighter whose gauge A the class watches
  // The event phases: events 1 to 3, then nothing.
  static constexpr int16_t kOpening = 0;
  static constexpr int16_t kPassage = 1;
  static constexpr int16_t kClosing = 2;
  static constexpr int16_t kEnd = 3;

  Stage stage;

  // The spawners: the event's task on the tick its phase is entered (event 1 also clears the
  // second background layer's word), then 1 while it runs or the phase waits; 0 once the next
  // phase is requested. Event 1 waits for slots 8 to 31 empty and the preloaded files (then
  // requested); event 2 watches the slot-7 fighter's gauge A and waits for slot 8 empty; event 3
  // waits for slots 8 to 31 empty, then marks kinds 39 to 44 and 46 and the stage result.
  QF_STATIC_ROUTINE(0x8258EAC0, uint32_t, SpawnEventTask1, GuestAddr stage);
  static uint32_t PassageWait(Guest g, GuestAddr stage);
  static uint32_t ClosingWait(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 2,
       .size = sizeof(StageType15Task2),
       .construct = StageType15Task2::Construct,
       .wait = PassageWait,
       .address = 0x8258F640},
      {.event = 3,
       .size = sizeof(StageType15Task3),
       .construct = StageType15Task3::Construct,
       .wait = ClosingWait,
       .address = 0x8258EBD8},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask2, SpawnEventTask3);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kPassage, SpawnEventTask2},
      {kClosing, SpawnEventTask3},
  });
  // Construct: Stage::Construct, then this class's table. Answers the stage.
  // AdvanceEvents, the event method (also named DispatchEventTasks): the phase latch committed and
  // the current phase's spawner run until one answers non-zero (phases 3 and above: none), then the
  // stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x8258E7F8,
                                     .deletingDestructor = 0x8258EA60,
                                     .advanceEvents = 0x82590A18,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor),
                  (AdvanceEvents, StageDispatchedEventMethod));
  // Stage slot 12: kind 49 (its low 16 bits) gets a StageType15ControllerKind49, every other 0.
  QF_STATIC_ROUTINE(0x8258ED08, GuestAddr, CreateController, GuestAddr stage, int16_t kind);
  // Stage slot 13: commands 2 to 11; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 10> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8258F7B0, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);
  // The controller's slot 1: the fighter posed (slot 119, 3) every frame until it stands 256.0
  // or more left of the view's left edge, then finished; without its fighter, or in state 2,
  // the controller is dropped.
  QF_STATIC_ROUTINE(0x82590960, void, UpdateController, GuestAddr controller);

  QF_STAGE_DATA_GETTERS(kStageType15Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8, GetTable9,
                        GetTable10);
};
static_assert(sizeof(StageType15) == kStageSize);
static_assert(kStageClassRows[15].size == sizeof(StageType15) &&
              kStageClassRows[15].constructor == StageType15::ConstructAddress);

// The slot-7 fighter's gauge alert between events 2 and 3: 1 once message 8 was shown.
inline be<int32_t>& Type15GaugeAlert(Stage& s) {
  return s.slotCommandBlock.wordB;
}

inline constexpr auto kStageType15Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType15::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType15::GetStageTypeAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType15::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController, StageType15::CreateControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType15::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType15Class{
    .name = "StageType15", .image = StageType15::kVTable, .rows = kStageType15Slots};

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots (-1
// while a slot holds no fighter).

// The finished tests: each event takes the routine of its final state held elsewhere.
QF_STAGE_TASK_CLASS_FINISHED(15, 1);
QF_STAGE_TASK_CLASS_FINISHED(15, 2);
QF_STAGE_TASK_CLASS_FINISHED(15, 3);

// The stage's controller of kind 49 (84 bytes, on FighterController): its state in the base's
// `parameter` (+24: 0 start, 1 running; 2, set from outside, stops it), `viewTargetTimer` (+60)
// cleared on start, the stage at +80.
struct StageType15ControllerKind49 {
  static constexpr GuestAddr kVTable = 0x82330C38;
  static constexpr int16_t kStart = 0;
  static constexpr int16_t kRunning = 1;
  static constexpr int16_t kStopped = 2;

  FighterController base;
  be<uint32_t> stage;  // +80
};
static_assert(offsetof(StageType15ControllerKind49, stage) == 80);
static_assert(sizeof(StageType15ControllerKind49) == 84);

inline constexpr rex::SlotRow kStageType15ControllerKind49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType15::UpdateControllerAddress),
};
inline constexpr rex::ClassTable kStageType15ControllerKind49Class{
    .name = "StageType15ControllerKind49",
    .image = StageType15ControllerKind49::kVTable,
    .rows = kStageType15ControllerKind49Slots};

// The function-table entries and class tables of stage type 15.
inline constexpr auto kStageType15Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType15Task1, StageType15Task2, StageType15Task3, StageType15>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType15Task1::Construct),
        QF_ROUTINE_ENTRY(StageType15::SpawnEventTask1),
        QF_ROUTINE_ENTRY(StageType15::CreateController),
        QF_ROUTINE_ENTRY(StageType15::UpdateController),
    }));
inline constexpr auto kStageType15ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType15Class,
    &kStageType15Task1Class,
    &kStageType15Task2Class,
    &kStageType15Task3Class,
    &kStageType15ControllerKind49Class,
});

}  // namespace qf
