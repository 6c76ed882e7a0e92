// Helpers the pair passes share (contact_passes.cpp, hit_pass.cpp, push_grab_passes.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "rex/ppc/guest.h"
#include "world/collision/box_passes.h"
#include "rex/ppc/numeric.h"
#include "world/collision/box_records.h"
#include "world/collision/hit_rules.h"
#include "world/objects/game_object.h"

namespace qf::collision_detail {

inline constexpr uint32_t kNoHitYet = 0xFFFFFFFF;
inline constexpr uint8_t kNoSide = 255;

// Where a list's records stand and how many there are, as the pass last read them, with each
// record's owner. A pass refreshes the cursor after every call that may append (a virtual call, a
// spawn): only such a call can move the storage or change the count. A record's owner never
// changes while the record lives, so the owners read before a call stay right after it.
template <size_t List>
struct BoxListCursor {
  struct OwnerEntry {
    GuestAddr address;
    ActorRecord* actor;
  };

  explicit BoxListCursor(Guest g) : g(g), owners(Scratch()) {
    owners.clear();
    Refresh();
  }
  void Refresh() {
    first = g.ref<GuestVector>(kBoxLists[List - 1]).first;
    count = BoxListCount(g, List);
    if (owners.size() > count) owners.resize(count);
    for (uint32_t i = uint32_t(owners.size()); i < count; ++i) {
      GuestAddr owner = g.ref<BoxRecord>(Record(i)).owner;
      owners.push_back({owner, &g.ref<GameObject>(owner).actor});
    }
  }
  GuestAddr Record(uint32_t index) const { return first + index * kBoxListRecordBytes[List - 1]; }
  const BoxRecord& Box(uint32_t index) const { return g.ref<BoxRecord>(Record(index)); }
  GuestAddr Owner(uint32_t index) const { return owners[index].address; }
  ActorRecord& OwnerActor(uint32_t index) const { return *owners[index].actor; }

  Guest g;
  GuestAddr first = 0;
  uint32_t count = 0;

 private:
  // One buffer per list, kept from pass to pass (main thread only; no pass runs inside another).
  static std::vector<OwnerEntry>& Scratch() {
    static std::vector<OwnerEntry> entries;
    return entries;
  }
  std::vector<OwnerEntry>& owners;
};

// The box part of record `index` of a list, in place (valid until the next call that may append).
inline const BoxRecord& BoxAt(Guest g, size_t list, uint32_t index) {
  return g.ref<BoxRecord>(BoxListRecord(g, list, index));
}
inline HitBoxRecord ReadHitBox(Guest g, size_t list, uint32_t index) {
  return g.ref<HitBoxRecord>(BoxListRecord(g, list, index));
}
// The owner tests a dealer's box passes before the geometry, in the list-1 passes: the receiver
// has a side, is not of the dealer's side (under the rule option: its team is not the dealer's
// side, and it is not the dealer), and the dealer's mask still admits it.
inline bool DealerMayHit(Guest g, GuestAddr d, const ActorRecord& ad, GuestAddr r,
                         const ActorRecord& ar) {
  if (ar.team == kNoSide) return false;
  if (RuleOption(g) ? (ar.team_b == ad.team || d == r) : ad.team == ar.team) return false;
  return (ad.hit_mask & rex::ppc::Slw(1u, ar.slot_copy)) != 0;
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
