#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind45/fighter_kind45.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/opponent_search.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using namespace think;
using T = ThinkTest;
using C = ControllerKind32;

constexpr uint32_t kUp = Fighter::kInputAct;
constexpr uint32_t kDown = Fighter::kInputDown;

// Both standing, RandomBelow(2) non-zero: the presses by distance, then the far special; column B
// presses 1024 where A presses toward the target.
constexpr ThinkRow kStandHeads[] = {
    Move({DxBelow(32)}, 0, true, 512, 1024),      Move({DxBelow(48)}, 0, false, 256),
    Move({DxBelow(64)}, 0, true, 256, 1024),      Move({DxBelow(96)}, 0, true, 512, 1024),
    Arm({Gate(2), DxBelow(192), OneIn(16)}, 101),
};
constexpr ThinkRow kStandTails[] = {
    Move({DxBelow(48)}, kDown, false, 256),
    Move({DxBelow(64)}, 0, false, 512),
    Move({DxBelow(96)}, kDown, false, 512),
};
constexpr ThinkRow kBothStanding[] = {
    Hold({DxAbove(128), DxBelow(160), OneIn(15)}, kUp, true),
    Coin(kStandHeads, kStandTails),
};
// The own fighter standing, the target in the air and close: 102 on heads, 105 or 106 by the
// facing on tails.
constexpr ThinkRow kByFacing[] = {
    Arm({Is(T::kOwnFacingLeft)}, 105),
    Arm({}, 106),
};
constexpr ThinkRow kCloseHeads[] = {Arm({Gate(0)}, 102)};
constexpr ThinkRow kCloseTails[] = {Block({Gate(1)}, kByFacing)};
constexpr ThinkRow kClose[] = {Coin(kCloseHeads, kCloseTails)};
constexpr ThinkRow kTargetAloft[] = {
    Block({DxBelow(64), DyBelow(96)}, kClose),
    Arm({Gate(0), DxBelow(96), DyAbove(96)}, 103),
};
constexpr ThinkRow kOwnHigher[] = {
    Move({DxBelow(32)}, kDown, false, 512, 1024),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 512),
};
constexpr ThinkRow kBothAloft[] = {
    Arm({DxBelow(64), DyBelow(80)}, 100),
    Arm({DxBelow(128), DyBelow(96)}, 101),
};
// In the steer actions only the first word: up while below the target, else down.
constexpr ThinkRow kSteering[] = {
    Hold({Is(T::kTargetAbove)}, kUp, false),
    Hold({}, kDown, false),
};
constexpr ThinkRow kChooseMove[] = {
    {.when = {DzAbove(16)}, .outcome = ThinkRow::kEnd},
    Block({Is(T::kAction, 223)}, kSteering),
    Block({Is(T::kAction, 224)}, kSteering),
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kBothStanding),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kTargetAloft),
    Block({Is(T::kTargetBelow)}, kOwnHigher),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove), Gate(2)}, kBothAloft),
};

// The nearest opponent of the own fighter into +44 (emptied when there is none), then the targeted
// choice while one is held. Nothing without an own fighter.
void Retarget(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return;
  GuestAddr target = AddrOf(controller, &FighterController::third);
  HandleRelease(g, target, FindNearestOpponent(g, own));
  if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, C::kSlotChoiceTargeted);
}

// State 18: past 256.0 left of the play area's left edge the fighter is finished and the
// controller retires; hurt (gauge A below its maximum), it fights on in state 16.
void WatchExit(Guest g, GuestAddr controller) {
  constexpr int32_t kExitMargin = Fixed16(256);
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return;
  FighterController& c = g.ref<FighterController>(controller);
  Fighter& f = g.ref<Fighter>(own);
  int32_t left = g.ref<PlayWork>(GetPlayWork(g)).edgeLeft;
  if (f.object.body.position[0] < rex::ppc::SubW(left, kExitMargin)) {
    c.parameter = 48;
    f.object.finished = 1;
  } else if (f.object.actor.gaugeA < f.object.actor.gaugeAMax) {
    c.parameter = 16;
    f.object.actor.areaExempt = 0;
    f.object.actor.bytes249[1] = 1;  // +250
  }
}

}  // namespace

uint32_t ControllerKind32::Think(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  uint16_t state = uint16_t(c.parameter);
  switch (state) {
    case 0:
    case 1:
    case 2: {
      constexpr std::array<int16_t, 3> kNext = {16, 17, 18};
      c.viewTargetTimer = 0;
      GuestAddr own = HandleGetUnchecked(g, AddrOf(controller, &FighterController::fighter));
      if (!own) return 1;
      StartOpeningPose(g, own);
      g.ref<FighterController>(controller).parameter = kNext[state];
      if (state == 2) g.ref<Fighter>(own).object.actor.areaExempt = 1;
      return 1;
    }
    case 16:
      rex::CallVirtual<uint32_t>(g, controller, kSlotChoiceFree);
      return 1;
    case 17:
      Retarget(g, controller);
      return 1;
    case 18:
      Retarget(g, controller);
      WatchExit(g, controller);
      return 1;
    case 48:
      c.parameter = 49;
      c.dropped = 1;
      return 1;
    case 49:
      c.dropped = 1;
      return 1;
    default:
      return 1;
  }
}

void ControllerKind32::ChooseMoveA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, false);
}

void ControllerKind32::ChooseMoveB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kChooseMove, true);
}

}  // namespace qf
