// LauncherObject07: its constructor and creator, the two hovering behaviours and its class logic.
// Main thread only.
#include "quillfang_pch.h"

#include "world/attacks/launcher_familiars.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/shared/shared_bodies.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"

namespace qf {
namespace {

using attack_steps::Abs32;
using attack_steps::DivPow2;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

// The handle helpers take guest addresses, so these are byte offsets added to an object's address.
// The link is declared in LauncherObject04 and applied to LauncherObject07 objects, which relies
// on the two sharing that part of their layout.
constexpr GuestAddr kLink = offsetof(LauncherObject04, ownerLink);
constexpr GuestAddr kHeld = offsetof(LauncherObject07, held);
constexpr GuestAddr kActorHandles = offsetof(GameObject, actor) + offsetof(ActorRecord, handles);
constexpr GuestAddr kRootOwner = kActorHandles + sizeof(Handle) * ActorRecord::kRootOwner;
constexpr GuestAddr kSelfLink = kActorHandles + sizeof(Handle) * ActorRecord::kSharedGauge;
static_assert(kActorHandles + sizeof(Handle) * kFamiliarOwnerHandle == 128);
static_assert(kSelfLink == 160);

// Construction.
constexpr int32_t kSteerRate = 0x2000;
constexpr int16_t kFullGauge = 9999;

// The behaviours.
constexpr int32_t kSpeedCap = Fixed16(2);
// Heights grow downward in this world, so a lift is subtracted from y. Home uses this one by
// default, and the ring and ram attacks pass 0 to aim without it.
constexpr int32_t kAimLift = Fixed16(96);
constexpr int32_t kBeamReach = Fixed16(64);
constexpr int32_t kDropReach = Fixed16(16);
constexpr int16_t kAttackAt = 32;
constexpr int16_t kBeamEnd = 96;
constexpr int16_t kDropEnd = 64;
constexpr int32_t kBeamVariant = 1;
constexpr int32_t kDropVariant = 3;
constexpr int32_t kBeamDirection = 512;  // +64 of the beam's block: straight down
constexpr int16_t kBeamLife = 64;
// The phase kept in byte242. The attack behaviours begin in kApproach, move to kAttack once their
// condition is met, and end on any other value.
enum : uint8_t { kApproach = 0, kAttack = 1 };

// The formation hover.
constexpr int32_t kHoverStep = Fixed16(2);     // a frame on each axis
constexpr int32_t kHoverNear = Fixed16(32);    // blended onto the point within it
constexpr int32_t kHoverHeight = Fixed16(64);  // above the owner's middle
constexpr int32_t kAttackChance = 768;         // 1 in 768 frames

// The two homing attacks.
constexpr int32_t kRingCap = Fixed16(2);
constexpr int32_t kRingReach = Fixed16(128);  // on every axis
constexpr int32_t kRingSparks = 0;
constexpr int16_t kRingFirstShot = 33;   // shots on multiples of 4 above it: 36, 40, ...
constexpr int32_t kRingShotSpeed = -24;  // times the sine and cosine of the shot's angle
constexpr int32_t kRingTurn = 64;        // counts a turn of the ring
constexpr int32_t kRingAngleStep = 16;   // 1024 / kRingTurn
constexpr int16_t kRingEnd = 288;
constexpr int32_t kRamCap = Fixed16(8);
constexpr int32_t kRamSparks = 5;
constexpr int16_t kRamCharge = 64;
constexpr int16_t kRamChaseTimer = 12;
constexpr int16_t kRamEnd = 256;
static_assert(kRingTurn * kRingAngleStep == 1024);

// The class logic.
constexpr int32_t kSpinStep = 12;
constexpr int32_t kSpinRadius = 48;
constexpr int16_t kPuffEvery = 8;
constexpr int32_t kPuffSpread = 16;
constexpr int32_t kDriftDecay = 0xA000;
constexpr int32_t kBurstPieces = 4;
constexpr int32_t kBurstSpread = Fixed16(2);
constexpr int32_t kBurstSound = 68;
// Variants of the smoke and the burst by the familiar's animation number (its slot 7).
struct VariantRow {
  int32_t animation;
  uint32_t smoke, burst;
};
constexpr VariantRow kVariantRows[] = {{253, 1, 1}, {254, 3, 3}, {255, 5, 5}};
// The fallback's animation number is not compared with anything; the row is returned when the
// search finds no match.
constexpr VariantRow kOtherVariant = {0, 6, 0};

const VariantRow& VariantOf(Guest g, GuestAddr object) {
  int32_t n = rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction);
  for (const VariantRow& r : kVariantRows) {
    if (r.animation == n) return r;
  }
  return kOtherVariant;
}

// Index 0 doubles as the fallback: a variant below the first gives a negative i and one past the
// last gives i >= kFamiliars, and both take the first record instead of reading outside the table.
GuestAddr KindRecordOf(int32_t variant) {
  int32_t i = variant - kFamiliarFirstVariant;
  return i >= 1 && i < int32_t(kFamiliars) ? kFamiliarKindRecords[size_t(i)]
                                           : kFamiliarKindRecords[0];
}

// The cast keeps the low 16 bits of the table's result as a signed value. Angles count 1024 to the
// turn.
int16_t Sin16(Guest g, int32_t a) {
  return int16_t(SinFromTable(g, a));
}
int16_t Cos16(Guest g, int32_t a) {
  return int16_t(CosFromTable(g, a));
}

// One axis towards `aim` under `cap`: the speed grows or shrinks by the rate unless it already
// reached the cap that way; a speed beyond the cap is left as it is.
void SteerAxis(int32_t at, int32_t aim, be<int32_t>& v, int32_t rate, int32_t cap) {
  // Equality falls into the second branch, so an axis exactly on its aim is still pushed towards
  // smaller values and the familiar sways around the aim instead of settling. With a rate of
  // 0x2000 and a cap of 2.0 (0x20000), an axis starting at rest reaches the cap after 16 frames.
  if (at < aim) {
    if (v < cap) v = AddW(v, rate);
  } else if (v > -cap) {
    v = SubW(v, rate);
  }
}

// The homing step: the aim above the target (from the positions before the move), `lift` higher
// still, the move, then each axis steered with the new position under `cap`.
void Home(Guest g, GuestAddr object, GuestAddr target, int32_t lift = kAimLift,
          int32_t cap = kSpeedCap) {
  attack_steps::Point aim = attack_steps::AimAbove(g, object, target, true);
  aim.y = SubW(aim.y, lift);
  AttackBody& b = AttackObject::Body(g, object);
  // The move uses last frame's speeds, and the steering below compares the new position, so a
  // change of speed first shows in the next frame's move. The aim must be taken before this loop,
  // as it depends on the position from before the move.
  for (int i = 0; i < 3; ++i) b.position[i] = AddW(b.position[i], b.velocity[i]);
  SteerAxis(b.position[0], aim.x, b.velocity[0], b.acceleration[0], cap);
  SteerAxis(b.position[1], aim.y, b.velocity[1], b.acceleration[1], cap);
  SteerAxis(b.position[2], aim.z, b.velocity[2], b.acceleration[2], cap);
}

// The test is a box, not a circle, and its edges are outside: a distance equal to the reach fails.
// Without `height` only x and z count, which suits the behaviours that hover well above their
// target and would otherwise have to come down to it.
bool Within(Guest g, GuestAddr object, GuestAddr target, int32_t reach, bool height = false) {
  const AttackBody& b = AttackObject::Body(g, object);
  const BodyRecord& t = g.ref<GameObject>(target).body;
  return Abs32(SubW(b.position[0], t.position[0])) < reach &&
         (!height || Abs32(SubW(b.position[1], t.position[1])) < reach) &&
         Abs32(SubW(b.position[2], t.position[2])) < reach;
}

// The sparks take half the familiar's scale and lie one draw layer above it.
void Sparks(Guest g, GuestAddr object, int32_t variant) {
  const AttackBody& b = AttackObject::Body(g, object);
  SpawnEffectB14At(g, b.position[0], b.position[1], b.position[2], DivPow2(b.scale, 1),
                   int16_t(b.drawLayer + 1), variant, 1);
}

// The formation hover's point for the familiar's variant: the owner's x plus or minus the
// formation's x, its middle 64.0 up plus or minus half the formation's y, its z plus the
// formation's z.
attack_steps::Point FormationPoint(Guest g, GuestAddr object, GuestAddr owner) {
  // The four variants mirror one shared orbit, so the familiars stay spread around the owner while
  // each keeps only its own spin angle. Halving the y offset flattens the circle to an ellipse.
  // For a formation offset of (40, 20), variant 253 stands 40 left of the owner and 10 below the
  // base height, and variant 254 stands 40 right and 10 above it.
  const LauncherObject07& l = g.ref<LauncherObject07>(object);
  const BodyRecord& w = g.ref<GameObject>(owner).body;
  int32_t ox = l.formationOffset[0], oy = DivPow2(l.formationOffset[1], 1);
  int32_t base =
      SubW(SubW(w.position[1], DivPow2(attack_steps::TargetHeight(g, owner), 1)), kHoverHeight);
  // 252 (and any other) +x +y, 253 -x +y, 254 +x -y, 255 -x -y.
  int32_t variant = rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction);
  bool left = variant == 253 || variant == 255;
  bool up = variant == 254 || variant == 255;
  return {left ? SubW(w.position[0], ox) : AddW(w.position[0], ox),
          up ? SubW(base, oy) : AddW(base, oy), AddW(w.position[2], l.formationOffset[2])};
}

