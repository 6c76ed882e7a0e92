/*
 * Runs a jump with its landing, a four-state charge beam, and the release of armed input windows.
 * The jump keeps its phase in byte242, while the beam takes its state and an entered flag from the
 * action latch. The beam's states pass data through the body: acceleration[2] is the size, which
 * grows during the charge and sets the extent of the shot, and velocity[0] is the recoil, which
 * the charge prepares and the fire state uses up. Sparks and the beam attack are both described in
 * the fighter's spawnParams block, so each use resets it first.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "fighters/kind10/fighter_kind10.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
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
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind10;

// The releases of windows 0 to 2 (bit 1's move first, then bit 0's; window 0 restores the facing
// it stored), and of window 3 whatever its flags.
// clang-format off
constexpr WindowRow kReleases[] = {
    {.gate = 0, .member = offsetof(K, window0), .startBit1 = K::kSlotRelease0Bit1, .startBit0 = K::kSlotRelease0Bit0, .restoreFacing = true},
    {.gate = 1, .member = offsetof(K, window1), .startBit1 = K::kSlotRelease1Bit1, .startBit0 = K::kSlotRelease1Bit0},
    {.gate = 2, .member = offsetof(K, window2), .startBit1 = K::kSlotRelease2Bit1, .startBit0 = K::kSlotRelease2Bit0},
};
// clang-format on
// clang-format off
constexpr WindowRow kRelease3[] = {
    {.gate = 3, .member = offsetof(K, window3), .startBit1 = K::kSlotRelease3, .startBit0 = K::kSlotRelease3, .startNone = K::kSlotRelease3},
};
// clang-format on

// The jump's landing.
constexpr int32_t kLandingSound = 28;
constexpr int32_t kStepSound = 153;
// JumpTick clears both bits at frame event 5 and tests them at event 10, so the step sound needs
// one of them to be set again in between.
constexpr uint8_t kStepBits = 0x02 | 0x04;
constexpr uint8_t kFollowUpAfterLanding = 7;

// The beam.
constexpr int32_t kChargeSound = 966;
constexpr int32_t kFireSound = 29;
constexpr int32_t kLongChargeSound = 545;
constexpr int32_t kBeamSound = 965;
constexpr int32_t kLongCharge = 41;  // update counts from which the fire has its second sound
// Added once per charge tick. From the start's 64, ten ticks give 104.
constexpr int32_t kChargeGrowth = 4;
constexpr int32_t kRecoilRise = Fixed16(0.25);  // a call
constexpr int32_t kReleaseTicks = 5;  // animation steps before the buttons release the charge
constexpr uint32_t kReleaseButtons = 0x100 | 0x200 | 0x400;
constexpr int32_t kSignalFrames = 60;
constexpr int32_t kChargeFlashFrames = 4;
constexpr int32_t kEndFadeFrames = 30;

// The beam's point (60 ahead and 44 up, times the scale) and its extent e = size * scale / 256.
struct BeamPoint {
  int32_t x, y, z, e;
};
// Facing 0 makes d -1, so x grows by 60.0 at scale 256 (256 * 15360 = 3932160). The extent is read
// from acceleration[2], so the point has to be taken again after the size changes.
BeamPoint BeamPointOf(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t d = 2 * int32_t(b.facing) - 1;
  int32_t s = b.scale;
  return {SubW(b.position[0], MulW(MulW(d, s), 60 * 256)), SubW(b.position[1], MulW(s, 44 * 256)),
          b.position[2], DivS32(MulW(b.acceleration[2], s), 256)};
}

uint32_t BeamCharge(Guest g, GuestAddr fighter, const ActionLatch& l) {
  // The count restarts on entry, so a button already pressed on that tick does not release the
  // charge at once.
  if (l.entered) {
    ClampedCounter& c = g.ref<Fighter>(fighter).stepCounter;
    c.count = 0;
    c.unused4 = 0;
    c.limit = 0;
    Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g),
                                         kChargeFlashFrames);
    TriggerSoundEffect(g, kChargeSound, 0);
  }
  GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
  // The previous beam effect finished before the next is made.
  if (GuestAddr old = HandleGet(g, handle)) g.ref<GameObject>(old).finished = 1;
  BeamPoint p = BeamPointOf(g, fighter);
  // The effect is made again on every charge tick because its extent p.e follows the growing size.
  HandleRelease(g, handle, SpawnEffectB26At(g, p.x, p.y, p.z, p.e, -20, 1, 1));

  // A spark at a random angle around the point.
  int32_t a = RandomBelow(g, 1023);
  int32_t sn = int16_t(SinFromTable(g, a));
  int32_t cs = int16_t(CosFromTable(g, a));
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    TransformRecord& e = f.spawnParams;
    // Dividing before multiplying keeps the product within 32 bits. With a sine value of 16384 and
    // an extent of 64 the offset is 32 * 64 * 256 = 524288, or 8.0.
    e.position[0] = AddW(p.x, MulW(MulW(DivS32(sn, 512), p.e), 256));
    e.position[1] = SubW(p.y, MulW(MulW(DivS32(cs, 512), p.e), 256));
    e.position[2] = p.z;
    e.displayParam = 1;
    e.spriteParam = 1;
    e.drawLayer = int16_t(f.object.body.drawLayer + 1);
    e.facing = f.object.body.facing;
  }
  SpawnEffectB05FromEmitter(g, block);

  // Four lines across the point, each way twice.
  int32_t left = AddW(p.x, MulW(p.e, 4096));
  int32_t right = SubW(p.x, MulW(p.e, 4096));
  struct Line {
    int32_t from, to, index;
  };
  const Line lines[] = {{left, right, 2}, {left, right, 4}, {right, left, 2}, {right, left, 4}};
  for (const Line& line : lines) {
    CreateEffectC49(g, line.from, p.y, p.z, line.to, p.y, p.z, 4, 1, line.index);
  }
  // While the rule flag is off, each charge tick costs one more unit of gauge B, on top of what
  // the start took.
  if (!GameRuleFlagActive(g)) FighterSpendGaugeB(g, fighter, 1, 0);

  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  b.acceleration[2] = AddW(b.acceleration[2], kChargeGrowth);
  // The recoil is one whole unit per 32 of size, with the fraction dropped before the shift to
  // 16.16: size 68 gives -2.0 and size 104 gives -3.0. It is negative, so the fire state moves the
  // fighter backward.
  b.velocity[0] = -MulW(DivS32(b.acceleration[2], 32), Fixed16(1));
  // Reaching frame 2 ends the charge whatever the buttons do; the test below is the early way out.
  if (CurrentAnimationFrame(g, fighter) >= 2) return l.Advance();
  Fighter& after = g.ref<Fighter>(fighter);
  if (after.stepCounter.count >= kReleaseTicks &&
      (after.input.pad.pressed & kReleaseButtons) != 0) {
    return l.Advance();
  }
  // Reached only while the charge goes on, so a tick that advances the state does not call the
  // hold slot.
  Slot(g, fighter, kind_slot::kFrameHold);
  return 1;
}

uint32_t BeamFire(Guest g, GuestAddr fighter, const ActionLatch& l) {
  constexpr int16_t kBeamLife = 128;
  if (l.entered) {
    // Still being on frame 1 means the buttons ended the charge, since the other way out needs
    // frame 2.
    if (CurrentAnimationFrame(g, fighter) == 1) Slot(g, fighter, kind_slot::kLandWithImpact, 2);
    BeamPoint p = BeamPointOf(g, fighter);
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    TransformRecord& e = g.ref<Fighter>(fighter).spawnParams;
    e.position[0] = p.x;
    e.position[1] = p.y;
    e.position[2] = p.z;
    e.acceleration[0] = 4096;
    e.acceleration[1] = 0;
    e.acceleration[2] = 0;
    e.extent = p.e;
    e.displayParam = 1;
    e.spriteParam = 1;
    e.halves108[0] = kBeamLife;
    CreateAttackObject04(g, fighter, block);
    TriggerSoundEffect(g, kFireSound, 0);
    // The count was cleared when the beam was started, so it reflects this beam alone.
    if (g.ref<Fighter>(fighter).updateCounterA.count >= kLongCharge) {
      TriggerSoundEffect(g, kLongChargeSound, 0);
    }
    TriggerSoundEffect(g, kBeamSound, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, kSignalFrames);
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  // The move above used the old speed. A recoil of -3.0 reaches zero after twelve ticks of 0.25,
  // unless frame 3 comes first.
  int32_t vx = AddW(b.velocity[0], kRecoilRise);
  b.velocity[0] = vx;
  // The range is wider than one step of 0.25, so a recoil climbing from below zero cannot jump
  // over it.
  if (vx >= 0 && vx < Fixed16(1)) return l.Advance();
  if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
  return 1;
}

uint32_t BeamEnd(Guest g, GuestAddr fighter, const ActionLatch& l) {
  if (l.entered) {
    // Frame 2 here means the recoil ran out before the animation reached frame 3, the other way
    // out of the fire state.
    if (CurrentAnimationFrame(g, fighter) == 2) Slot(g, fighter, kind_slot::kLandWithImpact, 3);
    float none = ColourNone(g);
    Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, kEndFadeFrames);
  }
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  EndByGauge(g, fighter);
  return 0;
}

}  // namespace

// byte242 is 0 in the air and 1 once landed. The frame events at the end are reached only in the
// air, because the landed branch returns in both cases.
uint32_t FighterKind10::JumpTick(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.byte242 == 0) {
    FallStep(g, fighter);
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Below the floor the fighter keeps moving until slot 246 lets it land.
    if (b.position[1] >= int32_t(b.familyWord.get()) &&
        SlotByte(g, fighter, kind_slot::kCheckLanding)) {
      // y grows downward, so the test above means at or below the floor. The position is set to
      // the floor before kAfterLand and the landing effect, which reads it.
      b.position[1] = int32_t(b.familyWord.get());
      Slot(g, fighter, kind_slot::kAfterLand);
      Fighter& landed = g.ref<Fighter>(fighter);
      landed.object.actor.byte242 = 1;
      const BodyRecord& at = landed.object.body;
      SpawnEffectB01Trio(g, at.position[0], at.position[1], at.position[2], at.scale,
                         uint32_t(int32_t(at.drawLayer)));
      TriggerSoundEffect(g, kLandingSound, 0);
    }
  }
  // The byte is read again instead of using an else, so the tick that lands also takes the first
  // step of the landing animation.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 1) {
    Slot(g, fighter, kind_slot::kStepAnimation);
    if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
      Slot(g, fighter, kind_slot::kEndAction);
      // Written after kEndAction, so this value stands whatever that slot leaves in the byte.
      g.ref<Fighter>(fighter).object.actor.byte233 = kFollowUpAfterLanding;
      Slot(g, fighter, kind_slot::kNotFrozen);
      return 0;
    }
    return 1;
  }
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 5)) != 0) {
    g.ref<Fighter>(fighter).object.actor.actionFlags &= uint8_t(~kStepBits);
  }
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 10)) != 0 &&
      (g.ref<Fighter>(fighter).object.actor.actionFlags & kStepBits) != 0) {
    TriggerSoundEffect(g, kStepSound, 0);
  }
  return 1;
}

// The states run 0 to 3 in order, each helper moving on through the latch. State 0 steps the
// animation until frame 1, and only state 3 answers 0, which ends the action. Any other state does
// nothing and keeps the action going.
uint32_t FighterKind10::RunChargeBeam(Guest g, GuestAddr fighter) {
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      if (CurrentAnimationFrame(g, fighter) >= 1) return l.Advance();
      return 1;
    case 1:
      return BeamCharge(g, fighter, l);
    case 2:
      return BeamFire(g, fighter, l);
    case 3:
      return BeamEnd(g, fighter, l);
    default:
      return 1;
  }
}

// The order of the rows in kReleases is the priority, so moving a row changes which window wins
// when several are ready.
uint32_t FighterKind10::ReleaseSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kReleases) ? 1 : 0;
}

uint32_t FighterKind10::ReleaseSpecialMove3(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kRelease3) ? 1 : 0;
}

}  // namespace qf
