#include "quillfang_pch.h"

#include "fighters/kind33/controller_kind17.h"
#include "fighters/kind_shapes/think_rows.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;

constexpr uint32_t kUp = Fighter::kInputAct;
constexpr uint32_t kDown = Fighter::kInputDown;

// Both standing: the step in, the specials, then the presses by distance; column B presses 1024
// where A presses toward the target with 512. 320.0 and 384.0 are compared unsigned: only a
// wrapped (negative) distance differs, and it has already taken the signed 80.0.
constexpr ThinkRow kGround[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, kUp, true),
    Arm({Gate(1), OneIn(16)}, 102),
    Arm({Gate(0), DxAbove(256), OneIn(16)}, 101),
    Move({DxBelow(80)}, 0, false, 256),
    Move({DxBelow(320)}, 0, true, 512, 1024),
    Move({DxBelow(384)}, 0, false, 512),
    Arm({Gate(1), DxBelow(512)}, 102),
};
// The own fighter standing and the target in the air.
constexpr ThinkRow kAir[] = {
    Move({DxBelow(32), DyBelow(96)}, kDown, true, 256),
    Move({DxBelow(128), DyBelow(192)}, 0, false, 512),
    Move({DxBelow(256), DyAbove(64)}, 0, true, 512, 1024),
};
constexpr ThinkRow kChooseMove[] = {
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kAir),
};

}  // namespace

void ControllerKind17::ChooseMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, false);
}

void ControllerKind17::ChooseMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, true);
}

}  // namespace qf
