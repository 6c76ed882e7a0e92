// Stage type 52: one scripted event (StageType52Task1) on the window centred at x = 780.0. A
// fighter of kind 52 comes into slot 7 and the fighters of slots 0 to 2 walk in from the left; when
// slot 0's fighter is within 128.0 of the centre the window closes, the party gets new actions
// while the slot-7 fighter's colour factor (+1788) ramps down and back, message 1 and banner 17
// show, the next stage's resources are requested (with message 2 or 3 for next stage 59 or 61),
// the closing byte is set and, once the fader has run, the stage result is 254. Phase 1 after it
// is idle. Here too: the slot command interpreter (stage slot 13, commands 2 to 9). The class adds
// no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: the stage type, then GetTable1 .. 4 (image
// records).
inline constexpr auto kStageType52Getters = std::to_array<DataGetterRow>({
    {0x825BD4E0, GetterAnswer::kConstant, 52},
    {0x825BD4E8, GetterAnswer::kAddress, 0x8233F068},
    {0x825BD4F8, GetterAnswer::kAddress, 0x8233F070},
    {0x825BD508, GetterAnswer::kAddress, 0x8233F0A4},
    {0x825BD518, GetterAnswer::kAddress, 0x82923300},
});
static_assert(kStageType52Getters.size() == 5);
static_assert(kStageType52Getters[4].address - kStageType52Getters[1].address == 3 * 16);

// The event task (76 bytes; finished in step 10): the interpreter's answers for slot 0 (role 0),
// the five principal slots (roles 1 to 5), then slot 7 at +72.
struct StageType52Task1 {
  static constexpr GuestAddr kVTable = 0x8233EFD4;
  static constexpr int16_t kFinished = 10;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  StageTask task;
  be<int32_t> results[7];

  // The script, steps 0 to 10; always 1.
  QF_STATIC_ROUTINE(0x825BDA90, uint32_t, Step, GuestAddr task);
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventViewRow kView{.centre = Fixed16(780), .wait = 16};
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 780.0 with half-width
  // 320.0, PlayWork's range 0 .. 28672.0, height -160.0 and depth from its depthMax, the wait
  // counter 16. Answers the task.
  static constexpr EventTaskRow<StageType52Task1> kRow{.construct = 0x825BD528,
                                                       .run = 0x825BE090,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType52Task1, results) + 4 * StageType52Task1::kSlot7 == 72);
static_assert(sizeof(StageType52Task1) == 76);

struct StageType52 {
  static constexpr GuestAddr kVTable = 0x8233EF58;
  static constexpr uint16_t kDepthWord = 300;  // PlayWork's depthMax
  static constexpr uint32_t kComingSlot = 7;   // the kind-52 fighter
  static constexpr uint32_t kComingKind = 52;

  Stage stage;

  // SpawnEventTask1, phase 0: the event's task on the tick the phase is entered (event number 1),
  // then 1 while it runs; once it is gone, phase 1 (0). The task alone writes the stage result:
  // without memory it is tried again on the next tick.
  static constexpr SpawnerRow kSpawners{.event = 1,
                                        .size = sizeof(StageType52Task1),
                                        .construct = StageType52Task1::Construct,
                                        .address = 0x825BD668};
  QF_ROW_ROUTINES(kSpawners, (SpawnEventTask1, PhaseSpawner));
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, SpawnEventTask1}});
  // Construct: Stage::Construct, this class's table, PlayWork's depthMax = 300. Answers the stage.
  // AdvanceEvents, the event method (stage slot 4; also named UpdateEvents): phase 0 the event,
  // every other phase idle; then the stage's timer.
  static constexpr StageTypeRow kRow{.construct = 0x825BD498,
                                     .deletingDestructor = 0x825BD608,
                                     .advanceEvents = 0x825BDFE0,
                                     .table = kVTable,
                                     .depthMax = kDepthWord,
                                     .phases = kPhases};
  QF_STAGE_TYPE_ROUTINES(kRow);
  // Stage slot 13: commands 2 to 9; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 8> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825BD720, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType52Getters, GetStageType, GetTable1, GetTable2, GetTable3,
                        GetTable4);
};
static_assert(sizeof(StageType52) == kStageSize);
static_assert(kStageClassRows[52].size == sizeof(StageType52) &&
              kStageClassRows[52].constructor == StageType52::ConstructAddress);

inline constexpr auto kStageType52Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType52::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotGetStageType, StageType52::GetStageTypeAddress),
    QF_SLOT_ADDRESS(GamePlayScene::kSlotEarlyUpdate, StageType52::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType52::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType52Class{
    .name = "StageType52", .image = StageType52::kVTable, .rows = kStageType52Slots};

// No routine of the image is known to test for step 10: the task's slot 1 answers only where the
// image word has nothing else.
QF_STAGE_TASK_CLASS_IN_STATE(52, 1, StageType52Task1::kFinished);

// The function-table entries and class tables of stage type 52.
inline constexpr auto kStageType52Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType52Task1, StageType52>());
inline constexpr auto kStageType52ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType52Class,
    &kStageType52Task1Class,
});

}  // namespace qf
