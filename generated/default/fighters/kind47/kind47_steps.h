// What the kind-47 handlers share: the side sign, the attack work words, the emit block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"

namespace qf::kind47 {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

// 2 x facing - 1: -1 facing right, +1 facing left (as a word for wrapping products).
inline uint32_t Side(const BodyRecord& b) {
  return uint32_t(2 * int32_t(int8_t(b.facing)) - 1);
}
// attackTick and the two words after it.
inline void ClearAttackWords(Fighter& f) {
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}
inline rex::GuestAddr Block(rex::GuestAddr fighter) {
  return rex::AddrOf(fighter, &Fighter::spawnParams);
}
// The emit block after ResetTransformRecord.
inline TransformRecord& ResetBlock(rex::Guest g, rex::GuestAddr fighter) {
  ResetTransformRecord(g, Block(fighter));
  return g.ref<Fighter>(fighter).spawnParams;
}

// Where the launch releases its launcher and attack: 192.0 ahead, in the lane accX selects (1:
// 96.0, 2: 192.0, any other 0).
struct LaunchPoint {
  int32_t x;
  int32_t lane;
};
inline LaunchPoint LaunchPointOf(const BodyRecord& b) {
  uint32_t d = uint32_t(int32_t(int8_t(b.facing)));
  int32_t x = SubW(AddW(b.position[0], rex::ppc::Fixed16(192)), MulW(rex::ppc::Fixed16(384), d));
  int32_t lane = b.acceleration[0] == 1   ? rex::ppc::Fixed16(96)
                 : b.acceleration[0] == 2 ? rex::ppc::Fixed16(192)
                                          : 0;
  return {x, lane};
}

}  // namespace qf::kind47
