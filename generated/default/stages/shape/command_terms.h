// The terms a slot command interpreter's commands read their fighter and the view through: the
// fighter's body and actor records, the scroll window's target centre that the commands place and
// walk fighters around, and the points by fighter slot around it. Guest main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/objects/game_object.h"

namespace qf {

inline BodyRecord& FighterBody(Guest g, GuestAddr fighter) {
  return g.ref<GameObject>(fighter).body;
}
inline ActorRecord& FighterActor(Guest g, GuestAddr fighter) {
  return g.ref<GameObject>(fighter).actor;
}
inline int32_t TargetCentre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

// A point by fighter slot around the target centre: x = centre + dx, the depth z.
struct SlotPointRow {
  uint8_t slot;
  int32_t dx, z;
};
// The row of `slot`, nullptr for a slot without one.
inline const SlotPointRow* SlotPointOf(std::span<const SlotPointRow> rows, uint32_t slot) {
  for (const SlotPointRow& r : rows) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}

}  // namespace qf
