// What the front end asks of the session layer beyond the member table and the service wrappers.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

// The session layer's player-slot routine, run as the fighter selection fades out in a session.
// Not built: which routine of the layer it is, no table of the image tells (session_queries.cpp).
void RefreshSessionPlayerSlots(Guest g);

}  // namespace qf
