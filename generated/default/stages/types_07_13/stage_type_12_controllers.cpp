// Stage type 12's own controllers of kinds 49 and 50: the two steps their tables choose between.
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_12.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

using C12 = StageType12Controller;

constexpr uint8_t kLeaveCommandByte = 1;
constexpr uint8_t kNoTeam = 255;

// What both steps do first: a fresh controller starts running with the view target due; in the
// running state the targeting runs. The own fighter, or 0 when the step does nothing more (no
// fighter, or a state past running).
GuestAddr RunTargetingStep(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Without its fighter there is nothing to steer.
  if (!f) return 0;
  const uint16_t state = uint16_t(c.parameter);
  if (state == uint16_t(C12::kFresh)) {
    c.viewTargetTimer = 0;
    c.parameter = C12::kRunning;
  } else if (state != uint16_t(C12::kRunning)) {
    return 0;
  }
  RunStageControllerTargeting(g, controller, f);
  return f;
}

}  // namespace

uint32_t StageType12Controller::StepRetreat(Guest g, GuestAddr controller) {
  const GuestAddr f = RunTargetingStep(g, controller);
  if (!f || CurrentAction(g, f) != kSentOffAction) return 1;
  StartFighterAction(g, f, kLeaveAction);
  GameObject& o = g.ref<GameObject>(f);
  o.actor.command = kLeaveCommandByte;
  o.small.boxLists = 0;
  o.actor.teamB = kNoTeam;
  o.actor.team = kNoTeam;
  o.actor.bytes249[1] = 0;
  g.ref<FighterController>(controller).parameter = kRetreated;
  return 1;
}

uint32_t StageType12Controller::StepGaugeFloor(Guest g, GuestAddr controller) {
  const GuestAddr f = RunTargetingStep(g, controller);
  if (!f) return 1;
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int32_t floor = rex::ppc::DivS32(int16_t(a.gaugeAMax), 16);
  if (int16_t(a.gaugeA) <= floor) a.gaugeA = int16_t(floor);
  return 1;
}

}  // namespace qf
