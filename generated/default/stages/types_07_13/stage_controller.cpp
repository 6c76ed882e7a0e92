// The stage controllers' shared targeting.
#include "stages/types_07_13/stage_controller.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {
// A new view target every kRetargetFrom .. kRetargetFrom + kRetargetSpread - 1 passes.
constexpr int32_t kRetargetSpread = 1023;
constexpr int32_t kRetargetFrom = 256;
}  // namespace

// Keeps two links with different lifetimes: target holds a random pick until its timer runs out,
// while third is looked up afresh on each call.
void RunStageControllerTargeting(Guest g, GuestAddr controller, GuestAddr fighter) {
  using rex::AddrOf;
  FighterController& c = g.ref<FighterController>(controller);
  if (c.viewTargetTimer > 0) {
    // The timer is tested before it is lowered, so a timer of 1 becomes 0 here and the new pick
    // waits for the next call.
    c.viewTargetTimer = rex::ppc::SubW(c.viewTargetTimer, 1);
  } else {
    const GuestAddr t = PickRandomOpponentInView(g, fighter);
    HandleRelease(g, AddrOf(controller, &FighterController::target), t);
    c.viewTargetTimer = rex::ppc::AddW(RandomBelow(g, kRetargetSpread), kRetargetFrom);
  }
  // Tested on every pass, not just after a pick, because the linked target can go away while the
  // timer still runs.
  if (HandleGet(g, AddrOf(controller, &FighterController::target))) {
    rex::CallVirtual<void>(g, controller, FighterController::kSlotViewTargetA);
  }
  const GuestAddr n = FindNearestOpponent(g, fighter);
  HandleRelease(g, AddrOf(controller, &FighterController::third), n);
  if (HandleGet(g, AddrOf(controller, &FighterController::third))) {
    rex::CallVirtual<void>(g, controller, FighterController::kSlotNearestFirst);
    rex::CallVirtual<void>(g, controller, FighterController::kSlotNearestSecond);
  }
}

void RunStageControllerThink(Guest g, GuestAddr controller, int16_t end) {
  FighterController& c = g.ref<FighterController>(controller);
  // The drop test comes before the stage event test, so a controller can be dropped while an event
  // holds its steps. Both sides are cut to 16 bits, so -1 and 0xFFFF count as equal.
  if (!HandleGet(g, rex::AddrOf(controller, &FighterController::fighter)) ||
      uint16_t(c.parameter) == uint16_t(end)) {
    c.dropped = 1;
    return;
  }
  if (GameStateView(g).stageEvent != 0) return;
  RunStageControllerSteps(g, controller, end);
}

}  // namespace qf
