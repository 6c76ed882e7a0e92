// Function-table entries of the frame countdown slots and the state latch: the routines that guest
// data or guest code reaches by address.
#pragma once

#include <array>

#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kTimingFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243B0F8, CountdownTick),
    QF_ENTRY(kStateLatchInitEntry, StateLatchInit),
    QF_ENTRY(kStateLatchCommitEntry, StateLatchCommit),
});

}  // namespace qf
