// The event task's run and the view its constructor sets up.
#include "stages/shape/event_tasks.h"

#include "core/records/global_records.h"
#include "core/shared/step_until_done.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/logging.h"

namespace qf {

using rex::AddrOf;

namespace {

// The run's one body. Both entries inline it with their command, so that the run that makes its
// own command calls no second routine and keeps the command's words in registers.
[[gnu::always_inline]] inline void RunWithCommand(Guest g, GuestAddr task,
                                                  const StageSlotCommand command,
                                                  std::span<const WatchedSlot> watched,
                                                  TaskStep step, TaskUpkeep upkeep) {
  for (const WatchedSlot& w : watched) {
    const int32_t slot = w.principal == WatchedSlot::kFixedSlot
                             ? int32_t(w.slot)
                             : int32_t(StageView(g, command.stage()).principalSlots[w.principal]);
    const int32_t result = command(slot, w.role);
    if (w.result != WatchedSlot::kDropped) {
      g.ref<be<int32_t>>(task + kTaskResults + 4 * uint32_t(w.result)) = result;
    }
  }
  StepUntilDone(rex::StageLog, "an event step", [&] { return uint8_t(step(g, task)) != 0; });
  TimedCallbackSlot::Invoke(g, AddrOf(task, &StageTask::timer));
  CounterIncrementClamped(g, AddrOf(task, &StageTask::runs));
  if (upkeep) upkeep(g, task);
  StageTask::EaseScrollWindow(g, task);
}

}  // namespace

void RunEventTask(Guest g, GuestAddr task, std::span<const WatchedSlot> watched, TaskStep step,
                  TaskUpkeep upkeep) {
  // What StageTask::SetStageSlotValue forwards, made in place for each watched slot.
  RunWithCommand(g, task, StageSlotCommand(g, task), watched, step, upkeep);
}

void RunEventTask(Guest g, GuestAddr task, const StageSlotCommand& command,
                  std::span<const WatchedSlot> watched, TaskStep step, TaskUpkeep upkeep) {
  RunWithCommand(g, task, command, watched, step, upkeep);
}

void SetUpEventView(Guest g, GuestAddr task, const EventViewRow& row) {
  const GuestAddr stage = g.ref<StageTask>(task).stage;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  block.scroll.targetCentre = row.centre;
  block.scroll.targetHalfWidth = row.halfWidth;
  if (row.snap) StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = row.scrollLeft;
  view.scrollRight = row.scrollRight;
  if (row.height) view.heightY = row.heightY;
  if (row.depthFromMax) view.depthZ = int32_t(uint32_t(view.depthMax) << 16);
  block.tickCountdown = row.wait;
}

}  // namespace qf
