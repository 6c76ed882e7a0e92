// The menu widget family: the routines that other modules call, declared here until the family is
// built (each call takes the table path).
#pragma once

#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

struct MenuWidget {
  QF_STATIC_FORWARDER(0x824B30A8, GuestAddr, Construct, GuestAddr menu);
};

}  // namespace qf
