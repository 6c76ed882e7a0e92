#include "quillfang_pch.h"

#include "fighters/kind14/fighter_kind14.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;

// Draw 1 when both stand: D1 and D2 are 0x200 (the twin 0x400).
constexpr ThinkRow kDrawOne[] = {
    Move({DxBelow(56)}, 0, true, 0x200, 0x400),
    Move({DxBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96)}, 0, true, 0x200, 0x400),
};
// Draw 0: D3 is 0x100 (the twin 0x400).
constexpr ThinkRow kDrawZero[] = {
    Move({DxBelow(48)}, 0, false, 0x200),
    Move({DxBelow(64)}, 2, false, 0x100),
    Move({DxBelow(80)}, 2, false, 0x200),
    Move({DxBelow(192)}, 0, true, 0x100, 0x400),
};
constexpr ThinkRow kBothStanding[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, 1, true),
    Coin(kDrawOne, kDrawZero),
};
// Own higher than the target: C1 is 0x200 (the twin 0x400).
constexpr ThinkRow kFromAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, 2, false, 0x100),
    Move({DxBelow(80), DyBelow(96)}, 2, false, 0x200, 0x400),
};
// Both in the air, the target higher: C2 is 0x200 (the twin 0x400).
constexpr ThinkRow kFromBelow[] = {
    Move({DxBelow(64), DyBelow(96)}, 0, false, 0x100),
    Move({DxBelow(112), DyBelow(96)}, 0, false, 0x200, 0x400),
};

constexpr ThinkRow kKind37Think[] = {
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding),
    Block({Is(T::kTargetBelow)}, kFromAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kFromBelow),
};

}  // namespace

void ControllerKind37::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind37Think, false);
}

void ControllerKind37::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind37Think, true);
}

}  // namespace qf
