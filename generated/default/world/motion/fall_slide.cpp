// The airborne fall with its first landing, and the slide along the facing: both can be cut short
// by a recovery that the reaction press arms and gauge B pays for, and both end through the
// standing hand-over after restarting the sequence members the arming marked.
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/motion/trail_kinds.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr int32_t kFallAction = 24;
constexpr uint32_t kRecoveryPress = 0x4000;
constexpr int32_t kArmFromStep = 4;
constexpr uint8_t kHandOverEnd = 7;
constexpr int32_t kSlideDustOffset = Fixed16(12);  // behind the facing
constexpr int32_t kSlideFloorSteps = 24;           // the pair kinds brake to 24 accelerations
constexpr int32_t kSlideDustWanted = 4;            // slot 10's value when slot 244 answers 24
constexpr int32_t kSlideDustOther = 5;
constexpr int32_t kSlideDustAnimation = 24;
constexpr uint32_t kSequenceMember2 = 2;
constexpr uint32_t kSequenceMember3 = 3;

// Limits the fall's recovery to action 24: under another action number the fall neither arms, nor
// pays, nor restarts sequences.
bool InFallAction(Guest g, GuestAddr fighter) {
  return int32_t(SlotWord(g, fighter, Fighter::kSlotActionNumber)) == kFallAction;
}
// Kind 3's slide: slot 10's value at which it puffs and brakes, by slot 244.
int32_t Kind3Wanted(Guest g, GuestAddr fighter) {
  return int32_t(SlotWord(g, fighter, Fighter::kSlotAnimationNumber)) == kSlideDustAnimation
             ? kSlideDustWanted
             : kSlideDustOther;
}

}  // namespace

// Called once per step, before the recovery is tried. An open gate 0 starts the count and both
// restart marks afresh, and since the count is then 0 the same call returns at the next test. A
// press already stored in byte241 is not cleared here.
void ArmRecovery(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (TrailGateOpen(g, fighter, 0)) {
    f.stepCounter.count = 0;
    f.stepCounter.unused4 = 0;
    f.stepCounter.limit = 0;
    f.restartPending3 = 0;
    f.restartPending2 = 0;
  }
  if (f.stepCounter.count < kArmFromStep) return;
  if ((PressedPair(g, fighter) & kRecoveryPress) != 0) f.object.actor.byte241 = 1;
  // The marks do not depend on the press: from count 4 on, a member with output is marked even if
  // no recovery was asked for. Members are numbered from 1, hence the index less one.
  if (f.sequences[kSequenceMember3 - 1].output.count > 0) f.restartPending3 = 1;
  if (f.sequences[kSequenceMember2 - 1].output.count > 0) f.restartPending2 = 1;
}

// Leaves both marks as they are; ArmRecovery clears them when gate 0 opens.
void RestartPendingSequences(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).restartPending3 != 0) {
    Fighter::ResetSequenceCounter(g, fighter, kSequenceMember3);
  }
  if (g.ref<Fighter>(fighter).restartPending2 != 0) {
    Fighter::ResetSequenceCounter(g, fighter, kSequenceMember2);
  }
}

bool TryPaidRecovery(Guest g, GuestAddr fighter) {
  // A non-zero answer means the gauge did not pay, and the fighter is left without a turn or a
  // recovery. An answer of 0 goes on.
  if (uint8_t(FighterSpendGaugeBPortion(g, fighter, g.f32(addr::kFloat82000D98), 0)) != 0) {
    return false;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  const uint32_t held = f.input.pad.held;
  // Left is tested first, so with both directions held the fighter faces left (1); with neither
  // held the facing stays. The turn comes before the recover slot, which therefore starts with the
  // new facing.
  if (held & Fighter::kInputLeft) {
    f.object.body.facing = 1;
  } else if (held & Fighter::kInputRight) {
    f.object.body.facing = 0;
  }
  SlotWord(g, fighter, Fighter::kSlotRecover);
  return true;
}

// byte242 is the phase: 0 falling, 1 landed. Answers 1 while the fall goes on and 0 after a paid
// recovery; otherwise the standing hand-over's answer is passed on.
uint32_t Fighter::StepAirborneFall(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  if (GameRuleFlagActive(g) && InFallAction(g, fighter)) ArmRecovery(g, fighter);
  if (a.byte242 == 0) {
    MoveAlongFacing(g, fighter, b.velocity[0]);
    FallUnderGravity(g, fighter);
    // Y grows downwards, so reaching or passing the floor height is a landing. The position is set
    // to the floor before the landing response and the effects, which would otherwise work from a
    // point below it.
    if (b.position[1] >= int32_t(b.familyWord.get()) && SlotFlag(g, fighter, kSlotMayLand)) {
      b.position[1] = int32_t(b.familyWord.get());
      SlotWord(g, fighter, kSlotLandingResponse);
      a.byte242 = uint8_t(a.byte242 + 1);
      SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                         uint32_t(int32_t(int16_t(b.drawLayer))));
      TriggerSoundEffect(
          g, trail::SoundOf(trail::kLandingSounds, b.kind, trail::kLandingSoundDefault), 0);
    }
  }
  // The step that lands passes this test too and goes straight on to the landed part.
  if (a.byte242 != 1) return 1;
  // The payment is tried last because it spends gauge; the cheaper conditions must all hold first.
  // A paid recovery leaves without restarting sequences or handing over.
  if (GameRuleFlagActive(g) && InFallAction(g, fighter) && a.byte241 != 0 &&
      TryPaidRecovery(g, fighter)) {
    return 0;
  }
  RunStepHook(g, fighter);
  if (!SlotFlag(g, fighter, kSlotActionDone)) return 1;
  if (GameRuleFlagActive(g) && InFallAction(g, fighter)) RestartPendingSequences(g, fighter);
  return EndHandOverStanding(g, fighter);
}

