// Stage type 3: the stage with a branching course and a timed fight. Its own fields are six weak
// handles to the effect objects its slot command 24 makes in front of a fighter, and their count.
// The event phases: 0 (event 1, the opening) until slots 8 to 31 are empty, then 1 (event 2);
// from there either 3 (event 4, once slots 8 to 31 are empty: the arrival of six enemies, then the
// music fade) and 4 (the timed fight with its own music, 1800 ticks or until slots 8 to 15 are
// empty) and 6 (event 6), or 2 (event 3, when three or more of them still stand as the view
// reaches the play area's right end) and 5 (event 5); both end in 7 (event 7, the closing scene
// and the stage result) and then rest in 8. Here too: its slot command interpreter (stage slot 13;
// the placements, walks, inputs, action starts, the power-up glow, the effects and the walks out
// of the stage) and its controller maker (stage slot 12, controller kind 49:
// StageType03Controller49). Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// Fighter slots the stage's scripts call besides the named ones (the fighter classes decide what
// they do).
namespace stage03_fighter {
inline constexpr uint32_t kSlotFightOver = 53;  // () on each fighter left when the fight ends
}  // namespace stage03_fighter

// The stage's data getters, in guest address order: the constants 3 and 4, then the image records.
inline constexpr auto kStageType03Getters = std::to_array<DataGetterRow>({
    {0x825753D8, GetterAnswer::kConstant, 3},
    {0x825753E0, GetterAnswer::kConstant, 4},
    {0x825753E8, GetterAnswer::kAddress, 0x82328EC8},
    {0x825753F8, GetterAnswer::kAddress, 0x82328ED0},
    {0x82575408, GetterAnswer::kAddress, 0x82328EE0},
    {0x82575418, GetterAnswer::kAddress, 0x82328EF8},
    {0x82575428, GetterAnswer::kAddress, 0x82921984},
    {0x82575438, GetterAnswer::kAddress, 0x82921990},
    {0x82575448, GetterAnswer::kAddress, 0x82328F10},
    {0x82575458, GetterAnswer::kAddress, 0x82329900},
});
static_assert(kStageType03Getters.size() == 10);

// The event tasks: each a StageTask whose result words (from +48) hold the interpreter's answers
// for slot 0 (role 0), the five principal slots (roles 1 to 5), then the event's own slots as
// each lists them (-1 while a slot holds no fighter).
inline constexpr uint32_t kType03OwnResults = kEventOwnResults;

// Event 1, the opening (88 bytes; finished in state 15). Its run drives slots 7, 9, 10 and 11
// without keeping their answers.
struct StageType03Task1 {
  static constexpr GuestAddr kVTable = 0x82328D84;
  static constexpr int16_t kFinished = 15;
  StageTask task;
  be<int32_t> results[10];  // +48; only the first six are written

  QF_STATIC_ROUTINE(0x82577C18, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched =
      EventWatches<4>({ScriptSlot(7), ScriptSlot(9), ScriptSlot(10), ScriptSlot(11)});
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared. Answers the task.
  static constexpr EventTaskRow<StageType03Task1> kRow{.construct = 0x82575078,
                                                       .run = 0x825797C0,
                                                       .table = kVTable,
                                                       .capture = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task1) == 88);

// Event 2, the second stretch (76 bytes; finished in state 8): +72 slot 7's answer; slots 16 to
// 18 driven.
struct StageType03Task2 {
  static constexpr GuestAddr kVTable = 0x82328D90;
  static constexpr int16_t kFinished = 8;
  static constexpr uint32_t kSlot7 = kType03OwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x825784B0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<4>({KeptSlot(7, kSlot7), ScriptSlot(16), ScriptSlot(17), ScriptSlot(18)});
  // Construct, as event 1's, then the view's participants captured.
  static constexpr EventTaskRow<StageType03Task2> kRow{.construct = 0x825750D8,
                                                       .run = 0x82579930,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task2) == 76);
static_assert(offsetof(StageType03Task2, results) + 4 * StageType03Task2::kSlot7 == 72);

// Event 3, the reinforcements (80 bytes; finished in state 7): +72 slot 7's, +76 slot 8's; slots
// 12 to 14 driven.
struct StageType03Task3 {
  static constexpr GuestAddr kVTable = 0x82328D9C;
  static constexpr int16_t kFinished = 7;
  static constexpr uint32_t kSlot7 = kType03OwnResults, kSlot8 = kSlot7 + 1;
  StageTask task;
  be<int32_t> results[8];

