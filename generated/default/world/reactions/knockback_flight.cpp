// The flight of a fighter that a hit knocked into the air (reaction actions 99 to 117): a fixed
// gravity, the hurt sound on frame 8, the follow-ups and the recovery that input allows, and the
// landing, where the action decides which method of the class takes over.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/actions/command_dispatch.h"
#include "world/collision/box_owner.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_values.h"
#include "world/motion/motion_steps.h"
#include "world/reactions/reaction_slots.h"
#include "world/reactions/reaction_starts.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

constexpr int32_t kSlowSpeed = Fixed16(1);           // below 1.0 the deceleration stops
constexpr int32_t kFlightGravity = Fixed16(0.1875);  // once the rise is slower than 1.0
constexpr int32_t kRecoveryJump = Fixed16(-6);
constexpr int32_t kRecoverySide = Fixed16(2);
constexpr int16_t kHurtSoundFrame = 8;
constexpr int16_t kPartnerHurtGauge = -33;  // at or below it the partner's +214 is lowered
constexpr int16_t kSideRestoreFrame = 7;
constexpr int16_t kFollowUpFrame = 13;
constexpr int32_t kThudWeight = 150;
constexpr int16_t kThudFrames = 16;
constexpr uint32_t kReactionButton = 0x1000;
constexpr uint32_t kRecoveryButtons = 0x700;
constexpr uint32_t kFollowUpButtons = 0x1300;
// Actions 100 .. 117 whose bit is set here are no follow-up candidates.
constexpr uint32_t kNoFollowUpMask = 0x1D7E2;
constexpr int32_t kFirstCandidate = 100;
constexpr int32_t kLastCandidate = 117;
constexpr uint8_t kHandOverRecovered = 24;
constexpr uint8_t kHandOverEnd = 7;

int32_t Action(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}
void Call(Guest g, GuestAddr fighter, uint32_t slot) {
  rex::CallVirtual(g, fighter, slot);
}
void RestoreSide(Fighter& f) {
  f.object.actor.team = f.object.actor.teamB;
}

bool Candidate(int32_t a) {
  return a >= kFirstCandidate && a <= kLastCandidate &&
         ((kNoFollowUpMask >> uint32_t(a - kFirstCandidate)) & 1u) == 0;
}

// Action 105: the recovery that slot 246 allows under the rule option, or the replay of the
// buffered input without it. True when the flight handed over.
bool Action105HandOver(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  if (GameRuleFlagActive(g)) {
    if (!SlotFlag(g, fighter, reaction_slot::kMayRecover)) return false;
    f.object.body.drawLayer = 0;
    ResetJuggle(g, fighter);  // the rule option holds: the whole reset
    RestoreSide(f);
    Call(g, fighter, reaction_slot::kRecover);
    a.byte233 = kHandOverRecovered;
    Call(g, fighter, Fighter::kSlotNotFrozen);
    return true;
  }
  if (f.frameFlags == 0 || f.bufferedInput == 0) return false;
  uint32_t buffered = f.bufferedInput;
  f.input.pad.pressed = buffered;
  f.input.pad.held = buffered;
  f.object.body.drawLayer = 0;
  f.bufferedInput = 0;
  a.comboDamage = 0;
  a.comboCount = 0;
  a.byte233 = kHandOverRecovered;
  Call(g, fighter, Fighter::kSlotNotFrozen);
  return Action(g, fighter) != 105;
}

