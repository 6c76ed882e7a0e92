/*
 * Runs a fixed object that takes damage: it smokes and sparks more often as its gauge falls, then
 * blows up. Init stores the anchor; HoldAnchorOrFall writes it back until gauge A is negative,
 * then starts the destruction that UpdateDestruction plays. RunFrame and UpdateDestruction share
 * SparkBlock, which fills the fighter's one emit block, so a spawn must use the block before it is
 * filled again.
 */
#include "quillfang_pch.h"

#include "fighters/kind55/fighter_kind55.h"

#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

constexpr int32_t kSmokeUnit = 8192;  // 32.0 per unit of scale +60 (8.8)
constexpr int32_t kSmokeSpread = 4;
constexpr int32_t kSmokeKind = 1;
constexpr int32_t kSparkSound = 30;
constexpr int32_t kSparkChanceFloor = 8;
constexpr int32_t kDestructionSparkSound = 23;
constexpr int32_t kDestructionSparkSpeed = Fixed16(0.75);
constexpr int32_t kDestructionSparks = 3;
constexpr int32_t kExplosionSound = 623;
constexpr int32_t kExplosionRise = -0x4800;  // 72.0 above at scale 1.0, per unit of scale +60
constexpr int16_t kExplosionLife = 320;
constexpr int32_t kFlashRise = Fixed16(-82);
constexpr int16_t kFlashParams[3] = {180, 4, 180};

// cur x 256 / max toward zero (0 for max 0): the smaller, the more damaged.
int32_t DamageRatio(const ActorRecord& a) {
  // Multiplied before dividing, so the fraction survives: 30 of 120 gives 7680 / 120 = 64, where
  // 30 / 120 alone would give 0.
  return DivS32(MulW(a.gaugeA, 256), a.gaugeAMax);
}

// The fighter's emit block as a spark's: a point up to 16.0 to either side and 48.0 to 95.0 above
// the fighter (scaled by +56 and +60, mirrored by the facing), its size, one layer above it.
TransformRecord& SparkBlock(Guest g, GuestAddr fighter) {
  const int32_t jx = RandomBelow(g, 32) - 16;
  const int32_t jy = RandomBelow(g, 48) + 48;
  TransformRecord& r = FreshSpawnParams(g, fighter);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t m = 2 * int32_t(b.facing) - 1;
  // Positions are 16.16 and scales 8.8, so the factor 256 closes the gap: 256 * 16 * 256 is 16.0.
  // Height is subtracted below because smaller y is higher.
  r.position[0] = SubW(b.position[0], MulW(MulW(MulW(m, b.scaleX), jx), 256));
  r.position[1] = SubW(b.position[1], MulW(MulW(b.scaleY, jy), 256));
  r.position[2] = b.position[2].get();
  r.extent = b.scale.get();
  r.drawLayer = int16_t(uint16_t(b.drawLayer.get()) + 1);
  r.facing = b.facing;
  return r;
}

GuestAddr SparkBlockAddress(GuestAddr fighter) {
  return rex::AddrOf(fighter, &Fighter::spawnParams);
}

}  // namespace

void FighterKind55::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kKind55Init);
  GameObject& o = g.ref<Fighter>(fighter).object;
  // Kept as raw bits in unsigned words; HoldAnchorOrFall casts them back, so a negative coordinate
  // survives.
  o.actor.word176 = uint32_t(o.body.position[0].get());
  o.actor.word184 = uint32_t(o.body.position[1].get());
}

void FighterKind55::HoldAnchorOrFall(Guest g, GuestAddr fighter) {
  GameObject& o = g.ref<Fighter>(fighter).object;
  o.actor.team = o.actor.teamB;
  // A gauge of exactly 0 still pins. Only x and y are restored; z is not touched.
  if (o.actor.gaugeA >= 0) {
    o.body.position[0] = int32_t(o.actor.word176.get());
    o.body.position[1] = int32_t(o.actor.word184.get());
  }
  // With a negative gauge but no reaction pending, neither branch runs: the fighter is no longer
  // pinned and its destruction has not begun.
  if (o.actor.reactionCode != 0 && o.actor.gaugeA < 0) {
    BeginAction(g, fighter);
    ClearActionCounters(g, fighter);
    StartActionSlot(g, fighter, kDestructionSequence);
    GameObject& v = g.ref<Fighter>(fighter).object;
    // Written after StartActionSlot, so these values are the ones that stand on return.
    v.actor.actionStarted = 0;
    v.actor.command = kDestructionCommand;
    v.actor.pushVelocityX = 0;
  }
}