  QF_STATIC_ROUTINE(0x825759B0, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<5>(
      {KeptSlot(7, kSlot7), KeptSlot(8, kSlot8), ScriptSlot(12), ScriptSlot(13), ScriptSlot(14)});
  static constexpr EventTaskRow<StageType03Task3> kRow{.construct = 0x82575140,
                                                       .run = 0x825789A8,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task3) == 80);
static_assert(offsetof(StageType03Task3, results) + 4 * StageType03Task3::kSlot8 == 76);

// Event 4, the arrival (100 bytes; finished in state 6): +72 .. +92 the answers of slots 7, 9,
// 10, 11, 12 and 13, +96 the frames of its last state.
struct StageType03Task4 {
  static constexpr GuestAddr kVTable = 0x82328DA8;
  static constexpr int16_t kFinished = 6;
  static constexpr uint32_t kSlot7 = kType03OwnResults, kSlot12 = kSlot7 + 4, kSlot13 = kSlot7 + 5;
  StageTask task;
  be<int32_t> results[12];
  be<int32_t> frames;  // +96

  // As event 2's, then the event countdown 112 and the frames cleared.
  QF_STATIC_ROUTINE(0x825751A8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  QF_STATIC_ROUTINE(0x82578B30, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched =
      EventWatches<6>({KeptSlot(7, kSlot7), KeptSlot(9, kSlot7 + 1), KeptSlot(10, kSlot7 + 2),
                       KeptSlot(11, kSlot7 + 3), KeptSlot(12, kSlot12), KeptSlot(13, kSlot13)});
  static constexpr EventTaskRow<StageType03Task4> kRow{
      .run = 0x82579AA0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType03Task4, results) + 4 * StageType03Task4::kSlot13 == 92);
static_assert(offsetof(StageType03Task4, frames) == 96);
static_assert(sizeof(StageType03Task4) == 100);

// Event 5, the power-up (76 bytes; finished in state 5): +72 slot 7's answer.
struct StageType03Task5 {
  static constexpr GuestAddr kVTable = 0x82328DB4;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot7 = kType03OwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x82575E50, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType03Task5> kRow{.construct = 0x82575228,
                                                       .run = 0x825790E8,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task5) == 76);

// Event 6, the end of the timed fight (76 bytes; finished in state 5): +72 slot 8's answer.
struct StageType03Task6 {
  static constexpr GuestAddr kVTable = 0x82328DC0;
  static constexpr int16_t kFinished = 5;
  static constexpr uint32_t kSlot8 = kType03OwnResults;
  StageTask task;
  be<int32_t> results[7];

  QF_STATIC_ROUTINE(0x82579228, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(8, kSlot8)});
  static constexpr EventTaskRow<StageType03Task6> kRow{.construct = 0x82575290,
                                                       .run = 0x82579C48,
                                                       .table = kVTable,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task6) == 76);

// Event 7, the closing scene (72 bytes; finished in state 8): built without clearing the slot
// command block, and without the view's participants.
struct StageType03Task7 {
  static constexpr GuestAddr kVTable = 0x82328DCC;
  static constexpr int16_t kFinished = 8;
  StageTask task;
  be<int32_t> results[6];

