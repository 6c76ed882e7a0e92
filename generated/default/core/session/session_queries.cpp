/*
 * Defines RefreshSessionPlayerSlots through the placeholder macro, taking just the guest context.
 */
#include "quillfang_pch.h"

#include "core/session/session_queries.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(void, RefreshSessionPlayerSlots, Guest g)

}  // namespace qf
