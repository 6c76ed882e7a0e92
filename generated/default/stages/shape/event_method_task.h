// The stage types whose play is one scripted event made by the event method itself (no spawner):
// the method commits the stage latch, makes the event's task in the tick the latch enters state 0
// (event number 1), and ticks the stage's timer; the state never moves, so no task is made after
// it. Without memory no event number is written and the task is tried again on the next tick. The
// task's constructor sets the view once: the target centre of the type's row snapped with no
// half-width, and play from 0 to the far right. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/play_work.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// One type's event: its task's size and constructor (task, stage), and the event method's own
// address.
struct EventMethodTaskRow {
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  GuestAddr address;
};

inline constexpr uint8_t kEventMethodEvent = 1;

// The event method of such a type.
void RunEventMethodTask(Guest g, GuestAddr stage, const EventMethodTaskRow& row);
// The event method as the class's plain row kEvent
// (QF_ROW_ROUTINES(kEvent, (AdvanceEvents, EventMethodTask))).
template <const auto& Rows, size_t I>
struct EventMethodTask {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static void Run(Guest g, GuestAddr stage) { RunEventMethodTask(g, stage, RowOf<Rows, I>()); }
};

// The view the task's constructor sets (its EventTaskRow's view): the target centre snapped with
// no half-width, play 0 .. the far right; PlayWork's height and depth left as they stand.
constexpr EventViewRow EventMethodView(int32_t centre) {
  return SnappedView(centre, 0, Fixed16(28672));
}

// The StageTask base's finished test, for a task class whose script never ends: 0.
uint32_t StageTaskNeverFinished(Guest g, GuestAddr task);

}  // namespace qf
