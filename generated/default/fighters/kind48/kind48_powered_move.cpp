// Kind 48's powered move: a wind-up, the charging in which the power grows while the fighter pays
// for it and glows, the release of an attack object for as many frames as the power bought, and
// the recovery; the glow in front of the fighter renewed at sequence steps 2 and 3.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::CheckedDivS32;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::Sraw;
using rex::ppc::SubW;
using K = FighterKind48;

namespace {

// +1 facing -x, -1 facing +x (the facing byte sign-extended).
int32_t Forward(const BodyRecord& b) {
  return 2 * int32_t(int8_t(b.facing)) - 1;
}
// x - f * s56 * units, y - scale * units.
int32_t Ahead(const BodyRecord& b, int32_t units) {
  return SubW(b.position[0], MulW(MulW(Forward(b), b.scaleX), units));
}
int32_t Up(const BodyRecord& b, int32_t scale, int32_t units) {
  return SubW(b.position[1], MulW(scale, units));
}
// The power divided by the scale +52, a division the guest guards with a trap.
int32_t PerScale(Guest g, const BodyRecord& b, int32_t power) {
  return CheckedDivS32(g.ctx, g.base, power, b.scale);
}

// The end of every frame that stays in its state: at sequence steps 2 and 3 the glow held in
// +392 is told to end and a new one, sized by five eighths of the power, takes its place.
uint32_t GlowTail(Guest g, GuestAddr fighter) {
  constexpr int16_t kGlowLayer = -20;
  constexpr int32_t kGlowVariant = 11;
  constexpr int16_t kGlowTimer = 1;
  if (CurrentAnimationFrame(g, fighter) != 2 && CurrentAnimationFrame(g, fighter) != 3) return 1;
  const GuestAddr handle = AddrOf(fighter, &Fighter::handle392);
  if (GuestAddr old = HandleGet(g, handle)) g.ref<GameObject>(old).finished = 1;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t c = b.acceleration[2];
  const int32_t q = PerScale(g, b, AddW(Sraw(c, 1), Sraw(c, 3)));
  GuestAddr glow = SpawnEffectB14At(g, Ahead(b, 2560), Up(b, b.scaleY, 11776), b.position[2],
                                    DivS32(q, 256), kGlowLayer, kGlowVariant, kGlowTimer);
  HandleRelease(g, handle, glow);
  return 1;
}

// The powered move's colours: A the scaled sprites' glow level, B the class's own, C the image's
// 0.0.
float Colour(Guest g, GuestAddr address) {
  return g.f32(address);
}

// The charging state: true when it ends (the latch is then advanced).
bool Charge(Guest g, GuestAddr fighter, bool entered) {
  constexpr int32_t kSoundCharge = 46;
  constexpr int32_t kSparkVariant = 11;
  constexpr int32_t kSparkExtent = 64;
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfSpread = Fixed16(96);
  constexpr int32_t kEndStep = 3;
  constexpr int16_t kButtonsFrom = 5;
  constexpr uint32_t kReleaseButtons = 0x700;
  constexpr int32_t kColourEvery = 60;
  if (entered) {
    TriggerSoundEffect(g, kSoundCharge, 0);
    g.ref<Fighter>(fighter).object.body.actionTimer = 0;
    ClearStepCounter(g, fighter);
  }
  if ((g.ref<Fighter>(fighter).object.body.actionTimer & 1) == 0) {
    const int32_t a = RandomBelow(g, 96) + 10;
    const int32_t rb = RandomBelow(g, kSpread);
    const int32_t rc = RandomBelow(g, kSpread);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t top = Up(b, b.scale, 11776);
    SpawnEffectB18At(g, Ahead(b, MulW(a, 256)), AddW(SubW(top, kHalfSpread), rb),
                     AddW(SubW(b.position[2], kHalfSpread), rc), Ahead(b, 2560), top, b.position[2],
                     kSparkExtent, b.drawLayer + 1, kSparkVariant);
  }
  const bool ruled = GameRuleFlagActive(g);
  if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
  GrowCharge(g, fighter, 19, 24);  // 0x80000 * (stat + 1) / 24
  if (CurrentAnimationFrame(g, fighter) >= kEndStep) return true;
  Fighter& f = g.ref<Fighter>(fighter);
  if (!ruled && f.object.actor.gaugeB < 0) return true;
  if (f.object.body.actionTimer >= kButtonsFrom && (f.input.pad.pressed & kReleaseButtons) != 0) {
    return true;
  }
  f.object.body.actionTimer = int16_t(f.object.body.actionTimer + 1);
  const int32_t t = f.stepCounter.count;
  if (RemS32(t, kColourEvery) == 0) {
    const bool second = t >= kColourEvery && RemS32(t, 2 * kColourEvery) == 0;
    const float colour = Colour(g, second ? K::kColourB : kScaledSpriteGlowLevel);
    Fighter::SetColourVectorsFromSetting(g, fighter, colour, colour, colour, kColourEvery);
  }
  Slot(g, fighter, kind_slot::kFrameHold);
  return false;
}

// The release's first frame: the countdown from the power, and the attack object held in +384.
void Release(Guest g, GuestAddr fighter) {
  constexpr uint32_t kReleaseCode = 3;
  constexpr int32_t kSoundRelease = 967;
  constexpr int32_t kSignalBase = 20;
  Slot(g, fighter, kind_slot::kLandWithImpact, kReleaseCode);
  StartBeamCountdown(g, fighter);
  TransformRecord& t = FreshSpawnParams(g, fighter);
  t.param64 = 256;
  t.halves108[0] = 256;
  t.displayParam = 11;
  t.spriteParam = 4;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  t.extent = DivS32(PerScale(g, b, b.acceleration[2]), 256);
  t.position[0] = Ahead(b, 2048);
  t.position[1] = Up(b, b.scaleY, 12288);
  GuestAddr beam = CreateAttackObject11(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), beam);
  const float a = Colour(g, kScaledSpriteGlowLevel);
  Fighter::SetColourVectorsFromSetting(g, fighter, a, a, a, 4);
  TriggerSoundEffect(g, kSoundRelease, 0);
  const int32_t left = g.ref<Fighter>(fighter).object.body.actionTimer;
  Slot(g, fighter, kind_slot::kSignalAttack, uint32_t(left + kSignalBase));
}

