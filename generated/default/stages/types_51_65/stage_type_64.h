// Stage type 64: one scripted ceremony in a fixed window on 496.0 (StageType64Task1, phase 0).
// Once the opening fade has run, the fighters of slots 0 to 5 appear in showers of effects while
// their colour factors ramp up; messages 1 and 2; the kind-55 fighter grows into view in slot 8;
// slot 0's fighter and the principals (principal slots 1, 4, 3, 2 and 0 in turn) go up to it and
// act while its gauge A falls to 6, 5, 4, 3, 2 and 0 eighths (messages 3 to 10); the kind-10
// fighter comes into slot 7 (messages 11 and 12) and acts; then the fade over 180 frames with the
// music lowered to nothing, and the stage result -2. The task's finished test asks for step 31,
// which the script never requests: the task runs for as long as the stage lives and phase 1 is
// never reached. Here too: the slot command interpreter (stage slot 13, commands 2 to 26). The
// class adds no fields to the Stage and leaves PlayWork's depthMax alone. Guest main thread only.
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

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 5 (image
// records).
inline constexpr auto kStageType64Getters = std::to_array<DataGetterRow>({
    {0x825CB1C8, GetterAnswer::kConstant, 64},
    {0x825CB1D0, GetterAnswer::kAddress, 0x82337C60},
    {0x825CB1E0, GetterAnswer::kAddress, 0x82337C78},
    {0x825CB1F0, GetterAnswer::kAddress, 0x82337C90},
    {0x825CB200, GetterAnswer::kAddress, 0x823411B4},
    {0x825CB210, GetterAnswer::kAddress, 0x829228CC},
});
static_assert(kStageType64Getters[5].address - kStageType64Getters[1].address == 4 * 16);

// The fighter slots the events watch (named on the stage class too).
struct StageType64Slots {
  static constexpr uint32_t kWokenSlot = 7;  // the kind-10 fighter
  static constexpr uint32_t kGiantSlot = 8;  // the kind-55 fighter
};

// The ceremony (80 bytes; its finished test asks for step 31, the script rests in 30): slot 0,
// the principal slots, then slot 7 at +72 and slot 8 at +76.
struct StageType64Task1 {
  static constexpr GuestAddr kVTable = 0x82341194;
  static constexpr int16_t kFinished = 31;
  static constexpr int16_t kRest = 30;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  StageTask task;
  be<int32_t> results[8];

  // StageTask::Construct with the slot command block cleared, this class's table, the results
  // cleared, the view's participants captured, the window snapped on 496.0 with half-width 320.0,
  // PlayWork's range 0 .. 28672.0, height -160.0 and depth from its depthMax, the wait counter
  // 16, and the colour factor 0.0 on the fighters of slots 0, 1, 2 and 6. Answers the task.
  QF_STATIC_ROUTINE(0x825CBCA8, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // The script, steps 0 to 29, resting in 30; always 1.
  QF_STATIC_ROUTINE(0x825CBE10, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  static constexpr auto kWatched =
      EventWatches<2>({KeptSlot(StageType64Slots::kWokenSlot, kSlot7),
                       KeptSlot(StageType64Slots::kGiantSlot, kSlot8)});
  static constexpr EventTaskRow<StageType64Task1> kRow{
      .run = 0x825CD0B0, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType64Task1, results) + 4 * StageType64Task1::kSlot7 == 72);
static_assert(offsetof(StageType64Task1, results) + 4 * StageType64Task1::kSlot8 == 76);
static_assert(sizeof(StageType64Task1) == 80);

struct StageType64 : StageType64Slots {
  static constexpr GuestAddr kVTable = 0x82341118;

  Stage stage;

  // Phase 0: the ceremony; no end test of its own. The task alone writes the stage result (+945):
  // without memory it is tried again on the next tick, with no event number meanwhile.
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType64Task1),
                                        .construct = StageType64Task1::Construct,
                                        .address = 0x825CCFF8};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {0, SpawnEventTask1},
  });
  // Construct: Stage::Construct and this class's table. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 by its
  // spawner, every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825CB188,
                                     .deletingDestructor = 0x825CB220,
                                     .advanceEvents = 0x825CD208,
                                     .table = kVTable,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 26; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 25> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825CB280, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType64Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4, GetTable5);
};
static_assert(sizeof(StageType64) == kStageSize);
static_assert(kStageClassRows[64].size == sizeof(StageType64) &&
              kStageClassRows[64].constructor == StageType64::ConstructAddress);

inline constexpr auto kStageType64Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType64::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType64::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType64::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType64::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType64Class{
    .name = "StageType64", .image = StageType64::kVTable, .rows = kStageType64Slots};

QF_STAGE_TASK_CLASS_FINISHED(64, 1);

// The function-table entries and class tables of stage type 64.
inline constexpr auto kStageType64Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType64Task1, StageType64>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType64Task1::Construct),
                           }));
inline constexpr auto kStageType64ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType64Class,
    &kStageType64Task1Class,
});

}  // namespace qf
