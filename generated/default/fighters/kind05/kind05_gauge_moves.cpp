#include "quillfang_pch.h"

#include <algorithm>
#include <array>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind05/kind05_steps.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::Fixed16;

using namespace kind05;  // NOLINT(google-build-using-namespace)

namespace {

using K = FighterKind05;

constexpr int32_t kFlashFrames = 4;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kBurstVariant = 6;
constexpr int16_t kBurstOrder = -20;

// The special frame of the family on the action latch: the animation step, the wait for frame 2,
// the firing state (the flash and the method's entry work on its first call, its step every call,
// its exit test before or after the step) and the fade back with the end by gauge B once the
// animation has ended. `idle` answers wherever the frame answers 1 (0: 1 alone).
struct SpecialRow {
  std::array<GuestAddr, 3> flash;
  void (*entry)(Guest g, GuestAddr fighter);
  void (*step)(Guest g, GuestAddr fighter, bool entered);
  bool (*exit)(Guest g, GuestAddr fighter);
  bool exitFirst;
  uint32_t (*idle)(Guest g, GuestAddr fighter) = nullptr;
  bool stopCue = false;  // the looping cue stopped before the end
};

uint32_t RunSpecialFrame(Guest g, GuestAddr fighter, const SpecialRow& row) {
  ActionLatch l = CommitActionLatch(g, fighter);
  auto idle = [&] { return row.idle ? row.idle(g, fighter) : 1u; };
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) >= 2 ? l.Advance() : idle();
    case 2:
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, g.f32(row.flash[0]), g.f32(row.flash[1]),
                                             g.f32(row.flash[2]), kFlashFrames);
        if (row.entry) row.entry(g, fighter);
      }
      if (row.exitFirst && row.exit(g, fighter)) return l.Advance();
      if (row.step) row.step(g, fighter, l.entered);
      if (!row.exitFirst && row.exit(g, fighter)) return l.Advance();
      return idle();
    case 3:
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g),
                                             ColourNone(g), kFadeFrames);
      }
      if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return idle();
      if (row.stopCue) CueStopAndRelease(g, AddrOf(fighter, &K::loopCue));
      EndByGauge(g, fighter);
      return 0;
    default:
      return idle();
  }
}

bool FrameAbove2(Guest g, GuestAddr fighter) {
  return CurrentAnimationFrame(g, fighter) > 2;
}
bool FrameFrom3(Guest g, GuestAddr fighter) {
  return CurrentAnimationFrame(g, fighter) >= 3;
}

// The chest point: 14.0 ahead and 98.0 up at scale 1.0.
struct Point {
  int32_t x, y, z;
};
Point Chest(const BodyRecord& b) {
  return {SubW(b.position[0], MulW(MulW(Dir(b), 3584), b.scale)),
          SubW(b.position[1], MulW(25088, b.scale)), b.position[2]};
}
// A random x within 256.0 of the view's centre.
int32_t AroundViewCentre(Guest g) {
  int32_t r = RandomBelow(g, Fixed16(512));
  return AddW(SubW(g.ref<PlayWork>(GetPlayWork(g)).centreX, Fixed16(256)), r);
}

// The drops: one launcher object on every even tick while fewer than the limit have dropped,
// from above the view or at the fighter's height, in one of three depths.
template <bool Sky>
void Drop(Guest g, GuestAddr fighter, bool) {
  constexpr int32_t kDepths[] = {0, Fixed16(96), Fixed16(192)};
  const Fighter& f = g.ref<Fighter>(fighter);
  int32_t b = SpecialStat(f);
  int32_t limit = Sky ? (b >> 1) + 4 : (b >> 2) + 3;
  int32_t dropped = f.object.body.actionTimer;
  if (!EvenTick(f) || dropped >= limit) return;
  int32_t h = RandomBelow(g, 3);
  int32_t depth = kDepths[uint32_t(h) < 3 ? h : 0];
  TransformRecord& e = ResetBlock(g, fighter);
  int32_t x = AroundViewCentre(g);
  const Fighter& after = g.ref<Fighter>(fighter);
  e.position[0] = x;
  e.position[2] = depth;
  e.position[1] = Sky ? Fixed16(-512) : int32_t(after.object.body.position[1]);
  e.defaultSound = after.object.body.actionTimer == 0 ? 1 : 0;
  if (Sky) {
    e.acceleration[1] = Fixed16(0.25);
    CreateLauncherObject02(g, fighter, Block(fighter));
  } else {
    CreateLauncherObject01B(g, fighter, Block(fighter));
  }
  Fighter& done = g.ref<Fighter>(fighter);
  done.object.body.actionTimer = int16_t(done.object.body.actionTimer + 1);
  Slot(g, fighter, kind_slot::kAttackEventA);
}
void ClearTicksOf(Guest g, GuestAddr fighter) {
  ClearTicks(g.ref<Fighter>(fighter));
}

