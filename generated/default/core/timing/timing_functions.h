// Function-table entries of the frame countdown slots, the clamped counter and the state latch: the
// routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kTimingFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(CountdownTick),
    QF_ROUTINE_ENTRY(CounterIncrementClamped),
    QF_ROUTINE_ENTRY(TimedCallbackSlot::Invoke),
    QF_ROUTINE_ENTRY(StateLatchInit),
    QF_ROUTINE_ENTRY(StateLatchCommit),
});

}  // namespace qf
