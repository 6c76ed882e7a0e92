// The console's online check of texts that other players will see. It is an online service, and
// the local profile is never online: every request completes afterwards as refused by the offline
// service (result 1627, extended error "not signed in online"), and the response is left as the
// caller cleared it. Without a completion record the call answers that result at once.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

uint32_t XStringVerify(Guest g, uint32_t flags, GuestAddr locale, uint32_t count, GuestAddr strings,
                       uint32_t response_size, GuestAddr response, GuestAddr overlapped);

}  // namespace qf::xapi
