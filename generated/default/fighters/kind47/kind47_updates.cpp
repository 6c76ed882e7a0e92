/*
 * Advances five of the fighter's actions by one tick: an airborne shot, a steered strike, a gauge
 * charge, a charged attack and an airborne attack. Each update acts on particular animation frames
 * and returns 1 to go on, or 0 once it has handed over to another action. One-time work hangs on
 * the new-frame test, while repeated work is timed by stepCounter, which is cleared on entry to
 * the frame that uses it. Objects described through the fighter's single spawnParams block need it
 * reset and refilled first, so nothing in it can be relied on from one release to the next.
 */
#include "quillfang_pch.h"

#include "core/clamps/word_clamps.h"
#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/kind47_steps.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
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

using K = FighterKind47;
using kind47::Block;
using kind47::ClearAttackWords;
using kind47::ResetBlock;
using kind47::Side;

bool NewFrame(Guest g, GuestAddr f) {
  return SlotByte(g, f, kind_slot::kIsNewFrame);
}
// The draw layer one above the fighter's, as s16.
int16_t LayerAbove(const BodyRecord& b) {
  // The sum is made in 32 bits and then cut to 16, so a layer of 0xFFFF gives 0.
  return int16_t(int32_t(uint16_t(b.drawLayer.get())) + 1);
}
// y grows downward, so a position[1] below this value means the fighter is still in the air, and
// an equal one means it has landed.
int32_t Ground(const BodyRecord& b) {
  return int32_t(b.familyWord.get());
}
// x - dir * s56 * k and y - s60 * k: points in front of and above the fighter.
int32_t Ahead(const BodyRecord& b, uint32_t k) {
  // The scales hold 256 for 1.0 and positions are 16.16, so k is in 1/256 units: 8192 at scale 1.0
  // gives 256 * 8192, which is 32.0. Facing right, Side is -1 and the subtraction adds the
  // distance.
  return SubW(b.position[0], MulW(MulW(Side(b), uint32_t(b.scaleX.get())), k));
}
int32_t Above(const BodyRecord& b, uint32_t k) {
  return SubW(b.position[1], MulW(uint32_t(b.scaleY.get()), k));
}
// Takes 0 as "no object", so the result of HandleGet can be passed straight in.
void Finish(Guest g, GuestAddr object) {
  if (object) g.ref<GameObject>(object).finished = 1;
}
// The gauge option's ratio charge whose answer the caller does not use.
void ChargeRatio(Guest g, GuestAddr fighter, GuestAddr ratio) {
  if (GameRuleFlagActive(g)) FighterSpendGaugeBPortion(g, fighter, g.f32(ratio), 1);
}

// An attack object released from the emit block: its offset `ahead` and `above` the fighter
// (times the scales, mirrored by the facing), its size the fighter's times `size`, its sound, and
// the action and frame it leaves in; kept in handle +384, then slot 192 with `signal`.
struct Release {
  int32_t param64;
  uint32_t sound;
  // Distances use the same 1/256 units as Ahead and Above: 3072 is 12.0 at scale 1.0.
  uint32_t ahead;
  // Signed because it is negated when the offset is built, up being negative y.
  int32_t above;
  int32_t size;
  uint32_t display;  // +76 and +80
  GuestAddr (*create)(Guest, GuestAddr, GuestAddr);
  uint32_t signal;
};
constexpr Release kRelease07 = {256, 678, 3072, 18432, 2, 0, &CreateAttackObject07, 84};
constexpr Release kRelease09 = {480, 679, 4096, 1024, 1, 1, &CreateAttackObject09, 50};

// Unlike the shot below, this fills offset rather than position, so the block holds a distance
// from the fighter and not a stage point. For kRelease07 at scale 1.0 facing right, offset[0] is
// +12.0 and offset[1] is -72.0, with an extent of twice the fighter's scale.
void ReleaseAttack(Guest g, GuestAddr fighter, const Release& r) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  uint32_t side = Side(b);
  int32_t s52 = b.scale, s56 = b.scaleX, s60 = b.scaleY;
  TransformRecord& e = ResetBlock(g, fighter);
  e.param64 = r.param64;
  e.spawnSound = r.sound;
  e.offset[2] = 0;
  e.defaultSound = 1;
  e.offset[1] = MulW(-r.above, s60);
  e.extent = MulW(r.size, s52);
  e.offset[0] = MulW(MulW(0u - r.ahead, side), uint32_t(s56));
  e.halves108[0] = 64;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  int32_t frame = CurrentAnimationFrame(g, fighter);
  TransformRecord& w = g.ref<Fighter>(fighter).spawnParams;
  w.param88 = action;
  w.param92 = frame;
  w.displayParam = r.display;
  w.spriteParam = r.display;
  GuestAddr o = r.create(g, fighter, Block(fighter));
  // The object is stored before the signal slot runs; UpdateAirborneAttack09 later finds it
  // through this handle.
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), o);
  Slot(g, fighter, kind_slot::kSignalAttack, r.signal);
}

}  // namespace

