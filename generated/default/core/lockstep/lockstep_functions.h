// Function-table entries of lockstep play: the match start, the exchange's event handlers, the
// play order by connection and the bandwidth estimate.
#pragma once

#include <array>

#include "core/lockstep/lockstep.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kLockstepFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(StartSynchronisedPlay),
    QF_ROUTINE_ENTRY(RegisterSyncEventHandlers),
    QF_ROUTINE_ENTRY(SortPlayOrderByConnection),
    QF_ROUTINE_ENTRY(EstimateInputBandwidth),
});

}  // namespace qf
