// The attacks that stay where they are or at their owner: the one-shot blast AttackObject15 (plays
// its animation once while drifting, stretching taller), the flash AttackObject24 and the aura
// AttackObject26 pinned to their owner, the pillar AttackObject28, the shock box AttackObject38,
// and the falling bomb AttackObject30, which trails sparks and bolts and bursts into a blast on
// the ground or on a hit. The aura and the bomb share the lightning bolts and the mark they leave
// in the play area during a stage event. Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/display/frame_animators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {
namespace {

using namespace attack_steps;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

constexpr GuestAddr kOwner = offsetof(AttackObject, owner);
constexpr uint8_t kListFour = 0x08;
// The stretch of the blast and the pillar: x 1.5, y growing by 8/256 a frame.
constexpr int32_t kWideStretch = 384;
constexpr int32_t kStretchStep = 8;
// The member offsets of the counters the flash, the aura and the pillar step.
constexpr uint32_t kFlashFrame = AttackObject24::kDisplayMember + kAnimatorAt208;    // +1156
constexpr uint32_t kFlashDone = AttackObject24::kDisplayMember + 216;                // +1164
constexpr uint32_t kPillarDone = AttackObject28::kDisplayMember + 236;               // +1184
constexpr uint32_t kBlastEnded = AttackObject15::kDisplayMember + kLoopedFlagAt220;  // +1168
static_assert(kFlashFrame == 1156 && kFlashDone == 1164 && kPillarDone == 1184);
static_assert(kBlastEnded == 1168);
// The flash's first list-1 attribute value while the option holds.
constexpr int16_t kOptionAttribute = 5;
// The aura's last frames, in which it shrinks and throws nothing.
constexpr int16_t kAuraFadeFrames = 15;
constexpr int kBolts = 3;
// The aura's bolts lie from three quarters to one and a quarter turn.
constexpr int32_t kAuraAngleRange = 512;
constexpr int32_t kAuraAngleBase = 768;
constexpr int32_t kHalfTurn = 512;
constexpr int32_t kAngleRange = 1023;
constexpr int32_t kColourIndices = 6;
// The mark stays 16.0 inside the play area's x bounds.
constexpr int32_t kMarkInset = Fixed16(16);
// The shock box widens and heightens by 16 a frame.
constexpr int16_t kShockGrowth = 16;
// The bomb: its trail's draw layer above its own, the bolts' spread, its height below the centre
// (29.0 at scale 1.0), the blast's life and sound, and its last frames of shrinking.
constexpr int32_t kTrailLayer = 1;
constexpr uint32_t kBombBoltSpread = 6;
constexpr int32_t kBombBottom = 0x1D00;
constexpr int16_t kBlastLife = 64;
constexpr int32_t kBlastSound = 24;
constexpr int16_t kShrinkFrames = 16;
// The auras' end flags (their counters').
constexpr uint32_t kAuraEnded = AttackObject25::kDisplayMember + 216;  // +1164
static_assert(kAuraEnded == kFlashDone);
// The held aura ends more than 768.0 above the ground line.
constexpr int32_t kAuraCeiling = Fixed16(768);
// The growing aura's sparks: angles 768 .. 1279, the jitter from a 64th of its extent.
constexpr int32_t kSparkAngleRange = 512;
constexpr int32_t kSparkAngleBase = 768;
constexpr uint32_t kSparkJitterShift = 6;
constexpr uint32_t kSparkColourPreset = 0;
// The riding zone leaves a falling EffectB21 (0.21875 down a frame squared) when its owner goes.
constexpr int32_t kLeftoverFall = 14336;

void Finish(Guest g, GuestAddr o) {
  g.ref<GameObject>(o).finished = 1;
}

// x, y, z = the owner's position plus the offset words +36 .. +44.
void PinToOwner(Guest g, GuestAddr o, GuestAddr owner) {
  AttackBody& b = AttackObject::Body(g, o);
  const BodyRecord& ob = g.ref<GameObject>(owner).body;
  for (int i = 0; i < 3; ++i) b.position[i] = AddW(ob.position[i], b.acceleration[i]);
}

// Before the boxes of a frame: the hit mask re-armed as the frame asks, list 4 off.
void PrepareFrameBoxes(Guest g, GuestAddr o, GuestAddr data, int32_t animation, int32_t frame) {
  if (FrameRearms(g, data, animation, frame)) RearmHitMask(g, o);
  g.ref<GameObject>(o).small.boxLists &= uint8_t(~kListFour);
}

// ((v / 2^9) x e) x 256, the division truncating.
int32_t BoltOffset(int32_t v, int32_t e) {
  return MulW(MulW(DivPow2(v, 9), e), 256);
}

// A lightning bolt at angle `a` across the object in depth, from (x1, y, z1) to (x1, y, z2),
// the second end at the opposite angle, with a random colour index 1 .. 6.
void ThrowBolt(Guest g, GuestAddr o, int32_t a, uint32_t spread) {
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t e = b.scale;
  int32_t s = int16_t(SinFromTable(g, a));
  int32_t c = int16_t(CosFromTable(g, a));
  int32_t c2 = int16_t(CosFromTable(g, a + kHalfTurn));
  int32_t x1 = AddW(b.position[0], BoltOffset(s, e));
  int32_t z1 = SubW(b.position[2], BoltOffset(c, e));
  int32_t z2 = SubW(b.position[2], BoltOffset(c2, e));
  int32_t y = b.position[1];
  int32_t index = RandomBelow(g, kColourIndices) + 1;
  CreateEffectC49(g, x1, y, z1, x1, y, z2, spread, 0, index);
}

// During a stage event, a point strictly inside the play area's x bounds is pushed into the
// play work's list, held 16.0 inside each bound (the left one wins where they cross).
void MarkInPlayArea(Guest g, GuestAddr o) {
  if (!StageEventRuns(g)) return;
  GuestAddr work = GetPlayWork(g);
  const PlayWork& w = g.ref<PlayWork>(work);
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t left = w.edgeLeft, right = w.edgeRight, x = b.position[0];
  if (!(left < x && x < right)) return;
  int32_t px = x;
  if (px >= SubW(right, kMarkInset)) px = SubW(right, kMarkInset);
  if (AddW(left, kMarkInset) >= px) px = AddW(left, kMarkInset);
  PushScaledEntry(g, work, px, b.position[1], b.position[2]);
}

// The bomb's blast where it stands: the air blast above the ground line, the ground blast on it
// (always for a landing); the blast takes the bomb's place, sound 24, the bomb ends.
void BurstBomb(Guest g, GuestAddr o, bool landed) {
  const AttackBody& b = AttackObject::Body(g, o);
  int32_t scale = b.scale;
  int32_t vz = DivPow2(MulW(scale, 32), 8);
  bool in_air = !landed && b.position[1] < b.groundLine().get();
  GuestAddr blast = in_air ? CreateAttackObject27(g, o, 0, 0, 0, scale, vz, kBlastLife)
                           : CreateAttackObject26(g, o, 0, 0, 0, scale, vz, kBlastLife);
  if (blast) {
    BodyRecord& bb = g.ref<GameObject>(blast).body;
    for (int i = 0; i < 3; ++i) bb.position[i] = b.position[i].get();
  }
  TriggerSoundEffect(g, kBlastSound, 0);
  Finish(g, o);
}

// The blast and the swelling flash (the same layout): once their animation held its last frame
// they end; else (the blast moving first) x 1.5 wide, 8/256 taller a frame, one animation step,
// the boxes of the member's frame.
void SwellOnce(Guest g, GuestAddr o, bool moves, int32_t animation) {
  static_assert(AttackObject15::kDisplayMember == AttackObject12::kDisplayMember &&
                AttackObject15::kFrameData == AttackObject12::kFrameData);
  if (g.u8(o + kBlastEnded)) {
    Finish(g, o);
    return;
  }
  if (moves) MoveAccelerated(g, o);
  AttackBody& b = AttackObject::Body(g, o);
  b.scaleFactorX = kWideStretch;
  b.scaleFactorY = AddW(b.scaleFactorY, kStretchStep);
  GuestAddr member = o + AttackObject15::kDisplayMember;
  StepFrameAnimationD(g, member);
  RefreshScale(g, o);
  FrameBoxStep(g, o, g.u32(o + AttackObject15::kFrameData), animation, MemberFrame(g, member));
}

}  // namespace

