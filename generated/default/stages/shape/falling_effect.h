// The falling effect some stage types run after their event method: once its counter has been
// started (0: off), one EffectB03 at a random place of the visible window on every pass whose
// counter is a multiple of the period, the period falling by one with each effect down to 7. The
// types keep the two words in their own views. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr int32_t kFallingEffectFirstPeriod = 47;
inline constexpr int32_t kFallingEffectLastPeriod = 7;

// One pass: nothing while the counter (s32 at `counter`) is 0. Otherwise the remainder of the
// counter by the period (s32 at `period`) through the guest's divide check (a period of 0, or -1
// against -2^31, reports the trap; the quotient 0 leaves a remainder that is not 0, so nothing
// falls); on 0 one effect (x from the window's left edge across 448.0, then z across 288.0, then
// the facing: three draws in that order) and the period one less while it is above 7, whether or
// not the effect was made. Then the counter + 1, wrapping from -1 to 1 (never back to 0).
void RunFallingEffect(Guest g, GuestAddr counter, GuestAddr period);

}  // namespace qf
