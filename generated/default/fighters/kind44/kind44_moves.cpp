/*
 * Runs three per-update moves of a fighter: a burst that ends by marking the object finished, an
 * action that places effects on set animation frames, and a jump tick. Each first steps the
 * animation through a slot and then reads the current frame, so the frame tests see the state
 * after the step. Positions are 16.16 with y growing downward; offsets are whole units times the
 * body's 8.8 scales, and the facing sets the sign of the x offsets. The burst's random effects are
 * described in the fighter's own spawnParams block, which is handed to an effect spawner by
 * address.
 */
#include "quillfang_pch.h"

#include <array>

#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

// `units` whole units times an 8.8 scale, in 16.16.
int32_t Scaled(int32_t units, int32_t scale) {
  // At scale 256 (1.0), 20 units become 20 * 256 * 256 = 1310720, which is 20.0 in 16.16.
  return MulW(MulW(units, scale), 256);
}
// The front direction: +1 facing left, -1 facing right.
int32_t DirOf(const BodyRecord& b) {
  // Callers subtract offset times this value from x, so a positive offset lies ahead: facing 1
  // gives +1 and a smaller x, facing 0 gives -1 and a larger x.
  return 2 * int32_t(b.facing) - 1;
}

// The burst.
constexpr int32_t kLineReach = 32;  // the debris lines run 32 above to 32 below the fighter
constexpr int32_t kBurstSound = 30;
constexpr int32_t kAttackSound = 24;
constexpr int16_t kAttackLife = 64;
constexpr uint8_t kNoTeam = 254;

// One call in 16 draws a line; the rest return before the second draw. The line is vertical
// through the fighter's x and z, and the index passed on runs from 1 to 6.
void MaybeLine(Guest g, const BodyRecord& b) {
  if (RandomBelow(g, 16) != 0) return;
  int32_t reach = Scaled(kLineReach, b.scaleY);
  int32_t index = 1 + RandomBelow(g, 6);
  CreateEffectC49(g, b.position[0], SubW(b.position[1], reach), b.position[2], b.position[0],
                  AddW(b.position[1], reach), b.position[2], 4, 1, index);
}

// The block is reset before any field is written, because a later reset would undo the values set
// here. It belongs to the fighter, so each burst overwrites the previous one's parameters.
void Burst(Guest g, GuestAddr fighter) {
  TriggerSoundEffect(g, kBurstSound, 0);
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  int32_t r = RandomBelow(g, 64);
  {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    // r is 0 to 63, so the offset is -32 to 31 units before scaling: the effect can appear behind
    // the fighter as well as ahead.
    f.spawnParams.position[0] = SubW(b.position[0], Scaled(MulW(DirOf(b), r - 32), b.scaleX));
  }
  int32_t a = RandomBelow(g, 24);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  // Raises the effect by 0 to 23 scaled units; subtracting moves up.
  e.position[1] = SubW(b.position[1], Scaled(a, b.scaleY));
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.drawLayer = int16_t(b.drawLayer + 1);
  e.facing = b.facing;
  // Both spawners take the same filled block, so this draw changes only which effect appears.
  if (RandomBelow(g, 2) != 0) {
    SpawnEffectB05FromEmitter(g, block);
  } else {
    SpawnEffectB04FromEmitter(g, block);
  }
}

// The frame effects of steps 1 to 8: two EffectC41 at (ahead, up) and (ahead2, up), and on steps 1
// to 4 two EffectC42 at ahead3 and ahead4 (on the fighter's line, angle 0); whole units, times the
// scales.
struct FrameEffectRow {
  int32_t ahead;
  int32_t ahead2;
  int32_t up;
  int32_t angle;
  int32_t ahead3;  // 0 with ahead4: no EffectC42
  int32_t ahead4;
};
constexpr auto kFrameEffects = std::to_array<FrameEffectRow>({
    {.ahead = 0, .ahead2 = 40, .up = 20, .angle = 384, .ahead3 = 20, .ahead4 = 64},
    {.ahead = 0, .ahead2 = 40, .up = 20, .angle = 384, .ahead3 = 32, .ahead4 = 80},
    {.ahead = 16, .ahead2 = 56, .up = 24, .angle = 320, .ahead3 = 72, .ahead4 = 112},
    {.ahead = 16, .ahead2 = 56, .up = 24, .angle = 320, .ahead3 = 96, .ahead4 = 144},
    {.ahead = 20, .ahead2 = 60, .up = 44, .angle = 256, .ahead3 = 0, .ahead4 = 0},
    {.ahead = 20, .ahead2 = 60, .up = 44, .angle = 256, .ahead3 = 0, .ahead4 = 0},
    {.ahead = 20, .ahead2 = 60, .up = 60, .angle = 192, .ahead3 = 0, .ahead4 = 0},
    {.ahead = 20, .ahead2 = 60, .up = 60, .angle = 192, .ahead3 = 0, .ahead4 = 0},
});
// RunFrameEffects tests ahead3 alone before creating both EffectC42, so a row must have that pair
// exactly where this check expects it.
static_assert([] {
  // Steps 1 to 4 have the EffectC42 pair, 5 to 8 none; the pairs stand 40 apart.
  for (size_t i = 0; i < kFrameEffects.size(); ++i) {
    const FrameEffectRow& r = kFrameEffects[i];
    if ((r.ahead3 != 0) != (i < 4) || r.ahead2 != r.ahead + 40) return false;
  }
  return true;
}());