void AttackObject15::Update(Guest g, GuestAddr o) {
  SwellOnce(g, o, true, AttackObject15::kBoxAnimation);
}

void AttackObject24::Update(Guest g, GuestAddr o) {
  GuestAddr owner = HandleGet(g, o + kOwner);
  if (!owner || g.u8(o + kFlashDone)) {
    Finish(g, o);
    return;
  }
  PinToOwner(g, o, owner);
  RefreshScale(g, o);
  int32_t frame = int32_t(g.u32(o + kFlashFrame));
  int16_t a = GameRuleFlagActive(g) ? kOptionAttribute : int16_t(-1);
  GuestAddr data = g.u32(o + kFrameData);
  PrepareFrameBoxes(g, o, data, kBoxAnimation, frame);
  AttackObject::RegisterFrameBoxes(g, o, data, kBoxAnimation, frame, a, -1);
  StepFrameCounterLatchC(g, o + kDisplayMember);
}

void AttackObject26::Update(Guest g, GuestAddr o) {
  if (g.u8(o + kFlashDone)) {
    Finish(g, o);
    return;
  }
  AttackBody& b = AttackObject::Body(g, o);
  b.life() = int16_t(b.life() - 1);
  if (b.life() < 0) {
    Finish(g, o);
    return;
  }
  // A missing owner leaves the aura where it is.
  if (GuestAddr owner = HandleGet(g, o + kOwner)) PinToOwner(g, o, owner);
  if (b.life() > kAuraFadeFrames) {
    b.scale = AddW(b.scale, b.velocity[2]);
    uint32_t spread = uint32_t(DivPow2(MulW(4, b.scale), 8)) & 0xFFu;
    for (int i = 0; i < kBolts; ++i) {
      ThrowBolt(g, o, RandomBelow(g, kAuraAngleRange) + kAuraAngleBase, spread);
    }
    MarkInPlayArea(g, o);
  } else {
    ShrinkExtent(g, o);
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, g.u32(o + AttackObject24::kFrameData), kBoxAnimation, 0);
}

