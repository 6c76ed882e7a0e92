// Helpers the pair passes share (contact_passes.cpp, hit_pass.cpp, push_grab_passes.cpp).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "world/collision/box_passes.h"
#include "world/collision/box_records.h"

namespace qf::collision_detail {

inline constexpr uint32_t kNoHitYet = 0xFFFFFFFF;
inline constexpr uint8_t kNoSide = 255;

inline HitBoxRecord ReadHitBox(Guest g, size_t list, uint32_t index) {
  return g.ref<HitBoxRecord>(BoxListRecord(g, list, index));
}
// The other owner becomes `owner`'s partner, unless it is of kind code 85 (the handle empties).
void SetPartner(Guest g, GuestAddr owner, GuestAddr other);
// A hit starts the dealer's linked timers: the fifth unless the box hits heavily, then those its
// flags name.
void StartContactTimers(Guest g, GuestAddr owner, const HitBoxRecord& box);
inline uint8_t Weight(uint8_t strength) { return uint8_t((strength >> 3) + 2); }
// SpawnHitEffects with the point placed on the guest stack.
void SpawnAt(Guest g, int32_t code, const Point& p, GuestAddr first, GuestAddr second,
             GuestAddr record);

}  // namespace qf::collision_detail
