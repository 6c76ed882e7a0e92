/*
 * Steps a guest counter by one; with limit 5 it stops at 5.
 */
#include "core/timing/clamped_counter.h"

namespace qf {

using rex::ppc::AddW;

void CounterIncrementClamped(Guest g, GuestAddr counter) {
  auto& c = g.ref<ClampedCounter>(counter);
  if (c.limit == 0 || c.count < c.limit) c.count = AddW(c.count, 1);
}

}  // namespace qf