void AttackObject28::Update(Guest g, GuestAddr o) {
  if (!HandleGet(g, o + kOwner)) {
    Finish(g, o);
    return;
  }
  GameObject& obj = g.ref<GameObject>(o);
  obj.body.scaleFactorY = AddW(obj.body.scaleFactorY, kStretchStep);
  obj.body.scaleFactorX = kWideStretch;
  GuestAddr member = o + kDisplayMember;
  int32_t frame = MemberFrame(g, member);
  GuestAddr data = g.u32(o + kFrameData);
  PrepareFrameBoxes(g, o, data, kBoxAnimation, frame);
  StepFrameCounterGlobalB(g, member);
  if (g.u8(o + kPillarDone) == 0) {
    AttackObject::RegisterFrameBoxes(g, o, data, kBoxAnimation, frame, -1, -1);
  } else {
    Finish(g, o);
  }
}

void AttackObject38::Update(Guest g, GuestAddr o) {
  auto& box = g.ref<BoxAttackObject>(o);
  AttackBody& b = AttackBody::Of(box.attack.object.body);
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer < 0) {
    Finish(g, o);
    return;
  }
  GuestAddr owner = HandleGet(g, o + kOwner);
  if (!owner) {
    Finish(g, o);
    return;
  }
  PinToOwner(g, o, owner);
  if (b.life() > 0) {
    b.life() = int16_t(b.life() - 1);
    RegisterBoxList1Record(g, o, AddrOf(o, &BoxAttackObject::boxOffset),
                           AddrOf(o, &BoxAttackObject::boxSize),
                           AddrOf(o, &BoxAttackObject::attributes));
    for (int i = 0; i < 2; ++i) box.boxSize.v[i] = int16_t(box.boxSize.v[i] + kShockGrowth);
  }
}

