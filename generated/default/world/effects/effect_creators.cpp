#include "world/effects/effect_creators.h"
#include "quillfang_pch.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(GuestAddr, CreateEffectC03, Guest g, GuestAddr owner)
QF_PLACEHOLDER(GuestAddr, CreateEffectC04, Guest g, GuestAddr owner)
QF_PLACEHOLDER(GuestAddr, CreateEffectC05, Guest g, GuestAddr owner)
QF_PLACEHOLDER(GuestAddr, CreateEffectC06, Guest g, GuestAddr owner)
QF_PLACEHOLDER(GuestAddr, CreateEffectC07, Guest g, GuestAddr owner)

}  // namespace qf
