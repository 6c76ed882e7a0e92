#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/timing/state_latch.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16Whole;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

// The fan: up to seven shots, 32.0 ahead and 52.0 up at scale 1.0.
constexpr FanRow kKind03Fan = {.divisor = 4, .limit = 28, .ahead = 128, .up = 208};

// The orbit shots' fade colour: floats of the class's image data at no known address.
constexpr float kOrbitRed = 0.0f, kOrbitGreen = 1.0f, kOrbitBlue = 0.0f;

// The work words of the attack handlers: the tick the common code advances, and two more.
void ClearAttackTicks(Guest g, GuestAddr fighter) {
  ClampedCounter& tick = g.ref<Fighter>(fighter).stepCounter;
  tick.count = 0;
  tick.unused4 = 0;
  tick.limit = 0;
}
int32_t AttackTick(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).stepCounter.count;
}

void Fade(Guest g, GuestAddr fighter, float r, float gr, float b, int32_t frames) {
  Fighter::SetColourVectorsFromSetting(g, fighter, r, gr, b, frames);
}

// The end state of the four specials: the fade out on entry, then the gauge's end once the
// animation is over (true: the action ended).
bool EndState(const ActionLatch& l) {
  if (l.entered) {
    float none = ColourNone(l.g);
    Fade(l.g, l.fighter, none, none, none, 30);
  }
  if (!SlotByte(l.g, l.fighter, kind_slot::kAnimationFinished)) return false;
  EndByGauge(l.g, l.fighter);
  return true;
}

int32_t Dir(const BodyRecord& b) {
  return 2 * int32_t(int8_t(b.facing)) - 1;
}
int32_t Sin(Guest g, int32_t angle) {
  return int16_t(SinFromTable(g, angle));
}
int32_t Cos(Guest g, int32_t angle) {
  return int16_t(CosFromTable(g, angle));
}
uint32_t Wrap(int64_t v) {
  return uint32_t(uint64_t(v));
}

uint8_t StatByte4(const Fighter& f) {
  return f.object.actor.stats[2];
}

// The charge ring's size from the charge: E = (accZ / scaleZ) / 256.
int32_t ChargeExtent(const BodyRecord& b) {
  return rex::ppc::DivS32(b.acceleration[2], b.scale) / 256;
}

// The glow of the charge ring on frames 1 and 2.
void ChargeGlow(Guest g, GuestAddr fighter) {
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame != 1 && frame != 2) return;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  uint32_t dsx = uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
  uint32_t sy = uint32_t(b.scaleY.get());
  uint32_t x = uint32_t(b.position[0].get()), y = uint32_t(b.position[1].get());
  int32_t gx = frame == 1 ? int32_t(x + 3072u * dsx) : int32_t(x - 2048u * dsx);
  int32_t gy = frame == 1 ? int32_t(y - 18432u * sy) : int32_t(y - 16384u * sy);
  SpawnEffectB14At(g, gx, gy, b.position[2], int16_t(ChargeExtent(b)), -20, 0, 1);
}

// One charge particle drawn toward the focus 12.0 behind and 72.0 above the fighter.
void ChargeParticle(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpread = 12582912;  // 192.0
  constexpr uint32_t kHalfSpread = 6291456;
  int32_t r1 = RandomBelow(g, kSpread);
  int32_t r2 = RandomBelow(g, kSpread);
  int32_t r3 = RandomBelow(g, kSpread);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  uint32_t back = 3072u * uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
  uint32_t x = uint32_t(b.position[0].get()), y = uint32_t(b.position[1].get());
  uint32_t z = uint32_t(b.position[2].get());
  int32_t fx = int32_t(x + back), fy = int32_t(y - 18432u * uint32_t(b.scaleY.get()));
  // Kept: the particles' height uses scaleZ where the focus uses scaleY.
  int32_t px = int32_t(x + uint32_t(r1) - kHalfSpread + back);
  int32_t py = int32_t(y - 18432u * uint32_t(b.scale.get()) + uint32_t(r2) - kHalfSpread);
  int32_t pz = int32_t(z + uint32_t(r3) - kHalfSpread);
  SpawnEffectB18At(g, px, py, pz, fx, fy, b.position[2], 64, b.drawLayer + 1, 0);
}

