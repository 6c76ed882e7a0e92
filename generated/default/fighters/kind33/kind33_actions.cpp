/*
 * Steps the moves and body scaling of one fighter class, frame by frame. StepCommandsAndScale
 * first lets commands be dispatched, then applies the scale pulse or step that belongs to the
 * resulting action. The attack steps answer 1 while they run and finish through End, which answers
 * 0; the hover and the pull go through several actions by way of Then. Most wobbles share one
 * phase, kept in the body's acceleration[2], so an action that needs a known phase must set it
 * first. The pull also shares cueStarted with StepCommandsAndScale, which cuts its sound.
 */
#include "quillfang_pch.h"

#include <array>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind_shapes/scale_pulse.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;

namespace {

using K = FighterKind33;

constexpr int32_t kOne = 256;  // scale 1.0 (8.8)
// One sine cycle is 1024 phase steps. Masking also wraps negative phases: 0 - 512 becomes 512, so
// callers may subtract without checking.
constexpr int32_t kTableMask = 1023;
constexpr int32_t kHalfTurn = 512;
constexpr int32_t kShotSound = 29;

BodyRecord& Body(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).object.body;
}
int32_t Sine(Guest g, int32_t phase) {
  // The narrowing to int16_t restores the sign of the table's 16-bit value; without it negative
  // halves of the wave could read as large positives.
  return int16_t(SinFromTable(g, phase & kTableMask));
}
int32_t Action(Guest g, GuestAddr fighter) {
  return int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
}
// The wobble of the shots and the pull: +64 = 256 + sin(p) / d, +68 = 256 + sin(p - 512) / d,
// the phase +44 moved on by `step` (truncating quotients).
void Wobble(Guest g, GuestAddr fighter, int32_t d, int32_t step) {
  // The phase is read once, so both axes use the same p, half a cycle apart: one stretches while
  // the other shrinks. A larger d gives a smaller wobble.
  int32_t p = Body(g, fighter).acceleration[2];
  int32_t sx = Sine(g, p), sy = Sine(g, SubW(p, kHalfTurn));
  BodyRecord& b = Body(g, fighter);
  b.scaleFactorX = AddW(kOne, DivS32(sx, d));
  b.scaleFactorY = AddW(kOne, DivS32(sy, d));
  b.acceleration[2] = AddW(p, step);
}
// x by vx along the facing, then y by vy.
void Move(Guest g, GuestAddr fighter) {
  MoveForward(g, fighter, Body(g, fighter).velocity[0]);
  BodyRecord& b = Body(g, fighter);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}
// An AttackObject02 from the emit block: at (x', y', z), the given speed, falling at 4096, its
// display words 0, +108 16383 and its size 3 * (scale / 4).
void Shoot(Guest g, GuestAddr fighter, int32_t x, int32_t y, std::array<int32_t, 3> v) {
  constexpr int32_t kShotFall = 4096;
  constexpr int16_t kShotParam = 16383;
  TransformRecord& e = FreshSpawnParams(g, fighter);
  const BodyRecord& b = Body(g, fighter);
  e.position[0] = x;
  e.position[1] = y;
  e.position[2] = b.position[2];
  for (size_t i = 0; i < 3; ++i) e.velocity[i] = v[i];
  e.acceleration[0] = 0;
  e.acceleration[1] = kShotFall;
  e.acceleration[2] = 0;
  e.displayParam = 0;
  e.spriteParam = 0;
  e.halves108[0] = kShotParam;
  // The division comes first and drops the remainder: scale 256 gives 192, but 255 gives 63 * 3 =
  // 189.
  e.extent = MulW(3, DivS32(b.scale, 4));
  CreateAttackObject02(g, fighter, AddrOf(fighter, &Fighter::spawnParams));
}
// One action's end: slot 53, 0.
uint32_t End(Guest g, GuestAddr fighter) {
  // The 0 lets a step write `return End(...)` and so report that it is over.
  Slot(g, fighter, kind_slot::kEndAction);
  return 0;
}
void Then(Guest g, GuestAddr fighter, int32_t action) {
  BeginAction(g, fighter);
  StartActionSlot(g, fighter, action);
}