// Far from the point: 2.0 towards it on each axis, or onto it where it is nearer than that.
void StepAxis(be<int32_t>& at, int32_t aim) {
  int32_t d = SubW(aim, at);
  if (Abs32(d) < kHoverStep) {
    at = aim;
  } else {
    at = d > 0 ? AddW(at, kHoverStep) : SubW(at, kHoverStep);
  }
}
// Near it: position x A + point x B in single precision, one rounding, to a saturated 16.16 word.
void BlendAxis(be<int32_t>& at, int32_t aim) {
  float toward = rex::ppc::MulS(float(aim), LauncherObject07::kHoverBlendAim);
  at = rex::ppc::ToInt32(
      rex::ppc::FmaddS(float(at.get()), LauncherObject07::kHoverBlendOwn, toward));
}

// The variant's start slot: 252 and any variant outside 253 .. 255 the first.
uint32_t StartSlot(int32_t variant) {
  int32_t i = variant - kFamiliarFirstVariant;
  return LauncherObject07::kSlotStartAttack[i >= 1 && i <= 3 ? size_t(i) : 0];
}

// Whether the owner's gauge B lets an attack start: under the profile option its share B of the
// gauge (taken here), else any gauge B above 0 (the attack drains it).
bool OwnerPaysForAttack(Guest g, GuestAddr owner) {
  // A true result may already have cost gauge: with the flag active the share is spent here, and
  // without it nothing is taken until Drain runs during the attack. Call this only once nothing
  // else can stop the attack. The share is the hover's blend constant, so tuning the blend also
  // changes the price.
  if (!GameRuleFlagActive(g)) return g.ref<GameObject>(owner).actor.gaugeB > 0;
  if (FighterCanAffordGaugeBPortion(g, owner, LauncherObject07::kHoverBlendAim) == 0) return false;
  FighterSpendGaugeBPortion(g, owner, LauncherObject07::kHoverBlendAim, 0);
  return true;
}

