// The frame counter with an optional limit that world objects, effects, attacks, fighter kinds and
// stage tasks keep.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 12 bytes inside its owner.
struct ClampedCounter {
  be<int32_t> count;
  be<uint32_t> unused4;
  be<int32_t> limit;  // 0: no limit
};
static_assert(offsetof(ClampedCounter, limit) == 8);
static_assert(sizeof(ClampedCounter) == 12);

// Adds 1 to the count (wrapping) when there is no limit, or while the count is below the limit
// (signed); a count at or above the limit stays.
// Answers nothing (callers read the count afterwards).
QF_ROUTINE(0x8243B0B8, void, CounterIncrementClamped, GuestAddr counter);

}  // namespace qf
