#include "quillfang_pch.h"

#include <array>
#include <limits>
#include <span>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/timing/state_latch.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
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

// The puffs of the charges' common tails: one on each frame from `first` to `last`, at `ahead`
// units (times the x scale, toward the facing side when negative) from the fighter and `up` units
// (times the y scale) above it.
struct PuffRow {
  int32_t first;
  int32_t last;
  int32_t ahead;
  uint32_t up;
};
// Frame 1 behind the fighter, frame 2 in front (the ring and the shot).
constexpr PuffRow kShotPuffs[] = {{.first = 1, .last = 1, .ahead = 3072, .up = 18432},
                                  {.first = 2, .last = 2, .ahead = -2048, .up = 16384}};
// Every frame up to 7: above the fighter to frame 4, then in front.
constexpr PuffRow kBeamPuffs[] = {
    {.first = std::numeric_limits<int32_t>::min(), .last = 4, .ahead = 0, .up = 12288},
    {.first = 5, .last = 7, .ahead = -4096, .up = 8192}};

void Puffs(Guest g, GuestAddr fighter, std::span<const PuffRow> rows, int32_t extent,
           int32_t variant) {
  for (const PuffRow& row : rows) {
    int32_t frame = CurrentAnimationFrame(g, fighter);
    if (frame < row.first || frame > row.last) continue;
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    uint32_t dsx = uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
    uint32_t x = uint32_t(b.position[0].get()), y = uint32_t(b.position[1].get());
    int32_t px = int32_t(x + uint32_t(row.ahead) * dsx);
    int32_t py = int32_t(y - row.up * uint32_t(b.scaleY.get()));
    SpawnEffectB14At(g, px, py, b.position[2], int16_t(extent), -20, variant, 1);
  }
}

// The glow of the charge ring on frames 1 and 2.
void ChargeGlow(Guest g, GuestAddr fighter) {
  Puffs(g, fighter, kShotPuffs, ChargeExtent(g.ref<Fighter>(fighter).object.body), 0);
}

// A gathering spark of the charges: drawn from a random point within 96.0 of the spot `back`
// units (times the x scale) behind and `up` units (times the size scale) above the fighter, toward
// the focus, whose height takes the y scale or, where `focusBySize`, the size scale.
struct SparkRow {
  uint32_t back;
  uint32_t up;
  bool focusBySize;
  int32_t variant;
};
// The ring's and the shot's: 12.0 behind and 72.0 above; the beam's: 48.0 above the fighter.
constexpr SparkRow kRingSpark = {.back = 3072, .up = 18432, .focusBySize = false, .variant = 0};
constexpr SparkRow kShotSpark = {.back = 3072, .up = 18432, .focusBySize = false, .variant = 1};
constexpr SparkRow kBeamSpark = {.back = 0, .up = 12288, .focusBySize = true, .variant = 0};

void ChargeParticle(Guest g, GuestAddr fighter, const SparkRow& row) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  uint32_t back = row.back * uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
  uint32_t x = uint32_t(b.position[0].get()), y = uint32_t(b.position[1].get());
  uint32_t focus_scale = uint32_t(row.focusBySize ? b.scale.get() : b.scaleY.get());
  int32_t fx = int32_t(x + back), fy = int32_t(y - row.up * focus_scale);
  // Kept: the sparks' height uses the size scale where the ring's focus uses the y scale.
  int32_t cy = int32_t(y - row.up * uint32_t(b.scale.get()));
  SpawnChargeSpark(g, fighter, fx, cy, fx, fy, row.variant);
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

// The charged shot and beam: one shape, the beam's differences as a row. The charge c is +44;
// the shot's states 0 .. 5 are step, wait, charge, wind-up, fire and recovery, the beam has no
// wait (its states 0 .. 4 read as the shot's 0, 2 .. 5).
struct ChargedRow {
  enum Release : uint8_t { kButtons, kFrame, kGauge };
  bool waits;  // the wait for frame 1 before the charge
  bool red;    // the charge's tint: red (else cyan)
  const SparkRow* spark;
  uint32_t chargeShift;  // c += ((stat + 1) << shift) / divisor
  int32_t chargeDivisor;
  std::array<Release, 3> release;  // the release tests in order
  int32_t releaseTicks;            // the buttons count from this tick
  int32_t releaseFrame;
  int32_t windupEntryFrame;  // slot 248 with windupSignal on entry at this frame
  uint32_t windupSignal;
  int32_t windupEndFrame;
  bool beam;  // the beam's firing state (else the shot's one frame)
  std::span<const PuffRow> puffs;
  int32_t puffVariant;
};
constexpr ChargedRow kChargedShot = {
    .waits = true,
    .red = false,
    .spark = &kShotSpark,
    .chargeShift = 18,
    .chargeDivisor = 48,
    .release = {ChargedRow::kButtons, ChargedRow::kFrame, ChargedRow::kGauge},
    .releaseTicks = 2,
    .releaseFrame = 3,
    .windupEntryFrame = 1,
    .windupSignal = 2,
    .windupEndFrame = 3,
    .beam = false,
    .puffs = kShotPuffs,
    .puffVariant = 1};
