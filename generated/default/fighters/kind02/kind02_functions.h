// Function-table entries of the kind-2 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind02/fighter_kind02.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind02Functions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind02::DispatchCommand),
    QF_ROUTINE_ENTRY(ControllerKind03::Construct),
    QF_ROUTINE_ENTRY(FighterKind02::Construct),
    QF_ROUTINE_ENTRY(ControllerKind03::Decide),
});

}  // namespace qf
