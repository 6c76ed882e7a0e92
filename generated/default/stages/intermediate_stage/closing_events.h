// The closing events of the intermediate stages, events 13 to 17: the last event tasks of the
// closing sequence, one at a time, each ending the stage with a negative result in GameState +945.
// Events 13, 14 and 15 centre the view on the fighter of slot 8, send the party and slot 8's
// fighter off and wait for slot 8 to empty (13: a music fade, track 4 and two messages; 14: a
// music fade, track 7, one message and three kind-19 fighters in slots 10 to 12; 15: one message).
// Events 16 and 17 give slot 8's fighter command 41, later its parameter 1, and wait for its
// command to finish (17: a music fade and a message). Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "scenes/stage/stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The music fade of events 13, 14 and 17 starts from this countdown.
inline constexpr int32_t kClosingFadePasses = 112;

// The fighter whose going ends events 13 to 15, and the watches of events 13, 15, 16 and 17: slot
// 0, the principals, then slot 8.
inline constexpr uint32_t kClosingLeaverSlot = 8;
inline constexpr auto kClosingWatches =
    EventWatches<1>({KeptSlot(kClosingLeaverSlot, kEventOwnResults)});

// Event 13 (76 bytes): slot 0, the principals and slot 8 (result word 6). Sends the party off
// after slot 8's fighter has left, marks kind 8 and ends the stage with -2.
struct IntermediateStageEventTask13 {
  static constexpr GuestAddr kVTable = 0x82333F3C;
  static constexpr int16_t kFinished = 7;
  StageTask task;
  be<int32_t> results[7];  // +48
  QF_STATIC_ROUTINE(0x825A1000, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<IntermediateStageEventTask13> kRow{.construct = 0x8259AC38,
                                                                   .run = 0x825A1CF0,
                                                                   .table = kVTable,
                                                                   .countdown = kClosingFadePasses,
                                                                   .watched = kClosingWatches,
                                                                   .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(IntermediateStageEventTask13, results) == 48);
static_assert(sizeof(IntermediateStageEventTask13) == 76);

// Event 14 (88 bytes): slot 0, the principals, then slots 8, 12, 11 and 10 (result words 6 to 9).
// Three kind-19 fighters come in after slot 8's fighter; kinds 8 and 19 marked, the stage ends
// with -1.
struct IntermediateStageEventTask14 {
  static constexpr GuestAddr kVTable = 0x82333F48;
  static constexpr int16_t kFinished = 7;
  StageTask task;
  be<int32_t> results[10];  // +48
  QF_STATIC_ROUTINE(0x825A12F0, uint32_t, Step, GuestAddr task);
  // Slot 0, the principals, then slots 8, 12, 11 and 10.
  static constexpr auto kWatched = EventWatches<4>({
      KeptSlot(kClosingLeaverSlot, kEventOwnResults),
      KeptSlot(12, kEventOwnResults + 1),
      KeptSlot(11, kEventOwnResults + 2),
      KeptSlot(10, kEventOwnResults + 3),
  });
  static constexpr EventTaskRow<IntermediateStageEventTask14> kRow{.construct = 0x8259ACB0,
                                                                   .run = 0x825A1E30,
                                                                   .table = kVTable,
                                                                   .countdown = kClosingFadePasses,
                                                                   .watched = kWatched,
                                                                   .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(offsetof(IntermediateStageEventTask14, results) == 48);
static_assert(sizeof(IntermediateStageEventTask14) == 88);

// Event 15 (76 bytes): as event 13's watches. Waits for the view to settle, marks kind 8 and ends
// the stage with -1.
struct IntermediateStageEventTask15 {
  static constexpr GuestAddr kVTable = 0x82333F54;
  static constexpr int16_t kFinished = 4;
  StageTask task;
  be<int32_t> results[7];  // +48
  QF_STATIC_ROUTINE(0x825A16D0, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<IntermediateStageEventTask15> kRow{.construct = 0x8259AD28,
                                                                   .run = 0x825A1FB0,
                                                                   .table = kVTable,
                                                                   .watched = kClosingWatches,
                                                                   .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(IntermediateStageEventTask15) == 76);

// Event 16 (76 bytes): slot 8's command 41, then the stage ends with -1.
struct IntermediateStageEventTask16 {
  static constexpr GuestAddr kVTable = 0x82333F60;
  static constexpr int16_t kFinished = 3;
  StageTask task;
  be<int32_t> results[7];  // +48
  QF_STATIC_ROUTINE(0x8259B4F8, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<IntermediateStageEventTask16> kRow{.construct = 0x8259AD90,
                                                                   .run = 0x825A18B8,
                                                                   .table = kVTable,
                                                                   .watched = kClosingWatches,
                                                                   .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(IntermediateStageEventTask16) == 76);

// Event 17 (76 bytes): slot 8's command 41, a music fade and message 39, then the stage ends with
// -2.
struct IntermediateStageEventTask17 {
  static constexpr GuestAddr kVTable = 0x82333F6C;
  static constexpr int16_t kFinished = 6;
  StageTask task;
  be<int32_t> results[7];  // +48
  QF_STATIC_ROUTINE(0x8259B618, uint32_t, Step, GuestAddr task);
  static constexpr EventTaskRow<IntermediateStageEventTask17> kRow{.construct = 0x8259ADF8,
                                                                   .run = 0x825A19F8,
                                                                   .table = kVTable,
                                                                   .watched = kClosingWatches,
                                                                   .step = Step};
  QF_EVENT_TASK_ROUTINES(kRow);
};
static_assert(sizeof(IntermediateStageEventTask17) == 76);

// The class of closing event N: its run at its own address and the finished test of its final
// state, the shared one of that state.
#define QF_CLOSING_EVENT_CLASS(N)                                                             \
  inline constexpr auto kIntermediateStageEventTask##N##Slots = std::to_array<rex::SlotRow>({ \
      QF_SLOT_ADDRESS(StageTask::kSlotRun, IntermediateStageEventTask##N::RunAddress),        \
      QF_SLOT_ADDRESS(StageTask::kSlotIsFinished,                                             \
                      kFinishedTestAt<IntermediateStageEventTask##N::kFinished>),             \
  });                                                                                         \
  inline constexpr rex::ClassTable kIntermediateStageEventTask##N##Class {                    \
    .name = "IntermediateStageEventTask" #N, .image = IntermediateStageEventTask##N::kVTable, \
    .rows = kIntermediateStageEventTask##N##Slots                                             \
  }
QF_CLOSING_EVENT_CLASS(13);
QF_CLOSING_EVENT_CLASS(14);
QF_CLOSING_EVENT_CLASS(15);
QF_CLOSING_EVENT_CLASS(16);
QF_CLOSING_EVENT_CLASS(17);
#undef QF_CLOSING_EVENT_CLASS

}  // namespace qf