constexpr ChargedRow kChargedBeam = {
    .waits = false,
    .red = true,
    .spark = &kBeamSpark,
    .chargeShift = 19,
    .chargeDivisor = 24,
    .release = {ChargedRow::kFrame, ChargedRow::kGauge, ChargedRow::kButtons},
    .releaseTicks = 5,
    .releaseFrame = 1,
    .windupEntryFrame = 0,
    .windupSignal = 1,
    .windupEndFrame = 7,
    .beam = true,
    .puffs = kBeamPuffs,
    .puffVariant = 0};

// The charge ring's charge state is the same shape: 1/32 of the stat + 1 a frame, released from
// frame 2.
constexpr ChargedRow kRingCharge = {
    .waits = true,
    .red = true,
    .spark = &kRingSpark,
    .chargeShift = 13,
    .chargeDivisor = 1,
    .release = {ChargedRow::kButtons, ChargedRow::kFrame, ChargedRow::kGauge},
    .releaseTicks = 2,
    .releaseFrame = 2};

// c / s52 / 256 with the guest's divide check on the size scale.
int32_t SizedByScale(Guest g, int32_t c, int32_t s52) {
  return rex::ppc::CheckedDivS32(g.ctx, g.base, c, s52) / 256;
}

uint32_t ChargedTail(Guest g, GuestAddr fighter, const ChargedRow& row) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t c = b.acceleration[2];
  // The beam's puffs take five eighths of the charge.
  int32_t sized = row.beam ? AddW(rex::ppc::Sraw(c, 1), rex::ppc::Sraw(c, 3)) : c;
  Puffs(g, fighter, row.puffs, SizedByScale(g, sized, b.scale), row.puffVariant);
  return 1;
}

// The charge state: true when it released (the latch advanced).
bool ChargeStep(Guest g, GuestAddr fighter, const ChargedRow& row, bool entered) {
  constexpr int32_t kChargeSound = 46;
  constexpr uint32_t kReleaseButtons = 0x700;  // 256, 512 or 1024
  if (entered) {
    ClearAttackTicks(g, fighter);
    float full = ColourFull(g), none = ColourNone(g);
    if (row.red) {
      Fade(g, fighter, full, none, none, 4);
    } else {
      Fade(g, fighter, none, full, full, 4);
    }
    TriggerSoundEffect(g, kChargeSound, 0);
  }
  bool option = GameRuleFlagActive(g);
  if (AttackTick(g, fighter) % 2 == 0) ChargeParticle(g, fighter, *row.spark);
  if (!option) FighterSpendGaugeB(g, fighter, 1, 0);
  GrowCharge(g, fighter, row.chargeShift, row.chargeDivisor);
  for (ChargedRow::Release r : row.release) {
    switch (r) {
      case ChargedRow::kButtons:
        if (AttackTick(g, fighter) >= row.releaseTicks &&
            (g.ref<Fighter>(fighter).input.pad.pressed & kReleaseButtons) != 0) {
          return true;
        }
        break;
      case ChargedRow::kFrame:
        if (CurrentAnimationFrame(g, fighter) >= row.releaseFrame) return true;
        break;
      case ChargedRow::kGauge:
        if (!option && g.ref<Fighter>(fighter).object.actor.gaugeB < 0) return true;
        break;
    }
  }
  return false;
}

// The shot's one frame of fire: an AttackObject40 40.0 in front sized by the charge.
void FireShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAhead = 10240;
  constexpr int16_t kShotLife = 321;
  constexpr int16_t kShotTimer = 64;
  constexpr int32_t kShotSound = 31;
  constexpr uint32_t kShotSignal = 80;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t q = SizedByScale(g, b.acceleration[2], b.scale);
  uint32_t ahead = kAhead * uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
  CreateAttackObject40(g, fighter, int32_t(uint32_t(b.position[0].get()) - ahead), b.position[1],
                       b.position[2], q, q / 8, kShotLife, kShotTimer);
  TriggerSoundEffect(g, kShotSound, 0);
  Slot(g, fighter, kind_slot::kSignalAttack, kShotSignal);
}

