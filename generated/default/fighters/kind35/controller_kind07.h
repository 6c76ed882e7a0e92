// ControllerKind07, the computer player of controller kind 7 (from the kind-35 character's code):
// a state step that puts the fighter into action 16 once and then runs the class's slot 7 each
// frame, and two attack decisions by distance. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller. Its state is the base's `parameter` (+24).
struct ControllerKind07 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x821CDBEC;
  static constexpr uint32_t kSlotDecide = 7;  // run each frame in state 16
  static constexpr int32_t kOpeningAction = 16;
  static constexpr uint8_t kOpeningCommand = 2;

  QF_STATIC_ROUTINE(0x82540A48, GuestAddr, Construct, GuestAddr controller);
  // State 0: the work word cleared, the fighter's action 16 (slot 9) with command byte 2 and its
  // x and y speeds 0, then state 16; 16: slot 7; 48 -> 49, both setting the finished flag.
  // Answers 1; state 0 without its fighter writes nothing.
  QF_STATIC_ROUTINE(0x82540A88, uint32_t, Think, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82540B80, void, ChooseAttackA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82540DF8, void, ChooseAttackB, GuestAddr controller);
};
static_assert(sizeof(ControllerKind07) == 80);
static_assert(ControllerKindRowOf(7).constructor == ControllerKind07::ConstructAddress &&
              ControllerKindRowOf(7).bytes == sizeof(ControllerKind07));

// The decision slot (7), which the think runs in state 16 with no opponent looked up, is the
// view-target step that walks toward the opponent in view and runs ChooseAttackA (slot 6) and
// ChooseAttackB (slot 5) against the nearest (chosen: no table of the image gives these slots).
inline constexpr auto kControllerKind07Slots = JoinSlotRows(
    std::to_array<rex::SlotRow>({
        QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind07::ThinkAddress),
    }),
    kDecideSlotApproachRows<ControllerKind07::kSlotDecide, ControllerKind07::ChooseAttackAAddress,
                            ControllerKind07::ChooseAttackBAddress>);
inline constexpr rex::ClassTable kControllerKind07Class{
    .name = "ControllerKind07", .image = ControllerKind07::kVTable, .rows = kControllerKind07Slots};

}  // namespace qf
