// Stage type 46, a one-event stage. Its event (StageType46Task1, made by the event method as the
// stage enters state 0) waits for the stage's fade, brings slots 0 to 2 in under effects while the
// view narrows from 320.0 to nothing and fades them (and slot 6) in, brings a kind-10 fighter into
// slot 7 that lands with a held effect and hovers, shows messages and banner 14, and by the
// variant (GameState +944, 57: slot 7's fighter comes down and acts again) closes with the stage
// result -2 once the closing fade is done. Here too: the slot command interpreter (stage slot 13,
// commands 2 to 18). The class adds no fields to the Stage. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/create_stage.h"
#include "scenes/stage/stage.h"
#include "stages/shape/event_method_task.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The stage's data getters in guest address order: GetTable1, GetTable2, GetTable3.
inline constexpr auto kStageType46Getters = std::to_array<DataGetterRow>({
    {0x825B82B8, GetterAnswer::kAddress, 0x82337C68},
    {0x825B82C8, GetterAnswer::kAddress, 0x82922910},
    {0x825B82D8, GetterAnswer::kAddress, 0x8233D3E8},
});
static_assert(kStageType46Getters.size() == 3);
static_assert(kStageType46Getters[0].address + 16 == kStageType46Getters[1].address);
static_assert(kStageType46Getters[1].address + 16 == kStageType46Getters[2].address);

// The event's task (80 bytes): the interpreter's answers for slot 0 (role 0), the five principal
// slots and fighter slot 7 (role 255, +72), and whether the landing sound of state 9 has played
// (+76). Its script rests in state 14, the stage result written; it is never finished.
struct StageType46Task1 {
  static constexpr GuestAddr kVTable = 0x8233D3CC;
  static constexpr int16_t kResting = 14;
  static constexpr uint32_t kSlot7 = kEventOwnResults;
  // The fighters the script fades in: the party's slots and role 3's companion, in this order.
  static constexpr std::array<uint32_t, 4> kFadedSlots{0, 1, 2, 6};
  StageTask task;
  be<int32_t> results[7];
  uint8_t landingSounded;  // +76
  uint8_t pad77[3];

  QF_STATIC_ROUTINE(0x825B8AC0, GuestAddr, Construct, GuestAddr task, GuestAddr stage);
  // One state of the script per call (states 0 to 13; 14 and above rest); 1.
  QF_STATIC_ROUTINE(0x825B8C10, uint32_t, Step, GuestAddr task);
  // The event watches slot 7 (answer kept).
  static constexpr auto kWatched = EventWatches<1>({KeptSlot(7, kSlot7)});
  static constexpr EventTaskRow<StageType46Task1> kRow{
      .run = 0x825B9318, .watched = kWatched, .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow, OwnConstruct);
};
static_assert(offsetof(StageType46Task1, results) + 4 * StageType46Task1::kSlot7 == 72);
static_assert(offsetof(StageType46Task1, landingSounded) == 76);
static_assert(sizeof(StageType46Task1) == 80);

struct StageType46 {
  static constexpr GuestAddr kVTable = 0x8233D350;
  // The variants (GameState +944, read unsigned) the banner's state chooses by.
  static constexpr uint8_t kVariant53 = 53, kVariant55 = 55, kVariant57 = 57;

  Stage stage;

  // Construct: Stage::Construct, then this class's table. Answers the stage.
  static constexpr StageTypeRow kRow{
      .construct = 0x825B8278, .deletingDestructor = 0x825B82E8, .table = kVTable};
  QF_ROW_ROUTINES(kRow, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor));
  // The event method (stage slot 11): the event's task on the tick state 0 is entered (without
  // memory tried again on the next tick), then the stage's timer.
  static constexpr EventMethodTaskRow kEvent{.size = sizeof(StageType46Task1),
                                             .construct = StageType46Task1::Construct,
                                             .address = 0x825B9458};
  QF_ROW_ROUTINES(kEvent, (AdvanceEvents, EventMethodTask));
  // Stage slot 13: commands 2 to 18; -1 for a slot without a fighter.
  static const std::array<SlotCommand, 17> kCommands;  // defined beside its commands
  static constexpr SlotCommandRow kInterpreter{.address = 0x825B8348, .commands = kCommands};
  QF_SLOT_COMMAND_ROUTINES(kInterpreter);

  QF_STAGE_DATA_GETTERS(kStageType46Getters, GetTable1, GetTable2, GetTable3);
};
static_assert(sizeof(StageType46) == kStageSize);
static_assert(kStageClassRows[46].size == sizeof(StageType46) &&
              kStageClassRows[46].constructor == StageType46::ConstructAddress);

// Slot 8 (the stage type) is the image's shared constant routine, which no table of the image
// names.
inline constexpr auto kStageType46Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(Stage::kSlotDeletingDestructor, StageType46::DeletingDestructorAddress),
    QF_SLOT_ADDRESS(Stage::kSlotRunSteps, StageType46::AdvanceEventsAddress),
    QF_SLOT_ADDRESS(Stage::kSlotSetSlotValue, StageType46::RunSlotCommandsAddress),
});
inline constexpr rex::ClassTable kStageType46Class{
    .name = "StageType46", .image = StageType46::kVTable, .rows = kStageType46Slots};

// Slot 1 is the StageTask base's finished test.
inline constexpr auto kStageType46Task1Slots = std::to_array<rex::SlotRow>({
    QF_SLOT_ADDRESS(StageTask::kSlotRun, StageType46Task1::RunAddress),
    QF_SLOT(StageTask::kSlotIsFinished, StageTaskNeverFinished),
});
inline constexpr rex::ClassTable kStageType46Task1Class{
    .name = "StageType46Task1", .image = StageType46Task1::kVTable, .rows = kStageType46Task1Slots};

// The function-table entries and class tables of stage type 46.
inline constexpr auto kStageType46Functions =
    rex::JoinFunctionLists(StageClassEntries<StageType46Task1, StageType46>(),
                           std::to_array<rex::GuestFunctionRecord>({
                               QF_ROUTINE_ENTRY(StageType46Task1::Construct),
                           }));
inline constexpr auto kStageType46ClassTables = std::to_array<const rex::ClassTable*>({
    &kStageType46Class,
    &kStageType46Task1Class,
});

}  // namespace qf
