#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "fighters/kind01/fighter_kind01.h"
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
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind01;

// The fan: up to seven shots 64 apart, 32.0 ahead and 68.0 up at scale 1.0, each from a fresh
// block. The narrow fan: 48 apart, the shots placing themselves, the block's display words 1, the
// impacts of variant 1 and the fade to (0, 1, 1).
constexpr FanRow kKind01Fan = {
    .divisor = 4, .limit = 28, .ahead = 128, .up = 272, .fireFrame = 2, .resetBlock = true};
constexpr FanRow kKind01NarrowFan = {.divisor = 4,
                                     .limit = 28,
                                     .ahead = 0,
                                     .up = 0,
                                     .fireFrame = 2,
                                     .resetBlock = true,
                                     .step = 48,
                                     .shot = FanRow::kShot03,
                                     .display = 1,
                                     .impactVariant = 1,
                                     .fadeRed = false};

// The fade colours: P and Q the image's 1.0 and 0.0, R the third level.
struct Colours {
  float p, q, r;
};
Colours ColoursOf(Guest g) {
  return {ColourFull(g), ColourNone(g), g.f32(addr::kStateC)};
}
void Fade(Guest g, GuestAddr f, float c1, float c2, float c3, int32_t frames) {
  Fighter::SetColourVectorsFromSetting(g, f, c1, c2, c3, frames);
}
// From (Q, R, R) to (Q, P, P).
void Pulse(Guest g, GuestAddr f, int32_t frames) {
  Colours c = ColoursOf(g);
  Fighter::SetTintFromSetting(g, f, c.q, c.r, c.r, c.q, c.p, c.p, frames);
}
void FadeToCyan(Guest g, GuestAddr f, int32_t frames) {
  Colours c = ColoursOf(g);
  Fade(g, f, c.q, c.p, c.p, frames);
}

// The facing as -1 (0) or +1 (1).
int32_t Dir(const BodyRecord& b) {
  return 2 * int32_t(int8_t(b.facing)) - 1;
}
// x - h * d * w56 and y - v * w60: the point h units ahead and v units up at the fighter's scale.
int32_t AheadX(const BodyRecord& b, int32_t h) {
  return PointAhead(b, uint32_t(b.scaleX.get()), uint32_t(h));
}
int32_t UpY(const BodyRecord& b, int32_t v) {
  return SubW(b.position[1], MulW(v, b.scaleY));
}

// The first state of the specials: one animation step, then the next state.
uint32_t Begin(const ActionLatch& l) {
  Slot(l.g, l.fighter, kind_slot::kStepAnimation);
  return l.Advance();
}
// The last state of the specials: the fade out on entry, then, once the animation is over, the
// end by gauge B (0); 1 while it plays.
uint32_t Recover(const ActionLatch& l) {
  if (l.entered) {
    float q = ColourNone(l.g);
    Fade(l.g, l.fighter, q, q, q, 30);
  }
  if (!SlotByte(l.g, l.fighter, kind_slot::kAnimationFinished)) return 1;
  EndByGauge(l.g, l.fighter);
  return 0;
}

