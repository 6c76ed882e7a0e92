// Stage type 40, a one-event stage. Its event (StageType40Task1, made by the event method as the
// stage enters state 0) brings a kind-11 fighter (slot 8) and a kind-10 fighter (slot 7) on, lets
// the view's target run 96.0 ahead of slot 0's fighter to 1152.0, plays a scene with messages 1 to
// 5 until slot 8's fighter is gone, shows banner 12 and goes by the variant (GameState +944): 53
// sends slots 0 to 2 off after message 6; 55 brings a kind-14 (slot 9) and two kind-15 fighters
// (slots 10 and 11) on and plays on until slot 9's fighter is gone. Either way the stage result
// is 255; any other variant rests at the banner. Here too: the slot command interpreter (stage
// slot 13, commands 2 to 19; 20 is the parking value). The class adds no fields to the Stage.
// Guest main thread only.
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
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1, GetTable2, GetTable3.
inline constexpr auto kStageType40Getters = std::to_array<DataGetterRow>({
    {0x825B4FE8, GetterAnswer::kAddress, 0x82339AE8},
    {0x825B4FF8, GetterAnswer::kAddress, 0x82922BA0},
    {0x825B5008, GetterAnswer::kAddress, 0x8233CBD0},
});
static_assert(kStageType40Getters.size() == 3);
static_assert(kStageType40Getters[0].address + 16 == kStageType40Getters[1].address);
static_assert(kStageType40Getters[1].address + 16 == kStageType40Getters[2].address);

// The event's task (96 bytes): the interpreter's answers for slot 0 (role 0) and the five
// principal slots, then for fighter slots 7 to 11 (role 255, +72 .. +88), and the countdown of
// the sound of state 14 (+92). Its script rests in state 18, the stage result written; it is
// never finished.
struct StageType40Task1 {
  static constexpr GuestAddr kVTable = 0x8233CBAC;
  static constexpr int16_t kResting = 18;
  static constexpr uint32_t kFirstSlot = 7;  // slots 7 .. 11 answer into results[6 .. 10]
  StageTask task;
  be<int32_t> results[11];
  be<int32_t> soundCountdown;  // +92
  // The answer word of fighter slot 7 .. 11.
  static constexpr uint32_t ResultOf(uint32_t slot) { return kEventOwnResults + slot - kFirstSlot; }

  // One state of the script per call (states 0 to 17; 18 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B5BC8, uint32_t, Step, GuestAddr task);
  // The event watches slots 7 to 11 (answers kept, in slot order).
  static constexpr auto kWatched = EventWatches<5>(KeptSlotRun<5>(kFirstSlot));
  static constexpr EventViewRow kView = EventMethodView(Fixed16(128));
  static constexpr EventTaskRow<StageType40Task1> kRow{.construct = 0x825B5018,
                                                       .run = 0x825B6588,
                                                       .table = kVTable,
                                                       .view = &kView,
                                                       .watched = kWatched,
                                                       .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(StageType40Task1, results) + 4 * StageType40Task1::ResultOf(7) == 72);
static_assert(offsetof(StageType40Task1, results) + 4 * StageType40Task1::ResultOf(11) == 88);
static_assert(offsetof(StageType40Task1, soundCountdown) == 92);
static_assert(sizeof(StageType40Task1) == 96);
static_assert(StageType40Task1::kWatched.size() == std::size(StageType40Task1{}.results));

struct StageType40 {
  static constexpr GuestAddr kVTable = 0x8233CB30;
  // The variants (GameState +944, read unsigned) of the two routes.
  static constexpr uint8_t kVariant53 = 53, kVariant55 = 55;

  Stage stage;

  // Construct: Stage::Construct, then this class's table. Answers the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x825B4FA8, .deletingDestructor = 0x825B50C8, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 11): the event's task on the tick state 0 is entered, then the
  // stage's timer.
  static constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType40Task1),
                                             .construct = StageType40Task1::Construct,
                                             .address = 0x825B64A8};
  QF_ROW_ROUTINES(kEvent, (AdvanceEvents, EventMethodTask));
  // Stage slot 13: commands 2 to 19; -1 for a slot without a fighter. The role is not read.
  static const std::array<SlotCommand, 18> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B5128, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType40Getters, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType40) == kStageSize);
static_assert(kStageClassRows[40].size == sizeof(StageType40) &&
              kStageClassRows[40].constructor == StageType40::ConstructAddress);

// Slot 8 (the stage type) is the image's shared constant routine, which no table of the image
// names.
inline constexpr auto kStageType40Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType40::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType40::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType40::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType40Class{
    .name = "StageType40", .image = StageType40::kVTable, .rows = kStageType40Slots};

inline constexpr auto kStageType40Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType40Task1::RunAddress),
    QF_SLOT(StageTask::kSlotIsFinished, StageTaskNeverFinished),
});
inline constexpr rex::ClassTable kStageType40Task1Class{
    .name = "StageType40Task1", .image = StageType40Task1::kVTable, .rows = kStageType40Task1Slots};

// The function-table entries and class tables of stage type 40.
inline constexpr auto kStageType40Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType40Task1, StageType40>());
inline constexpr auto kStageType40ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType40Class,
    &kStageType40Task1Class,
});

}  // namespace qf
