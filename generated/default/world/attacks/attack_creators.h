// Creators of the attack objects that a hit leaves on its receiver. Each answers the new object,
// owned by the object registry, or 0 when no memory was had.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

QF_FORWARDER(0x82465928, GuestAddr, CreateAttackObject33, GuestAddr owner, GuestAddr source, int32_t value);
QF_FORWARDER(0x82465A30, GuestAddr, CreateAttackObject34, GuestAddr owner, GuestAddr source, int32_t value, uint8_t byte);
QF_FORWARDER(0x82465B40, GuestAddr, CreateAttackObject35, GuestAddr owner, GuestAddr source);

}  // namespace qf