// The sixteen shots of the ring's release.
void ReleaseRing(Guest g, GuestAddr fighter) {
  constexpr int32_t kReleaseSound = 24;
  constexpr uint32_t kReleaseSignal = 50;
  Slot(g, fighter, kind_slot::kLandWithImpact, 2);
  TriggerSoundEffect(g, kReleaseSound, 0);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t k = 2 * Fixed16Whole(b.acceleration[2]);
  int32_t e = ChargeExtent(b);
  int32_t sx = b.scaleX, sy = b.scaleY;
  uint32_t ahead = 10240u * uint32_t(Dir(b)) * uint32_t(sx);
  int32_t x = b.position[0], y = b.position[1], z = b.position[2];
  for (int32_t angle = 0; angle < 1024; angle += 64) {
    int32_t s = Sin(g, angle), c = Cos(g, angle);
    int32_t px = SubW(AddW(x, Wrap(int64_t(k) * ((sx * s) / 256))), ahead);
    int32_t pz = SubW(z, Wrap(int64_t(k) * ((sy * c) / 256)));
    CreateAttackObject12(g, fighter, px, y, pz, e);
  }
  Slot(g, fighter, kind_slot::kSignalAttack, kReleaseSignal);
}

// The sparks of the orbit shots while the animation is below frame 3.
uint32_t OrbitSparks(Guest g, GuestAddr fighter) {
  if (CurrentAnimationFrame(g, fighter) >= 3) return 1;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.acceleration[2] % 20 == 0) {
    int32_t extent = 256 + 20 * StatByte4(g.ref<Fighter>(fighter));
    CreateEffectC12(g, fighter, 0, 0, 0, extent, b.drawLayer, b.facing, 4);
  }
  BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  now.acceleration[2] = AddW(now.acceleration[2], 1);
  return 1;
}

// One orbiting shot on an even tick: 16 positions around the fighter.
void OrbitShot(Guest g, GuestAddr fighter, int32_t tick) {
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t a = (tick & 31) * 32;
  int32_t r = 356 + 20 * StatByte4(f);
  int32_t big_r = r / 32;
  int32_t s = Sin(g, a), c = Cos(g, a);
  int32_t x = AddW(b.position[0], Wrap(4 * int64_t(big_r) * ((s * int32_t(b.scaleX)) / 256)));
  int32_t z = SubW(b.position[2], Wrap(4 * int64_t(big_r) * ((c * int32_t(b.scaleY)) / 256)));
  CreateAttackObject21(g, fighter, x, b.position[1], z, int32_t(Wrap(-1024 * int64_t(r))), r);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

// One halo shot from the emit block on every fourth tick; its height is the object's.
void HaloShot(Guest g, GuestAddr fighter, int32_t tick) {
  constexpr int32_t kHaloSound = 32;
  constexpr int16_t kHaloLife = 16;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  int32_t a = (tick & 31) * 32;
  int32_t r = 8 * (StatByte4(f) + 22);
  int32_t s = Sin(g, a), c = Cos(g, a);
  e.position[0] = b.position[0];
  e.position[1] = 0;
  e.position[2] = b.position[2];
  e.velocity[0] = int32_t(Wrap(int64_t((s * 32) / 256) * r));
  e.velocity[1] = 0;
  e.velocity[2] = int32_t(Wrap(int64_t((c * 32) / 256) * r));
  e.extent = r;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.halves108[0] = kHaloLife;
  CreateAttackObject13(g, fighter, block);
  TriggerSoundEffect(g, kHaloSound, 0);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

}  // namespace

uint32_t FighterKind03::HandleFanSpecial(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind03Fan);
}

