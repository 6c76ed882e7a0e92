/*
 * Builds the fighter and its controller, keeps the fighter's eight input-sequence members, and
 * runs its leap and long-range specials. One row table, kKind27Members, drives the construction,
 * kind bytes and reset of the members, so the three stay in agreement. An event code arms a
 * member, and ReleaseSpecialMove later finds it open, starts the move and resets it. LeapStep runs
 * once a tick and shares the action timer, step counter and byte242 with the helpers and action
 * starts.
 */
#include "quillfang_pch.h"

#include "fighters/kind27/fighter_kind27.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

using K = FighterKind27;

GuestAddr MemberAddress(GuestAddr fighter, size_t i) {
  return fighter + Kind27Member(i);
}

// Action 218's follow-up window: frames 1 and 2, and frame 0 after its first tick.
bool FollowUpWindowOpen(Guest g, GuestAddr f) {
  int32_t frame = CurrentAnimationFrame(g, f);
  if (frame == 1 || frame == 2) return true;
  return frame == 0 && !SlotByte(g, f, kind_slot::kIsNewFrame);
}

// One tick of the leap: gravity while falling, no braking below 1.0, the move and the landing.
void LeapMove(Guest g, GuestAddr f) {
  // Height grows downward, so a positive vertical speed means falling. The leap's start row sets
  // 0.25 for the rise, and this halves it for the fall.
  constexpr int32_t kFallGravity = Fixed16(0.125);
  constexpr int32_t kBrakeFloor = Fixed16(1);
  Fighter& v = g.ref<Fighter>(f);
  BodyRecord& b = v.object.body;
  if (b.velocity[1] > 0) b.acceleration[1] = kFallGravity;
  int32_t vx = b.velocity[0];
  // |vx| as the guest forms it: wrapping, so that the most negative speed stays negative.
  int32_t speed = vx < 0 ? int32_t(0u - uint32_t(vx)) : vx;
  // Tested on the speed before this tick's braking: at exactly 1.0 a brake of -0.0625 still
  // applies, leaving 0.9375, and the next tick clears it.
  if (speed < kBrakeFloor) b.acceleration[0] = 0;
  MoveForward(g, f, vx);
  // Vertical speed changes before the height does, but the forward move above used the old speed:
  // from -4 with 0.25, the first step rises 3.75.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  if (b.position[1] >= int32_t(b.familyWord.get()) && SlotByte(g, f, kind_slot::kCheckLanding)) {
    Slot(g, f, kind_slot::kLand);
    Slot(g, f, kind_slot::kAfterLand);
    // LeapStep moves the fighter only while this byte is 0, so the count also ends the flight.
    v.object.actor.byte242 = uint8_t(v.object.actor.byte242 + 1);
  }
}

}  // namespace

GuestAddr FighterKind27::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind27));
  // Has to follow the clearing, which would wipe the base's fields, and precede the store of this
  // class's own table.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructKindMembers(g, fighter, kKind27Members);
  return fighter;
}

void FighterKind27::ArmSequenceForEvent(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind27Arming, code, value);
}

void FighterKind27::InitSequenceKinds(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetKindMemberKinds(g, fighter, kKind27Members);
}

void FighterKind27::ResetSequences(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  ResetKindMemberRows(g, fighter, kKind27Members);
}

uint32_t FighterKind27::ChooseByOption(Guest g, GuestAddr fighter) {
  return Slot(g, fighter, GameRuleFlagActive(g) ? kSlotRuled : kSlotUnruled);
}

uint32_t FighterKind27::LeapStep(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  if (action == kLeapAction) {
    // A press is only noted in the action timer here, and the follow-up waits for its tick.
    // StartMove218 clears the timer, so an old press does not carry over.
    if (FollowUpWindowOpen(g, fighter) && GateOpen(g, fighter, kFollowUpGate) &&
        (g.ref<Fighter>(fighter).input.pad.pressed & kFollowUpButton) != 0) {
      g.ref<Fighter>(fighter).object.body.actionTimer = 1;
    }
    // Restarts the count at frame 2, so kFollowUpTick is measured from there. The test below wants
    // exactly 4, so a press first noted at a count of 5 comes too late.
    if (FirstTickOf(g, fighter, 2)) ClearStepCounter(g, fighter);
    const Fighter& v = g.ref<Fighter>(fighter);
    if (v.object.body.actionTimer == 1 && CurrentAnimationFrame(g, fighter) == 2 &&
        v.stepCounter.count == kFollowUpTick) {
      BeginAction(g, fighter);
      StartActionSlot(g, fighter, kFollowUpAction);
    }
  }
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0) {
    // The action is asked again: the follow-up may have started this tick.
    int32_t now = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    if ((now == kLeapAction && CurrentAnimationFrame(g, fighter) > 0) || now == kFollowUpAction) {
      LeapMove(g, fighter);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind27::ReleaseSpecialMove(Guest g, GuestAddr fighter) {
  SequenceTimer& a = g.ref<FighterKind27>(fighter).members[6];
  if (GateOpen(g, fighter, kGateLongRangeA) && a.output.count > 0) {
    Slot(g, fighter, kSlotStartLongRangeA);
    // Closes the member, whose count would otherwise still be above 0 at the next call and start
    // the special again.
    SequenceTimerReset(g, MemberAddress(fighter, 6));
    return 1;
  }
  SequenceTimer& b = g.ref<FighterKind27>(fighter).members[7];
  if (GateOpen(g, fighter, kGateLongRangeB) && b.output.count > 0) {
    Slot(g, fighter, kSlotStartLongRangeB);
    // Must be read before the reset below, and is set after the start slot has run.
    g.ref<Fighter>(fighter).object.body.facing = b.outputSide;
    SequenceTimerReset(g, MemberAddress(fighter, 7));
    return 1;
  }
  return 0;
}

GuestAddr ControllerKind18::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
