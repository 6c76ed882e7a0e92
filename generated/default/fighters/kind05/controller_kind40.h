// ControllerKind40, the computer player of controller kind 40 that drives the kind-5 fighter.
// Its two decision routines are twins of one decision table (the second presses button 0x400
// where the first presses 0x200 in three distance bands). Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller, no members of its own.
struct ControllerKind40 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8210D774;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x8252DD00, GuestAddr, Construct, GuestAddr controller);
  // One frame's decision from the distances to the target: the input words, or a special move
  // of the kind's. Nothing without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x82531170, void, ThinkButton200, GuestAddr controller);
  QF_STATIC_ROUTINE(0x825319A8, void, ThinkButton400, GuestAddr controller);
};
static_assert(offsetof(ControllerKind40, base) == 0);
static_assert(sizeof(ControllerKind40) == 80);

// Both thinks answer at their own addresses; which slots of the image's table hold them is image
// data. The class keeps the base's think, the common step that takes the nearest opponent and
// runs slots 6 and 5 against it: the first think in slot 6, its twin in slot 5 (chosen: no table
// gives them).
inline constexpr rex::ClassTable kControllerKind40Class{
    .name = "ControllerKind40",
    .image = ControllerKind40::kVTable,
    .rows = kNearestStepSlots<ControllerKind40::ThinkButton200Address,
                              ControllerKind40::ThinkButton400Address>};

}  // namespace qf
