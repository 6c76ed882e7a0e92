/*
 * Drives one computer-controlled fighter. Think checks that the fighter still exists and then
 * repeats the state step, which opens the fight, runs the decision slot in normal play, or walks
 * the fighter out on the left. The attack choosers share one constant rule table, built from four
 * leaf moves, and differ in a single flag. The state lives in the controller's parameter field,
 * and the fighter is looked up through its handle on each call.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using namespace think;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind44;

constexpr uint32_t kJump = 0x01;
constexpr uint32_t kDown = 0x02;

// The leaves: A toward with 0x200 (the twin 0x400), B down toward with 0x100, C 0x100, D 0x200.
constexpr ThinkRow LeafA(Tests when) {
  // LeafA alone passes a second button, so the chooser flag changes the button only in rows built
  // from it.
  return Move(when, 0, true, 0x200, 0x400);
}
constexpr ThinkRow LeafB(Tests when) {
  return Move(when, kDown, true, 0x100);
}
constexpr ThinkRow LeafC(Tests when) {
  return Move(when, 0, false, 0x100);
}
constexpr ThinkRow LeafD(Tests when) {
  return Move(when, 0, false, 0x200);
}

// Ranges nest, so the narrowest stands first: at distance 50 the first row fails and LeafB's
// holds, though LeafA's holds too.
constexpr ThinkRow kTails[] = {
    LeafD({DxBelow(40)}),
    LeafB({DxBelow(64)}),
    LeafA({DxBelow(192)}),
};
// The last row requests code 300, which FighterKind44::ArmSequence turns into an armed window. Its
// gauge test uses the cost and ratio that StartGaugeAction216 pays.
constexpr ThinkRow kHeads[] = {
    LeafA({DxBelow(40)}),
    LeafC({DxBelow(96)}),
    Arm({Gate(0), Is(T::kInView), DxBelow(512), Gauge(int32_t(K::kGaugeCost), K::kGaugeRatio),
         OneIn(16)},
        300),
};
// clang-format off
constexpr ThinkRow kBothStanding[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kJump, .toward = true},
    Coin(kHeads, kTails),
};
// clang-format on
constexpr ThinkRow kNearOrReach[] = {
    LeafC({DxBelow(96), DyBelow(96)}),
    LeafD({DxBelow(192), DyBelow(128)}),
};
constexpr ThinkRow kNear[] = {
    LeafC({DxBelow(96), DyBelow(96)}),
};

// More than 16 apart in depth, the first row ends the decision before any block is tried.
constexpr ThinkRow kKind30Think[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    // The general rules: the first whose fighters' places match acts.
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kNearOrReach, true),
    Block({Is(T::kTargetBelow)}, kNear, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kNearOrReach, true),
};

constexpr int32_t kStandAction = 16;
constexpr int32_t kWalkAction = 107;
constexpr int32_t kWalkOutAction = 101;
constexpr uint8_t kWalkCommand = 1;
constexpr int32_t kOutOfView = Fixed16(128);  // past the view's left edge

}  // namespace

void ControllerKind30::Think(Guest g, GuestAddr controller) {
  // A handle that no longer resolves marks the controller dropped, and no state runs.
  if (!HandleGet(g, AddrOf(controller, &FighterController::fighter))) {
    g.ref<FighterController>(controller).dropped = 1;
    return;
  }
  if (GameStateView(g).stageEvent != 0) return;
  // A step answering 0 is called again within the same frame; a non-zero answer ends the loop.
  RepeatSlotUntilSet(g, controller, kSlotStepState, "controller kind 30's state step");
}

uint32_t ControllerKind30::StepState(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  uint16_t state = uint16_t(c.parameter);
  if (state == ControllerState::kRunning) {
    rex::CallVirtual<void>(g, controller, kSlotDecide);
    return 1;
  }
  // States not handled in this method go to the shared step, whose answer is passed on.
  if (state != ControllerState::kFresh && state != kOpenToLeave && state != kLeaving) {
    return StepControllerState(g, controller, kSlotDecide);
  }
  GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Answering 1 with the state unchanged ends Think's loop; the lookup is tried again on the next
  // call.
  if (!f) return 1;
  if (state != kLeaving) {
    c.viewTargetTimer = 0;
    StartOpeningPose(g, f);
    // State 1 becomes 17, the leaving state; the fresh state becomes normal play. The new state
    // first runs on a later call.
    g.ref<FighterController>(controller).parameter =
        int16_t(state == kOpenToLeave ? kLeaving : ControllerState::kRunning);
    return 1;
  }
  // Each of these three checks reads the current action anew, so the walk-out started here can
  // already match the next check.
  if (int32_t(Slot(g, f, kind_slot::kCurrentAction)) == kWalkAction) {
    BeginAction(g, f);
    ClearActionCounters(g, f);
    StartActionSlot(g, f, kWalkOutAction);
    g.ref<Fighter>(f).object.actor.command = kWalkCommand;
  }
  if (int32_t(Slot(g, f, kind_slot::kCurrentAction)) == kWalkOutAction) {
    g.ref<Fighter>(f).object.actor.command = kWalkCommand;
  }
  if (int32_t(Slot(g, f, kind_slot::kCurrentAction)) == kStandAction) {
    Slot(g, f, kind_slot::kLandWithImpact, 0);
  }
  int32_t edge = g.ref<PlayWork>(GetPlayWork(g)).edgeLeft;
  // The comparison is strict: with the edge at 300.0 the limit is 172.0, and a fighter exactly
  // there keeps walking.
  if (g.ref<Fighter>(f).object.body.position[0] < rex::ppc::SubW(edge, kOutOfView)) {
    g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kFinishRequested);
    g.ref<GameObject>(f).finished = 1;
  }
  return 1;
}

void ControllerKind30::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind30Think, false);
}

void ControllerKind30::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind30Think, true);
}

}  // namespace qf
