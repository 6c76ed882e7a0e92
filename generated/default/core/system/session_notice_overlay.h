// The session notice: one line ("<prefix><player><suffix>") on a panel when a player joins or
// leaves an online session. The session listeners queue notices in a ring of 1200 records; the
// overlay shows them one at a time, each for 180 frames, faster while several are waiting.
//
// Thread-safety: the listeners write the ring and its write index on whichever thread pumps the
// network session library, without a lock, while the main thread's overlay reads them; each field
// is one aligned store, and a notice's frame count is written last, so a notice is never shown
// before its name and kind are in place.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/sync.h"

namespace qf {
using rex::AddrOf;

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct SessionNotice {
  be<uint16_t> name[16];   // +0 UTF-16, zero-terminated
  be<uint64_t> xuid;       // +32
  be<int32_t> framesLeft;  // +40 0 or less: free or finished
  uint8_t joined;          // +44 1 join notice, 0 leave notice
  uint8_t leftSince;       // +45 the player left after it was queued: dropped
  uint8_t unused[2];       // +46
};
static_assert(offsetof(SessionNotice, xuid) == 32);
static_assert(offsetof(SessionNotice, framesLeft) == 40);
static_assert(offsetof(SessionNotice, joined) == 44);
static_assert(offsetof(SessionNotice, leftSince) == 45);
static_assert(sizeof(SessionNotice) == 48);

inline constexpr GuestAddr kSessionNoticeQueue = 0x82992610;
inline constexpr uint32_t kSessionNoticeCount = 1200;
static_assert(kSessionNoticeQueue + kSessionNoticeCount * sizeof(SessionNotice) == 0x829A0710);
inline constexpr GuestAddr kSessionNoticeText = 0x829A1904;   // TextObject pointer, 0 without one
inline constexpr GuestAddr kSessionNoticePanel = 0x829A1908;  // QuadSpriteB pointer, 0 without one
inline constexpr GuestAddr kSessionNoticeReadIndex = 0x829A1964;   // s32, 0 to 1199
inline constexpr GuestAddr kSessionNoticeWriteIndex = 0x829A1968;  // s32, 0 to 1199

inline constexpr int32_t kSessionNoticeFrames = 180;
// A name longer than this leaves the notice's name empty.
inline constexpr uint32_t kSessionNoticeNameMax = 15;

// Game image: per-language tables (6 entries) of wide texts around the player's name, and the
// text's y (its x is the system overlay's; the panel's extra width is the wide fixed pitch).
inline constexpr GuestAddr kSessionNoticeJoinPrefixes = 0x82911DEC;
inline constexpr GuestAddr kSessionNoticeJoinSuffixes = 0x82911E04;
inline constexpr GuestAddr kSessionNoticeLeavePrefixes = 0x82911E1C;
inline constexpr GuestAddr kSessionNoticeLeaveSuffixes = 0x82911E34;
inline constexpr GuestAddr kSessionNoticeY = 0x8200ACC4;

// The ring as the overlay and the listeners see it.
class SessionNoticeRing {
 public:
  explicit SessionNoticeRing(Guest g) : g_(g) {}
  SessionNotice& at(int32_t index) const { return g_.ref<SessionNotice>(address(index)); }
  int32_t read_index() const { return g_.s32(kSessionNoticeReadIndex); }
  void set_read_index(int32_t i) const { g_.set_u32(kSessionNoticeReadIndex, uint32_t(i)); }
  // The write index and a notice's frame count are what a listener publishes to the overlay.
  int32_t write_index() const {
    return int32_t(rex::ppc::LoadAcquireU32(g_.base, kSessionNoticeWriteIndex));
  }
  void set_write_index(int32_t i) const {
    rex::ppc::StoreReleaseU32(g_.base, kSessionNoticeWriteIndex, uint32_t(i));
  }
  int32_t frames_left(int32_t i) const {
    return int32_t(
        rex::ppc::LoadAcquireU32(g_.base, AddrOf(address(i), &SessionNotice::framesLeft)));
  }
  void publish(int32_t i, int32_t frames) const {
    rex::ppc::StoreReleaseU32(g_.base, AddrOf(address(i), &SessionNotice::framesLeft),
                              uint32_t(frames));
  }
  static GuestAddr address(int32_t i) {
    return kSessionNoticeQueue + uint32_t(i) * sizeof(SessionNotice);
  }
  static int32_t Next(int32_t i) { return i + 1 == int32_t(kSessionNoticeCount) ? 0 : i + 1; }

 private:
  Guest g_;
};

// Every record cleared and both indices 0 (the session layer's start-up and every start).
void ResetSessionNoticeQueue(Guest g);
// Queues a notice at the write index and moves the index on: the name is the zero-terminated
// UTF-16 text at `name` when it has at most 15 characters (a longer text, or none, leaves it
// empty), shown for 180 frames.
void PostSessionNotice(Guest g, GuestAddr name, uint64_t xuid, bool joined);
// Drops every queued notice about `xuid` (the player left): the overlay skips them.
void MarkSessionNoticesLeft(Guest g, uint64_t xuid);

// Start-up: the overlay's text object and panel, in the overlay layer. Also called
// CreateSessionStatusOverlay.
void CreateSessionNoticeOverlay(Guest g);
// Once a frame after the scene update: shows the notice at the read index and runs its timer.
// Also called DrawSessionStatusOverlay.
void UpdateSessionNoticeOverlay(Guest g);

}  // namespace qf
