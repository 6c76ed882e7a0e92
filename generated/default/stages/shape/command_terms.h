// The terms a slot command interpreter's commands read their fighter and the view through: the
// fighter's body and actor records, and the scroll window's target centre that the commands place
// and walk fighters around, by slot. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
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

// An entrance from the left: outside action `action`, the fighter put at its slot's place among
// `places` (where it has one) and `action` begun afresh (its motion, crouch flag and command byte
// cleared), facing right at `speed`; then (and at once when already in it) finish to `next`.
inline int32_t EnterMovingRight(Guest g, const SlotCommandCall& c,
                                std::span<const SlotPoint> places, int32_t action, int32_t speed,
                                int32_t next) {
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != action) {
    if (const SlotPoint* p = SlotPointOf(places, c.slot)) {
      FighterBody(g, f).position[2] = p->z;
      FighterBody(g, f).position[0] = rex::ppc::AddW(TargetCentre(g, c), p->dx);
    }
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    FighterActor(g, f).command = 0;
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
    FighterBody(g, f).facing = 0;
    FighterBody(g, f).velocity[0] = speed;
  }
  return FinishCommand(g, c, next);
}

// The landing sound the slot commands play by fighter kind (kinds without a row land silently).
struct KindSoundRow {
  uint8_t kind;
  int32_t sound;
};
inline constexpr auto kLandingSoundsByKind = std::to_array<KindSoundRow>({
    {1, 697},
    {2, 946},
    {3, 108},
    {4, 133},
    {5, 353},
    {7, 946},
});

}  // namespace qf
