// Kind 27's charged shot and charged beam: one machine on the action latch, the two attacks' own
// anchors, frame limits, trailing glows and firing as a row each.
#include "quillfang_pch.h"

#include <span>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::Sraw;
using rex::ppc::SubW;

namespace {

const BodyRecord& BodyOf(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body;
}
int32_t Dir(const BodyRecord& b) {
  return 2 * int32_t(b.facing) - 1;
}
// x + dir * s56 * units and y - scale * units, in wrapping arithmetic.
int32_t Across(const BodyRecord& b, int32_t units) {
  return AddW(b.position[0], MulW(MulW(Dir(b), b.scaleX), units));
}
int32_t Up(const BodyRecord& b, int32_t scale, int32_t units) {
  return SubW(b.position[1], MulW(scale, units));
}
// The charge's signed 16-bit integer part.
int32_t WholeCharge(const BodyRecord& b) {
  return int16_t(uint32_t(b.acceleration[2].get()) >> 16);
}
// (q * s52) / 256, toward zero: the size of what the charge makes.
int32_t Sized(const BodyRecord& b, int32_t q) {
  return DivS32(MulW(q, b.scale), 256);
}

// The trailing glow of one sequence frame: its point (x + dir * s56 * ahead, y - s60 * up), the
// part of the charge that sizes it, and its layer (one above the fighter, or fixed).
struct TrailRow {
  enum Part : uint8_t { kQuarter, kHalf, kWhole };
  static constexpr int32_t kOwnLayer = 0x10000;  // no 16-bit layer: one above the fighter's

