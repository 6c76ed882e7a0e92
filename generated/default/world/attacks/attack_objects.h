// Creators of the attack objects that fighters own. The attack classes are not built yet: their
// creators are forwarders on the table path, so a call gets the not-built answer (0) until they
// land.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::GuestAddr;

// An EffectC22 from the record's words +36 and +40, then an AttackObject38 (448 bytes) built from
// `owner` and its transform record; answers the attack object, or 0 (also for owner 0).
QF_FORWARDER(0x82465D38, GuestAddr, CreateAttackObject38, GuestAddr owner, GuestAddr record);

}  // namespace qf
