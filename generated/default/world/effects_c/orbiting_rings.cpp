// The orbiting ring's constructors, creators and per-frame method.
#include "world/effects_c/orbiting_rings.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/maths/vector_routines.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_queries.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

using effect_c::kRingLooks;
using rex::ppc::AddW;
using rex::ppc::MulW;

constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);
constexpr uint32_t kOwner = offsetof(EffectC02, owner);
constexpr uint32_t kDisplay = offsetof(EffectC02, display);

// Only raises the flag; the object is not freed here, so Update returns right after calling it.
void Finish(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).finished = 1;
}

}  // namespace

// Shared first stage for ring-shaped layouts. The size is that of the complete object, so the
// fields past the sprite are cleared as well, and the caller's constructor must fill them
// afterwards.
void BeginRingLayout(Guest g, GuestAddr object, uint32_t size, GuestAddr table) {
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, size);
  EffectObject::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  // The object carries the sprite base's table while its sprite is constructed and takes the
  // caller's table afterwards, following C++ base-to-derived construction order.
  o.base.vtable = SpriteEffectObject::kVTable;
  SpriteObject::Construct(g, object + kSprite);
  o.base.vtable = table;
  HandleConstructEmpty(g, object + kOwner);
}

// The owner's body is read straight away, so the owner must be an existing object, not 0.
GuestAddr EffectC02::Construct(Guest g, GuestAddr object, GuestAddr owner, uint32_t ring_kind) {
  BeginRingLayout(g, object, sizeof(EffectC02), kVTable);
  GameObject& o = g.ref<GameObject>(object);
  ConstructDisplayClass<34>(g, object + kDisplay, ring_kind);
  HandleRelease(g, object + kOwner, owner);
  const BodyRecord& ob = EffectObject::Body(g, owner);
  // Copied once: the ring keeps this scale for its orbit even if the owner's changes later.
  o.body.scale = ob.scale.get();
  o.body.facing = ob.facing;
  o.body.drawLayer = ob.drawLayer.get();
  return object;
}

// Builds the plain ring first and then adds what the look supplies: its ring kind, animation and
// page.
GuestAddr ConstructRingLook(Guest g, GuestAddr object, GuestAddr owner,
                            const effect_c::RingLook& look) {
  EffectC02::Construct(g, object, owner, look.ringKind);
  g.ref<GameObject>(object).base.vtable = EffectC02::kVTable;
  CopyRingSceneFloats(g, object);
  GuestAddr pack = MainPackBlock(g, GetResourcePack(g), effect_c::kRingSpriteBlock);
  SpriteObjectAttachData(g, object + kSprite, pack, look.animation, look.page, 0, 0, 0, 0);
  SetBlendAdditiveAt72(g, object + kSprite);
  return object;
}

void CopyRingSceneFloats(Guest g, GuestAddr object) {
  // Takes a snapshot of four consecutive floats; later changes to the scene do not reach the ring.
  GuestAddr scene = GetSceneWork(g) + EffectC02::kSceneSource;
  for (uint32_t i = 0; i < 4; ++i) {
    g.set_f32(object + EffectC02::kSceneFloats + 4 * i, g.f32(scene + 4 * i));
  }
}

GuestAddr NewRingLook(Guest g, GuestAddr owner, const effect_c::RingLook& look) {
  GuestAddr object = crt::OperatorNew(g, sizeof(EffectC02));
  if (!object) return 0;
  return ConstructRingLook(g, object, owner, look);
}

// This creator and the four after it differ only in the row of kRingLooks they pass; each answers
// 0 when the allocation fails.
GuestAddr CreateEffectC03(Guest g, GuestAddr owner) {
  return NewRingLook(g, owner, kRingLooks[0]);
}
GuestAddr CreateEffectC04(Guest g, GuestAddr owner) {
  return NewRingLook(g, owner, kRingLooks[1]);
}
GuestAddr CreateEffectC05(Guest g, GuestAddr owner) {
  return NewRingLook(g, owner, kRingLooks[2]);
}
GuestAddr CreateEffectC06(Guest g, GuestAddr owner) {
  return NewRingLook(g, owner, kRingLooks[3]);
}
GuestAddr CreateEffectC07(Guest g, GuestAddr owner) {
  return NewRingLook(g, owner, kRingLooks[4]);
}

// Places the ring on a circle around its owner, one angle step per frame. It ends when the owner
// is gone, the owner's gaugeC is no longer negative, its action stops qualifying, or the angle has
// passed kLastAngle.
void EffectC02::Update(Guest g, GuestAddr object) {
  GuestAddr owner = HandleGet(g, object + kOwner);
  if (!owner) return Finish(g, object);
  const GameObject& ow = g.ref<GameObject>(owner);
  if (ow.actor.gaugeC >= 0) return Finish(g, object);
  int32_t action = rex::CallVirtual<int32_t>(g, owner, GameObject::kSlotCurrentAction);
  if (action != kKeptAction && FighterActionIn96To159(g, owner) == 0) return Finish(g, object);
  BodyRecord& o = EffectObject::Body(g, object);
  int16_t a = o.actionTimer;  // the orbit angle
  // Tested before the angle is used, so a ring at exactly kLastAngle is still placed once more.
  if (a > kLastAngle) return Finish(g, object);
  int32_t s = int16_t(SinFromTable(g, a));
  int32_t c = int16_t(CosFromTable(g, a));
  // An owner without a kind record orbits at radius 0 and height 0.
  int32_t w = 0, h = 0;
  if (GuestAddr kind = ow.actor.descriptor) {
    w = g.ref<FighterKindRecord>(kind).width;
    h = g.ref<FighterKindRecord>(kind).height;
  }
  // Reduces the 16.16 half width to quarter units, which keeps the products below small. A width
  // of 64.0 gives 128; with a sine of 16384 and a scale of 256 the offset is 128 * 16384 / 256 *
  // 256 = 2097152, which is 32.0, half the width.
  int32_t r = (w / 2) / 16384;
  int32_t e = o.scale;
  o.position[0] = AddW(ow.body.position[0], MulW(e, MulW(r, s) / 256));
  // The height is subtracted because up is negative y, which puts the orbit level with the owner's
  // top.
  o.position[1] = int32_t(uint32_t(ow.body.position[1]) - uint32_t(h));
  o.position[2] = AddW(ow.body.position[2], MulW(e, MulW(r, c) / 256));
  // Stored after use, so the first frame is drawn at the starting angle.
  o.actionTimer = int16_t(a + kAngleStep);
  StepFrameAnimationE(g, object + kDisplay);
}

}  // namespace qf
