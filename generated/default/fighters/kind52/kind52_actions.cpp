/*
 * Runs four of the fighter's moves, one frame per call, each answering 1 while it goes on and 0 on
 * the frame it hands over to an ending slot. The charge-and-burst walks the states of the action
 * latch: the charge grows in acceleration[2], which sets the size of the glow and the size and
 * spread of the final ring. The three travelling moves use the velocities already in the body, and
 * test position[1] against the ground height held in familyWord. Height grows downward, so a
 * position below that number is in the air. The straight move counts on actionTimer and the
 * landing arc on byte242, so both depend on the values left there beforehand.
 */
#include "quillfang_pch.h"

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

// The hand point: 8.0 ahead of the fighter and 88.0 above it at scale 1.0.
constexpr uint32_t kHandAhead = 2048;
constexpr uint32_t kHandUp = 22528;

const BodyRecord& BodyOf(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).object.body;
}
int32_t HandX(const BodyRecord& b) {
  return PointAhead(b, uint32_t(b.scaleX.get()), kHandAhead);
}
// Subtracts because up is the smaller coordinate. Scale and units both carry 8 fraction bits and
// their product 16: 256 * 22528 = 5767168, which is 88.0 in the position's 16.16.
int32_t Above(const BodyRecord& b, int32_t scale, uint32_t units) {
  return SubW(b.position[1], MulW(uint32_t(scale), units));
}
// The charge over the scale, whole units of 8.8 (0 for a zero scale).
int32_t ChargeSize(const BodyRecord& b) {
  // A charge of 10.0 is 655360; at scale 256 the first division gives 2560 and the second 10.
  return DivS32(DivS32(b.acceleration[2], b.scale), 256);
}

// The glow at the hand in steps 2 and 3 of the sequence; answers 1.
uint32_t GlowTail(Guest g, GuestAddr fighter) {
  constexpr uint32_t kStep3Ahead = 8192;  // 32.0
  constexpr uint32_t kStep3Up = 9216;     // 36.0
  constexpr int16_t kGlowLayer = -20;
  constexpr int16_t kGlowTimer = 1;
  const int32_t step = CurrentAnimationFrame(g, fighter);
  // Outside these two steps nothing is spawned, yet the answer stays 1, since UpdateChargeBurst
  // returns it as its own "still going on".
  if (step != 2 && step != 3) return 1;
  const BodyRecord& b = BodyOf(g, fighter);
  const bool hand = step == 2;
  const int32_t x = PointAhead(b, uint32_t(b.scaleX.get()), hand ? kHandAhead : kStep3Ahead);
  const int32_t y = Above(b, b.scaleY, hand ? kHandUp : kStep3Up);
  SpawnEffectB14At(g, x, y, b.position[2], ChargeSize(b), kGlowLayer, 0, kGlowTimer);
  return 1;
}

// One frame of the charge; true when it stops.
bool Charge(Guest g, GuestAddr fighter, bool entered) {
  constexpr int32_t kChargeSound = 46;
  constexpr int32_t kStartTint = 4;
  constexpr int32_t kReleaseFrom = 2;
  constexpr uint32_t kReleaseButtons = 0x700;
  constexpr int32_t kLastStep = 3;
  if (entered) {
    // The count must restart here, as both the spark rhythm and the earliest release below are
    // measured from it.
    ClearStepCounter(g, fighter);
    Fighter::SetColourVectorsFromSetting(g, fighter, ColourFull(g), ColourNone(g), ColourNone(g),
                                         kStartTint);
    TriggerSoundEffect(g, kChargeSound, 0);
  }
  const Fighter& f = g.ref<Fighter>(fighter);
  if (RemS32(f.stepCounter.count, 2) == 0) {
    const BodyRecord& b = f.object.body;
    const int32_t hx = HandX(b);
    // Both points share one x; their heights differ only when scale and scaleY do.
    SpawnChargeSpark(g, fighter, hx, Above(b, b.scale, kHandUp), hx, Above(b, b.scaleY, kHandUp),
                     0);
  }
  const bool ruled = GameRuleFlagActive(g);
  // Under the rule option the charge costs nothing, and the gauge test at the end is skipped to
  // match.
  if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
  GrowCharge(g, fighter, 13, 1);
  // Presses are ignored while the count is below 2, so the charge cannot be released at once.
  if (f.stepCounter.count >= kReleaseFrom && (f.input.pad.pressed & kReleaseButtons) != 0) {
    return true;
  }
  if (CurrentAnimationFrame(g, fighter) >= kLastStep) return true;
  // Tested after this frame's spending and growth; a gauge of exactly 0 still lets the charge
  // continue.
  return !ruled && f.object.actor.gaugeB < 0;
}

