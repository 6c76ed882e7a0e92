// Function-table entries of the guest standard library's vector and ordered map: the routines that
// guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/containers/guest_containers.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kContainersFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8242A040, VectorFreeStorage),
    QF_ENTRY(0x82424300, OrderedMapInit),
    QF_ENTRY(0x82424A10, OrderedMapEraseRange),
});

}  // namespace qf