void AttackObject30::Update(Guest g, GuestAddr o) {
  AttackBody& b = AttackObject::Body(g, o);
  b.life() = int16_t(b.life() - 1);
  if (b.life() < 0) {
    Finish(g, o);
    return;
  }
  if (!HandleGet(g, o + kOwner)) {
    Finish(g, o);
    return;
  }
  if (b.life() < kShrinkFrames) ShrinkExtent(g, o);
  MoveAccelerated(g, o);

  {
    int32_t a = RandomBelow(g, kAngleRange);
    int32_t s = int16_t(SinFromTable(g, a));
    int32_t c = int16_t(CosFromTable(g, a));
    EmitBlock block(g, o, 0, kTrailLayer);
    block->position[0] = AddW(b.position[0], BoltOffset(s, b.scale));
    block->position[1] = SubW(b.position[1], BoltOffset(c, b.scale));
    block->extent = b.scale.get();
    block->spriteParam = g.ref<AttackObject>(o).spritePage.get();
    SpawnEffectB05FromEmitter(g, block.addr());
  }
  for (int i = 0; i < kBolts; ++i) ThrowBolt(g, o, RandomBelow(g, kAngleRange), kBombBoltSpread);
  MarkInPlayArea(g, o);

  int32_t ground = b.groundLine().get();
  if (b.velocity[1] > 0 && ground < AddW(b.position[1], MulW(b.scale, kBombBottom))) {
    b.position[1] = ground;
    BurstBomb(g, o, true);
    return;
  }
  if (b.position[1] > ground) {
    b.position[1] = ground;
    BurstBomb(g, o, false);
    return;
  }
  if (HitEndsShot(g, o)) {
    BurstBomb(g, o, false);
    return;
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, 0);
}

void AttackObject12::Step(Guest g, GuestAddr o) {
  SwellOnce(g, o, false, kBoxAnimation);
}

void AttackObject25::Step(Guest g, GuestAddr o) {
  GuestAddr owner = HandleGet(g, o + kOwner);
  if (!owner || g.u8(o + kAuraEnded)) {
    Finish(g, o);
    return;
  }
  PinToOwner(g, o, owner);
  const AttackBody& b = AttackObject::Body(g, o);
  if (b.position[1] < SubW(b.groundLine().get(), kAuraCeiling)) {
    Finish(g, o);
    return;
  }
  RefreshScale(g, o);
  GuestAddr data = g.u32(o + kFrameData);
  PrepareFrameBoxes(g, o, data, kBoxAnimation, 0);
  int16_t a = GameRuleFlagActive(g) ? int16_t(3) : int16_t(-1);
  AttackObject::RegisterFrameBoxes(g, o, data, kBoxAnimation, 0, a, -1);
  StepFrameCounterLatchC(g, o + kDisplayMember);
}

void AttackObject27::Step(Guest g, GuestAddr o) {
  if (g.u8(o + kAuraEnded)) {
    Finish(g, o);
    return;
  }
  if (!LifeTick(g, o)) return;
  // A missing owner leaves the aura where it is.
  if (GuestAddr owner = HandleGet(g, o + kOwner)) PinToOwner(g, o, owner);
  AttackBody& b = AttackObject::Body(g, o);
  if (b.life() < kTailFrames) {
    ShrinkExtent(g, o);
  } else {
    b.scale = AddW(b.scale, b.velocity[2]);
    uint8_t jitter = uint8_t(DivPow2(b.scale, kSparkJitterShift));
    Bolts(g, o, jitter, kSparkColourPreset, kSparkAngleRange, kSparkAngleBase);
    ViewTrackEntry(g, o);
  }
  RefreshScale(g, o);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, 0);
}

void AttackObject32::Step(Guest g, GuestAddr o) {
  GameObject& obj = g.ref<GameObject>(o);
  AttackBody& b = AttackBody::Of(obj.body);
  GuestAddr owner = HandleGet(g, o + kOwner);
  if (!owner) {
    SpawnEffectB21At(g, b.position[0], b.position[1], b.position[2], kLeftoverFall, b.scale,
                     b.drawLayer, b.facing);
    Finish(g, o);
    return;
  }
  const GameObject& w = g.ref<GameObject>(owner);
  obj.actor.team = w.actor.team;
  for (int i = 0; i < 3; ++i) b.position[i] = AddW(w.body.position[i], b.velocity[i]);
  GuestAddr member = o + kDisplayMember;
  StepFrameAnimationB(g, member);
  FrameBoxStep(g, o, g.u32(o + kFrameData), kBoxAnimation, MemberFrame(g, member));
}

}  // namespace qf
