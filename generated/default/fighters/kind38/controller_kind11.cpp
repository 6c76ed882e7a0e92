/*
 * Drives a kind-38 fighter from hidden entry to combat, one state per call of Think. The fresh
 * state hides and shrinks it, waiting holds it until an opponent comes near or the view stops,
 * growing scales it up, and the running state looks for the nearest opponent and calls
 * DecideAttack through its slot. The state lives in the controller's parameter word, so each
 * change takes effect on the next call.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/play_work.h"
#include "fighters/kind38/fighter_kind38.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/own_state_step.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::Fixed16;
using rex::ppc::Fixed16Whole;
using rex::ppc::SubW;

namespace {

constexpr uint8_t kEntryCommand = 1;
constexpr int32_t kEntrySequence = 16;
constexpr uint8_t kHidden = 0, kShown = 255;  // the box-list byte while hidden and once grown
// With the left edge at 1000.0, a fighter still waiting is given up once its x is below 872.0.
constexpr int32_t kLeftBehind = Fixed16(128);
constexpr int32_t kNearX = Fixed16(128), kNearZ = Fixed16(48);
constexpr int32_t kReachZ = Fixed16(16);
constexpr int32_t kButtonANear = Fixed16(64), kButtonBNear = Fixed16(128);
constexpr int32_t kAirX = Fixed16(48), kAirY = Fixed16(96);

}  // namespace

GuestAddr ControllerKind11::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind11::Think(Guest g, GuestAddr controller) {
  // The states named here are the ones this method handles itself; slot kSlotDecide goes along for
  // the shared step.
  const OwnStateStep step = BeginOwnStateStep(
      g, controller, {ControllerState::kFresh, kWaiting, kGrowing, ControllerState::kRunning},
      kSlotDecide);
  const GuestAddr own = step.own;
  if (!own) return step.answer;
  FighterController& c = g.ref<FighterController>(controller);
  GameObject& o = g.ref<Fighter>(own).object;
  const GuestAddr target_handle = AddrOf(controller, &FighterController::third);
  switch (step.state) {
    case ControllerState::kFresh:
      c.viewTargetTimer = 0;
      BeginAction(g, own);
      // Set after BeginAction and put back to 255 only when the growth is complete.
      o.small.boxLists = kHidden;
      StartActionSlot(g, own, kEntrySequence);
      o.actor.command = kEntryCommand;
      o.body.scale = kEntryScale;
      o.body.velocity[1] = 0;
      c.parameter = int16_t(kWaiting);
      break;
    case kWaiting: {
      const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
      // Checked before the search for an opponent, so a fighter left behind goes away even when
      // one is near. Only the waiting state tests this.
      if (o.body.position[0] < SubW(w.edgeLeft, kLeftBehind)) {
        c.parameter = int16_t(ControllerState::kFinishRequested);
        o.finished = 1;
        break;
      }
      HandleRelease(g, target_handle, FindNearestOpponent(g, own));
      GuestAddr target = HandleGet(g, target_handle);
      // Without an opponent the fighter goes on waiting, even if the view has stopped.
      if (!target) break;
      const BodyRecord& t = g.ref<Fighter>(target).object.body;
      const int32_t dx = AbsW(SubW(o.body.position[0], t.position[0]));
      const int32_t dz = AbsW(SubW(o.body.position[2], t.position[2]));
      // Height plays no part here, so an opponent jumping overhead still counts as near.
      const bool near = dx < kNearX && dz < kNearZ;
      // The view has stopped once its right edges agree in their whole parts.
      const bool view_still =
          int16_t(Fixed16Whole(w.scrollRight)) == int16_t(Fixed16Whole(w.edgeRight));
      // Either reason is enough: a stopped view starts the growth even with the opponent far away.
      if (near || view_still) c.parameter = int16_t(kGrowing);
      break;
    }
    case kGrowing:
      o.body.scale = o.body.scale + kGrowthStep;
      // The scale is not cut back to the limit, so the last step may leave it slightly above.
      if (o.body.scale >= FighterKind38::kGrownScale) {
        o.small.boxLists = kShown;
        c.parameter = int16_t(ControllerState::kRunning);
      }
      break;
    // The nearest opponent is looked up anew on every call, so the target can change from frame to
    // frame.
    default:  // fighting
      HandleRelease(g, target_handle, FindNearestOpponent(g, own));
      if (HandleGet(g, target_handle)) rex::CallVirtual<uint32_t>(g, controller, kSlotDecide);
      break;
  }
  return 1;
}

void ControllerKind11::DecideAttack(Guest g, GuestAddr controller) {
  Duel d;
  if (!ResolveDuel(g, controller, d)) return;
  // Rolled only once both sides of the duel are known; a failed roll means no button this time.
  if (FighterController::RollDifficultyChance(g, controller) == 0) return;
  // A depth distance of exactly 16.0 still passes, unlike the x and y limits below, which exclude
  // their own value.
  if (d.dz > kReachZ || !d.ownStanding) return;
  uint32_t button = 0;
  if (d.opponentStanding) {
    // The shorter range must be tested first: 50.0 gives button A, 64.0 gives button B, and 128.0
    // gives nothing.
    if (d.dx < kButtonANear) {
      button = FighterKind38::kButtonA;
    } else if (d.dx < kButtonBNear) {
      button = FighterKind38::kButtonB;
    }
  } else if (d.opponentAir && d.dx < kAirX && d.dy < kAirY) {
    button = FighterKind38::kButtonA;
  }
  // Zero stands for no decision, and the input is then left alone.
  if (button != 0) Press(g, controller, d, 0, button);
}

}  // namespace qf
