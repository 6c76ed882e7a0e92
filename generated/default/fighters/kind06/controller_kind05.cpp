/*
 * Steers a computer-run fighter through a small state script held in the controller's parameter.
 * RunStateHandlers repeats the script slot, and StepScript picks the work for the current state:
 * an opening action, ordinary decisions, or attendance on a source object. In the attending states
 * the source is copied into the target handle before the follow slot runs, and the mimic slot runs
 * after it only while no stage event is on. ThinkMelee takes its choices from the row tables,
 * while ThinkFollow and ThinkMimic write the fighter's pad directly. Objects are reached through
 * handles that can resolve to zero, so each routine looks them up afresh.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "fighters/kind_shapes/think_rows.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using rex::ppc::AbsW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;
using namespace think;
using T = ThinkTest;
using R = ThinkRow;
using C = ControllerKind05;

constexpr uint32_t kDown = Fighter::kInputDown;

// Both on the ground: the coin's two ways; past 80.0 heads may ask for the charge.
constexpr ThinkRow kMeleeHeads[] = {
    Move({DxBelow(32)}, 0, false, 0x100),         Move({DxBelow(48)}, 0, false, 0x200),
    Move({DxBelow(64)}, 0, true, 0x100),          Move({DxBelow(80)}, 0, true, 0x400),
    Arm({Gate(0), DxBelow(128), OneIn(64)}, 100),
};
// Same four distance limits as the heads table, but with down held. There is no arming row, so a
// gap of 100 matches nothing here while it can still pass the last row of the heads.
constexpr ThinkRow kMeleeTails[] = {
    Move({DxBelow(32)}, kDown, false, 0x100),
    Move({DxBelow(48)}, kDown, true, 0x100),
    Move({DxBelow(64)}, kDown, false, 0x200),
    Move({DxBelow(80)}, kDown, true, 0x400),
};
// clang-format off
constexpr ThinkRow kMeleeGround[] = {
    // A hop toward the target, without the turn.
    {.when = {DxAbove(128), DxBelow(160), OneIn(15)}, .outcome = R::kHeld, .word = Fighter::kInputAct, .toward = true},
    Coin(kMeleeHeads, kMeleeTails),
};
// clang-format on
// From the ground at a target in the air.
constexpr ThinkRow kMeleeTargetInAir[] = {
    Move({DxBelow(32), DyBelow(96)}, kDown, true, 0x100),
    Move({DxBelow(64), DyBelow(128)}, 0, false, 0x200),
    Move({DxBelow(96), DyAbove(96)}, kDown, false, 0x200),
};
// The own fighter higher than the target.
constexpr ThinkRow kMeleeTargetBelow[] = {
    Move({DxBelow(48), DyBelow(80)}, kDown, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, kDown, false, 0x200),
};
// Both in the air, the target higher.
constexpr ThinkRow kMeleeTargetAbove[] = {
    Move({DxBelow(48), DyBelow(80)}, 0, false, 0x100),
    Move({DxBelow(96), DyBelow(96)}, 0, false, 0x200),
};
// The depth test stands first, so a target more than 16 away in depth ends the thinking before a
// block is tried. An airborne fighter over a standing target is served only by the kTargetBelow
// block, since the others need a standing fighter or an airborne target.
constexpr ThinkRow kMeleeThink[] = {
    {.when = {DzAbove(16)}, .outcome = R::kEnd},
    Block({Is(T::kOwnStanding), Is(T::kTargetStanding)}, kMeleeGround, false),
    Block({Is(T::kOwnStanding), Is(T::kTargetAirborne)}, kMeleeTargetInAir, false),
    Block({Is(T::kTargetBelow)}, kMeleeTargetBelow, false),
    Block({Is(T::kOwnAirborne), Is(T::kTargetAirborne), Is(T::kTargetAbove)}, kMeleeTargetAbove,
          true),
};

GuestAddr Own(Guest g, GuestAddr c) {
  return HandleGet(g, AddrOf(c, &FighterController::fighter));
}
GuestAddr Followed(Guest g, GuestAddr c) {
  return HandleGet(g, AddrOf(c, &FighterController::target));
}
// The object being attended sits in the handle named fourth; FollowSource copies it to target,
// which is what ThinkFollow walks toward.
GuestAddr Source(Guest g, GuestAddr c) {
  return HandleGet(g, AddrOf(c, &FighterController::fourth));
}

// The source gone: the own fighter, while live, is marked for removal.
void RemoveIfSourceGone(Guest g, GuestAddr c) {
  // Marks the fighter without stopping the caller, so the rest of the following step still runs
  // and must cope with a zero source.
  if (Source(g, c)) return;
  if (GuestAddr f = Own(g, c)) g.ref<GameObject>(f).finished = 1;
}
// The source becomes the followed object; the follow slot runs while it is live.
void FollowSource(Guest g, GuestAddr c) {
  HandleRelease(g, AddrOf(c, &FighterController::target), Source(g, c));
  if (Followed(g, c)) rex::CallVirtual<void>(g, c, C::kSlotFollow);
}

}  // namespace

// The table is stored after the base constructor, so this class's slots are the ones in force
// whatever the base wrote there.
GuestAddr ControllerKind05::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

// Without a fighter the controller marks itself dropped and skips the script. StepScript returns 1
// on every path, so one script step is enough to end the repetition.
void ControllerKind05::RunStateHandlers(Guest g, GuestAddr controller) {
  if (!Own(g, controller)) {
    g.ref<FighterController>(controller).dropped = 1;
    return;
  }
  RepeatSlotUntilSet(g, controller, kSlotStepScript, "ControllerKind05's script step");
}

uint32_t ControllerKind05::StepScript(Guest g, GuestAddr controller) {
  constexpr int32_t kOpeningAction = 16;
  constexpr uint8_t kOpeningCommand = 2;
  bool event = GameStateView(g).stageEvent != 0;
  switch (uint16_t(g.ref<FighterController>(controller).parameter)) {
    case ControllerState::kFresh:
      // The state is left as it is during a stage event, so the opening waits for the first step
      // without one.
      if (event) return 1;
      if (GuestAddr f = Own(g, controller)) {
        BeginAction(g, f);
        StartActionSlot(g, f, kOpeningAction);
        BodyRecord& b = g.ref<Fighter>(f).object.body;
        // Command and velocity are written after the action has started, so these values stand
        // over anything the start stored. The x and y speeds are zeroed; z is not touched.
        g.ref<Fighter>(f).object.actor.command = kOpeningCommand;
        b.velocity[0] = 0;
        b.velocity[1] = 0;
      }
      StepControllerState(g, controller, kSlotDecide);
      return 1;
    case ControllerState::kRunning:
      if (!event) StepControllerState(g, controller, kSlotDecide);
      return 1;
    case kFollowing:
      RemoveIfSourceGone(g, controller);
      // An event only switches the state here; following resumes on the next step under
      // kEventFollowing, which never mimics. The way back likewise spends one step on the switch
      // alone.
      if (event) {
        g.ref<FighterController>(controller).parameter = int16_t(kEventFollowing);
        return 1;
      }
      FollowSource(g, controller);
      if (Source(g, controller)) rex::CallVirtual<void>(g, controller, kSlotMimic);
      return 1;
    case kEventFollowing:
      RemoveIfSourceGone(g, controller);
      if (event) {
        FollowSource(g, controller);
      } else {
        g.ref<FighterController>(controller).parameter = int16_t(kFollowing);
      }
      return 1;
    default:
      StepControllerState(g, controller, kSlotDecide);
      return 1;
  }
}

void ControllerKind05::ThinkMelee(Guest g, GuestAddr controller) {
  RunThinkRows(g, controller, kMeleeThink, false);
}

// Fills the pad to bring the fighter to the followed object, closing depth before width. With dx
// 100 and dz 30, the depth key is chosen one time in 64; otherwise the fighter walks sideways, and
// does not run because 100 is not past 128.
void ControllerKind05::ThinkFollow(Guest g, GuestAddr controller) {
  constexpr int32_t kNear = Fixed16(48);
  constexpr int32_t kDepthApart = Fixed16(24);
  constexpr int32_t kCloseInX = 800000;  // about 12.2
  constexpr uint32_t kDepthLimit = Fixed16(192);
  constexpr int32_t kFar = Fixed16(128);
  constexpr int32_t kSourceOpening = 1;
  constexpr int32_t kOwnIdle = 16;
  GuestAddr f = Own(g, controller);
  if (!f) return;
  GuestAddr x = Source(g, controller);
  // When the source is in action 1 and this fighter is still in 16, the action StepScript opens
  // with, it is put into action 1 too. The routine then goes on to the walk.
  if (x && int32_t(Slot(g, x, kind_slot::kCurrentAction)) == kSourceOpening &&
      int32_t(Slot(g, f, kind_slot::kCurrentAction)) == kOwnIdle) {
    ResetForAction(g, f, true);
    StartActionSlot(g, f, kSourceOpening);
    ActorRecord& a = g.ref<Fighter>(f).object.actor;
    a.command = 1;
    a.actionStarted = 0;
  }
  GuestAddr followed = Followed(g, controller);
  if (!followed) return;
  const BodyRecord& fb = g.ref<Fighter>(f).object.body;
  const BodyRecord& ab = GameObject::Body(g, followed);
  int32_t fx = fb.position[0], ax = ab.position[0];
  int32_t fz = fb.position[2], az = ab.position[2];
  int32_t dx = AbsW(SubW(fx, ax)), dz = AbsW(SubW(fz, az));
  // Both gaps must be under 48 to stop here, and the pad is then left untouched.
  if (dx < kNear && dz < kNear) return;
  Fighter& own = g.ref<Fighter>(f);
  // The random draw happens only when depth is over 24 and dx is not already small, so changing
  // the order of these tests changes how many random numbers are used.
  if (dz > kDepthApart && (dx < kCloseInX || RandomBelow(g, 64) == 0)) {
    // The unsigned compare also catches negative depths: an az of -1.0 becomes a huge number,
    // passes 192.0 and selects kInputDepthFar.
    bool far_side = fz <= az || uint32_t(az) > kDepthLimit;
    own.input.pad.held = far_side ? Fighter::kInputDepthFar : Fighter::kInputDepthNear;
    return;
  }
  if (fx == ax) return;
  // The walk toward it, and the run (special move 3 or 2) when far.
  bool left = fx > ax;
  own.input.pad.held = left ? Fighter::kInputLeft : Fighter::kInputRight;
  if (dx > kFar) {
    rex::CallVirtual<void>(g, f, kind_slot::kRequestInputSequence, left ? 3u : 2u,
                           uint32_t(own.object.body.facing));
  }
}

// Close to the source, the fighter repeats its pad; farther off, it looks for an opponent of its
// own. Nearness needs both x and z gaps under 48, and height is not considered.
void ControllerKind05::ThinkMimic(Guest g, GuestAddr controller) {
  constexpr int32_t kNear = Fixed16(48);
  constexpr uint32_t kSourceSpecial = 243;
  GuestAddr x = Source(g, controller);
  GuestAddr f = Own(g, controller);
  if (!x || !f) return;
  const BodyRecord& fb = g.ref<Fighter>(f).object.body;
  const BodyRecord& xb = g.ref<Fighter>(x).object.body;
  if (AbsW(SubW(fb.position[0], xb.position[0])) < kNear &&
      AbsW(SubW(fb.position[2], xb.position[2])) < kNear) {
    PadRecord& own = g.ref<Fighter>(f).input.pad;
    const PadRecord& src = g.ref<Fighter>(x).input.pad;
    own.pressed = src.pressed.get();
    own.held = src.held.get();
    // FighterKind06 maps code 100 to its callbackRecord, the record its TryFollowUps reads to
    // start the charge.
    if (SlotByte(g, x, kSourceSpecial)) {
      rex::CallVirtual<void>(g, f, kind_slot::kRequestInputSequence, 100u,
                             uint32_t(g.ref<Fighter>(f).object.body.facing));
    }
    int32_t action = int32_t(Slot(g, x, kind_slot::kCurrentAction));
    // Both ranges include their ends, so 47 to 51 keep the copied keys. This must come after the
    // copy; only held is cleared, and pressed still carries over.
    if ((action >= 40 && action <= 46) || (action >= 52 && action <= 54)) {
      g.ref<Fighter>(f).input.pad.held = 0;
    }
    return;
  }
  HandleRelease(g, AddrOf(controller, &FighterController::third), FindNearestOpponent(g, f));
  if (HandleGet(g, AddrOf(controller, &FighterController::third))) {
    rex::CallVirtual<void>(g, controller, kSlotNearestFound);
  }
}

}  // namespace qf
