// The scale pulse that kinds 45 and 33 share: the code of kind 45 holds it
// (FighterKind45::PulseScale, the routine at its address), and kind 33's per-frame update and
// actions run it too. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

// The scale pair +64/+68 of any fighter swung around 1.0 in opposite phase by the pulse phase +76
// (16 bits, 1,024 a turn), by sin / (16384 / k); then the phase moves on by t. A k of 0 or beyond
// 16384 leaves both at 1.0.
void RunScalePulse(Guest g, GuestAddr fighter, int32_t k, int32_t t);

}  // namespace qf