// Every frame of the release: true when it ends (the latch is then advanced).
bool Beam(Guest g, GuestAddr fighter, bool entered) {
  constexpr int32_t kEndStep = 3;
  constexpr uint32_t kPieceSpread = 6;
  constexpr uint32_t kPieceKind = 11;
  constexpr int32_t kPieces[] = {2, 4, 6};
  constexpr int32_t kTintEvery = 20;
  if (entered) Release(g, fighter);
  if (CurrentAnimationFrame(g, fighter) > kEndStep) return true;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t x1 = Ahead(b, 2048), y1 = Up(b, b.scaleY, 12288), z = b.position[2];
  const int32_t reach = MulW(MulW(MulW(Forward(b), b.scaleX), Sraw(b.acceleration[2], 18)), 256);
  const int32_t x2 = AddW(x1, reach);
  for (int32_t piece : kPieces) {
    CreateEffectC49(g, x1, y1, z, x2, y1, z, kPieceSpread, kPieceKind, piece);
  }
  if (GuestAddr beam = HandleGet(g, AddrOf(fighter, &Fighter::handle384))) {
    BodyRecord& o = g.ref<GameObject>(beam).body;
    o.position[0] = x1;
    o.position[1] = y1;
    o.position[2] = z;
  }
  if (StepBeamCountdown(g, fighter)) return true;
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, kTintEvery) == 0) {
    const float cb = Colour(g, K::kColourB), ca = Colour(g, kScaledSpriteGlowLevel);
    Fighter::SetTintFromSetting(g, fighter, cb, cb, cb, ca, ca, ca, kTintEvery);
  }
  return false;
}

}  // namespace

uint32_t FighterKind48::StepPoweredMove(Guest g, GuestAddr fighter) {
  constexpr int32_t kWindUpEnd = 2;
  constexpr uint32_t kRecoveryCode = 4;
  constexpr int32_t kRecoveryFrames = 30;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      if (l.entered) Slot(g, fighter, kind_slot::kStepAnimation);
      if (CurrentAnimationFrame(g, fighter) >= kWindUpEnd) return l.Advance();
      break;
    case 1:
      if (Charge(g, fighter, l.entered)) return l.Advance();
      break;
    case 2:
      if (Beam(g, fighter, l.entered)) return l.Advance();
      break;
    case 3:
      if (l.entered) {
        Slot(g, fighter, kind_slot::kLandWithImpact, kRecoveryCode);
        const float c = Colour(g, addr::kCoordLow);
        Fighter::SetColourVectorsFromSetting(g, fighter, c, c, c, kRecoveryFrames);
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

}  // namespace qf