// The fall is applied before anything else, so the landing test at the end sees this tick's
// height. A jump press with allowance left takes over before the shot, which means that it can
// cancel a shot due on the same tick.
uint32_t FighterKind47::UpdateAirborneShot(Guest g, GuestAddr fighter) {
  constexpr int32_t kShotSound = 29;
  Slot(g, fighter, kind_slot::kStepAnimation);
  FallStep(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  if ((f.input.pad.pressed & 0x01) != 0 && f.object.actor.jumpAllowance != 0) {
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == 1 && NewFrame(g, fighter)) {
    int32_t angle = RandomBelow(g, 63) + 320;
    int32_t s = int16_t(SinFromTable(g, angle));
    int32_t c = int16_t(CosFromTable(g, angle));
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Kept in locals because the attack's block and the effect spawned after it must start from
    // the same point.
    int32_t x = Ahead(b, 8192), y = Above(b, 8192), z = b.position[2];
    int32_t extent = b.scale;
    int16_t layer = LayerAbove(b);
    TransformRecord& e = ResetBlock(g, fighter);
    e.position[0] = x;
    e.position[1] = y;
    e.position[2] = z;
    e.velocity[0] = int32_t(uint32_t(s) << 5);
    e.velocity[1] = int32_t(uint32_t(-c) << 5);
    e.velocity[2] = 0;
    e.displayParam = 0;
    e.spriteParam = 0;
    e.halves108[0] = 64;
    CreateAttackObject02FromTemplate(g, fighter, Block(fighter));
    SpawnEffectB28At(g, x, y, z, extent, layer, 0);
    Slot(g, fighter, kind_slot::kAttackEventB);
    TriggerSoundEffect(g, kShotSound, 0);
  }
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.position[1] < Ground(b)) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

// During this action body.velocity holds the strike's target point in the stage, not a speed. Code
// that integrates velocity as motion must not run on it here. While frame 2 lasts, the effects and
// attacks land on the target, and then the target moves.
uint32_t FighterKind47::UpdateTargetStrike(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeSound = 33;
  constexpr int32_t kStep = Fixed16(24);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    Slot(g, fighter, b.position[1] < Ground(b) ? kSlotEndInAir : kind_slot::kEndAction);
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) != 2) return 1;
  if (NewFrame(g, fighter)) {
    // Starting the count at 0 makes the sound (every 6 counts) and the attack (every 2) both fire
    // on the frame's first tick.
    ClearAttackWords(g.ref<Fighter>(fighter));
    ChargeRatio(g, fighter, kRatioB);
  }
  if (g.ref<Fighter>(fighter).stepCounter.count % 6 == 0) TriggerSoundEffect(g, kStrikeSound, 0);
  {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    CreateEffectC50(g, Ahead(b, 5120), Above(b, 31744), SubW(b.position[2], Fixed16(4)),
                    b.velocity[0], b.velocity[1], b.velocity[2], 1, 8);
  }
  {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t tx = b.velocity[0], ty = b.velocity[1], tz = b.velocity[2];
    uint8_t facing = b.facing;
    int16_t layer = LayerAbove(b);
    TransformRecord& e = ResetBlock(g, fighter);
    e.position[0] = tx;
    e.position[1] = ty;
    e.position[2] = tz;
    e.extent = 192;
    e.displayParam = 0;
    e.spriteParam = 0;
    e.facing = facing;
    e.drawLayer = layer;
    SpawnEffectB02FromEmitter(g, Block(fighter));
  }
  if (g.ref<Fighter>(fighter).stepCounter.count % 2 == 0) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // The division comes first and truncates: a scale of 256 gives 192, while 255 gives 63 * 3 =
    // 189.
    CreateAttackObject17(g, fighter, b.velocity[0], b.velocity[1], b.velocity[2],
                         DivS32(b.scale, 4) * 3, 32);
    Slot(g, fighter, kind_slot::kAttackEventB);
  }
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The move comes after this tick's effects and attack, so it shows on the next tick. Nonzero
  // facing is left, hence the subtraction.
  b.velocity[0] = b.facing ? SubW(b.velocity[0], kStep) : AddW(b.velocity[0], kStep);
  if (f.input.pad.held & 0x01) b.velocity[2] = AddW(b.velocity[2], kStep);
  if (f.input.pad.held & 0x02) b.velocity[2] = SubW(b.velocity[2], kStep);
  // The target z (velocity[2], +32) into the stage's depth range.
  GuestAddr target_z =
      AddrOf(fighter, &GameObject::body) + offsetof(BodyRecord, velocity) + 2 * sizeof(int32_t);
  ClampWordToRange(g, GetScaleRecord(g), target_z);
  return 1;
}

