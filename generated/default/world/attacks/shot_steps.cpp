/*
 * Moves flying attacks on by one step and offers their hit boxes for that step. The usual path is
 * to count life, shrink the tail, move, test for the ground or a hit, then animate and register
 * boxes at the new position. A shot that ends returns before the box call, so it has no boxes in
 * its last step. The steps keep no state of their own: position, velocity, life and timers live in
 * the guest object, and the layout constants say where a class keeps its display, frame data and
 * animation. Two helpers at the end cycle a sprite's frame from a counter.
 */
#include "quillfang_pch.h"

#include "world/attacks/shot_steps.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "core/timing/clamped_counter.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/step_blocks.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::MulS;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr GuestAddr kOwner = offsetof(AttackObject, owner);
constexpr uint32_t kEveryHit = 0xFFFFFFFFu;
constexpr uint8_t kStruck = 255;
constexpr int32_t kHalfTurn = 512;
// Angles run 0 to 1023 for a full circle, so masking also wraps negative ones: -256 becomes 768.
constexpr int32_t kTurnMask = 1023;
// AttackObject05's way out sounds this instead of the usual burst sound.
constexpr int32_t kShot05Sound = 273;
// AttackObject04: its trail puff's and streaks' parameters.
constexpr int32_t kTrailAngles = 1023;
constexpr uint8_t kBoltJitter = 4;
constexpr uint32_t kBoltColourPreset = 1;
// AttackObject06: the aspect factors' change per aiming frame.
constexpr int32_t kAimNarrow = 12;
constexpr int32_t kAimStretch = 48;
// AttackObject21: its box frames repeat every three display frames; under the profile option its
// boxes take these attributes; its layer moves below its owner's after display frame 2.
constexpr int32_t kBoxFrames = 3;
constexpr int16_t kOptionAttributeA = 5;
constexpr int16_t kOptionAttributeB = 4;
constexpr int32_t kLastFrameAbove = 2;
constexpr int16_t kLayerStep = 2;

void Finish(Guest g, GuestAddr o) {
  g.ref<GameObject>(o).finished = 1;
}
// The offset differs by class, so the layout passed in must belong to the object's own class.
GuestAddr Data(Guest g, GuestAddr o, const ShotLayout& l) {
  return g.u32(o + l.frameData);
}
int32_t Extent(Guest g, GuestAddr o) {
  return g.ref<GameObject>(o).body.scale;
}
// Adds half by a power-of-two division: 256 gives 384.
int32_t OneAndAHalf(int32_t e) {
  return AddW(e, DivPow2(e, 1));
}

// Lifts a sunken shot back onto the ground line; one above it, ended by a hit in the air, keeps
// its height.
void ToGround(Guest g, GuestAddr o) {
  AttackBody& b = AttackObject::Body(g, o);
  if (BelowGround(g, o)) b.position[1] = b.groundLine().get();
}
// Testing the low bit of the remaining life re-arms the hit mask on alternate counts rather than
// on each frame.
void RearmOnOddLife(Guest g, GuestAddr o) {
  GameObject& a = g.ref<GameObject>(o);
  if (AttackBody::Of(a.body).life() & 1) a.actor.hitMask = kEveryHit;
}
// A product sign-extended from its low 28 bits.
int32_t Low28(int32_t v) {
  // The top four bits are dropped and bit 27 becomes the sign: 0x08000000 turns into 0xF8000000.
  // Shifting left as unsigned keeps the overflow defined.
  return rex::ppc::Sraw(int32_t(uint32_t(v) << 4), 4);
}
// Keeps the low half as a signed number: 0xFF00 gives -256.
int32_t Table16(uint32_t v) {
  return int16_t(uint16_t(v));
}
float Turned(Guest g, int32_t angle) {
  return MulS(float(angle & kTurnMask), g.f32(kAttackAngleFactor));
}

}  // namespace

