#include "quillfang_pch.h"

#include "fighters/kind15/controller_kind08.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;
using C = ControllerKind08;

// The states the step hands to a slot of the class.
struct StateRoute {
  int16_t state;
  uint32_t slot;
};
constexpr StateRoute kStateRoutes[] = {
    {C::kStateWalkIn, C::kSlotOpeningWalk}, {C::kStateWaitPose, C::kSlotOpeningWait},
    {C::kStateWalking, C::kSlotWalking},    {C::kStateEngaged, C::kSlotEngaged},
    {C::kStateWaiting, C::kSlotWaiting},    {C::kStateHurt, C::kSlotHurt},
};
static_assert(std::size(kStateRoutes) == 6);

// The openings: the fighter's action, whether it also takes the waiting bytes (+249 and +240),
// and the next state.
struct OpeningRow {
  int32_t action;
  bool waitingBytes;
  int16_t next;
};
constexpr OpeningRow kOpeningWalk{16, false, C::kStateWalking};
constexpr OpeningRow kOpeningWait{64, true, C::kStateWaiting};

constexpr uint8_t kControlled = 1;  // the command byte of the openings and the walk
constexpr int32_t kWalkInAction = 16;
constexpr int32_t kWalkAction = 65;
constexpr int32_t kWaitAction = 64;
constexpr int32_t kJumpAction = 3;
constexpr uint8_t kJumpCommand = 2;
constexpr int32_t kWalkSpeed = Fixed16(3);
constexpr int32_t kWalkSoundA = 424;
constexpr int32_t kWalkSoundB = 425;
constexpr int32_t kLeaveMargin = Fixed16(128);
constexpr int32_t kNearX = Fixed16(128);
constexpr int32_t kReachX = Fixed16(160);
constexpr int32_t kNearZ = Fixed16(48);
constexpr int32_t kJumpWork = 256;
constexpr int32_t kBurstHeight = Fixed16(72);
constexpr uint16_t kLeaveBonus = 8;
// The game state's fighter slots whose carried counter a leave raises.
constexpr uint32_t kBonusSlots[] = {1, 2};

GuestAddr Own(Guest g, GuestAddr c) {
  return HandleGet(g, AddrOf(c, &FighterController::fighter));
}
int32_t Action(Guest g, GuestAddr f) {
  return int32_t(Slot(g, f, kind_slot::kCurrentAction));
}
// The fighter's action `action` through slot 8, after the per-action reset.
void RequestAction(Guest g, GuestAddr f, int32_t action) {
  ResetForAction(g, f, true);
  Slot(g, f, kind_slot::kRequestAction, uint32_t(action));
}
// The leave: state 48, the fighter finished, the carried counters of slots 1 and 2 raised.
uint32_t Leave(Guest g, GuestAddr c, GuestAddr f) {
  g.ref<FighterController>(c).parameter = C::kStateLeaving;
  g.ref<Fighter>(f).object.finished = 1;
  for (uint32_t slot : kBonusSlots) {
    GuestAddr other = SlotFighter(g, slot);
    if (!other) continue;
    auto& counter = g.ref<GameObject>(other).actor.carriedCounter;
    counter = uint16_t(counter + kLeaveBonus);
  }
  return 1;
}
// The nearest opponent into +44 (emptied when there is none).
GuestAddr AimAtNearest(Guest g, GuestAddr c, GuestAddr f) {
  GuestAddr t = FindNearestOpponent(g, f);
  HandleRelease(g, AddrOf(c, &FighterController::third), t);
  return t;
}
const PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
int32_t X(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body.position[0];
}
int32_t Z(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body.position[2];
}
// The integer part of a 16.16 word, as its first halfword.
int16_t Whole(int32_t v) {
  return int16_t(uint32_t(v) >> 16);
}