// The spiral's shot at counter t: the angle (t & 31) * 32, its speed from the stat byte.
void SpiralShot(Guest g, GuestAddr fighter, int32_t t) {
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  int32_t a = (t & 31) * 32;
  int32_t r = int16_t((int32_t(f.object.actor.stats[2]) + 16) * 16);
  int32_t sn = int16_t(SinFromTable(g, a));
  int32_t cs = int16_t(CosFromTable(g, a));
  e.position[0] = AheadX(b, 2048);
  e.position[1] = UpY(b, 36864);
  e.position[2] = b.position[2];
  e.velocity[1] = Fixed16(8);
  e.velocity[0] = MulW(r, DivS32(MulW(8, sn), 256));
  e.velocity[2] = MulW(r, DivS32(MulW(8, cs), 256));
  e.extent = r;
  e.displayParam = 1;
  e.spriteParam = 1;
  CreateAttackObject14(g, fighter, block);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

// The double blast's spark h ahead and v up: sized by the scale, a third of 16 times the stat and
// a draw below 32, one layer group above the fighter.
void Spark(Guest g, GuestAddr fighter, int32_t h, int32_t v) {
  int32_t r = RandomBelow(g, 32);
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t extent = AddW(AddW(b.scale, DivS32(16 * int32_t(f.object.actor.stats[2]), 3)), r);
  SpawnEffectB28At(g, AheadX(b, h), UpY(b, v), b.position[2], extent,
                   int16_t(uint16_t(uint32_t(int32_t(b.drawLayer)) + 4)), 1);
}

// The double blast's sparks on counts below `below` that are multiples of 8, the counter stepped.
uint32_t SparkEvery8(Guest g, GuestAddr fighter, int32_t below, int32_t h, int32_t v) {
  int32_t t = g.ref<Fighter>(fighter).object.body.actionTimer;
  if (t < below && (t & 7) == 0) Spark(g, fighter, h, v);
  g.ref<Fighter>(fighter).object.body.actionTimer = int16_t(t + 1);
  return 1;
}

// A blast of the double blast: the block reset, display words 1, sized by the scale and the stat,
// its two parameters, the image's 0.0, h ahead and v up.
void Blast(Guest g, GuestAddr fighter, int32_t h, int32_t v, int16_t n, int32_t m) {
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.extent = AddW(b.scale, int16_t(16 * int32_t(f.object.actor.stats[2])));
  e.halves108[0] = n;
  e.param64 = m;
  e.float68 = ColourNone(g);
  e.position[2] = b.position[2];
  e.position[1] = UpY(b, v);
  e.position[0] = AheadX(b, h);
  CreateAttackObject08(g, fighter, block);
}

// The charge sized by the fighter's scale: trunc256(+44 / w52), the division checked.
int32_t ChargeExtent(Guest g, const BodyRecord& b) {
  return DivS32(rex::ppc::CheckedDivS32(g.ctx, g.base, b.acceleration[2], b.scale), 256);
}

// One gathering particle of the charge: from a random point within 96.0 of the spot 56.0 above the
// fighter (at its size scale), drawn toward that spot.
void ChargeParticle(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalf = Fixed16(96);
  int32_t rx = RandomBelow(g, kSpread);
  int32_t ry = RandomBelow(g, kSpread);
  int32_t rz = RandomBelow(g, kSpread);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t cy = SubW(b.position[1], MulW(14336, b.scale));
  SpawnEffectB18At(g, SubW(AddW(b.position[0], rx), kHalf), SubW(AddW(cy, ry), kHalf),
                   SubW(AddW(b.position[2], rz), kHalf), b.position[0], cy, b.position[2], 64,
                   int16_t(uint16_t(uint32_t(int32_t(b.drawLayer)) + 1)), 1);
}

void ClearTicks(Fighter& f) {
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}

// The charged blast's first frame of release: its frames (charge / 4, at most 254), the drain
// step, and the blast object held by +384.
void ReleaseBlast(Guest g, GuestAddr fighter) {
  constexpr int32_t kMaxFrames = 254;
  constexpr uint32_t kSignalBase = 20;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  int32_t c = b.acceleration[2];
  int32_t frames = rex::ppc::Sraw(DivS32(c, 4), 16);
  b.actionTimer = int16_t(frames > kMaxFrames - 1 ? kMaxFrames : frames);
  b.acceleration[1] = DivS32(c, 8);
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  TransformRecord& e = g.ref<Fighter>(fighter).spawnParams;
  e.param64 = 256;
  e.halves108[0] = 256;
  e.offset[2] = 0;
  e.spawnSound = 0;
  e.extent = ChargeExtent(g, b);
  e.offset[0] = SubW(0, MulW(MulW(10240, Dir(b)), b.scaleX));
  e.offset[1] = SubW(0, MulW(17408, b.scaleY));
  e.defaultSound = 1;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  g.ref<Fighter>(fighter).spawnParams.param88 = action;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  TransformRecord& after = g.ref<Fighter>(fighter).spawnParams;
  after.param92 = frame;
  after.displayParam = 1;
  after.spriteParam = 1;
  GuestAddr blast = CreateAttackObject09(g, fighter, block);
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), blast);
  int32_t left = g.ref<Fighter>(fighter).object.body.actionTimer;
  Slot(g, fighter, kind_slot::kSignalAttack, uint32_t(left) + kSignalBase);
}

