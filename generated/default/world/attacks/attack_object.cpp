/*
 * Sets up and tears down the part that attack objects share, moves a falling one, and writes the
 * state in which a command or a launch begins. Construction clears and registers the object;
 * teardown takes a class's embedded members from a table row before it undoes the shared part. The
 * command and launch entries first clear the counters, then store command number, acceleration
 * and, for a launch, velocity in the body. The fall step advances those same 16.16 words and calls
 * the class's landing slot at the ground line.
 */
#include "quillfang_pch.h"

#include "world/attacks/attack_object.h"

#include <cstdlib>
#include <cstring>

#include "core/graphics/graphics_object.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object_c.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/effect_display_members.h"
#include "world/fighters/fighter_values.h"
#include "world/objects/object_registry.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr GuestAddr kOwner = offsetof(AttackObject, owner);
constexpr GuestAddr kRootOwner = offsetof(GameObject, actor) + offsetof(ActorRecord, handles) +
                                 sizeof(Handle) * ActorRecord::kRootOwner;
static_assert(kRootOwner == 112);

// Fall: gravity while rising slower than this, and the speed below which x stops decelerating.
constexpr int32_t kFallGravity = 0x3000;
constexpr int32_t kUnitSpeed = Fixed16(1);

// What every command entry clears first: motion, the frame counter and +172.
void ClearCommandCounters(Guest g, GuestAddr object) {
  ClearActionCounters(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.body.actionTimer = 0;
  o.actor.pushVelocityX = 0;
}

}  // namespace

// Only sizeof(AttackObject) bytes are cleared, so fields that a larger class keeps beyond them are
// still unset on return.
void AttackObject::Construct(Guest g, GuestAddr object) {
  // The heap hands out used memory: the base part starts from zeros.
  std::memset(g.host(object), 0, sizeof(AttackObject));
  GameObject::Construct(g, object);
  AttackObject& a = g.ref<AttackObject>(object);
  // Stored after the base constructor has run, so this class's table is the one that stays.
  a.object.base.vtable = AttackObject::kVTable;
  HandleConstructEmpty(g, object + kOwner);
  StateLatchInit(g, AddrOf(object, &AttackObject::state), 0);
  TimedCallbackSlot::Init(g, AddrOf(object, &AttackObject::callback));
  GameObject::InitRecord8(g, AddrOf(object, &GameObject::body));
  GameObject::InitRecord88(g, AddrOf(object, &GameObject::actor));
  GameObject::InitRecord308(g, AddrOf(object, &GameObject::small));
  RegisterObjectLast(g, object, kCategoryFightersAndEffects);
  a.object.body.shakeOffset = 0;
  a.object.body.drawOffsetB = 0;
  a.object.small.boxLists = kAllBoxLists;
  AttackBody::Of(a.object.body).groundLine() = 0;
  a.object.actor.descriptor = kAttackKindDescriptor;
  a.spritePage = 0;
}

void AttackObject::InheritOwner(Guest g, GuestAddr object, GuestAddr source) {
  if (!source) return;
  std::memcpy(g.ref<GameObject>(object).actor.stats, g.ref<GameObject>(source).actor.stats,
              sizeof(ActorRecord::stats));
  // What is handed on is the source's root owner, not the source itself.
  HandleRelease(g, object + kRootOwner, HandleGet(g, source + kRootOwner));
}

// Members are embedded at fixed offsets and are undone in row order; the owner handle and the
// base, which every class has, go last.
void TearDownAttackObject(Guest g, GuestAddr object, const AttackTeardown& row) {
  for (const AttackMemberAt& m : row.members) {
    GuestAddr member = object + m.offset;
    switch (m.kind) {
      case AttackMember::kNone:
        break;
      // The sprites' own teardown: their extra resource nodes, then the sprite, not freed.
      case AttackMember::kSpriteA:
        SpriteObjectA::DeletingDestructor(g, member, 0);
        break;
      case AttackMember::kSpriteB:
        SpriteObjectB::DeletingDestructor(g, member, 0);
        break;
      case AttackMember::kDisplay:
        GraphicsObject::Destruct(g, member);
        break;
      case AttackMember::kHandle:
        Handle::Destruct(g, member);
        break;
      case AttackMember::kCue:
        CueStopAndReleaseB(g, member);
        break;
      case AttackMember::kStripSprite:
        SpriteObjectC::Destruct(g, member);
        break;
      case AttackMember::kStripDisplay:
        DestroyTwoArrayDisplayMember(g, member);
        break;
    }
  }
  Handle::Destruct(g, object + kOwner);
  GameObject::Destruct(g, object);
}

