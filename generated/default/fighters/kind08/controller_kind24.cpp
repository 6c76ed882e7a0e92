// ControllerKind24, kind 8's computer player: its state routine, the two move decisions (one
// table with a column each) and the range keeping.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::Fixed16;

namespace {

using namespace think;  // NOLINT(google-build-using-namespace)
using T = ThinkTest;
using K = FighterKind08;

// Button bits for the second press word of the rows; kDown goes into the first word, which is also
// the one DecideSpacing holds.
constexpr uint32_t kB1 = 0x100, kB2 = 0x200, kB3 = 0x400;
constexpr uint32_t kDown = Fighter::kInputDown;
// The gauge ratios: moves 300 and 301 test kRatio53, 302 kRatio54, 100 the image's float at
// addr::kMirrorShrink.

// The air rules; B presses 0x400 where A presses 0x200 in their last cases.
constexpr ThinkRow kAirOwnStanding[] = {
    Move({DxBelow(64), DyBelow(128)}, 0, false, kB2),
    Move({DxBelow(128), DyBelow(128)}, 0, false, kB1),
    Move({DxBelow(256), DyAbove(64)}, 0, true, kB2, kB3),
};
// Shared by two cases of kAir, the target below and the target above with both in the air, so a
// change here alters both.
constexpr ThinkRow kAirHigher[] = {
    Move({DxBelow(128), DyBelow(128)}, 0, false, kB1),
    Move({DxBelow(256), DyBelow(128)}, 0, false, kB2, kB3),
};
constexpr ThinkRow kAir[] = {
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kAirOwnStanding),
    Block({Is(T::kTargetBelow)}, kAirHigher),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kAirHigher),
};
// The ranges of both standing by the coin: r = 1 and r = 0.
constexpr ThinkRow kRangesOne[] = {
    Move({DxBelow(32)}, 0, true, kB2, kB3),       Move({DxBelow(64)}, 0, false, kB2),
    Move({DxBelow(128)}, kDown, false, kB2, kB3), Move({DxBelow(256)}, 0, false, kB1),
    Move({DxBelow(512)}, 0, true, kB2, kB3),      Block({}, kAir),
};
// clang-format off
constexpr ThinkRow kRangesZero[] = {
    Move({DxBelow(32)}, 0, true, kB2, kB3),
    Move({DxBelow(64)}, 0, false, kB2),
    Move({DxBelow(128)}, kDown, false, kB2, kB3),
    {.when = {DxBelow(256)}, .outcome = ThinkRow::kPress, .word = 0, .toward = true, .word2 = kB1, .twinWord2 = kB2, .twinWord = kDown, .twinToward = true},
    Move({DxBelow(512)}, kDown, true, kB2),
    Block({}, kAir),
};
// clang-format on
constexpr ThinkRow kFar[] = {
    Hold({DxBelow(256), OneIn(15)}, Fighter::kInputAct, true),
    Arm({OneIn(16), Gate(1), PortionUnderRule(addr::kMirrorShrink)}, 100),
};
// The limits overlap, so order matters: a dx of 50 meets the rows of both move 300 and move 101.
// The coin row carries no condition and therefore has to stay last.
constexpr ThinkRow kStanding[] = {
    Block({DxAbove(128)}, kFar),
    Arm({Gate(3), DxBelow(64), OneIn(16), Gauge(32, K::kRatio53)}, 300),
    Arm({Gate(0), DxBelow(128), OneIn(16)}, 101),
    Coin(kRangesOne, kRangesZero),
};
// Reached only through a block that already asks for a dz above 16. A dx of 100 is in reach of
// both moves, a dx of 200 only of 302.
constexpr ThinkRow kDeep[] = {
    Arm({Gate(4), DxBelow(128), OneIn(16), Gauge(32, K::kRatio53)}, 301),
    Arm({Gate(5), DxBelow(256), OneIn(16), Gauge(32, K::kRatio54)}, 302),
};
// The depth test appears twice on purpose. With dz above 16 a standing fighter is sent to kDeep,
// and the kEnd row then covers the one that is not standing, so the standing and air rows below
// are meant for opponents within that depth.
constexpr ThinkRow kDecideMove[] = {
    Hold({Gate(2), DxAbove(192), Is(T::kOwnStanding), Is(T::kGaugeBNotFull)}, kB2, false),
    Block({DzAbove(16), Is(T::kOwnStanding)}, kDeep, true),
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kStanding, true),
    Block({}, kAir),
};

}  // namespace

