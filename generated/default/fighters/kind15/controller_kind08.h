// ControllerKind08, the computer player of controller kinds 8, 9, 19 and 20 that drives the kind-15
// stage characters (kinds 9, 19 and 20 store the tables of classes derived from it over its own;
// two stage types build it as the base of controllers of their own). A state step on +24 hands
// each state to one of the class's slots: the two openings, the walk across the view, the wait for
// a target and its jump-out, and the two engagement thinks that press the fighter's buttons.
// Main thread only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 80 bytes: the base controller, no members of its own. Its state is the base's `parameter`
// (+24), its work word `viewTargetTimer` (+60), its finished flag `dropped` (+76); the jump-out
// keeps the nearest opponent in `target` (+36) and every handler in `third` (+44).
struct ControllerKind08 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x820F1A78;

  // The state handlers of the class's table, by the states the step hands them.
  static constexpr uint32_t kSlotWalking = 7;       // 16, and 19 while healthy
  static constexpr uint32_t kSlotEngaged = 8;       // 17
  static constexpr uint32_t kSlotOpeningWalk = 11;  // 0
  static constexpr uint32_t kSlotOpeningWait = 12;  // 1
  static constexpr uint32_t kSlotWaiting = 13;      // 18
  static constexpr uint32_t kSlotHurt = 14;         // 32

  static constexpr int16_t kStateWalkIn = 0;
  static constexpr int16_t kStateWaitPose = 1;
  static constexpr int16_t kStateWalking = 16;
  static constexpr int16_t kStateEngaged = 17;
  static constexpr int16_t kStateWaiting = 18;
  static constexpr int16_t kStateWalkingHealthy = 19;
  static constexpr int16_t kStateHurt = 32;
  static constexpr int16_t kStateLeaving = 48;
  static constexpr int16_t kStateGone = 49;

  // FighterController's construction, then the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x82529CC8, GuestAddr, Construct, GuestAddr controller);
  // The per-frame state step: each state to its slot; 19 to 32 once gauge A is below half its
  // maximum, else to the walking slot; 48 -> 49 and both set the finished flag. Answers 1.
  QF_STATIC_ROUTINE(0x82529E08, uint32_t, StepState, GuestAddr controller);
  // The openings: the work word cleared, the fighter's action 16 (64, waiting) through slot 8, its
  // bytes, and the state 16 (18). Answer 1.
  QF_STATIC_ROUTINE(0x82529F98, uint32_t, StartWalkIn, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8252A028, uint32_t, StartWaiting, GuestAddr controller);
  // The walk across: the walk-in turned into the walk (action 65, speed 3.0, one of two sounds),
  // the leave more than 128.0 past either view edge, and the walker turned away from a target it
  // passes close by. Answers 1.
  QF_STATIC_ROUTINE(0x8252A3C0, uint32_t, WalkAcross, GuestAddr controller);
  // The wait: the leave past the left view edge, the wait while the target is out of reach, else
  // the jump out at it (state 17). Answers 1.
  QF_STATIC_ROUTINE(0x8252A140, uint32_t, WaitForTarget, GuestAddr controller);
  // The engagement thinks: twins of one decision table (B presses 512 or 1024 where A presses 256
  // or 512 in some leaves). Nothing without both fighters or when the difficulty roll fails.
  QF_STATIC_ROUTINE(0x8252A630, void, EngageA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8252AA08, void, EngageB, GuestAddr controller);
};
static_assert(offsetof(ControllerKind08, base) == 0);
static_assert(sizeof(ControllerKind08) == 80);

// The image's table names every routine at its own address. The slots no table gives are chosen:
// the state step is the think entry (slot 1), the engaged and hurt states run the two thinks.
inline constexpr rex::SlotRow kControllerKind08Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind08::StepStateAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotWalking, ControllerKind08::WalkAcrossAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotEngaged, ControllerKind08::EngageAAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotOpeningWalk, ControllerKind08::StartWalkInAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotOpeningWait, ControllerKind08::StartWaitingAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotWaiting, ControllerKind08::WaitForTargetAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotHurt, ControllerKind08::EngageBAddress),
};
inline constexpr rex::ClassTable kControllerKind08Class{
    .name = "ControllerKind08", .image = ControllerKind08::kVTable, .rows = kControllerKind08Slots};

}  // namespace qf
