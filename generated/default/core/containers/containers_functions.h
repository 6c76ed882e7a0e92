// Function-table entries of the guest standard library's vector and ordered map: the routines that
// guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/containers/guest_containers.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kContainersFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(VectorFreeStorage),
    QF_ROUTINE_ENTRY(OrderedMapInit),
    QF_ROUTINE_ENTRY(OrderedMapEraseRange),
});

}  // namespace qf
