// ControllerKind17, the computer player of controller kind 17 that drives the kind-33 fighter.
// Stage type 6 builds it as the base of its kind-49 controller, whose watch step calls its slots 3
// and 6; the stage code calls its constructor directly. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// clang-format off
inline constexpr auto kControllerKind17Constructors = std::to_array<KindConstructRow>({
    {.name = "ControllerKind17::Construct", .address = 0x825477A8, .table = 0x82212FAC, .bytes = 80, .base = &FighterController::Construct},
});
// clang-format on

// 80 bytes: the base controller, no members of its own.
struct ControllerKind17 {
  FighterController base;

  static constexpr GuestAddr kVTable =
      RowNamed(kControllerKind17Constructors, "ControllerKind17::Construct").table;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kControllerKind17Constructors,
                      "ControllerKind17::Construct");
  // The move choices, with the second word 512 (A) or 1024 (B) in two of the presses. Which
  // slots hold them is image data.
  QF_STATIC_ROUTINE(0x82548BD0, void, ChooseMoveA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82548EF8, void, ChooseMoveB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind17, base) == 0);
static_assert(sizeof(ControllerKind17) == 80);
static_assert(ControllerKindRowOf(17).constructor == ControllerKind17::ConstructAddress);

// The per-frame think is the base's view-target step B: the walk toward the opponent in view
// (slot 3), then A (slot 6) and B (slot 5) against the nearest opponent, as stage type 6's
// kind-49 controller, built on this class, calls its slots 3 and 6 (chosen: no table of the image
// gives these slots).
inline constexpr rex::ClassTable kControllerKind17Class{
    .name = "ControllerKind17",
    .image = ControllerKind17::kVTable,
    .rows = kApproachBNearestStepSlots<ControllerKind17::ChooseMoveAAddress,
                                       ControllerKind17::ChooseMoveBAddress>};

}  // namespace qf