// The per-frame scale pulses: the action groups (at most one holds) and their pulse size and step.
struct ActionRange {
  // Both ends are inclusive.
  int32_t low, high;
};
struct PulseGroupRow {
  // Unused places must hold kNoRange; left zero-filled they would read as {0, 0} and match action
  // 0.
  std::array<ActionRange, 6> ranges;
  int32_t k, t;
};
// Low above high makes it empty: no number is both at least 1 and at most 0.
constexpr ActionRange kNoRange = {1, 0};
constexpr auto kPulseGroups = std::to_array<PulseGroupRow>({
    {{{{16, 22}, kNoRange, kNoRange, kNoRange, kNoRange, kNoRange}}, 8, 32},
    {{{{23, 23}, {27, 29}, {50, 51}, {37, 38}, kNoRange, kNoRange}}, 16, 64},
    {{{{96, 100}, {102, 105}, {111, 111}, {113, 113}, {162, 162}, {88, 88}}}, 32, 64},
    {{{{24, 24}, {5, 5}, kNoRange, kNoRange, kNoRange, kNoRange}}, 32, 32},
    {{{{120, 121}, kNoRange, kNoRange, kNoRange, kNoRange, kNoRange}}, 16, 64},
});
static_assert([] {
  // No action falls into two groups.
  for (int32_t a = 0; a < 256; ++a) {
    // The break counts a group once even if two of its ranges overlap, so only a clash between
    // different groups fails the build.
    int groups = 0;
    for (const PulseGroupRow& r : kPulseGroups) {
      for (const ActionRange& range : r.ranges) {
        if (a >= range.low && a <= range.high) {
          ++groups;
          break;
        }
      }
    }
    if (groups > 1) return false;
  }
  return true;
}());
bool InGroup(const PulseGroupRow& row, int32_t a) {
  for (const ActionRange& r : row.ranges) {
    if (a >= r.low && a <= r.high) return true;
  }
  return false;
}

// Shrinks the height by 1/256 a run and stops at 0, so from 256 it takes 256 runs. A value already
// at or below 0 is left alone.
void LowerYScale(Guest g, GuestAddr fighter) {
  BodyRecord& b = Body(g, fighter);
  if (b.scaleFactorY > 0) b.scaleFactorY = SubW(b.scaleFactorY, 1);
}
// Each action's own scale step.
struct ActionStepRow {
  int32_t action;
  void (*step)(Guest g, GuestAddr fighter);
};
// None of these actions lies in a pulse group, so an action gets either a group's pulse or its own
// step. The static check above covers only the groups, so keep this in mind when adding a row.
constexpr auto kActionSteps = std::to_array<ActionStepRow>({
    {107, &K::StepSquashStretchSlow},
    {25, &K::PulseScaleFast},
    {26, &K::PulseScaleMedium},
    {101, &K::PulseScaleSlow},
    {112, &K::StepSquashStretchFast},
    {114, &LowerYScale},
});

}  // namespace

void FighterKind33::ResetMembers(Guest g, GuestAddr fighter) {
  ResetKindMembers(g, fighter, RowNamed(kKind33Constructors, "FighterKind33::Construct"));
}

void FighterKind33::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind33Arming, code, value);
}

// The same idea as Wobble but a quarter cycle on: phase 0 starts X at entry 256 and Y at 768, the
// two extremes. At 8 a run a full cycle takes 128 runs.
void FighterKind33::StepSquashStretchSlow(Guest g, GuestAddr fighter) {
  constexpr int32_t kQuarter = 256, kDivisor = 128, kStep = 8;
  int32_t p = Body(g, fighter).acceleration[2];
  Body(g, fighter).scaleFactorX = AddW(kOne, DivS32(Sine(g, AddW(p, kQuarter)), kDivisor));
  int32_t q = Body(g, fighter).acceleration[2];
  Body(g, fighter).scaleFactorY = AddW(kOne, DivS32(Sine(g, SubW(q, kQuarter)), kDivisor));
  Body(g, fighter).acceleration[2] = AddW(p, kStep);
}

void FighterKind33::StepSquashStretchFast(Guest g, GuestAddr fighter) {
  constexpr int32_t kNarrow = 1024, kWide = 128, kStep = 64;
  // Animation frame 0 wobbles eight times as strongly as the later frames. The step of 64 closes a
  // cycle in 16 runs.
  int32_t d = CurrentAnimationFrame(g, fighter) != 0 ? kNarrow : kWide;
  Wobble(g, fighter, d, kStep);
}

void FighterKind33::ForwardSlot76(PPCContext& ctx, uint8_t* base) {
  constexpr uint32_t kSlot76 = 76;
  ForwardToSlot(ctx, base, kSlot76);
}