// Moves between two states: running, which calls slot 7, and 17, which targets the nearest
// opponent through slot 11. A state stored here takes effect on the next call, since the switch is
// not entered again. The fighter's handle may resolve to nothing, so every use of it is guarded.
uint32_t ControllerKind24::Think(Guest g, GuestAddr controller) {
  constexpr int32_t kRunActions[] = {33, 34, 216};
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh:
      StepControllerState(g, controller, kSlotDecide);
      if (f) StartOpeningPose(g, f);
      return 1;
    case ControllerState::kRunning: {
      // Runs before the action is read, so an action the decision has just started can already
      // switch the state in this call.
      rex::CallVirtual<uint32_t>(g, controller, kSlotDecide);
      if (!f) return 1;
      int32_t action = int32_t(Slot(g, f, kind_slot::kCurrentAction));
      for (int32_t run : kRunActions) {
        if (action == run)
          g.ref<FighterController>(controller).parameter = int16_t(kAgainstNearest);
      }
      return 1;
    }
    case kAgainstNearest:
      // Without a fighter, or while TargetNearest answers zero, the controller stays in state 17
      // and tries again on the next call.
      if (f && TargetNearest(g, controller, f, kSlotDecideNearest)) {
        g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kRunning);
      }
      return 1;
    default:
      return StepControllerState(g, controller, kSlotDecide);
  }
}

// A and B walk the same rows and differ only in the flag that picks the column, so an edit to
// kDecideMove changes both.
void ControllerKind24::DecideMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kDecideMove, false);
}

void ControllerKind24::DecideMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kDecideMove, true);
}

// Works as a ladder of early returns: low gauge, range keeping, difficulty roll, charge, special,
// then the two presses. A rung is reached only when those before it let the call through.
void ControllerKind24::DecideSpacing(Guest g, GuestAddr controller) {
  constexpr int32_t kFlee = Fixed16(128), kNear = Fixed16(64), kFar = Fixed16(256);
  constexpr int32_t kHigh = Fixed16(96), kTall = Fixed16(192), kDepth = Fixed16(6);
  Duel d;
  if (!ResolveDuel(g, controller, d)) return;
  Fighter& f = g.ref<Fighter>(d.own);
  int32_t cur = f.object.actor.gaugeB, max = f.object.actor.gaugeBMax;
  // The threshold is a tenth of the maximum under the rule flag and a quarter otherwise: with a
  // maximum of 1,000, gauge B counts as low below 100 or below 250. The fighter then just holds
  // down, and neither range keeping nor attacks run.
  if (cur < rex::ppc::DivS32(max, GameRuleFlagActive(g) ? 10 : 4)) {
    f.input.pad.held = kDown;
    return;
  }
  // Comes before the difficulty roll, so a failed roll costs the attack but not the spacing.
  KeepRange(g, d);
  if (!FighterController::RollDifficultyChance(g, controller)) return;
  // While the charge command runs, the one thing done is to press 0x400 once the opponent is
  // nearer than 128. The return stands outside that test, so no other press can be made during the
  // charge.
  if (g.ref<Fighter>(d.own).object.actor.command == K::kChargeCommand) {
    if (d.dx < kFlee) g.ref<Fighter>(d.own).input.pad.pressed = kB3;
    return;
  }
  // The chance is tested last and is therefore drawn only when the move is available and the
  // height fits. This special stands above the depth test, so it can start at any dz.
  if (Available(g, controller, 6) && d.dy > kHigh && Chance(g, 15)) {
    Special(g, controller, d, 303);
    return;
  }
  if (d.dz > kDepth) return;
  // Under 64 the height is not looked at. From exactly 64 up to just below 256 the other button is
  // pressed, and only with dy under 192.
  if (d.dx < kNear) {
    Press(g, controller, d, 0, kB2);
    return;
  }
  if (d.dx >= kFar || d.dy >= kTall) return;
  Press(g, controller, d, 0, kB1);
}

}  // namespace qf
