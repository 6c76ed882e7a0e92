// The newcomer of the stages on IntermediateStage: a kind-8 fighter brought into slot 8 at the
// view's right, its base colour's alpha starting at the image's 0.0 and faded up while the stage
// counts down, before the stage hands over to its closing phases. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kNewcomerSlot = 8;

// The newcomer spawned at x, depth 0 (a cleared record with its team 24 kept, level 80, controller
// kind 24), its alpha set to the image's 0.0. Answers the fighter or 0.
GuestAddr SpawnNewcomer(Guest g, int32_t x);

// The newcomer's alpha, when it is there.
void SetNewcomerFade(Guest g, GuestAddr fighter, float alpha);

}  // namespace qf
