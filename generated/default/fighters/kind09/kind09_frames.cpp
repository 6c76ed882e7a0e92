/*
 * Runs one fighter kind's action steps, a tick at a time: they advance the animation, move the
 * body, and spawn effects, attack objects and sounds on set frames. A step returns 1 while its
 * action goes on and 0 once it has called a slot that ends or replaces it; ExitBurstFrame instead
 * returns 1 throughout and marks the object finished. Positions and speeds are 16.16 fixed point
 * with y growing downwards, so a body is airborne while its y is less than the floor's. Spawns by
 * block share the fighter's one spawnParams block, which must be filled before the creator is
 * handed it. The steps also reuse body fields as scratch: actionTimer is a trail counter, a fan
 * index or a countdown, and acceleration can hold a launcher mode or a beam's half length.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/maths/vector_routines.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/launcher_familiars.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {

using K = FighterKind09;
using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::Slw;
using rex::ppc::SubW;

constexpr int16_t kSparkLayer = -20;
constexpr int32_t kGravityFall = Fixed16(0.25);

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body;
}
// d = 2 * facing - 1: x - d * a lies a ahead of the fighter.
int32_t Dir(const BodyRecord& b) {
  // Facing 0 gives -1 and facing 1 gives 1, so facing 0 looks towards +x. Adding d * a instead of
  // subtracting it gives a point behind.
  return 2 * int32_t(b.facing) - 1;
}
int32_t Floor(const BodyRecord& b) {
  // The floor's y is kept in familyWord; landing tests compare position[1] with it and then clamp
  // to it.
  return int32_t(b.familyWord.get());
}
int32_t Tick(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).stepCounter.count;
}
GuestAddr Block(GuestAddr f) {
  return AddrOf(f, &Fighter::spawnParams);
}
int16_t Sine(Guest g, int32_t angle) {
  return int16_t(SinFromTable(g, angle));
}
int16_t Cosine(Guest g, int32_t angle) {
  return int16_t(CosFromTable(g, angle));
}
// vx += ax; a speed whose whole part is 0 stops, and its braking with it.
void DecaySpeed(BodyRecord& b) {
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  // Negative speeds keep their high bits and pass this test, so a forward speed is caught only if
  // the braking is at most 1.0 a tick. From 8.0 with -0.25 a tick, the 28th call leaves 1.0, which
  // still counts as moving, and the 29th gives 0.75, which becomes 0.
  if ((uint32_t(b.velocity[0].get()) & 0xFFFF0000u) == 0) {  // no whole part: 0 to just under 1.0
    b.velocity[0] = 0;
    b.acceleration[0] = 0;
  }
}
// The dash trails: an EffectC39 every third tick before frame 3; the counter runs every tick.
void Trail(Guest g, GuestAddr f) {
  BodyRecord& b = Body(g, f);
  // The counter is tested before it is advanced, so a timer of 0 spawns at once, then 3, 6 and so
  // on while the frame is below 3.
  if (CurrentAnimationFrame(g, f) < 3 && RemS32(b.actionTimer, 3) == 0) {
    CreateEffectC39(g, f, 0, 0, 0, -20, 8);
  }
  b.actionTimer = int16_t(b.actionTimer + 1);
}
// The airborne tail of the jumps: the fall step with its gravity switched to 0.25 once falling,
// the air follow-up, and the landing (through slot 53, the mode byte 7 and slot 197 in actions 60
// and 117, else slot 64). 1 while airborne.
uint32_t FallAndLand(Guest g, GuestAddr f) {
  constexpr uint8_t kLandingMode = 7;
  FallStep(g, f);
  Fighter& v = g.ref<Fighter>(f);
  BodyRecord& b = v.object.body;
  // A positive y speed means falling; the rise keeps whatever gravity the jump was started with.
  if (b.velocity[1] > 0) b.acceleration[1] = kGravityFall;
  // The follow-up is tested before the floor, so a press on the very tick of touchdown still wins,
  // and the body is then not clamped here.
  if ((v.input.pad.pressed & 1) != 0 && v.object.actor.jumpAllowance != 0) {
    Slot(g, f, kind_slot::kAirFollowUp);
    return 0;
  }
  if (b.position[1] < Floor(b)) return 1;
  b.position[1] = Floor(b);
  int32_t action = int32_t(Slot(g, f, kind_slot::kCurrentAction));
  if (action == 60 || action == 117) {
    Slot(g, f, kind_slot::kEndAction);
    // Written after the end slot and before kNotFrozen, so that the latter runs with the mode
    // already in place.
    v.object.actor.byte233 = kLandingMode;
    Slot(g, f, kind_slot::kNotFrozen);
  } else {
    Slot(g, f, kind_slot::kFinishAction);
  }
  return 0;
}

// The flashes: an EffectC01 from the emit block and an EffectB11 burst at one point ahead and up
// (the scale +52 times ox and oy), and their sound.
void Flash(Guest g, GuestAddr f, uint32_t ox, uint32_t oy) {
  constexpr int32_t kFlashSound = 341;
  const BodyRecord& b = Body(g, f);
  int32_t s = b.scale;
  TransformRecord& e = FreshSpawnParams(g, f);
  e.displayParam = 1;
  e.spriteParam = 1;
  e.facing = b.facing;
  e.drawLayer = int16_t(b.drawLayer + 1);
  e.extent = s;
  e.position[2] = b.position[2];
  // The point is worked out once so that both effects share it; C01 reads it from the block, while
  // B11 takes it as arguments.
  int32_t x = PointAhead(b, uint32_t(s), ox);
  int32_t y = SubW(b.position[1], MulW(s, int32_t(oy)));
  e.position[0] = x;
  e.position[1] = y;
  CreateEffectC01(g, Block(f));
  SpawnEffectB11At(g, x, y, b.position[2], s, kSparkLayer, 1);
  TriggerSoundEffect(g, kFlashSound, 0);
}

struct FlashRow {
  // Slot that StepOrEnd calls when the animation is over.
  uint32_t end;
  uint32_t ox, oy;
};
constexpr FlashRow kFlashHigh{kind_slot::kEndAction, 0x3800, 0x4400};
constexpr FlashRow kFlashLow{kind_slot::kEndActionB, 0x4800, 0x3000};
// At a scale of 256 these are 48.0 ahead and 60.0 up.
constexpr uint32_t kAirFlashOx = 0x3000, kAirFlashOy = 0x3C00;

uint32_t RunFlash(Guest g, GuestAddr f, const FlashRow& row) {
  // A true result means the action has already been handed over, so nothing more may be spawned
  // for it on this tick.
  if (StepOrEnd(g, f, row.end)) return 0;
  if (FirstTickOf(g, f, 1)) Flash(g, f, row.ox, row.oy);
  return 1;
}

// Two sparks at the entry of each listed frame: ahead by x scale times `ahead`, up by y scale
// times `up` (a negative `ahead` lies behind).
struct SparkRow {
  uint32_t end;
  std::array<int32_t, 4> frames;
  std::array<int32_t, 2> ahead, up;
};
constexpr SparkRow kSparksA{
    kind_slot::kEndAction, {4, 6, 8, 10}, {0x1800, 0x3000}, {0x3C00, 0x3E00}};
// At a scale of 256 the first spark lies 4.0 behind the fighter and the second 24.0 ahead, both
// 24.0 up.
constexpr SparkRow kSparksB{
    kind_slot::kEndActionB, {2, 4, 6, 8}, {-0x400, 0x1800}, {0x1800, 0x1800}};

uint32_t RunSparks(Guest g, GuestAddr f, const SparkRow& row) {
  constexpr int32_t kSparkAngle = 255;
  if (StepOrEnd(g, f, row.end)) return 0;
  int32_t frame = CurrentAnimationFrame(g, f);
  bool listed = false;
  for (int32_t n : row.frames) listed = listed || n == frame;
  // A frame can last several ticks; without the new-frame test the pair would be spawned again on
  // each of them.
  if (listed && SlotByte(g, f, kind_slot::kIsNewFrame)) {
    for (size_t i = 0; i < 2; ++i) {
      const BodyRecord& b = Body(g, f);
      int32_t x = PointAhead(b, uint32_t(b.scaleX.get()), uint32_t(row.ahead[i]));
      int32_t y = SubW(b.position[1], MulW(b.scaleY, row.up[i]));
      CreateEffectC47(g, f, x, y, b.position[2], kSparkAngle);
    }
  }
  return 1;
}

// Timer-less spray pieces of BurstAndLandFrame by action: the height (y scale times `up`), the two
// pieces' offsets behind (x scale times d times `behind`) and their x speeds; both fall at 2.0.
struct BurstRow {
  int32_t action;
  // Like the offsets below, 16.16 units per unit of scale: 16384 at a y scale of 256 is 64.0.
  int32_t up;
  std::array<int32_t, 2> behind;
  // World speeds, not turned by the facing. For action 27 at facing 0 and scale 256, the first
  // piece starts at x - 8.0 moving at -1.0 and the second at x + 8.0 moving at 1.0.
  std::array<int32_t, 2> vx;
};
constexpr auto kBurstRows = std::to_array<BurstRow>({
    {27, 16384, {2048, -2048}, {Fixed16(-1), Fixed16(1)}},
    {28, 17408, {2048, -2048}, {Fixed16(-2), Fixed16(-1)}},
    {29, 17408, {4096, 0}, {0, 0x8000}},
});

}  // namespace

// Runs the current action through the dispatch slot, then adds what belongs to the kind rather
// than to one step: the launch effect of action 3 and the particles that rise near the ground.
void FighterKind09::RunFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kLaunchAction = 3;
  constexpr int32_t kLaunchFrame = 3;
  constexpr int32_t kFirstOwnAction = 16;
  // The dispatch comes first because it may change the action; the tests below see the action and
  // frame it leaves behind.
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "FighterKind09::RunFrame");
  Fighter& v = g.ref<Fighter>(fighter);
  BodyRecord& b = v.object.body;
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kLaunchAction &&
      FirstTickOf(g, fighter, kLaunchFrame)) {
    CreateEffectC48(g, fighter, b.position[0], b.position[1], b.position[2], Fixed16(-2),
                    Fixed16(-1), 0);
    // The effect above appears for whatever kind runs this code, the launcher object only for
    // kLauncherKind.
    if (b.kind == kLauncherKind) CreateLauncherObject07(g, fighter);
  }
  // Particles need a body less than 64.0 above the floor, an action from 16 up and a gaugeA that
  // is not negative, and come on every fourth count of frameCounter.
  if (b.position[1] > SubW(Floor(b), Fixed16(64)) &&
      int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) >= kFirstOwnAction &&
      v.object.actor.gaugeA >= 0 && RemS32(v.object.actor.frameCounter, 4) == 0) {
    // One rising particle at a random point at most n * s / 256 from the fighter.
    int32_t angle = RandomBelow(g, 1023);
    int32_t sn = Sine(g, angle), cs = Cosine(g, angle);
    int32_t n = RandomBelow(g, 80) + 1;
    // n is at least 1, and at its top of 80 q is still 204, so neither division can be by zero. A
    // sine of 0x4000 divided by 204 gives 80; times a scale of 256 and shifted by 8, that is 80.0.
    int32_t q = DivS32(0x4000, n);
    int32_t s = b.scale;
    int32_t x = AddW(b.position[0], int32_t(Slw(uint32_t(MulW(DivS32(sn, q), s)), 8)));
    int32_t z = SubW(b.position[2], int32_t(Slw(uint32_t(MulW(DivS32(cs, q), s)), 8)));
    SpawnEffectB19At(g, x, b.position[1], z, 0, -0x1000, 0, 256, -21, b.facing, 1, 64);
  }
}

// Frame 0 throws random bolts and sparks, the first tick of frame 1 makes a sound and creates an
// attack object, and the end of the animation sets the object's finished flag instead of calling
// an end slot.
uint32_t FighterKind09::ExitBurstFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& v = g.ref<Fighter>(fighter);
  BodyRecord& b = v.object.body;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    v.object.finished = 1;
    return 1;
  }
  if (CurrentAnimationFrame(g, fighter) == 0) {
    // Half the bolt's height: a y scale of 256 shifted by 13 is 32.0, so a bolt runs from 32.0
    // above the body's y to 32.0 below it.
    int32_t h = int32_t(Slw(uint32_t(b.scaleY.get()), 13));
    // Two separate draws a tick, each giving a bolt when the draw below 16 is 0, so a tick can
    // have none, one or two.
    for (int i = 0; i < 2; ++i) {
      if (RandomBelow(g, 16) != 0) continue;
      int32_t count = RandomBelow(g, 6) + 1;
      CreateEffectC49(g, b.position[0], SubW(b.position[1], h), b.position[2], b.position[0],
                      AddW(b.position[1], h), b.position[2], 4, 2, count);
    }
    if (RandomBelow(g, 8) == 0) {
      TriggerSoundEffect(g, 30, 0);
      // Sideways offset from -32 to 31, and below it a height from 0 to 23; at a scale of 256 the
      // shift by 8 turns these into whole units.
      int32_t r = RandomBelow(g, 64) - 32;
      int32_t e = RandomBelow(g, 24);
      TransformRecord& p = FreshSpawnParams(g, fighter);
      p.position[0] =
          SubW(b.position[0], int32_t(Slw(uint32_t(MulW(MulW(b.scaleX, Dir(b)), r)), 8)));
      p.position[1] = SubW(b.position[1], int32_t(Slw(uint32_t(MulW(b.scaleY, e)), 8)));
      p.position[2] = b.position[2];
      p.extent = b.scale;
      p.displayParam = 1;
      p.spriteParam = 1;
      p.drawLayer = int16_t(b.drawLayer + 1);
      p.facing = b.facing;
      if (RandomBelow(g, 2) == 0) {
        SpawnEffectB04FromEmitter(g, Block(fighter));
      } else {
        SpawnEffectB05FromEmitter(g, Block(fighter));
      }
    }
  }
  if (FirstTickOf(g, fighter, 1)) {
    constexpr uint8_t kNoTeam = 254;
    TriggerSoundEffect(g, 24, 0);
    int32_t s = b.scale;
    GuestAddr o = CreateAttackObject26(g, fighter, 0, 0, 0, s, DivS32(MulW(s, 32), 256), 64);
    // The creator can return 0, and there is then no object to write to. Otherwise both team bytes
    // are replaced, whatever the creator put there.
    if (o != 0) {
      g.ref<GameObject>(o).actor.team = kNoTeam;
      g.ref<GameObject>(o).actor.teamB = kNoTeam;
    }
  }
  return 1;
}

// Fires one shot on the first tick of frame 4, then waits for the animation to end and leaves
// through kEndActionB.
uint32_t FighterKind09::ShotFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (FirstTickOf(g, fighter, 4)) {
    const BodyRecord& b = Body(g, fighter);
    TransformRecord& p = FreshSpawnParams(g, fighter);
    p.velocity[1] = 0;
    p.velocity[2] = 0;
    p.displayParam = 0;
    p.halves108[0] = 64;
    p.spriteParam = 1;
    // The same positive 8.0 for both facings; the sign of the facing is not put into the speed.
    p.velocity[0] = Fixed16(8);
    p.extent = MulW(2, b.scale);
    p.position[1] = b.position[1];
    p.position[2] = b.position[2];
    p.position[0] = PointAhead(b, uint32_t(b.scale.get()), 0x3800);
    CreateAttackObject37(g, fighter, Block(fighter));
    TriggerSoundEffect(g, 769, 0);
    Slot(g, fighter, kind_slot::kSignalAttack, 50);
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndActionB);
    return 0;
  }
  return 1;
}

// Places one launcher object on the first tick of frame 4, at a distance picked when the action
// was started.
uint32_t FighterKind09::LauncherFrame(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (FirstTickOf(g, fighter, 4)) {
    // acceleration[0] is a plain integer selector here, not a fixed-point acceleration, so nothing
    // may brake or add to it before this frame.
    const BodyRecord& b = Body(g, fighter);
    // The mode the command-49 starts set: 192.0, 320.0 or 64.0 ahead, whatever the scale.
    int32_t reach = b.acceleration[0] == 1 ? 192 : b.acceleration[0] == 2 ? 320 : 64;
    // Mirrors without a branch: with a reach of 192, facing 0 gives x + 192.0, and facing 1 gives
    // x - 384.0 + 192.0 = x - 192.0.
    int32_t x = AddW(SubW(b.position[0], MulW(b.facing, Fixed16(2 * reach))), Fixed16(reach));
    CreateLauncherObject06(g, fighter, x, b.position[1], b.position[2]);
  }
  return 1;
}

// Sprays pairs of pieces during frame 0 while the body is already falling; FallAndLand runs on
// every tick and decides the result.
uint32_t FighterKind09::BurstAndLandFrame(Guest g, GuestAddr fighter) {
  if (CurrentAnimationFrame(g, fighter) == 0) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      // Restarting the counter makes the modulo test below hold on the frame's first tick, then on
      // every fourth.
      ClearStepCounter(g, fighter);
      TriggerSoundEffect(g, 271, 0);
    }
    if (RemS32(Tick(g, fighter), 4) == 0) {
      const BodyRecord& b = Body(g, fighter);
      TransformRecord& p = FreshSpawnParams(g, fighter);
      p.velocity[0] = 0;
      p.velocity[1] = 0;
      p.displayParam = 0;
      p.spriteParam = 0;
      p.drawLayer = kSparkLayer;
      p.position[2] = b.position[2];
      p.extent = b.scale;
      p.facing = b.facing;
      int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
      // Actions without a row spawn nothing but still fall and land.
      for (const BurstRow& row : kBurstRows) {
        if (row.action != action) continue;
        p.position[1] = SubW(b.position[1], MulW(b.scaleY, row.up));
        // Both pieces reuse the block and only x is changed in between. Their speeds are written
        // to the spawned object itself, and a failed spawn skips just that piece.
        for (size_t i = 0; i < 2; ++i) {
          p.position[0] = AddW(b.position[0], MulW(Dir(b), MulW(b.scaleX, row.behind[i])));
          GuestAddr e = SpawnEffectB06FromEmitter(g, Block(fighter));
          if (e == 0) continue;
          g.ref<GameObject>(e).body.velocity[0] = row.vx[i];
          g.ref<GameObject>(e).body.velocity[1] = Fixed16(2);
        }
      }
    }
  }
  return FallAndLand(g, fighter);
}

// Fires on even ticks of frame 2 below 20, so at most ten shots, stepping through five directions
// in turn.
uint32_t FighterKind09::FanShotFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kFanFrame = 2;
  constexpr int32_t kShotTicks = 20;
  constexpr uint16_t kDirections = 5;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == kFanFrame) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
    int32_t t = Tick(g, fighter);
    if (t < kShotTicks && RemS32(t, 2) == 0) {
      BodyRecord& b = Body(g, fighter);
      // The direction index is kept in actionTimer between ticks; the modulo below holds it to 0
      // to 4, so ten shots go through the fan twice.
      uint16_t h = uint16_t(b.actionTimer);
      // Facing 0 goes 416, 352, 288, 224, 160 and facing 1 goes 608, 672, 736, 800, 864. Each pair
      // adds up to 1024, which mirrors the fan.
      int32_t angle = b.facing == 0 ? 416 - 64 * h : 608 + 64 * h;
      int32_t sn = Sine(g, angle), cs = Cosine(g, angle);
      int32_t sx = b.scaleX, sy = b.scaleY;
      // The muzzle sits on a small circle around a pivot, and the final factor of 64 makes it
      // fixed point. At a scale of 256 the pivot is 160 * 256 * 64 = 40.0 ahead and 68.0 up.
      int32_t u = SubW(DivS32(MulW(sn, sx), 256), MulW(MulW(160, Dir(b)), sx));
      int32_t v = AddW(DivS32(MulW(cs, sy), 256), MulW(272, sy));
      int32_t px = AddW(b.position[0], MulW(64, u));
      int32_t py = SubW(b.position[1], MulW(64, v));
      int32_t half = DivS32(b.scale, 2);
      TransformRecord& p = FreshSpawnParams(g, fighter);
      p.position[0] = px;
      p.position[1] = py;
      p.position[2] = b.position[2];
      // The mirrored angles give sines of opposite sign; the absolute value makes the x speed the
      // same for both facings, as in ShotFrame.
      p.velocity[0] = AbsW(MulW(32, sn));
      p.velocity[1] = -MulW(32, cs);
      p.velocity[2] = 0;
      p.displayParam = 0;
      p.spriteParam = 0;
      p.halves108[0] = 16;
      p.extent = half;
      CreateAttackObject05(g, fighter, Block(fighter));
      SpawnEffectB28At(g, px, py, b.position[2], half, int16_t(b.drawLayer + 1), 0);
      TriggerSoundEffect(g, 272, 0);
      b.actionTimer = int16_t((h + 1) % kDirections);
      Slot(g, fighter, kind_slot::kAttackEventA);
    }
  }
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  Slot(g, fighter, kind_slot::kEndAction);
  return 0;
}

// Slides forward in one of two ways and leaves a trail piece on each tick that does not end the
// action. Without the game rule the animation's end stops the slide; with it, the countdown in
// actionTimer does and the animation is not stepped here.
uint32_t FighterKind09::SlideTrailFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kLeastSpeed = 0x4000;
  BodyRecord& b = Body(g, fighter);
  if (!GameRuleFlagActive(g)) {
    if (StepOrEnd(g, fighter, kind_slot::kFinishActionAirborne)) return 0;
    MoveForward(g, fighter, b.velocity[0]);
    b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  } else {
    // Keeps 15/16 of the speed, so 4.0 becomes 3.75. The product is 32-bit, so the speed must stay
    // below about 2184.0 for it not to wrap.
    int32_t speed = DivS32(MulW(b.velocity[0], 15), 16);
    // The least speed is 0.25, and anything lower, negative values included, is raised to it, so
    // the slide keeps moving until the countdown ends.
    b.velocity[0] = speed < kLeastSpeed ? kLeastSpeed : speed;
    MoveForward(g, fighter, b.velocity[0]);
    b.actionTimer = int16_t(b.actionTimer - 1);
    // A timer of 1 or less on entry ends the slide on this tick, after the move but before the
    // sound and the trail piece.
    if (b.actionTimer < 1) {
      Slot(g, fighter, kSlotSlideOver);
      return 0;
    }
  }
  if (Tick(g, fighter) == 0) TriggerSoundEffect(g, 271, 0);
  TransformRecord& p = FreshSpawnParams(g, fighter);
  p.drawLayer = kSparkLayer;
  p.displayParam = 0;
  p.spriteParam = 0;
  p.velocity[0] = Fixed16(1);
  p.velocity[1] = Fixed16(1);
  p.facing = b.facing;
  p.position[2] = b.position[2];
  p.extent = b.scale;
  p.position[1] = SubW(b.position[1], MulW(b.scaleY, 13312));
  p.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 2048);
  SpawnEffectB06FromEmitter(g, Block(fighter));
  return 1;
}

// Holds the body in place during frame 0 while steam is spawned on every second tick; later frames
// only fall until the floor is reached.
uint32_t FighterKind09::SteamAndFallFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  BodyRecord& b = Body(g, fighter);
  if (CurrentAnimationFrame(g, fighter) != 0) {
    FallStep(g, fighter);
    if (b.position[1] < Floor(b)) return 1;
    b.position[1] = Floor(b);
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) ClearStepCounter(g, fighter);
  if (RemS32(Tick(g, fighter), 2) != 0) return 1;
  TransformRecord& p = FreshSpawnParams(g, fighter);
  p.drawLayer = kSparkLayer;
  p.velocity[0] = 0;
  p.velocity[1] = 0;
  p.displayParam = 0;
  p.spriteParam = 0;
  p.position[0] = b.position[0];
  p.position[1] = SubW(b.position[1], MulW(b.scaleY, 3 * 4096));
  p.position[2] = b.position[2];
  p.extent = MulW(2, b.scale);
  p.facing = b.facing;
  GuestAddr e = SpawnEffectB06FromEmitter(g, Block(fighter));
  if (e != 0) {
    BodyRecord& eb = g.ref<GameObject>(e).body;
    // Up to just under 4.0 towards -x at a scale of 256, for either facing; the y speed below
    // ranges from -4.0 to just under 4.0.
    eb.velocity[0] = -MulW(b.scaleX, RandomBelow(g, 1024));
    eb.velocity[1] = MulW(b.scaleY, RandomBelow(g, 2048) - 1024);
  }
  TriggerSoundEffect(g, 54, 0);
  return 1;
}

// Draws a column of light during frame 1 that widens, holds and shrinks, and creates the attack
// object once, when the tick count is 16.
uint32_t FighterKind09::PillarFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kColumnFrame = 1;
  constexpr int32_t kSegments = 16;
  constexpr int32_t kStrikeTick = 16;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& v = g.ref<Fighter>(fighter);
  BodyRecord& b = v.object.body;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // Tests the sign bit of the 16-bit gauge: 0x8000 and above as unsigned is a negative value,
    // which picks the other end slot.
    bool negative = uint16_t(v.object.actor.gaugeB) >= 0x8000;
    Slot(g, fighter, negative ? kind_slot::kEndActionNegative : kind_slot::kEndAction);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) != kColumnFrame) return 1;
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    ClearStepCounter(g, fighter);
    Slot(g, fighter, kind_slot::kSignalAttack, 50);
  }
  // Sixteen segments of the light column, one every 32.0 upwards, each 2A long.
  int32_t a = b.acceleration[1];
  int32_t bx = AddW(b.position[0], MulW(Dir(b), MulW(b.scaleX, 1536)));
  int32_t by = SubW(b.position[1], MulW(b.scaleY, 22016));
  int32_t z = AddW(b.position[2], Fixed16(1));
  for (int32_t i = 0; i < kSegments; ++i) {
    int32_t step = MulW(Fixed16(32), i);
    // Segment i reaches from A below its centre to A above it. The centres are 32.0 apart, so the
    // segments leave gaps below an A of 16.0 and join up from there on.
    CreateEffectC50(g, bx, SubW(AddW(by, a), step), z, bx, SubW(SubW(by, step), a), z, 1, 4);
  }
  int32_t t = Tick(g, fighter);
  // Eight ticks of 2.0 add 16.0 to A, ticks 8 to 16 hold it, and from tick 17 it loses 1.0 a tick.
  if (t < 8) b.acceleration[1] = AddW(a, Fixed16(2));
  if (t > kStrikeTick) b.acceleration[1] = SubW(a, Fixed16(1));
  // An equality test makes a single object as the count passes 16; the frame must last that long
  // for the strike to happen.
  if (t == kStrikeTick) {
    TransformRecord& p = FreshSpawnParams(g, fighter);
    p.extent = 512;
    p.displayParam = 0;
    p.halves108[3] = 192;
    p.spriteParam = 3;
    p.position[1] = SubW(b.position[1], Fixed16(512));
    p.position[2] = b.position[2];
    p.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 16384);
    CreateAttackObject10(g, fighter, Block(fighter));
  }
  return 1;
}

// Moves with the speed as it stood at the start of the tick and brakes afterwards, so the first
// tick covers the full starting speed.
uint32_t FighterKind09::DashTrailFrame(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  Trail(g, fighter);
  BodyRecord& b = Body(g, fighter);
  MoveForward(g, fighter, b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  DecaySpeed(b);
  return 1;
}

// Sets the speed by animation frame: 4.0 before frame 9, 16.0 in frame 9, then 8.0 with braking
// from frame 10.
uint32_t FighterKind09::PhasedDashFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kBurstFrame = 9;
  constexpr int32_t kBrakeFrame = 10;
  constexpr uint8_t kImpactFlag = 8;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& v = g.ref<Fighter>(fighter);
  BodyRecord& b = v.object.body;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame < kBurstFrame) {
    // Speed and braking are rewritten on each tick of the early frames, so DecaySpeed leaves the
    // speed unchanged there.
    b.acceleration[0] = 0;
    b.velocity[0] = Fixed16(4);
  }
  if (frame == kBurstFrame) {
    b.acceleration[0] = 0;
    b.velocity[0] = Fixed16(16);
    if ((v.object.actor.actionFlags & kImpactFlag) != 0) {
      Slot(g, fighter, kind_slot::kLandWithImpact, 10);
    }
  }
  // Only on entry: repeating this on each tick of frame 10 would put the speed back to 8.0 and
  // undo the braking.
  if (frame == kBrakeFrame && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    b.velocity[0] = Fixed16(8);
    b.acceleration[0] = Fixed16(-0.25);
  }
  MoveForward(g, fighter, b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  DecaySpeed(b);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

// A plain fall with the dash trail: unlike FallAndLand it neither switches gravity nor offers the
// air follow-up.
uint32_t FighterKind09::TrailJumpFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  Trail(g, fighter);
  FallStep(g, fighter);
  BodyRecord& b = Body(g, fighter);
  if (b.position[1] < Floor(b)) return 1;
  b.position[1] = Floor(b);
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

// The flash is spawned before the fall step, so it appears at the position the body had before
// this tick's fall.
uint32_t FighterKind09::AirFlashFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (FirstTickOf(g, fighter, 1)) Flash(g, fighter, kAirFlashOx, kAirFlashOy);
  return FallAndLand(g, fighter);
}

// Flies forward during frame 3 with the climb steered by the held pad bits, trailing a piece each
// tick, and picks the end slot by whether the body is off the floor.
uint32_t FighterKind09::HoverTrailFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kHoverFrame = 3;
  constexpr int32_t kClimbLimit = Fixed16(4);  // either way
  constexpr int32_t kClimbStep = 0x8000;
  constexpr uint8_t kImpactFlags = 7;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& v = g.ref<Fighter>(fighter);
  BodyRecord& b = v.object.body;
  if (CurrentAnimationFrame(g, fighter) == kHoverFrame) {
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) TriggerSoundEffect(g, 271, 0);
    TransformRecord& p = FreshSpawnParams(g, fighter);
    p.displayParam = 0;
    p.spriteParam = 0;
    p.drawLayer = kSparkLayer;
    p.velocity[0] = Fixed16(1);
    p.velocity[1] = Fixed16(1);
    p.facing = b.facing;
    p.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), 0x800);
    p.position[1] = SubW(b.position[1], MulW(b.scaleY, 0x3000));
    p.extent = b.scale;
    p.position[2] = b.position[2];
    SpawnEffectB06FromEmitter(g, Block(fighter));
    uint32_t held = v.input.pad.held;
    // Bit 1 steers up and bit 2 down, by 0.5 a tick. The limit is tested before the step, so -3.5
    // still goes to -4.0 and then stops.
    if ((held & 1) && b.velocity[1] > -kClimbLimit) {
      b.velocity[1] = SubW(b.velocity[1], kClimbStep);
    }
    if ((held & 2) && b.velocity[1] < kClimbLimit) {
      b.velocity[1] = AddW(b.velocity[1], kClimbStep);
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    if ((v.object.actor.actionFlags & kImpactFlags) != 0) {
      Slot(g, fighter, kind_slot::kLandWithImpact, 4);
    }
  }
  // Clamps on each tick, so steering down cannot push the body below the floor, and the test at
  // the end can tell grounded from airborne.
  if (b.position[1] >= Floor(b)) b.position[1] = Floor(b);
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return 1;
  if (b.position[1] < Floor(b)) {
    Slot(g, fighter, kind_slot::kFinishActionAirborne);
  } else {
    b.position[1] = Floor(b);
    Slot(g, fighter, kind_slot::kFinishAction);
  }
  return 0;
}

uint32_t FighterKind09::FlashHighFrame(Guest g, GuestAddr fighter) {
  return RunFlash(g, fighter, kFlashHigh);
}

uint32_t FighterKind09::FlashLowFrame(Guest g, GuestAddr fighter) {
  return RunFlash(g, fighter, kFlashLow);
}

uint32_t FighterKind09::SparkPairFrameA(Guest g, GuestAddr fighter) {
  return RunSparks(g, fighter, kSparksA);
}

uint32_t FighterKind09::SparkPairFrameB(Guest g, GuestAddr fighter) {
  return RunSparks(g, fighter, kSparksB);
}

}  // namespace qf
