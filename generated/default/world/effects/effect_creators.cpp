/*
 * Supplies CreateEffectC24's definition through the placeholder macro, taking three integer
 * coordinates.
 */
#include "world/effects/effect_creators.h"
#include "quillfang_pch.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(GuestAddr, CreateEffectC24, Guest g, int32_t x, int32_t y, int32_t z)

}  // namespace qf