  int32_t frame;  // 0: every frame the rows before it do not name
  int32_t ahead;
  int32_t up;
  Part part;
  int32_t layer = kOwnLayer;
};

struct ChargedRow {
  int32_t sparkAhead;  // the sparks' anchor: x + dir * s56 * sparkAhead, y - s52 * sparkUp
  int32_t sparkUp;
  int32_t windupEnd;  // the frame that ends the wind-up
  int32_t trailLast;  // above this frame no trailing glow
  std::span<const TrailRow> trail;
  bool beam;
};

// clang-format off
constexpr TrailRow kShotTrail[] = {
    {.frame = 1, .ahead = -0xC00, .up = 0x2200, .part = TrailRow::kQuarter},
    {.frame = 2, .ahead = 0x2200, .up = 0x2200, .part = TrailRow::kHalf},
    {.frame = 3, .ahead = 0x2800, .up = 3, .part = TrailRow::kWhole},  // a plain 3 * s60
    {.frame = 4, .ahead = 0x1A00, .up = 0x4A00, .part = TrailRow::kWhole},
    {.frame = 0, .ahead = -0x4400, .up = 0x4200, .part = TrailRow::kQuarter},
};
constexpr TrailRow kBeamTrail[] = {
    {.frame = 1, .ahead = -0xC00, .up = 0x3800, .part = TrailRow::kQuarter},
    {.frame = 2, .ahead = -0x3C00, .up = 0x3E00, .part = TrailRow::kHalf, .layer = -20},
    {.frame = 0, .ahead = 0x800, .up = 0x2C00, .part = TrailRow::kQuarter},
};
// clang-format on
constexpr ChargedRow kShot = {.sparkAhead = -0x4400,
                              .sparkUp = 0x4200,
                              .windupEnd = 5,
                              .trailLast = 4,
                              .trail = kShotTrail,
                              .beam = false};
constexpr ChargedRow kBeam = {.sparkAhead = 0x800,
                              .sparkUp = 0x2C00,
                              .windupEnd = 2,
                              .trailLast = 2,
                              .trail = kBeamTrail,
                              .beam = true};
// Each trail names its frames 1 .. trailLast in order, then the row for every other frame.
constexpr bool TrailCoversItsFrames(const ChargedRow& row) {
  if (row.trail.size() != size_t(row.trailLast) + 1) return false;
  for (size_t i = 0; i < row.trail.size(); ++i) {
    if (row.trail[i].frame != (i + 1 < row.trail.size() ? int32_t(i) + 1 : 0)) return false;
  }
  return true;
}
static_assert(TrailCoversItsFrames(kShot) && TrailCoversItsFrames(kBeam));

// The end of an update that stays in its state: the glow of the sequence frame, none above the
// row's last. Always 1.
uint32_t Trail(Guest g, GuestAddr fighter, const ChargedRow& row) {
  constexpr int32_t kVariant = 0;
  constexpr int16_t kTimer = 1;
  if (CurrentAnimationFrame(g, fighter) > row.trailLast) return 1;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  const TrailRow* pick = &row.trail.back();
  for (const TrailRow& r : row.trail) {
    if (r.frame == frame) {
      pick = &r;
      break;
    }
  }
  const BodyRecord& b = BodyOf(g, fighter);
  int32_t c = b.acceleration[2];
  int32_t q = pick->part == TrailRow::kQuarter ? Sraw(c, 18)
              : pick->part == TrailRow::kHalf  ? Sraw(c, 17)
                                               : WholeCharge(b);
  int32_t layer = pick->layer == TrailRow::kOwnLayer ? b.drawLayer + 1 : pick->layer;
  SpawnEffectB14At(g, Across(b, pick->ahead), Up(b, b.scaleY, pick->up), b.position[2], Sized(b, q),
                   int16_t(layer), kVariant, kTimer);
  return 1;
}

// The charging state: true when it ends (the latch is then advanced).
bool Charge(Guest g, GuestAddr fighter, const ChargedRow& row, bool entered) {
  constexpr int32_t kChargeSound = 46;
  constexpr int32_t kButtonsFrom = 5;
  constexpr uint32_t kReleaseButtons = 0x700;
  if (entered) {
    ClearStepCounter(g, fighter);
    Fighter::SetColourVectorsFromSetting(g, fighter, ColourFull(g), ColourNone(g), ColourNone(g),
                                         4);
    TriggerSoundEffect(g, kChargeSound, 0);
  }
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, 2) == 0) {
    const BodyRecord& b = BodyOf(g, fighter);
    int32_t ax = Across(b, row.sparkAhead), ay = Up(b, b.scale, row.sparkUp);
    SpawnChargeSpark(g, fighter, ax, ay, ax, ay, 0);
  }
  bool ruled = GameRuleFlagActive(g);
  if (!ruled) FighterSpendGaugeB(g, fighter, 1, 0);
  GrowCharge(g, fighter, 19, 24);  // 0x80000 * (stat + 1) / 24
  if (CurrentAnimationFrame(g, fighter) >= 1) return true;
  const Fighter& f = g.ref<Fighter>(fighter);
  if (!ruled && f.object.actor.gaugeB < 0) return true;
  return f.stepCounter.count >= kButtonsFrom && (f.input.pad.pressed & kReleaseButtons) != 0;
}

// The shot's one update of fire: an AttackObject30 from just behind and above the fighter's
// position, sized by the charge.
void FireShot(Guest g, GuestAddr fighter) {
  constexpr uint32_t kShotSignal = 50;
  constexpr int32_t kShotSound = 29;
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = BodyOf(g, fighter);
  // Plain products on the 16.16 position: within a pixel of it.
  e.position[0] = SubW(b.position[0], MulW(MulW(3, Dir(b)), b.scaleX));
  e.position[1] = SubW(b.position[1], MulW(5, b.scaleY));
  e.position[2] = b.position[2];
  e.velocity[0] = Fixed16(4);
  e.velocity[1] = Fixed16(-4);
  e.velocity[2] = 0;
  e.acceleration[0] = 0;
  e.acceleration[1] = Fixed16(0.125);
  e.acceleration[2] = 0;
  e.extent = Sized(b, WholeCharge(b));
  e.displayParam = 0;
  e.spriteParam = 0;
  CreateAttackObject30(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  Slot(g, fighter, kind_slot::kSignalAttack, kShotSignal);
  TriggerSoundEffect(g, kShotSound, 0);
}

// The beam's first update: its countdown and decay, and its attack object held in +384.
void StartBeam(Guest g, GuestAddr fighter) {
  constexpr int32_t kBeamSound = 968;
  constexpr int32_t kSignalBase = 20;
  StartBeamCountdown(g, fighter);
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = BodyOf(g, fighter);
  e.param64 = 256;
  e.halves108[0] = 256;
  e.defaultSound = 1;
  e.offset[2] = 0;
  e.spawnSound = 0;
  e.extent = Sized(b, WholeCharge(b));
  e.offset[0] = -MulW(MulW(Dir(b), b.scaleX), 0x3C00);
  e.offset[1] = -MulW(b.scaleY, 0x3E00);
  e.param88 = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  g.ref<Fighter>(fighter).spawnParams.param92 = CurrentAnimationFrame(g, fighter);
  TransformRecord& last = g.ref<Fighter>(fighter).spawnParams;
  last.displayParam = 0;
  last.spriteParam = 0;
  GuestAddr made = CreateAttackObject07(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), made);
  TriggerSoundEffect(g, kBeamSound, 0);
  Slot(g, fighter, kind_slot::kSignalAttack,
       uint32_t(int32_t(BodyOf(g, fighter).actionTimer) + kSignalBase));
}

