// The stage controllers' shared targeting.
#include "stages/shape/stage_controller.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/step_until_done.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "stages/shape/stage_fighters.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {
// A new view target every kRetargetFrom .. kRetargetFrom + kRetargetSpread - 1 passes.
constexpr int32_t kRetargetSpread = 1023;
constexpr int32_t kRetargetFrom = 256;
constexpr uint8_t kNoTeam = 255;
constexpr int32_t kMoveShift = 64;  // the back walk's third argument
constexpr int32_t kMoveWalk = 1;
// These values are stored in the controller's `parameter`. kWaiting has to stay the highest,
// because the retreat step turns away every state above it, and a stored 0 means fresh.
enum RetreatState : uint16_t { kFresh, kTargeting, kHeld, kRetired, kWaiting };
}  // namespace

void RunStageControllerTargeting(Guest g, GuestAddr controller, GuestAddr fighter) {
  using rex::AddrOf;
  FighterController& c = g.ref<FighterController>(controller);
  // The pick comes on the pass that finds the timer at 0, so a timer armed with 256 is counted
  // down on 256 passes and the target changes on the next one.
  if (c.viewTargetTimer > 0) {
    c.viewTargetTimer = rex::ppc::SubW(c.viewTargetTimer, 1);
  } else {
    const GuestAddr t = PickRandomOpponentInView(g, fighter);
    HandleRelease(g, AddrOf(controller, &FighterController::target), t);
    c.viewTargetTimer = rex::ppc::AddW(RandomBelow(g, kRetargetSpread), kRetargetFrom);
  }
  // The handle is asked, not the pick, because on passes that only count down the target dates
  // from an earlier one.
  if (HandleGet(g, AddrOf(controller, &FighterController::target))) {
    rex::CallVirtual<void>(g, controller, FighterController::kSlotViewTargetA);
  }
  const GuestAddr n = FindNearestOpponent(g, fighter);
  // Unlike the view target, the nearest opponent has no timer and is searched for on every pass.
  HandleRelease(g, AddrOf(controller, &FighterController::third), n);
  if (HandleGet(g, AddrOf(controller, &FighterController::third))) {
    rex::CallVirtual<void>(g, controller, FighterController::kSlotNearestFirst);
    rex::CallVirtual<void>(g, controller, FighterController::kSlotNearestSecond);
  }
}

void RunStageControllerThink(Guest g, GuestAddr controller, int16_t end) {
  FighterController& c = g.ref<FighterController>(controller);
  // The drop test comes before the event test, so a controller in its `end` state is dropped even
  // while an event runs.
  if (!HandleGet(g, rex::AddrOf(controller, &FighterController::fighter)) ||
      uint16_t(c.parameter) == uint16_t(end)) {
    c.dropped = 1;
    return;
  }
  if (GameStateView(g).stageEvent != 0) return;
  RunStageControllerSteps(g, controller, end);
}

void RunStageControllerSteps(Guest g, GuestAddr controller, int16_t end) {
  FighterController& c = g.ref<FighterController>(controller);
  // The test is repeated here because controllers that do not rest in events use this function as
  // their whole think. It is made once, ahead of the steps: a step that moves the state to `end`
  // leads to the drop on a later think.
  if (!HandleGet(g, rex::AddrOf(controller, &FighterController::fighter)) || c.parameter == end) {
    c.dropped = 1;
    return;
  }
  // Table entries are 4 bytes wide, so slot 10 is read at offset 40. It is checked before the
  // virtual call below, which needs an entry that can be answered.
  const GuestAddr step = g.u32(g.u32(controller) + 4 * StageController::kSlotStep);
  if (!rex::Answered(step)) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage controller 0x{:08X}: its state step (0x{:08X}) is not built", controller,
                 step);
    return;
  }
  StepUntilDone(rex::StageLog(), "a stage controller's state step", [&] {
    return uint8_t(rex::CallVirtual<uint32_t>(g, controller, StageController::kSlotStep)) != 0;
  });
}

