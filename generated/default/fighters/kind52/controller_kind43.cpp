#include "quillfang_pch.h"

#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;

// A press whose first word is 0 in A and the direction toward the target with the down bit in B.
constexpr ThinkRow DownTowardInB(Tests when, uint32_t word2) {
  return {.when = when,
          .outcome = R::kPress,
          .word = 0,
          .toward = false,
          .word2 = word2,
          .twinWord = kDown,
          .twinToward = true};
}

// Beyond 16.0 in depth: only event 301.
constexpr ThinkRow kFarInDepth[] = {
    Arm({Gate(6), DxBelow(256), OneIn(16), Gauge(64, FighterKind52::kPoweredRatio)}, 301),
};
// Both on the floor, the draw 0: the close moves.
constexpr ThinkRow kCloseBranch[] = {
    Arm({Gate(3), DxBelow(64), OneIn(8)}, 105),
    Move({DxBelow(56)}, kDown, false, 0x100),
    Move({DxBelow(80)}, kDown, false, 0x200, 0x400),
    Arm({Gate(4), DxBelow(128), OneIn(16)}, 102),
    Arm({Gate(6), DxBelow(384), OneIn(16), Gauge(64, FighterKind52::kPoweredRatio)}, 301),
    Arm({Gate(7), DxBelow(512), OneIn(16), Gauge(32, FighterKind52::kPoweredRatio)}, 300),
};
// Both on the floor, the draw 1: the spacing moves (group 0 asked again for event 101).
// clang-format off
constexpr ThinkRow kSpacingBranch[] = {
    Move({DxBelow(56)}, 0, true, 0x200, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    DownTowardInB({DxBelow(80)}, 0x200),
    Move({DxBelow(96)}, 0, true, 0x100, 0x200),
    Arm({Gate(0), DxBelow(192), OneIn(16)}, 100),
    Move({DxBelow(128)}, 0, true, 0x200, 0x400),
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 101),
};
// clang-format on
constexpr ThinkRow kBothOnFloor[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, Fighter::kInputAct, true),
    Coin(kSpacingBranch, kCloseBranch),
};
// Group 1's two events by the distances, no chance drawn.
constexpr ThinkRow kGroup1Events[] = {
    Arm({DxBelow(64), DyBelow(96)}, 103),
    Arm({DxBelow(128), DyBelow(128)}, 104),
};
// On the floor, the target in the air.
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(7), DxBelow(32), OneIn(16), Gauge(32, FighterKind52::kPoweredRatio)}, 300),
    Block({Gate(1)}, kGroup1Events),
};
// Group 0's two events at the heights: at most one draw (exactly 128.0 matches neither).
constexpr ThinkRow kGroup0Events[] = {
    Arm({DxBelow(128), DyBelow(128), OneIn(16)}, 100),
    Arm({DxAbove(128), DyAbove(128), OneIn(16)}, 101),
};
// The own fighter higher than the target.
constexpr ThinkRow kOwnHigher[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200, 0x400),
    Block({Gate(0)}, kGroup0Events),
};
// Both in the air, the target higher.
constexpr ThinkRow kTargetHigherInAir[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    DownTowardInB({DxBelow(96), DyBelow(96)}, 0x200),
    Block({Gate(0)}, kGroup0Events),
};
constexpr ThinkRow kKind43Think[] = {
    Block({DzAbove(16)}, kFarInDepth, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnFloor),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir),
    Block({Is(T::kTargetBelow)}, kOwnHigher, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kTargetHigherInAir,
          true),
};

}  // namespace

GuestAddr ControllerKind43::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind43::DecideMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind43Think, false);
}

void ControllerKind43::DecideMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind43Think, true);
}

}  // namespace qf