// One ring shot: an AttackObject18 from the familiar's x and y at the count's angle.
void RingShot(Guest g, GuestAddr object, int16_t count) {
  const AttackBody& b = AttackObject::Body(g, object);
  // The count within a turn becomes an angle: count 36 gives 36 x 16 = 576, and count 64 wraps to
  // 0. Shots 4 counts apart are therefore 64 angle units apart, 16 shots to a full ring.
  int32_t angle = (count % kRingTurn) * kRingAngleStep;
  int32_t s = Sin16(g, angle), c = Cos16(g, angle);
  // The record lives in a guest stack frame that ends with this function, so it serves as the
  // creator's argument and must not be kept by address.
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.position[0] = b.position[0];
  r.position[1] = b.position[1];
  r.velocity[0] = MulW(kRingShotSpeed, s);
  r.velocity[1] = MulW(kRingShotSpeed, c);
  r.extent = MulW(b.scale, 3) / 2;
  r.displayParam = 0;
  r.spriteParam = 0;
  CreateAttackObject18(g, object, frame.addr());
}

// The owner's gauge B loses one while above 0, unless the profile's rule flag holds.
void Drain(Guest g, GuestAddr object) {
  // With the rule flag active the attack was paid for in full by OwnerPaysForAttack, so nothing
  // more is taken. Otherwise it costs one per attack frame and stops at 0, and an empty gauge does
  // not cut the attack short.
  GuestAddr owner = HandleGet(g, object + kLink);
  if (GameRuleFlagActive(g) || owner == 0) return;
  ActorRecord& a = g.ref<GameObject>(owner).actor;
  if (a.gaugeB > 0) a.gaugeB = int16_t(a.gaugeB - 1);
}