  QF_STATIC_ROUTINE(0x825761D8, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<0>({});
  static constexpr EventTaskRow<StageType03Task7> kRow{.construct = 0x825752F8,
                                                       .run = 0x825795B0,
                                                       .table = kVTable,
                                                       .reset = 0,
                                                       .capture = false,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(StageType03Task7) == 72);

struct StageType03 {
  static constexpr GuestAddr kVTable = 0x82328E00;
  static constexpr uint32_t kEffectHandles = 6;
  static constexpr uint32_t kStageController = 49;
  // The event phases (the stage's step latch).
  static constexpr int16_t kOpening = 0;         // event 1
  static constexpr int16_t kSecondStretch = 1;   // event 2
  static constexpr int16_t kReinforcements = 2;  // event 3
  static constexpr int16_t kArrival = 3;         // event 4, then the music fade
  static constexpr int16_t kTimedFight = 4;      // no event
  static constexpr int16_t kPowerUp = 5;         // event 5
  static constexpr int16_t kFightOver = 6;       // event 6
  static constexpr int16_t kClosing = 7;         // event 7
  static constexpr int16_t kEnd = 8;
  static constexpr int32_t kOpeningCue = 339;
  static constexpr int32_t kFightTicks = 1800;

  Stage stage;
  Handle effects[kEffectHandles];  // +203960: the effects command 24 recorded, in order made
  be<int32_t> effectCount;         // +204008: 0 .. 6
  uint8_t pad204012[4];

  // Stage::Construct, this class's table, the six handles made empty, the count 0. Answers the
  // stage.
  QF_STATIC_ROUTINE(0x82576640, GuestAddr, Construct, GuestAddr stage);
  // The table again, the handles destroyed from the last to the first, then Stage::Destruct.
  QF_STATIC_ROUTINE(0x82575388, void, Destruct, GuestAddr stage);
  static constexpr DeletingDestructorOf kDestructor{0x825766B8, &Destruct};
  QF_ROW_ROUTINES(kDestructor, (DeletingDestructor, DeletingDestructorRow));
  // The phase handlers: 1 when the tick's phase work is done, 0 once the next phase is requested.
  // The spawners: the task made on the tick the phase is entered and its event number written (a
  // task that could not be made is tried again on the next tick with no number meanwhile); event 1
  // also starts the opening cue, once its task is made. Then 1 while the task runs or the phase
  // waits: event 1 for slots 8 to 31 empty and the preloaded files (then adopted), event 2 for
  // slots 8 to 31 empty (the arrival) or three or more left with the view near the right limit (the
  // reinforcements), event 3 for slots 8 to 31 empty (the power-up); events 5 and 6 go to the
  // closing, event 7 to the end.
  static void PlayOpeningCue(Guest g, GuestAddr stage);
  static uint32_t SecondStretchWait(Guest g, GuestAddr stage);
  static int16_t AfterSecondStretch(Guest g, GuestAddr stage);
  static constexpr auto kSpawners = std::to_array<SpawnerRow>({
      {.event = 1,
       .size = sizeof(StageType03Task1),
       .construct = StageType03Task1::Construct,
       .wait = WaitForNoEnemiesThenFiles,
       .enter = PlayOpeningCue,
       .nextPhase = kSecondStretch,
       .address = 0x82575468},
      {.event = 2,
       .size = sizeof(StageType03Task2),
       .construct = StageType03Task2::Construct,
       .wait = SecondStretchWait,
       .next = AfterSecondStretch,
       .address = 0x82575560},
      {.event = 3,
       .size = sizeof(StageType03Task3),
       .construct = StageType03Task3::Construct,
       .wait = WaitForNoEnemies,
       .nextPhase = kPowerUp,
       .address = 0x82575650},
      {.event = 5,
       .size = sizeof(StageType03Task5),
       .construct = StageType03Task5::Construct,
       .nextPhase = kClosing,
       .address = 0x82575718},
      {.event = 6,
       .size = sizeof(StageType03Task6),
       .construct = StageType03Task6::Construct,
       .nextPhase = kClosing,
       .address = 0x825757D0},
      {.event = 7,
       .size = sizeof(StageType03Task7),
       .construct = StageType03Task7::Construct,
       .nextPhase = kEnd,
       .address = 0x82575888},
  });
  QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, SpawnEventTask2, SpawnEventTask3,
                        SpawnEventTask5, SpawnEventTask6, SpawnEventTask7);
  // Event 4, then slots 0 to 11 held within 256.0 of the view's target centre while slot 7 is
  // held and the music fades out.
  QF_STATIC_ROUTINE(0x82576708, uint32_t, SpawnEventTask4, GuestAddr stage);
  // The timed fight: its set-up on entry, then the music's fade-in and the countdown.
  QF_STATIC_ROUTINE(0x82576868, uint32_t, RunPhase4, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {kOpening, SpawnEventTask1},
      {kSecondStretch, SpawnEventTask2},
      {kReinforcements, SpawnEventTask3},
      {kArrival, SpawnEventTask4},
      {kTimedFight, RunPhase4},
      {kPowerUp, SpawnEventTask5},
      {kFightOver, SpawnEventTask6},
      {kClosing, SpawnEventTask7},
  });
  // AdvanceEvents, the event method (stage slot 11; also named UpdateEventPhase): DispatchState
  // until it answers non-zero, then the stage's timer.
  // DispatchState: the phase latch committed once and the current phase's handler run (phases 8
  // and above: 1). Also named DispatchEventPhase.
  static constexpr StageTypeRow kRow{
      .advanceEvents = 0x8257A058, .dispatch = 0x825796E0, .table = kVTable, .phases = kPhases};
  QF_ROW_ROUTINES(kRow, (AdvanceEvents, StageDispatchedEventMethod),
                  (DispatchState, StagePhaseStep));

  QF_STAGE_DATA_GETTERS(kStageType03Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10);

