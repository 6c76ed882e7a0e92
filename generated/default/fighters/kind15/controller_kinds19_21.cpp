/*
 * Runs the state handlers and the button choices of three controllers built on `ControllerKind08`.
 * A handler fetches its fighter through a handle, requests actions of it and moves the controller
 * on by writing `parameter`, which the family's state step reads on its next call to pick a slot.
 * The thinks hold no logic of their own: each passes a constant row table to a shared runner, with
 * a column number or a twin flag choosing the buttons. Rows are tried in order, so narrow distance
 * bands must stand before wide ones.
 */
#include "quillfang_pch.h"

#include "fighters/kind15/controller_kinds19_21.h"

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/opponent_search.h"

namespace qf {

namespace {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

// Twice the 128.0 of the kind-8 handlers, so these fighters get further out of view before they
// are finished.
constexpr int32_t kLeaveMargin = Fixed16(256);
constexpr int32_t kNearX = Fixed16(160);
constexpr int32_t kNearZ = Fixed16(48);
// The walker's turn uses a tighter x range than the 160.0 that triggers the jump; both share
// `kNearZ`.
constexpr int32_t kPassX = Fixed16(128);
constexpr int32_t kWaitAction = 64;
constexpr int32_t kJumpAction = 3;
constexpr uint8_t kJumpCommand = 2;
constexpr int32_t kBurstHeight = Fixed16(72);
constexpr int32_t kWalkInAction = 16;
constexpr int32_t kWalkAction = 65;
constexpr uint8_t kWalkCommand = 1;
constexpr int32_t kWalkSpeed = Fixed16(3);
constexpr uint8_t kStartCommand = 2;
constexpr int16_t kStartMode = 16;

// The leave: the mode 48 and the fighter finished.
uint32_t Leave(Guest g, GuestAddr controller, GuestAddr own) {
  // The state step has no slot for mode 48 and passes it to the shared step instead. Unlike kind
  // 8's leave, this one raises no carried counters.
  g.ref<FighterController>(controller).parameter = FighterKind20Controller::kModeLeaving;
  g.ref<Fighter>(own).object.finished = 1;
  return 1;
}

// --- The thinks ------------------------------------------------------------------------------

using T = ThinkTest;
using R = ThinkRow;
using namespace think;

constexpr uint32_t kDown = Fighter::kInputDown;  // 0x02
constexpr uint32_t kAct = Fighter::kInputAct;    // 0x01
static_assert(kDown == 0x02 && kAct == 0x01);

// Kinds 20 and 21: the columns are kind 20's think, kind 21's A, kind 21's B.
constexpr int kColumnKind20 = 0;
// The column picks one word of each `Move3` triple: {0x400, 0x200, 0x400} gives 0x200 here and
// 0x400 in the other two columns.
constexpr int kColumnKind21A = 1;
constexpr int kColumnKind21B = 2;

// Both on the ground, r = 0; past 80.0 the air steps.
constexpr ThinkRow kDuelDrawZero[] = {
    Move3({DxBelow(32)}, kDown, false, {0x100, 0x100, 0x100}),
    Move3({DxBelow(48)}, kDown, true, {0x200, 0x100, 0x200}),
    Move3({DxBelow(64)}, kDown, false, {0x200, 0x200, 0x200}),
    Move3({DxBelow(80)}, kDown, true, {0x400, 0x200, 0x400}),
};
// Both on the ground, r = 1; kind 20 may try its special past 80.0.
constexpr ThinkRow kDuelDrawOne[] = {
    Move3({DxBelow(32)}, 0, false, {0x100, 0x100, 0x100}),
    Move3({DxBelow(48)}, 0, false, {0x400, 0x200, 0x400}),
    Move3({DxBelow(64)}, 0, true, {0x200, 0x100, 0x200}),
    Move3({DxBelow(80)}, 0, true, {0x200, 0x200, 0x200}),
    Arm({Is(T::kColumn, kColumnKind20), Gate(0), DxBelow(128), OneIn(16)}, 100),
};
// clang-format off
constexpr ThinkRow kDuelGround[] = {
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = kAct, .toward = true},
    Coin(kDuelDrawOne, kDuelDrawZero),
};
// clang-format on
constexpr ThinkRow kDuelTargetInAir[] = {
    Move3({DxBelow(32), DyBelow(96)}, kDown, true, {0x200, 0x100, 0x200}),
    Move3({DxBelow(64), DyBelow(128)}, 0, false, {0x400, 0x200, 0x400}),
    Move3({DxBelow(96), DyAbove(96)}, kDown, false, {0x200, 0x200, 0x200}),
};
// The only duel rows where column 2 parts from column 0: kind 21's B presses 0x200 and 0x400 where
// the others press 0x100 and 0x200.
constexpr ThinkRow kDuelOwnAbove[] = {
    Move3({DxBelow(48), DyBelow(80)}, kDown, false, {0x100, 0x100, 0x200}),
    Move3({DxBelow(96), DyBelow(96)}, kDown, false, {0x200, 0x200, 0x400}),
};
// At 40.0 in x and 90.0 in y the first row fails on height and the second one presses.
constexpr ThinkRow kDuelOwnBelowInAir[] = {
    Move3({DxBelow(48), DyBelow(80)}, 0, false, {0x100, 0x100, 0x100}),
    Move3({DxBelow(96), DyBelow(96)}, 0, false, {0x400, 0x200, 0x400}),
};
// The depth test has to stay first, as it ends the think before any press. A block whose rows all
// miss lets the next ones be tried: two standing fighters 90.0 apart can, after a draw of 0, still
// reach the own-above block, which never asks who is standing.
constexpr ThinkRow kDuel[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kDuelGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kDuelTargetInAir),
    Block({Is(T::kTargetBelow)}, kDuelOwnAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kDuelOwnBelowInAir),
};

