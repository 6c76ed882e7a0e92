// The owner-sprite effects' constructor shape, creators and destructors.
#include "world/effects_c/owner_sprite_copies.h"
#include "quillfang_pch.h"

#include <cstring>

#include "core/files/resource_set.h"
#include "core/graphics/graphics_object.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using namespace owner_sprite;

// Constructs, places and tears down effects that show an animation from their owner's own sprite
// file. A creator picks a class row by number, allocates its size and runs the one shared
// constructor, whose branches follow the row's layout. That constructor builds the sprite, handle
// and any display or counter, attaches the owner's file data and copies the owner's scale and
// facing. Creators write positions, velocities or a layer afterwards, because construction clears
// the block first. The owner is read throughout construction, so it must be valid before a creator
// is called.
constexpr uint32_t kSprite = 388;
constexpr uint32_t kModeWithoutTint = 1;

// The number must be 39 to 48: for any other, RowOf answers 10, one past the last row.
const Class& Row(uint8_t number) {
  return kClasses[RowOf(number)];
}
// Answers an offset to add to the object, not an address. For the sprite-only layout it gives 916,
// which is that object's full size, so the result must not be used there.
GuestAddr HandleOf(const Class& row) {
  return row.layout == kRotated ? offsetof(RotatedOwnerSpriteEffect, owner)
                                : offsetof(OwnerSpriteEffect, owner);
}

// The owner's sprite file, looked up among the loaded files. An owner without a kind record names
// no file: no lookup, and the sprite stays empty.
GuestAddr OwnerFileData(Guest g, GuestAddr owner) {
  GuestAddr record = g.ref<GameObject>(owner).actor.descriptor;
  if (record == 0) return 0;
  stl::LocalString<stl::String> path(g);
  BuildResourcePath(g, path.addr(), 0, g.ref<FighterKindRecord>(record).name);
  return ResourceSet::FindFileData(g, GetResourcePack(g), path.data());
}

// Gives the constructed sprite its data, the wanted animation and the page the owner's sprite is
// on now. An owner without a kind record leaves the sprite constructed but without data.
void AttachOwnerSprite(Guest g, GuestAddr object, const Class& row, GuestAddr owner,
                       int32_t animation) {
  GuestAddr record = g.ref<GameObject>(owner).actor.descriptor;
  GuestAddr data = OwnerFileData(g, owner);
  if (record == 0) return;
  int32_t page = g.ref<Fighter>(owner).sprite.base.page;
  GuestAddr sprite = object + kSprite;
  if (row.layout == kRotated) {
    SpriteObjectCreateTexture64(g, sprite, data, animation, page, 0);
    return;
  }
  // m is 0 in display mode 1 and 1 otherwise. For a kModeAndOne row the last four arguments are
  // therefore 0, 1, 0, 0 in mode 1 and 1, 1, 1, 1 in the others.
  uint8_t m = Settings::GetDisplayMode(g, GetSettings(g)) == kModeWithoutTint ? 0 : 1;
  switch (row.flags) {
    case kNone:
      SpriteObjectAttachData(g, sprite, data, animation, page, 0, 0, 0, 0);
      break;
    case kModeOnly:
      SpriteObjectAttachData(g, sprite, data, animation, page, m, 0, 0, 0);
      break;
    case kModeAndOne:
      SpriteObjectAttachData(g, sprite, data, animation, page, m, 1, m, m);
      break;
  }
}

}  // namespace