GuestAddr SpriteBAttackObject::GetDisplay(Guest, GuestAddr object) {
  // The display lies directly behind the SpriteBAttackObject part, so a change in that struct's
  // size moves it.
  return object + sizeof(SpriteBAttackObject);
}

GuestAddr AttackObject36::GetDisplayMember(Guest, GuestAddr object) {
  return object + kDisplayMember;
}

uint32_t AttackObject::StepFall(Guest g, GuestAddr object) {
  AttackBody& b = AttackObject::Body(g, object);
  int32_t vx = b.velocity[0];
  // Cleared before the velocity is updated, so a slow object drifts on at constant speed; the
  // 64-bit value keeps the absolute value of the lowest int32 defined.
  if (std::llabs(int64_t(vx)) < kUnitSpeed) b.acceleration[0] = 0;
  b.position[0] = int32_t(uint32_t(b.position[0].get()) + uint32_t(vx));
  int32_t vy = b.velocity[1];
  if (vy > -kUnitSpeed) b.acceleration[1] = kFallGravity;
  vx = int32_t(uint32_t(vx) + uint32_t(b.acceleration[0].get()));
  vy = int32_t(uint32_t(vy) + uint32_t(b.acceleration[1].get()));
  b.velocity[0] = vx;
  b.velocity[1] = vy;
  // Here y uses the new velocity, while x above used the old one: from vy 0, gravity already moves
  // y by 0x3000 in this step.
  int32_t y = int32_t(uint32_t(b.position[1].get()) + uint32_t(vy));
  b.position[1] = y;
  int32_t ground = b.groundLine().get();
  if (y >= ground) {
    // Put on the line before the call, so the landing method finds the object there; velocity is
    // left for that method.
    b.position[1] = ground;
    rex::CallVirtual<void>(g, object, kSlotLanding);
  }
  return 1;
}

void EnterAttackCommand(Guest g, GuestAddr object, const AttackCommandEntry& row) {
  ClearCommandCounters(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.actor.command = row.command;
  for (int axis = 2; axis >= 0; --axis) o.body.acceleration[axis] = row.magnitude;
  o.actor.actionStarted = 0;
  o.actor.byte242 = 0;
}

void AttackObject::EnterMode0(Guest g, GuestAddr object) {
  ClearCommandCounters(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.actor.command = 0;
  o.actor.actionStarted = 0;
  for (int axis = 2; axis >= 0; --axis) o.body.acceleration[axis] = kEnterMode3.magnitude;
  // Unlike EnterAttackCommand, this entry resets the team from teamB and leaves byte242 alone.
  o.actor.team = o.actor.teamB;
}

void AttackObject::EnterMode3(Guest g, GuestAddr object) {
  EnterAttackCommand(g, object, kEnterMode3);
}

void EnterAttackLaunch(Guest g, GuestAddr object, const AttackLaunchEntry& row) {
  ClearCommandCounters(g, object);
  // Must come before the reads below, since the launch speed is derived from this acceleration.
  SetAccelerationFromKindRecord(g, object);
  GameObject& o = g.ref<GameObject>(object);
  int32_t s = o.actor.hitStrength;
  o.actor.actionStarted = 0;
  o.actor.command = 5;
  int32_t ax = o.body.acceleration[0];
  int32_t ay = o.body.acceleration[1];
  // Every division truncates towards zero; the products wrap.
  int32_t kneg = (-s * 65536 / 6) / 256;
  // For strength 6 the factor is 65536 / 256 = 256, so an acceleration of 12288 gives 192 * 256 =
  // 49152, four times itself.
  int32_t kpos = (s * 65536 / 6) / 256;
  auto times = [](int32_t a, int32_t k) { return int32_t(uint32_t(a / 64) * uint32_t(k)); };
  o.body.velocity[0] = times(ax, row.right ? kpos : kneg);
  o.body.velocity[1] = times(ay, kneg);
  // With a positive acceleration from the record, a left launch is already braked by it; a right
  // launch needs the sign turned.
  if (row.right) o.body.acceleration[0] = int32_t(0u - uint32_t(ax));
}

}  // namespace qf