void StraightShotStep(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject02Layout;
  if (!LifeAndOwner(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    Burst(g, o, 0, 3, true, true);
    return;
  }
  GuestAddr member = o + l.display;
  // The timer is read before the animation step below, so the puff follows the count left by the
  // previous step.
  if (g.ref<DisplayAnimator>(member + kAnimatorAt224).timer & 1) DropTrailPuff(g, o, 0);
  RefreshScale(g, o);
  StepFrameAnimationC(g, member);
  // The frame is read after the animation has stepped, so the boxes match the frame now on
  // display.
  FrameBoxStep(g, o, Data(g, o, l), l.animation, MemberFrame(g, member));
  const AttackBody& b = AttackObject::Body(g, o);
  // Velocity x is stored unmirrored, so a facing shot needs it negated to get its real direction
  // of travel: 3.0 becomes -3.0.
  int32_t rx = b.facing ? SubW(0, b.velocity[0]) : int32_t(b.velocity[0]);
  SetFlightRotation(g, o + kAttackObject02Rotation, rx, b.velocity[1]);
}

void AttackObject04Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject04Layout;
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  // Besides the ground, only the struck reaction code ends this shot; HitEndsShot is not asked.
  if (BelowGround(g, o) || g.ref<GameObject>(o).actor.reactionCode == kStruck) {
    BurstWith(g, o, {6, 1, BurstSound::kLast}, MulW(Extent(g, o), 2));
    return;
  }
  // One random angle puts the puff on a ring about the shot, sine across and cosine up. The cosine
  // is subtracted because y grows downwards, and the ring widens with the shot's extent.
  int32_t a = RandomBelow(g, kTrailAngles);
  int32_t s = Table16(SinFromTable(g, a)), c = Table16(CosFromTable(g, a));
  {
    EmitBlock block(g, o, 1, 1);
    int32_t e = Extent(g, o);
    block->position[0] = AddW(block->position[0], RingOffset(s, e));
    block->position[1] = SubW(block->position[1], RingOffset(c, e));
    block->extent = e;
    block->spriteParam = g.ref<AttackObject>(o).spritePage;
    SpawnEffectB05FromEmitter(g, block.addr());
  }
  Bolts(g, o, kBoltJitter, kBoltColourPreset);
  ViewTrackEntry(g, o);
  RefreshScale(g, o);
  FrameBoxStep(g, o, Data(g, o, l), l.animation, 0);
}

void AttackObject05Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject05Layout;
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    // Must come before the burst, which would otherwise start from a position under the ground
    // line.
    ToGround(g, o);
    BurstWith(g, o, {3, 0, BurstSound::kLast, kShot05Sound}, MulW(Extent(g, o), 6));
    return;
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, Data(g, o, l), l.animation, 0);
}

// Works in two phases split by actionTimer. While aiming, the shot turns towards the nearest
// opponent and sets its velocity afresh, but does not move, lose life or register boxes. The last
// aim is therefore the one it flies with.
void AttackObject06Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject06Layout;
  AttackBody& b = AttackObject::Body(g, o);
  if (b.actionTimer < kAimingFrames) {
    // Without an opponent both angles stay at the half turn, where the sine is 0 and the cosine
    // negative, so the shot heads straight down.
    int32_t a1 = kHalfTurn, a2 = kHalfTurn;
    if (GuestAddr t = FindNearestOpponent(g, o)) {
      const BodyRecord& tb = g.ref<GameObject>(t).body;
      auto whole = [&](int i) {
        // Takes the 16.16 difference to whole units, rounding down: -0.5 becomes -1. The shifted
        // value always fits 16 bits.
        return int32_t(int16_t(rex::ppc::Sraw(SubW(tb.position[i], b.position[i]), 16)));
      };
      int32_t dx = whole(0), dy = whole(1), dz = whole(2);
      // Both angles are measured against the height difference, one for x and one for depth.
      a1 = int16_t(ComputeShortRatioSteps(g, dx, dy));
      a2 = int16_t(ComputeShortRatioSteps(g, dz, dy));
    }
    g.set_f32(o + kAttackObject06Rotation, Turned(g, a1));
    int32_t s1 = Table16(SinFromTable(g, a1)), c1 = Table16(CosFromTable(g, a1));
    int32_t s2 = Table16(SinFromTable(g, a2));
    int32_t e = b.scale;
    // A sine of 256 times a scale of 256 gives 65536, which is 1.0 in 16.16. The vertical speed
    // comes from the first angle alone; the second adds only depth.
    b.velocity[0] = Low28(MulW(s1, e));
    b.velocity[1] = Low28(SubW(0, MulW(c1, e)));
    b.velocity[2] = Low28(MulW(s2, e));
    b.actionTimer = int16_t(b.actionTimer + 1);
    // The changes add up over the aiming frames: after ten, the x factor is down by 120 and the y
    // factor up by 480.
    b.scaleFactorX = SubW(b.scaleFactorX, kAimNarrow);
    b.scaleFactorY = AddW(b.scaleFactorY, kAimStretch);
    return;
  }
  if (!LifeAndOwner(g, o)) return;
  TailShrink(g, o);
  // Velocity x is added without mirroring by facing, since the aim already gave it a world
  // direction.
  for (int i = 0; i < 3; ++i) {
    b.velocity[i] = AddW(b.velocity[i], b.acceleration[i]);
    b.position[i] = AddW(b.position[i], b.velocity[i]);
  }
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    ToGround(g, o);
    BurstWith(g, o, {3, 0, BurstSound::kLast}, MulW(b.scale, 4));
    return;
  }
  g.ref<GameObject>(o).actor.hitMask = kEveryHit;
  AttackObject::RegisterFrameBoxes(g, o, Data(g, o, l), l.animation, 0, -1, -1);
}