// The held beam is only marked finished; the handle itself is left as it is. An empty handle is
// accepted, so this may be called before a beam exists.
void FinishHeld(Guest g, GuestAddr object) {
  GuestAddr held = HandleGet(g, object + kHeld);
  if (held) g.ref<GameObject>(held).finished = 1;
}

// Every behaviour faces right and looks for the nearest opponent first.
GuestAddr FaceAndFindTarget(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).body.facing = 0;
  return FindNearestOpponent(g, object);
}

uint32_t EndBehaviour(Guest g, GuestAddr object) {
  // The result 1 is also what the behaviours return on ordinary frames, so it does not tell the
  // caller that the behaviour ended; the change is made by the landing slot. Callers return
  // straight after it.
  rex::CallVirtual<void>(g, object, AttackObject::kSlotLanding);
  return 1;
}

// The attack phase's count `n`: the owner's gauge drained, the count on while it is at most
// `last`, the end after.
uint32_t DrainAndCount(Guest g, GuestAddr object, int16_t n, int16_t last) {
  // The caller passes the count it has already acted on. With `last` 64, counts 0 to 64 each
  // advance the timer and the frame at 65 ends the behaviour, so the caller's own work and the
  // drain also run on that closing frame.
  Drain(g, object);
  if (n > last) return EndBehaviour(g, object);
  g.ref<GameObject>(object).body.actionTimer = int16_t(n + 1);
  return 1;
}

void HoldBeam(Guest g, GuestAddr object) {
  const AttackBody& b = AttackObject::Body(g, object);
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  for (int i = 0; i < 3; ++i) r.offset[i] = 0;
  r.param64 = kBeamDirection;
  r.halves108[0] = kBeamLife;
  r.spawnSound = 0;
  r.defaultSound = 1;
  r.extent = b.scale.get();
  r.param88 = rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction);
  r.param92 = rex::CallVirtual<int32_t>(g, object, LauncherObject::kSlotPhase);
  r.displayParam = 1;
  r.spriteParam = 1;
  // The new beam goes into the held handle, through which FinishHeld later reaches it. The beam
  // starts at count 32 with a life of 64, and 32 + 64 = 96 is the count at which HoverBeam ends,
  // so these three constants belong together.
  HandleRelease(g, object + kHeld, CreateAttackObject09(g, object, frame.addr()));
}

void Burst(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  const AttackBody& b = AttackBody::Of(o.body);
  uint32_t variant = VariantOf(g, object).burst;
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  for (int i = 0; i < 3; ++i) r.position[i] = b.position[i];
  r.extent = MulW(2, b.scale);
  r.drawLayer = b.drawLayer.get();
  r.facing = b.facing;
  r.displayParam = variant;
  r.spriteParam = variant;
  // One record serves all the pieces, which differ by the vertical speed set afterwards. A piece
  // that could not be created is skipped, and the rest are still tried.
  for (int i = 0; i < kBurstPieces; ++i) {
    GuestAddr e = SpawnEffectB02FromEmitter(g, frame.addr());
    if (e == 0) continue;
    BodyRecord& eb = g.ref<GameObject>(e).body;
    // The random term runs from -65536 to 65535 and the division by 256 brings it to about -256 to
    // 255. At a scale of 256 (1.0) that is an upward or downward speed of at most 1.0 a frame, and
    // larger familiars burst proportionally faster.
    eb.velocity[1] = MulW(DivPow2(RandomBelow(g, kBurstSpread) - kBurstSpread / 2, 8), eb.scale);
  }
  TriggerSoundEffect(g, kBurstSound, 0);
  o.finished = 1;
}

void Puff(Guest g, GuestAddr object) {
  const AttackBody& b = AttackObject::Body(g, object);
  // Facing 0 or 1 becomes a sign of -1 or 1, mirroring the horizontal offset with the sprite.
  int32_t sign = 2 * int32_t(b.facing) - 1;
  int32_t rx = RandomBelow(g, kPuffSpread) - kPuffSpread / 2;
  // The random offset is -8 to 7 units. Multiplying by a scale of 256 and then by 256 gives 65536
  // per unit, the 16.16 form of the position, so the puffs spread wider on a larger familiar.
  int32_t px = SubW(b.position[0], MulW(MulW(MulW(rx, sign), b.scaleX), 256));
  int32_t ry = RandomBelow(g, kPuffSpread) - kPuffSpread / 2;
  int32_t py = SubW(b.position[1], MulW(MulW(ry, b.scaleY), 256));
  SpawnEffectB17At(g, px, py, b.position[2], 0, 0, 0, b.scale, int16_t(b.drawLayer + 1), b.facing,
                   int32_t(VariantOf(g, object).smoke));
}

}  // namespace

