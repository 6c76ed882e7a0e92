// Posting a player's results to the online leaderboards: the starter copies a list of entries and
// makes it the running platform request (kind 4); the request machine then opens a session used
// only for statistics, writes each entry's statistics (and, for entries with a rank limit, two more
// values when the estimated rank is within it), closes the session and arms a cool-down. Also the
// storage server paths of leaderboard clips and title storage. Main thread, inside the platform
// step; the platform completes the calls through the shared completion record.
#pragma once

#include <cstdint>

#include "core/system/platform_request.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One element of the list of results to post.
struct SessionRequestEntry {
  be<uint32_t> viewIndex;  // into the leaderboard view table, 0..45
  be<uint32_t> rankLimit;  // 0: all values at once, no estimate
  be<int64_t> rating;
  be<int32_t> value1;
  be<int32_t> value2;
};
static_assert(offsetof(SessionRequestEntry, rating) == 8);
static_assert(sizeof(SessionRequestEntry) == 24);

inline constexpr GuestAddr kSessionRequestArg1 = 0x829AAE60;   // u32, kept only
inline constexpr GuestAddr kSessionRequestArg2 = 0x829AAE64;   // u32, kept only
inline constexpr GuestAddr kStatsSessionHandle = 0x82911EA0;   // u32, -1 none
inline constexpr GuestAddr kStatsSessionStarted = 0x829AAE69;  // u8
inline constexpr GuestAddr kStatsSessionNonce = 0x829AAE70;    // u64
inline constexpr GuestAddr kStatsSessionInfo = 0x829A258C;     // 60 bytes, the platform's
inline constexpr uint32_t kStatsSessionInfoSize = 60;
inline constexpr GuestAddr kStatsJoinXuid = 0x829AAE78;         // u64
inline constexpr GuestAddr kStatsJoinPrivateFlag = 0x829AAE6C;  // u32
inline constexpr GuestAddr kStatsProperties = 0x829A25E0;       // 3 session properties
inline constexpr GuestAddr kStatsView = 0x829A2670;    // {u32 view id, u32 count, u32 properties}
inline constexpr GuestAddr kRankRequest = 0x829A25C8;  // {u32 view id, s64 rating at +4}
// The rank results record {u32 count, u32 ranks} allocated at start-up (0 when none).
inline constexpr GuestAddr kRankResultPointer = 0x829AACEC;
inline constexpr uint32_t kRankResultSize = 16;
inline constexpr GuestAddr kSessionRequestCursor = 0x829AAEAC;  // u32
inline constexpr GuestAddr kSessionRequestError = 0x829AAEA0;   // u32
// The leaderboard view ids (game data), indexed by an entry's view index.
inline constexpr GuestAddr kLeaderboardViewTable = 0x8200B0D0;
inline constexpr uint32_t kLeaderboardViews = 46;

// Storage server paths: 260 UTF-16 characters each.
inline constexpr GuestAddr kClipPathBuffer = 0x829A2688;
inline constexpr GuestAddr kTitlePathBuffer = 0x829A2890;
inline constexpr GuestAddr kUserTitlePathBuffer = 0x829A2A98;
inline constexpr uint32_t kStoragePathCharacters = 260;
inline constexpr GuestAddr kStoragePathKind = 0x829AAE5C;  // u32
// The argument of the last path built; for a clip the view index, which the leaderboard reads
// also take as their selection.
inline constexpr GuestAddr kStoragePathArg = 0x829AAE80;   // u32
inline constexpr GuestAddr kStorageItemName = 0x8200963C;  // UTF-16 text, game data

inline constexpr int32_t kCooldownFrames = 1200;
inline constexpr uint32_t kResultFailed = 8, kResultNoConnection = 9;

// Makes `list` (a vector of SessionRequestEntry) the running platform request; 0 when another
// request runs or the list is empty.
uint32_t StartSessionRequest(Guest g, uint32_t first, uint32_t second, GuestAddr list);
uint32_t StartSessionRequestWithList(Guest g, GuestAddr list);

// Kind 0 a leaderboard clip (`arg` the view index), 1 title storage, 2 the user's title storage;
// 1 on success (any other kind succeeds without a call), 0 on failure.
uint32_t BuildStorageServerPath(Guest g, int32_t kind, uint32_t arg);
// Also called SessionXMsgCallThunk.
uint32_t BuildStorageServerPathThunk(Guest g, int32_t kind, uint32_t arg);

// The platform calls of the machine; each answers the call's code.
uint32_t CreateSessionHandle(Guest g);
uint32_t JoinActiveUserToStatsSession(Guest g);
uint32_t WriteEntryAllStats(Guest g, GuestAddr entry);
uint32_t WriteEntryRating(Guest g, GuestAddr entry);
uint32_t WriteEntryExtraStats(Guest g, GuestAddr entry);

}  // namespace qf
