// Stage type 0, the fallback stage (CreateStage builds it for type byte 0 and every byte above
// 65): a timed battle between an opening and a closing event.
//   - Event 1 (StageType00Task1): the five principals are placed and talk, a fighter of kind 15
//     is brought into slot 7, the unplayed principals of roles 2 to 5 leave to the right and the
//     view centres on the players.
//   - Phase 1, the battle: for 9,000 ticks enemies of kind 15 enter the empty slots 8 to 10 one at
//     a time, the scene colours shift, effects fall; a player character that walks off the right
//     of the view leaves the stage, and with no player left event 3 starts. At tick 9,000 the
//     enemies run off; once slots 8 to 10 are empty phase 2 starts event 2.
//   - Event 2 (the battle is over) or event 3 (no player left) ends the stage: GameState +945 =
//     0xFF (event 2 also sets bit 0 of the option word +968).
// The stage's three controllers (kinds 49, 50, 51) are in stage_type_00_controllers.h. Guest main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/guest_addresses.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_00_controllers.h"

namespace qf {

// Floats of the image the battle's colour shift reads: its rate per tick past tick 384, and the
// three colour values it moves between.
inline constexpr GuestAddr kType00ShiftRate = 0x82327EE0;
inline constexpr GuestAddr kType00ColourC0 = 0x82327D8C;
inline constexpr GuestAddr kType00ColourC24 = 0x82327DB0;
inline constexpr GuestAddr kType00ColourC28 = 0x82327DB4;

// The stage's data getters, in guest address order (which stage slot each fills is the image
// table's business); the first answers a constant.
inline constexpr auto kStageType00Getters = std::to_array<DataGetterRow>({
    {0x8256DA40, GetterAnswer::kConstant, 2},
    {0x8256DA48, GetterAnswer::kAddress, 0x829217C0},
    {0x8256DA58, GetterAnswer::kWordAt, 0x82327F5C},
    {0x8256DA68, GetterAnswer::kAddress, 0x82327F60},
    {0x8256DA78, GetterAnswer::kAddress, 0x82327F68},
    {0x8256DA88, GetterAnswer::kAddress, 0x82327F78},
    {0x8256DA98, GetterAnswer::kAddress, 0x82327F90},
    {0x8256DAA8, GetterAnswer::kAddress, 0x829217D0},
    {0x8256DAB8, GetterAnswer::kAddress, 0x829217DC},
    {0x8256DAC8, GetterAnswer::kAddress, 0x82327F9C},
    {0x8256DAD8, GetterAnswer::kAddress, 0x82328150},
});
static_assert(kStageType00Getters.size() == 11);

// Type 0's uses of the slot command block's script words.
inline constexpr auto kType00BattleWave = &SlotCommandBlock::wordA;  // 0, 1, 2
// Low 7 bits: the EffectB29 pairs made (0 .. 8); bit 0x80: the next pair is asked for.
inline constexpr auto kType00PairRequest = &SlotCommandBlock::wordB;
// Ticks until an empty slot 8 .. 10 gets an enemy; event 1 leaves it at 1.
inline constexpr auto kType00SpawnCountdown = &SlotCommandBlock::commandCounter;
inline constexpr auto kType00BattleTicks = &SlotCommandBlock::tickCountdown;

// No fields of its own: the Stage.
struct StageType00 {
  static constexpr GuestAddr kVTable = 0x82327DC8;
  static constexpr int16_t kBattlePhase = 1;
  static constexpr int16_t kEndPhase = 2;
  Stage stage;

