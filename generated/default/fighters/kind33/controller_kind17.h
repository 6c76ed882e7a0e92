// ControllerKind17, the computer player of controller kind 17 that drives the kind-33 fighter.
// Stage type 6 builds it as the base of its kind-49 controller, whose watch step calls its slots 3
// and 6. The class is not built yet: its constructor is declared here and reached through the
// function table, so that the stage code answers 0 for the derived controller until it lands.
// Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller, no members of its own.
struct ControllerKind17 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x82212FAC;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_FORWARDER(0x825477A8, GuestAddr, Construct, GuestAddr controller);
};
static_assert(offsetof(ControllerKind17, base) == 0);
static_assert(sizeof(ControllerKind17) == 80);

}  // namespace qf
