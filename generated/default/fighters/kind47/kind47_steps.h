// What the kind-47 handlers share: the side sign, the attack work words, the emit block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"

namespace qf::kind47 {

// 2 x facing - 1: -1 facing right, +1 facing left (as a word for wrapping products).
inline uint32_t Side(const BodyRecord& b) {
  return uint32_t(2 * int32_t(int8_t(b.facing)) - 1);
}
// attackTick and the two words after it.
inline void ClearAttackWords(Fighter& f) {
  f.step_counter.count = 0;
  f.step_counter.unused4 = 0;
  f.step_counter.limit = 0;
}
inline rex::GuestAddr Block(rex::GuestAddr fighter) {
  return fighter + offsetof(Fighter, spawn_params);
}
// The emit block after ResetTransformRecord.
inline TransformRecord& ResetBlock(rex::Guest g, rex::GuestAddr fighter) {
  ResetTransformRecord(g, Block(fighter));
  return g.ref<Fighter>(fighter).spawn_params;
}

}  // namespace qf::kind47
