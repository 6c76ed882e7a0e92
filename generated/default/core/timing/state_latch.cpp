/*
 * Moves a guest state record from its pending to its current state, and runs a state's routine by
 * guest address. Init leaves pending equal to current, so only the `first` mark makes the next
 * commit report a change.
 */
#include "core/timing/state_latch.h"

#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"

namespace qf {

void StateLatchInit(Guest g, GuestAddr latch, int32_t value) {
  auto& l = g.ref<StateLatch>(latch);
  l.previous = int16_t(value);
  l.pending = int16_t(value);
  l.current = int16_t(value);
  l.changed = 0;
  l.first = 1;
  l.spare = 0;
}

void StateLatchCommit(Guest g, GuestAddr latch) {
  auto& l = g.ref<StateLatch>(latch);
  if (!l.first && uint16_t(l.pending.get()) == uint16_t(l.current.get())) {
    l.changed = 0;
    return;
  }
  l.changed = 1;
  l.first = 0;
  // Has to precede the write to `current`, or the state being left would be lost.
  l.previous = l.current.get();
  l.current = l.pending.get();
}

uint32_t RunStateRoutine(Guest g, GuestAddr object, GuestAddr routine, int16_t state) {
  if (!rex::Answered(routine)) {
    // Lives across calls, so a missing routine is not logged every frame.
    static rex::OnceKeys<GuestAddr> reported;
    if (reported.First(routine)) {
      rex::SceneLog().warn("state {} (0x{:08X}) is not built; the frame's state work ends", state,
                           routine);
    }
    return 1;
  }
  return rex::CallGuest<uint32_t>(g, routine, object);
}

}  // namespace qf