uint32_t RunOpening(Guest g, GuestAddr c, const OpeningRow& row) {
  GuestAddr f = Own(g, c);
  if (!f) return 1;
  g.ref<FighterController>(c).viewTargetTimer = 0;
  RequestAction(g, f, row.action);
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  a.command = kControlled;
  if (row.waitingBytes) {
    a.bytes249[0] = 1;
    a.areaExempt = 1;
  }
  g.ref<FighterController>(c).parameter = row.next;
  return 1;
}

// --- The engagement thinks -------------------------------------------------------------------

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;

// One chance in 16 by difficulty, drawn anew by every cell that asks.
constexpr ThinkTest kRoll{T::kDifficultyChance, 16};
// A leaf whose first word differs in B.
constexpr ThinkRow Leaf2(Tests when, uint32_t word, bool toward, uint32_t word2, uint32_t b_word,
                         bool b_toward, uint32_t b_word2) {
  return {.when = when,
          .outcome = R::kPress,
          .word = word,
          .toward = toward,
          .word2 = word2,
          .twinWord2 = b_word2,
          .twinWord = b_word,
          .twinToward = b_toward};
}

// Both on the ground, r = 0: a failed roll falls through to the next band's cell (up to three
// rolls), and past 80.0 to the air steps.
constexpr ThinkRow kGroundDrawZero[] = {
    Move({DxBelow(32)}, kDown, false, 256),
    Move({DxBelow(48), kRoll}, kDown, true, 256, 512),
    Move({DxBelow(64), kRoll}, kDown, false, 512),
    Move({DxBelow(80), kRoll}, kDown, true, 512, 1024),
};
// Both on the ground, r != 0.
constexpr ThinkRow kGroundDrawOther[] = {
    Move({DxBelow(32)}, 0, false, 256),
    Move({DxBelow(48)}, 0, false, 512, 1024),
    Leaf2({DxBelow(64)}, 0, true, 256, 0, false, 512),
    Leaf2({DxBelow(80)}, 0, true, 512, 0, false, 512),
};
// clang-format off
constexpr ThinkRow kBothOnGround[] = {
    {.when = {DxAbove(128), DxBelow(160), Is(T::kChance, 15)}, .outcome = R::kHeld,  .word = Fighter::kInputAct, .toward = true},
    {.when = {Is(T::kDraw, 2)},                                .outcome = R::kBlock, .then = kGroundDrawOther, .otherwise = kGroundDrawZero},
};
// clang-format on
// The target in the air, the own fighter on the ground.
constexpr ThinkRow kTargetInAir[] = {
    Move({DxBelow(32), DyBelow(96)}, kDown, true, 256, 512),
    Move({DxBelow(64), DyBelow(128)}, 0, false, 512, 1024),
    Move({DxBelow(96), DyAbove(96)}, kDown, false, 512),
};
// The own fighter above the target.
constexpr ThinkRow kOwnAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 256),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 512),
};
// Both in the air, the own fighter below.
constexpr ThinkRow kOwnBelowInAir[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 256),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 512, 1024),
};
// clang-format off
constexpr ThinkRow kEngage[] = {
    {.when = {Is(T::kDzAbove, Fixed16(16))},                                     .outcome = R::kEnd},
    {.when = {Is(T::kOwnStanding), Is(T::kTargetStanding)},                      .outcome = R::kBlock, .then = kBothOnGround},
    {.when = {Is(T::kOwnStanding), Is(T::kTargetAirborne)},                      .outcome = R::kBlock, .then = kTargetInAir},
    {.when = {Is(T::kTargetBelow)},                                              .outcome = R::kBlock, .then = kOwnAbove},
    {.when = {Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, .outcome = R::kBlock, .then = kOwnBelowInAir, .ends = true},
};
// clang-format on

}  // namespace

