/*
 * Runs three shooting attacks of one fighter kind, one step per call on the fighter at the given
 * guest address. The fan is a data row handed to RunFanSpecial, while the two barrages share
 * RunBarrage, a four-state machine whose firing state is a template argument. State 0 steps the
 * animation, state 1 waits for a frame of it, state 2 fires, and state 3 takes the colour back and
 * ends the action. The firing states keep their progress in guest memory: stepCounter.count paces
 * the shots and body.actionTimer carries the angle from one shot to the next.
 */
#include "quillfang_pch.h"

#include "core/maths/vector_routines.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::Sraw;
using rex::ppc::SubW;

namespace {

using K = FighterKind04;

// The fan: k + 1 shots, k = S / 4 below 28, else 6, from the third animation frame, 44.0 ahead and
// 66.0 up, each shot's block reset first.
constexpr FanRow kKind04Fan = {
    .divisor = 4, .limit = 28, .ahead = 176, .up = 264, .fireFrame = 3, .resetBlock = true};

constexpr int32_t kBarrageFrame = 3;      // states 1 of the barrages wait for it
constexpr int32_t kShotEvery = 4;         // a shot on every 4th count of the action tick
constexpr uint32_t kMuzzleAhead = 11264;  // 44.0 at scale 1.0
constexpr uint32_t kMuzzleUp = 16896;     // 66.0

// +1 facing left, -1 facing right.
int32_t Dir(const BodyRecord& b) {
  return b.facing != 0 ? 1 : -1;
}
int32_t Stat(const Fighter& f) {
  return f.object.actor.stats[ActorRecord::kStatAttackAlt];
}
// The shot tests take a remainder of count, so a count back at 0 makes the entry frame fire at
// once.
void ClearTicks(Fighter& f) {
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}
void Tint(Guest g, GuestAddr fighter, float r, float gr, float b, int32_t frames) {
  Fighter::SetColourVectorsFromSetting(g, fighter, r, gr, b, frames);
}
// Subtracting Dir's sign moves the point the way the fighter faces. At x 100.0 and scale 256,
// facing left gives 56.0 and facing right 144.0.
int32_t MuzzleX(const BodyRecord& b) {
  return SubW(b.position[0], MulW(MulW(Dir(b), int32_t(kMuzzleAhead)), b.scaleX));
}
int32_t MuzzleY(const BodyRecord& b) {
  return SubW(b.position[1], MulW(int32_t(kMuzzleUp), b.scaleY));
}

// The barrages' frame: states 0, 1 and 3 shared, state 2 the barrage's own.
template <uint32_t (*Fire)(Guest, GuestAddr, const ActionLatch&)>
uint32_t RunBarrage(Guest g, GuestAddr fighter) {
  // Every case returns, so one call runs one state, and an Advance takes effect on a later call at
  // the earliest.
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1:
      return CurrentAnimationFrame(g, fighter) < kBarrageFrame ? 1 : l.Advance();
    case 2:
      return Fire(g, fighter, l);
    case 3:
      // Undoes the blue that both firing states set on entry; a new firing state that tints gets
      // its colour cleared here too.
      if (l.entered) Tint(g, fighter, ColourNone(g), ColourNone(g), ColourNone(g), 30);
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

// Fires along a direction that swings as a sine of actionTimer. Each shot adds 32 to a phase of
// 1024 steps, so a full swing takes 32 shots. Entry clears the step counter but not actionTimer,
// so the swing starts from the phase the timer already has.
uint32_t SweepState(Guest g, GuestAddr fighter, const ActionLatch& l) {
  constexpr int32_t kOpenSound = 918;
  constexpr uint32_t kBoltAhead = 12288;  // 48.0
  constexpr uint32_t kBoltBehind = 4096;  // 16.0
  constexpr uint32_t kBoltUp = 18432;     // 72.0
  constexpr int32_t kBoltSpread = 6;
  constexpr uint32_t kBoltKind = 1;
  constexpr int32_t kBoltIndices[] = {2, 4, 6};
  constexpr int32_t kShotTurn = 32;
  constexpr int32_t kFlashEvery = 8;
  constexpr int32_t kLastFrame = 4;
  Fighter& f = g.ref<Fighter>(fighter);
  if (l.entered) {
    Tint(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g), 4);
    ClearTicks(f);
    TriggerSoundEffect(g, kOpenSound, 0);
    const BodyRecord& b = f.object.body;
    int32_t d = Dir(b);
    int32_t y = SubW(b.position[1], MulW(int32_t(kBoltUp), b.scaleY));
    int32_t x0 = SubW(b.position[0], MulW(MulW(d, int32_t(kBoltAhead)), b.scaleX));
    int32_t x1 = AddW(b.position[0], MulW(MulW(d, int32_t(kBoltBehind)), b.scaleX));
    for (int32_t index : kBoltIndices) {
      CreateEffectC49(g, x0, y, b.position[2], x1, y, b.position[2], kBoltSpread, kBoltKind, index);
    }
  }
  // Read after the entry block, so the first frame sees the cleared 0 and not the count left by
  // the earlier states.
  int32_t n = g.ref<Fighter>(fighter).stepCounter.count;
  if (RemS32(n, kShotEvery) == 0) {
    Fighter& v = g.ref<Fighter>(fighter);
    const BodyRecord& b = v.object.body;
    bool left = b.facing != 0;
    int32_t s = DivS32(int16_t(SinFromTable(g, uint16_t(b.actionTimer) & 1023)), 128);
    // The bases 768 and 256 lie half a turn apart and s has opposite signs, so with px negated for
    // the left both facings get the same vx and vy for the same s.
    int32_t a = left ? 768 - s : 256 + s;
    // The stat drives both speed and size: 6 gives 16 * 16 = 256, which leaves size equal to the
    // body's scale, and 22 gives 512, which doubles it.
    int32_t speed = 16 * (Stat(v) + 10);
    int32_t px = MulW(MulW(16, speed), int16_t(SinFromTable(g, a)));
    int32_t vx = DivS32(left ? SubW(0, px) : px, 256);
    int32_t vy = DivS32(MulW(MulW(-16, speed), int16_t(CosFromTable(g, a))), 256);
    int32_t size = DivS32(MulW(b.scale, speed), 256);
    CreateAttackObject19(g, fighter, MuzzleX(b), MuzzleY(b), vx, vy, size);
    BodyRecord& after = g.ref<Fighter>(fighter).object.body;
    after.actionTimer = int16_t(uint16_t(after.actionTimer) + kShotTurn);
    Slot(g, fighter, kind_slot::kAttackEventA);
  }
  // Tests the same n as the shot, so the flash comes with every second shot, at the same muzzle
  // point and three quarters of the body's scale.
  if ((n & (kFlashEvery - 1)) == 0) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    SpawnEffectB28At(g, MuzzleX(b), MuzzleY(b), b.position[2], DivS32(MulW(192, b.scale), 256),
                     int16_t(b.drawLayer + 4), 1);
  }
  // The animation ends the firing, not the count, so the number of shots follows the animation's
  // pace.
  return CurrentAnimationFrame(g, fighter) < kLastFrame ? 1 : l.Advance();
}