// The charge lasts while the button is held and gaugeB is below its maximum. Both conditions are
// tested before anything is added, so a full gauge ends the action at once.
uint32_t FighterKind47::UpdateGaugeCharge(Guest g, GuestAddr fighter) {
  constexpr uint32_t kChargeButton = 0x200;
  constexpr uint8_t kChargeEnded = 7;
  constexpr int32_t kChargeSound = 694;
  constexpr int32_t kSpread = Fixed16(192), kHalfSpread = Fixed16(96);
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  if ((f.input.pad.held & kChargeButton) == 0 || a.gaugeB >= a.gaugeBMax) {
    Slot(g, fighter, kind_slot::kEndAction);
    // loopCue was handed to the sound trigger on frame 3 and this is the one place here that stops
    // it; another exit from the charge would have to do the same.
    CueStopAndRelease(g, AddrOf(fighter, &K::loopCue));
    g.ref<Fighter>(fighter).object.actor.byte233 = kChargeEnded;
    Slot(g, fighter, kind_slot::kNotFrozen);
    return 0;
  }
  // A small maximum would divide to 0 and the gauge would never fill, so the step is at least 1:
  // 1000 gives 3, and 100 gives 0 and is raised to 1.
  int32_t step = DivS32(a.gaugeBMax, 256);
  a.gaugeB = int16_t(int32_t(a.gaugeB) + (step < 1 ? 1 : step));
  if (CurrentAnimationFrame(g, fighter) == 3) {
    if (NewFrame(g, fighter)) {
      TriggerSoundEffect(g, kChargeSound, AddrOf(fighter, &K::loopCue));
      ClearAttackWords(g.ref<Fighter>(fighter));
    }
    if (g.ref<Fighter>(fighter).stepCounter.count % 2 == 0) {
      int32_t rx = RandomBelow(g, kSpread);
      int32_t ry = RandomBelow(g, kSpread);
      int32_t rz = RandomBelow(g, kSpread);
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      int32_t cx = Ahead(b, 2048), cy = Above(b, 9 * 2048), cz = b.position[2];
      // The random values are shifted by half the spread, which puts the start point in a 192.0
      // cube centred on (cx, cy, cz), the point passed as the second position.
      SpawnEffectB18At(g, AddW(SubW(cx, kHalfSpread), rx), AddW(SubW(cy, kHalfSpread), ry),
                       AddW(SubW(cz, kHalfSpread), rz), cx, cy, cz, 64, LayerAbove(b), 1);
    }
  }
  Slot(g, fighter, kind_slot::kFrameHold);
  return 1;
}

// body.acceleration[2] serves as the charge level, with 256 standing for full fighter size. It
// grows on frame 3, and frame 4 keeps drawing the ball at the size reached.
uint32_t FighterKind47::UpdateChargedAttack07(Guest g, GuestAddr fighter) {
  constexpr int32_t kGatherSound = 680;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 3 && NewFrame(g, fighter)) {
    TriggerSoundEffect(g, kGatherSound, 0);
    ClearAttackWords(g.ref<Fighter>(fighter));
    ChargeRatio(g, fighter, kRatioCharged);
  }
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 3 || CurrentAnimationFrame(g, fighter) == 4) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t x = Ahead(b, 3 * 1024), y = Above(b, 9 * 2048), z = b.position[2];
    int32_t charge = b.acceleration[2];
    // Multiplied before dividing to keep the fraction: charge 128 at scale 256 gives an extent of
    // 128, and d below becomes 128 * 8192, or 16.0.
    int32_t extent = DivS32(MulW(charge, b.scale), 256);
    int32_t d = MulW(DivS32(MulW(charge, b.scaleY), 256), 8192);
    int16_t layer = LayerAbove(b);
    // The ball is replaced on each of these ticks to show the new size; without finishing the old
    // one first, the handle would lose it and the balls would pile up.
    Finish(g, HandleGet(g, AddrOf(fighter, &Fighter::handle392)));
    GuestAddr ball = SpawnEffectB14At(g, x, y, z, extent, layer, 0, 1);
    HandleRelease(g, AddrOf(fighter, &Fighter::handle392), ball);
    for (int32_t k : {2, 4, 6}) CreateEffectC49(g, x, SubW(y, d), z, x, AddW(y, d), z, 6, 0, k);
    Fighter& f = g.ref<Fighter>(fighter);
    // Growth stops once the count reaches 16. This tick's ball was drawn from the value before the
    // increase.
    if (frame == 3 && f.stepCounter.count < 16) {
      f.object.body.acceleration[2] = AddW(f.object.body.acceleration[2], 8);
    }
  }
  // Comes after the ball has been refreshed, so the release tick still shows the gathered charge.
  if (CurrentAnimationFrame(g, fighter) == 4 && NewFrame(g, fighter))
    ReleaseAttack(g, fighter, kRelease07);
  return 1;
}

// If the fighter touches the ground during frame 3, the attack it released is finished along with
// the action. A landing on another frame ends the action but leaves the attack object alone.
uint32_t FighterKind47::UpdateAirborneAttack09(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  FallStep(g, fighter);
  if (CurrentAnimationFrame(g, fighter) == 3) {
    if (NewFrame(g, fighter)) ReleaseAttack(g, fighter, kRelease09);
    // Looked up again on each tick of frame 3, since the object may be gone by then; a zero result
    // skips the finish.
    GuestAddr held = HandleGet(g, AddrOf(fighter, &Fighter::handle384));
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    if (held && b.position[1] >= Ground(b)) Finish(g, held);
  }
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.position[1] < Ground(b)) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

}  // namespace qf