// The charged blast's tail of every frame that goes on: the glow sized by the charge while the
// phase is 2 or less, three bolts on phase 2, and the pulse every 20 ticks in states 1 to 3.
uint32_t ChargedTail(Guest g, GuestAddr fighter, uint16_t state) {
  if (CurrentAnimationFrame(g, fighter) <= 2) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t extent = int16_t(ChargeExtent(g, b));
    const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB14At(g, now.position[0], UpY(now, 14336), now.position[2], extent, -20, 1, 1);
  }
  if (CurrentAnimationFrame(g, fighter) == 2) {
    for (int32_t index : {2, 4, 6}) {
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      int32_t x1 = AheadX(b, 10240);
      int32_t y1 = UpY(b, 17408);
      int32_t reach = rex::ppc::Sraw(b.acceleration[2], 18);
      int32_t x2 = AddW(x1, MulW(MulW(MulW(256, Dir(b)), b.scaleX), reach));
      CreateEffectC49(g, x1, y1, b.position[2], x2, y1, b.position[2], 6, 1, index);
    }
  }
  int32_t ticks = g.ref<Fighter>(fighter).stepCounter.count;
  if (state <= 3 && ticks % 20 == 0) {
    if (ticks < 20) {
      FadeToCyan(g, fighter, 4);
    } else {
      Pulse(g, fighter, state == 1 ? 40 : 20);
    }
  }
  return 1;
}

}  // namespace

uint32_t FighterKind01::UpdateFanVolley(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind01Fan);
}

uint32_t FighterKind01::UpdateNarrowFanVolley(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind01NarrowFan);
}

uint32_t FighterKind01::UpdateSpiralVolley(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpiralSound = 35;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      return Begin(l);
    case 1:
      if (CurrentAnimationFrame(g, fighter) < 3) return 1;
      return l.Advance();
    case 2: {
      if (l.entered) g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      if (CurrentAnimationFrame(g, fighter) > 3) return l.Advance();
      int32_t t = g.ref<Fighter>(fighter).object.body.actionTimer;
      if (t % 64 == 0) TriggerSoundEffect(g, kSpiralSound, 0);
      if (t % 2 == 0) SpiralShot(g, fighter, t);
      if (t % 20 == 0) {
        if (t < 20) {
          FadeToCyan(g, fighter, 4);
        } else {
          Pulse(g, fighter, 20);
        }
      }
      g.ref<Fighter>(fighter).object.body.actionTimer = int16_t(t + 1);
      return 1;
    }
    case 3:
      return Recover(l);
    default:
      return 1;
  }
}

uint32_t FighterKind01::UpdateDoubleBlast(Guest g, GuestAddr fighter) {
  constexpr int32_t kBlastSound = 32;
  constexpr int32_t kCompanionTime = 56;
  constexpr uint32_t kSecondBlastSignal = 40;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      return Begin(l);
    case 1: {
      if (CurrentAnimationFrame(g, fighter) < 3) return 1;
      Blast(g, fighter, 2048, 28672, 16, 0);
      TriggerSoundEffect(g, kBlastSound, 0);
      HoldAttackObject34(g, fighter, kCompanionTime, 0);
      Colours c = ColoursOf(g);
      Fade(g, fighter, c.q, c.q, c.p, 4);
      Slot(g, fighter, kind_slot::kAttackEventA);
      return l.Advance();
    }
    case 2: {
      if (l.entered) g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      if (CurrentAnimationFrame(g, fighter) >= 5) {
        Blast(g, fighter, 10240, 17408, 32, 256);
        Slot(g, fighter, kind_slot::kSignalAttack, kSecondBlastSignal);
        return l.Advance();
      }
      return SparkEvery8(g, fighter, 16, 2048, 28672);
    }
    case 3:
      if (l.entered) g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      if (Recover(l) == 0) return 0;
      return SparkEvery8(g, fighter, 32, 10240, 17408);
    default:
      return 1;
  }
}

