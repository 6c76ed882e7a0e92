// Function-table entries of the small records' setters and interpolation, vector defaults and the
// identity matrix: the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/maths/matrix_identity.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kMathsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Set3Shorts),
    QF_ROUTINE_ENTRY(IntFromMath2),
    QF_ROUTINE_ENTRY(ComputeShortRatioSteps),
    QF_ROUTINE_ENTRY(Set2Floats),
    QF_ROUTINE_ENTRY(FloorVec2InPlace),
    QF_RAW_ENTRY(kSetVec2DefaultEntry, SetVec2DefaultEntry),
    QF_ROUTINE_ENTRY(MatrixIdentityReturn),
    QF_ROUTINE_ENTRY(Set3Floats),
    QF_ROUTINE_ENTRY(SetPackedColour),
    QF_ROUTINE_ENTRY(Set4Floats),
    QF_ROUTINE_ENTRY(LerpFloat),
    QF_ROUTINE_ENTRY(LerpVec3),
    QF_ROUTINE_ENTRY(LerpVec4),
    // The sine and cosine of the 1,024-entry table.
    QF_ENTRY(0x82418AC8, SinFromTable),
    QF_ENTRY(0x82418AE0, CosFromTable),
    QF_ROUTINE_ENTRY(MatrixIdentity),
});

}  // namespace qf
