// How the collision passes see the objects that own boxes: fighters, attack objects and the
// hit-object emitters, all GameObjects. The passes read the owners' common fields through the
// GameObject view and ask their current action through the shared virtual slot. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

// Kind codes the passes treat apart.
inline constexpr int16_t kKindCodeUnhittable = 85;  // takes no feedback, score or grab
inline constexpr int16_t kKindCodeFixture = 88;     // takes no score, gauge C work or hold

inline GameObject& Owner(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object);
}
inline ActorRecord& Actor(Guest g, GuestAddr object) {
  return g.ref<GameObject>(object).actor;
}

// The owner's descriptor record; an owner without one reads as a record of zeros (no special
// kind, no height).
inline int16_t OwnerKindCode(Guest g, GuestAddr object) {
  GuestAddr d = Actor(g, object).descriptor;
  return d ? int16_t(g.ref<FighterKindRecord>(d).kindCode) : int16_t(0);
}
inline int32_t OwnerKindHeight(Guest g, GuestAddr object) {
  GuestAddr d = Actor(g, object).descriptor;
  return d ? int32_t(g.ref<FighterKindRecord>(d).height) : 0;
}
inline bool IsKind(Guest g, GuestAddr object, int16_t code) {
  return OwnerKindCode(g, object) == code;
}
inline bool IsExempt(Guest g, GuestAddr object) {
  int16_t k = OwnerKindCode(g, object);
  return k == kKindCodeUnhittable || k == kKindCodeFixture;
}

// The guest address of the owner's handle `index` (ActorRecord::kContactPartner ...).
inline GuestAddr OwnerHandle(GuestAddr object, uint32_t index) {
  return rex::AddrOf(rex::AddrOf(object, &GameObject::actor), &ActorRecord::handles) +
         uint32_t(sizeof(Handle)) * index;
}
// The object the handle holds, or 0.
inline GuestAddr ResolveOwnerHandle(Guest g, GuestAddr object, uint32_t index) {
  return HandleGet(g, OwnerHandle(object, index));
}

inline int32_t CurrentAction(Guest g, GuestAddr object) {
  return rex::CallVirtual<int32_t>(g, object, GameObject::kSlotCurrentAction);
}

// The owner's bit in a hit mask: its hit slot as a shift, slots past 31 giving no bit as the
// guest's shift does.
inline uint32_t HitSlotBit(Guest g, GuestAddr object) {
  return rex::ppc::Slw(1u, Actor(g, object).slotCopy);
}

// Contact timer `index` (0 .. 4) of the owner's linked object := 16, when the link resolves.
inline void StartLinkedTimer(Guest g, GuestAddr object, uint32_t index) {
  GuestAddr linked = ResolveOwnerHandle(g, object, ActorRecord::kLinkedObject);
  if (linked) Actor(g, linked).actionWindows[index] = 16;
}

}  // namespace qf