// Places shots around the fighter on a widening circle. actionTimer supplies both angle and
// radius: each shot adds 128, an eighth of a turn, so eight shots make one round.
uint32_t SpiralState(Guest g, GuestAddr fighter, const ActionLatch& l) {
  constexpr int32_t kShotSound = 32;
  constexpr int16_t kShotLife = 24;
  constexpr int32_t kShotTurn = 128;
  constexpr int32_t kBaseRadius = 128;
  constexpr int32_t kLastTick = 64;
  if (l.entered) {
    Tint(g, fighter, ColourNone(g), ColourNone(g), ColourFull(g), 4);
    ClearTicks(g.ref<Fighter>(fighter));
  }
  int32_t n = g.ref<Fighter>(fighter).stepCounter.count;
  if (RemS32(n, kShotEvery) == 0) {
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    int32_t a = uint16_t(b.actionTimer) & 1023;
    // Mirrors the angle for a fighter facing left; an angle of 0 becomes 1024, not 0, in the table
    // lookups.
    if (b.facing != 0) a = 1024 - a;
    int32_t s = int16_t(SinFromTable(g, a));
    int32_t c = int16_t(CosFromTable(g, a));
    int32_t speed = 16 * (Stat(f) + 16);
    // With stat 0 speed is 256, so r is the timer / 4 + 128: timers 0, 128 and 256 give 128, 160
    // and 192. The timer is read signed here, so unlike the masked angle the radius does not
    // survive a wrap past 32767.
    int32_t r = AddW(DivS32(MulW(speed, Sraw(int16_t(b.actionTimer), 2)), 256), kBaseRadius);
    // The block lies inside the fighter and is reused by each shot, so it is reset before the
    // fields are filled; resetting later would wipe them.
    ResetTransformRecord(g, block);
    TransformRecord& e = g.ref<Fighter>(fighter).spawnParams;
    const BodyRecord& at = g.ref<Fighter>(fighter).object.body;
    e.float68 = ColourNone(g);
    e.displayParam = 1;
    e.spriteParam = 1;
    e.position[1] = at.position[1];
    e.halves108[0] = kShotLife;
    e.param64 = 0;
    // The scaled sine is divided by 256 before r multiplies it, which leaves more room in the
    // 32-bit product.
    int32_t x = AddW(at.position[0], MulW(DivS32(MulW(at.scaleX, s), 256), r));
    // As the record is filled: the x also stands in the size word, and the y-derived word in z.
    e.extent = x;
    e.position[0] = x;
    e.position[2] = SubW(at.position[1], MulW(DivS32(MulW(at.scaleY, c), 256), r));
    CreateAttackObject08(g, fighter, block);
    TriggerSoundEffect(g, kShotSound, 0);
    BodyRecord& after = g.ref<Fighter>(fighter).object.body;
    after.actionTimer = int16_t(uint16_t(after.actionTimer) + kShotTurn);
    Slot(g, fighter, kind_slot::kAttackEventA);
  }
  // Tested after the shot, so a count of exactly 64 still fires before the state moves on.
  return n < kLastTick ? 1 : l.Advance();
}

}  // namespace

uint32_t FighterKind04::UpdateFanVolley(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind04Fan);
}

uint32_t FighterKind04::UpdateSweepBarrage(Guest g, GuestAddr fighter) {
  return RunBarrage<&SweepState>(g, fighter);
}

uint32_t FighterKind04::UpdateSpiralBarrage(Guest g, GuestAddr fighter) {
  return RunBarrage<&SpiralState>(g, fighter);
}

}  // namespace qf