GuestAddr LauncherObject07::Construct(Guest g, GuestAddr object, GuestAddr owner, int32_t variant) {
  // The base construction comes first, since everything after it writes into fields that belong to
  // the launcher and its bases.
  ConstructLauncher(g, object, owner, kLauncherPatterns[4], variant);
  HandleInit(g, object + kHeld);
  HandleRelease(g, object + kHeld, 0);
  for (int i = 0; i < 3; ++i) EmptyFunction(g);  // the three small members' constructors
  LauncherObject07& l = g.ref<LauncherObject07>(object);
  GameObject& o = l.base.launcher.attack.object;
  for (int i = 0; i < 3; ++i) o.body.acceleration[i] = kSteerRate;
  // A familiar gets a quarter of its owner's level, rounded down, plus one, so it is at least 1:
  // an owner at level 20 gives 6, and one at level 3 gives 1.
  o.actor.level = uint8_t((g.ref<GameObject>(owner).actor.level >> 2) + 1);
  Fighter::SetupStatsRandom(g, object);
  Fighter::SetGaugesAB(g, object, uint32_t(kFullGauge), uint32_t(kFullGauge));
  o.actor.actionFlags = 0;
  o.small.boxLists = AttackObject::kAllBoxLists;
  o.actor.descriptor = KindRecordOf(variant);
  GuestAddr kind = GetKindRecord(g, object);
  if (kind) {
    const FighterKindRecord& k = g.ref<FighterKindRecord>(kind);
    // The start value comes from one of two sets in the kind record, chosen by the game rule bit.
    // Without a record the codes are cleared.
    o.actor.attributeCodes = uint16_t(GameRuleFlagBit(g) ? k.ruled.startValue : k.plain.startValue);
  } else {
    o.actor.attributeCodes = 0;
  }
  o.actor.command = 0;
  l.attributes.power = 8;
  l.attributes.power2 = 4;
  l.attributes.hitReaction = 12;
  l.attributes.effectCode = 1;
  l.attributes.pause = 8;
  l.attributes.heavyHit = 1;
  l.attributes.strength = 16;
  l.attributes.hitClass = 1;
  l.attributes.hitMode = 0;
  for (int i = 0; i < 3; ++i) {
    l.boxOffset.v[i] = 0;
    l.boxSize.v[i] = 8;
    // The z offset stays at this 0, as Update recomputes only x and y. FormationPoint still adds
    // it to the owner's z.
    l.formationOffset[i] = 0;
  }
  l.spinAngle = 0;
  if (owner) {
    // The root owner is copied from the owner's own handle rather than set to the owner, so a
    // chain of creators keeps pointing at its first member. The direct owner goes in the other
    // handle.
    HandleRelease(g, object + kRootOwner, HandleGet(g, owner + kRootOwner));
    HandleRelease(g, object + kSelfLink, owner);
  }
  return object;
}

GuestAddr CreateLauncherObject07(Guest g, GuestAddr owner) {
  if (owner == 0) return 0;
  GuestAddr last = 0;
  for (uint32_t i = 0; i < kFamiliars; ++i) {
    // The angles start an eighth of a turn in and are a quarter turn apart: 128, 384, 640 and so
    // on.
    int32_t a = int32_t(128 + 256 * i);
    int32_t s = Sin16(g, a), c = Cos16(g, a);
    const BodyRecord& ob = g.ref<GameObject>(owner).body;
    int32_t sx = ob.scaleX, sy = ob.scaleY;
    int32_t x = AddW(ob.position[0], MulW(DivPow2(MulW(s, sx), 8), 64));
    // The term of 256 x scale lifts the centre of the starting ring above the owner: at a scale of
    // 256 it is 65536 x 64, which is 64.0 units. The sine and cosine terms place each familiar
    // around that centre.
    int32_t y = SubW(ob.position[1], MulW(AddW(DivPow2(MulW(c, sy), 8), MulW(sy, 256)), 64));
    GuestAddr object = crt::OperatorNew(g, sizeof(LauncherObject07));
    if (object) {
      LauncherObject07::Construct(g, object, owner, kFamiliarFirstVariant + int32_t(i));
      AttackBody& b = AttackObject::Body(g, object);
      b.position[0] = x;
      b.position[1] = y;
      b.position[2] = g.ref<GameObject>(owner).body.position[2].get();
      // The starting speed has the same signs as the offset from the ring's centre (plus sine,
      // minus cosine), so the familiars begin by flying apart. At equal x and y scales it points
      // straight outward.
      b.velocity[0] = MulW(s, 8);
      b.velocity[1] = MulW(-c, 8);
      b.velocity[2] = 0;
    }
    // The owner's handle is written even when the allocation failed, so that slot then holds
    // nothing instead of a familiar from an earlier call. For the same reason the returned value
    // is 0 if the last allocation failed, whatever the earlier ones did.
    HandleRelease(g, owner + kActorHandles + uint32_t(sizeof(Handle)) * (kFamiliarOwnerHandle + i),
                  object);
    last = object;
  }
  return last;
}

