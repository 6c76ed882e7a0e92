// The list of a fighter's stats that a point distribution may still raise: a std::vector of the
// stats' guest addresses, held in the distributing routine's stack frame, its storage taken from
// the game heap as stats are listed and freed when the routine is done with it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

// Guest address of stat `k` (0 .. 5 for +226 .. +231).
inline GuestAddr FighterStatAddress(GuestAddr fighter, uint32_t k) {
  return rex::AddrOf(rex::AddrOf(rex::AddrOf(fighter, &Fighter::object), &GameObject::actor),
                     &ActorRecord::stats) +
         k;
}

// Appends to the vector at `list` the addresses of the stats that `wanted(k, value)` accepts, in
// the order +226 .. +231. False when the vector could not grow (no guest memory): the caller then
// ends its distribution, and the vector keeps what it held.
template <class Wanted>
bool ListFighterStats(Guest g, GuestAddr list, GuestAddr fighter, Wanted wanted) {
  for (uint32_t k = 0; k < FighterKindRecord::kStats; ++k) {
    GuestAddr stat = FighterStatAddress(fighter, k);
    if (wanted(k, g.u8(stat)) && !stl::VectorAppendWord(g, list, stat)) return false;
  }
  return true;
}

// Frees the list's storage, if it has any, and empties it.
inline void ReleaseFighterStatList(Guest g, GuestAddr list) {
  auto& v = g.ref<stl::Vector>(list);
  if (v.first != 0) crt::OperatorDelete(g, v.first);
  v = {};
}

}  // namespace qf
