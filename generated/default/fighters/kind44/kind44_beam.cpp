/*
 * Runs the charge beam as five states, one per call: open, wind-up, charge, beam, end. Charge
 * grows the body's acceleration[2], which here serves as the stored charge, and Beam turns it into
 * the attack's extent and the drawn length. Most calls finish in CommonTail, which adds the sparks
 * and the colour flash. actionTimer counts the charge frames, while the step counter times the
 * flashes and the charge particles.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::CheckedDivS32;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

using K = FighterKind44;

// The order matters: CommonTail compares with kEnd to stop the flashes.
enum BeamState : uint16_t { kOpen, kWindUp, kCharge, kBeam, kEnd };

constexpr int32_t kChargeSound = 46;
constexpr int32_t kWindUpSteps = 4;
constexpr int32_t kChargeSteps = 5;
constexpr int32_t kBeamSteps = 6;
constexpr int32_t kReleaseFrames = 4;  // charge frames before a button releases it
constexpr int32_t kEmptyGaugeFrames = 2;
constexpr uint32_t kReleaseButtons = 0x100 | 0x200 | 0x400;
constexpr int32_t kFlashPeriod = 20;
// The flash's red is the image's float at 0x82000DA0 (addr::kStateC).

// The two points the beam and its sparks start from: the muzzle (in front, times +56) and its
// height above the fighter (times +60).
int32_t MuzzleX(const BodyRecord& b) {
  // Facing 1 puts the point at lower x, facing 0 at higher x. A scaleX of 256 gives a distance of
  // 32.0.
  return SubW(b.position[0], MulW(MulW(b.scaleX, 2 * int32_t(b.facing) - 1), 1 << 13));
}
int32_t MuzzleY(const BodyRecord& b) {
  // Smaller y is higher: a scaleY of 256 gives 48.0 above the fighter.
  return SubW(b.position[1], MulW(MulW(3, b.scaleY), 1 << 12));
}
// The charge in scale units: (+44 / s52) / 256, a zero scale trapped and taken as 0.
int32_t ChargeExtent(Guest g, const BodyRecord& b) {
  // A charge of 128.0 at scale 384 gives 8388608 / 384 = 21845, then 85.
  return DivS32(CheckedDivS32(g.ctx, g.base, b.acceleration[2], b.scale), 256);
}

uint32_t CommonTail(Guest g, GuestAddr fighter, uint16_t state) {
  int32_t step = CurrentAnimationFrame(g, fighter);
  if (step == 4 || CurrentAnimationFrame(g, fighter) == 5) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t extent = int16_t(ChargeExtent(g, b));
    SpawnEffectB14At(g, MuzzleX(b), MuzzleY(b), b.position[2], extent, -20, 0, 1);
  }
  int32_t ticks = g.ref<Fighter>(fighter).stepCounter.count;
  // Multiples of 20 only: count 0 takes the first branch, and 20, 40 and so on take the tint.
  if (state < kEnd && RemS32(ticks, kFlashPeriod) == 0) {
    float none = ColourNone(g), full = ColourFull(g);
    if (ticks < kFlashPeriod) {
      Fighter::SetColourVectorsFromSetting(g, fighter, full, none, none, 4);
    } else {
      Fighter::SetTintFromSetting(g, fighter, g.f32(addr::kStateC), none, none, full, none, none,
                                  state == kCharge ? 40 : 20);
    }
  }
  return 1;
}

uint32_t Charge(Guest g, GuestAddr fighter, const ActionLatch& l) {
  if (l.entered) {
    TriggerSoundEffect(g, kChargeSound, 0);
    Fighter& f = g.ref<Fighter>(fighter);
    f.object.body.actionTimer = 0;
    // Restarting the count restarts the flash cycle and the every-other-count particles with the
    // charge.
    f.stepCounter.count = 0;
    f.stepCounter.unused4 = 0;
    f.stepCounter.limit = 0;
  }
  if (CurrentAnimationFrame(g, fighter) >= kChargeSteps) return l.Advance();
  // With the rule flag active no gauge is spent, and an empty gauge cannot end the charge.
  bool ruled = GameRuleFlagActive(g);
  if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
  // Growth comes before the exit tests, so the call that releases the beam still adds to the
  // charge.
  GrowCharge(g, fighter, 19, 24);  // the stat byte +228
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  int32_t frames = b.actionTimer;
  // Gauge B must be below zero, so exactly 0 goes on. Counting from 0, the third call is the
  // earliest that can leave here.
  if (!ruled && f.object.actor.gaugeB < 0 && frames >= kEmptyGaugeFrames) return l.Advance();
  // The timer must be past 4, so a button first counts on the sixth call, when it reads 5.
  if (frames > kReleaseFrames && (f.input.pad.pressed & kReleaseButtons) != 0) return l.Advance();
  b.actionTimer = int16_t(frames + 1);

  if ((f.stepCounter.count & 1) == 0) {
    // The three draws are separate statements because their order decides which value each one
    // gets from the generator.
    int32_t n = 32 + RandomBelow(g, 96);
    int32_t yj = RandomBelow(g, Fixed16(192));
    int32_t zj = RandomBelow(g, Fixed16(192));
    const BodyRecord& s = g.ref<Fighter>(fighter).object.body;
    int32_t dir = 2 * int32_t(s.facing) - 1;
    // With n at 32 the particle starts at the muzzle's x; a larger n moves it further out.
    int32_t x = SubW(s.position[0], MulW(MulW(MulW(s.scaleX, dir), n), 1 << 8));
    // The added 512 lifts the start by 96.0, half the 192.0 range, so the spread centres on
    // toward_y.
    int32_t y = AddW(SubW(s.position[1], MulW(MulW(3, AddW(s.scale, 512)), 1 << 12)), yj);
    int32_t z = AddW(SubW(s.position[2], Fixed16(96)), zj);
    int32_t toward_y = SubW(s.position[1], MulW(MulW(3, s.scale), 1 << 12));
    SpawnEffectB18At(g, x, y, z, MuzzleX(s), toward_y, s.position[2], 64,
                     int32_t(int16_t(s.drawLayer + 1)), 0);
  }
  Slot(g, fighter, kind_slot::kFrameHold);
  return CommonTail(g, fighter, l.state);
}

uint32_t Beam(Guest g, GuestAddr fighter, const ActionLatch& l) {
  GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
  if (l.entered) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 5);
    StartBeamCountdown(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t c = b.acceleration[2];
    int32_t extent = DivS32(CheckedDivS32(g.ctx, g.base, c, b.scale), 256);
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    // The reset must precede the writes below, or it would clear them.
    ResetTransformRecord(g, block);
    int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    int32_t step = CurrentAnimationFrame(g, fighter);
    Fighter& v = g.ref<Fighter>(fighter);
    const BodyRecord& s = v.object.body;
    TransformRecord& e = v.spawnParams;
    e.param64 = 255;
    e.halves108[0] = 1;
    e.defaultSound = 1;
    e.offset[2] = 0;
    e.spawnSound = 0;
    e.extent = extent;
    // These offsets repeat the MuzzleY and MuzzleX distances, relative to the fighter's position.
    e.offset[1] = -MulW(MulW(3, s.scaleY), 1 << 12);
    e.offset[0] = -MulW(MulW(s.scaleX, 2 * int32_t(s.facing) - 1), 1 << 13);
    e.param88 = action;
    e.param92 = step;
    e.displayParam = 0;
    e.spriteParam = 0;
    HandleRelease(g, handle, CreateAttackObject07(g, fighter, block));
    // The timer is read again after the calls above; 30 passes 50.
    Slot(g, fighter, kind_slot::kSignalAttack,
         uint32_t(int32_t(g.ref<Fighter>(fighter).object.body.actionTimer) + 20));
  }
  if (CurrentAnimationFrame(g, fighter) >= kBeamSteps) return l.Advance();
  {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t x1 = MuzzleX(b), y1 = MuzzleY(b);
    // The shift by 18 drops the fraction and divides by 4: 128.0 becomes 32, which at scaleX 256
    // is a length of 32.0.
    int32_t length =
        MulW(MulW(MulW(b.scaleX, b.acceleration[2] >> 18), 2 * int32_t(b.facing) - 1), 1 << 8);
    int32_t x2 = AddW(x1, length), z = b.position[2];
    // Three bolts share the same level line and differ only in their last argument.
    for (int32_t v : {2, 4, 6}) CreateEffectC49(g, x1, y1, z, x2, y1, z, 6, 0, v);
  }
  // A running countdown keeps the state; once it is over, the state advances without the common
  // tail.
  if (!StepBeamCountdown(g, fighter)) return CommonTail(g, fighter, l.state);
  return l.Advance();
}

uint32_t End(Guest g, GuestAddr fighter, const ActionLatch& l) {
  if (l.entered) {
    Slot(g, fighter, kind_slot::kAfterLand);
    float none = ColourNone(g);
    Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, 30);
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // Answering 0 tells the caller that the action is over.
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return CommonTail(g, fighter, l.state);
}

}  // namespace

uint32_t FighterKind44::RunChargeBeam(Guest g, GuestAddr fighter) {
  // The state is latched once per call, so a branch that advances returns at once and the next
  // state waits for a later call.
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case kOpen:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case kWindUp:
      if (CurrentAnimationFrame(g, fighter) >= kWindUpSteps) return l.Advance();
      return CommonTail(g, fighter, l.state);
    case kCharge:
      return Charge(g, fighter, l);
    case kBeam:
      return Beam(g, fighter, l);
    case kEnd:
      return End(g, fighter, l);
    // A state past kEnd still gets the sparks but no flash, and answers 1.
    default:
      return CommonTail(g, fighter, l.state);
  }
}

}  // namespace qf