void FighterKind55::DrawInLayer0(Guest g, GuestAddr fighter) {
  g.ref<Fighter>(fighter).object.body.drawLayer = 0;
  Fighter::PrepareSpriteDraw(g, fighter);
}

void FighterKind55::RunFrame(Guest g, GuestAddr fighter) {
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "FighterKind55::RunFrame");
  const ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.gaugeA >= a.gaugeAMax) return;
  // Held at 1 or more, because a nearly empty or negative gauge gives 0 or less. Half a gauge
  // means one chance in 128 for each draw; at 1 both draws smoke.
  const int32_t smoke = DamageRatio(a) > 0 ? DamageRatio(a) : 1;
  for (int draw = 0; draw < 2; ++draw) {
    if (RandomBelow(g, smoke) != 0) continue;
    const int32_t colour = RandomBelow(g, 6) + 1;
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t x = b.position[0], y = b.position[1], z = b.position[2];
    const int32_t unit = MulW(b.scaleY, kSmokeUnit);
    CreateEffectC49(g, x, SubW(y, MulW(3, unit)), z, x, SubW(y, unit), z, kSmokeSpread, kSmokeKind,
                    colour);
  }
  const int32_t ratio = DamageRatio(g.ref<Fighter>(fighter).object.actor);
  // The floor limits the chance to one in 8: a ratio of 5 still draws below 8, a ratio of 200
  // below 200.
  if (RandomBelow(g, ratio > kSparkChanceFloor ? ratio : kSparkChanceFloor) != 0) return;
  TriggerSoundEffect(g, kSparkSound, 0);
  TransformRecord& r = SparkBlock(g, fighter);
  r.displayParam = 1;
  r.spriteParam = 1;
  if (RandomBelow(g, 2) == 0) {
    SpawnEffectB04FromEmitter(g, SparkBlockAddress(fighter));
  } else {
    SpawnEffectB05FromEmitter(g, SparkBlockAddress(fighter));
  }
}

uint32_t FighterKind55::UpdateDestruction(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    g.ref<Fighter>(fighter).object.finished = 1;
    return 1;
  }
  if (CurrentAnimationFrame(g, fighter) == 0) {
    // Restarted as the frame begins, so the count is 0 there and the first sparks come at once.
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
    if (g.ref<Fighter>(fighter).stepCounter.count % 4 == 0) {
      TriggerSoundEffect(g, kDestructionSparkSound, 0);
      TransformRecord& r = SparkBlock(g, fighter);
      r.velocity[0] = kDestructionSparkSpeed;
      r.velocity[1] = kDestructionSparkSpeed;
      r.displayParam = 0;
      r.spriteParam = 0;
      // One filled block serves all three sparks, so they are given the same point and speed.
      for (int i = 0; i < kDestructionSparks; ++i) {
        SpawnEffectB06FromEmitter(g, SparkBlockAddress(fighter));
      }
    }
  }
  if (FirstTickOf(g, fighter, 1)) {
    TriggerSoundEffect(g, kExplosionSound, 0);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t size = b.scale;
    // With both scales at 256 the height is 256 * -0x4800, or -72.0, and the division gives 32.
    const GuestAddr explosion =
        CreateAttackObject27(g, fighter, 0, MulW(b.scaleY, kExplosionRise), 0, size,
                             DivS32(MulW(size, 32), 256), kExplosionLife);
    // Creation can answer 0; then only the tagging is skipped, and the flash and global effect
    // still follow.
    if (explosion) {
      ActorRecord& e = g.ref<GameObject>(explosion).actor;
      e.team = kExplosionTeam;
      e.slotCopy = g.ref<Fighter>(fighter).object.actor.slotCopy;
    }
    {
      // CreateEffectC38 takes a guest address, so the block lives on the guest stack, and only
      // inside these braces.
      rex::GuestStackFrame frame(g, sizeof(TransformRecord));
      InitTransformRecordMember(g, frame.addr());
      TransformRecord& flash = g.ref<TransformRecord>(frame.addr());
      flash.offset[0] = 0;
      flash.offset[1] = kFlashRise;
      for (int i = 0; i < 3; ++i) flash.halves108[i] = kFlashParams[i];
      CreateEffectC38(g, fighter, frame.addr());
    }
    RequestGlobalEffect260(g);
  }
  return 1;
}

}  // namespace qf
