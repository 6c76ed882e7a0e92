// The wait of the stages whose opponent must be worn down before the story goes on: the gauge A
// of one slot's fighter down to a part of its maximum, then held there. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// True once the gauge A of the fighter of `slot` is at or below its maximum / `divisor` (signed,
// toward zero); the gauge is then set to that limit. Without a fighter in the slot the wait goes
// on (false, logged once).
bool GaugeWornDown(Guest g, uint32_t slot, int32_t divisor);

// A phase's wait after its event: 1 while the slot's fighter is not worn down, or while the
// stage's preloaded files are not all there; then the files are adopted and 0.
uint32_t WaitForWornDownThenFiles(Guest g, GuestAddr stage, uint32_t slot, int32_t divisor);

}  // namespace qf
