// The terms a slot command interpreter's commands read their fighter and the view through: the
// fighter's body and actor records, and the scroll window's target centre that the commands place
// and walk fighters around. Guest main thread only.
#pragma once

#include <cstdint>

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

}  // namespace qf
