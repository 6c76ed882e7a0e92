#include "quillfang_pch.h"

#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using K = FighterKind46;

// The gauge specials: window 2 with cost 64, window 3 with a 32nd of the gauge maximum.
constexpr ThinkTest kGauge300 = Gauge(int32_t(K::kCostB), K::kPriceB);
constexpr ThinkTest kGauge301 = Gauge(-2, K::kPriceA);

constexpr ThinkRow kFar[] = {
    Arm({Gate(1), OneIn(16), kGauge301}, 301),
};
// Draw 0 when both stand.
constexpr ThinkRow kDrawZero[] = {
    Arm({Gate(1), DxAbove(64), OneIn(16), kGauge301}, 301),
    Arm({Gate(2), DxBelow(96), OneIn(16), kGauge300}, 300),
    Move({DxBelow(96)}, 2, false, 0x200),
    Arm({Gate(0), DxBelow(128), OneIn(16)}, 100),
};
// Draw 1: B1 0x200 (the twin 0x400); toward with B2 0x200 (the twin 0x100) held without a turn,
// its second word first.
constexpr ThinkRow kDrawOne[] = {
    Move({DxBelow(64)}, 0, false, 0x200, 0x400),
    {.when = {DxBelow(128)}, .outcome = ThinkRow::kButtons, .word2 = 0x200, .twinWord2 = 0x100},
    Hold({DxBelow(128)}, 0, true),
    Arm({Gate(0), DxBelow(192), OneIn(16)}, 101),
};
constexpr ThinkRow kBothStanding[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, 1, true),
    Coin(kDrawOne, kDrawZero),
};
constexpr ThinkRow kTargetJumped[] = {
    Arm({Gate(2), DxBelow(96), DyBelow(128), kGauge300}, 300),
};
constexpr ThinkRow kFromAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, 2, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 2, false, 0x200),
};
// B3 0x200 (the twin 0x400).
constexpr ThinkRow kFromBelow[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200, 0x400),
};

constexpr ThinkRow kKind35Think[] = {
    Arm({Is(T::kAction, 220), Gate(2), OneIn(4), kGauge300}, 300),
    Block({DzAbove(16)}, kFar, true),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetJumped),
    Block({Is(T::kTargetBelow)}, kFromAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kFromBelow),
};

}  // namespace

void ControllerKind35::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind35Think, false);
}

void ControllerKind35::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind35Think, true);
}

}  // namespace qf
