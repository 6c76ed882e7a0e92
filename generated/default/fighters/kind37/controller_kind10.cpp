/*
 * Plays the flying kind-37 fighter by writing its input words. Think keeps a target handle and a
 * countdown, picks a random opponent in view when either runs out, and calls the steering through
 * its slot while a target exists. The steering turns the position difference into held direction
 * bits, or into a single close-range request that the fighter's own input check answers.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "fighters/kind37/fighter_kind37.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/own_state_step.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// A draw below 1023 gives 0 to 1022, so a target is kept for a count of 256 to 1278.
constexpr int32_t kRetargetFrames = 1023;  // drawn below, then 256 added
constexpr int32_t kRetargetFloor = 256;
constexpr int32_t kCloseX = Fixed16(64);
constexpr int32_t kCloseY = Fixed16(64);
constexpr int32_t kCloseZ = Fixed16(16);

// The height word of a fighter's kind record; 0 without a record.
int32_t KindHeight(Guest g, GuestAddr fighter) {
  // Without a record the height counts as 0, and the steering then aims at the target's y itself.
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  return record ? int32_t(g.ref<FighterKindRecord>(record).height) : 0;
}

}  // namespace

GuestAddr ControllerKind10::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind10::Think(Guest g, GuestAddr controller) {
  const OwnStateStep step = BeginOwnStateStep(
      g, controller, {ControllerState::kFresh, ControllerState::kRunning}, kSlotSteer);
  const GuestAddr own = step.own;
  // With no fighter to drive, the shared step has already settled the answer.
  if (!own) return step.answer;
  FighterController& c = g.ref<FighterController>(controller);
  if (step.state == ControllerState::kFresh) {
    // Zero makes the first running step pick a target at once.
    c.viewTargetTimer = 0;
    StartOpeningPose(g, own);
    c.parameter = int16_t(ControllerState::kRunning);
    return 1;
  }
  const GuestAddr target = AddrOf(controller, &FighterController::third);
  // A lost target voids the rest of its countdown, so the search below runs in this same frame.
  if (!HandleGet(g, target)) c.viewTargetTimer = 0;
  if (c.viewTargetTimer < 1) {
    HandleRelease(g, target, PickRandomOpponentInView(g, own));
    // The count is set even if the search found nobody; the empty handle resets it on the next
    // frame, so the search repeats every frame until it succeeds.
    c.viewTargetTimer = RandomBelow(g, kRetargetFrames) + kRetargetFloor;
  } else {
    c.viewTargetTimer = c.viewTargetTimer - 1;
  }
  // Asked again because the handle may have changed above; the steering is skipped without a
  // target.
  if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, kSlotSteer);
  return 1;
}

void ControllerKind10::SteerTowardTarget(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  GuestAddr target = HandleGet(g, AddrOf(controller, &FighterController::third));
  if (!own || !target) return;
  Fighter& f = g.ref<Fighter>(own);
  const BodyRecord& o = f.object.body;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  const int32_t dx = AbsW(SubW(o.position[0], t.position[0]));
  const int32_t dy = AbsW(SubW(o.position[1], t.position[1]));
  const int32_t dz = AbsW(SubW(o.position[2], t.position[2]));
  // Y grows downward, so subtracting raises the aim: a target at y 200 with height 60 is aimed at
  // 170.
  const int32_t aim = SubW(t.position[1], DivS32(KindHeight(g, target), 2));
  auto& held = f.input.pad.held;
  // There is no dead zone: each axis gets a direction every time, and equal positions fall to the
  // second choice, here left.
  held = held | (o.position[0] < t.position[0] ? Fighter::kInputRight : Fighter::kInputLeft);
  held = held | (o.position[1] < aim ? Fighter::kInputDown : Fighter::kInputAct);
  held =
      held | (o.position[2] < t.position[2] ? Fighter::kInputDepthFar : Fighter::kInputDepthNear);
  // The roll comes before the distance tests, so it is made at any range; reordering would change
  // how often it is drawn. A distance equal to a limit is not close.
  if (FighterController::RollDifficultyChance(g, controller) != 0 && dx < kCloseX && dy < kCloseY &&
      dz < kCloseZ) {
    // The directions just set are dropped, and the request replaces the whole pressed word instead
    // of joining it.
    f.input.pad.held = 0;
    f.input.pad.pressed = FighterKind37::kCloseRangeBit;
  }
}

}  // namespace qf