uint32_t LauncherObject07::HoverBeam(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  GuestAddr target = FaceAndFindTarget(g, object);
  if (target == 0) {
    FinishHeld(g, object);
    return EndBehaviour(g, object);
  }
  // Homing runs in both phases, so the familiar keeps following its target while it charges and
  // fires.
  Home(g, object, target);
  if (o.actor.byte242 == kApproach) {
    if (Within(g, object, target, kBeamReach)) {
      // The timer is cleared on entering the attack, because all the attack's steps are keyed to
      // this count. The attack itself starts on the next frame, with count 0.
      o.body.actionTimer = 0;
      o.actor.byte242 = kAttack;
    }
    return 1;
  }
  if (o.actor.byte242 != kAttack) return EndBehaviour(g, object);
  int16_t n = o.body.actionTimer;
  if ((n & 1) == 0) Sparks(g, object, kBeamVariant);
  // The count advances by one each attack frame, so the equality holds once per attack and only
  // one beam is made. Counts 0 to 31 show only sparks as a warning.
  if (n == kAttackAt) HoldBeam(g, object);
  Drain(g, object);
  if (n < kBeamEnd) {
    o.body.actionTimer = int16_t(n + 1);
    return 1;
  }
  // This is the normal end at count 96. The loss of the target above also finishes the beam, so
  // both ways out leave no beam behind.
  FinishHeld(g, object);
  return EndBehaviour(g, object);
}

uint32_t LauncherObject07::HoverDrop(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  AttackBody& b = AttackBody::Of(o.body);
  GuestAddr target = FaceAndFindTarget(g, object);
  if (target == 0) return EndBehaviour(g, object);
  // The attack phase is handled before Home is called, so the familiar stops moving once it is
  // over its target and the blast falls where it stopped. HoverBeam, by contrast, goes on
  // following.
  if (o.actor.byte242 == kAttack) {
    int16_t n = b.actionTimer;
    if ((n & 1) == 0) Sparks(g, object, kDropVariant);
    if (n == kAttackAt) {
      // The blast starts at the familiar's x and z but on its ground line, not at its hovering
      // height.
      ReleaseLauncherBlast(g, object, b.position[0], b.groundLine().get(), b.position[2], b.scale);
    }
    return DrainAndCount(g, object, n, kDropEnd);
  }
  if (o.actor.byte242 != kApproach) return EndBehaviour(g, object);
  Home(g, object, target);
  if (Within(g, object, target, kDropReach)) {
    b.actionTimer = 0;
    o.actor.byte242 = uint8_t(o.actor.byte242 + 1);
  }
  return 1;
}