// One large launcher object 64.0 ahead, grown by the stat byte.
void ReleaseLauncher(Guest g, GuestAddr fighter) {
  TransformRecord& e = ResetBlock(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  e.defaultSound = 1;
  e.position[1] = Fixed16(-512);
  e.acceleration[1] = Fixed16(0.25);
  e.position[2] = b.position[2];
  e.extent = Scaled(AddW(256, MulW(88, SpecialStat(f))), b.scale);
  e.position[0] = SubW(b.position[0], MulW(MulW(Dir(b), 16384), b.scale));
  CreateLauncherObject03(g, fighter, Block(fighter));
  Slot(g, fighter, kind_slot::kSignalAttack, 90);
}

// Gauge A refilled by b / 128 of its maximum, with a burst of six sparks at the chest.
void RefillGaugeA(Guest g, GuestAddr fighter) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  Point c = Chest(b);
  int32_t s = b.scale;
  SpawnEffectB11At(g, c.x, c.y, c.z, s, kBurstOrder, kBurstVariant);
  for (int spark = 0; spark < 6; ++spark) {
    int32_t vx = MulW(s, RandomBelow(g, 384) - 192);
    int32_t vy = -MulW(s, RandomBelow(g, 256));
    const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB17WithMotion(g, c.x, c.y, c.z, vx, vy, 0, 0, MulW(16, s), 0, s, LayerUp(now),
                             now.facing, kBurstVariant);
  }
  Slot(g, fighter, kind_slot::kSignalAttack, 20);
  TriggerSoundEffect(g, 935, 0);
  // Formed at full width and limited to the maximum, so that a large maximum cannot wrap the
  // refill into a drain.
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  int32_t max = a.gaugeAMax;
  int32_t sum = int32_t(a.gaugeA) + DivS32(MulW(SpecialStat(g.ref<Fighter>(fighter)), max), 128);
  a.gaugeA = int16_t(std::min(sum, max));
}

// An attack object at the fighter, after a burst at the chest.
void ReleaseTrail(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  Point c = Chest(b);
  SpawnEffectB11At(g, c.x, c.y, c.z, b.scale, LayerUp(b), kBurstVariant);
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  int32_t power = 8 + DivS32(3 * SpecialStat(g.ref<Fighter>(fighter)), 4);
  CreateAttackObject39(g, fighter, now.position[0], now.position[1], now.position[2], now.scale,
                       power, 321, 64);
  Slot(g, fighter, kind_slot::kSignalAttack, 60);
}

// Gauge A of every fighter with a team changed by the stat byte's share of its maximum: the
// fighter's attribute 11 may halve, negate or cancel it; a negative gauge in a reaction action is
// left alone.
void WaveGaugeA(Guest g, GuestAddr fighter) {
  constexpr uint8_t kNoTeam = 255;
  constexpr uint32_t kWaveAttribute = 11;
  constexpr int32_t kFirstReaction = 96, kLastReaction = 159;
  ClearTicks(g.ref<Fighter>(fighter));
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  Point c = Chest(b);
  SpawnEffectB11At(g, c.x, c.y, c.z, b.scale, kBurstOrder, kBurstVariant);
  Slot(g, fighter, kind_slot::kSignalAttack, 30);
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    GuestAddr other = SlotFighter(g, slot);
    if (other == 0 || g.ref<Fighter>(other).object.actor.teamB == kNoTeam) continue;
    if (g.ref<Fighter>(other).object.actor.gaugeA < 0 &&
        int32_t(Slot(g, other, kind_slot::kCurrentAction)) >= kFirstReaction &&
        int32_t(Slot(g, other, kind_slot::kCurrentAction)) <= kLastReaction) {
      continue;
    }
    int32_t stat = SpecialStat(g.ref<Fighter>(fighter));
    // The share saturates at the halfword's range instead of wrapping.
    int32_t share = DivS32(MulW(g.ref<Fighter>(other).object.actor.gaugeAMax, stat), 64);
    int16_t amount = int16_t(std::clamp(share, -32768, 32767));
    int16_t gain =
        int16_t(ComputeFighterValueFromState(g, other, kWaveAttribute, uint32_t(int32_t(amount))));
    ScoreAddClamped(g, fighter, other, gain);
    ActorRecord& a = g.ref<Fighter>(other).object.actor;
    int32_t max = a.gaugeAMax;
    int32_t sum = std::min(int32_t(a.gaugeA) + gain, max);
    a.gaugeA = int16_t(std::max(sum, 0));
  }
}
// A falling spark over the view on every even tick after the first call.
void WaveSpark(Guest g, GuestAddr fighter, bool entered) {
  if (entered || !EvenTick(g.ref<Fighter>(fighter))) return;
  int32_t x = AroundViewCentre(g);
  int32_t y = -RandomBelow(g, Fixed16(512));
  int32_t z = SubW(RandomBelow(g, Fixed16(256)), Fixed16(32));
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB17WithMotion(g, x, y, z, 0, 0, 0, 0, 0x1000, 0, MulW(2, b.scale), LayerUp(b),
                           b.facing, kBurstVariant);
  TriggerSoundEffect(g, 936, 0);
}

