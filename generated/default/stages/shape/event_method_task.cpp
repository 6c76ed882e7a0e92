// The event method that makes its type's one event task as the stage enters state 0.
#include "stages/shape/event_method_task.h"

#include "core/records/global_records.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

void RunEventMethodTask(Guest g, GuestAddr stage, const EventMethodTaskRow& row) {
  StateLatchCommit(g, rex::AddrOf(stage, &Stage::stepLatch));
  const Stage& s = StageView(g, stage);
  if (s.stepLatch.current == 0 && s.stepLatch.changed) {
    StartPhaseTask(g, stage, kEventMethodEvent, row.size, row.construct);
  }
  TimedCallbackSlot::Invoke(g, rex::AddrOf(stage, &Stage::stepTimer));
}

uint32_t StageTaskNeverFinished(Guest, GuestAddr) {
  return 0;
}

}  // namespace qf