void FighterKind33::StepCommandsAndScale(Guest g, GuestAddr fighter) {
  // Commands go first because they can change the action; the action is read only afterwards, so
  // the scaling fits the new one.
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand,
                     "FighterKind33::StepCommandsAndScale");
  for (const PulseGroupRow& row : kPulseGroups) {
    if (InGroup(row, Action(g, fighter))) RunScalePulse(g, fighter, row.k, row.t);
  }
  int32_t a = Action(g, fighter);
  for (const ActionStepRow& row : kActionSteps) {
    if (row.action == a) {
      row.step(g, fighter);
      break;
    }
  }
  // Cuts the pull's sound when the fighter has left both pull actions with the flag still set,
  // that is, when the pull was broken off. A pull that runs to its end clears the flag itself in
  // StepPull.
  if (g.ref<FighterKind33>(fighter).cueStarted != 0) {
    int32_t now = Action(g, fighter);
    if (now != kPullWindUp && now != kPull) CueStopAndRelease(g, AddrOf(fighter, &K::cue));
  }
}

void FighterKind33::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  MemberStep s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::memberA), s.input, s.step, s.gate);
  // Read again rather than reused, so memberB sees anything that stepping memberA changed.
  s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::memberB), s.input, s.step, s.gate);
}

// Winds up in two speeds and then sprays. The phase moves by 16 a run up to count 15, by 38 from
// 16 to 23, and from 24 on by 64 with a quarter of the wobble. Shots leave on counts divisible by
// 4, from 24 to 64; count 64 still fires before the end test below it.
uint32_t FighterKind33::StepSprayShots(Guest g, GuestAddr fighter) {
  constexpr int32_t kSlowEnd = 15, kFastEnd = 23, kSprayStart = 24, kSprayPhase = 768;
  constexpr int32_t kSprayEnd = 64, kEvery = 4;
  int32_t c = g.ref<Fighter>(fighter).stepCounter.count;
  if (c <= kSlowEnd) {
    Wobble(g, fighter, 128, 16);
  } else if (c <= kFastEnd) {
    Wobble(g, fighter, 128, 38);
  } else {
    // Restarts the phase at three quarters of a cycle, so the spray's wobble starts alike whatever
    // the wind-up left behind.
    if (c == kSprayStart) Body(g, fighter).acceleration[2] = kSprayPhase;
    Wobble(g, fighter, 512, 64);
    if (RemS32(c, kEvery) == 0) {
      const BodyRecord& b = Body(g, fighter);
      int32_t x = PointAhead(b, uint32_t(b.scaleX.get()), 1024);
      // Up is negative y. With scaleY 256 the shot starts 9 * 256 * 2048 = 72.0 above the
      // fighter's point.
      int32_t y = SubW(b.position[1], MulW(MulW(9, b.scaleY), 2048));
      // The shots scatter: forward 0 to 3.0, upward 4.0 to 6.0, and up to 0.25 either way in
      // depth. Separate statements fix the order of the draws, which decides which random number
      // each speed gets.
      int32_t vx = RandomBelow(g, Fixed16(3));
      int32_t vy = SubW(Fixed16(-4), RandomBelow(g, Fixed16(2)));
      int32_t vz = SubW(RandomBelow(g, 0x8000), 0x4000);
      Shoot(g, fighter, x, y, {vx, vy, vz});
      TriggerSoundEffect(g, kShotSound, 0);
      Slot(g, fighter, kind_slot::kAttackEventB);
    }
  }
  Move(g, fighter);
  if (g.ref<Fighter>(fighter).stepCounter.count < kSprayEnd) return 1;
  return End(g, fighter);
}

// Animation frame 0 sways around a lowered height (224 rather than 256), and frame 1 spins up and
// fires. The count ends the move at 80 whichever frame is showing.
uint32_t FighterKind33::StepSingleShot(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpinSound = 478, kShotPhase = 256, kShotEnd = 80, kDivisor = 256;
  constexpr int32_t kSpinStep = 64, kWindStep = 32, kWindBase = 224;
  int32_t n = CurrentAnimationFrame(g, fighter);
  if (n == 0) {
    int32_t p = Body(g, fighter).acceleration[2];
    int32_t sx = Sine(g, SubW(p, kHalfTurn)), sy = Sine(g, p);
    BodyRecord& b = Body(g, fighter);
    b.scaleFactorX = AddW(kOne, DivS32(sx, kDivisor));
    b.acceleration[2] = AddW(p, kWindStep);
    b.scaleFactorY = AddW(kWindBase, DivS32(sy, kDivisor));
  } else if (n == 1) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      // Starting from 0 is what makes the shot's phase test below come out exactly.
      Body(g, fighter).acceleration[2] = 0;
      TriggerSoundEffect(g, kSpinSound, 0);
    }
    int32_t p = Body(g, fighter).acceleration[2];
    int32_t sx = Sine(g, p), sy = Sine(g, SubW(p, kHalfTurn));
    // Masked because the value is compared as well as stored. From 0 in steps of 64 it reaches 256
    // on the fourth run, and the shot leaves then. A step that does not divide 256 would miss it,
    // and 16 further runs on this frame would fire again.
    int32_t next = AddW(p, kSpinStep) & kTableMask;
    BodyRecord& b = Body(g, fighter);
    b.scaleFactorX = AddW(kOne, DivS32(sx, kDivisor));
    b.acceleration[2] = next;
    b.scaleFactorY = AddW(kOne, DivS32(sy, kDivisor));
    if (next == kShotPhase) {
      int32_t x = PointAhead(b, uint32_t(b.scaleX.get()), 7168);
      // With scaleY 256 this is 50.0 above the fighter's point.
      int32_t y = SubW(b.position[1], MulW(b.scaleY, 12800));
      int32_t vy = -RandomBelow(g, Fixed16(1));
      Shoot(g, fighter, x, y, {Fixed16(8), vy, 0});
      Slot(g, fighter, kind_slot::kAttackEventA);
      TriggerSoundEffect(g, kShotSound, 0);
    }
  }
  Move(g, fighter);
  if (g.ref<Fighter>(fighter).stepCounter.count >= kShotEnd) return End(g, fighter);
  return 1;
}