// The meaning of `argument` depends on the row: a count, an animation number, an angle, or
// nothing. The steps are ordered: members are constructed before the handle is bound or the sprite
// gets its data, and the owner's values are copied last.
GuestAddr ConstructOwnerSpriteEffect(Guest g, GuestAddr object, const Class& row, GuestAddr owner,
                                     uint32_t argument) {
  // The heap hands out used memory: what no step writes reads as zero.
  std::memset(g.host(object), 0, row.size);
  EffectObject::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  const bool rotated = row.layout == kRotated;
  o.base.vtable = rotated ? SpriteEffectObjectB::kVTable : OwnerSpriteEffectObject::kVTable;
  if (rotated) {
    SpriteObjectB::Construct(g, object + kSprite);
  } else {
    SpriteObject::Construct(g, object + kSprite);
  }
  // Replaces the layout's table set above, so the finished object carries its own class's table.
  o.base.vtable = row.table;

  const GuestAddr handle = object + HandleOf(row);
  // The sprite-only object ends where the handle would begin, so writing one would run past its
  // block.
  if (row.layout != kSpriteOnly) HandleConstructEmpty(g, handle);
  if (row.layout == kCounter) {
    GuestAddr slot = AddrOf(object, &EffectC39::count);
    TimedCallbackSlot::Init(g, slot);
    // Only the low 16 bits count, read as signed: 0x10005 starts the counter at 5, and 0xFFFF at
    // -1.
    TimedCallbackSlot::Start(g, slot, int16_t(uint16_t(argument)));
    HandleRelease(g, handle, owner);
  }
  float angle = 0;
  if (rotated) {
    GuestAddr display = AddrOf(object, &RotatedOwnerSpriteEffect::display);
    if (row.display == 37) {
      ConstructDisplayClass<37>(g, display, row.variant);
    } else {
      ConstructDisplayClass<38>(g, display, row.variant);
    }
    HandleRelease(g, handle, owner);
    int32_t a = int32_t(argument);
    // Mirrors the angle for an owner with non-zero facing: 256 becomes 768. An angle of 0 becomes
    // 1024, which the mask on the next line brings back to 0; the mask also wraps negative angles,
    // so -16 becomes 1008.
    if (EffectObject::Body(g, owner).facing != 0) a = 1024 - a;
    angle = float(a & 0x3FF) * g.f32(kAttackAngleFactor);
    // This word lies inside the display member, so it has to be written after that member's
    // constructor.
    g.set_f32(object + RotatedOwnerSpriteEffect::kAngleWord, angle);
  }

  int32_t animation = row.fixedAnimation;
  if (row.animation == kArgument) animation = int32_t(argument);
  // Asks the owner through its own class table, so the effect starts with the animation the owner
  // reports at this moment.
  if (row.animation == kOwners) {
    animation = rex::CallVirtual<int32_t>(g, owner, Fighter::kSlotAnimationNumber);
  }
  AttachOwnerSprite(g, object, row, owner, animation);
  // The sprite gets the same rotation value as the display's angle word.
  if (rotated) g.set_f32(object + RotatedOwnerSpriteEffect::kRotation, angle);
  if (rotated || row.layout == kCounter) SetBlendAdditiveAt72(g, object + kSprite);

  const GameObject& ow = g.ref<GameObject>(owner);
  if (row.layout == kCounter) {
    float level = g.f32(addr::kCoordHigh);
    Set3Floats(g, object + EffectC39::kMaterialColour, level, level, level);
    // Starts from the frame the owner shows now, then steps the animation once by 1.
    SpriteObjectSetFrame(g, object + kSprite,
                         rex::CallVirtual<int32_t>(g, owner, Fighter::kSlotShownFrame));
    SpriteObjectStepAnimation(g, object + kSprite, 1);
    g.ref<EffectC39>(object).viewScale = g.ref<Fighter>(owner).viewScale.get();
  } else if (!rotated) {
    SetEffectTintFromOwner(g, object, owner);
  }

  o.body.scale = ow.body.scale.get();
  o.body.facing = ow.body.facing;
  // Rows without atOwner keep the position at zero here and rely on their creator to set it.
  if (row.atOwner) {
    for (int i = 0; i < 3; ++i) o.body.position[i] = ow.body.position[i].get();
  }
  // With the owner on layer 10, a row's default of 1 gives 11 and EffectC46's -4 gives 6.
  // EffectC39 has no layer in its row; its creator supplies one.
  if (row.layer != kLayerNotSet) o.body.drawLayer = int16_t(ow.body.drawLayer + row.layer);
  if (row.number == 40) o.body.acceleration[1] = Fixed16(0.25);
  if (row.number == 43) EffectBody::Of(o.body).life() = 1;
  // This layout binds its handle only now and reads the owner back through it, so the handle must
  // resolve for the speed stat and frame speed to be copied.
  if (row.layout == kHandle) {
    HandleRelease(g, handle, owner);
    const GameObject& h = g.ref<GameObject>(HandleGet(g, handle));
    o.actor.stats[ActorRecord::kStatSpeed] = h.actor.stats[ActorRecord::kStatSpeed];
    o.body.frameSpeed = h.body.frameSpeed.get();
  }
  return object;
}

// Takes the members down in the reverse of their construction order: display, handle, then the
// base with its sprite.
void DestroyRotatedOwnerSpriteEffect(Guest g, GuestAddr object) {
  GraphicsObject::Destruct(g, AddrOf(object, &RotatedOwnerSpriteEffect::display));
  Handle::Destruct(g, AddrOf(object, &RotatedOwnerSpriteEffect::owner));
  SpriteEffectObjectB::Destruct(g, object);
}

