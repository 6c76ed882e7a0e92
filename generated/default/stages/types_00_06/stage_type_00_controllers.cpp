// Stage type 0's controllers: their creation by the stage and their thinks.
#include "stages/types_00_06/stage_type_00_controllers.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_00.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_setup.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kWalkOffStep = Fixed16(256);  // past where the fighter stands
constexpr int32_t kCountdownSlack = 10;
constexpr int32_t kRunAction = 65;
constexpr uint16_t kFinishedState = 2;

// The controller's fighter, or 0 with the controller finished.
GuestAddr OwnFighter(Guest g, GuestAddr controller) {
  // The handle is resolved again on each think, so a fighter that has gone away ends its
  // controller instead of being used through an old address.
  const GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!f) g.ref<FighterController>(controller).dropped = 1;
  return f;
}
uint16_t State(Guest g, GuestAddr controller) {
  return uint16_t(g.ref<FighterController>(controller).parameter.get());
}
void SetState(Guest g, GuestAddr controller, uint16_t state) {
  g.ref<FighterController>(controller).parameter = int16_t(state);
}
int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}
// 0 means that no scripted event is running; the opening script writes 0 here as it hands over to
// the battle.
uint8_t EventNumber(Guest g) {
  return GameStateView(g).stageEvent;
}
GuestAddr Window(Guest g, GuestAddr controller) {
  return AddrOf(g.ref<StageType00Controller49>(controller).stage, &Stage::messageWindow);
}
// Heads for a point the given step to the right of where the fighter stands now, and answers the
// move's length for the caller's countdown.
int32_t WalkOff(Guest g, GuestAddr f, int32_t step) {
  const int32_t x = g.ref<GameObject>(f).body.position[0];
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, AddW(x, step), kType00ExitZ, 0,
                                   1);
}
void StartRequested(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  ClearMotionAndCrouchFlag(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, action);
  g.ref<GameObject>(f).actor.command = 1;
}

}  // namespace

GuestAddr StageType00::CreateStageController(Guest g, GuestAddr stage, int16_t kind) {
  // Unknown kinds are turned away before anything is allocated, so there is no block to release on
  // that path.
  if (kind != int16_t(kLeavingController) && kind != int16_t(kEnteringController) &&
      kind != int16_t(kRunOffController)) {
    return 0;
  }
  // One size serves all three kinds, since the header asserts 84 bytes for each. A controller that
  // grows would need its own size here.
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageType00Controller49));
  if (!block) return 0;
  if (kind == int16_t(kEnteringController)) {
    return StageType00Controller50::Construct(g, block, stage);
  }
  if (kind == int16_t(kRunOffController)) {
    return StageType00Controller51::Construct(g, block, stage);
  }
  // Kind 49 has no constructor of its own: the maker builds it as the others are built.
  return ConstructStageController(g, block, stage, FighterController::Construct,
                                  kStageType00Controller49Class);
}

// States run 0 (line), 1 (to the exit point), 2 (walk off once the window is idle) and 3
// (countdown, then save and finish). A running event holds 0 and 2, and cuts 1 short.
void StageType00Controller49::Update(Guest g, GuestAddr controller) {
  const GuestAddr f = OwnFighter(g, controller);
  if (!f) return;
  if (EventNumber(g) == 0) rex::CallVirtual(g, f, Fighter::kSlotBeforeThink);
  FighterController& c = g.ref<FighterController>(controller);
  // Every state ends the tick but those that go on at once; there are at most two of them.
  for (int pass = 0; pass < 4; ++pass) {
    switch (State(g, controller)) {
      case 0: {
        if (EventNumber(g) != 0 || Action(g, f) != stage_fighter::kIdleAction) return;
        // A fighter without a kind record reads a record of zeros: no line.
        const GuestAddr rec = g.ref<GameObject>(f).actor.descriptor;
        const int32_t n = rec ? int32_t(g.ref<FighterKindRecord>(rec).kindCode) - 2 : -2;
        if (n >= 0 && uint32_t(n) < kType00PartingLines.size() && kType00PartingLines[n] != 0) {
          MessageWindow::PushMessage(g, Window(g, controller), kType00PartingLines[n]);
        }
        g.ref<GameObject>(f).body.facing = 1;
        SetState(g, controller, 1);
        return;
      }
      case 1:
        if (EventNumber(g) == 0) {
          // The move is requested on each think until it answers 0. Any other answer means the
          // fighter is still on its way.
          if (rex::CallVirtual<int32_t>(g, f, stage_fighter::kSlotMoveTo, kType00ExitX,
                                        kType00ExitZ) != 0) {
            return;
          }
        } else {
          // During an event the walk is given up and the idle action requested. State 2 then waits
          // for the event to end, so the walk off may start short of the exit point.
          StartRequested(g, f, stage_fighter::kIdleAction);
        }
        SetState(g, controller, 2);
        // Goes round the loop again, so state 2 gets its first test in this same think.
        continue;
      case 2: {
        if (EventNumber(g) != 0 || !MessageWindow::IsIdle(g, Window(g, controller))) return;
        const int32_t t = WalkOff(g, f, kWalkOffStep);
        GameObject& o = g.ref<GameObject>(f);
        o.actor.command = 0;
        o.actor.areaExempt = 1;
        SetState(g, controller, 3);
        // The countdown is the move's length plus 10: t = 40 gives 50, and the fighter is removed
        // on the 50th think in state 3.
        c.viewTargetTimer = AddW(t, kCountdownSlack);
        return;
      }
      case 3:
        c.viewTargetTimer = SubW(c.viewTargetTimer, 1);
        // Testing below 1 rather than equal to 0 also ends the wait when the countdown starts at 0
        // or less.
        if (c.viewTargetTimer < 1) {
          // The slot record has to be taken while the fighter still stands; only then are the
          // fighter and this controller marked as over.
          SaveFighterSlotRecord(g, f);
          g.ref<GameObject>(f).finished = 1;
          c.dropped = 1;
        }
        return;
      default:
        return;
    }
  }
}

