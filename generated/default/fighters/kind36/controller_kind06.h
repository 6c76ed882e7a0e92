// ControllerKind06, the computer player of controller kind 6 (the kind-36 character): two
// close-range attack decisions, twins that differ only in the buttons of their three far leaves.
// Its think and state step come from its table in the image. Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller.
struct ControllerKind06 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x821C7280;

  QF_STATIC_ROUTINE(0x82540438, GuestAddr, Construct, GuestAddr controller);
  // Nothing without both fighters, on a failed difficulty roll or more than 16.0 apart in depth.
  QF_STATIC_ROUTINE(0x825404D8, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82540748, void, ChooseAttackB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind06) == 80);
static_assert(ControllerKindRowOf(6).constructor == ControllerKind06::ConstructAddress &&
              ControllerKindRowOf(6).bytes == sizeof(ControllerKind06));

// The per-frame think is the base's view-target step: the walk toward the opponent in view (slot
// 2), then A (slot 6) and B (slot 5) against the nearest opponent; the decisions press only close
// by (chosen: no table of the image gives these slots).
inline constexpr rex::ClassTable kControllerKind06Class{
    .name = "ControllerKind06",
    .image = ControllerKind06::kVTable,
    .rows = kApproachNearestSlots<ControllerKind06::ChooseAttackAAddress,
                                  ControllerKind06::ChooseAttackBAddress>};

}  // namespace qf
