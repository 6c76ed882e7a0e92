// Access to the lockstep records that the exchange handlers share with the main thread: ring cells
// published frame field last (release) and read frame field first (acquire), answer-mask bits set
// with an atomic OR, member frames raised with a compare-and-swap.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include "core/lockstep/lockstep.h"
#include "core/session/member_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/sync.h"

namespace qf::lockstep {

// The four answer masks of the handshake rounds.
inline constexpr GuestAddr kAnswerMasks[] = {kGreetedMask, kProfiledMask, kAckBMask, kAckAMask};

inline void SetAnswerMasks(Guest g, uint16_t value) {
  for (GuestAddr mask : kAnswerMasks) g.set_u16(mask, value);
}

// The session's member count, taken as at most the table's size.
inline uint32_t MemberCount(Guest g) {
  return std::min(GetSessionMemberCount(g), kMembers);
}

inline bool IsLocal(Guest g, uint32_t member) {
  return IsUserBitSetInLocalMask(g, member) != 0;
}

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

// A packet due at `target` is not ready: once the frames of the sent delay have passed without one,
// the last packet's frame is sent again. True (with `target` moved) when it is.
inline bool ResendLastWhenStale(Guest g, uint32_t& target) {
  uint32_t last = g.u32(kLastSentFrame);
  if (last == kEmptyRingFrame) return false;
  int32_t left = int32_t(g.u32(kSentDelayFrames)) - 1;
  g.set_u32(kSentDelayFrames, uint32_t(left));
  if (left >= 0) return false;
  target = last;
  return true;
}

inline GuestAddr MemberWord(GuestAddr table, uint32_t member) {
  return table + 4 * member;
}

// The membership countdown stopped: count, total and floor 0 (its callback table is kept).
void ClearMembershipCountdown(Guest g);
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
