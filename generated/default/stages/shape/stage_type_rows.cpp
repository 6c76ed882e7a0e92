// The stage types' construction and destruction on Stage and the event method's phase loop.
#include "stages/shape/stage_type_rows.h"

#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/logging.h"

namespace qf {

using rex::AddrOf;

// Builds and tears down stages around the Stage base, and drives a stage's event phases each tick.
// A handler that answers 0 has named another phase in the step latch, and the next pass commits
// and runs it within the same tick. The stage's timer is invoked once after the passes end.
GuestAddr ConstructStageType(Guest g, GuestAddr stage, GuestAddr table) {
  Stage::Construct(g, stage);
  StageView(g, stage).scene.base.base.vtable = table;
  return stage;
}
GuestAddr ConstructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  return ConstructStageType(g, stage, rex::ClassTableAddress(g, cls));
}

void DestructStageType(Guest g, GuestAddr stage, GuestAddr table) {
  // Puts the class's own table back before the base destructor runs on the stage.
  StageView(g, stage).scene.base.base.vtable = table;
  Stage::Destruct(g, stage);
}
void DestructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  DestructStageType(g, stage, rex::ClassTableAddress(g, cls));
}

void RunEventPhases(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  const GuestAddr latch = AddrOf(stage, &Stage::stepLatch);
  StepUntilDone(rex::StageLog(), "the event phases", [&] {
    StateLatchCommit(g, latch);
    const int16_t phase = StageView(g, stage).stepLatch.current;
    // The first row with the phase's number wins; the rows need not be in order here.
    for (const EventPhaseRow& row : rows) {
      if (row.phase == phase) return uint8_t(row.handler(g, stage)) != 0;
    }
    return true;
  });
  TimedCallbackSlot::Invoke(g, AddrOf(stage, &Stage::stepTimer));
}

void RunEventDispatch(Guest g, GuestAddr stage, uint32_t (*dispatch)(Guest g, GuestAddr stage)) {
  StepUntilDone(rex::StageLog(), "the event phases",
                [&] { return uint8_t(dispatch(g, stage)) != 0; });
  TimedCallbackSlot::Invoke(g, AddrOf(stage, &Stage::stepTimer));
}

uint32_t DispatchEventPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  StateLatchCommit(g, AddrOf(stage, &Stage::stepLatch));
  // Read unsigned, a phase of -1 becomes 65535, lies past the rows and ends the step with 1.
  const uint16_t phase = uint16_t(StageView(g, stage).stepLatch.current.get());
  if (phase >= rows.size()) return 1;
  return uint8_t(rows[phase].handler(g, stage));
}

}  // namespace qf
