/*
 * Moves, steers, shrinks and ends attack objects one frame at a time, and spawns their puffs,
 * streaks and debris. The steps share no variables of their own: they communicate through the
 * object's record in guest memory, so their order matters. A typical caller ticks life first, then
 * shrinks, moves, tests for the ground and hits, and only then refreshes the scale and registers
 * boxes. Life ticks and bursts set the finished flag, but no step here tests it, so the caller has
 * to return once one of them has ended the object. Coordinates are 32-bit fixed point with y
 * growing downwards.
 */
#include "quillfang_pch.h"

#include "world/attacks/step_blocks.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_object.h"
#include "world/collision/box_owner.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_animation.h"

namespace qf::attack_steps {
namespace {

using rex::ppc::Fixed16;

constexpr uint8_t kContact = 0x01;
// Two bits tested together: either one alone ends the shot.
constexpr uint8_t kStopped = 0x06;
constexpr uint8_t kHitEndsShot = 255;
constexpr uint8_t kListFour = 0x08;
// The bolts' angles (1024 a turn, drawn below 1023) and their colour indexes 1 .. 6.
constexpr int32_t kBoltColours = 6;
constexpr int32_t kHalfTurn = 512;
// ViewTrackEntry keeps the pushed x 16.0 inside the view's edges.
constexpr int32_t kViewMargin = Fixed16(16);

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

}  // namespace

// A right shift would round negative values down: -5 by 2^2 gives -1 here, but -2 when shifted.
// Keep n below 31 so that the divisor stays positive.
int32_t DivPow2(int32_t v, uint32_t n) {
  return rex::ppc::DivS32(v, int32_t(1) << n);
}
int32_t Abs32(int32_t v) {
  // The sign mask is 0 or -1. For v = -5 the XOR gives 4, and subtracting -1 gives 5.
  int32_t s = v >> 31;
  return SubW(v ^ s, s);
}

void RefreshScale(Guest g, GuestAddr object) {
  AttackBody& b = AttackObject::Body(g, object);
  // A factor of 256 means full size: factor 128 with extent 1000 gives 128000 / 256 = 500. The
  // product wraps at 32 bits before it is divided.
  b.scaleX = DivPow2(MulW(b.scaleFactorX, b.scale), 8);
  b.scaleY = DivPow2(MulW(b.scaleFactorY, b.scale), 8);
}

void ShrinkExtent(Guest g, GuestAddr object) {
  AttackBody& b = AttackObject::Body(g, object);
  // Extent 160 goes to 150, then 141. Below 16 the quotient is 0, so repeated shrinking never
  // brings a positive extent down to zero.
  b.scale = SubW(b.scale, DivPow2(b.scale, 4));
}

// Walks from the data to its animation entries, then to that animation's frame records, and gives
// up at the first null address. Upper bounds are the caller's duty, as no count is consulted.
bool FrameRearms(Guest g, GuestAddr data, int32_t animation, int32_t frame) {
  if (!data || animation < 0 || frame < 0) return false;
  const FrameBoxTable& table = g.ref<FrameBoxTable>(data);
  if (!table.animations) return false;
  GuestAddr frames = g.ref<AnimationEntry>(table.animations +
                                           uint32_t(sizeof(AnimationEntry)) * uint32_t(animation))
                         .frames;
  if (!frames) return false;
  const auto& e =
      g.ref<FighterFrameRecord>(frames + uint32_t(sizeof(FighterFrameRecord)) * uint32_t(frame));
  for (uint8_t flags : e.flagBytes) {
    if (flags & FighterFrameRecord::kHitActive) return true;
  }
  return false;
}

void RearmHitMask(Guest g, GuestAddr object) {
  ActorRecord& a = g.ref<GameObject>(object).actor;
  if (a.freezeTimer == 0) a.hitMask = 0xFFFFFFFFu;
}

void FrameBoxStep(Guest g, GuestAddr object, GuestAddr data, int32_t animation, int32_t frame) {
  // Leaving here also keeps list 4's bit as it was, since the clearing comes later.
  if (frame < 0 || animation < 0) return;
  if (FrameRearms(g, data, animation, frame)) RearmHitMask(g, object);
  g.ref<GameObject>(object).small.boxLists &= uint8_t(~kListFour);
  AttackObject::RegisterFrameBoxes(g, object, data, animation, frame, -1, -1);
}

int32_t MemberFrame(Guest g, GuestAddr member) {
  return rex::CallVirtual<int32_t>(g, member, DisplayObject::kSlotGetFrame);
}

bool HitEndsShot(Guest g, GuestAddr object) {
  const GameObject& o = g.ref<GameObject>(object);
  uint8_t flags = o.actor.actionFlags;
  if (flags & kStopped) return true;
  // +317 below +236 + 4: the difference of the unsigned bytes below 4, or +317 the smaller.
  if ((flags & kContact) && int32_t(o.small.bytes312[5]) < int32_t(o.actor.hitStrength) + 4) {
    return true;
  }
  return o.actor.reactionCode == kHitEndsShot;
}

bool BelowGround(Guest g, GuestAddr object) {
  const AttackBody& b = AttackObject::Body(g, object);
  // Lying exactly on the line does not count, so an object that a burst has put back on the ground
  // is no longer below it.
  return b.position[1] > b.groundLine().get();
}

void MoveAccelerated(Guest g, GuestAddr object) {
  AttackBody& b = AttackObject::Body(g, object);
  // All velocities change before any position does, so this frame already moves at the new speed.
  // With x 100, velocity 10, acceleration 2 and facing set, x becomes 88. The stored x velocity
  // therefore means forwards, not rightwards.
  for (int i = 0; i < 3; ++i) b.velocity[i] = AddW(b.velocity[i], b.acceleration[i]);
  b.position[0] =
      b.facing ? SubW(b.position[0], b.velocity[0]) : AddW(b.position[0], b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  b.position[2] = AddW(b.position[2], b.velocity[2]);
}

bool LifeTick(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  AttackBody::Of(o.body).life() = int16_t(AttackBody::Of(o.body).life() - 1);
  // Life 1 drops to 0 and still gets this frame; life 0 drops to -1 and ends. A starting life of N
  // thus allows N live frames.
  if (AttackBody::Of(o.body).life() >= 0) return true;
  o.finished = 1;
  return false;
}

bool LifeAndOwner(Guest g, GuestAddr object) {
  // Life is spent before the owner is looked up, so a frame without an owner still costs one.
  if (!LifeTick(g, object)) return false;
  if (HandleGet(g, AddrOf(object, &AttackObject::owner))) return true;
  g.ref<GameObject>(object).finished = 1;
  return false;
}

void TailShrink(Guest g, GuestAddr object) {
  // Run after the life tick, this covers lives 15 down to 0, sixteen frames, which leave a large
  // extent at roughly 36% of its size.
  if (AttackObject::Body(g, object).life() < kTailFrames) ShrinkExtent(g, object);
}

int32_t RingOffset(int32_t v, int32_t extent) {
  // The whole-number division makes the ring move in steps: v from -511 to 511 gives 0, and 512 to
  // 1023 gives extent x 256.
  return MulW(MulW(rex::ppc::DivS32(v, kHalfTurn), extent), 256);
}

void ViewTrackEntry(Guest g, GuestAddr object) {
  if (!StageEventRuns(g)) return;
  GuestAddr work = GetPlayWork(g);
  const PlayWork& w = g.ref<PlayWork>(work);
  const int32_t left = w.edgeLeft, right = w.edgeRight;
  const AttackBody& b = AttackObject::Body(g, object);
  int32_t x = b.position[0];
  if (!(left < x && x < right)) return;
  // The left edge is applied last and wins in a narrow view: with edges 0.0 and 20.0, x 10.0 first
  // becomes 4.0, then 16.0.
  if (x >= SubW(right, kViewMargin)) x = SubW(right, kViewMargin);
  if (x <= AddW(left, kViewMargin)) x = AddW(left, kViewMargin);
  PushScaledEntry(g, work, x, b.position[1], b.position[2]);
}

void Bolts(Guest g, GuestAddr object, uint8_t jitter, uint32_t colour_preset, int32_t angle_range,
           int32_t angle_base) {
  for (int i = 0; i < 3; ++i) {
    // Each streak draws its angle first and its colour later; swapping the draws would hand each
    // the other's place in the random sequence.
    int32_t a = RandomBelow(g, angle_range) + angle_base;
    int32_t s = int16_t(SinFromTable(g, a));
    int32_t c1 = int16_t(CosFromTable(g, a));
    int32_t c2 = int16_t(CosFromTable(g, a + kHalfTurn));
    const AttackBody& b = AttackObject::Body(g, object);
    int32_t e = b.scale;
    int32_t x = AddW(b.position[0], RingOffset(s, e));
    int32_t y = b.position[1], z = b.position[2];
    int32_t colour = RandomBelow(g, kBoltColours) + 1;
    // Both ends share x and y, so a streak runs purely along z.
    CreateEffectC49(g, x, y, SubW(z, RingOffset(c1, e)), x, y, SubW(z, RingOffset(c2, e)), jitter,
                    colour_preset, uint32_t(colour));
  }
}

void BurstWith(Guest g, GuestAddr object, const BurstRow& row, int32_t extent) {
  if (row.soundAt == BurstSound::kFirst) TriggerSoundEffect(g, row.sound, 0);
  {
    // One block serves every piece, and the braces limit it to the spawning, ahead of a closing
    // sound and the finished flag.
    EmitBlock block(g, object, row.displayParam, 0);
    block->velocity[0] = kBurstSpread;
    block->velocity[1] = kBurstSpread;
    block->extent = extent;
    block->spriteParam = g.ref<AttackObject>(object).spritePage;
    for (int i = 0; i < row.pieces; ++i) SpawnEffectB06FromEmitter(g, block.addr());
  }
  if (row.soundAt == BurstSound::kLast) TriggerSoundEffect(g, row.sound, 0);
  g.ref<GameObject>(object).finished = 1;
}

void SteerTowards(Guest g, GuestAddr object, const Point& aim) {
  AttackBody& b = AttackObject::Body(g, object);
  const int32_t target[3] = {aim.x, aim.y, aim.z};
  // Velocity is added unmirrored here, unlike in MoveAccelerated, so a positive x velocity always
  // means rightwards and facing is only a result.
  for (int i = 0; i < 3; ++i) b.position[i] = AddW(b.position[i], b.velocity[i]);
  for (int i = 0; i < 3; ++i) {
    int32_t v = b.velocity[i];
    // Being level with the target counts as past it, so an axis keeps swinging about the aim
    // instead of settling. The cap blocks only further speeding up: 5.9 plus 0.5 reaches 6.4 and
    // stays there, yet braking from 6.4 still works. Accelerations are expected as positive
    // amounts.
    if (b.position[i] < target[i]) {
      if (v < kSteerCap) b.velocity[i] = AddW(v, b.acceleration[i]);
    } else if (v > -kSteerCap) {
      b.velocity[i] = SubW(v, b.acceleration[i]);
    }
  }
  b.facing = b.velocity[0] <= 0 ? 1 : 0;
}

int32_t TargetHeight(Guest g, GuestAddr target) {
  return OwnerKindHeight(g, target);
}

Point AimAbove(Guest g, GuestAddr object, GuestAddr target, bool by_distance) {
  const BodyRecord& t = g.ref<GameObject>(target).body;
  Point aim{t.position[0], t.position[1], t.position[2]};
  int32_t lift = DivPow2(TargetHeight(g, target), 1);
  if (by_distance) {
    const AttackBody& b = AttackObject::Body(g, object);
    int32_t d = IntFromMath2(
        g, IntFromMath2(g, Abs32(SubW(b.position[0], aim.x)), Abs32(SubW(b.position[1], aim.y))),
        Abs32(SubW(b.position[2], aim.z)));
    // Height 80 at distance 160 lifts the aim by 40 + 20 = 60. The distance share fades on
    // approach, so the shot comes in from above and sinks towards the target's middle.
    lift = AddW(DivPow2(Abs32(d), 3), lift);
  }
  aim.y = SubW(aim.y, lift);
  return aim;
}

bool StageEventRuns(Guest g) {
  return GameStateView(g).stageEvent != 0;
}

void SetFlightRotation(Guest g, GuestAddr at, int32_t rx, int32_t vy) {
  // Negating vy makes upwards positive: straight up gives angle 0, and level flight to the right a
  // quarter turn.
  float a = float(crt::Atan2(g, float(rx), float(SubW(0, vy))));
  g.set_f32(at, rex::ppc::FmsubS(a, g.f32(display_effects::kTrailAngleFactor),
                                 g.f32(kFlightRotationOffset)));
}

EmitBlock::EmitBlock(Guest g, GuestAddr object, uint32_t display_param, int32_t layer_delta)
    : g_(g), frame_(g, sizeof(TransformRecord)) {
  // The constructor's defaults on the zeroed stack record (InitTransformRecordMember's colour
  // member does nothing).
  TransformRecordSetDefaultsOnZero(g, frame_.addr());
  // These values must follow the defaults, which would otherwise replace them. They are copies, so
  // moving the object afterwards does not move the block.
  const GameObject& o = g.ref<GameObject>(object);
  TransformRecord& r = **this;
  for (int i = 0; i < 3; ++i) r.position[i] = o.body.position[i];
  r.displayParam = display_param;
  r.drawLayer = int16_t(o.body.drawLayer + layer_delta);
  r.facing = o.body.facing;
}

void DropTrailPuff(Guest g, GuestAddr object, uint32_t display_param) {
  EmitBlock block(g, object, display_param, -1);
  const AttackObject& a = g.ref<AttackObject>(object);
  int32_t e = a.object.body.scale;
  block->extent = AddW(e, DivPow2(e, 1));
  block->spriteParam = a.spritePage;
  SpawnEffectB07FromEmitter(g, block.addr());
}

void Burst(Guest g, GuestAddr object, uint32_t display_param, int pieces, bool to_ground,
           bool may_be_big) {
  AttackBody& b = AttackObject::Body(g, object);
  // This has to precede BurstWith, whose emit block copies the position; otherwise the debris
  // would start below the floor.
  if (to_ground && BelowGround(g, object)) b.position[1] = b.groundLine().get();
  int32_t e = b.scale;
  bool big =
      may_be_big && b.kind == 1 &&
      rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction) == kBigBurstAction;
  BurstWith(g, object, {pieces, display_param, BurstSound::kFirst},
            big ? MulW(e, 6) : AddW(e, DivPow2(e, 1)));
}

}  // namespace qf::attack_steps
