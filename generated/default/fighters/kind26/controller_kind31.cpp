/*
 * Drives a computer-controlled fighter by filling in its pad input and moving it between a few
 * states. Think handles the entries, the walk off the left side and the switch between fighting on
 * the ground and in the air, then calls a virtual chooser for the current state. Two choosers run
 * tables of condition rows built from the constants below, while the third computes its distances
 * directly. They mostly press buttons, leaving the fighter's own checks to start the move.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind26/fighter_kind26.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using K = FighterKind26;
using namespace think;
using T = ThinkTest;

constexpr int32_t kEntrySequence = 33;
constexpr int32_t kExitSequence = 101;
constexpr uint8_t kExitCommand = 1;
constexpr int32_t kDropInY = Fixed16(-128);
constexpr int32_t kExitMargin = Fixed16(128);  // beyond the left bound
constexpr uint32_t kPressA = 0x100, kPressB = 0x200, kPressC = 0x400;
constexpr uint32_t kUp = Fighter::kInputAct;  // 0x01
constexpr uint32_t kDown = Fighter::kInputDown;

// The 1-in-16 hold of the first direction bit (under the rule option only when gauge B covers
// the image's ratio), shared by both choices.
constexpr ThinkRow kUpOneIn16 =
    Hold({OneIn(16), PortionUnderRule(addr::kMirrorShrink)}, kUp, false);
// This row ends the choice when the target is more than 32 away in depth. It follows kUpOneIn16 in
// both lists, so the upward hold can still happen at such a depth.
constexpr ThinkRow kFarInDepthEnds = {.when = {DzAbove(32)}, .outcome = ThinkRow::kEnd};

// RandomBelow(2): 0 presses no direction, else the direction toward the target.
constexpr ThinkRow kNearButtonBToward[] = {Move({}, 0, true, kPressB)};
constexpr ThinkRow kNearButtonBStill[] = {Move({}, 0, false, kPressB)};
constexpr ThinkRow kNearButtonB[] = {Coin(kNearButtonBToward, kNearButtonBStill)};
// The limits rise from row to row, so order matters: each row covers only what the one before left
// over. A distance of 150 misses 96 and 128 and lands in the third row.
constexpr ThinkRow kGroundBands[] = {
    Move({DxBelow(96)}, kDown, false, kPressA),
    Block({DxBelow(128)}, kNearButtonB),
    Move({DxBelow(192)}, 0, false, kPressA),
    Move({DxBelow(352)}, 0, true, kPressA),
};
constexpr ThinkRow kTargetInTheAir[] = {
    Move({DxBelow(128), DyBelow(160)}, 0, false, kPressB),
    Move({DxBelow(256), DyBelow(160)}, 0, false, kPressA),
};
constexpr ThinkRow kStanding[] = {
    Block({Is(T::kTargetStanding)}, kGroundBands),
    Block({Is(T::kTargetAirborne)}, kTargetInTheAir),
};
constexpr ThinkRow kGroundMove[] = {
    kUpOneIn16,
    kFarInDepthEnds,
    Block({Is(T::kOwnStanding)}, kStanding),
};

// The same distance bands as kGroundBands, but with other buttons and directions. The last row
// combines down with the direction toward the target.
constexpr ThinkRow kBothStanding[] = {
    Move({DxBelow(96)}, 0, false, kPressB), Move({DxBelow(128)}, 0, true, kPressC),
    Move({DxBelow(192)}, 0, false, kPressA),
    Move({DxBelow(352)}, kDown, true, kPressA),  // dir + 2: 10 or 6
};
constexpr ThinkRow kAirTarget[] = {
    Move({DxBelow(128), DyBelow(160)}, 0, false, kPressC),
    Move({DxBelow(256), DyBelow(160)}, 0, false, kPressA),
};
constexpr ThinkRow kOwnInTheAir[] = {
    Move({DxBelow(112)}, 0, false, kPressC),
    Move({DxBelow(224)}, 0, false, kPressA),
    Arm({Is(T::kInView), DyAbove(96), DxAbove(128), Gauge(K::kChargeCost, K::kRatioCharge),
         OneIn(15)},
        K::kArmCode),
};
// The blocks split on who is standing and who is airborne. While the fighter itself is airborne,
// the target's state is not looked at.
constexpr ThinkRow kMove[] = {
    kUpOneIn16,
    kFarInDepthEnds,
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kAirTarget, true),
    Block({Is(T::kOwnAirborne)}, kOwnInTheAir, true),
};
// The choices' view test is the second range: they run as the twin column, whose presses are the
// same here.
constexpr bool kSecondViewRange = true;

}  // namespace

uint32_t ControllerKind31::Think(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Returns the fighter's height and its floor. Y grows downward, so a height less than the floor
  // means the fighter is in the air.
  auto floor_of = [&](GuestAddr fighter) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    return std::pair{int32_t(b.position[1]), int32_t(b.familyWord.get())};
  };
  switch (uint16_t(c.parameter)) {
    // The entries: the state moves on whether or not the fighter is there; only a fighter held
    // is started.
    case kStartInPlace:
      c.viewTargetTimer = 0;
      c.parameter = int16_t(kFighting);
      if (f) StartOpeningPose(g, f);
      return 1;
    case kDropIn:
      c.viewTargetTimer = 0;
      c.parameter = int16_t(kAirborne);
      if (f) {
        ResetForAction(g, f, true);
        StartActionSlot(g, f, kEntrySequence);
        Fighter& v = g.ref<Fighter>(f);
        // Written after the action start so that the entry ends up neutral and above the scene,
        // whatever the start left behind.
        v.object.actor.command = K::kNeutralCommand;
        v.object.actor.actionStarted = 0;
        v.object.actor.pushVelocityX = 0;
        v.object.body.position[1] = kDropInY;
      }
      return 1;
    case kExitWalkStart:
      c.viewTargetTimer = 0;
      c.parameter = int16_t(kExitWalk);
      if (f) {
        ResetForAction(g, f, true);
        StartActionSlot(g, f, kExitSequence);
        g.ref<Fighter>(f).object.actor.command = kExitCommand;
      }
      return 1;
    case kFighting: {
      rex::CallVirtual<uint32_t>(g, controller, kSlotChooseGround);
      if (!f) return 1;
      // The height is read after the chooser has run, so a move that lifts the fighter at once
      // changes the state in the same tick.
      auto [y, floor] = floor_of(f);
      if (y < floor) g.ref<FighterController>(controller).parameter = int16_t(kAirborne);
      return 1;
    }
    case kAirborne: {
      if (!f) return 1;
      GuestAddr target = AddrOf(controller, &FighterController::third);
      // The target is searched for afresh on each airborne tick, and the chooser runs only if the
      // handle then resolves. The landing test below does not depend on a target.
      HandleRelease(g, target, FindNearestOpponent(g, f));
      if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, kSlotChooseAirborne);
      auto [y, floor] = floor_of(f);
      // This is the exact opposite of the test in kFighting: a height equal to the floor means
      // ground in both, so the two states cannot bounce back and forth at the boundary.
      if (y >= floor) g.ref<FighterController>(controller).parameter = int16_t(kFighting);
      return 1;
    }
    case kExitWalk: {
      if (!f) return 1;
      int32_t action = int32_t(Slot(g, f, kind_slot::kCurrentAction));
      // The exit command is written again on each tick of the walk, which keeps it in force if
      // something else has changed it.
      if (action == kExitSequence) g.ref<Fighter>(f).object.actor.command = kExitCommand;
      // Only actions 16 and 107 restart the walk. During other actions the fighter is left alone
      // until one of these comes up.
      if (action == 16 || action == 107) {
        ResetForAction(g, f, true);
        StartActionSlot(g, f, kExitSequence);
        g.ref<Fighter>(f).object.actor.command = kExitCommand;
      }
      int32_t edge = g.ref<PlayWork>(GetPlayWork(g)).edgeLeft;
      // The fighter must be fully past the margin before it is removed. With the left edge at
      // 100.0 that means an X below -28.0.
      if (g.ref<Fighter>(f).object.body.position[0] < rex::ppc::SubW(edge, kExitMargin)) {
        g.ref<Fighter>(f).object.finished = 1;
        g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kFinishRequested);
      }
      return 1;
    }
    default:
      // 48 moves to 49 and both drop the controller; every other state does nothing.
      return StepControllerState(g, controller, kSlotChooseGround);
  }
}

void ControllerKind31::ChooseGroundMove(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kGroundMove, kSecondViewRange);
}

void ControllerKind31::ChooseMove(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kMove, kSecondViewRange);
}

void ControllerKind31::HoverAndChooseMove(Guest g, GuestAddr controller) {
  constexpr int32_t kDepth = Fixed16(6);
  Duel d;
  if (!ResolveDuel(g, controller, d)) return;
  KeepRange(g, d);
  if (FighterController::RollDifficultyChance(g, controller) == 0) return;
  if (d.dz < kDepth) {
    // While command 48 runs, the only choice is button C at close range. The return keeps the
    // presses further down from interfering with it.
    if (g.ref<Fighter>(d.own).object.actor.command == 48) {
      if (d.dx < Fixed16(128)) g.ref<Fighter>(d.own).input.pad.pressed = kPressC;
      return;
    }
    // The random draw comes last, so it happens only when view, distances and gauge already allow
    // the special.
    if (FighterController::IsFighterOutsideViewB(g, controller) == 0 && d.dy > Fixed16(96) &&
        d.dx > Fixed16(128) &&
        FighterController::HasGaugeBFor(g, controller, K::kChargeCost, g.f32(K::kRatioCharge)) !=
            0 &&
        Chance(g, 15)) {
      return Special(g, controller, d, K::kArmCode);
    }
    if (d.dx < Fixed16(96)) {
      Fighter& v = g.ref<Fighter>(d.own);
      // Clears the directions held so far, so that button B is pressed without one.
      v.input.pad.held = 0;
      v.input.pad.pressed = kPressB;
      return;
    }
  }
  // A depth of exactly 6.0 skips the close block above but still reaches these bands. Distances
  // between the bands, such as 300, press nothing and leave only the range keeping.
  if (d.dz > kDepth) return;
  if (d.dx > Fixed16(160) && d.dx < Fixed16(256)) return Press(g, controller, d, 0, kPressA);
  if (d.dx > Fixed16(352) && d.dx < Fixed16(416)) Press(g, controller, d, d.toward, kPressA);
}

}  // namespace qf
