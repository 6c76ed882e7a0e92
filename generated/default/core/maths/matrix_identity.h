// The 4 x 4 float identity matrix writer shared by the camera set-up and the small vector helpers.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Writes sixteen big-endian floats, row by row; `m` need not be aligned.
QF_ROUTINE(0x82411CE8, void, MatrixIdentity, GuestAddr m);

}  // namespace qf
