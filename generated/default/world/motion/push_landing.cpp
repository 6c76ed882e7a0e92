// Push speeds in world x that die out, the landing with its dust and sounds, the aim of a jump at
// a point, and the facing byte.
#include "quillfang_pch.h"

#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/motion/motion_steps.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kCarryLimit = Fixed16(16);
constexpr int32_t kPushDecayAir = Fixed16(0.0625);
constexpr int32_t kPushDecayFloor = Fixed16(0.1875);
constexpr int32_t kSecondPushDecay = Fixed16(0.625);
constexpr int16_t kDustWeight = 10;          // heavier fighters raise dust
constexpr int16_t kThudWeight = 150;         // heavier fighters also thud
constexpr int32_t kLightLandingSound = 877;  // light kinds 6 and 34
constexpr int32_t kDefaultLandingSound = 28;
constexpr int16_t kThudFrames = 16;

// A push speed is spent while its upper halfword is 0 (0 to just under 1.0); never when negative.
bool Spent(int32_t p) {
  return (uint32_t(p) & 0xFFFF0000u) == 0;
}

int32_t Decay(int32_t p, int32_t d) {
  return p > 0 ? SubW(p, d) : p < 0 ? AddW(p, d) : p;
}

// The landing sound of a kind with dust, or 0 for the kinds that land silently.
int32_t LandingSound(uint8_t kind) {
  switch (kind) {
    case 45:
      return 868;
    case 9:
    case 26:
    case 30:
    case 31:
    case 33:
    case 44:
    case 47:
    case 53:
    case 56:
      return 0;
    default:
      return kDefaultLandingSound;
  }
}

}  // namespace

void Fighter::CarryVelocityIntoPush(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  int32_t p = int32_t(f.object.actor.pushVelocityX);
  if (p / Fixed16(1) != 0) return;
  int32_t v = f.object.body.velocity[0];
  if (v > kCarryLimit || v < -kCarryLimit) return;
  f.object.actor.pushVelocityX = f.object.body.facing == 0 ? v : SubW(0, v);
}

void Fighter::StepPushVelocities(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  int32_t p = int32_t(f.object.actor.pushVelocityX);
  if (!Spent(p)) {
    b.position[0] = AddW(b.position[0], p);
    int32_t d = b.position[1] < int32_t(b.familyWord.get()) ? kPushDecayAir : kPushDecayFloor;
    f.object.actor.pushVelocityX = Decay(p, d);
  }
  int32_t q = int32_t(f.object.actor.pushVelocityX2);
  if (!Spent(q)) {
    b.position[0] = AddW(b.position[0], q);
    f.object.actor.pushVelocityX2 = Decay(q, kSecondPushDecay);
  }
}

void Fighter::LandOnGround(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  int32_t floor = int32_t(b.familyWord.get());
  b.position[1] = floor;
  // A fighter without a kind record lands as one of weight 0.
  GuestAddr record = f.object.actor.descriptor;
  int16_t w = record != 0 ? int16_t(g.ref<FighterKindRecord>(record).accelerationBase) : 0;
  if (w <= kDustWeight) {
    if (b.kind == 6 || b.kind == 34) TriggerSoundEffect(g, kLightLandingSound, 0);
  } else {
    SpawnEffectB01Trio(g, b.position[0], floor, b.position[2], b.scale,
                       uint32_t(uint16_t(b.drawLayer)));
    if (int32_t sound = LandingSound(b.kind)) TriggerSoundEffect(g, sound, 0);
  }
  if (w > kThudWeight) PlayHitSound(g, fighter, int32_t(uint16_t(w) >> 6), kThudFrames, 1);
}

void Fighter::AimJumpAt(Guest g, GuestAddr fighter, int32_t x, int32_t z, int32_t frames) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t n = int16_t(uint16_t(uint32_t(frames)));
  if (n <= 0) n = 1;
  b.velocity[0] = rex::ppc::DivS32(SubW(x, b.position[0]), n);
  b.velocity[2] = rex::ppc::DivS32(SubW(z, b.position[2]), n);
  b.velocity[1] = SubW(0, rex::ppc::MulW(b.acceleration[1], n) / 2);
}

void Fighter::FaceTowardX(Guest g, GuestAddr fighter, int32_t x) {
  uint8_t face = x < g.ref<Fighter>(fighter).object.body.position[0] ? 1 : 0;
  if (face == g.ref<Fighter>(fighter).object.body.facing) return;
  rex::CallVirtual(g, fighter, kSlotTurning);
  g.ref<Fighter>(fighter).object.body.facing = face;
}

void Fighter::ForwardSlot118WithFacing(PPCContext& ctx, uint8_t* base) {
  const uint8_t facing = rex::Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).object.body.facing;
  ctx.r5.u64 = facing != 0 ? 1 : 0;
  ForwardToSlot(ctx, base, kSlotWithSide);
}

}  // namespace qf
