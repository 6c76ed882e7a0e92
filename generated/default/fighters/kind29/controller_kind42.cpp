#include "quillfang_pch.h"

#include "fighters/kind29/fighter_kind29.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;  // NOLINT(google-build-using-namespace)
using T = ThinkTest;
using C = ControllerKind42;

// Both fighters stand: the coin's two sets of ranges; the twin (ChooseMoveB) presses harder at
// 56.0 to 64.0 and 64.0 to 88.0, and adds the down bit at 64.0 to 80.0.
// clang-format off
constexpr ThinkRow kHeads[] = {
    Move({DxBelow(56)}, 0, false, 256),
    Move({DxBelow(64)}, 0, false, 512, 1024),
    {.when = {DxBelow(80)}, .outcome = ThinkRow::kPress, .word = 0, .toward = true, .word2 = 256, .twinWord2 = 512, .twinWord = Fighter::kInputDown,
     .twinToward = true},
    Move({DxBelow(128)}, 0, true, 512),
    Arm({Gate(1), DxBelow(384), OneIn(16), Gauge(32, C::kRatio100)}, 100),
};
// clang-format on
constexpr ThinkRow kTails[] = {
    Move({DxBelow(64)}, Fighter::kInputDown, false, 256),
    Move({DxBelow(88)}, Fighter::kInputDown, false, 512, 1024),
    Move({DxBelow(128)}, 0, true, 512),
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 101),
};
constexpr ThinkRow kStanding[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, Fighter::kInputAct, true),
    Coin(kHeads, kTails),
};
constexpr ThinkRow kDeep[] = {
    Arm({Gate(5), DxBelow(128), OneIn(16), Gauge(64, C::kRatio300)}, 300),
};
constexpr ThinkRow kOverTarget[] = {
    Move({DxBelow(48), DyBelow(80)}, Fighter::kInputDown, false, 256),
    Move({DxBelow(96), DyBelow(96)}, Fighter::kInputDown, false, 512),
};
constexpr ThinkRow kUnderTarget[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 256),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 512, 1024),
};
// Beyond 16.0 in depth only request 300; then the ranges of both standing, the anti-air, and the
// two air cases.
constexpr ThinkRow kChooseMove[] = {
    Block({DzAbove(16)}, kDeep, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kStanding),
    Arm({Is(T::kOwnStanding), Is(T::kTargetAirborne), Gate(2), DxBelow(64), DyBelow(96)}, 103),
    Block({Is(T::kTargetBelow)}, kOverTarget, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kUnderTarget, true),
};

}  // namespace

GuestAddr ControllerKind42::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind42::ChooseMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, false);
}

void ControllerKind42::ChooseMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, true);
}

}  // namespace qf
