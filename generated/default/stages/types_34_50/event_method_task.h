// The stage types whose play is one scripted event made by the event method itself (no spawner):
// the method commits the stage latch, makes the event's task in the tick the latch enters state 0
// (event number 1), and ticks the stage's timer; the state never moves, so no task is made after
// it. Without memory no event number is written and the task is tried again on the next tick (the
// task alone writes the stage result). The task's constructor sets the view once: the target
// centre of the type's row snapped with no half-width, and play from 0 to the far right. Guest
// main thread only.
#pragma once

#include <cstdint>

#include "core/records/play_work.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// One type's event: its task's size and constructor (task, stage), and the view's centre.
struct EventMethodTaskRow {
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  int32_t centre;
};

inline constexpr uint8_t kEventMethodEvent = 1;
inline constexpr int32_t kEventMethodPlayRight = Fixed16(28672);

// The event method of such a type.
void RunEventMethodTask(Guest g, GuestAddr stage, const EventMethodTaskRow& row);

// The view the task's constructor sets (target centre, no half-width, snapped; play 0 .. the far
// right).
void SetUpEventMethodView(Guest g, GuestAddr task, const EventMethodTaskRow& row);

// The task's constructor: StageTask::Construct with the slot command block cleared, the class's
// table, its words from +48 cleared, the view's participants captured, then the view. Answers the
// task.
template <typename Task>
GuestAddr ConstructEventMethodTask(Guest g, GuestAddr task, GuestAddr stage,
                                   const rex::ClassTable& cls, const EventMethodTaskRow& row) {
  ConstructEventTask<Task>(g, task, stage, cls, 1, true);
  SetUpEventMethodView(g, task, row);
  return task;
}

// The StageTask base's finished test, for a task class whose script never ends: 0.
uint32_t StageTaskNeverFinished(Guest g, GuestAddr task);

}  // namespace qf