  // Stage slot 13: the slot command interpreter (commands 2 to 32; 25 and 26 do nothing).
  static const std::array<SlotCommand, 31> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x82576A10, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (RunSlotCommand, SlotCommandInterpreter));
  // Stage slot 12: kind 49 gets a StageType03Controller49, every other kind 0.
  QF_STATIC_ROUTINE(0x82575940, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
};
static_assert(offsetof(StageType03, effects) == kStageSize);
static_assert(offsetof(StageType03, effectCount) == 204008);
static_assert(sizeof(StageType03) == 204016);
static_assert(kStageClassRows[3].size == sizeof(StageType03) &&
              kStageClassRows[3].constructor == StageType03::ConstructAddress);

// Command 4's set-up places by role (0 .. 5; x, z 16.16). Role 0 also faces left and takes team 1;
// roles 0 and 1 get the stage byte 232; role 3 puts the fighter of slot 6 on its own place too.
struct Type03RolePlace {
  int32_t x, z;
  bool leader;     // facing 1, both team bytes 1
  bool stageByte;  // +320 = 232
  bool withSlot6;
};
inline constexpr auto kType03RolePlaces = std::to_array<Type03RolePlace>({
    {Fixed16(736), Fixed16(96), true, true, false},    // 0: 736.0, 96.0
    {Fixed16(560), Fixed16(96), false, true, false},   // 1: 560.0, 96.0
    {Fixed16(560), 0, false, false, false},            // 2: 560.0, 0
    {Fixed16(560), Fixed16(192), false, false, true},  // 3: 560.0, 192.0
    {Fixed16(480), 0, false, false, false},            // 4: 480.0, 0
    {Fixed16(480), Fixed16(96), false, false, false},  // 5: 480.0, 96.0
});
static_assert(kType03RolePlaces.size() == 6);

// A place by fighter slot: x from the view edge (PlayWork +796) or from the scroll target centre,
// plus dx; z as given.
struct Type03SlotPlace {
  uint8_t slot;
  bool fromCentre;
  int32_t dx, z;
};
// Command 4 for the script's slots (role 255); slots 16 to 18 then start action 0.
inline constexpr auto kType03ScriptPlaces = std::to_array<Type03SlotPlace>({
    {7, false, Fixed16(512), Fixed16(96)},    // edge + 512.0, 96.0
    {9, false, Fixed16(336), Fixed16(96)},    // edge + 336.0, 96.0
    {10, false, Fixed16(384), 0},             // edge + 384.0, 0
    {11, false, Fixed16(384), Fixed16(192)},  // edge + 384.0, 192.0
    {16, true, Fixed16(-32), Fixed16(96)},    // centre - 32.0, 96.0
    {17, true, Fixed16(128), 0},              // centre + 128.0, 0
    {18, true, Fixed16(32), Fixed16(192)},    // centre + 32.0, 192.0
});
static_assert(kType03ScriptPlaces.size() == 7);
inline constexpr uint8_t kType03FirstActingPlace = 16;
// Command 5 for event 4's enemies; slots 9 to 11 then get the stage's controller.
inline constexpr auto kType03EnemyPlaces = std::to_array<Type03SlotPlace>({
    {7, false, Fixed16(256), Fixed16(96)},    // edge + 256.0, 96.0
    {9, false, Fixed16(128), Fixed16(96)},    // edge + 128.0, 96.0
    {10, false, Fixed16(192), 0},             // edge + 192.0, 0
    {11, false, Fixed16(192), Fixed16(192)},  // edge + 192.0, 192.0
});
static_assert(kType03EnemyPlaces.size() == 4);

// A walk target relative to a base x (the centre, or command 8's B), by role or by slot.
struct Type03Target {
  int32_t dx, z;
};
// Command 6 by role (2 .. 5; every other role walks to (centre, 0)). Role 3 puts the fighter of
// slot 6 at once at centre - 256.0, 192.0.
inline constexpr auto kType03WalkInTargets = std::to_array<Type03Target>({
    {Fixed16(-80), 0},             // 2: centre - 80.0
    {Fixed16(-80), Fixed16(192)},  // 3: centre - 80.0, 192.0
    {Fixed16(-160), 0},            // 4: centre - 160.0
    {Fixed16(-160), Fixed16(96)},  // 5: centre - 160.0, 96.0
});
static_assert(kType03WalkInTargets.size() == 4);
inline constexpr uint32_t kType03FirstWalkInRole = 2;
inline constexpr Type03Target kType03Slot6Place{Fixed16(-256), Fixed16(192)};
// Command 7: stations around the centre, slots 0 .. 5.
inline constexpr auto kType03Stations = std::to_array<Type03Target>({
    {0, 0},                        // centre
    {Fixed16(-96), 0},             // centre - 96.0
    {Fixed16(96), 0},              // centre + 96.0
    {Fixed16(64), Fixed16(96)},    // centre + 64.0, 96.0
    {Fixed16(-32), Fixed16(192)},  // centre - 32.0, 192.0
    {Fixed16(-64), Fixed16(96)},   // centre - 64.0, 96.0
});
static_assert(kType03Stations.size() == 6);
// Command 8: around its B, slots 0 .. 2.
inline constexpr auto kType03FormationAtB = std::to_array<Type03Target>({
    {Fixed16(-96), 0},            // B - 96.0
    {Fixed16(-32), 0},            // B - 32.0
    {Fixed16(-64), Fixed16(96)},  // B - 64.0, 96.0
});
static_assert(kType03FormationAtB.size() == 3);
// Command 30: left of the centre, slots 0 .. 2.
inline constexpr auto kType03FormationLeft = std::to_array<Type03Target>({
    {Fixed16(-112), 0},           // centre - 112.0
    {Fixed16(-64), 0},            // centre - 64.0
    {Fixed16(-64), Fixed16(96)},  // centre - 64.0, 96.0
});
static_assert(kType03FormationLeft.size() == 3);

// Command 24's effects, by its step B: the effect's z, and on the first one action 54 and the
// sound (1025 for slot 12, 1026 for the others).
struct Type03FrontEffect {
  int32_t step;
  int32_t z;
  bool first;
};
inline constexpr auto kType03FrontEffects = std::to_array<Type03FrontEffect>({
    {0, Fixed16(96), true},
    {30, Fixed16(192), false},
    {60, 0, false},
});
static_assert(kType03FrontEffects.size() == 3);

// The destructor, the event method, the controller maker and the interpreter; the data getters'
// words are the image's business.
inline constexpr auto kStageType03Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType03::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType03::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType03::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType03::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType03Class{
    .name = "StageType03", .image = StageType03::kVTable, .rows = kStageType03Slots};

// The finished tests: event 1's own; the others those of the same final state elsewhere.
QF_STAGE_TASK_CLASS_FINISHED(03, 1);
QF_STAGE_TASK_CLASS_FINISHED(03, 2);
QF_STAGE_TASK_CLASS_FINISHED(03, 3);
QF_STAGE_TASK_CLASS_FINISHED(03, 4);
QF_STAGE_TASK_CLASS_FINISHED(03, 5);
QF_STAGE_TASK_CLASS_FINISHED(03, 6);
QF_STAGE_TASK_CLASS_FINISHED(03, 7);

// Controller kind 49 of stage type 3 (84 bytes): keeps its fighter off the nearest watched
// fighter on its depth line, holding left or right, and switches it from action 65 to 66 once it
// is 256.0 or more from its target x. State in the base's `parameter` (+24); the target x is the
// base's words68[0] (+68), the held input words68[1] (+72).
struct StageType03Controller49 {
  static constexpr GuestAddr kVTable = 0x82328DD8;
  static constexpr int16_t kStart = 0;
  static constexpr int16_t kWatching = 1;
  static constexpr int16_t kAway = 2;
  static constexpr int16_t kFinished = 3;