// Runs three actions in turn: rise until its animation finishes, steer while the timer lasts, then
// settle until its animation finishes.
uint32_t FighterKind33::StepHover(Guest g, GuestAddr fighter) {
  constexpr int32_t kRise = 216, kSteer = 217, kSettle = 218;
  constexpr int32_t kSteerStep = Fixed16(0.25);
  constexpr int32_t kLeftLimit = Fixed16(-6);  // still takes a step, to -6.25
  constexpr int32_t kRightLimit = Fixed16(6);
  constexpr uint32_t kWholeUnits = 0xFFFF0000u;  // any speed outside 0 .. 1.0 stops at once
  switch (Action(g, fighter)) {
    case kRise:
      Slot(g, fighter, kind_slot::kStepAnimation);
      RunScalePulse(g, fighter, 16, 64);
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) Then(g, fighter, kSteer);
      return 1;
    case kSteer: {
      RunScalePulse(g, fighter, 32, 64);
      Fighter& f = g.ref<Fighter>(fighter);
      BodyRecord& b = f.object.body;
      if ((f.input.pad.held & Fighter::kInputLeft) != 0 && b.velocity[0] >= kLeftLimit) {
        b.velocity[0] = SubW(b.velocity[0], kSteerStep);
      }
      if ((f.input.pad.held & Fighter::kInputRight) != 0 && b.velocity[0] < kRightLimit) {
        b.velocity[0] = AddW(b.velocity[0], kSteerStep);
      }
      b.position[0] = AddW(b.position[0], b.velocity[0]);
      // The timer is tested before it is lowered, so a timer of 2 steers on 2, 1 and 0, and the
      // run that finds -1 starts the settling. That last run has already moved the fighter too.
      int16_t t = b.actionTimer;
      if (t < 0) {
        Then(g, fighter, kSettle);
      } else {
        b.actionTimer = int16_t(t - 1);
      }
      return 1;
    }
    case kSettle: {
      Slot(g, fighter, kind_slot::kStepAnimation);
      RunScalePulse(g, fighter, 16, 64);
      BodyRecord& b = Body(g, fighter);
      b.position[0] = AddW(b.position[0], b.velocity[0]);
      // Negative speeds also have high bits set, so they stop here as well. What is left fades by
      // 0.25 a run: 0.75, 0.5, 0.25, 0. The position moved before this, so the old speed still
      // counts once.
      if ((uint32_t(b.velocity[0].get()) & kWholeUnits) != 0) b.velocity[0] = 0;
      if (b.velocity[0] > 0) b.velocity[0] = SubW(b.velocity[0], kSteerStep);
      if (b.velocity[0] < 0) b.velocity[0] = AddW(b.velocity[0], kSteerStep);
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) return End(g, fighter);
      return 1;
    }
    default:
      return 1;
  }
}