uint32_t RunStageControllerRetreat(Guest g, GuestAddr controller, const RetreatStepRow& row) {
  FighterController& c = g.ref<FighterController>(controller);
  const GuestAddr f = HandleGet(g, rex::AddrOf(controller, &FighterController::fighter));
  // Without its fighter there is nothing to steer.
  if (!f) return 1;
  // The unsigned reading also puts a negative `parameter` above kWaiting, so one comparison turns
  // away both kinds of unknown state. The local copy moves along with the stored state, which lets
  // one call pass through several of the blocks below.
  uint16_t state = uint16_t(c.parameter);
  if (state > kWaiting) return 1;
  GameObject& o = g.ref<GameObject>(f);
  // A maximum of 1000 gives a limit of 125: at 126 the fighter keeps on targeting, at 125 it
  // leaves the fight.
  const int32_t limit = rex::ppc::DivS32(int16_t(o.actor.gaugeAMax), 8);
  if (state == kFresh) {
    c.parameter = int16_t(kTargeting);
    state = kTargeting;
  }
  if (state == kTargeting) {
    RunStageControllerTargeting(g, controller, f);
    if (int16_t(o.actor.gaugeA) > limit) return 1;
    o.small.boxLists = 0;
    o.actor.teamB = kNoTeam;
    o.actor.team = kNoTeam;
    o.actor.bytes249[1] = 0;
    c.parameter = int16_t(kHeld);
    return 1;
  }
  if (state == kHeld) {
    // The gauge is put back to the limit on every call spent waiting for idle; once the walk has
    // been ordered, this step no longer writes it.
    o.actor.gaugeA = int16_t(limit);
    if (!FighterIdle(g, f)) return 1;
    // The fighter's own x is passed as the target x, so the walk changes only its depth.
    rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, int32_t(o.body.position[0]), row.backLane,
                           kMoveShift, kMoveWalk);
    c.parameter = int16_t(kRetired);
    state = kRetired;
  }
  if (state == kRetired) {
    // Reached in the same call as the walk order, this asks for idle afresh: a fighter now walking
    // stays in state 3 until it has arrived.
    if (FighterIdle(g, f)) {
      // A firstAction of 40 with 3 actions gives 40, 41 or 42. With a single action no random
      // number is drawn, so the random sequence does not advance.
      const int32_t action =
          row.actions > 1 ? row.firstAction + RandomBelow(g, row.actions) : row.firstAction;
      StartFighterActionCleared(g, f, action);
      c.parameter = int16_t(kWaiting);
    }
    return 1;
  }
  // The state rests here until an event starts, then goes back to fresh; the teams and box lists
  // stay as the targeting state left them.
  if (GameStateView(g).stageEvent != 0) {
    StartFighterAction(g, f, stage_fighter::kIdleAction);
    c.parameter = int16_t(kFresh);
  }
  return 1;
}

GuestAddr ConstructStageController(Guest g, GuestAddr controller, GuestAddr stage,
                                   StageControllerBase base, GuestAddr table) {
  // The base is built first, so that the class's own table, written last, replaces any table the
  // base has set.
  if (!base(g, controller)) return 0;
  StageController& c = g.ref<StageController>(controller);
  c.stage = stage;
  c.base.base.vtable = table;
  return controller;
}
GuestAddr ConstructStageController(Guest g, GuestAddr controller, GuestAddr stage,
                                   StageControllerBase base, const rex::ClassTable& cls) {
  return ConstructStageController(g, controller, stage, base, rex::ClassTableAddress(g, cls));
}

GuestAddr NewStageController(Guest g, GuestAddr stage, uint32_t stage_type, int16_t kind,
                             GuestAddr (*construct)(Guest g, GuestAddr controller,
                                                    GuestAddr stage)) {
  const GuestAddr block = crt::OperatorNew(g, sizeof(StageController));
  if (!block) return 0;
  // On success the caller receives the block; on failure it is freed below, so no half-built
  // controller gets out.
  if (construct(g, block, stage)) return block;
  static rex::OnceKeys<uint32_t> reported;
  // The type fills the upper half of the key and the kind the lower: type 13 with kind 49 gives
  // 851968 + 49 = 852017. The cast keeps a negative kind from spreading its sign over the type.
  if (reported.First((stage_type << 16) | uint16_t(kind))) {
    rex::StageLog().warn("stage type {}: controller kind {} has no base class yet; no controller",
                         stage_type, kind);
  }
  crt::OperatorDelete(g, block);
  return 0;
}

GuestAddr CreateStageControllerOfKind(Guest g, GuestAddr stage, int16_t kind,
                                      const StageControllerFactoryRow& row) {
  for (const ControllerKindRow& k : row.kinds) {
    // The first row of the kind decides, and its result is final: a 0 from a failed construction
    // is returned without trying later rows.
    if (k.kind == kind) return NewStageController(g, stage, row.stageType, kind, k.construct);
  }
  return 0;
}

}  // namespace qf
