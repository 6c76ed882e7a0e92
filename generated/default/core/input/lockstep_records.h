// Access to the lockstep records that the exchange handlers share with the main thread: ring cells
// published frame field last (release) and read frame field first (acquire), answer-mask bits set
// with an atomic OR, member frames raised with a compare-and-swap.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "core/input/lockstep.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/sync.h"

namespace qf::lockstep {

inline void SetMaskBit(Guest g, GuestAddr mask, uint32_t bit) {
  if (bit >= 16) return;
  std::atomic_ref<uint16_t> word(*reinterpret_cast<uint16_t*>(g.host(mask)));
  // Guest memory is big-endian: OR the swapped bit.
  word.fetch_or(rex::ByteSwap(uint16_t(1u << bit)), std::memory_order_acq_rel);
}

inline bool MaskHas(Guest g, GuestAddr mask, uint32_t bit) {
  return bit < 16 && (g.u16(mask) >> bit & 1);
}

inline void StoreRingCell(Guest g, uint32_t frame, uint32_t member, uint32_t word) {
  GuestAddr cell = RingCell(frame, member);
  g.set_u32(cell, word);
  rex::ppc::StoreReleaseU32(g.base, cell + 4, frame);
}

inline bool RingCellHolds(Guest g, uint32_t frame, uint32_t member) {
  return rex::ppc::LoadAcquireU32(g.base, RingCell(frame, member) + 4) == frame;
}

inline uint32_t RingWord(Guest g, uint32_t frame, uint32_t member) {
  return g.u32(RingCell(frame, member));
}

// Raises a member's u32 to `value` when it is smaller (signed or unsigned comparison).
template <bool Signed>
inline void RaiseMemberWord(Guest g, GuestAddr word, uint32_t value) {
  std::atomic_ref<uint32_t> w(*reinterpret_cast<uint32_t*>(g.host(word)));
  uint32_t seen = w.load(std::memory_order_acquire);
  for (;;) {
    uint32_t now = rex::ByteSwap(seen);
    bool smaller = Signed ? int32_t(now) < int32_t(value) : now < value;
    if (!smaller) return;
    if (w.compare_exchange_weak(seen, rex::ByteSwap(value), std::memory_order_acq_rel)) return;
  }
}

inline GuestAddr MemberWord(GuestAddr table, uint32_t member) {
  return table + 4 * member;
}

// The member tables back to a match's start: countdowns full, no notice sent, no frame received,
// no wait running, nobody gone.
void ResetMemberTables(Guest g);
// Frames 0 .. 2D-1 of every member hold its current word (neutral at a start), so the first
// frames play at once; the local frame moves past them.
void PrefillRing(Guest g);
// A member seen gone: its frame counter is frozen at the first sighting, and a later sighting with
// another counter means the consoles disagree about what it played. Takes the sync mutex.
void MarkMemberLeft(Guest g, uint32_t member);

}  // namespace qf::lockstep
