// Function-table entries of the weak handles: the routines that guest data or guest code reaches
// by address.
#pragma once

#include <array>

#include "core/handles/handle.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kHandlesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8242B2D8, HandleTarget::Construct),
    QF_ENTRY(0x8242B2F0, HandleInit),
    QF_ENTRY(0x8242B308, HandleDeleteTarget),
    QF_ENTRY(0x8242B338, HandleTarget::Destruct),
    QF_ENTRY(0x8242B370, HandleGetUnchecked),
    QF_ENTRY(0x8242B390, HandleGetResult),
    QF_ENTRY(0x8242B3B0, HandleGet),
    QF_ENTRY(0x8242B3D0, HandleTarget::DeletingDestructor),
    QF_ENTRY(0x8242B438, HandleRelease),
    QF_ENTRY(0x8242B4F8, Handle::Destruct),
    QF_ENTRY(0x82440F18, Handle::DeletingDestructor),
});

}  // namespace qf
