// The timed end that several slot command interpreters share. Guest main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// B - 1 stored; while the new B is above 0 the command stays; then the fighter is finished (taken
// away at the next reaping pass) and the command becomes `next` (its answer).
int32_t FinishAfterCountdown(Guest g, const SlotCommandCall& c, int32_t next);

}  // namespace qf
