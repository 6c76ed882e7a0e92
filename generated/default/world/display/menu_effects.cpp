#include "quillfang_pch.h"

#include "world/display/menu_effects.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(void, RandomOffsetPair, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, ComputeCirclePoints, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, DisplayObjectResetEffect, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, DisplayObjectRestartEffect, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, DisplayObjectDrawQuadsA, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, DisplayObjectStepEffectA, Guest g, GuestAddr object)
QF_PLACEHOLDER(void, DisplayObjectStepEffectB, Guest g, GuestAddr object)

}  // namespace qf