uint32_t LauncherObject07::HoverInFormation(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  AttackBody& b = AttackBody::Of(o.body);
  GuestAddr owner = HandleGet(g, object + kLink);
  b.facing = 0;
  // With no owner there is no point to hover at. Update finishes the familiar when it finds the
  // link empty.
  if (owner == 0) return 1;
  attack_steps::Point aim = FormationPoint(g, object, owner);
  // The three axis distances are reduced to one value, so all axes switch together between fixed
  // steps and blending. Deciding per axis would let one ease in while another still ran at full
  // step.
  int32_t d = IntFromMath2(
      g, IntFromMath2(g, Abs32(SubW(b.position[0], aim.x)), Abs32(SubW(b.position[1], aim.y))),
      Abs32(SubW(b.position[2], aim.z)));
  const int32_t point[3] = {aim.x, aim.y, aim.z};
  for (int i = 0; i < 3; ++i) {
    if (d >= kHoverNear) {
      StepAxis(b.position[i], point[i]);
    } else {
      BlendAxis(b.position[i], point[i]);
    }
  }
  // The order of these tests matters. The cheap ones come first, the opponent search runs only on
  // the rare frame the 1 in 768 draw allows, and the payment comes last because it can spend the
  // owner's gauge, which would be lost if a later test refused.
  if (attack_steps::StageEventRuns(g) || RandomBelow(g, kAttackChance) != 0) return 1;
  if (FindNearestOpponent(g, object) == 0 || !OwnerPaysForAttack(g, owner)) return 1;
  int32_t variant = rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction);
  rex::CallVirtual<void>(g, object, StartSlot(variant));
  return 1;
}

uint32_t LauncherObject07::RingShotAttack(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  AttackBody& b = AttackBody::Of(o.body);
  GuestAddr target = FaceAndFindTarget(g, object);
  if (target == 0) return EndBehaviour(g, object);
  Home(g, object, target, 0, kRingCap);
  if (o.actor.byte242 == kApproach) {
    // Here the height counts too, since this attack homes without the extra lift and fires around
    // itself.
    if (Within(g, object, target, kRingReach, true)) {
      b.actionTimer = 0;
      o.actor.byte242 = kAttack;
    }
    return 1;
  }
  if (o.actor.byte242 != kAttack) return EndBehaviour(g, object);
  int16_t n = b.actionTimer;
  if ((n & 1) == 0) Sparks(g, object, kRingSparks);
  // Shots fall on counts 36, 40 up to 288: (288 - 36) / 4 + 1 = 64 shots, or four full rings of
  // 16. Changing the first or last count without keeping a multiple of 16 shots leaves the final
  // ring incomplete.
  if (n % 4 == 0 && n >= kRingFirstShot) RingShot(g, object, n);
  return DrainAndCount(g, object, n, kRingEnd);
}

uint32_t LauncherObject07::RamAttack(Guest g, GuestAddr object) {
  LauncherObject07& l = g.ref<LauncherObject07>(object);
  GameObject& o = l.base.launcher.attack.object;
  AttackBody& b = AttackBody::Of(o.body);
  GuestAddr target = FaceAndFindTarget(g, object);
  if (target == 0) return EndBehaviour(g, object);
  int16_t n = b.actionTimer;
  if (o.actor.byte242 == kApproach) {
    // In this attack the approach phase is a timed charge. Home is not called, so the familiar
    // stays in place, sparking on even counts, until its count passes 64.
    if ((n & 1) == 0) Sparks(g, object, kRamSparks);
    if (n <= kRamCharge) {
      b.actionTimer = int16_t(n + 1);
    } else {
      b.actionTimer = 0;
      o.actor.byte242 = kAttack;
    }
    return 1;
  }
  if (o.actor.byte242 != kAttack) return EndBehaviour(g, object);
  // The higher cap lets the ram build up speed over a long chase: at 0x2000 a frame, an axis at
  // rest needs 64 frames to reach 8.0.
  Home(g, object, target, 0, kRamCap);
  SpawnEffectB14AtWithFlag(g, b.position[0], b.position[1], b.position[2], DivPow2(b.scale, 1),
                           int16_t(b.drawLayer + 1), kRamSparks, kRamChaseTimer);
  // The hit mask is filled again every 4 counts, including the first at 0, so a target that stays
  // in contact can be struck repeatedly instead of once per ram.
  if (n % 4 == 0) o.actor.hitMask = 0xFFFFFFFFu;
  GuestAddr offset = AddrOf(object, &LauncherObject07::boxOffset);
  GuestAddr size = AddrOf(object, &LauncherObject07::boxSize);
  GuestAddr shape = AddrOf(object, &LauncherObject07::attributes);
  // The boxes are registered anew on each attack frame, after Home has moved the familiar, so they
  // match its current position.
  RegisterBoxList1Record(g, object, offset, size, shape);
  RegisterBoxList2Record(g, object, offset, size, shape);
  return DrainAndCount(g, object, n, kRamEnd);
}

