// Stage type 60: one scripted show around a window fixed on 1024.0 (StageType60Task1, phase
// 0). Seven fighters come on at once (kind 9 in slot 7, kind 12 in slot 8, kind 10 in slot 9 and
// kind 44 in slots 10 to 13) and take their places; after the fade the party steps up, says its
// lines by role, the kind-44 fighters close in around a window that shifts left and back, the
// slot-9 fighter acts, the slot-7 fighter runs off to the right through sprays of effects until it
// leaves play, the party moves off in action 23, and once the slot-9 fighter has come to rest for
// the last time the stage result is -1. Phase 1 and later are idle. Here too: the slot command
// interpreter (stage slot 13, commands 2 to 15). The class adds no fields to the Stage. Guest main
// thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 8 (image
// records).
inline constexpr auto kStageType60Getters = std::to_array<DataGetterRow>({
    {0x825C4A58, GetterAnswer::kConstant, 60},
    {0x825C4A60, GetterAnswer::kAddress, 0x8233DC48},
    {0x825C4A70, GetterAnswer::kAddress, 0x8233DC50},
    {0x825C4A80, GetterAnswer::kAddress, 0x8233DC60},
    {0x825C4A90, GetterAnswer::kAddress, 0x8233DC78},
    {0x825C4AA0, GetterAnswer::kAddress, 0x829230FC},
    {0x825C4AB0, GetterAnswer::kAddress, 0x82923108},
    {0x825C4AC0, GetterAnswer::kAddress, 0x82340250},
    {0x825C4AD0, GetterAnswer::kAddress, 0x8233DFA0},
});
static_assert(kStageType60Getters.size() == 9);
static_assert(kStageType60Getters[8].address - kStageType60Getters[1].address == 7 * 16);

// The show (100 bytes; finished in step 12): the interpreter's answers for slot 0 (role 0),
// the five principal slots (roles 1 to 5), then slots 7 to 13 at +72 .. +96.
struct StageType60Task1 {
  static constexpr GuestAddr kVTable = 0x8234022C;
  static constexpr int16_t kFinished = 12;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot9 = kEventOwnResults + 2;
  StageTask task;
  be<int32_t> results[13];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped to the point 1024.0, PlayWork's
  // range 0 .. 28672.0, and the next stage type 65. Answers the task.
  QF_STATIC_ROUTINE(0x825C4AE0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 11; always 1.
  QF_STATIC_ROUTINE(0x825C5728, uint32_t, Step, GuestAddr task);
  // Slots 7 to 13 after slot 0 and the principal slots, their answers kept in order.
  static constexpr auto kWatched = EventWatches<7>({
      KeptSlot(7, kEventOwnResults + 0),
      KeptSlot(8, kEventOwnResults + 1),
      KeptSlot(9, kEventOwnResults + 2),
      KeptSlot(10, kEventOwnResults + 3),
      KeptSlot(11, kEventOwnResults + 4),
      KeptSlot(12, kEventOwnResults + 5),
      KeptSlot(13, kEventOwnResults + 6),
  });
  static constexpr EventTaskRow<StageType60Task1> kRow{
      .run = 0x825C5F58, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType60Task1, results) + 4 * StageType60Task1::kSlot7 == 72);
static_assert(offsetof(StageType60Task1, results) + 4 * StageType60Task1::kSlot9 == 80);
static_assert(sizeof(StageType60Task1) == 100);

struct StageType60 {
  static constexpr GuestAddr kVTable = 0x823401B0;
  static constexpr uint32_t kRunnerSlot = 7;  // the kind-9 fighter that runs off
  static constexpr uint32_t kActorSlot = 9;   // the kind-10 fighter the script waits on
  static constexpr uint32_t kFirstDriven = 7, kLastDriven = 13;
  static constexpr uint8_t kNextStage = 65;

  Stage stage;

  // Phase 0: the show, cue 1054 on the frame its task is made; phase 1 once the task is gone.
  static void PlayEntryCue(Guest g, GuestAddr stage);
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType60Task1),
                                        .construct = StageType60Task1::Construct,
                                        .enter = PlayEntryCue,
                                        .address = 0x825C4BF8};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
  });
  // Construct: Stage::Construct and this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 by its
  // spawner, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825C4A18,
                                     .deletingDestructor = 0x825C4B98,
                                     .advanceEvents = 0x825C5EA8,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 15; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 14> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825C4CC0, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType60Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5, GetTable6, GetTable7, GetTable8);
};
static_assert(sizeof(StageType60) == kStageSize);
static_assert(kStageClassRows[60].size == sizeof(StageType60) &&
              kStageClassRows[60].constructor == StageType60::ConstructAddress);

inline constexpr auto kStageType60Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType60::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType60::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType60::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType60::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType60Class{
    .name = "StageType60", .image = StageType60::kVTable, .rows = kStageType60Slots};

// The task ends in the step-12 test that type 13's file holds.
QF_STAGE_TASK_CLASS_FINISHED(60, 1);

// The function-table entries and class tables of stage type 60.
inline constexpr auto kStageType60Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType60Task1, StageType60>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType60Task1::Construct),
                           }));
inline constexpr auto kStageType60ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType60Class,
    &kStageType60Task1Class,
});

}  // namespace qf
