// Function-table entries of the menu and dialog panels: the routines that guest code reaches by
// address.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/panels/dialog_lists.h"

namespace qf {

inline constexpr auto kPanelsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(PanelBuildItemsFromTableJ),
    QF_ROUTINE_ENTRY(PanelBuildItemsFromTableK),
});

}  // namespace qf
