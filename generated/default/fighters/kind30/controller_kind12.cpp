#include "quillfang_pch.h"

#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using R = ThinkRow;

constexpr uint32_t kDown = Fighter::kInputDown;

// Both standing, far apart: the long-range specials, before the depth test.
constexpr ThinkRow kFar[] = {
    Arm({DxBelow(256)}, 100),
    Arm({DxBelow(512)}, 101),
};
// Both standing, the coin's two ways (the twin presses 0x200 and 0x400 where the first presses
// 256 and 512).
constexpr ThinkRow kHeadsSpecials[] = {
    Arm({DxBelow(128)}, 102),
    Arm({DxBelow(160), OneIn(64)}, 102),
    Arm({DxBelow(320), OneIn(64)}, 103),
};
constexpr ThinkRow kHeads[] = {
    Move({DxBelow(48)}, 0, true, 512, 0x400),
    Move({DxBelow(64)}, 0, false, 256),
    Move({DxBelow(80)}, 0, true, 256, 0x200),
    Move({DxBelow(96)}, 0, true, 512, 0x400),
    Block({Gate(1)}, kHeadsSpecials, false),
    Arm({Gate(3), Is(T::kInView), OneIn(64), Gauge(64, FighterKind30::kGaugeRatio)}, 106),
};
constexpr ThinkRow kTailsSpecials[] = {
    Arm({DxBelow(160), OneIn(64)}, 104),
    Arm({DxBelow(320), OneIn(64)}, 105),
};
constexpr ThinkRow kTails[] = {
    Move({DxBelow(48)}, kDown, false, 256),
    Move({DxBelow(64)}, kDown, false, 512, 0x400),
    Block({Gate(2)}, kTailsSpecials, false),
};
constexpr ThinkRow kBothStanding[] = {Coin(kHeads, kTails)};
// The own fighter higher than the target.
constexpr ThinkRow kTargetBelow[] = {
    Move({DxBelow(48), DyBelow(96)}, 0, false, 256),
    Move({DxBelow(112), DyBelow(128)}, kDown, false, 512, 0x400),
};
// Both in the air, the target higher.
constexpr ThinkRow kTargetAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 256),
};
// clang-format off
constexpr ThinkRow kKind12Think[] = {
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding), OneIn(64), Gate(0)}, kFar, false),
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    // From the ground at a target in the air: the twin presses down toward it.
    {.when = {Is(T::kOwnStanding), Is(T::kTargetAirborne), DxBelow(48), DyBelow(96)}, .outcome = R::kPress, .word2 = 512, .twinWord2 = 0x200, .twinWord = kDown,
     .twinToward = true},
    Block({Is(T::kTargetBelow)}, kTargetBelow, false),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kTargetAbove, true),
};
// clang-format on

}  // namespace

GuestAddr ControllerKind12::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind12::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind12::Decide, &ControllerKind12::DecideB>(g, controller);
}

void ControllerKind12::Decide(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind12Think, false);
}

void ControllerKind12::DecideB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind12Think, true);
}

}  // namespace qf
