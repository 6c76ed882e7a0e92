// Function-table entries of the effect objects' shared pieces.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_display_members.h"
#include "world/effects/trig_ease.h"

namespace qf {

inline constexpr auto kEffectsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(DestroyTwoArrayDisplayMember),
    QF_ROUTINE_ENTRY(DestroyThreeArrayDisplayMember),
    QF_ROUTINE_ENTRY(DestroyEffectC51Display),
    QF_ROUTINE_ENTRY(DestroyEffectC53Display),
    QF_ROUTINE_ENTRY(TrigEaseLerp),
});

}  // namespace qf
