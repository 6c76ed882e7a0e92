/*
 * Steps a computer-played fighter through a state machine kept in the controller's `parameter`.
 * StepState resolves the fighter's handle, opens the fight or the walk, and later runs the state's
 * helper once per call. The helpers steer mostly by writing the fighter's held and pressed input
 * words and by requesting input sequences. A walker that loses gauge A turns to fleeing, and
 * leaving the view retires the fighter before the controller is dropped. Fight and Flee share
 * viewTargetTimer with different meanings, so Open must clear it first.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind40/fighter_kind40.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;
using C = ControllerKind25;

// The test against this is strict: at z 99.5 a fighter is in the lane at 96, at z 100 it is
// steered back.
constexpr int32_t kLaneHalfWidth = Fixed16(4);
constexpr int32_t kLanes[] = {0, Fixed16(96), Fixed16(192)};
// Counted in SteerToLane calls. HoldLane refills it while the flag is up, so steering resumes on
// the 61st call after the flag clears.
constexpr int16_t kLanePauseFrames = 60;
constexpr int32_t kLeaveMargin = Fixed16(128);
constexpr int32_t kReachX = Fixed16(64);
constexpr int32_t kReachZ = Fixed16(6);
constexpr int32_t kFleeX = Fixed16(160);
constexpr int32_t kFleeZ = Fixed16(16);
constexpr int32_t kRepickBase = 256;
constexpr int32_t kRepickSpread = 1023;
constexpr int32_t kOpeningAction = 16;
constexpr uint8_t kOpeningCommand = 1;
constexpr uint32_t kSequenceRight = 2;  // slot 120's code toward +x
constexpr uint32_t kSequenceLeft = 3;
constexpr uint32_t kButtonWeak = 0x100;
constexpr uint32_t kButtonStrong = 0x200;
// The game state's fighter slots a walker's leave awards.
constexpr uint32_t kAwardSlots[] = {1, 2};

// The fighter's lane bit held when its flags byte carries it (the steering paused), else the
// steering.
void HoldLane(Guest g, GuestAddr controller, GuestAddr own, uint32_t bit) {
  Fighter& f = g.ref<Fighter>(own);
  // The same bit value is tested in the action flags and set in the input word, so a depth move
  // under way keeps its direction held.
  if ((f.object.actor.actionFlags & bit) != 0) {
    f.input.pad.held = f.input.pad.held | bit;
    g.ref<ControllerKind25>(controller).lanePause = kLanePauseFrames;
  } else {
    ControllerKind25::SteerToLane(g, controller);
  }
}

// The sequence request (slot 120) with `code`, the fighter's facing as its value byte.
void RequestSequence(Guest g, GuestAddr own, uint32_t code) {
  uint32_t facing = g.ref<Fighter>(own).object.body.facing;
  rex::CallVirtual<void>(g, own, kind_slot::kRequestInputSequence, code, facing);
}

// The fighter retired (state 48, its finished byte).
void Retire(Guest g, GuestAddr controller, GuestAddr own) {
  // Only the first half of leaving: the next StepState that still finds the fighter moves on to
  // the finished state and sets `dropped`.
  g.ref<FighterController>(controller).parameter = C::kStateRetired;
  g.ref<Fighter>(own).object.finished = 1;
}

// A walker's leave: retired, and +1 to the carried counters of the fighters of slots 1 and 2.
void RetireWalker(Guest g, GuestAddr controller, GuestAddr own) {
  Retire(g, controller, own);
  for (uint32_t slot : kAwardSlots) {
    GuestAddr other = HandleGet(g, GameStateSlotHandle(slot));
    // An empty slot is skipped, and the other one still gets its point.
    if (!other) continue;
    auto& counter = g.ref<GameObject>(other).actor.carriedCounter;
    counter = uint16_t(counter + 1);
  }
}

// The opening of states 0 and 1: the work word cleared, action 16 through slot 9, command 1.
void Open(Guest g, GuestAddr controller, GuestAddr own) {
  // Zero makes Fight pick an opponent on its first step and makes a walker's later flight start
  // toward +x.
  g.ref<FighterController>(controller).viewTargetTimer = 0;
  ResetForAction(g, own, true);
  StartActionSlot(g, own, kOpeningAction);
  g.ref<Fighter>(own).object.actor.command = kOpeningCommand;
}

// State 16: the random opponent re-picked when its countdown runs out, the class's slot 2 while it
// is held, and a button at the nearest opponent within reach.
void Fight(Guest g, GuestAddr controller, GuestAddr own) {
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr picked = AddrOf(controller, &FighterController::target);
  // A value of 256 is counted down over 256 steps, and the step after that picks again.
  if (c.viewTargetTimer <= 0) {
    HandleRelease(g, picked, PickRandomOpponentInView(g, own));
    c.viewTargetTimer = kRepickBase + RandomBelow(g, kRepickSpread);
  } else {
    c.viewTargetTimer = c.viewTargetTimer - 1;
  }
  // Runs on every step while the pick resolves, whether or not the fighter goes on to attack
  // below.
  if (HandleGet(g, picked)) rex::CallVirtual<uint32_t>(g, controller, C::kSlotWithViewTarget);
  GuestAddr third = AddrOf(controller, &FighterController::third);
  // The handle is refilled before it is read, so the target is this step's nearest opponent and
  // not the one from the step before.
  HandleRelease(g, third, FindNearestOpponent(g, own));
  GuestAddr target = HandleGet(g, third);
  if (!target) return;
  const BodyRecord& b = g.ref<Fighter>(own).object.body;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  // x must differ by less than 64.0, while a depth difference of exactly 6.0 still counts. The
  // difficulty roll stands last, so it is made only for a target within reach.
  if (AbsW(SubW(b.position[0], t.position[0])) >= kReachX ||
      AbsW(SubW(b.position[2], t.position[2])) > kReachZ ||
      FighterController::RollDifficultyChance(g, controller) == 0) {
    return;
  }
  uint32_t choice = rex::CallVirtual<uint32_t>(g, controller, C::kSlotButtonChoice);
  uint32_t strong = rex::CallVirtual<uint32_t>(g, controller, C::kSlotStrongButton);
  uint32_t button;
  // When both answers are nonzero, a draw between two values picks the button. With choice nonzero
  // and strong zero, the strong slot is asked a second time and that answer decides. With choice
  // zero, the first strong answer stands.
  if (choice != 0 && strong != 0) {
    button = RandomBelow(g, 2) == 0 ? kButtonStrong : kButtonWeak;
  } else {
    if (choice != 0) strong = rex::CallVirtual<uint32_t>(g, controller, C::kSlotStrongButton);
    button = strong != 0 ? kButtonStrong : kButtonWeak;
  }
  // Replaces the pressed word, so the chosen button is the only one in it.
  g.ref<Fighter>(own).input.pad.pressed = button;
  FighterController::TurnTowardTarget(g, controller, target);
}

// State 34: the flight side from the nearest opponent close by in depth, the sequence and lane of
// that side, and the leave past either edge (the contact awarded the class's slot 11).
void Flee(Guest g, GuestAddr controller, GuestAddr own) {
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr third = AddrOf(controller, &FighterController::third);
  HandleRelease(g, third, FindNearestOpponent(g, own));
  GuestAddr target = HandleGet(g, third);
  const BodyRecord& b = g.ref<Fighter>(own).object.body;
  if (target) {
    const BodyRecord& t = g.ref<Fighter>(target).object.body;
    int32_t dx = SubW(b.position[0], t.position[0]);
    bool close_z = AbsW(SubW(b.position[2], t.position[2])) < kFleeZ;
    // Here the timer is the flight side: 0 toward +x, 1 toward -x. With the fighter at x 100 and
    // the opponent at 200, dx is -100 and the side becomes 1. It returns to 0 only when an
    // opponent stands close on the other side. With no opponent, one too far off or dx 0, the side
    // is kept, so the fighter does not waver.
    if (c.viewTargetTimer == 0) {
      if (-kFleeX < dx && dx < 0 && close_z) c.viewTargetTimer = 1;
    } else if (0 < dx && dx < kFleeX && close_z) {
      c.viewTargetTimer = 0;
    }
  }
  if (c.viewTargetTimer == 0) {
    RequestSequence(g, own, kSequenceRight);
    HoldLane(g, controller, own, FighterKind40::kFar);
  } else {
    RequestSequence(g, own, kSequenceLeft);
    HoldLane(g, controller, own, FighterKind40::kNear);
  }
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  int32_t x = g.ref<Fighter>(own).object.body.position[0];
  // Positions exactly on either margin still count as inside.
  if (x <= AddW(w.edgeRight, kLeaveMargin) && x >= SubW(w.edgeLeft, kLeaveMargin)) return;
  Retire(g, controller, own);
  GuestAddr contact = HandleGet(g, AddrOf(AddrOf(own, &GameObject::actor), &ActorRecord::handles) +
                                       ActorRecord::kContactPartner * sizeof(Handle));
  // Retirement has already happened, so a missing contact only means that no award is asked for or
  // paid.
  if (!contact) return;
  uint32_t award = rex::CallVirtual<uint32_t>(g, controller, C::kSlotLeaveAward);
  auto& counter = g.ref<GameObject>(contact).actor.carriedCounter;
  counter = uint16_t(counter + award);
}

}  // namespace

GuestAddr ControllerKind25::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.ref<ControllerKind25>(controller).lanePause = 0;
  // Stored after the base constructor has run, so this class's table is the one that stays.
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind25::SteerToLane(Guest g, GuestAddr controller) {
  ControllerKind25& c = g.ref<ControllerKind25>(controller);
  // The pause is counted down before the fighter is looked up, so it runs out even while the
  // handle is empty.
  if (c.lanePause > 0) {
    c.lanePause = int16_t(c.lanePause - 1);
    return;
  }
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return;
  int32_t z = g.ref<Fighter>(own).object.body.position[2];
  for (int32_t lane : kLanes) {
    if (AbsW(SubW(z, lane)) < kLaneHalfWidth) return;
  }
  // Picks the direction of the nearest lane, with the borders halfway at 48 and 144. From z 40 it
  // goes near to 0, from 60 far to 96, from 120 near to 96 and from 150 far to 192. A z of exactly
  // 48 goes far.
  uint32_t bit;
  if (z < 0) {
    bit = FighterKind40::kFar;
  } else if (z > Fixed16(192)) {
    bit = FighterKind40::kNear;
  } else if (z < Fixed16(48)) {
    bit = FighterKind40::kNear;
  } else if (z < Fixed16(96)) {
    bit = FighterKind40::kFar;
  } else if (z < Fixed16(144)) {
    bit = FighterKind40::kNear;
  } else {
    bit = FighterKind40::kFar;
  }
  auto& held = g.ref<Fighter>(own).input.pad.held;
  // Added to the word, so the left or right bit set by the walk survives.
  held = held | bit;
}

uint32_t ControllerKind25::StepState(Guest g, GuestAddr controller) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  if (!own) return 1;
  FighterController& c = g.ref<FighterController>(controller);
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  Fighter& f = g.ref<Fighter>(own);
  int32_t x = f.object.body.position[0];
  // Compared before the state runs; any loss from the maximum counts.
  bool hurt = f.object.actor.gaugeA < f.object.actor.gaugeAMax;
  switch (c.parameter) {
    case kStateStand:
      Open(g, controller, own);
      c.parameter = kStateFight;
      break;
    case kStateWalk:
      Open(g, controller, own);
      g.ref<Fighter>(own).object.actor.areaExempt = 1;
      // A walker crosses the view: left of the centre it goes right, and from the centre or beyond
      // it goes left.
      c.parameter = x < w.centreX ? kStateWalkRight : kStateWalkLeft;
      break;
    case kStateFight:
      Fight(g, controller, own);
      break;
    case kStateWalkRight:
      // Assigned rather than added, which drops the last step's depth bit before HoldLane chooses
      // a new one.
      f.input.pad.held = FighterKind40::kRight;
      // Tested ahead of the hurt check, so a hurt walker already past the margin retires with the
      // award instead of fleeing.
      if (x > AddW(w.edgeRight, kLeaveMargin)) {
        RetireWalker(g, controller, own);
        break;
      }
      HoldLane(g, controller, own, FighterKind40::kFar);
      if (hurt) c.parameter = kStateFlee;
      break;
    case kStateWalkLeft:
      f.input.pad.held = FighterKind40::kLeft;
      if (x < SubW(w.edgeLeft, kLeaveMargin)) {
        RetireWalker(g, controller, own);
        break;
      }
      HoldLane(g, controller, own, FighterKind40::kNear);
      if (hurt) c.parameter = kStateFlee;
      break;
    case kStateSequenceRight:
      RequestSequence(g, own, kSequenceRight);
      // The position is read again after the request, not taken from the x saved above. This exit
      // retires without the walker's award.
      if (g.ref<Fighter>(own).object.body.position[0] > AddW(w.edgeRight, kLeaveMargin)) {
        Retire(g, controller, own);
      }
      break;
    case kStateSequenceLeft:
      RequestSequence(g, own, kSequenceLeft);
      // Greater than the left edge less 128.0, as the state reads (not less than).
      if (g.ref<Fighter>(own).object.body.position[0] > SubW(w.edgeLeft, kLeaveMargin)) {
        Retire(g, controller, own);
      }
      break;
    case kStateFlee:
      Flee(g, controller, own);
      break;
    case kStateRetired:
      // Both this state and the next set `dropped`, so it is set again on each later step.
      c.parameter = kStateFinished;
      c.dropped = 1;
      break;
    case kStateFinished:
      c.dropped = 1;
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