// Answers the converted rotation with any mirroring applied, not the 1,024-unit angle the creator
// was given.
float GetEffectAngle(Guest g, GuestAddr object) {
  return g.f32(object + RotatedOwnerSpriteEffect::kAngleWord);
}

// --- Creators -----------------------------------------------------------------------------------

namespace {

GuestAddr New(Guest g, uint8_t number, GuestAddr owner, uint32_t argument) {
  const Class& row = Row(number);
  GuestAddr object = crt::OperatorNew(g, row.size);
  if (!object) return 0;
  return ConstructOwnerSpriteEffect(g, object, row, owner, argument);
}
void Place(Guest g, GuestAddr object, int32_t x, int32_t y, int32_t z) {
  BodyRecord& o = EffectObject::Body(g, object);
  o.position[0] = x;
  o.position[1] = y;
  o.position[2] = z;
}
GuestAddr NewAt(Guest g, uint8_t number, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                uint32_t argument) {
  GuestAddr e = New(g, number, owner, argument);
  if (e) Place(g, e, x, y, z);
  return e;
}

}  // namespace

GuestAddr CreateEffectC39(Guest g, GuestAddr owner, int32_t vx, int32_t vy, int32_t vz,
                          int16_t layer, int16_t count) {
  // The owner is tested before construction, which reads it without a check. A negative count
  // passes and reaches the counter unchanged, since widening it to 32 bits keeps its low half.
  if (!owner || count == 0) return 0;
  GuestAddr e = New(g, 39, owner, uint32_t(int32_t(count)));
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  o.velocity[0] = vx;
  o.velocity[1] = vy;
  o.velocity[2] = vz;
  // The row leaves the layer unset, so this is the value the effect draws with, not an amount
  // added to the owner's layer.
  o.drawLayer = layer;
  return e;
}

GuestAddr CreateEffectC40(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t animation) {
  return NewAt(g, 40, owner, x, y, z, uint32_t(animation));
}
// The angle is in units of 1,024 to a turn and is mirrored by the owner's facing; the position is
// used exactly as given.
GuestAddr CreateEffectC41(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t angle) {
  return NewAt(g, 41, owner, x, y, z, uint32_t(angle));
}
GuestAddr CreateEffectC42(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t angle) {
  return NewAt(g, 42, owner, x, y, z, uint32_t(angle));
}
GuestAddr CreateEffectC43(Guest g, GuestAddr owner, int32_t dx, int32_t dy, int32_t dz,
                          int32_t animation) {
  GuestAddr e = New(g, 43, owner, uint32_t(animation));
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  const BodyRecord& ob = EffectObject::Body(g, owner);
  const int32_t d[3] = {dx, dy, dz};
  // The position gets the owner's coordinates plus the offset, while the acceleration words keep
  // the bare offset, so the effect can be placed again once the owner has moved.
  for (int i = 0; i < 3; ++i) {
    o.position[i] = AddW(ob.position[i], d[i]);
    o.acceleration[i] = d[i];
  }
  return e;
}
// Takes no coordinates because its row copies the owner's position during construction.
GuestAddr CreateEffectC44(Guest g, GuestAddr owner) {
  return New(g, 44, owner, 0);
}
// Shares EffectC44's class table but shows animation 255 instead of 218 and stands at the given
// coordinates.
GuestAddr CreateEffectC45(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z) {
  return NewAt(g, 45, owner, x, y, z, 0);
}
GuestAddr CreateEffectC46(Guest g, GuestAddr owner) {
  return New(g, 46, owner, 0);
}
// Behaves as EffectC41 through the same class table; the row differs in its animation, 250, and
// its display variant, 0.
GuestAddr CreateEffectC47(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z,
                          int32_t angle) {
  return NewAt(g, 47, owner, x, y, z, uint32_t(angle));
}
GuestAddr CreateEffectC48(Guest g, GuestAddr owner, int32_t x, int32_t y, int32_t z, int32_t vx,
                          int32_t vy, int32_t vz) {
  // The velocity is stored exactly as given; the owner's facing does not alter it here.
  GuestAddr e = NewAt(g, 48, owner, x, y, z, 0);
  if (!e) return 0;
  BodyRecord& o = EffectObject::Body(g, e);
  o.velocity[0] = vx;
  o.velocity[1] = vy;
  o.velocity[2] = vz;
  return e;
}

}  // namespace qf