  // Phase 0: event 1's task made and phase 1 requested at once (0); without memory 1, the phase
  // kept for the next tick.
  QF_STATIC_ROUTINE(0x8256DCD0, uint32_t, SpawnEventTask1, GuestAddr stage);
  // Phase 2: once no task runs, event 2's task made and phase 3 requested. Always 1.
  QF_STATIC_ROUTINE(0x8256DD88, uint32_t, SpawnEventTask2, GuestAddr stage);
  // Phase 1, the battle. Always 1.
  QF_STATIC_ROUTINE(0x8256E320, uint32_t, UpdateBattlePhase, GuestAddr stage);
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
      {kBattlePhase, UpdateBattlePhase},
      {kEndPhase, SpawnEventTask2},
  });
  // Construct: Stage::Construct, then this class's table; PlayWork's depth word cleared. Answers
  // the stage.
  // AdvanceEvents, the event method (stage slot 11; also named UpdateEventPhase): phases 0 (event
  // 1), 1 (the battle), 2 (event 2), then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x8256D9F8,
                                     .deletingDestructor = 0x8256DC70,
                                     .advanceEvents = 0x82570B78,
                                     .table = kVTable,
                                     .depthMax = 0,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 12: the controllers of kinds 49, 50 and 51, else 0.
  QF_STATIC_ROUTINE(0x8256DE10, GuestAddr, CreateStageController, GuestAddr stage, int16_t kind);
  // Stage slot 13: the slot command interpreter (commands 2 to 21).
  static const std::array<SlotCommand, 20> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x8256EBF0, .commands = kCommands};
  QF_ROW_ROUTINES(kInterpreter, (RunSlotCommand, SlotCommandInterpreter));

  QF_STAGE_DATA_GETTERS(kStageType00Getters, GetTable1, GetTable2, GetTable3, GetTable4, GetTable5,
                        GetTable6, GetTable7, GetTable8, GetTable9, GetTable10, GetTable11);

  static constexpr int16_t kFinalPhase = 3;
  static constexpr int32_t kBattleLength = 9000;   // ticks
  static constexpr int32_t kExitX = Fixed16(976);  // a player walking past it leaves
  static constexpr uint32_t kEnemyKind = 15;       // the battle's enemies
  static constexpr uint32_t kFirstEnemySlot = 8;   // .. 10
  static constexpr uint32_t kLeavingController = 49;
  static constexpr uint32_t kEnteringController = 50;
  static constexpr uint32_t kRunOffController = 51;
};
static_assert(sizeof(StageType00) == kStageSize);
static_assert(kStageClassRows[0].size == sizeof(StageType00) &&
              kStageClassRows[0].constructor == StageType00::ConstructAddress);

// Every slot is answered by a routine at its own address; the rows say which (the data getters'
// slots are the image's business).
inline constexpr auto kStageType00Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType00::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType00::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotCreateController,
                    StageType00::CreateStageControllerAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType00::RunSlotCommandAddress),
});
inline constexpr rex::ClassTable kStageType00Class{
    .name = "StageType00", .image = StageType00::kVTable, .rows = kStageType00Slots};

// Event 1 (76 bytes): the opening. Its constructor is written into the spawner.
struct StageType00Task1 {
  static constexpr GuestAddr kVTable = 0x82327E44;
  static constexpr int16_t kFinished = 14;
  static constexpr int32_t kCentre = Fixed16(768);  // the view's target
  static constexpr int32_t kScrollBack = Fixed16(256);
  static constexpr int32_t kScrollOn = Fixed16(160);
  static constexpr int32_t kDepth = Fixed16(96);
  static constexpr uint8_t kRespawnCode = 10;
  static constexpr int32_t kSound = 288;
  static constexpr int32_t kSoundDelay = 16;
  static constexpr uint32_t kNewcomerSlot = 7;  // the kind-15 fighter the script brings in

  StageTask task;
  be<int32_t> results[kPrincipalRoles];  // +48: the principal slots' command results
  be<int32_t> newcomerResult;            // +68: slot 7's
  be<int32_t> soundCountdown;            // +72: state 2's

