// What the last events of the classes on IntermediateStage share: handing out slot commands, and
// the kind-8 newcomer of fighter slot 8 that they bring in at the right of the view and fade in
// while the music fades out. Guest main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "rex/ppc/guest.h"
#include "stages/shape/event_cast.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The command (A) or the parameter (B) of each slot in `slots`, in order; a slot outside the
// command table is passed over.
void GiveSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                      int32_t command);
void GiveSlotParameters(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                        int32_t value);

inline constexpr int32_t kNewcomerFadeFrames = 256;   // the entry's countdown (also B[8])
inline constexpr int32_t kNewcomerFadeInBelow = 128;  // the fade-in runs while the count is below

// The newcomer brought in at x (depth 0; controller 24, its team 24 kept, level 80) and faded
// out (the image's 0.0) when the spawn gave it, its command 3; the entry's countdown and B[8] at
// 256, the music's fade count at 112, and the scroll window's half-width from 64.0 towards 160.0.
void BringNewcomerIn(Guest g, GuestAddr stage, int32_t x);

// One tick of the entry: the music's fade count lowered and applied while above 0, and while the
// countdown is below 128 the newcomer's fade 1.0 - countdown x the image's step, in one rounding
// (`fused`) or two; then its command 5. The countdown itself is the caller's.
void StepNewcomerFadeIn(Guest g, GuestAddr stage, bool fused);

}  // namespace qf
