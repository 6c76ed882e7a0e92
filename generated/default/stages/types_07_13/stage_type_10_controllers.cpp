// Stage type 10's own controller of kind 49: the step of the kind-19 fighter of
// slot 7.
#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/message_window.h"
#include "stages/types_07_13/stage_type_10.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;

namespace {

using C49 = StageType10ControllerKind49;

constexpr uint32_t kRightBit = 0x08, kLeftBit = 0x04;
constexpr uint8_t kLeaveCommandByte = 1;
constexpr uint8_t kNoTeam = 255;

be<uint32_t>& InputWord(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
}

void PressRight(Guest g, GuestAddr controller, GuestAddr f) {
  InputWord(g, f) = kRightBit;
  FighterController::RandomInputStep(g, controller);
}

}  // namespace

// Runs one pass according to the state in `parameter`. A fresh controller becomes guarding and is
// handled as such in the same pass; fleeing is set from outside, by event 1's script; done matches
// neither branch, so the fighter is left alone. Answers 1 on every path.
uint32_t StageType10ControllerKind49::Step(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Without its fighter there is nothing to steer.
  if (!f) return 1;
  uint16_t state = uint16_t(c.parameter);
  if (state == uint16_t(kFresh)) {
    c.viewTargetTimer = 0;
    c.parameter = kGuarding;
    state = uint16_t(kGuarding);
  }
  GameObject& o = g.ref<GameObject>(f);
  if (state == uint16_t(kGuarding)) {
    RunStageControllerTargeting(g, controller, f);
    // Checked after targeting, so the right press replaces whatever the input word holds by then.
    if (o.body.position[0] < kLeftBound) {
      o.body.position[0] = kLeftBound;
      PressRight(g, controller, f);
    }
    // Storing the done state keeps the leave action from being started again on the next pass.
    if (CurrentAction(g, f) == kSentOffAction) {
      StartFighterAction(g, f, kLeaveAction);
      o.actor.command = kLeaveCommandByte;
      o.small.boxLists = 0;
      o.actor.teamB = kNoTeam;
      o.actor.team = kNoTeam;
      o.actor.bytes249[1] = 0;
      c.parameter = kDone;
    }
    return 1;
  }
  if (state == uint16_t(kFleeing)) {
    RunStageControllerTargeting(g, controller, f);
    be<uint32_t>& input = InputWord(g, f);
    // Clears the left bit alone, so other inputs survive: 0x0C becomes 0x08, while 0x04 becomes 0
    // and is replaced by a right press.
    input = uint32_t(input) & ~kLeftBit;
    if (input == 0) PressRight(g, controller, f);
    // A gauge of exactly 0 does not count as defeat. The right-edge test below still runs in the
    // same pass.
    if (o.actor.gaugeA < 0) {
      MarkKindInBitSet(g, GetProgressData(g), kProgressKind);
      const GuestAddr stage = g.ref<StageController>(controller).stage;
      MessageWindow::PushMessage(g, AddrOf(stage, &Stage::messageWindow), kDefeatedMessage);
      c.parameter = kDone;
    }
    if (o.body.position[0] >= kFarRight) {
      o.finished = 1;
      c.parameter = kDone;
    }
  }
  return 1;
}

}  // namespace qf
