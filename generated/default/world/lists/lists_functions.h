// Function-table entries of the world's intrusive lists.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/lists/list_node.h"

namespace qf {

// Pairs each operation's guest entry address with the routine that answers it. PlainListUnlink has
// no row here; ListNodeMoveToFront reaches it by a direct call.
inline constexpr auto kListsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(kListNodeMoveToFrontEntry, ListNodeMoveToFront),
    QF_ENTRY(kListNodeLinkFrontEntry, ListNodeLinkFront),
    QF_ENTRY(kListNodeLinkBackEntry, ListNodeLinkBack),
    QF_ENTRY(kListNodeLinkBeforeEntry, ListNodeLinkBefore),
    QF_ENTRY(kListNodeLinkAfterEntry, ListNodeLinkAfter),
});

}  // namespace qf