void AttackObject14Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject14Layout;
  AttackBody& b = AttackObject::Body(g, o);
  // Cuts a long life down to the tail during a stage event. It never lengthens one, so a shot
  // already in its tail keeps its own count.
  if (StageEventRuns(g) && b.life() > kTailFrames) b.life() = kTailFrames;
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  // There is no ground test in this step, so reaching the ground line does not burst the shot
  // here.
  if (HitEndsShot(g, o)) {
    BurstWith(g, o, {3, 1, BurstSound::kFirst}, b.scale);
    return;
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, Data(g, o, l), l.animation, MemberFrame(g, o + l.display));
}

void AttackObject19Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject19Layout;
  if (!LifeAndOwner(g, o)) return;
  TailShrink(g, o);
  AttackBody& b = AttackObject::Body(g, o);
  // Plain movement at constant velocity: no acceleration is added, and x runs backwards while
  // facing.
  b.position[0] =
      b.facing ? SubW(b.position[0], b.velocity[0]) : AddW(b.position[0], b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  b.position[2] = AddW(b.position[2], b.velocity[2]);
  // Landing exactly on the line counts. The shot just finishes, with no burst, and this step does
  // not test for hits.
  if (b.position[1] >= b.groundLine().get()) {
    Finish(g, o);
    return;
  }
  GuestAddr member = o + l.display;
  StepFrameAnimationA(g, member);
  FrameBoxStep(g, o, Data(g, o, l), l.animation, MemberFrame(g, member));
}

void AttackObject21Step(Guest g, GuestAddr o) {
  const ShotLayout& l = kAttackObject21Layout;
  if (!LifeAndOwner(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    TriggerSoundEffect(g, kBurstSound, 0);
    Finish(g, o);
    return;
  }
  RearmOnOddLife(g, o);
  GuestAddr member = o + l.display;
  StepFrameCounterWrapA(g, member);
  int32_t f = MemberFrame(g, member);
  // The remainder of a division by three: frame 7 gives 1. Division truncates towards zero, so -1
  // stays -1 and the test below skips it.
  int32_t box_frame = SubW(f, MulW(DivS32(f, kBoxFrames), kBoxFrames));
  bool option = GameRuleFlagActive(g);
  int16_t a = option ? kOptionAttributeA : int16_t(-1),
          bb = option ? kOptionAttributeB : int16_t(-1);
  // A display showing no frame names no box record.
  if (box_frame >= 0) {
    AttackObject::RegisterFrameBoxes(g, o, Data(g, o, l), l.animation, box_frame, a, bb);
  }
  int32_t h = MemberFrame(g, member);
  // The boxes are already registered here, so an owner that no longer resolves only leaves the
  // draw layer as it was.
  GuestAddr owner = HandleGet(g, o + kOwner);
  if (!owner) return;
  int16_t layer = g.ref<GameObject>(owner).body.drawLayer;
  // Set from the owner's layer each time, so the offset does not build up: with the owner at 10,
  // the shot is at 12 up to frame 2 and at 8 after it.
  g.ref<GameObject>(o).body.drawLayer =
      int16_t(h > kLastFrameAbove ? layer - kLayerStep : layer + kLayerStep);
}

void AttackObject22Step(Guest g, GuestAddr o) {
  if (!LifeAndOwner(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    BurstWith(g, o, {3, 4, BurstSound::kFirst}, OneAndAHalf(Extent(g, o)));
    return;
  }
  RearmOnOddLife(g, o);
  GuestAddr shape = o + AttackObject22::kShape;
  // Both box lists share one offset and the same shape record, but the second takes its own size.
  RegisterBoxList1Record(g, o, AddrOf(shape, &HitShape::offset), AddrOf(shape, &HitShape::size),
                         shape);
  RegisterBoxList2Record(g, o, AddrOf(shape, &HitShape::offset), AddrOf(shape, &HitShape::sizeB),
                         shape);
  StepFrameCounterWrapB(g, o + AttackObject22::kDisplayMember);
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t angle = b.angle();
  // Facing mirrors the angle by negating it, and Turned wraps the result: 100 becomes 924.
  g.set_f32(o + AttackObject22::kRotation, Turned(g, b.facing ? -angle : angle));
}

void CycleSpriteFrameByCounter(Guest g, GuestAddr o, uint32_t counter) {
  // The routine answers nothing: the count is read before the step.
  int32_t c = g.ref<ClampedCounter>(o + counter).count;
  CounterIncrementClamped(g, o + counter);
  // Six counts make a cycle, two for each frame: 0 and 1 show frame 0, 2 and 3 frame 1, 4 and 5
  // frame 2. A count of 9 leaves 3 and shows frame 1.
  int32_t e = SubW(c, MulW(DivS32(c, 6), 6));
  int32_t frame = e < 2 ? 0 : e < 4 ? 1 : 2;
  SpriteObjectSetFrame(g, AddrOf(o, &SpriteAttackObject::sprite), frame);
}

void AttackObject22CycleSpriteFrame(Guest g, GuestAddr o) {
  CycleSpriteFrameByCounter(g, o, kAttackObject22Counter);
}

}  // namespace qf