// Kind 19: the twins A and B.
using C19 = FighterKind19Controller;
// No row gives a second word, so both twins press the same. A target 70.0 away misses the first
// band and gets 0x200 without down.
constexpr ThinkRow kLongDrawZero[] = {
    Move({DxBelow(64)}, kDown, false, 0x100), Move({DxBelow(80)}, 0, false, 0x200),
    Move({DxBelow(96)}, kDown, true, 0x100),  Move({DxBelow(128)}, kDown, false, 0x200),
    Move({DxBelow(160)}, kDown, true, 0x200),
};
// clang-format off
constexpr ThinkRow kLongDrawOne[] = {
    Arm({Gate(2), DxBelow(80), OneIn(8), Mode(C19::kModeLongRange)}, 104),
    Move({DxBelow(64)}, 0, false, 0x100),
    Move({DxBelow(128)}, 0, true, 0x100),
    Move({DxBelow(160)}, 0, true, 0x200, 0x400),
    {.when = {Gate(0), DxBelow(512), OneInOrMode(255, C19::kModeLongRange), Gauge(32, C19::kRatioA)}, .outcome = R::kSpecialByDraw, .code = 101,
     .codeElse = 100},
};
// clang-format on
// clang-format off
constexpr ThinkRow kLongGround[] = {
    {.when = {DxAbove(160), DxBelow(192), OneIn(15)}, .outcome = R::kHeld, .word = kAct, .toward = true},
    Coin(kLongDrawOne, kLongDrawZero),
};
// clang-format on
constexpr ThinkRow kLongTargetInAir[] = {
    Arm({Gate(2), DxBelow(64), DyBelow(128)}, 104),
    Move({DxBelow(128), DyBelow(128)}, kDown, false, 0x200),
    Arm({Gate(1), DxBelow(128), DyAbove(96)}, 102),
};
// The twins part in the second row: at 100.0 in x and 70.0 in y, A presses 0x200 and B 0x400.
constexpr ThinkRow kLongOwnAbove[] = {
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(128), DyBelow(80)}, kDown, false, 0x200, 0x400),
};
// The height limit widens with the second row, so a target 90.0 away in y still gets a press here,
// but none in the own-above rows.
constexpr ThinkRow kLongOwnBelowInAir[] = {
    Move({DxBelow(64), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(128), DyBelow(96)}, 0, false, 0x200),
};
// clang-format off
constexpr ThinkRow kLong[] = {
    // The long-range special comes before the depth test, without a turn.
    {.when = {Gate(3), DxAbove(192), Gauge(-1, C19::kRatioB), Mode(C19::kModeLongRange), OneIn(8)}, .outcome = R::kRequest, .code = 105},
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kLongGround),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kLongTargetInAir),
    Block({Is(T::kTargetBelow)}, kLongOwnAbove),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kLongOwnBelowInAir),
};
// clang-format on

}  // namespace

// The shared body of kind 21's two starts, which differ only in the row's action and stop flag.
uint32_t RunControllerStart(Guest g, GuestAddr controller, const ControllerStartRow& row) {
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  // Returning before any write keeps the opening mode, so the next state step calls the start
  // again.
  if (!own) return 1;
  c.viewTargetTimer = 0;
  ResetForAction(g, own, true);
  Slot(g, own, kind_slot::kRequestAction, uint32_t(row.action));
  Fighter& f = g.ref<Fighter>(own);
  f.object.actor.command = kStartCommand;
  // Done after the request, so x and y speeds it may have left are overwritten; z is not touched.
  if (row.stop) {
    f.object.body.velocity[0] = 0;
    f.object.body.velocity[1] = 0;
  }
  // Mode 16 leads to the walking slot, which for kind 21 is kind 8's `WalkAcross`. That turns
  // action 16 into the walk but has no such step for action 12.
  c.parameter = kStartMode;
  return 1;
}