void LauncherObject07::Update(Guest g, GuestAddr object) {
  LauncherObject07& l = g.ref<LauncherObject07>(object);
  GameObject& o = l.base.launcher.attack.object;
  AttackBody& b = AttackBody::Of(o.body);
  ActorRecord& a = o.actor;
  GuestAddr owner = HandleGet(g, object + kLink);
  if (owner == 0) {
    o.finished = 1;
    return;
  }
  // Gauge C is refilled every frame, so whatever is spent or lost from it lasts no longer than
  // that.
  a.gaugeCMax = kFullGauge;
  a.gaugeC = kFullGauge;
  b.drawLayer = int16_t(g.ref<GameObject>(owner).body.drawLayer + 1);
  // The owner's burst action ends the familiar here, before hits, timers and commands are handled,
  // unless the profile byte read in game mode one is 1.
  if (rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction) == kFamiliarBurstAction &&
      GetByteIfGameModeOne(g, GameStateProfile()) != 1) {
    Burst(g, object);
    return;
  }
  if (a.gaugeA < a.gaugeAMax) {
    // Raising a negative gauge to 0 must come before the next line, or the maximum would become
    // negative too. The maximum then follows the gauge down, so damage is lasting: a loss of 500
    // from 9999 leaves both at 9499, and a gain clamped to the maximum cannot restore it.
    if (a.gaugeA < 0) a.gaugeA = 0;
    a.gaugeAMax = a.gaugeA.get();
  }
  if (a.reactionCode != 0) {
    // The code's lowest bit picks one of two reactions. The code is zeroed near the end of this
    // method, so a hit is reacted to on one frame only.
    rex::CallVirtual<void>(
        g, object,
        (a.reactionCode & 1) ? LauncherObject07::kSlotOddHit : LauncherObject07::kSlotEvenHit);
  }
  if (a.freezeTimer > 0) {
    a.freezeTimer = int16_t(a.freezeTimer - 1);
    int32_t amp = a.shakeAmplitude, half = amp / 2;
    // The two halves add up to the whole amplitude even when it is odd: an amplitude of 5
    // alternates between 3 on odd timer values and -2 on even ones.
    b.shakeOffset = int8_t((a.freezeTimer & 1) ? amp - half : -half);
  } else {
    a.shakeAmplitude = 0;
  }
  // The mask wraps the angle at 1024, so a turn takes a little over 85 frames. This must precede
  // the command's dispatch, since FormationPoint reads the offsets computed from it.
  l.spinAngle = (l.spinAngle + kSpinStep) & 1023;
  int32_t c = Cos16(g, l.spinAngle), s = Sin16(g, l.spinAngle);
  // The difference and the sum of cosine and sine describe a plain circle, turned by an eighth and
  // larger by the square root of 2, so the orbit's real radius is about 68 times the table's
  // amplitude, not 48.
  l.formationOffset[0] = kSpinRadius * (c - s);
  l.formationOffset[1] = kSpinRadius * (s + c);
  if (a.freezeTimer == 0 && a.frameCounter % kPuffEvery == 0) Puff(g, object);
  // A command beyond the table runs no behaviour. The freeze timer is not tested here, so while
  // frozen only the puffs pause.
  if (a.command < kFamiliarCommandSlots.size()) {
    rex::CallVirtual<void>(g, object, kFamiliarCommandSlots[a.command]);
  }
  // The clamp follows the behaviour so that it corrects this frame's move. Since y grows downward,
  // a y above the ground line's value means the familiar is below the ground.
  if (b.groundLine().get() < b.position[1]) b.position[1] = b.groundLine().get();
  // The counter goes from 32767 back to 0 and never turns negative. As 32768 is a multiple of 8,
  // the puffs keep their rhythm across the wrap.
  a.frameCounter = int16_t((a.frameCounter + 1) & 0x7FFF);
  a.reactionCode = 0;
  int32_t w = int32_t(a.knockbackVelocity.get());
  if (GameRuleFlagActive(g) && (uint32_t(w) & 0xFFFF0000u) != 0) {  // a whole part left
    b.position[0] = AddW(b.position[0], w);
    // The drift loses 0.625 (0xA000) a frame. From 2.0 the familiar moves 2.0, then 1.375, and
    // stops at 0.75, whose upper half is zero. A negative speed has its upper half set, so it
    // keeps moving until it crosses zero.
    w = w >= 1 ? w - kDriftDecay : w + kDriftDecay;
    a.knockbackVelocity = uint32_t(w);
  }
}

}  // namespace qf
