// Function-table entries of lockstep play: the match start, the exchange's event handlers, the
// play order by connection and the bandwidth estimate.
#pragma once

#include <array>

#include "core/lockstep/lockstep.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kLockstepFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kStartSynchronisedPlayEntry, StartSynchronisedPlay),
    QF_ENTRY(kRegisterSyncEventHandlersEntry, RegisterSyncEventHandlers),
    QF_ENTRY(kSortPlayOrderByConnectionEntry, SortPlayOrderByConnection),
    QF_ENTRY(kEstimateInputBandwidthEntry, EstimateInputBandwidth),
});

}  // namespace qf
