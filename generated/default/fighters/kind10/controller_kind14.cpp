#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "fighters/kind10/fighter_kind10.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using namespace think;
using T = ThinkTest;
using R = ThinkRow;
using K = FighterKind10;

constexpr uint32_t kJump = 0x01;
constexpr uint32_t kDown = 0x02;

// Both standing, the coin's two sides. The twin presses 0x400 where the first presses 0x200 in
// some bands, and down toward the target from 80 to 96.
constexpr ThinkRow kFarSpecials[] = {
    Arm({Gate(0), DxBelow(256), OneIn(16)}, 100),
    Arm({Gate(0), DxBelow(512), OneIn(16)}, 101),
};
// clang-format off
constexpr ThinkRow kHeads[] = {
    Move({DxBelow(48)}, 0, true, 0x200, 0x400),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(80)}, 0, false, 0x200),
    {.when = {DxBelow(96)}, .outcome = R::kPress, .word = 0, .toward = true, .word2 = 0x100, .twinWord2 = 0x200, .twinWord = kDown, .twinToward = true},
    Move({DxBelow(128)}, 0, true, 0x200, 0x400),
    Block({}, kFarSpecials, false),
};
// clang-format on
constexpr ThinkRow kTailSpecials[] = {
    Arm({DxBelow(128)}, 104),
    Arm({DxBelow(256), OneIn(16)}, 105),
};
constexpr ThinkRow kTails[] = {
    Move({DxBelow(48)}, kDown, false, 0x100),
    Move({DxBelow(80)}, kDown, false, 0x200, 0x400),
    Block({Gate(2)}, kTailSpecials, false),
};
// While the beam runs only its release is pressed, and only near.
constexpr ThinkRow kBeamRelease[] = {
    {.when = {DxBelow(128)}, .outcome = R::kButtons, .word2 = 0x400},
};
// clang-format off
constexpr ThinkRow kBothStanding[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kJump, .toward = true},
    Block({Is(T::kAction, K::kBeamAction)}, kBeamRelease, true),
    Arm({Gate(3), OneIn(64), Gauge(int32_t(K::kBeamCost), K::kBeamRatio)}, 300),
    Coin(kHeads, kTails),
};
// clang-format on
// A standing fighter at a target in the air.
constexpr ThinkRow kCatches[] = {
    Arm({DxBelow(96), DyBelow(96)}, 102),
    Arm({DxBelow(128), DyBelow(128)}, 103),
};
// Higher than the target: the twin has a third tier with 0x400 (the first presses 0x200 there as
// in its second).
constexpr ThinkRow kFromAbove[] = {
    Move({DxBelow(64), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200, 0x400),
    Move({DxBelow(128), DyBelow(96)}, kDown, false, 0x200),
};
// Both in the air, the target higher.
constexpr ThinkRow kFromBelow[] = {
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200),
};

constexpr ThinkRow kKind14Think[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne), Gate(1)}, kCatches, false),
    Block({Is(T::kTargetBelow)}, kFromAbove, false),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kFromBelow, true),
};

}  // namespace

uint32_t ControllerKind14::Think(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh: {
      GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
      // No fighter yet: nothing is set up, and the next update tries again.
      if (!f) return 1;
      c.viewTargetTimer = 0;
      BodyRecord& b = g.ref<Fighter>(f).object.body;
      if (b.position[1] < int32_t(b.familyWord.get())) {
        Slot(g, f, kind_slot::kFinishActionAirborne);
      } else {
        StartOpeningPose(g, f);
      }
      g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kRunning);
      return 1;
    }
    case ControllerState::kRunning:
      rex::CallVirtual<void>(g, controller, kSlotDecide);
      return 1;
    default:
      // The finish states mark the controller; every other state does nothing.
      return StepControllerState(g, controller, kSlotDecide);
  }
}

void ControllerKind14::ChooseAttackA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind14Think, false);
}

void ControllerKind14::ChooseAttackB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kKind14Think, true);
}

}  // namespace qf