  FighterController base;
  be<uint32_t> stage;  // +80: the stage that made it

  QF_STATIC_ROUTINE(0x82579D88, void, Update, GuestAddr controller);
};
static_assert(offsetof(StageType03Controller49, stage) == 80);
static_assert(sizeof(StageType03Controller49) == 84);

inline constexpr rex::SlotRow kStageType03Controller49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType03Controller49::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType03Controller49Class{
    .name = "StageType03Controller49",
    .image = StageType03Controller49::kVTable,
    .rows = kStageType03Controller49Slots};

// The function-table entries and class tables of stage type 3.
inline constexpr auto kStageType03Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType03Task1, StageType03Task2, StageType03Task3, StageType03Task4,
                      StageType03Task5, StageType03Task6, StageType03Task7, StageType03>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType03::Construct),
        QF_ROUTINE_ENTRY(StageType03::Destruct),
        QF_ROUTINE_ENTRY(StageType03::SpawnEventTask4),
        QF_ROUTINE_ENTRY(StageType03::RunPhase4),
        QF_ROUTINE_ENTRY(StageType03Task4::Construct),
        QF_ROUTINE_ENTRY(StageType03::CreateStageController),
        QF_ROUTINE_ENTRY(StageType03Controller49::Update),
    }));
inline constexpr auto kStageType03ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType03Class,
    &kStageType03Task1Class,
    &kStageType03Task2Class,
    &kStageType03Task3Class,
    &kStageType03Task4Class,
    &kStageType03Task5Class,
    &kStageType03Task6Class,
    &kStageType03Task7Class,
    &kStageType03Controller49Class,
});

}  // namespace qf