// The ring of sixteen attack objects, a sixteenth of a turn apart from angle 0, spread by the
// charge's whole part around a point 28.0 ahead of the fighter at scale 1.0.
void Burst(Guest g, GuestAddr fighter) {
  constexpr int32_t kBurstSound = 24;
  constexpr uint32_t kRingAhead = 7168;  // 28.0
  constexpr int32_t kObjects = 16;
  constexpr int32_t kAngleStep = 64;
  constexpr uint32_t kBurstSignal = 50;
  TriggerSoundEffect(g, kBurstSound, 0);
  const BodyRecord& b = BodyOf(g, fighter);
  const int32_t size = ChargeSize(b);
  // Twice the whole part, not divided by the scale because the loop applies it per axis: 10.0
  // gives 20, and a charge from 0 to below 1.0 gives 0, putting all sixteen objects on the centre.
  const uint32_t r = 2 * uint32_t(rex::ppc::Sraw(b.acceleration[2], 16));
  const uint32_t s56 = uint32_t(b.scaleX.get()), s60 = uint32_t(b.scaleY.get());
  const int32_t centre = PointAhead(b, s56, kRingAhead);
  const int32_t y = b.position[1], z = b.position[2];
  for (int32_t i = 0; i < kObjects; ++i) {
    const int32_t t = i * kAngleStep;
    const int32_t s = int16_t(SinFromTable(g, t));
    const int32_t c = int16_t(CosFromTable(g, t));
    // Sine spreads the ring along x with scaleX, cosine along depth with scaleY, and the height
    // stays the same. Sixteen steps of 64 make the full turn of 1024, so i = 4 is a quarter turn.
    const int32_t px = AddW(centre, MulW(uint32_t(DivS32(MulW(uint32_t(s), s56), 256)), r));
    const int32_t pz = SubW(z, MulW(uint32_t(DivS32(MulW(uint32_t(c), s60), 256)), r));
    CreateAttackObject12(g, fighter, px, y, pz, size);
  }
  Slot(g, fighter, kind_slot::kSignalAttack, kBurstSignal);
}

}  // namespace

uint32_t FighterKind52::UpdateChargeBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kWindUpSteps = 2;
  constexpr int32_t kReleaseSteps = 4;
  constexpr uint32_t kReleaseSignal = 3;
  constexpr int32_t kRecoveryTint = 30;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      // The thresholds follow the animation: wind-up lasts until frame 2, the charge ends at frame
      // 3 at the latest, and the release waits for frame 4.
      if (CurrentAnimationFrame(g, fighter) >= kWindUpSteps) return l.Advance();
      break;
    case 2:
      // The frame that ends the charge skips both the frame hold and the glow.
      if (Charge(g, fighter, l.entered)) return l.Advance();
      Slot(g, fighter, kind_slot::kFrameHold);
      break;
    case 3:
      if (l.entered) Slot(g, fighter, kind_slot::kLandWithImpact, kReleaseSignal);
      if (CurrentAnimationFrame(g, fighter) >= kReleaseSteps) return l.Advance();
      break;
    case 4:
      // This state advances in the same call, so the ring is made once.
      if (l.entered) Burst(g, fighter);
      return l.Advance();
    case 5:
      if (l.entered) {
        const float none = ColourNone(g);
        Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, kRecoveryTint);
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      break;
    default:
      break;
  }
  return GlowTail(g, fighter);
}

