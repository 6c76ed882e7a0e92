// Creators of the attack objects that fighters own, and of those a hit leaves on its receiver. The attack classes are not built yet: their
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
// The attack object a hit of class 8, 9 or 10 leaves on its receiver (`owner`), from its dealer
// (`source`); each answers the object, or 0.
QF_FORWARDER(0x82465928, GuestAddr, CreateAttackObject33, GuestAddr owner, GuestAddr source, int32_t value);
QF_FORWARDER(0x82465A30, GuestAddr, CreateAttackObject34, GuestAddr owner, GuestAddr source, int32_t value, uint8_t byte);
QF_FORWARDER(0x82465B40, GuestAddr, CreateAttackObject35, GuestAddr owner, GuestAddr source);

}  // namespace qf
