// Reading the online leaderboards: a page of one view (from a rank, or around the active user) as
// platform request kind 5, and the friends read (the active user and the confirmed friends,
// unranked rows removed and the rest ordered by rank) as kind 6. Both leave one results buffer,
// which the row accessors read for the screens. Also the players' rich presence. Main thread.
//
// The results buffer is the service's data: every count and pointer in it is checked against the
// buffer's size, and each pointer against its records' alignment, before it is used; what does not
// fit reads as absent.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The statistics spec of the reads (an xam::StatsSpec).
inline constexpr GuestAddr kLeaderboardSpec = 0x829AA730;
inline constexpr GuestAddr kLeaderboardResults = 0x829AACF0;       // u32, 0 when none
inline constexpr GuestAddr kLeaderboardResultsSize = 0x829AACF4;   // u32
inline constexpr GuestAddr kLeaderboardRankStart = 0x829AAE84;     // u32
inline constexpr GuestAddr kLeaderboardRowsReturned = 0x829AAE88;  // u32
inline constexpr GuestAddr kPageReadError = 0x829AAEA4;            // u32
inline constexpr GuestAddr kFriendsReadError = 0x829AAEA8;         // u32
inline constexpr GuestAddr kFriendsBuffer = 0x829AAEB0;            // u32, 0 when none
// The enumeration of the running read: the friends list, or the page of a page read (chosen: the
// page read keeps its enumeration here too; the two reads never run together).
inline constexpr GuestAddr kReadEnumeration = 0x829AAEB4;   // u32 handle, 0 when none
inline constexpr GuestAddr kFriendsCount = 0x829AAEB8;      // u32
inline constexpr GuestAddr kFriendsXuidCount = 0x829AAEBC;  // u32
inline constexpr GuestAddr kFriendsXuidList = 0x829A2258;   // u64[101]: the player, then friends
inline constexpr uint32_t kMaxFriends = 100;
inline constexpr GuestAddr kPresenceModeTable = 0x8200AD00;  // u32[13], game data
inline constexpr int32_t kPresenceModes = 13;
inline constexpr uint32_t kPresenceContext = 0x8001;
inline constexpr uint32_t kResultReadFailed = 10;

// A row as the screens take it (the caller's record).
struct LeaderboardRowRecord {
  stl::WString name;
  uint8_t pad[4];
  be<uint64_t> xuid;
  be<uint32_t> rank;
  uint8_t pad44[4];
  be<int64_t> rating;
  be<int32_t> column1;  // the first two columns of the read, 0 where the row has none
  be<int32_t> column2;
};
static_assert(offsetof(LeaderboardRowRecord, xuid) == 32);
static_assert(offsetof(LeaderboardRowRecord, rank) == 40);
static_assert(offsetof(LeaderboardRowRecord, rating) == 48);
static_assert(offsetof(LeaderboardRowRecord, column2) == 60 && sizeof(LeaderboardRowRecord) == 64);

uint32_t IsUserOnline(Guest g, int32_t user);

// Starters: 1 when the read started, 0 when refused (another platform request runs, the active
// user is not online, or the platform refused).
uint32_t StatsEnumerate(Guest g, uint32_t rank, uint32_t rows, uint64_t xuid);
uint32_t StatsEnumerateByRank(Guest g, uint32_t rank, uint32_t rows);
uint32_t StatsEnumerateForActiveUser(Guest g, uint32_t rows);
uint32_t StatsEnumerateForActiveUserThunk(Guest g, uint32_t rows);
uint32_t StartFriendsLeaderboardRead(Guest g);
uint32_t StartFriendsLeaderboardReadEntry(Guest g);
uint32_t ReadFriendsStats(Guest g);
uint32_t TidyLeaderboardResults(Guest g);

// Accessors: nothing while a read runs.
// Also called GetLeaderboardResultPointer.
uint32_t GetLeaderboardRowCount(Guest g, uint32_t view);
uint32_t GetLeaderboardTotalRows(Guest g, uint32_t view);
uint32_t ReadLeaderboardRow(Guest g, GuestAddr record, uint32_t row, uint32_t view);
// Also called ConvertUserNameThunk.
uint32_t ReadLeaderboardRowEntry(Guest g, GuestAddr record, uint32_t row, uint32_t view);

// Rich presence, mode 0..12 of the image's table: the active user gets the mode's value, users
// 0..3 otherwise 0. Also called StartStatsRequestAllUsers.
QF_ROUTINE(0x824356B8, uint32_t, SetPresenceForActiveUser, int32_t mode);
// The mode's value for one signed-in user 0..3. Also called StartStatsRequestForUser.
uint32_t SetPresenceForUser(Guest g, int32_t user, int32_t mode);

}  // namespace qf
