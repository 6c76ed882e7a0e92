// The game's frame hook at guest 0x825DE7A0: the translated routine behind the host's frame
// limiter. The host answers that address with OnGuestFrame, which paces the frame and then runs
// this routine, which hands the frame on to the runtime.
#pragma once

#include <cstdint>

#include "rex/ppc/context.h"

namespace qf {

void PresentFrame(rex::PPCContext& ctx, uint8_t* base);

}  // namespace qf
