// The award queue: game events queue awards {kind, id} for the signed-in user of the active pad,
// and once per frame the step sends at most one request to the platform, waits for it over the
// following frames, shows a system message box when it failed and goes on with the next award.
// Kind 0 are the achievements (ids 0..11), kind 1 the avatar awards and kind 2 the gamer pictures
// (ids 0..1); each kind's award numbers are a table of the image. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kAwardRequestKind1 = 0x82991B98;  // {user, award number}
inline constexpr GuestAddr kAwardRequestKind0 = 0x82991BA8;  // {user, award number}
inline constexpr GuestAddr kAwardOverlapped = 0x82991C08;    // xam::XOverlapped
inline constexpr GuestAddr kAwardKindInFlight = 0x82991C24;
inline constexpr GuestAddr kAwardInFlight = 0x82991C28;  // u8
inline constexpr GuestAddr kAwardKind0Started = 0x82991C2C;
inline constexpr GuestAddr kAwardKind1Started = 0x82991C30;
// The pending list {sentinel, count}: a circular list of AwardNodes.
inline constexpr GuestAddr kAwardPendingList = 0x82991C34;
// Image tables: award numbers per kind (one word per id), and the failure box's texts.
inline constexpr GuestAddr kAwardNumbersKind0 = 0x82009298;
inline constexpr GuestAddr kAwardNumbersKind1 = 0x820092C8;
inline constexpr GuestAddr kAwardNumbersKind2 = 0x820092D0;
// Per text, one address per language index: +0 title, +24 button, +48 kind-0 and +72 kind-1
// message.
inline constexpr GuestAddr kAwardMessageTexts = 0x82911D88;

inline constexpr uint32_t kAwardKindAchievement = 0;
inline constexpr uint32_t kAwardKindAvatar = 1;
inline constexpr uint32_t kAwardKindGamerPicture = 2;
inline constexpr uint32_t kAwardIdsKind0 = 12;
inline constexpr uint32_t kAwardIdsKind1And2 = 2;
inline constexpr uint32_t kAwardListMaxCount = 0x1FFFFFFE;

struct AwardPair {
  be<uint32_t> kind;
  be<uint32_t> id;
};
static_assert(sizeof(AwardPair) == 8);

// 16 bytes from operator new.
struct AwardNode {
  be<uint32_t> next;
  be<uint32_t> prev;
  AwardPair pair;
};
static_assert(offsetof(AwardNode, pair) == 8);
static_assert(sizeof(AwardNode) == 16);

// Start-up: nothing in flight, the pending list emptied, the request record cleared.
QF_ROUTINE(0x82429FB0, void, AwardQueueInit);
// Empties the pending list; a request in flight is left to finish.
QF_ROUTINE(0x8242A030, void, AwardQueueClear);
// Queue {kind, id} for the active pad's user when that user is signed in: 1, else 0 (nothing
// queued).
QF_ROUTINE(0x8242A1E0, uint32_t, QueueAwardKind0, uint32_t id);
QF_ROUTINE(0x8242A268, uint32_t, QueueAwardKind1, uint32_t id);
QF_ROUTINE(0x8242A2F0, uint32_t, QueueAwardKind2, uint32_t id);
// Appends the pair at `pair` unless the same pair is pending already.
QF_ROUTINE(0x8242A190, void, AwardQueueAdd, GuestAddr pair);
// Links a new node holding the pair at `pair` before `sentinel`. Without memory (or past the
// list's bound) the pair is dropped with one log line.
QF_ROUTINE(0x8242A0E8, void, AwardListPushBack, GuestAddr list, GuestAddr sentinel, GuestAddr pair);
QF_ROUTINE(0x8242A088, void, AwardListPopFront, GuestAddr list);
// Once per frame.
QF_ROUTINE(0x8242A378, void, AwardQueueStep);
// Empty, as the game's.
QF_ROUTINE(0x8242A1DC, void, AwardEmptyFunction);

}  // namespace qf
