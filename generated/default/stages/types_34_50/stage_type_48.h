// Stage type 48, a one-event stage. Its event (StageType48Task1, made by the event method as the
// stage enters state 0) brings three kind-25 fighters (slots 9 to 11) on ahead of slots 0 to 2,
// which walk right while the view follows slot 0's fighter; once slot 10's fighter is gone a
// kind-52 fighter (slot 7) comes on, message 1 or 2 and banner 15 show, and the variant (GameState
// +944) picks the route: 57 (a kind-10 fighter in slot 8 and a scene with slot 7, then the
// closing fade; result -2), 59 (message 6; result -1), 61 (message 7, the closing fade; result
// -2); any other variant rests at the banner. Here too: the slot command interpreter (stage slot
// 13, commands 2 to 14). The class adds no fields to the Stage. Guest main thread only.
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
#include "stages/shape/event_method_task.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

inline constexpr auto kStageType48Getters = std::to_array<DataGetterRow>({
    {0x825B97C0, GetterAnswer::kAddress, 0x8233DC88},  // GetTable1
});

// The event's task (84 bytes): the interpreter's answers for slot 0 (role 0) and the five
// principal slots, then for fighter slots 7 (+72), 8 (+76) and 10 (+80); slots 9 and 11 are run
// with their answers dropped. Its script rests in state 15.
struct StageType48Task1 {
  static constexpr GuestAddr kVTable = 0x8233DBF4;
  static constexpr int16_t kResting = 15;
  // Its finished test answers 1 in state 16, which the script never reaches.
  static constexpr int16_t kFinished = kResting + 1;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  static constexpr uint32_t kSlot8 = kEventOwnResults + 1;
  static constexpr uint32_t kSlot10 = kEventOwnResults + 2;
  StageTask task;
  be<int32_t> results[9];

  // One state of the script per call (states 0 to 14; 15 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B9F50, uint32_t, Step, GuestAddr task);
  QF_STATIC_FINISHED_TEST(IsFinished, kFinished);
  // The event watches slots 7, 8 (answers kept), 9, 11 (answers dropped) and 10 (kept), in that
  // order.
  static constexpr auto kWatched = EventWatches<5>({
      KeptSlot(7, kSlot7),
      KeptSlot(8, kSlot8),
      ScriptSlot(9),
      ScriptSlot(11),
      KeptSlot(10, kSlot10),
  });
  static constexpr EventViewRow kView = EventMethodView(Fixed16(768));
  // Construct: StageTask::Construct with the slot command block cleared, this class's table, the
  // results cleared, the view's participants captured, the window snapped on 768.0 with no
  // half-width, play from 0 to the far right. Answers the task.
  static constexpr EventTaskRow<StageType48Task1> kRow{.construct = 0x825B97D0,
                                                       .run = 0x825BA7C0,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType48Task1, results) + 4 * StageType48Task1::kSlot7 == 72);
static_assert(offsetof(StageType48Task1, results) + 4 * StageType48Task1::kSlot10 == 80);
static_assert(sizeof(StageType48Task1) == 84);
static_assert(std::size(StageType48Task1{}.results) == StageType48Task1::kSlot10 + 1);

struct StageType48 {
  static constexpr GuestAddr kVTable = 0x8233DB78;
  // The variants (GameState +944, read unsigned) of the three routes.
  static constexpr uint8_t kVariant57 = 57, kVariant59 = 59, kVariant61 = 61;
  // GameState words[4] (+968), the stages' marks: 0x40 once stage type 37 has been played.
  static constexpr uint32_t kStageMarkWord = 4;
  static constexpr uint32_t kType37Mark = 0x40;
  // The fighter slot command 7 calls before it sets the walking speed (no argument); the fighter
  // classes decide what it does.
  static constexpr uint32_t kFighterSlotWalk = 59;

  Stage stage;

  // Construct: Stage::Construct, then this class's table. Answers the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x825B9780, .deletingDestructor = 0x825B9890, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 11): the event's task on the tick state 0 is entered, then the
  // stage's timer.
  static constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType48Task1),
                                             .construct = StageType48Task1::Construct,
                                             .address = 0x825BA6E0};
  QF_ROW_ROUTINES(kEvent, (AdvanceEvents, EventMethodTask));
  // Stage slot 13: commands 2 to 14; -1 for a slot without a fighter. The role is not read.
  static const std::array<SlotCommand, 13> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B98F0, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType48Getters, GetTable1);
};
static_assert(sizeof(StageType48) == kStageSize);
static_assert(kStageClassRows[48].size == sizeof(StageType48) &&
              kStageClassRows[48].constructor == StageType48::ConstructAddress);

// Slot 8 (the stage type) is the image's shared constant routine, which no table of the image
// names.
inline constexpr auto kStageType48Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType48::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType48::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType48::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType48Class{
    .name = "StageType48", .image = StageType48::kVTable, .rows = kStageType48Slots};

QF_STAGE_TASK_CLASS_FINISHED(48, 1);

// The function-table entries and class tables of stage type 48.
inline constexpr auto kStageType48Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType48Task1, StageType48>());
inline constexpr auto kStageType48ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType48Class,
    &kStageType48Task1Class,
});

}  // namespace qf
