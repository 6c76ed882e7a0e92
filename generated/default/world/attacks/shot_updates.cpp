// The class logic (slot 16) of the shots: AttackObject01 homes on the nearest opponent and bursts
// on the ground or a hit; AttackObject03 flies free and shrinks; AttackObject18 is thrown and
// shatters; AttackObject36 lives a short while with one hit shape; AttackObject20 returns to its
// owner and bursts into sparks there; AttackObject23 homes or flies free by its switch. The shared
// update around them (attack_methods.h) steps the sprite afterwards. Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/step_blocks.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr GuestAddr kOwner = offsetof(AttackObject, owner);
// Display parameter +76 of the emit blocks.
constexpr uint32_t kParamShot01 = 0;
constexpr uint32_t kParamShot03 = 1;
constexpr uint32_t kParamSpark = 1;
// AttackObject03 vanishes 768.0 above its ground line or once its stretch is below a quarter.
constexpr int32_t kOutOfSight = Fixed16(768);
constexpr int32_t kShrunkAway = 64;
constexpr int32_t kShrinkStep = 2;
// AttackObject18 lands quietly after this display frame.
constexpr int32_t kLateLandingFrame = 5;
// The return box of AttackObject20: within 32.0 on each axis of the point 64.0 above the owner.
constexpr int32_t kReturnReach = Fixed16(32);
constexpr int32_t kReturnLift = Fixed16(64);
constexpr int kReturnSparks = 3;
constexpr int32_t kSparkSpeedRange = 1024;
constexpr int32_t kSparkSpeedCentre = 512;

void Finish(Guest g, GuestAddr o) {
  g.ref<GameObject>(o).finished = 1;
}

// Timer, owner and the shrink of the last frames; answers the owner, or 0 (finished).
GuestAddr LifeOwnerAndShrink(Guest g, GuestAddr o) {
  if (!LifeAndOwner(g, o)) return 0;
  TailShrink(g, o);
  return HandleGet(g, o + kOwner);
}

GuestAddr NearestOrOwner(Guest g, GuestAddr o, GuestAddr owner) {
  GuestAddr t = FindNearestOpponent(g, o);
  return t ? t : owner;
}

Point PositionOf(Guest g, GuestAddr o) {
  const AttackBody& b = AttackObject::Body(g, o);
  return {b.position[0], b.position[1], b.position[2]};
}

int32_t Diff(int32_t a, int32_t b) {
  return Abs32(SubW(a, b));
}

// The spark of AttackObject20: at the shot, its extent, layer - 1.
void SparkBlock(Guest g, GuestAddr o, EmitBlock& block) {
  block->extent = g.ref<GameObject>(o).body.scale;
  block->spriteParam = 1;
}

}  // namespace

void AttackObject01::Update(Guest g, GuestAddr o) {
  GuestAddr owner = LifeOwnerAndShrink(g, o);
  if (!owner) return;
  Point aim = AimAbove(g, o, NearestOrOwner(g, o, owner), true);
  if (StageEventRuns(g)) {
    aim.y = 0;
    g.ref<GameObject>(o).small.boxLists = 0;
  }
  SteerTowards(g, o, aim);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    Burst(g, o, kParamShot01, 4, true, true);
    return;
  }
  GuestAddr member = o + kDisplayMember;
  if (g.ref<DisplayAnimator>(member + kAnimatorAt224).timer & 1) DropTrailPuff(g, o, kParamShot01);
  RefreshScale(g, o);
  StepFrameAnimationC(g, member);
  GuestAddr data = g.u32(o + kFrameData);
  FrameBoxStep(g, o, data, kBoxAnimation, MemberFrame(g, member));
  SetFlightRotation(g, o + kRotation, g.ref<GameObject>(o).body.velocity[0],
                    g.ref<GameObject>(o).body.velocity[1]);
}

void AttackObject03::Update(Guest g, GuestAddr o) {
  MoveAccelerated(g, o);
  AttackBody& b = AttackObject::Body(g, o);
  b.scaleFactorX = SubW(b.scaleFactorX, kShrinkStep);
  b.scaleFactorY = SubW(b.scaleFactorY, kShrinkStep);
  if (b.position[1] < SubW(b.groundLine().get(), kOutOfSight) || b.scaleFactorX < kShrunkAway) {
    Finish(g, o);
    return;
  }
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    Burst(g, o, kParamShot03, 3, false, false);
    return;
  }
  if (b.actionTimer % 3 == 0) DropTrailPuff(g, o, kParamShot03);
  RefreshScale(g, o);
  b.actionTimer = int16_t(b.actionTimer + 1);
  GuestAddr member = o + kDisplayMember;
  StepFrameAnimationB(g, member);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, MemberFrame(g, member));
}