// The looped strike ends early when the first sequence record has fired.
bool LoopedExit(Guest g, GuestAddr fighter) {
  constexpr uint32_t kEndCode = 3;
  if (CurrentAnimationFrame(g, fighter) > 2) return true;
  if (g.ref<Fighter>(fighter).sequences[0].output.count <= 0) return false;
  Slot(g, fighter, kind_slot::kLandWithImpact, kEndCode);
  LatchRecordInit(g, AddrOf(fighter, &Fighter::sequences));
  return true;
}
// On every even tick the previous strike object is marked finished and a new one takes its place.
void RenewStrike(Guest g, GuestAddr fighter, bool) {
  if (!EvenTick(g.ref<Fighter>(fighter))) return;
  GuestAddr handle = AddrOf(fighter, &Fighter::handle384);
  if (GuestAddr previous = HandleGet(g, handle)) g.ref<GameObject>(previous).finished = 1;
  TransformRecord& e = ResetBlock(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  e.offset[0] = 0;
  e.offset[1] = 0;
  e.offset[2] = 0;
  e.extent = Scaled(MulW(2, f.object.body.scale), AddW(256, MulW(24, SpecialStat(f))));
  e.float144 = rex::ppc::MulS(float(f.stepCounter.count.get()), g.f32(addr::kBannerDimStep));
  GuestAddr strike = CreateAttackObject24(g, fighter, Block(fighter));
  HandleRelease(g, handle, strike);
  Slot(g, fighter, kind_slot::kAttackEventA);
}
// The looping sound starts once the frame counter has passed 12, into the cue slot while it holds
// none.
uint32_t LoopSound(Guest g, GuestAddr fighter) {
  constexpr int32_t kSoundAfter = 12;
  GuestAddr cue = AddrOf(fighter, &K::loopCue);
  if (g.ref<Fighter>(fighter).updateCounterA.count > kSoundAfter && g.ref<CueSlot>(cue).cue == 0) {
    TriggerSoundEffect(g, 934, cue);
  }
  return 1;
}

constexpr FanRow kKind05Fan = {
    .divisor = 8, .limit = 56, .ahead = 256, .up = 208, .fireFrame = 2, .resetBlock = true};

// The drops' flash and the gauge moves' flash (image floats).
constexpr std::array<GuestAddr, 3> kDropFlash = {addr::kMirrorShrink, addr::kMirrorShrink,
                                                 addr::kCoordLow};
constexpr std::array<GuestAddr, 3> kGaugeFlash = {addr::kOne, K::kRatio32, addr::kOne};
constexpr std::array<GuestAddr, 3> kLoopFlash = {addr::kCoordLow, addr::kCoordHigh,
                                                 addr::kCoordLow};

constexpr SpecialRow kSkyDrops = {kDropFlash, &ClearTicksOf, &Drop<true>, &FrameAbove2, false};
constexpr SpecialRow kGroundDrops = {kDropFlash, &ClearTicksOf, &Drop<false>, &FrameAbove2, false};
constexpr SpecialRow kDropLauncher = {kDropFlash, &ReleaseLauncher, nullptr, &FrameAbove2, false};
constexpr SpecialRow kGaugeARefill = {kGaugeFlash, &RefillGaugeA, nullptr, &FrameFrom3, false};
constexpr SpecialRow kTrailStrike = {kGaugeFlash, &ReleaseTrail, nullptr, &FrameAbove2, false};
constexpr SpecialRow kGaugeAWave = {kGaugeFlash, &WaveGaugeA, &WaveSpark, &FrameAbove2, true};
constexpr SpecialRow kLoopedStrike = {kLoopFlash, &ClearTicksOf, &RenewStrike, &LoopedExit,
                                      true,       &LoopSound,    true};

}  // namespace

uint32_t FighterKind05::UpdateProjectileFan(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind05Fan);
}
uint32_t FighterKind05::UpdateGaugeARefill(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kGaugeARefill);
}
uint32_t FighterKind05::UpdateTrailStrike(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kTrailStrike);
}
uint32_t FighterKind05::UpdateSkyDrops(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kSkyDrops);
}
uint32_t FighterKind05::UpdateGroundDrops(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kGroundDrops);
}
uint32_t FighterKind05::UpdateDropLauncher(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kDropLauncher);
}
uint32_t FighterKind05::UpdateLoopedStrike(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kLoopedStrike);
}
uint32_t FighterKind05::UpdateGaugeAWave(Guest g, GuestAddr fighter) {
  return RunSpecialFrame(g, fighter, kGaugeAWave);
}

}  // namespace qf
