// ControllerKind02, the computer player of controller kinds 2 and 15 (kind 15 stores the same
// table again over it) that drives the kind-1 fighter. Stage code builds it as the base of two
// controllers of its own (84 bytes, a word at +80). The think entry runs the state step through
// the class's slot 7; the state step turns a fresh controller into a running one and, while it
// runs, hands the frame to the decision routine in slot 11. Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller, no members of its own. Its state is the base's `parameter`
// (+24), its work word `viewTargetTimer` (+60) and its finished flag `dropped` (+76).
struct ControllerKind02 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x8211BD80;

  // The state step, run by the think entry through slot 7, and the decision routine it hands a
  // running controller's frame to (slot 11).
  static constexpr uint32_t kSlotStepState = 7;
  static constexpr uint32_t kSlotDecide = 11;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x82533DF8, GuestAddr, Construct, GuestAddr controller);
  // The think entry (slot 1): the controller's slot 7, then 1 whatever it answered.
  QF_STATIC_ROUTINE(0x82533EB0, uint32_t, Think, GuestAddr controller);
  // The state step: 0 -> 16 (work word cleared), 16 runs slot 11 and answers its result, 48 -> 49
  // and 49 set the finished flag; every other state is left alone. Answers 1 outside state 16.
  QF_STATIC_ROUTINE(0x82533E38, uint32_t, StepState, GuestAddr controller);
  // The decisions of one frame: the depth list, then by who stands where, presses or special-move
  // requests; the two differ only in some presses' second input word.
  QF_STATIC_ROUTINE(0x82536348, void, ThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82536D08, void, ThinkB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind02, base) == 0);
static_assert(sizeof(ControllerKind02) == 80);

// The image's table names the routines at their own addresses: the think entry in slot 1 and the
// state step in slot 7 (chosen: the slot the think entry runs; no table gives it). No routine of
// the class looks up the opponent its decisions read, so the state step's slot 11 holds the base's
// view-target step A, as kind 2's computer player's think: it keeps a random opponent in view and
// walks toward it (slot 2, the approach), then takes the nearest opponent into +44 and runs slots
// 6 and 5 against it; slot 6 holds the first decision routine (chosen: which routines the table
// holds there is image data; slot 5 stays empty, so one decision runs a frame).
inline constexpr rex::SlotRow kControllerKind02Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind02::ThinkAddress),
    QF_SLOT_ADDRESS(ControllerKind02::kSlotStepState, ControllerKind02::StepStateAddress),
    QF_SLOT_ADDRESS(ControllerKind02::kSlotDecide, FighterController::TargetThinkAAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetA, FighterController::ThinkApproachAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestFirst, ControllerKind02::ThinkAAddress),
};
inline constexpr rex::ClassTable kControllerKind02Class{
    .name = "ControllerKind02", .image = ControllerKind02::kVTable, .rows = kControllerKind02Slots};

}  // namespace qf
