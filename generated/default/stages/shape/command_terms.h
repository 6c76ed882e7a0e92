// The terms a slot command interpreter's commands read their fighter and the view through: the
// fighter's body and actor records, and the scroll window's target centre that the commands place
// and walk fighters around, by slot. Guest main thread only.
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

// A point around the target centre by fighter slot: x = centre + dx, the depth z.
struct SlotPoint {
  uint8_t slot;
  int32_t dx, z;
};
// The row of `slot` among rows that name their fighter slot; null for a slot without one.
template <typename Row>
const Row* SlotRowOf(std::span<const Row> rows, uint32_t slot) {
  for (const Row& r : rows) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}
inline const SlotPoint* SlotPointOf(std::span<const SlotPoint> rows, uint32_t slot) {
  return SlotRowOf<SlotPoint>(rows, slot);
}

}  // namespace qf
