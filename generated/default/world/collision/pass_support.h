// Helpers the pair passes share (contact_passes.cpp, hit_pass.cpp, push_grab_passes.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/collision/box_passes.h"
#include "world/collision/box_records.h"
#include "world/collision/hit_rules.h"
#include "world/objects/game_object.h"

namespace qf::collision_detail {

inline constexpr uint32_t kNoHitYet = 0xFFFFFFFF;
inline constexpr uint8_t kNoSide = 255;

// Where a list's records stand and how many there are, as the pass last read them, with each
// record's owner and geometry read out once. A pass refreshes the cursor after every call that may
// append (a virtual call, a spawn): only such a call can move the storage or change the count. A
// record never changes while it lives (its owner and box are what the builder wrote; the push pass,
// the one writer, goes through SetX), so rows read before a call stay right after it.
template <size_t List>
struct BoxListCursor {
  struct Row {
    ActorRecord* actor;  // the owner's actor fields, in place
    GuestAddr owner;
    BoxGeometry box;
  };

  explicit BoxListCursor(Guest g) : g(g), rows_(Scratch()) {
    rows_.clear();
    Rebuild(Words().first, Words().last);
  }
  // Inline, with the list's two words compared first: the passes refresh after every virtual call
  // (most pairs make one), and almost none of those calls touches a list.
  [[gnu::always_inline]] void Refresh() {
    const GuestVector& v = Words();
    const GuestAddr f = v.first, l = v.last;
    if (f == first && l == last_) [[likely]]
      return;
    Rebuild(f, l);
  }
  GuestAddr Record(uint32_t index) const { return first + index * kBoxListRecordBytes[List - 1]; }
  const Row& At(uint32_t index) const { return rows[index]; }
  GuestAddr Owner(uint32_t index) const { return rows[index].owner; }
  ActorRecord& OwnerActor(uint32_t index) const { return *rows[index].actor; }
  // The first record from `index` on that `test` accepts (a pure test of a row), or `count`. The
  // scan makes no call and no write, so the test's reads may stay in registers.
  template <class Test>
  uint32_t Find(uint32_t index, Test test) const {
    const Row* r = rows;
    uint32_t n = count;
    while (index < n && !test(r[index])) ++index;
    return index;
  }
  // Moves record `index`'s centre on x, in the list and in its row.
  void SetX(uint32_t index, int16_t x) {
    g.ref<BoxRecord>(Record(index)).x = x;
    rows_[index].box.x = x;
  }

  Guest g;
  GuestAddr first = 0;
  uint32_t count = 0;
  const Row* rows = nullptr;

 private:
  const GuestVector& Words() const { return g.ref<GuestVector>(kBoxLists[List - 1]); }
  // The storage moved or the count changed: rows past the new count dropped, new records read.
  [[gnu::noinline]] void Rebuild(GuestAddr f, GuestAddr l) {
    first = f;
    last_ = l;
    count = (l - f) / kBoxListRecordBytes[List - 1];
    if (rows_.size() > count) rows_.resize(count);
    for (uint32_t i = uint32_t(rows_.size()); i < count; ++i) {
      const BoxRecord& r = g.ref<BoxRecord>(Record(i));
      GuestAddr owner = r.owner;
      rows_.push_back({&g.ref<GameObject>(owner).actor, owner, GeometryOf(r)});
    }
    rows = rows_.data();
  }
  GuestAddr last_ = 0;
  // One buffer per list, kept from pass to pass (main thread only; no pass runs inside another).
  static std::vector<Row>& Scratch() {
    static std::vector<Row> entries;
    return entries;
  }
  std::vector<Row>& rows_;
};

// The box part of record `index` of a list, in place (valid until the next call that may append).
inline const BoxRecord& BoxAt(Guest g, size_t list, uint32_t index) {
  return g.ref<BoxRecord>(BoxListRecord(g, list, index));
}
inline HitBoxRecord ReadHitBox(Guest g, size_t list, uint32_t index) {
  return g.ref<HitBoxRecord>(BoxListRecord(g, list, index));
}
// The owner tests a dealer's box passes before the geometry, in the list-1 passes: the receiver
// has a side, is not of the dealer's side (under the rule option `ruled`: its team is not the
// dealer's side, and it is not the dealer), and the dealer's mask still admits it.
inline bool DealerMayHit(bool ruled, GuestAddr d, const ActorRecord& ad, GuestAddr r,
                         const ActorRecord& ar) {
  if (ar.team == kNoSide) return false;
  if (ruled ? (ar.teamB == ad.team || d == r) : ad.team == ar.team) return false;
  return (ad.hitMask & rex::ppc::Slw(1u, ar.slotCopy)) != 0;
}

// The other owner becomes `owner`'s partner, unless it is of kind code 85 (the handle empties).
void SetPartner(Guest g, GuestAddr owner, GuestAddr other);
// A hit starts the dealer's linked timers: the fifth unless the box hits heavily, then those its
// flags name.
void StartContactTimers(Guest g, GuestAddr owner, const HitBoxRecord& box);
inline uint8_t Weight(uint8_t strength) {
  return uint8_t((strength >> 3) + 2);
}
// SpawnHitEffects with the point placed on the guest stack.
void SpawnAt(Guest g, int32_t code, const Point& p, GuestAddr first, GuestAddr second,
             GuestAddr record);

}  // namespace qf::collision_detail
