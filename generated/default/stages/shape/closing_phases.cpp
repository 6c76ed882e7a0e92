// The phase step over named phases.
#include "stages/shape/closing_phases.h"

#include "core/records/game_state.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

// Commits the step latch, then runs the first row whose phase equals the latch's current value;
// the handler's answer is cut to its low byte, so 256 would come back as 0.
uint32_t DispatchNamedPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  StateLatchCommit(g, rex::AddrOf(stage, &Stage::stepLatch));
  const int16_t phase = StageView(g, stage).stepLatch.current;
  for (const EventPhaseRow& row : rows) {
    if (row.phase == phase) return uint8_t(row.handler(g, stage));
  }
  return 1;
}

}  // namespace qf
