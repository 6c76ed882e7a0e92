/*
 * Decides the attacks of a computer player from tables of distance tests. Frame arranges three
 * lists by who stands, who is airborne and who is above, and two such tables are built at compile
 * time. ChooseAttackA and ChooseAttackB each run one of them, while Think opens with a pose and
 * then steps the controller's state, which leads to the decision slot.
 */
#include "quillfang_pch.h"

#include "fighters/kind35/controller_kind07.h"

#include "core/handles/handle.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "world/actions/command_dispatch.h"

namespace qf {

namespace {

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;

// clang-format off
constexpr ThinkRow kTap[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = Fighter::kInputAct, .toward = true},
};
// clang-format on

// ChooseAttackA.
constexpr ThinkRow kDrawOtherA[] = {
    Move({DxBelow(48)}, 0, false, 0x100),
    Move({DxBelow(96)}, 0, false, 0x200),
};
// The bounds overlap: at distance 40 both rows' tests hold, at 70 only the second's, so the nearer
// row stands first.
constexpr ThinkRow kDrawZeroA[] = {
    Move({DxBelow(48)}, kDown, false, 0x100),
    Move({DxBelow(96)}, kDown, false, 0x200),
};
// The tap wants a distance between 128 and 160, beyond the reach of every move in either draw, so
// it never competes with them.
constexpr ThinkRow kGroundA[] = {kTap[0], Coin(kDrawOtherA, kDrawZeroA)};
constexpr ThinkRow kAirA[] = {
    Move({DxBelow(48), DyBelow(96)}, 0, false, 0x200),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x100),
};
// The last row allows more height as well as width: a target 40 across and 90 up or down fails the
// first two and fits only this one.
constexpr ThinkRow kAboveA[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x200),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
};

// ChooseAttackB.
constexpr ThinkRow kDrawOtherB[] = {
    Move({DxBelow(48)}, 0, true, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(96)}, 0, false, 0x200),
};
// At 112 this is the longest reach of all the lists, still short of the tap's 128.
constexpr ThinkRow kDrawZeroB[] = {
    Move({DxBelow(48)}, kDown, false, 0x100),
    Move({DxBelow(80)}, kDown, false, 0x200),
    Move({DxBelow(112)}, kDown, false, 0x400),
};
constexpr ThinkRow kGroundB[] = {kTap[0], Coin(kDrawOtherB, kDrawZeroB)};
constexpr ThinkRow kAirB[] = {
    Move({DxBelow(48), DyBelow(96)}, 0, false, 0x400),
    Move({DxBelow(64), DyBelow(96)}, kDown, true, 0x400),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x100),
};
constexpr ThinkRow kAboveB[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x400),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
};

// The common frame over one decision's lists.
constexpr std::array<ThinkRow, 5> Frame(std::span<const ThinkRow> ground,
                                        std::span<const ThinkRow> air,
                                        std::span<const ThinkRow> above) {
  // The depth test stands ahead of the blocks, since their rows test only width and height.
  return {{
      {.when = {DzAbove(16)}, .outcome = R::kEnd},
      Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, ground),
      Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, air),
      Block({Is(T::kTargetBelow)}, above),
      Move({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove), DxBelow(96),
            DyBelow(96)},
           kDown, false, 0x200),
  }};
}
constexpr auto kChooseAttackA = Frame(kGroundA, kAirA, kAboveA);
constexpr auto kChooseAttackB = Frame(kGroundB, kAirB, kAboveB);

}  // namespace

GuestAddr ControllerKind07::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Written after the base constructor, so that this class's table is the one that remains.
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind07::Think(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  if (c.parameter == ControllerState::kFresh) {
    GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
    // Without a fighter the state stays fresh, so a later call tries the opening again.
    if (!own) return 1;
    StartOpeningPose(g, own);
  }
  StepControllerState(g, controller, kSlotDecide);
  return 1;
}

void ControllerKind07::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttackA, false);
}

// Unlike decision A, these lists also use the word 0x400.
void ControllerKind07::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttackB, false);
}

}  // namespace qf