GuestAddr ControllerKind08::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind08::StepState(Guest g, GuestAddr controller) {
  int16_t state = g.ref<FighterController>(controller).parameter;
  for (const StateRoute& r : kStateRoutes) {
    if (r.state != state) continue;
    rex::CallVirtual<uint32_t>(g, controller, r.slot);
    return 1;
  }
  if (state == kStateWalkingHealthy) {
    GuestAddr f = Own(g, controller);
    if (!f) return 1;
    const ActorRecord& a = g.ref<Fighter>(f).object.actor;
    if (a.gaugeA < rex::ppc::DivS32(a.gaugeAMax, 2)) {
      g.ref<FighterController>(controller).parameter = kStateHurt;
    } else {
      rex::CallVirtual<uint32_t>(g, controller, kSlotWalking);
    }
    return 1;
  }
  // 48 and 49 finish; every other state does nothing.
  StepControllerState(g, controller, 0);
  return 1;
}

uint32_t ControllerKind08::StartWalkIn(Guest g, GuestAddr controller) {
  return RunOpening(g, controller, kOpeningWalk);
}

uint32_t ControllerKind08::StartWaiting(Guest g, GuestAddr controller) {
  return RunOpening(g, controller, kOpeningWait);
}

uint32_t ControllerKind08::WalkAcross(Guest g, GuestAddr controller) {
  GuestAddr f = Own(g, controller);
  if (!f) return 1;
  if (Action(g, f) == kWalkInAction) {
    RequestAction(g, f, kWalkAction);
    Fighter& v = g.ref<Fighter>(f);
    v.object.actor.command = kControlled;
    v.object.actor.areaExempt = 1;
    v.object.body.velocity[0] = kWalkSpeed;
    TriggerSoundEffect(g, RandomBelow(g, 2) == 0 ? kWalkSoundA : kWalkSoundB, 0);
  }
  const PlayWork& w = View(g);
  int32_t x = X(g, f);
  if (x > AddW(w.edgeRight, kLeaveMargin) || x < SubW(w.edgeLeft, kLeaveMargin)) {
    return Leave(g, controller, f);
  }
  GuestAddr t = AimAtNearest(g, controller, f);
  if (!t) return 1;
  if (Action(g, f) == kWalkAction && AbsW(SubW(Z(g, f), Z(g, t))) < kNearZ &&
      AbsW(SubW(X(g, f), X(g, t))) < kNearX) {
    // Turned away from the target it passes.
    g.ref<Fighter>(f).object.body.facing = X(g, t) < X(g, f) ? 0 : 1;
  }
  return 1;
}

uint32_t ControllerKind08::WaitForTarget(Guest g, GuestAddr controller) {
  GuestAddr f = Own(g, controller);
  if (!f) return 1;
  const PlayWork& w = View(g);
  if (X(g, f) < SubW(w.edgeLeft, kLeaveMargin)) return Leave(g, controller, f);
  GuestAddr t = AimAtNearest(g, controller, f);
  if (!t) return 1;
  bool out_of_reach =
      AbsW(SubW(X(g, f), X(g, t))) >= kReachX || AbsW(SubW(Z(g, f), Z(g, t))) >= kNearZ;
  if (out_of_reach && Action(g, f) == kWaitAction &&
      Whole(View(g).scrollRight) != Whole(View(g).edgeRight)) {
    return 1;
  }
  // The jump out at the target.
  g.ref<Fighter>(f).object.body.facing = X(g, t) < X(g, f) ? 1 : 0;
  RequestAction(g, f, kJumpAction);
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  a.command = kJumpCommand;
  a.bytes249[0] = 0;
  a.areaExempt = 0;
  HandleRelease(g, AddrOf(controller, &FighterController::target), FindNearestOpponent(g, f));
  FighterController& c = g.ref<FighterController>(controller);
  c.parameter = kStateEngaged;
  c.viewTargetTimer = kJumpWork;
  const BodyRecord& b = g.ref<Fighter>(f).object.body;
  SpawnEffectB09At(g, b.position[0], SubW(b.position[1], kBurstHeight), b.position[2]);
  return 1;
}

void ControllerKind08::EngageA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kEngage, false);
}

void ControllerKind08::EngageB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kEngage, true);
}

}  // namespace qf
