// ControllerKind33, the computer player of controller kind 33 that drives the kind-4 fighter. Its
// two decision routines are twins of one decision table (the twin presses a stronger button in
// four places); the think entry runs the twin while the profile's rule option holds. Main thread
// only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller, no members of its own.
struct ControllerKind33 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x820CE854;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x82525CE0, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // of the kind's. Nothing without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x82527DE0, void, ThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82528780, void, ThinkB, GuestAddr controller);
  // The think entry: ThinkB under the rule option, else ThinkA.
  static void Think(Guest g, GuestAddr controller);
};
static_assert(offsetof(ControllerKind33, base) == 0);
static_assert(sizeof(ControllerKind33) == 80);

// Both thinks answer at their own addresses; the think entry has none. As kind 3's controller:
// the base's view-target step walks toward an opponent in view, then the think entry (slot 6) and
// the reaction button (slot 5) act against the nearest (chosen: no table of the image gives which
// slot holds which think).
inline constexpr rex::ClassTable kControllerKind33Class{
    .name = "ControllerKind33",
    .image = ControllerKind33::kVTable,
    .rows = kApproachThinkSlots<&ControllerKind33::Think>};

}  // namespace qf