constexpr int32_t kJumpEffectAngle = 320;
constexpr int32_t kJumpEffectOffset = 32;

}  // namespace

uint32_t FighterKind44::RunBurstMove(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The end is tested before any frame work, so the update that finishes the object spawns nothing
  // more.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    g.ref<GameObject>(fighter).finished = 1;
    return 1;
  }
  // There is no new-frame test here, so these draws repeat on every update that shows frame 0. The
  // attack below does test it and is created once as frame 1 begins.
  if (CurrentAnimationFrame(g, fighter) == 0) {
    MaybeLine(g, g.ref<Fighter>(fighter).object.body);
    MaybeLine(g, g.ref<Fighter>(fighter).object.body);
    if (RandomBelow(g, 8) == 0) Burst(g, fighter);
  }
  if (CurrentAnimationFrame(g, fighter) == 1 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    TriggerSoundEffect(g, kAttackSound, 0);
    int32_t e = g.ref<Fighter>(fighter).object.body.scale;
    // The size argument is the scale times 16 / 256: a scale of 256 gives 16, and 512 gives 32.
    GuestAddr a =
        CreateAttackObject26(g, fighter, 0, 0, 0, e, DivS32(MulW(e, 16), 256), kAttackLife);
    // A zero address means there is no object to write to. Otherwise both team fields are replaced
    // after creation.
    if (a) {
      ActorRecord& o = g.ref<GameObject>(a).actor;
      o.team = kNoTeam;
      o.teamB = kNoTeam;
    }
  }
  return 1;
}

// Answers 0 only once the animation has finished and the end slot has run; every other path
// answers 1.
uint32_t FighterKind44::RunFrameEffects(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  if (!SlotByte(g, fighter, kind_slot::kIsNewFrame)) return 1;
  int32_t n = CurrentAnimationFrame(g, fighter);
  // Frame 0 and frames past the table have no row. The test also keeps n - 1 a valid index: frame
  // 1 reads row 0, frame 8 row 7.
  if (n < 1 || n > int32_t(kFrameEffects.size())) return 1;
  const FrameEffectRow& r = kFrameEffects[size_t(n - 1)];
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t x = b.position[0], y = b.position[1], z = b.position[2];
  int32_t d = DirOf(b), sx = b.scaleX, sy = b.scaleY;
  int32_t up = SubW(y, Scaled(r.up, sy));
  // On frame 3 at scale 1.0, the pair stands 16 and 56 units ahead and 24 up: facing left at x -
  // 16 and x - 56, facing right at x + 16 and x + 56.
  CreateEffectC41(g, fighter, SubW(x, Scaled(MulW(r.ahead, d), sx)), up, z, r.angle);
  CreateEffectC41(g, fighter, SubW(x, Scaled(MulW(r.ahead2, d), sx)), up, z, r.angle);
  if (r.ahead3 != 0) {
    CreateEffectC42(g, fighter, SubW(x, Scaled(MulW(r.ahead3, d), sx)), y, z, 0);
    CreateEffectC42(g, fighter, SubW(x, Scaled(MulW(r.ahead4, d), sx)), y, z, 0);
  }
  return 1;
}

uint32_t FighterKind44::JumpTick(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  FallStep(g, fighter);
  int32_t n = CurrentAnimationFrame(g, fighter);
  // The new-frame test limits this to one effect for each of frames 1 to 4, however many updates a
  // frame lasts.
  if (n >= 1 && n <= 4 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t d = DirOf(b);
    CreateEffectC41(g, fighter, SubW(b.position[0], Scaled(MulW(kJumpEffectOffset, d), b.scaleX)),
                    SubW(b.position[1], Scaled(kJumpEffectOffset, b.scaleY)), b.position[2],
                    kJumpEffectAngle);
  }
  // At or below the floor the landing slot runs on every update, and the jump answers 0.
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // The position is read after FallStep, and y grows downward, so a value equal to or above the
  // floor's means the fighter has landed.
  if (b.position[1] >= int32_t(b.familyWord.get())) Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

}  // namespace qf