uint32_t FighterKind01::UpdateChargedBlast(Guest g, GuestAddr fighter) {
  constexpr int32_t kChargeSound = 46;
  constexpr int32_t kKind13Sound = 830;
  constexpr int32_t kLoudCharge = 40;
  constexpr uint32_t kReleaseButtons = 0x700;
  constexpr int32_t kWait = 20;
  constexpr uint32_t kWaitSignal = 1;
  constexpr int16_t kLastFrames = 8;
  constexpr int32_t kPush = Fixed16(16);  // a frame
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      return Begin(l);
    case 1: {
      if (l.entered) {
        TriggerSoundEffect(g, kChargeSound, 0);
        Fighter& f = g.ref<Fighter>(fighter);
        f.object.body.actionTimer = 0;
        ClearTicks(f);
      }
      if (g.ref<Fighter>(fighter).object.body.actionTimer % 2 == 0) ChargeParticle(g, fighter);
      bool option = GameRuleFlagActive(g);
      if (!option) FighterSpendGaugeB(g, fighter, 1, 0);
      Fighter& f = g.ref<Fighter>(fighter);
      BodyRecord& b = f.object.body;
      b.acceleration[2] = AddW(b.acceleration[2], MulW(int32_t(f.object.actor.stats[2]) + 1, 8192));
      if (CurrentAnimationFrame(g, fighter) >= 1) return l.Advance();
      if (!option && g.ref<Fighter>(fighter).object.actor.gaugeB < 0) return l.Advance();
      Fighter& now = g.ref<Fighter>(fighter);
      if (now.object.body.actionTimer >= 4 && (now.input.pad.pressed & kReleaseButtons) != 0) {
        return l.Advance();
      }
      now.object.body.actionTimer = int16_t(now.object.body.actionTimer + 1);
      int32_t ticks = now.stepCounter.count;
      if (ticks % 60 == 0) {
        Colours c = ColoursOf(g);
        bool cyan = ticks < 60 || ticks % 120 != 0;
        Fade(g, fighter, c.q, cyan ? c.p : c.r, cyan ? c.p : c.r, 60);
      }
      Slot(g, fighter, kind_slot::kFrameHold);
      break;
    }
    case 2: {
      if (l.entered) {
        Slot(g, fighter, kind_slot::kLandWithImpact, kWaitSignal);
        Fighter& f = g.ref<Fighter>(fighter);
        f.stepCallback.count = kWait;
        f.stepCallback.total = kWait;
        FadeToCyan(g, fighter, 4);
        Fighter& now = g.ref<Fighter>(fighter);
        ClearTicks(now);
        if (now.object.body.kind == FighterKind13::kKind &&
            now.updateCounterA.count >= kLoudCharge) {
          TriggerSoundEffect(g, kKind13Sound, 0);
        }
      }
      if (g.ref<Fighter>(fighter).stepCallback.count <= 0) return l.Advance();
      break;
    }
    case 3: {
      if (l.entered) ReleaseBlast(g, fighter);
      if (CurrentAnimationFrame(g, fighter) > 2) return l.Advance();
      GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
      if (HandleGet(g, handle) != 0) {
        if (g.ref<Fighter>(fighter).object.body.actionTimer == kLastFrames) {
          if (GuestAddr blast = HandleGetUnchecked(g, handle)) {
            GameObject::Body(g, blast).actionTimer = kLastFrames;
          }
        }
        BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        b.acceleration[0] = AddW(b.acceleration[0], kPush);
      }
      BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      if (b.actionTimer <= kLastFrames - 1) {
        b.acceleration[2] = SubW(b.acceleration[2], b.acceleration[1]);
      }
      b.actionTimer = int16_t(b.actionTimer - 1);
      if (b.actionTimer < 0) return l.Advance();
      if (g.ref<Fighter>(fighter).stepCounter.count % 20 == 0) Pulse(g, fighter, 20);
      break;
    }
    case 4: {
      if (l.entered) Slot(g, fighter, kind_slot::kAfterLand);
      if (Recover(l) == 0) return 0;
      break;
    }
    default:
      break;
  }
  return ChargedTail(g, fighter, l.state);
}

}  // namespace qf