  // The script: 0 when another state is to run at once, else 1.
  QF_STATIC_ROUTINE(0x8256F5F8, uint32_t, Step, GuestAddr task);
  // The principal slots, then slot 7 into the newcomer's word.
  static constexpr auto kWatched = std::to_array<WatchedSlot>(
      {kPrincipalWatches[0], kPrincipalWatches[1], kPrincipalWatches[2], kPrincipalWatches[3],
       kPrincipalWatches[4], KeptSlot(kNewcomerSlot, kPrincipalRoles)});
  // Run (task slot 0).
  static constexpr EventTaskRow<StageType00Task1> kRow{
      .run = 0x825705A0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
  // StageTask::Construct with the slot command block cleared, this class's table, its words
  // cleared. Answers the task.
  static GuestAddr Construct(Guest g, GuestAddr task, GuestAddr stage);
};
static_assert(offsetof(StageType00Task1, results) == 48);
static_assert(offsetof(StageType00Task1, newcomerResult) == 68);
static_assert(offsetof(StageType00Task1, soundCountdown) == 72);
static_assert(sizeof(StageType00Task1) == 76);

// The finished test of event 1, held by this type.
struct StageType00Task1Finished {
  QF_STATIC_FINISHED_TEST(IsFinished, StageType00Task1::kFinished);
};

// Events 2 and 3 (68 bytes each): the StageTask and the five principal results. Both rest in state
// 4 and keep running the principals' commands until the stage ends.
struct StageType00Task2 {
  static constexpr GuestAddr kVTable = 0x82327E50;
  StageTask task;
  be<int32_t> results[kPrincipalRoles];  // +48

  QF_STATIC_ROUTINE(0x8256DEC8, uint32_t, Step, GuestAddr task);
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared (the rest of the block as it stands), the view's participants captured.
  // Answers the task.
  static constexpr EventTaskRow<StageType00Task2> kRow{.construct = 0x8256DAE8,
                                                       .run = 0x825701B0,
                                                       .table = kVTable,
                                                       .clear = false,
                                                       .watched = kPrincipalWatches,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType00Task2, results) == 48);
static_assert(sizeof(StageType00Task2) == 68);

struct StageType00Task3 {
  static constexpr GuestAddr kVTable = 0x82327E5C;
  StageTask task;
  be<int32_t> results[kPrincipalRoles];  // +48

