/*
 * Decides a computer player's input or special move from rows of distance, position, gate, chance
 * and gauge tests. kKind33Think first sorts out the situation, then hands over to a smaller table
 * for it. Both decision routines run that one table and differ only in the flag they pass, so an
 * edited row changes both.
 */
#include "quillfang_pch.h"

#include "fighters/kind04/controller_kind33.h"

#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind04;

constexpr uint32_t kUp = Fighter::kInputAct;
constexpr uint32_t kDown = Fighter::kInputDown;

// Far apart in depth: only the depth-reaching specials.
constexpr ThinkRow kApartInDepth[] = {
    Arm({Gate(7), DxBelow(128), OneIn(16), Gauge(32, K::kRatio32)}, 300),
    Arm({Gate(9), DxBelow(256), OneIn(16), Gauge(128, K::kRatio128)}, 302),
};
// Both on the ground, the coin's two ways.
constexpr ThinkRow kCoinTailsOn80[] = {Arm({Gate(0)}, 103)};
// A draw of 2 presses 0x200; any other draw falls to the otherwise row, which asks for code 103 if
// gate 0 lets it.
constexpr ThinkRow kCoin80[] = {
    {.when = {Is(T::kDraw, 2)}, .outcome = R::kPress, .word2 = 0x200, .otherwise = kCoinTailsOn80},
};
// The distance limits overlap, so the order of the rows matters: a target 40 away meets the limits
// of 48, 64, 80, 128 and 192 alike, while one 56 away fails the first Move and meets the second.
// Where a Move ends in two button words, the second is the twin's.
constexpr ThinkRow kCoinHeads[] = {
    Arm({Gate(1), DxBelow(256), OneIn(32)}, 106),
    Move({DxBelow(48)}, 0, true, 0x200, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    Block({DxBelow(80)}, kCoin80, false),
    Arm({Gate(8), DxBelow(192), OneIn(8), Gauge(64, K::kRatio64)}, 301),
    Move({DxBelow(128)}, 0, true, 0x100, 0x200),
    Move({DxBelow(192), OneIn(8)}, 0, true, 0x200, 0x400),
};
// clang-format off
constexpr ThinkRow kCoinTails[] = {
    Move({DxBelow(48)}, kDown, false, 0x100),
    Move({DxBelow(64)}, kDown, false, 0x200),
    Arm({Gate(10), DxBelow(192), OneIn(16), Gauge(192, K::kRatio192)}, 303),
    Move({DxBelow(128)}, kDown, true, 0x100),
    Arm({Gate(2), DxBelow(192), OneIn(8)}, 100),
    Move({DxBelow(192), OneIn(8)}, kDown, true, 0x200, 0x400),
    {.when = {Gate(3), DxBelow(384), OneIn(16)}, .outcome = R::kSpecialByDraw, .code = 102, .codeElse = 101},
};
// clang-format on
// clang-format off
constexpr ThinkRow kBothStanding[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kUp, .toward = true},
    Coin(kCoinHeads, kCoinTails),
};
// clang-format on
// On the ground, the target in the air.
constexpr ThinkRow kRisingNear[] = {
    Arm({DyBelow(128)}, 103),
    Arm({DyAbove(128)}, 104),
};
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(1), DxBelow(32), DyBelow(96)}, 105),
    Move({DxBelow(64), DyBelow(128)}, 0, false, 0x200),
    Block({Gate(0), DxBelow(96)}, kRisingNear, false),
};
// The target below.
constexpr ThinkRow kFallingFar[] = {
    Arm({DyAbove(128), DyBelow(192), OneIn(16)}, 202),
    Arm({DyAbove(64), DyBelow(128), OneIn(16)}, 203),
};
// The last block wants a target between 128 and 192 away across; there a height gap of 150 can ask
// for code 202 and one of 100 for code 203, each at one chance in 16.
constexpr ThinkRow kTargetBelow[] = {
    Arm({Gate(5), DxBelow(128), DyBelow(128), OneIn(8)}, 200),
    Move({DxBelow(64), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
    Arm({Gate(6), DxBelow(64), DyAbove(128)}, 201),
    Block({Gate(4), DxAbove(128), DxBelow(192)}, kFallingFar, false),
};
// Both in the air, the target above.
constexpr ThinkRow kTargetAbove[] = {
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
};
// Action 52 is tested before any distance or position. The block for a target below does not ask
// whether the own fighter is standing, so its place after the two standing blocks matters.
constexpr ThinkRow kKind33Think[] = {
    {.when = {Is(T::kAction, 52)}, .outcome = R::kButtons, .word2 = 0x1000},
    Block({DzAbove(16)}, kApartInDepth, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir, false),
    Block({Is(T::kTargetBelow)}, kTargetBelow, true),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kTargetAbove, true),
};

}  // namespace

GuestAddr ControllerKind33::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Stored after the base construction so that this class's table is the one left in the object.
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind33::ThinkA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind33Think, false);
}

void ControllerKind33::ThinkB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind33Think, true);
}

void ControllerKind33::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind33::ThinkA, &ControllerKind33::ThinkB>(g, controller);
}

}  // namespace qf