// Every update of the beam: its three pieces out to the charge's reach, its countdown, and the
// tint every 20 ticks. True when the countdown ran out (the latch is then advanced).
bool Beam(Guest g, GuestAddr fighter, bool entered) {
  constexpr int32_t kPieces[] = {2, 4, 6};
  constexpr uint8_t kPieceKind = 6;
  constexpr int32_t kTintEvery = 20;
  if (entered) StartBeam(g, fighter);
  for (int32_t piece : kPieces) {
    const BodyRecord& b = BodyOf(g, fighter);
    int32_t xn = Across(b, -0x3C00), yb = Up(b, b.scaleY, 0x3E00), z = b.position[2];
    int32_t reach = MulW(MulW(MulW(Dir(b), Sraw(b.acceleration[2], 18)), b.scaleX), 256);
    CreateEffectC49(g, xn, yb, z, AddW(xn, reach), yb, z, kPieceKind, 0, piece);
  }
  if (StepBeamCountdown(g, fighter)) return true;
  if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, kTintEvery) == 0) {
    float full = ColourFull(g), none = ColourNone(g);
    Fighter::SetTintFromSetting(g, fighter, g.f32(addr::kStateC), none, none, full, none, none,
                                kTintEvery);
  }
  return false;
}

uint32_t RunCharged(Guest g, GuestAddr fighter, const ChargedRow& row) {
  constexpr uint32_t kWindUpSignal = 1;
  constexpr uint32_t kRecoverySignal = 3;
  constexpr int32_t kRecoveryFrame = 2;
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      if (Charge(g, fighter, row, l.entered)) return l.Advance();
      Slot(g, fighter, kind_slot::kFrameHold);
      break;
    case 2:
      if (l.entered && CurrentAnimationFrame(g, fighter) == 0) {
        Slot(g, fighter, kind_slot::kLandWithImpact, kWindUpSignal);
      }
      if (CurrentAnimationFrame(g, fighter) >= row.windupEnd) return l.Advance();
      break;
    case 3:
      if (!row.beam) {
        FireShot(g, fighter);
        return l.Advance();
      }
      if (Beam(g, fighter, l.entered)) return l.Advance();
      break;
    case 4:
      if (l.entered) {
        if (row.beam && CurrentAnimationFrame(g, fighter) == kRecoveryFrame) {
          Slot(g, fighter, kind_slot::kLandWithImpact, kRecoverySignal);
        }
        float none = ColourNone(g);
        Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, 30);
      }
      if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) break;
      EndByGauge(g, fighter);
      return 0;
    default:
      break;
  }
  return Trail(g, fighter, row);
}

}  // namespace

uint32_t FighterKind27::StepChargeShot(Guest g, GuestAddr fighter) {
  return RunCharged(g, fighter, kShot);
}

uint32_t FighterKind27::StepChargeBeam(Guest g, GuestAddr fighter) {
  return RunCharged(g, fighter, kBeam);
}

}  // namespace qf