// States go 0, 1, then 4 directly or by way of 3; 2 is the finished state, not a step of the walk.
// State 4 hands the fighter over and must run only once.
void StageType00Controller50::Update(Guest g, GuestAddr controller) {
  const GuestAddr f = OwnFighter(g, controller);
  if (!f) return;
  FighterController& c = g.ref<FighterController>(controller);
  for (int pass = 0; pass < 4; ++pass) {
    switch (State(g, controller)) {
      case 0:
        SetState(g, controller, 1);
        continue;
      case 1: {
        const int32_t end = c.words68[0];
        // Pose 2 is requested on each think until the fighter reaches the end x. After that it
        // must also be idle before its lane is looked at.
        if (g.ref<GameObject>(f).body.position[0] < end) {
          rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, 2);
          return;
        }
        if (Action(g, f) != stage_fighter::kIdleAction) return;
        // Already in the lane: no sideways move is needed, and the handover follows on the next
        // think because this path returns.
        if (g.ref<GameObject>(f).body.position[2] == c.words68[1]) {
          SetState(g, controller, 4);
          return;
        }
        // Moves over to the lane's z in 48 ticks while going on 64 past the end x, so an end of
        // 700 leads to 764.
        rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, AddW(end, kLaneStep),
                                  int32_t(c.words68[1]), 48, 1);
        g.ref<GameObject>(f).actor.actionStarted = 0;
        const int32_t depth = g.ref<GameObject>(f).body.acceleration[2];
        // The depth component picks the action that goes with the move: 192 requests 50 and 0
        // requests 51. With any other value no action is requested here.
        if (depth == Fixed16(192)) {
          rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, 50);
        } else if (depth == 0) {
          rex::CallVirtual<void>(g, f, Fighter::kSlotRequestAction, 51);
        }
        SetState(g, controller, 3);
        return;
      }
      case 3:
        if (Action(g, f) != stage_fighter::kIdleAction) return;
        SetState(g, controller, 4);
        continue;
      case 4:
        // The state is set to finished before the new controller is made, so another think of this
        // one would only drop it again and not make a second.
        SetState(g, controller, kFinishedState);
        c.dropped = 1;
        g.ref<GameObject>(f).small.boxLists = 0xFF;
        ControllerFactory(g, f, kHandOverController);
        return;
      case kFinishedState:
        c.dropped = 1;
        return;
      default:
        return;
    }
  }
}

void StageType00Controller51::Update(Guest g, GuestAddr controller) {
  const GuestAddr f = OwnFighter(g, controller);
  if (!f) return;
  FighterController& c = g.ref<FighterController>(controller);
  switch (State(g, controller)) {
    case 0:
      SetState(g, controller, 1);
      [[fallthrough]];
    case 1: {
      // Whenever the fighter is found idle in this state the run is started again, so a run that
      // was broken off resumes and the sound is played anew.
      if (Action(g, f) == stage_fighter::kIdleAction) {
        StartRequested(g, f, kRunAction);
        GameObject& o = g.ref<GameObject>(f);
        o.body.velocity[0] = kRunSpeed;
        o.body.facing = 0;
        TriggerSoundEffect(g, kSound, 0);
      }
      // Both tests matter: a fighter that is past the exit x but in some other action must first
      // get back to running.
      if (g.ref<GameObject>(f).body.position[0] >= kType00ExitX && Action(g, f) == kRunAction) {
        GameObject& o = g.ref<GameObject>(f);
        o.small.boxLists = 0;
        o.actor.areaExempt = 1;
        // The 192 is added to the fighter's own x, so a runner at 980 heads for 1172. The answer t
        // plus 10 becomes the countdown of state 2.
        const int32_t t = WalkOff(g, f, kRunOn);
        c.viewTargetTimer = t;
        g.ref<GameObject>(f).actor.command = 0;
        SetState(g, controller, 2);
        c.viewTargetTimer = AddW(t, kCountdownSlack);
      }
      return;
    }
    case 2:
      c.viewTargetTimer = SubW(c.viewTargetTimer, 1);
      if (c.viewTargetTimer < 1) {
        // No slot record is saved here, unlike the end of kind 49.
        c.dropped = 1;
        g.ref<GameObject>(f).finished = 1;
      }
      return;
    default:
      return;
  }
}

}  // namespace qf
