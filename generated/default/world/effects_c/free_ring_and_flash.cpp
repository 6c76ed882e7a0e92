// The free ring's constructor and creator; the flash's constructor, creator and update.
#include "world/effects_c/free_ring_and_flash.h"
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/vector_presets.h"

namespace qf {
namespace {

using rex::ppc::AddW;

constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);

// Marks the object as finished and frees nothing, so Update can return straight after it.
void Finish(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).finished = 1;
}

// The flash at the owner's position plus its offset (+24 .. +32); at the offset alone without an
// owner.
void Follow(Guest g, GuestAddr object, GuestAddr owner) {
  EffectBody& o = EffectObject::Body(g, object);
  for (int i = 0; i < 3; ++i) {
    o.position[i] =
        owner ? AddW(EffectObject::Body(g, owner).position[i], o.velocity[i]) : o.velocity[i].get();
  }
}

}  // namespace

// Sets everything except the position, which CreateEffectC32 writes afterwards. The velocity
// starts at zero on each axis, so only the y acceleration is there to set the ring moving.
GuestAddr EffectC32::Construct(Guest g, GuestAddr object) {
  BeginRingLayout(g, object, sizeof(EffectC32), kVTable);
  GameObject& o = g.ref<GameObject>(object);
  ConstructDisplayClass<34>(g, AddrOf(object, &EffectC02::display), kLook.ringKind);
  CopyRingSceneFloats(g, object);
  for (auto& v : o.body.velocity) v = 0;
  o.body.acceleration[0] = 0;
  o.body.acceleration[1] = kFall;
  o.body.acceleration[2] = 0;
  EffectBody::Of(o.body).life() = kCounter;
  o.body.scale = kExtent;
  GuestAddr pack = MainPackBlock(g, GetResourcePack(g), effect_c::kRingSpriteBlock);
  SpriteObjectAttachData(g, object + kSprite, pack, kLook.animation, kLook.page, 0, 0, 0, 0);
  return object;
}

GuestAddr CreateEffectC32(Guest g, int32_t x, int32_t y, int32_t z) {
  GuestAddr object = crt::OperatorNew(g, sizeof(EffectC32));
  if (!object) return 0;
  EffectC32::Construct(g, object);
  EffectBody& o = EffectObject::Body(g, object);
  o.position[0] = x;
  o.position[1] = y;
  o.position[2] = z;
  return object;
}

GuestAddr EffectC33::Construct(Guest g, GuestAddr object, GuestAddr owner) {
  BeginRingLayout(g, object, sizeof(EffectC33), kVTable);
  GameObject& o = g.ref<GameObject>(object);
  ConstructDisplayClass<18>(g, object + kDisplay);
  SetVec3Preset(g, object, kColourPreset, object + kColour);
  // The third argument is what the handle is to refer to: Update asks this handle for the owner on
  // each frame.
  HandleRelease(g, AddrOf(object, &EffectC33::owner), owner);
  // The creator does not test the owner: without one nothing is copied (and the first update
  // ends the flash).
  if (owner != 0) {
    const GameObject& w = g.ref<GameObject>(owner);
    o.body.scale = w.body.scale.get();
    o.body.facing = w.body.facing;
    // The owner's values are copied once, here; later changes to its scale, facing or layer do not
    // reach the flash. An owner on layer 20 puts the flash on layer 16.
    o.body.drawLayer = int16_t(w.body.drawLayer - kLayerBehind);
    o.actor.stats[ActorRecord::kStatSpeed] = w.actor.stats[ActorRecord::kStatSpeed];
    o.body.frameSpeed = w.body.frameSpeed.get();
  }
  GuestAddr pack = MainPackBlock(g, GetResourcePack(g), kSpriteBlock);
  SpriteObjectAttachData(g, object + kSprite, pack, kAnimation, kPage, 0, 0, 0, 0);
  SetBlendAdditiveAt72(g, object + kSprite);
  return object;
}

// The offset must be stored in velocity before Follow runs, because Follow adds those fields to
// the owner's position. This gives the flash its right place before its first Update. Without
// memory the result is 0.
GuestAddr CreateEffectC33(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                          int32_t growth, int16_t frames) {
  GuestAddr object = crt::OperatorNew(g, sizeof(EffectC33));
  if (!object) return 0;
  EffectC33::Construct(g, object, owner);
  EffectBody& o = EffectObject::Body(g, object);
  o.velocity[0] = dx;
  o.velocity[1] = dy;
  o.velocity[2] = dz;
  Follow(g, object, owner);
  o.acceleration[2] = growth;
  o.life() = frames;
  return object;
}

void EffectC33::Update(Guest g, GuestAddr object) {
  // The owner is tested before the counter, so a flash whose owner is gone ends at once. Going on
  // would make Follow place it at the bare offset.
  if (HandleGet(g, AddrOf(object, &EffectC33::owner)) == 0) return Finish(g, object);
  EffectBody& o = EffectObject::Body(g, object);
  const int32_t n = o.life() - 1;
  o.life() = int16_t(n);
  // The count may reach 0 and still play that frame. A flash made with 20 frames is updated 20
  // times and ends on the 21st call, when n is -1.
  if (n < 0) return Finish(g, object);
  // True for n = 7 down to 0, eight frames. The current fade value is both input and output, so
  // each step covers a fraction of the distance that remains.
  if (n < kFadeFrames) {
    LerpFloat(g, g.f32(object + kFade), object + kFade, g.f32(addr::kCoordLow),
              g.f32(addr::kFloat82000D9C));
  }
  Follow(g, object, HandleGetUnchecked(g, AddrOf(object, &EffectC33::owner)));
  o.scale = AddW(o.scale, o.acceleration[2]);
}

}  // namespace qf
