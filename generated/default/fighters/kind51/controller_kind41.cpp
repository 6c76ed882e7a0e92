#include "quillfang_pch.h"

#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;

// Both on the ground, the draw 0: the close moves.
constexpr ThinkRow kGroundDraw0[] = {
    Arm({Gate(4), DxBelow(48), OneIn(16)}, 104),  Arm({Gate(1), DxBelow(128), OneIn(16)}, 102),
    Move({DxBelow(64)}, kDown, false, 0x100),     Move({DxBelow(96)}, kDown, false, 0x200),
    Arm({Gate(2), DxBelow(192), OneIn(16)}, 106),
};
// Group 0's two moves, each with its own chance.
constexpr ThinkRow kGroup0Moves[] = {
    Arm({DxBelow(192), OneIn(16)}, 100),
    Arm({DxBelow(256), OneIn(16)}, 101),
};
// Both on the ground, the draw 1: the approach; the column's words at 64.0 to 96.0 (P1, P2) and
// in the fallback (P3).
// clang-format off
constexpr ThinkRow kGroundDraw1[] = {
    Move({DxBelow(56)}, 0, true, 0x200),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, true, 0x100, 0x200),
    {.when = {DxBelow(96)}, .outcome = R::kPress, .word = 0, .toward = false, .word2 = 0x200, .twinWord = kDown, .twinToward = true},
    Block({Gate(0)}, kGroup0Moves),
    Move({DxBelow(512), OneIn(16)}, 0, true, 0x200, 0x400),
};
// clang-format on
constexpr ThinkRow kBothOnGround[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, Fighter::kInputAct, true),
    Coin(kGroundDraw1, kGroundDraw0),
};
// On the ground, the target in the air: no chance drawn.
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(2), DxBelow(64), DyBelow(96)}, 105),
    Arm({Gate(3), DxBelow(128), DyBelow(128)}, 103),
};
// The own fighter higher than the target.
constexpr ThinkRow kOwnAbove[] = {
    Arm({Gate(4), DxBelow(48), DyBelow(80), OneIn(16)}, 104),
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
    Arm({DxBelow(128), DyBelow(128), OneIn(16)}, 4),
    Arm({DxAbove(128), DyAbove(128), OneIn(16)}, 4),
};
// Both in the air, the target higher: the close moves (P4 the column's).
constexpr ThinkRow kOwnBelowInAir[] = {
    Arm({Gate(4), DxBelow(48), DyBelow(80), OneIn(16)}, 104),
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
};
// Branch G falls through to H when it chose nothing.
constexpr ThinkRow kKind41Think[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir),
    Block({Is(T::kTargetBelow)}, kOwnAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kOwnBelowInAir, true),
};

}  // namespace

GuestAddr ControllerKind41::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind41::DecideMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind41Think, false);
}

void ControllerKind41::DecideMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind41Think, true);
}

}  // namespace qf