// Fills kind 20's waiting slot, so it is called again in mode 18 until the fighter jumps or
// leaves.
uint32_t FighterKind20Controller::EngageNearest(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return 1;
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  // Only the left edge is tested here.
  if (g.ref<Fighter>(own).object.body.position[0] < SubW(w.edgeLeft, kLeaveMargin)) {
    return Leave(g, controller, own);
  }
  GuestAddr third = AddrOf(controller, &FighterController::third);
  HandleRelease(g, third, FindNearestOpponent(g, own));
  GuestAddr target = HandleGet(g, third);
  if (!target) return 1;
  // These are references, not copies: the burst at the end uses the position as it stands after
  // the action request.
  const BodyRecord& b = g.ref<Fighter>(own).object.body;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  // Both limits are exclusive: 159.0 in x and 47.0 in z is near, 160.0 in x is not.
  bool near = AbsW(SubW(b.position[0], t.position[0])) < kNearX &&
              AbsW(SubW(b.position[2], t.position[2])) < kNearZ;
  // Distance holds the fighter back only during action 64. In any other action it jumps even at a
  // target 300.0 away.
  if (!near && int32_t(Slot(g, own, kind_slot::kCurrentAction)) == kWaitAction) return 1;
  // Facing is 1 toward a target at smaller x, and 0 when the x positions are equal.
  g.ref<Fighter>(own).object.body.facing = b.position[0] > t.position[0] ? 1 : 0;
  ResetForAction(g, own, true);
  Slot(g, own, kind_slot::kRequestAction, uint32_t(kJumpAction));
  Fighter& f = g.ref<Fighter>(own);
  f.object.actor.command = kJumpCommand;
  f.object.actor.bytes249[0] = 0;
  // Mode 17 hands the following steps to the engaged slot, where `Think` takes over.
  g.ref<FighterController>(controller).parameter = kModeJumped;
  SpawnEffectB09At(g, b.position[0], SubW(b.position[1], kBurstHeight), b.position[2]);
  return 1;
}

// Fills kind 20's walking slot, so it runs on each step in mode 16, and in mode 19 while gauge A
// is at least half its maximum.
uint32_t FighterKind20Controller::TrackAction65(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return 1;
  // Skipped once the walk is under way, so the speed is set when the walk starts and not on every
  // call.
  if (int32_t(Slot(g, own, kind_slot::kCurrentAction)) == kWalkInAction) {
    ResetForAction(g, own, true);
    Slot(g, own, kind_slot::kRequestAction, uint32_t(kWalkAction));
    Fighter& f = g.ref<Fighter>(own);
    f.object.actor.command = kWalkCommand;
    f.object.actor.areaExempt = 1;
    f.object.body.velocity[0] = kWalkSpeed;
  }
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  const BodyRecord& b = g.ref<Fighter>(own).object.body;
  // With the right edge at 640.0 the walker stays at 896.0 and leaves only beyond it.
  if (b.position[0] > AddW(w.edgeRight, kLeaveMargin) ||
      b.position[0] < SubW(w.edgeLeft, kLeaveMargin)) {
    return Leave(g, controller, own);
  }
  GuestAddr third = AddrOf(controller, &FighterController::third);
  HandleRelease(g, third, FindNearestOpponent(g, own));
  GuestAddr target = HandleGet(g, third);
  // The action is read again because the request above may have changed it, so a walk started in
  // this call can already turn.
  if (!target || int32_t(Slot(g, own, kind_slot::kCurrentAction)) != kWalkAction) return 1;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  if (AbsW(SubW(b.position[2], t.position[2])) < kNearZ &&
      AbsW(SubW(b.position[0], t.position[0])) < kPassX) {
    // Turned away from the target it passes.
    g.ref<Fighter>(own).object.body.facing = b.position[0] > t.position[0] ? 0 : 1;
  }
  return 1;
}

// Kind 20's table puts this one think in both the engaged and the hurt slot, so its buttons stay
// the same in either state.
void FighterKind20Controller::Think(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kDuel, kColumnKind20);
}

// Runs in the engaged slot; the row limited to column 0 never matches here.
void FighterKind21Controller::ThinkA(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kDuel, kColumnKind21A);
}

// Runs in the hurt slot, after `ThinkA` in the engaged one, from the same rows.
void FighterKind21Controller::ThinkB(Guest g, GuestAddr controller) {
  RunThinkColumn(g, controller, kDuel, kColumnKind21B);
}

// False selects the first word of each row, true the twin word where a row has one.
void FighterKind19Controller::ThinkA(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kLong, false);
}

// Only the rows that give 0x400 as a second word make this differ from `ThinkA`.
void FighterKind19Controller::ThinkB(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kLong, true);
}

}  // namespace qf
