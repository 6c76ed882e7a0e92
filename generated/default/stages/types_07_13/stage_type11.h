// Stage type 11's routines that other stage types reach. Not built yet: each is a forwarder at its
// address until type 11's class lands.
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"

namespace qf {

struct StageType11 {
  // Stage slot 13 of types 11 and 5: the slot command interpreter of commands 2 to 11 (the role
  // is not read). Reached only through the class tables.
  QF_STATIC_FORWARDER(0x825853D8, int32_t, RunSlotCommand, rex::GuestAddr stage, int32_t slot,
                      uint32_t role);
};

}  // namespace qf
