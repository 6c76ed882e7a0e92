/*
 * Hands RandomOffsetPair's signature to the placeholder macro, with no logic written here.
 */
#include "quillfang_pch.h"

#include "world/display/menu_effects.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(void, RandomOffsetPair, Guest g, GuestAddr object)

}  // namespace qf