void AttackObject18::Update(Guest g, GuestAddr o) {
  GuestAddr member = o + kDisplayMember;
  if (g.u8(member + kLoopedFlagAt240) || !HandleGet(g, o + kOwner)) {
    Finish(g, o);
    return;
  }
  MoveAccelerated(g, o);
  bool grounded = BelowGround(g, o);
  if (grounded && MemberFrame(g, member) > kLateLandingFrame) {
    Finish(g, o);
    return;
  }
  if (grounded || HitEndsShot(g, o)) {
    Burst(g, o, 0, 3, true, true);
    return;
  }
  StepFrameAnimationH(g, member);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, MemberFrame(g, member));
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t rx = b.facing ? SubW(0, b.velocity[0]) : int32_t(b.velocity[0]);
  SetFlightRotation(g, o + kRotation, rx, b.velocity[1]);
}

void AttackObject36::Update(Guest g, GuestAddr o) {
  if (!LifeTick(g, o)) return;
  TailShrink(g, o);
  MoveAccelerated(g, o);
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    Finish(g, o);
    return;
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, 0);
}

void AttackObject20::Update(Guest g, GuestAddr o) {
  GuestAddr owner = LifeOwnerAndShrink(g, o);
  if (!owner) return;
  Point aim = PositionOf(g, owner);
  aim.y = SubW(aim.y, DivPow2(TargetHeight(g, owner), 1));
  if (StageEventRuns(g)) g.ref<GameObject>(o).small.boxLists = 0;
  SteerTowards(g, o, aim);

  Point p = PositionOf(g, o), home = PositionOf(g, owner);
  if (Diff(p.x, home.x) < kReturnReach && Diff(AddW(p.y, kReturnLift), home.y) < kReturnReach &&
      Diff(p.z, home.z) < kReturnReach) {
    EmitBlock block(g, o, kParamSpark, -1);
    SparkBlock(g, o, block);
    int32_t extent = g.ref<GameObject>(o).body.scale;
    for (int i = 0; i < kReturnSparks; ++i) {
      GuestAddr e = CreateEffectC01(g, block.addr());
      if (!e) continue;
      BodyRecord& eb = g.ref<GameObject>(e).body;
      eb.velocity[0] = MulW(RandomBelow(g, kSparkSpeedRange) - kSparkSpeedCentre, extent);
      eb.velocity[1] = MulW(RandomBelow(g, kSparkSpeedRange) - kSparkSpeedCentre, extent);
    }
    Finish(g, o);
    return;
  }

  GuestAddr member = o + kDisplayMember;
  StepFrameAnimationA(g, member);
  int32_t k = MemberFrame(g, member);
  // Frame 0 after another frame (or the constructor's -1): the animation started over.
  if (k == 0 && g.s32(o + kLastFrame) != 0) {
    EmitBlock block(g, o, kParamSpark, -1);
    SparkBlock(g, o, block);
    CreateEffectC01(g, block.addr());
  }
  g.set_u32(o + kLastFrame, uint32_t(k));
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, k);
}

void AttackObject23::Update(Guest g, GuestAddr o) {
  GuestAddr owner = LifeOwnerAndShrink(g, o);
  if (!owner) return;
  if (g.u8(o + kHoming)) {
    Point aim = AimAbove(g, o, NearestOrOwner(g, o, owner), true);
    if (StageEventRuns(g)) {
      aim.y = 0;
      g.ref<GameObject>(o).small.boxLists = 0;
    }
    SteerTowards(g, o, aim);
  } else {
    MoveAccelerated(g, o);
  }
  if (BelowGround(g, o) || HitEndsShot(g, o)) {
    Finish(g, o);
    return;
  }
  GuestAddr member = o + kDisplayMember;
  int32_t k = MemberFrame(g, member);
  GuestAddr data = g.u32(o + kFrameData);
  // Once per change of the member's frame, not on every frame it is shown.
  if (FrameRearms(g, data, kBoxAnimation, k) &&
      g.s32(o + kMemberFrame) != g.s32(o + kMemberPreviousFrame)) {
    RearmHitMask(g, o);
  }
  AttackObject::RegisterFrameBoxes(g, o, data, kBoxAnimation, k, -1, -1);
  StepFrameCounterGlobalA(g, member);
}

}  // namespace qf
