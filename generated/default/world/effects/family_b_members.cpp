// The family-B methods that hand out or set up a member: the display getters, the members' draw
// layer and EffectB16's rotation. Main thread only.
#include "quillfang_pch.h"
#include "world/effects/family_b_effects.h"

#include "core/graphics/graphics_object.h"
#include "core/sprites/sprite_object.h"

namespace qf {

GuestAddr GetDisplayAt916(Guest, GuestAddr object) {
  return object + SpriteEffectObject::kDisplayMember;
}

GuestAddr GetDisplayAt756(Guest, GuestAddr object) {
  return object + sizeof(SpriteEffectObjectB);
}

void SetMembersDrawLayer(Guest g, GuestAddr object, uint32_t layer) {
  g.ref<GraphicsObject>(object + SpriteEffectObject::kDisplayMember).layer = layer;
  g.ref<SpriteEffectObject>(object).sprite.base.layer = layer;
}

double EffectB16::GetRotation(Guest g, GuestAddr object) {
  return double(g.ref<EffectB16Rotation>(object).rotation.get());
}

}  // namespace qf
