/*
 * Drives a fighter as a computer player by writing pad input. Think starts the opening sequence on
 * its first pass, and on later passes refreshes the target handle and calls the decide slot.
 * DecideMove reads that same handle and steers toward a random point near the target.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "fighters/kind22/fighter_kind22.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/own_state_step.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr uint8_t kFirstCommand = 1;
constexpr int32_t kFirstSequence = 16;
// The point drawn each frame: within 64.0 of the target in x, up to 192.0 above it.
constexpr int32_t kSpreadX = Fixed16(64);
// Twice kSpreadX, which centres the draw on the target; change the two together.
constexpr int32_t kRangeX = Fixed16(128);
constexpr int32_t kRangeY = Fixed16(192);

}  // namespace

GuestAddr ControllerKind21::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind21::Think(Guest g, GuestAddr controller) {
  const OwnStateStep step = BeginOwnStateStep(
      g, controller, {ControllerState::kFresh, ControllerState::kRunning}, kSlotDecide);
  const GuestAddr own = step.own;
  // With no fighter to drive, the answer from BeginOwnStateStep is passed on unchanged.
  if (!own) return step.answer;
  FighterController& c = g.ref<FighterController>(controller);
  if (step.state == ControllerState::kFresh) {
    c.viewTargetTimer = 0;
    BeginAction(g, own);
    ClearActionCounters(g, own);
    StartActionSlot(g, own, kFirstSequence);
    g.ref<Fighter>(own).object.actor.command = kFirstCommand;
    // Moves the state on, so the start above runs once; no decision is made on this tick.
    c.parameter = int16_t(ControllerState::kRunning);
    return 1;
  }
  const GuestAddr target = AddrOf(controller, &FighterController::third);
  HandleRelease(g, target, FindNearestOpponent(g, own));
  // The handle is read back, and without a target the decision is skipped.
  if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, kSlotDecide);
  return 1;
}

void ControllerKind21::DecideMove(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  GuestAddr target = HandleGet(g, AddrOf(controller, &FighterController::third));
  if (!own || !target) return;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  // For a target at x = 100.0 the point lies from 36.0 up to just under 164.0. It is drawn anew on
  // each call, so the direction can change from tick to tick.
  const int32_t px = AddW(SubW(t.position[0], kSpreadX), RandomBelow(g, kRangeX));
  const int32_t py = SubW(t.position[1], RandomBelow(g, kRangeY));
  Fighter& f = g.ref<Fighter>(own);
  const BodyRecord& o = f.object.body;
  auto& held = f.input.pad.held;
  // Bits are merged into what is already held, and each axis adds one of its two: on a tie x gives
  // left, y gives kInputAct and depth gives near.
  held = held | (o.position[0] < px ? Fighter::kInputRight : Fighter::kInputLeft);
  held = held | (o.position[1] < py ? Fighter::kInputDown : Fighter::kInputAct);
  held =
      held | (o.position[2] < t.position[2] ? Fighter::kInputDepthFar : Fighter::kInputDepthNear);
  // The homing bit is assigned, not merged, so it replaces whatever was in pressed.
  if (FighterKind22::FindCaptureTarget(g, own) != 0)
    f.input.pad.pressed = FighterKind22::kHomingBit;
}

}  // namespace qf
