/*
 * Chooses the computer player's input for each think step by running one nested table of rows over
 * the distances and standing states of both fighters. Think picks one of two decisions through the
 * rule option, and both walk the same table, differing only in the flag that selects a row's plain
 * or twin values. A changed distance or gate therefore alters both decisions, while a changed twin
 * value alters one. The rows are constant, so no state is kept here between calls.
 */
#include "quillfang_pch.h"

#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind02;

// The row builders.
using namespace think;

// The held row for gaps between 128 and 160 uses this word toward the target when its OneIn(15)
// test passes.
constexpr uint32_t kUp = Fighter::kInputAct;
constexpr uint32_t kDown = Fighter::kInputDown;

// Far apart in depth: only the depth special.
constexpr ThinkRow kApartInDepth[] = {
    Arm({Gate(6), DxBelow(128), OneIn(16), Gauge(32, K::kGaugeRatio)}, 300),
};
// Both on the ground, the two halves of the draw of 2.
// clang-format off
constexpr ThinkRow kDrawNonZero[] = {
    Move({DxBelow(56)}, 0, true, 0x200, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, true, 0x100, 0x200),
    Move({DxBelow(96)}, 0, true, 0x200, 0x400),
    // ThinkByDistance presses down toward the target here.
    {.when = {DxBelow(128)}, .outcome = R::kPress, .word = 0, .word2 = 0x200, .twinWord2 = 0x400, .twinWord = kDown, .twinToward = true},
    Arm({Gate(0), DxBelow(384), OneIn(16)}, 101),
};
// clang-format on
constexpr ThinkRow kDrawZero[] = {
    Move({DxBelow(64)}, kDown, false, 0x100),
    Move({DxBelow(96)}, kDown, false, 0x200, 0x400),
    Move({DxBelow(128)}, kDown, true, 0x200),
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 100),
};
// clang-format off
constexpr ThinkRow kBothStanding[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kUp, .toward = true},
    {.when = {Is(T::kDraw, 2)}, .outcome = R::kBlock, .then = kDrawNonZero, .otherwise = kDrawZero},
};
// clang-format on
// On the ground, the target in the air.
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(2), DxBelow(64), DyBelow(96)}, 102),
};
// The target below.
constexpr ThinkRow kTargetBelow[] = {
    Arm({Gate(4), DxBelow(48), DyBelow(80), OneIn(16)}, 202),
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
    Arm({DxBelow(128), DyBelow(128), OneIn(16)}, 4),
    Arm({DxAbove(128), DyAbove(128), OneIn(16)}, 4),
};
// Both in the air, the target above.
constexpr ThinkRow kTargetAbove[] = {
    Arm({Gate(4), DxBelow(48), DyBelow(80), OneIn(16)}, 202),
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
};
// Row order matters, because the tests overlap: two standing fighters with the target lower meet
// both the third and the fifth row. Inside the blocks the nearer limits come first for the same
// reason. A gap of 60 in kDrawNonZero fails the limit of 56 but meets 64 and each wider limit
// after it.
constexpr ThinkRow kKind03Think[] = {
    {.when = {Is(T::kAction, 52)}, .outcome = R::kButtons, .word2 = 0x1000},
    Block({Is(T::kDzAbove, Fixed16(16))}, kApartInDepth, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir, false),
    Block({Is(T::kTargetBelow)}, kTargetBelow, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kTargetAbove, true),
};

}  // namespace

GuestAddr ControllerKind03::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Stored after the base constructor, so the first word ends up holding this class's table
  // whatever the base put there.
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind03::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind03::Decide, &ControllerKind03::ThinkByDistance>(g, controller);
}

void ControllerKind03::Decide(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind03Think, false);
}

void ControllerKind03::ThinkByDistance(Guest g, GuestAddr controller) {
  // True selects the twin values. In the press row for gaps below 128, Decide gives word 0 with
  // 0x200, and this gives kDown toward the target with 0x400.
  RunThinkRows(g, controller, kKind03Think, true);
}

}  // namespace qf
