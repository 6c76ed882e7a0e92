// Function-table entries of the kind-2 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind02/fighter_kind02.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind02Functions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind02::DispatchCommand),
    QF_ROUTINE_ENTRY(ControllerKind03::Construct),
    QF_ROUTINE_ENTRY(FighterKind02::Construct),
    QF_ROUTINE_ENTRY(ControllerKind03::Decide),
});

// The SequenceTimer variants the kinds share (kind_shapes) are listed with the first kind.
inline constexpr auto kKind02ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind02Class,
    &kControllerKind03Class,
    &kSequenceTimerVariantAClass,
    &kSequenceTimerVariantBClass,
    &kSequenceTimerVariantDClass,
    &kSequenceTimerVariantEClass,
    &kSequenceTimerVariantFClass,
});

}  // namespace qf
