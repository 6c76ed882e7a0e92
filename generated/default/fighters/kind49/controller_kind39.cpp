#include "quillfang_pch.h"

#include <array>

#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind49;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;

constexpr ThinkTest kGauge = Gauge(K::kSpecialCost, K::kSpecialRatio);
constexpr ThinkTest kInView{T::kInView};

// Request 4, then only the second word.
constexpr ThinkRow RequestThenPress(Tests when, uint32_t word2) {
  return {.when = when, .outcome = R::kSpecialThenButtons, .word2 = word2, .code = 4};
}

// Request 300 once the group, view and reach tests before it held, the gauge suffices and one
// chance in 16 wins.
constexpr ThinkRow kGaugeSpecial[] = {Arm({kGauge, OneIn(16)}, 300)};
// Both on the ground, r != 0: the approach band. From 56.0 on, group 2 is asked first; its answer
// changes nothing (an empty block either way).
// clang-format off
constexpr ThinkRow kApproach[] = {
    Move({DxBelow(56)}, 0, true, 0x200, 0x400),
    Block({Gate(2)}, {}),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, true, 0x100, 0x200),
    Move({DxBelow(96)}, 0, true, 0x200, 0x400),
    {.when = {DxBelow(128)}, .outcome = R::kPress, .word = 0, .toward = false, .word2 = 0x200, .twinWord = kDown, .twinToward = true},
};
// clang-format on
// Both on the ground, r = 0: the attack band.
constexpr ThinkRow kAttack[] = {
    Move({DxBelow(64)}, kDown, false, 0x100),
    Move({DxBelow(96)}, kDown, false, 0x200, 0x400),
    Move({DxBelow(128)}, kDown, true, 0x200),
    Block({Gate(3), kInView, DxBelow(512)}, kGaugeSpecial),
};
// clang-format off
constexpr ThinkRow kBothOnGround[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = Fighter::kInputAct, .toward = true},
    {.when = {Is(T::kDraw, 2)}, .outcome = R::kBlock, .then = kApproach, .otherwise = kAttack},
};
// clang-format on
// On the ground, the target in the air.
constexpr ThinkRow kTargetInAir[] = {
    Block({Gate(3), kInView, DxBelow(32)}, kGaugeSpecial),
    Arm({Gate(1), DxBelow(64), DyBelow(96)}, 102),
};
// The own fighter higher than the target.
constexpr ThinkRow kOwnAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
    RequestThenPress({DxBelow(128), DyBelow(128), OneIn(16)}, 0x100),
    RequestThenPress({DxAbove(128), DyAbove(128), OneIn(16)}, 0x200),
};
// Both in the air, the own fighter lower.
constexpr ThinkRow kOwnBelowInAir[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
};
constexpr ThinkRow kKind39Think[] = {
    {.when = {Is(T::kDzAbove, Fixed16(16))}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetInAir),
    Block({Is(T::kTargetBelow)}, kOwnAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kOwnBelowInAir, true),
};

}  // namespace

void ControllerKind39::ThinkA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind39Think, false);
}

void ControllerKind39::ThinkB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind39Think, true);
}

}  // namespace qf
