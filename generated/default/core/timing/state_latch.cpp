#include "core/timing/state_latch.h"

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
  l.previous = l.current.get();
  l.current = l.pending.get();
}

}  // namespace qf