// The follow-ups out of the flight from frame 13 on. True when the flight handed over.
bool FollowUp(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  const ActorRecord& a = f.object.actor;
  BodyRecord& b = f.object.body;
  if (a.gaugeA < 0 || a.gaugeC < 0 || b.actionTimer < kFollowUpFrame) return false;
  if (!Candidate(Action(g, fighter))) return false;
  uint32_t p = PressedPair(g, fighter);
  if (!GameRuleFlagActive(g)) {
    if ((p & kFollowUpButtons) == 0) return false;
    f.bufferedInput = (p & kReactionButton) != 0 ? 0u : uint32_t(f.input.pad.held);
    RestoreSide(f);
    Call(g, fighter, reaction_slot::kFollowUp);
    return true;
  }
  if (Action(g, fighter) == 117) {
    Call(g, fighter, reaction_slot::kAirExit);
    return true;
  }
  if (Action(g, fighter) == 104 || b.velocity[1] < kSlowSpeed) return false;
  if ((f.input.pad.held & kReactionButton) != 0) {
    f.bufferedInput = 0;
    RestoreSide(f);
    Call(g, fighter, reaction_slot::kFollowUp);
    return true;
  }
  if ((p & kRecoveryButtons) == 0) return false;
  f.bufferedInput = 0;
  RestoreSide(f);
  Call(g, fighter, reaction_slot::kFollowUp);
  SetAccelerationFromKindRecord(g, fighter);
  b.acceleration[0] = 0;
  b.velocity[1] = kRecoveryJump;
  uint32_t held = f.input.pad.held;
  if (held & Fighter::kInputRight) {
    b.facing = 0;
    b.velocity[0] = kRecoverySide;
  } else if (held & Fighter::kInputLeft) {
    b.facing = 1;
    b.velocity[0] = kRecoverySide;
  } else {
    b.velocity[0] = 0;
  }
  return true;
}

// The landing by the action; false when the fighter stays in its action on the floor.
bool Land(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  b.position[1] = int32_t(b.familyWord.get());
  b.drawLayer = 0;
  switch (Action(g, fighter)) {
    case 99: {
      int32_t w = KindWeight(g, fighter);
      if (w > kThudWeight) PlayHitSound(g, fighter, w >> 6, kThudFrames, 1);
      RestoreSide(f);
      Call(g, fighter, reaction_slot::kLandedOnBack);
      return true;
    }
    case 100:
    case 102:
    case 103:
    case 111:
    case 113:
      RestoreSide(f);
      Call(g, fighter, reaction_slot::kLanded);
      return true;
    case 104:
      RestoreSide(f);
      Call(g, fighter, reaction_slot::kLanded);
      if (GameRuleFlagActive(g)) {
        b.velocity[1] = rex::ppc::CheckedDivS32(g.ctx, g.base, b.velocity[1], 2);
      }
      return true;
    case 105:
    case 117:
      Call(g, fighter, Fighter::kSlotActionOpen);
      f.object.actor.pushVelocityX =
          rex::ppc::CheckedDivS32(g.ctx, g.base, f.object.actor.pushVelocityX, 2);
      RestoreSide(f);
      Call(g, fighter, Fighter::kSlotEndStanding);
      f.object.actor.byte233 = kHandOverEnd;
      Call(g, fighter, Fighter::kSlotNotFrozen);
      return true;
    default:
      return false;
  }
}

void CountFrame(BodyRecord& b) {
  b.actionTimer = int16_t(b.actionTimer + 1);
}

}  // namespace

uint32_t Fighter::StepKnockbackFlight(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;

  if (rex::ppc::AbsW(b.velocity[0]) < kSlowSpeed) b.acceleration[0] = 0;
  MoveAlongFacing(g, fighter, b.velocity[0]);
  if (b.velocity[1] > -kSlowSpeed) b.acceleration[1] = kFlightGravity;
  FallUnderGravity(g, fighter);
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);

  if (b.actionTimer == kHurtSoundFrame && a.gaugeA < 0) {
    int32_t id = rex::CallVirtual<int32_t>(g, fighter, reaction_slot::kHurtSound);
    if (id != 0) TriggerSoundEffect(g, id, 0);
    if (a.gaugeA <= kPartnerHurtGauge) {
      GuestAddr partner = ResolveOwnerHandle(g, fighter, ActorRecord::kContactPartner);
      // Any object may be the partner; its counter wraps at 0 as the guest's does.
      if (partner != 0) {
        be<uint16_t>& c = g.ref<GameObject>(partner).actor.carriedCounter;
        c = uint16_t(c - 1u);
      }
    }
  }
  if (!GameRuleFlagActive(g) && b.actionTimer >= kSideRestoreFrame) RestoreSide(f);
  if (Action(g, fighter) == 105 && Action105HandOver(g, fighter)) return 0;
  if (FollowUp(g, fighter)) return 0;

  bool land = true;
  if (GameRuleFlagActive(g) && Action(g, fighter) == 105) land = b.velocity[1] >= 0;
  if (b.position[1] < int32_t(b.familyWord.get()) || !land) {
    CountFrame(b);
    return 1;
  }
  if (Land(g, fighter)) return 0;
  CountFrame(b);
  return 1;
}

}  // namespace qf
