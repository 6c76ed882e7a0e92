/*
 * Decides what a computer-controlled fighter does, as nested tables of conditions and outcomes
 * that RunThinkRows reads. The root table splits by depth, then by who stands or is airborne, and
 * its blocks lead to tables that choose by distance, gauge and chance. An outcome is either a set
 * of input words or the selector of a special move. Both think routines pass the same root table
 * and differ in one flag, so an edit to a row reaches both.
 */
#include "quillfang_pch.h"

#include "fighters/kind05/controller_kind40.h"

#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind05;
using namespace think;

constexpr uint32_t kDown = 0x02;
constexpr uint32_t kJump = 0x01;
constexpr uint32_t kBand = 0x200;      // the first routine's button in the three bands
constexpr uint32_t kTwinBand = 0x400;  // the second's

// Far apart in depth: only the depth-reaching specials.
constexpr ThinkRow kApartInDepth[] = {
    Arm({Gate(6), DxBelow(128), Gauge(32, K::kRatio32), OneIn(16)}, 300),
    Arm({Gate(7), DxBelow(128), Gauge(64, K::kRatio64A), OneIn(16)}, 301),
    Arm({Gate(9), DxBelow(256), Gauge(64, K::kRatio64B), OneIn(16)}, 303),
    Arm({Gate(8), DxAbove(256), Gauge(-2, K::kRatioPortion), Is(T::kGaugeANotFull)}, 302),
};
// Both on the ground, the coin's two sides.
constexpr ThinkRow kCoinHeads[] = {
    Arm({Gate(2), DxBelow(96), Is(T::kGaugeAAboveShare, 16), OneIn(64)}, 106),
    Move({DxBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96)}, kDown, false, kBand, kTwinBand),
};
constexpr ThinkRow kMidRange[] = {
    Arm({Gate(0), DxBelow(96), OneIn(16)}, 103),
    Move({}, 0, true, 0x200),
};
// Distances widen down the table. At 70 the first row to fit is the 80 band; at 100 the mid-range
// block is entered, where 103 needs less than 96 and the unconditional move toward the target is
// left.
constexpr ThinkRow kCoinTails[] = {
    Arm({Gate(9), DxBelow(96), Gauge(64, K::kRatio64B), OneIn(16)}, 303),
    Move({DxBelow(48)}, 0, true, 0x200),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, false, kBand, kTwinBand),
    Block({DxBelow(128)}, kMidRange, true),
    Arm({Gate(6), DxBelow(384), Gauge(32, K::kRatio32), OneIn(16)}, 300),
};
// clang-format off
constexpr ThinkRow kBothGrounded[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kJump, .toward = true},
    {.when = {OneIn(2)}, .outcome = R::kBlock, .then = kCoinHeads, .otherwise = kCoinTails},
};
// clang-format on
// The target in the air over a grounded fighter, or above an airborne one.
constexpr ThinkRow kRisingSpecials[] = {
    Arm({Is(T::kDyAbove, Fixed16(192))}, 101),
    Arm({Is(T::kDyAbove, Fixed16(128))}, 100),
};
constexpr ThinkRow kCatches[] = {
    Arm({DxBelow(64), DyBelow(96)}, 104),
    Arm({DxBelow(128), DyBelow(128)}, 105),
};
constexpr ThinkRow kTargetInAir[] = {
    Arm({Gate(7), DxBelow(96), DyBelow(128), Gauge(64, K::kRatio64A), OneIn(16)}, 301),
    Block({Gate(5), DxBelow(64)}, kRisingSpecials, false),
    Block({Gate(1)}, kCatches, false),
};
constexpr ThinkRow kFromAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
};
constexpr ThinkRow kFromBelow[] = {
    Block({Gate(5), DxBelow(64)}, kRisingSpecials, false),
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, kBand, kTwinBand),
};

// The depth block stands ahead of the position blocks because no row in those tests depth; they
// look at dx and dy alone.
constexpr ThinkRow kKind40Think[] = {
    {.when = {Is(T::kAction, 52)}, .outcome = R::kButtons, .word2 = 0x1000},
    Arm({CommandIn(45, 47), Gate(7), Gauge(64, K::kRatio64A)}, 301),
    Block({Is(T::kDzAbove, Fixed16(16))}, kApartInDepth, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothGrounded, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir, false),
    Block({Is(T::kTargetBelow)}, kFromAbove, false),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kFromBelow, true),
};

}  // namespace

GuestAddr ControllerKind40::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Stored after the base construction, so this class's table is the one that remains.
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind40::ThinkButton200(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind40Think, false);
}

void ControllerKind40::ThinkButton400(Guest g, GuestAddr controller) {
  // The flag selects the second button in rows that name two; rows with a plain 0x200 press it in
  // both routines.
  RunThinkRows(g, controller, kKind40Think, true);
}

}  // namespace qf
