// Function-table entries of the intrusive lists.
#pragma once

#include <array>

#include "core/lists/list_node.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers function records for five intrusive-list routines, one moving a node to the front and
// four linking one in, into a constant array sized by its entries.
inline constexpr auto kListsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ListNodeMoveToFront),
    QF_ROUTINE_ENTRY(ListNodeLinkFront),
    QF_ROUTINE_ENTRY(ListNodeLinkBack),
    QF_ROUTINE_ENTRY(ListNodeLinkBefore),
    QF_ROUTINE_ENTRY(ListNodeLinkAfter),
});

}  // namespace qf
