/*
 * Carries out the shared steps of charged and gauge attacks, working on fields of the fighter
 * rather than on state of its own. A charge grows in acceleration[2]; StartBeamCountdown turns it
 * into a countdown and a decay step, and StepBeamCountdown spends both, so the start must run
 * before the first step. RunFanSpecial is called again until it answers 0, keeping its place in
 * the action latch.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_attacks.h"

#include "fighters/kind_shapes/kind_motion.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

void GrowCharge(Guest g, GuestAddr fighter, uint32_t shift, int32_t divisor) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // A stat of 3 with shift 16 and divisor 2 adds (4 << 16) / 2, or 2.0. The added 1 lets a stat of
  // 0 still grow the charge.
  int32_t step = DivS32(int32_t((uint32_t(f.object.actor.stats[2]) + 1) << shift), divisor);
  b.acceleration[2] = AddW(b.acceleration[2], step);
}

void StartBeamCountdown(Guest g, GuestAddr fighter) {
  constexpr int32_t kLongest = 254;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t c = b.acceleration[2];
  // A charge of 80.0 gives 20 frames and, below, a decay step of 10.0.
  int32_t frames = rex::ppc::Sraw(DivS32(c, 4), 16);
  b.actionTimer = int16_t(frames > kLongest - 1 ? kLongest : frames);
  // An eighth, because StepBeamCountdown subtracts it on eight updates, with 7 down to 0 left. A
  // countdown that starts at 7 or more so brings an unchanged charge to about 0.
  b.acceleration[1] = DivS32(c, 8);
}

bool StepBeamCountdown(Guest g, GuestAddr fighter) {
  constexpr int16_t kLastFrames = 8;
  constexpr int32_t kRise = Fixed16(16);  // an update
  if (GuestAddr beam = HandleGet(g, AddrOf(fighter, &Fighter::handle384))) {
    // Tested for equality, so the beam's own countdown is set once, in the update that starts with
    // 8 left.
    if (g.ref<Fighter>(fighter).object.body.actionTimer == kLastFrames) {
      g.ref<GameObject>(beam).body.actionTimer = kLastFrames;
    }
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.acceleration[0] = AddW(b.acceleration[0], kRise);
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.actionTimer < kLastFrames) b.acceleration[2] = SubW(b.acceleration[2], b.acceleration[1]);
  b.actionTimer = int16_t(b.actionTimer - 1);
  // A countdown started at 20 answers true on the 21st call, since 0 left is still a running
  // update.
  return b.actionTimer < 0;
}

void SpawnChargeSpark(Guest g, GuestAddr fighter, int32_t cx, int32_t cy, int32_t ax, int32_t ay,
                      int32_t variant) {
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfSpread = Fixed16(96);
  constexpr int32_t kExtent = 64;
  int32_t r1 = RandomBelow(g, kSpread);
  int32_t r2 = RandomBelow(g, kSpread);
  int32_t r3 = RandomBelow(g, kSpread);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t z = b.position[2];
  // Each draw lies between 0 and just under 192.0, so taking off 96.0 centres it on the given
  // point.
  SpawnEffectB18At(g, AddW(SubW(cx, kHalfSpread), r1), AddW(SubW(cy, kHalfSpread), r2),
                   AddW(SubW(z, kHalfSpread), r3), ax, ay, z, kExtent, b.drawLayer + 1, variant);
}

float ColourFull(Guest g) {
  return g.f32(addr::kCoordHigh);
}

float ColourNone(Guest g) {
  return g.f32(addr::kCoordLow);
}

void EndByGauge(Guest g, GuestAddr f) {
  bool negative = g.ref<Fighter>(f).object.actor.gaugeB < 0;
  Slot(g, f, negative ? kind_slot::kEndActionNegative : kind_slot::kEndAction);
}

void TagAttackObject(Guest g, GuestAddr f, GuestAddr object) {
  const ActorRecord& a = g.ref<Fighter>(f).object.actor;
  ActorRecord& o = g.ref<GameObject>(object).actor;
  o.slotCopy = a.slotCopy;
  o.team = a.team;
  // Both team bytes take the fighter's current `team`; its own teamB is not copied.
  o.teamB = a.team;
  // The level word the attack object lends its owner (+340).
  if (Settings::GetDisplayMode(g, GetSettings(g)) != 1) g.ref<GameObject>(object).word340 = 0;
}

void HoldAttackObject34(Guest g, GuestAddr fighter, int32_t value, uint8_t command) {
  GuestAddr a = CreateAttackObject34(g, fighter, fighter, value, command);
  if (a != 0) TagAttackObject(g, fighter, a);
  // Reached with 0 as well, so after a failed creation the handle does not keep an object from an
  // earlier action.
  HandleRelease(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles), a);
}

uint32_t RunFanSpecial(Guest g, GuestAddr fighter, const FanRow& row) {
  constexpr int32_t kShotSound = 29;
  ActionLatch l = CommitActionLatch(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1: {
      if (CurrentAnimationFrame(g, fighter) < row.fireFrame) return 1;
      uint8_t stat = f.object.actor.stats[2];
      // A stat of 5 with divisor 2 and a higher limit gives k = 2, so three shots; a stat at or
      // above the limit gives seven.
      int32_t k = stat < row.limit ? stat / row.divisor : 6;
      BodyRecord& b = f.object.body;
      TransformRecord& e = f.spawnParams;
      GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
      int32_t sx = b.scaleX, sy = b.scaleY;
      int32_t dir = 2 * int32_t(int8_t(b.facing)) - 1;
      for (int32_t i = 0; i <= k; ++i) {
        // For step 64 and k = 2 the angles are 192, 256 and 320, centred on 256. The other facing
        // turns them into 832, 768 and 704.
        int32_t angle = 256 - row.step / 2 * k + row.step * i;
        if (b.facing != 0) angle = 1024 - angle;
        int32_t sn = int16_t(SinFromTable(g, angle));
        int32_t cs = int16_t(CosFromTable(g, angle));
        // Has to come before the fields are filled, or the reset would wipe them.
        if (row.resetBlock) ResetTransformRecord(g, block);
        e.velocity[0] = sn;
        e.velocity[1] = cs;
        e.displayParam = row.display;
        e.spriteParam = row.display;
        GuestAddr shot = 0;
        if (row.shot == FanRow::kShot01) {
          // Unsigned arithmetic, so a large sum wraps. At scale 256 an `ahead` of 40 gives 40 *
          // 256 * 64, or 10.0, and the sine term shifts the start along the shot's own direction.
          uint32_t ox = uint32_t(sn * sx / 256) - uint32_t(dir) * uint32_t(sx) * row.ahead;
          e.position[0] = AddW(b.position[0], MulW(ox, 64));
          uint32_t oy = uint32_t(sy) * row.up + uint32_t(cs * sy / 256);
          e.position[1] = SubW(b.position[1], MulW(oy, 64));
          shot = CreateAttackObject01FromTemplate(g, fighter, block);
        } else {
          shot = CreateAttackObject03(g, fighter, block);
        }
        // A shot that could not be made loses only its sound and effect; the loop goes on. The
        // effect takes its place from the shot's body, since kShot03 is given no position here.
        if (shot) {
          TriggerSoundEffect(g, kShotSound, 0);
          const BodyRecord& o = g.ref<GameObject>(shot).body;
          SpawnEffectB28At(g, o.position[0], o.position[1], o.position[2], o.scale, o.drawLayer,
                           row.impactVariant);
        }
      }
      Slot(g, fighter, kind_slot::kAttackEventA);
      float full = ColourFull(g), none = ColourNone(g);
      if (row.fadeRed) {
        Fighter::SetColourVectorsFromSetting(g, fighter, full, none, none, 4);
      } else {
        Fighter::SetColourVectorsFromSetting(g, fighter, none, full, full, 4);
      }
      Fighter& after = g.ref<Fighter>(fighter);
      // The same 4 as the colour fade is given; state 2 holds until the count is back at 0.
      after.stepCallback.count = 4;
      after.stepCallback.total = 4;
      return l.Advance();
    }
    case 2:
      if (f.stepCallback.count > 0) return 1;
      return l.Advance();
    case 3:
      // Only on the first call in this state, so the fade back is not restarted while the
      // animation plays out.
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g),
                                             ColourNone(g), 30);
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

void ThrowBoltPairs(Guest g, GuestAddr fighter, int32_t n, uint32_t up, uint32_t spread,
                    uint32_t kind) {
  for (int draw = 0; draw < 2; ++draw) {
    if (RandomBelow(g, n) != 0) continue;
    // Drawn only after a win, so the number of random draws depends on the outcome. Both bolts of
    // the pair share this index.
    const int32_t index = RandomBelow(g, 6) + 1;
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t x = b.position[0], y = b.position[1], z = b.position[2];
    // At scale 256 an `up` of 8192 puts the top 32.0 above the fighter.
    const int32_t top = SubW(y, MulW(uint32_t(b.scaleY.get()), up));
    for (int pair = 0; pair < 2; ++pair)
      CreateEffectC49(g, x, top, z, x, y, z, spread, kind, index);
  }
}

FlashPoint ThrowFlash(Guest g, GuestAddr fighter, uint32_t ahead, uint32_t up, int32_t extent) {
  constexpr int32_t kGlowLayer = -20;
  constexpr int32_t kGlowVariant = 1;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const uint32_t size = uint32_t(b.scale.get());
  // At size 256 an `up` of 256 is 1.0. The point is kept so that both effects and the caller use
  // the same one.
  const FlashPoint p{PointAhead(b, size, ahead), SubW(b.position[1], MulW(size, up))};
  const int32_t z = b.position[2];
  TransformRecord& t = FreshSpawnParams(g, fighter);
  t.position[0] = p.x;
  t.position[1] = p.y;
  t.position[2] = z;
  t.extent = extent;
  t.displayParam = 1;
  t.spriteParam = 1;
  t.drawLayer = int16_t(b.drawLayer + 1);
  t.facing = b.facing;
  CreateEffectC01(g, AddrOf(fighter, &Fighter::spawnParams));
  SpawnEffectB11At(g, p.x, p.y, z, extent, kGlowLayer, kGlowVariant);
  return p;
}

}  // namespace qf
