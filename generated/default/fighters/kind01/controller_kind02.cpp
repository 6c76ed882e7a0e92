/*
 * Holds a computer player's decision tables as compile-time rows, plus the thin entry points that
 * run them. Think calls the state step through the controller's table, the state step passes the
 * decision slot's number to a shared helper, and ThinkA and ThinkB walk one row tree that differs
 * only by a flag. The tree tests depth first, then who stands, who is airborne and who is higher,
 * and its blocks lead to smaller lists. The file keeps no mutable state of its own.
 */
#include "quillfang_pch.h"

#include "fighters/kind01/controller_kind02.h"

#include <array>

#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using K = FighterKind01;

// The price factors of the gauge tests: the floats at 0x8211BD6C + 4k for k = 0, 1, 3 and 4.
static_assert(K::kRatio229And228B == K::kRatio228A + 4 && K::kRatio230 == K::kRatio228A + 12 &&
              K::kRatio232 == K::kRatio228A + 16);

// The target on another depth line.
constexpr auto kDepth = std::to_array<ThinkRow>({
    Arm({Gate(7), DxBelow(128), Gauge(32, K::kRatio228A), OneIn(16)}, 300),
    Arm({Gate(10), DxBelow(256), Gauge(192, K::kRatio230), OneIn(16)}, 303),
});
// Both on the ground, the coin's 0.
constexpr auto kListB = std::to_array<ThinkRow>({
    Arm({Gate(3), DxBelow(56)}, 106),
    Move({DxBelow(64)}, 2, false, 0x100, 0x200),
    Move({DxBelow(96)}, 2, false, 0x200),
    Arm({Gate(1), DxBelow(128), OneIn(16)}, 102),
    Move({DxBelow(128)}, 2, true, 0x200, 0x400),
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 100),
    Arm({Gate(9), DxBelow(384), Gauge(96, K::kRatio229And228B), OneIn(16)}, 302),
    Arm({Gate(8), DxBelow(512), Gauge(64, K::kRatio229And228B), OneIn(16)}, 301),
});
// Both on the ground, the coin's 1.
constexpr auto kListC = std::to_array<ThinkRow>({
    Move({DxBelow(56)}, 0, true, 0x200, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, true, 0x100, 0x200),
    Move({DxBelow(96)}, 0, true, 0x200, 0x400),
    Move({DxBelow(128)}, 0, false, 0x200, 0x400),
    Arm({Gate(0), DxBelow(384), OneIn(16)}, 101),
    Arm({Gate(11), DxBelow(512), Gauge(256, K::kRatio232), OneIn(16)}, 304),
});
// clang-format off
constexpr auto kBothOnGround = std::to_array<ThinkRow>({
    // The jump toward the target: the direction and bit 1 held, nothing else.
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = ThinkRow::kHeld, .word = 1, .toward = true},
    Coin(kListC, kListB),
});
// clang-format on
constexpr auto kTargetInAir = std::to_array<ThinkRow>({
    Arm({Gate(8), DxBelow(32), Gauge(64, K::kRatio229And228B), OneIn(16)}, 301),
    Arm({Gate(2), DxBelow(64), DyBelow(96)}, 104),
    Arm({Gate(1), DxBelow(128), DyBelow(128)}, 103),
});
// Gate 6 asked once for both of its moves.
constexpr auto kGate6 = std::to_array<ThinkRow>({
    Arm({DxBelow(128), DyBelow(128), OneIn(16)}, 200),
    Arm({DxAbove(128), DyAbove(128), OneIn(16)}, 201),
});
// The boxes widen down the list: distances of 40 and 60 meet both Move rows, the 48 by 80 one
// listed before the 96 by 96 one.
constexpr auto kOwnAbove = std::to_array<ThinkRow>({
    Arm({Gate(5), DxBelow(48), DyBelow(80), OneIn(16)}, 12),
    Move({DxBelow(48), DyBelow(80)}, 2, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 2, false, 0x200),
    Block({Gate(6)}, kGate6),
});
// Uses the same boxes as kOwnAbove, but the moves pass 0 where those pass 2, and there is no gate
// 6 block.
constexpr auto kBothInAir = std::to_array<ThinkRow>({
    Arm({Gate(5), DxBelow(48), DyBelow(80), OneIn(16)}, 12),
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
});
// The kTargetBelow block tests height alone, while the last block needs all three of its
// conditions. An airborne fighter whose target stands and is not below it therefore matches none
// of the four position blocks.
constexpr auto kThink = std::to_array<ThinkRow>({
    // In action 52 the second input word holds 0x1000 unless a later row writes it.
    {.when = {Is(T::kAction, 52)}, .outcome = ThinkRow::kButtons, .word2 = 0x1000},
    Block({DzAbove(16)}, kDepth, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir),
    Block({Is(T::kTargetBelow)}, kOwnAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kBothInAir),
});
// Adding or removing a row in one of these lists stops the build until its count here is changed
// too.
static_assert(kDepth.size() == 2 && kListB.size() == 8 && kListC.size() == 7 &&
              kTargetInAir.size() == 3 && kOwnAbove.size() == 4 && kBothInAir.size() == 3);
static_assert([] {
  // List C's presses by distance rise strictly and end at 128.
  int32_t last = 0;
  for (const ThinkRow& r : kListC) {
    // Arm rows are skipped, so their limits of 384 and 512 do not break the rising order 56, 64,
    // 80, 96, 128.
    if (r.outcome != ThinkRow::kPress) continue;
    // Reads the first condition only, so a press row in this list must name its distance limit
    // first. An equal limit fails as well as a smaller one.
    if (r.when[0].value <= last) return false;
    last = r.when[0].value;
  }
  return last == rex::ppc::Fixed16(128);
}());

}  // namespace

GuestAddr ControllerKind02::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Stored after the base construction, so this class's table is the one left in the object's
  // first word.
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind02::Think(Guest g, GuestAddr controller) {
  // Going through the slot instead of calling StepState directly lets a class built on this one
  // put its own step there.
  rex::CallVirtual<uint32_t>(g, controller, kSlotStepState);
  return 1;
}

uint32_t ControllerKind02::StepState(Guest g, GuestAddr controller) {
  return StepControllerState(g, controller, kSlotDecide);
}

void ControllerKind02::ThinkA(Guest g, GuestAddr controller) {
  // Both routines share kThink, so an edit to a row changes both; only the last argument tells
  // them apart.
  RunThinkRows(g, controller, kThink, false);
}

void ControllerKind02::ThinkB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kThink, true);
}

}  // namespace qf