uint32_t FighterKind03::HandleChargeRing(Guest g, GuestAddr fighter) {
  constexpr int32_t kChargeSound = 46;
  constexpr uint32_t kReleaseButtons = 0x700;  // 256, 512 or 1024
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 1 ? l.Advance() : 1;
    case 2: {
      if (l.entered) {
        ClearAttackTicks(g, fighter);
        Fade(g, fighter, ColourFull(g), ColourNone(g), ColourNone(g), 4);
        TriggerSoundEffect(g, kChargeSound, 0);
      }
      bool option = GameRuleFlagActive(g);
      if (AttackTick(g, fighter) % 2 == 0) ChargeParticle(g, fighter);
      if (!option) FighterSpendGaugeB(g, fighter, 1, 0);
      Fighter& f = g.ref<Fighter>(fighter);
      BodyRecord& b = f.object.body;
      b.acceleration[2] = AddW(b.acceleration[2], MulW(StatByte4(f) + 1, 8192));
      if (AttackTick(g, fighter) >= 2 && (f.input.pad.pressed & kReleaseButtons) != 0) {
        return l.Advance();
      }
      if (CurrentAnimationFrame(g, fighter) >= 2) return l.Advance();
      if (!option && g.ref<Fighter>(fighter).object.actor.gaugeB < 0) return l.Advance();
      Slot(g, fighter, kind_slot::kFrameHold);
      ChargeGlow(g, fighter);
      return 1;
    }
    case 3:
      if (l.entered) ReleaseRing(g, fighter);
      return l.Advance();
    case 4:
      if (EndState(l)) return 0;
      ChargeGlow(g, fighter);
      return 1;
    default:
      ChargeGlow(g, fighter);
      return 1;
  }
}

uint32_t FighterKind03::HandleOrbitShots(Guest g, GuestAddr fighter) {
  constexpr int32_t kOrbitSound = 34;
  constexpr uint32_t kLightDrop = 7864320;  // 120.0 above the floor
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 2 ? l.Advance() : OrbitSparks(g, fighter);
    case 2: {
      if (l.entered) {
        ClearAttackTicks(g, fighter);
        Fade(g, fighter, kOrbitRed, kOrbitGreen, kOrbitBlue, 4);
      }
      if (CurrentAnimationFrame(g, fighter) >= 3) return l.Advance();
      int32_t tick = AttackTick(g, fighter);
      if (tick % 64 == 0) TriggerSoundEffect(g, kOrbitSound, 0);
      if (tick % 2 == 0) OrbitShot(g, fighter, tick);
      const Fighter& f = g.ref<Fighter>(fighter);
      if (GameStateView(g).stageEvent == 0 && f.object.actor.secondRange != 0) {
        const BodyRecord& b = f.object.body;
        PushScaledEntry(g, GetPlayWork(g), b.position[0], int32_t(b.familyWord.get() - kLightDrop),
                        b.position[2]);
      }
      return OrbitSparks(g, fighter);
    }
    case 3:
      if (EndState(l)) return 0;
      return OrbitSparks(g, fighter);
    default:
      return OrbitSparks(g, fighter);
  }
}

uint32_t FighterKind03::HandleHaloSpecial(Guest g, GuestAddr fighter) {
  constexpr int32_t kHaloTime = 160;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 2 ? l.Advance() : 1;
    case 2: {
      if (l.entered) {
        GuestAddr halo = CreateAttackObject34(g, fighter, fighter, kHaloTime, 0);
        if (halo) TagAttackObject(g, fighter, halo);
        HandleRelease(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles), halo);
        ClearAttackTicks(g, fighter);
        Fade(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g), 4);
      }
      int32_t tick = AttackTick(g, fighter);
      if (tick % 4 == 0) HaloShot(g, fighter, tick);
      return CurrentAnimationFrame(g, fighter) >= 3 ? l.Advance() : 1;
    }
    case 3:
      return EndState(l) ? 0 : 1;
    default:
      return 1;
  }
}

}  // namespace qf
