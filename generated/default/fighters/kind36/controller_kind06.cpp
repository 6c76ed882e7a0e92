/*
 * Decides which buttons the computer player of the kind-36 character presses, from a table of
 * distance and stance tests. Both attack decisions run the same rows through RunThinkRows and
 * differ only in the flag they pass. The table ends early on too much depth distance, handles two
 * standing fighters in a block of its own and then covers the airborne cases.
 */
#include "quillfang_pch.h"

#include "fighters/kind36/controller_kind06.h"

#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

// clang-format off
constexpr ThinkRow kBothOnGround[] = {
    {.when = {DxAbove(96), DxBelow(128), OneIn(15)}, .outcome = R::kHeld, .word = Fighter::kInputAct, .toward = true},
    Move({DxBelow(32)}, 0, false, 0x100),
    Move({DxBelow(48)}, 0, false, 0x200),
    Move({DxBelow(80)}, 0, true, 0x100, 0x400),
    Move({DxBelow(96)}, 0, true, 0x200, 0x400),
};
// clang-format on
constexpr ThinkRow kChooseAttack[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothOnGround),
    Move({Is(T::kOwnStanding), Is(T::kTargetAirborne), DxBelow(64), DyBelow(48)}, 0, false, 0x200),
    Move({Is(T::kTargetBelow), DxBelow(80), DyBelow(80)}, 0, false, 0x100),
    Move({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove), DxBelow(96),
          DyBelow(64)},
         0, false, 0x200, 0x400),
};

}  // namespace

GuestAddr ControllerKind06::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  // Written after the base constructor, so that this class's table address is the one left in the
  // object.
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind06::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttack, false);
}

// Three rows carry a second button word, 0x400 in each: two in the ground block and the air-to-air
// row.
void ControllerKind06::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseAttack, true);
}

}  // namespace qf