namespace {

// The pull's particles: a point in a 192.0 cube ahead of and above the fighter, streaming to the
// fighter's own point; then slot 195.
void SpawnPullParticles(Guest g, GuestAddr fighter) {
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfHalfWord = 128;
  int32_t r1 = RandomBelow(g, kSpread);
  int32_t r2 = RandomBelow(g, kSpread);
  int32_t r3 = RandomBelow(g, kSpread);
  const BodyRecord& b = Body(g, fighter);
  // Facing 1 gives 1 and facing 0 gives -1; facing 1 looks toward smaller x. With scaleX 256 the
  // cube spans x - 352.0 to x - 160.0 for facing 1, and x + 160.0 to x + 352.0 for facing 0.
  int32_t dir = 2 * int32_t(b.facing) - 1;
  int32_t x1 = AddW(SubW(b.position[0], MulW(AddW(MulW(dir, b.scaleX), 96), 65536)), r1);
  int32_t y1 = AddW(SubW(b.position[1], MulW(MulW(3, AddW(b.scale, 512)), 4096)), r2);
  int32_t z1 = AddW(SubW(b.position[2], Fixed16(96)), r3);
  SpawnEffectB25At(g, x1, y1, z1, b.position[0], SubW(b.position[1], MulW(b.scaleY, 17408)),
                   b.position[2], b.scale, int16_t(b.drawLayer + 1), b.facing, kHalfHalfWord);
  Slot(g, fighter, kind_slot::kAttackEventB);
}

// Every fighter slot's fighter of another team (not 255) inside the pull zone, 768.0 ahead of
// this one, 128.0 up and down and in depth, is moved 4.0 toward this one.
void PullOpponents(Guest g, GuestAddr fighter) {
  constexpr uint32_t kSlots = 32;
  constexpr uint8_t kNoTeam = 255;
  constexpr int64_t kZoneHalf = Fixed16(384);
  constexpr int64_t kReach = Fixed16(128);
  constexpr int32_t kPullStep = Fixed16(4);
  for (uint32_t s = 0; s < kSlots; ++s) {
    GuestAddr other = SlotFighter(g, s);
    if (!other) continue;
    const Fighter& self = g.ref<Fighter>(fighter);
    Fighter& o = g.ref<Fighter>(other);
    uint8_t team = o.object.actor.team;
    // The team test also skips the fighter itself, which sits in one of these slots.
    if (team == self.object.actor.team || team == kNoTeam) continue;
    const BodyRecord& b = self.object.body;
    BodyRecord& ob = o.object.body;
    // 64-bit values keep the differences of two 32-bit positions from overflowing.
    int64_t x = b.position[0], X = ob.position[0];
    // Facing 1 puts the centre at x - 384.0, facing 0 at x + 384.0, so the zone begins at the
    // fighter. The limits are exclusive: at x 1000.0 and facing 1, opponents strictly between
    // 232.0 and 1000.0 are pulled.
    int64_t centre = x - 2 * kZoneHalf * int64_t(b.facing) + kZoneHalf;
    auto far = [](int64_t a, int64_t c, int64_t limit) { return (a > c ? a - c : c - a) >= limit; };
    if (far(centre, X, kZoneHalf) || far(b.position[1], ob.position[1], kReach) ||
        far(b.position[2], ob.position[2], kReach)) {
      continue;
    }
    ob.position[0] = x > X ? AddW(ob.position[0], kPullStep) : SubW(ob.position[0], kPullStep);
  }
}

}  // namespace

uint32_t FighterKind33::StepPull(Guest g, GuestAddr fighter) {
  constexpr int32_t kCueSound = 476;
  constexpr int32_t kEvery = 4;
  switch (Action(g, fighter)) {
    case kPullWindUp:
      // Both tests are needed: frame 0 lasts for several runs, and only its first may start the
      // sound.
      if (CurrentAnimationFrame(g, fighter) == 0 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
        TriggerSoundEffect(g, kCueSound, AddrOf(fighter, &K::cue));
        g.ref<FighterKind33>(fighter).cueStarted = 1;
      }
      Wobble(g, fighter, 256, 32);
      Slot(g, fighter, kind_slot::kStepAnimation);
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) Then(g, fighter, kPull);
      return 1;
    case kPull: {
      // Particles come on timer values divisible by 4, so a timer of 8 spawns them at 8, 4 and 0.
      int16_t t = Body(g, fighter).actionTimer;
      if (RemS32(t, kEvery) == 0) SpawnPullParticles(g, fighter);
      Wobble(g, fighter, 512, 64);
      PullOpponents(g, fighter);
      int16_t now = Body(g, fighter).actionTimer;
      // The run that finds the timer below 0 still wobbles and pulls before it ends. Clearing the
      // flag first marks the pull as completed, so StepCommandsAndScale leaves the cue alone.
      if (now < 0) {
        g.ref<FighterKind33>(fighter).cueStarted = 0;
        return End(g, fighter);
      }
      Body(g, fighter).actionTimer = int16_t(now - 1);
      return 1;
    }
    default:
      return 1;
  }
}

}  // namespace qf
