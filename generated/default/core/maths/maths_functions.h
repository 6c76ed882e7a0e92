// Function-table entries of the small records' setters and interpolation, vector defaults and the
// identity matrix: the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kMathsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kSet2FloatsEntry, Set2Floats),
    QF_RAW_ENTRY(kSetVec2DefaultEntry, SetVec2DefaultEntry),
    QF_ENTRY(0x82418EA0, MatrixIdentityReturn),
    QF_ENTRY(0x8242A730, Set3Floats),
    QF_ENTRY(0x8242A740, SetPackedColour),
    QF_ENTRY(0x8242A758, Set4Floats),
    QF_ENTRY(0x8242A770, LerpFloat),
    QF_ENTRY(0x8242A790, LerpVec3),
    QF_ENTRY(0x8242A7E0, LerpVec4),
});

}  // namespace qf