uint32_t FighterKind52::UpdateStraightMove(Guest g, GuestAddr fighter) {
  constexpr int16_t kTrailLayer = -20;
  constexpr int16_t kTrailCopies = 8;
  Slot(g, fighter, kind_slot::kStepAnimation);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    const int16_t t = b.actionTimer;
    // Starting from 0, the trail appears at counts 0, 3, 6 and so on; the count is tested before
    // it is raised.
    if (RemS32(t, 3) == 0) CreateEffectC39(g, fighter, 0, 0, 0, kTrailLayer, kTrailCopies);
    b.actionTimer = int16_t(t + 1);
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    return 1;
  }
  const int32_t ground = int32_t(b.familyWord.get());
  // No movement happens on the finishing frame. A fighter still above the ground goes to the
  // airborne ending; otherwise it is set exactly on the ground first.
  if (b.position[1] < ground) {
    Slot(g, fighter, kind_slot::kFinishActionAirborne);
  } else {
    b.position[1] = ground;
    Slot(g, fighter, kind_slot::kEndAction);
  }
  return 0;
}

uint32_t FighterKind52::UpdateArcMove(Guest g, GuestAddr fighter) {
  constexpr uint8_t kContactBits = 0x07;
  constexpr int32_t kBounceSpeed = Fixed16(-1);
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The animation's end wins over landing: the move then stops wherever the fighter is, without
  // dust.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  FallStep(g, fighter);
  GameObject& o = g.ref<Fighter>(fighter).object;
  BodyRecord& b = o.body;
  // Set after this frame's FallStep, so the backward speed of 1.0 counts from the next one, and it
  // is set again on each frame with contact.
  if ((o.actor.actionFlags & kContactBits) != 0) b.velocity[0] = kBounceSpeed;
  // Only a falling fighter can land; without this, one still at ground height while rising would
  // finish at once.
  if (b.velocity[1] < 1) return 1;
  const int32_t ground = int32_t(b.familyWord.get());
  if (b.position[1] < ground) return 1;
  b.position[1] = ground;
  SpawnEffectB01Trio(g, b.position[0], ground, b.position[2], b.scale,
                     uint32_t(int32_t(b.drawLayer) + 1));
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

uint32_t FighterKind52::UpdateArcAndLanding(Guest g, GuestAddr fighter) {
  constexpr uint32_t kLandingSignal = 9;
  constexpr int32_t kLandingSound = 28;
  constexpr uint8_t kEndBits = 7;
  GameObject& o = g.ref<Fighter>(fighter).object;
  // Phase 0 is the flight, phase 1 the landing. The animation is not stepped here during the
  // flight.
  if (o.actor.byte242 == 0) {
    FallStep(g, fighter);
    BodyRecord& b = o.body;
    const int32_t ground = int32_t(b.familyWord.get());
    // There is no test for falling, so the first FallStep has to lift the fighter off the ground
    // or the move lands immediately.
    if (b.position[1] >= ground) {
      b.position[1] = ground;
      Slot(g, fighter, kind_slot::kLandWithImpact, kLandingSignal);
      o.actor.byte242 = uint8_t(o.actor.byte242 + 1);
      SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                         uint32_t(int32_t(b.drawLayer)));
      TriggerSoundEffect(g, kLandingSound, 0);
    }
  }
  // Not an else: on the touchdown frame byte242 has just become 1, so the landing animation takes
  // its first step in the same call.
  if (o.actor.byte242 == 1) {
    Slot(g, fighter, kind_slot::kStepAnimation);
    if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
      Slot(g, fighter, kind_slot::kEndAction);
      // Written after kEndAction, so the value holds whatever that slot leaves in the byte.
      g.ref<Fighter>(fighter).object.actor.byte233 = kEndBits;
      Slot(g, fighter, kind_slot::kNotFrozen);
      return 0;
    }
  }
  return 1;
}

}  // namespace qf
