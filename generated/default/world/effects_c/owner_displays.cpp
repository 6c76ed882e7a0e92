// The owner-attached display effects' constructors, updates and creators.
#include "world/effects_c/owner_displays.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"
#include "world/effects/effect_creators.h"

namespace qf {
namespace {

using namespace owner_display;
using rex::ppc::AddW;
using rex::ppc::MulW;

// Builds and runs effects that hang at a fixed offset from an owner and leave their picture to one
// display member. A creator allocates the size its class row gives, the constructor fills the
// block and copies the owner's look, and the creator then stores the offset and places the effect.
// Each update resolves the owner handle, steps the display, reads the row's done byte and only
// then places the effect again. The velocity words hold that offset here, so nothing adds them up
// from frame to frame.
constexpr uint32_t kModeOne = 1;
constexpr uint32_t kOwner = offsetof(OwnerDisplayEffect, owner);
constexpr uint32_t kDisplay = OwnerDisplayEffect::kDisplay;

// The rows' display numbers are checked at compile time to run from 44 to 47, so the default case
// stands for 47.
void ConstructDisplay(Guest g, GuestAddr display, uint8_t number, uint32_t flag) {
  switch (number) {
    case 44:
      ConstructDisplayClass<44>(g, display, flag);
      break;
    case 45:
      ConstructDisplayClass<45>(g, display, flag);
      break;
    case 46:
      DisplayObject46::Construct(g, display, flag);
      break;
    default:
      ConstructDisplayClass<47>(g, display, flag);
      break;
  }
}

void StepDisplay(Guest g, GuestAddr display, uint8_t number) {
  switch (number) {
    case 44:
      DisplayObject44StepFadeSpin(g, display);
      break;
    case 45:
      DisplayObject45StepFadeSpin(g, display);
      break;
    case 46:
      DisplayObject46::StepBurst(g, display);
      break;
    default:
      DisplayObject47StepFadeSpin(g, display);
      break;
  }
}

// Position = the owner's + the offset (+24 .. +32).
void Place(Guest g, GuestAddr object, GuestAddr owner) {
  BodyRecord& o = EffectObject::Body(g, object);
  const BodyRecord& ob = EffectObject::Body(g, owner);
  for (int i = 0; i < 3; ++i) o.position[i] = AddW(ob.position[i], o.velocity[i]);
}

// The offset goes in after construction, which clears the whole block. Placing at once gives the
// effect its position before its first update.
GuestAddr NewAt(Guest g, const Class& row, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz) {
  GuestAddr object = crt::OperatorNew(g, row.size);
  if (!object) return 0;
  ConstructOwnerDisplayEffect(g, object, row, owner);
  BodyRecord& o = EffectObject::Body(g, object);
  o.velocity[0] = dx;
  o.velocity[1] = dy;
  o.velocity[2] = dz;
  Place(g, object, owner);
  return object;
}

}  // namespace

GuestAddr ConstructOwnerDisplayEffect(Guest g, GuestAddr object, const Class& row,
                                      GuestAddr owner) {
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, row.size);
  EffectObject::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = row.table;
  HandleConstructEmpty(g, object + kOwner);
  // The flag is 1 in display mode 1 and 0 in every other mode. It is read once, so a later mode
  // change does not reach a display already built.
  uint32_t flag = Settings::GetDisplayMode(g, GetSettings(g)) == kModeOne ? 1 : 0;
  ConstructDisplay(g, object + kDisplay, row.display, flag);
  // Binds the handle to the owner, whatever the call's name suggests; updates find the owner
  // through it.
  HandleRelease(g, object + kOwner, owner);
  const GameObject& w = g.ref<GameObject>(owner);
  o.body.scale = w.body.scale.get();
  o.body.facing = w.body.facing;
  // An owner on layer 10 puts the effect on 6, while a row with its own layer, such as 20, ignores
  // the owner's.
  o.body.drawLayer =
      row.layer == kOwnerLayer ? int16_t(w.body.drawLayer - kLayerBehind) : row.layer;
  o.actor.stats[ActorRecord::kStatSpeed] = w.actor.stats[ActorRecord::kStatSpeed];
  o.body.frameSpeed = w.body.frameSpeed.get();
  // The flip byte lies past the display member's start, so it is written after that member's
  // constructor.
  g.set_u8(object + row.flip, w.body.facing != 0 ? 1 : 0);
  return object;
}

void UpdateOwnerDisplayEffect(Guest g, GuestAddr object, const Class& row) {
  GuestAddr owner = HandleGet(g, object + kOwner);
  if (!owner) {
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  StepDisplay(g, object + kDisplay, row.display);
  // The done byte is read after the step that may set it. On that last update the position and
  // scales keep their previous values.
  if (g.u8(object + row.done)) {
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  Place(g, object, owner);
  BodyRecord& o = EffectObject::Body(g, object);
  // A factor of 256 means unchanged: with scale 300, factor 256 gives 300 and factor 128 gives
  // 150.
  o.scaleX = MulW(o.scaleFactorX, o.scale) / 256;
  o.scaleY = MulW(o.scaleFactorY, o.scale) / 256;
}

GuestAddr CreateEffectC21(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz) {
  return NewAt(g, kClasses[1], owner, dx, dy, dz);
}
GuestAddr CreateEffectC23(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz) {
  return NewAt(g, kClasses[3], owner, dx, dy, dz);
}

// The pairs: the first effect, then the second through its own creator (its answer dropped).
GuestAddr CreateEffectC20AndC21(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz) {
  GuestAddr first = NewAt(g, kClasses[0], owner, dx, dy, dz);
  if (!first) return 0;
  // If this second allocation fails, the caller still gets the first effect and is not told.
  CreateEffectC21(g, owner, dx, dy, dz);
  return first;
}
GuestAddr CreateEffectC22AndC23(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz) {
  GuestAddr first = NewAt(g, kClasses[2], owner, dx, dy, dz);
  if (!first) return 0;
  CreateEffectC23(g, owner, dx, dy, dz);
  return first;
}
}  // namespace qf