// Answers 1 while the slide lasts and 0 once it has ended or been recovered from. Effects come
// first, then landing, then movement, so a puff is placed where the fighter stood before this
// step's move.
uint32_t Fighter::StepSlide(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (GameRuleFlagActive(g)) ArmRecovery(g, fighter);

  uint8_t kind = b.kind;
  if (trail::InKinds(trail::kSlidePairKinds, kind)) {
    if (b.actionTimer % 4 == 0) SpawnTrailPair(g, fighter);
  } else if (kind == trail::kSlideDustKind) {
    const int32_t wanted = Kind3Wanted(g, fighter);
    if (MotionFrameValue(g, fighter) == wanted && b.actionTimer % 4 == 0) {
      // Facing 1 is left, so behind is towards larger x: a fighter at x 100 puffs at 112, or at 88
      // when facing right.
      const int32_t x = b.facing != 0 ? AddW(b.position[0], kSlideDustOffset)
                                      : SubW(b.position[0], kSlideDustOffset);
      SpawnEffectB01At(g, x, b.position[1], b.position[2], b.scale,
                       int32_t(int16_t(uint16_t(b.drawLayer) + 1u)));
    }
  } else if (kind == trail::kScatterKind) {
    // The timer restarts when gate 1 opens below and ends that step at 1, so without another
    // restart it reads 8 on the eighth step after.
    if (TrailGateOpen(g, fighter, 0) || (MotionFrameValue(g, fighter) == 1 && b.actionTimer == 8)) {
      ScatterOverKind23(g, fighter);
    }
  } else if (MotionFrameValue(g, fighter) % 4 == 0 && SlotFlag(g, fighter, kSlotNewFrameB)) {
    SpawnDustAtFighter(g, fighter);
  }

  if (SlotFlag(g, fighter, kSlotMayLand)) {
    // The slide asks for the press only here, where landing is allowed, and a recovery skips the
    // landing response and this step's movement.
    if (GameRuleFlagActive(g) && f.object.actor.byte241 != 0 && TryPaidRecovery(g, fighter)) {
      return 0;
    }
    SlotWord(g, fighter, kSlotLandingResponse);
  }
  SlotWord(g, fighter, kSlotRunOn);

  // Read again, so that a kind changed by the slot calls above counts from here on.
  kind = b.kind;
  if (kind == trail::kScatterKind) {
    if (TrailGateOpen(g, fighter, 1)) {
      b.actionTimer = 0;
      MoveAlongFacing(g, fighter, b.velocity[0]);
    }
  } else if (kind == trail::kSlideDustKind) {
    MoveAlongFacing(g, fighter, b.velocity[0]);
    const int32_t wanted = Kind3Wanted(g, fighter);
    if (MotionFrameValue(g, fighter) == wanted)
      b.velocity[0] = SubW(b.velocity[0], b.velocity[0] / 8);
  } else if (trail::InKinds(trail::kSlidePairKinds, kind)) {
    MoveAlongFacing(g, fighter, b.velocity[0]);
    const int32_t floor = MulW(kSlideFloorSteps, b.acceleration[0]);
    const int32_t v = AddW(b.velocity[0], b.acceleration[0]);
    // With acceleration -10 the limit is -240: a velocity of -235 would reach -245 and is held at
    // -240.
    b.velocity[0] = v < floor ? floor : v;
  } else {
    MoveXThenY(g, fighter);
  }

  if (!SlotFlag(g, fighter, kSlotActionDone)) {
    // Added unsigned, so 32767 wraps to -32768.
    b.actionTimer = int16_t(uint16_t(b.actionTimer) + 1u);
    return 1;
  }
  kind = b.kind;
  const bool own_end = kind == trail::kSlideDustKind || kind == trail::kScatterKind;
  if (!own_end) SlotWord(g, fighter, kSlotRunStop);
  SlotWord(g, fighter, kSlotEndStanding);
  // The scatter kind ends here in either case. The dust kind goes on to the restart and hand-over
  // only while the rule flag is active; the other kinds hand over regardless, but restart
  // sequences only with the flag.
  if (GameRuleFlagActive(g)) {
    if (kind == trail::kScatterKind) return 0;
    RestartPendingSequences(g, fighter);
  } else if (own_end) {
    return 0;
  }
  f.object.actor.byte233 = kHandOverEnd;
  SlotWord(g, fighter, kSlotNotFrozen);
  return 0;
}

}  // namespace qf
