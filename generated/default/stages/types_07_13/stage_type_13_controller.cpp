// Stage type 13's own controller of kind 49: the retreat step of the kind-29 fighters.
#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_13.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {
// Steps one controller through a retreat kept in its parameter word: fresh, targeting, held,
// retired, waiting, then fresh again once a stage event is up. A state that completes can run on
// into the next within the same call, so the order of the if blocks matters. The fighter is
// reached through the controller's handle, and the answer is 1 on each path.
constexpr uint8_t kNoTeam = 255;
constexpr int32_t kMoveShift = 64;  // the depth move's third argument
constexpr int32_t kMoveWalk = 1;
}  // namespace

uint32_t StageType13ControllerKind49::StepRetreat(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Without its fighter there is nothing to steer.
  if (!f) return 1;
  uint16_t state = uint16_t(c.parameter);
  if (state > uint16_t(kWaiting)) return 1;
  GameObject& o = g.ref<GameObject>(f);
  const int32_t limit = rex::ppc::DivS32(int16_t(o.actor.gaugeAMax), 8);
  if (state == uint16_t(kFresh)) {
    c.parameter = kTargeting;
    state = uint16_t(kTargeting);
  }
  if (state == uint16_t(kTargeting)) {
    RunStageControllerTargeting(g, controller, f);
    // With a maximum of 100 the limit is 12, as the division truncates: a gauge of 13 keeps
    // targeting, 12 ends it.
    if (int16_t(o.actor.gaugeA) > limit) return 1;
    o.small.boxLists = 0;
    o.actor.teamB = kNoTeam;
    o.actor.team = kNoTeam;
    o.actor.bytes249[1] = 0;
    c.parameter = kHeld;
    return 1;
  }
  if (state == uint16_t(kHeld)) {
    // Written back on each held step, so a change made while the fighter is still busy does not
    // outlast the next step.
    o.actor.gaugeA = int16_t(limit);
    if (!FighterIdle(g, f)) return 1;
    rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, int32_t(o.body.position[0]), kBackLane,
                           kMoveShift, kMoveWalk);
    c.parameter = kRetired;
    state = uint16_t(kRetired);
  }
  if (state == uint16_t(kRetired)) {
    if (FighterIdle(g, f)) {
      StartFighterActionCleared(g, f, kFirstRestAction + RandomBelow(g, kRestActions));
      c.parameter = kWaiting;
    }
    return 1;
  }
  if (GameStateView(g).stageEvent != 0) {
    StartFighterAction(g, f, stage_fighter::kIdleAction);
    c.parameter = kFresh;
  }
  return 1;
}

}  // namespace qf