// The beam's first frame: its frame count (at most 254), the fade step, and its attack object.
void StartBeam(Guest g, GuestAddr fighter) {
  constexpr uint32_t kBeamSignalBase = 20;
  StartBeamCountdown(g, fighter);
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  uint32_t action = Slot(g, fighter, kind_slot::kCurrentAction);
  int32_t frame = CurrentAnimationFrame(g, fighter);
  Fighter& now = g.ref<Fighter>(fighter);
  const BodyRecord& nb = now.object.body;
  TransformRecord& e = now.spawnParams;
  e.offset[0] = int32_t(0u - 14336u * uint32_t(Dir(nb)) * uint32_t(nb.scaleX.get()));
  e.offset[1] = int32_t(0u - 8192u * uint32_t(nb.scaleY.get()));
  e.offset[2] = 0;
  e.extent = SizedByScale(g, nb.acceleration[2], nb.scale);
  e.param64 = 256;
  e.displayParam = 0;
  e.spriteParam = 0;
  e.param88 = int32_t(action);
  e.param92 = frame;
  e.halves108[0] = 256;
  e.spawnSound = 0;
  e.defaultSound = 1;
  GuestAddr beam = CreateAttackObject07(g, fighter, block);
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), beam);
  int32_t left = g.ref<Fighter>(fighter).object.body.actionTimer;
  Slot(g, fighter, kind_slot::kSignalAttack, uint32_t(left) + kBeamSignalBase);
}

// Every frame of the beam: three bolts along it, its object's last eight frames, the charge's
// fade, and the tint every 20 ticks. True when the beam ended (the latch advanced).
bool BeamStep(const ActionLatch& l) {
  constexpr int32_t kBoltKinds[] = {2, 4, 6};
  constexpr int32_t kTintTicks = 20;
  Guest g = l.g;
  GuestAddr fighter = l.fighter;
  if (l.entered) StartBeam(g, fighter);
  for (int32_t kind : kBoltKinds) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    uint32_t dsx = uint32_t(Dir(b)) * uint32_t(b.scaleX.get());
    int32_t x0 = int32_t(uint32_t(b.position[0].get()) - 14336u * dsx);
    int32_t y0 = int32_t(uint32_t(b.position[1].get()) - 8192u * uint32_t(b.scaleY.get()));
    int32_t x1 =
        int32_t(uint32_t(x0) + dsx * uint32_t(rex::ppc::Sraw(b.acceleration[2], 18)) * 256u);
    CreateEffectC49(g, x0, y0, b.position[2], x1, y0, b.position[2], 6, 0, kind);
  }
  if (StepBeamCountdown(g, fighter)) return true;
  if (AttackTick(g, fighter) % kTintTicks == 0) {
    float full = ColourFull(g), none = ColourNone(g);
    Fighter::SetTintFromSetting(g, fighter, g.f32(FighterKind03::kBeamTint), none, none, full, none,
                                none, kTintTicks);
  }
  return false;
}

uint32_t RunCharged(Guest g, GuestAddr fighter, const ChargedRow& row) {
  constexpr uint32_t kRecoverySignal = 8;
  constexpr int32_t kRecoveryFrame = 7;
  ActionLatch l = CommitActionLatch(g, fighter);
  // The beam's states 1 .. read as the shot's 2 ..
  uint32_t state = (!row.waits && l.state >= 1) ? uint32_t(l.state) + 1 : l.state;
  switch (state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      if (CurrentAnimationFrame(g, fighter) >= 1) return l.Advance();
      break;
    case 2:
      if (ChargeStep(g, fighter, row, l.entered)) return l.Advance();
      Slot(g, fighter, kind_slot::kFrameHold);
      break;
    case 3:
      if (l.entered && CurrentAnimationFrame(g, fighter) == row.windupEntryFrame) {
        Slot(g, fighter, kind_slot::kLandWithImpact, row.windupSignal);
      }
      if (CurrentAnimationFrame(g, fighter) >= row.windupEndFrame) return l.Advance();
      break;
    case 4:
      if (!row.beam) {
        FireShot(g, fighter);
        return l.Advance();
      }
      if (BeamStep(l)) return l.Advance();
      break;
    case 5:
      if (row.beam && l.entered && CurrentAnimationFrame(g, fighter) == kRecoveryFrame) {
        Slot(g, fighter, kind_slot::kLandWithImpact, kRecoverySignal);
      }
      if (EndState(l)) return 0;
      break;
    default:
      break;
  }
  return ChargedTail(g, fighter, row);
}

}  // namespace

uint32_t FighterKind03::HandleFanSpecial(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind03Fan);
}

uint32_t FighterKind03::HandleChargeRing(Guest g, GuestAddr fighter) {
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 1 ? l.Advance() : 1;
    case 2:
      if (ChargeStep(g, fighter, kRingCharge, l.entered)) return l.Advance();
      Slot(g, fighter, kind_slot::kFrameHold);
      ChargeGlow(g, fighter);
      return 1;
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

uint32_t FighterKind03::UpdateChargedShot(Guest g, GuestAddr fighter) {
  return RunCharged(g, fighter, kChargedShot);
}

uint32_t FighterKind03::UpdateChargedBeam(Guest g, GuestAddr fighter) {
  return RunCharged(g, fighter, kChargedBeam);
}

}  // namespace qf