  QF_STATIC_ROUTINE(0x8256E198, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<StageType00Task3> kRow{.construct = 0x8256DB50,
                                                       .run = 0x825702C8,
                                                       .table = kVTable,
                                                       .clear = false,
                                                       .watched = kPrincipalWatches,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType00Task3, results) == 48);
static_assert(sizeof(StageType00Task3) == 68);

// The colours the battle shifts.
// clang-format off
inline constexpr auto kType00ColourShifts = std::to_array<SceneColourShiftRow>({
    {.offset = 48, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC28, .to = kType00ColourC24},
    {.offset = 52, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC28, .to = kType00ColourC28},
    {.offset = 56, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC24, .to = kType00ColourC28},
    {.offset = 0, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC0, .to = addr::kCoordHigh},
    {.offset = 4, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC0, .to = kType00ColourC28},
    {.offset = 8, .mode1From = addr::kCoordHigh, .otherFrom = kType00ColourC0, .to = kType00ColourC28},
    {.offset = 16, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = addr::kCoordHigh},
    {.offset = 20, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = kType00ColourC28},
    {.offset = 24, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = kType00ColourC28},
    {.offset = 32, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = addr::kCoordHigh},
    {.offset = 36, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = kType00ColourC28},
    {.offset = 40, .mode1From = addr::kCoordHigh, .otherFrom = addr::kCoordHigh, .to = kType00ColourC28},
});
// clang-format on
static_assert(kType00ColourShifts.size() == 12);

// An entering enemy's depth lane by its slot mod 3 (16.16).
inline constexpr std::array<int32_t, 3> kType00Lanes = {0, Fixed16(192), Fixed16(96)};

// Command 6's places by role (role 0 stands for every role outside 1 .. 5); the facing byte is
// written only where `setFacing` is.
struct RolePlaceRow {
  uint32_t role;
  int32_t x, z;
  bool setFacing;
  uint8_t facing;
};
inline constexpr auto kType00Places = std::to_array<RolePlaceRow>({
    {.role = 0, .x = Fixed16(192), .z = Fixed16(96), .setFacing = false, .facing = 0},
    {.role = 1, .x = Fixed16(192), .z = Fixed16(96), .setFacing = false, .facing = 0},
    {.role = 2, .x = Fixed16(704), .z = 0, .setFacing = true, .facing = 0},
    {.role = 3, .x = Fixed16(704), .z = Fixed16(192), .setFacing = true, .facing = 0},
    {.role = 4, .x = Fixed16(832), .z = Fixed16(192), .setFacing = true, .facing = 1},
    {.role = 5, .x = Fixed16(832), .z = 0, .setFacing = true, .facing = 1},
});
static_assert(kType00Places.size() == 6);

// The message ids the characters' lines push, by role 1 .. 5 (0: none): commands 10, 18 and 19,
// and command 20's for an idle and a busy window.
inline constexpr std::array<uint32_t, 6> kType00Lines10 = {0, 14, 3, 4, 5, 6};
inline constexpr std::array<uint32_t, 6> kType00Lines18 = {0, 9, 10, 11, 12, 13};
inline constexpr std::array<uint32_t, 6> kType00Lines19 = {0, 21, 22, 23, 24, 25};
inline constexpr std::array<uint32_t, 6> kType00Lines20Idle = {0, 0, 7, 15, 16, 17};
inline constexpr std::array<uint32_t, 6> kType00Lines20Busy = {0, 0, 18, 19, 8, 20};

// Event 1's run is at its own address, its finished test this type's; events 2 and 3 name no
// finished test of their own and keep the image's answer.
inline constexpr auto kStageType00Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType00Task1::RunAddress),
    QF_SLOT_ADDRESS(StageTask::kSlotIsFinished, StageType00Task1Finished::IsFinishedAddress),
});
inline constexpr rex::ClassTable kStageType00Task1Class{
    .name = "StageType00Task1", .image = StageType00Task1::kVTable, .rows = kStageType00Task1Slots};
inline constexpr auto kStageType00Task2Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType00Task2::RunAddress),
});
inline constexpr rex::ClassTable kStageType00Task2Class{
    .name = "StageType00Task2", .image = StageType00Task2::kVTable, .rows = kStageType00Task2Slots};
inline constexpr auto kStageType00Task3Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType00Task3::RunAddress),
});
inline constexpr rex::ClassTable kStageType00Task3Class{
    .name = "StageType00Task3", .image = StageType00Task3::kVTable, .rows = kStageType00Task3Slots};

// The function-table entries and class tables of stage type 0.
inline constexpr auto kStageType00Functions = rex::JoinFunctionLists(
    StageClassEntries<StageType00, StageType00Task1, StageType00Task2, StageType00Task3,
                      StageType00Controller50, StageType00Controller51>(),
    std::to_array<rex::GuestFunctionRecord>({
        QF_ROUTINE_ENTRY(StageType00::SpawnEventTask1),
        QF_ROUTINE_ENTRY(StageType00::SpawnEventTask2),
        QF_ROUTINE_ENTRY(StageType00::UpdateBattlePhase),
        QF_ROUTINE_ENTRY(StageType00::CreateStageController),
        QF_ROUTINE_ENTRY(StageType00Controller49::Update),
        QF_ROUTINE_ENTRY(StageType00Controller50::Update),
        QF_ROUTINE_ENTRY(StageType00Controller51::Update),
    }));
inline constexpr auto kStageType00ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType00Class,
    &kStageType00Task1Class,
    &kStageType00Task2Class,
    &kStageType00Task3Class,
    &kStageType00Controller49Class,
    &kStageType00Controller50Class,
    &kStageType00Controller51Class,
});

}  // namespace qf
