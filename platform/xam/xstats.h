// The console's online statistics services as the game calls them: sessions used to post
// statistics (create, join, start, write, end, delete), rank estimates, storage server paths, the
// leaderboard and friends enumerators read through XamEnumerate, and reads of statistics by user.
//
// In the program the console has no connection: every call answers 1229 (no connection) without
// starting anything, and logs once. Tests install a ScriptedStats instead: it answers each call as
// scripted, fills the caller's buffers (results with views, rows and columns whose pointers lie
// inside the buffer; friend records; ranks; paths), completes the operations through the completion
// engine (so a test holds and releases them) and records every call. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::xam {

using rex::Guest;
using rex::GuestAddr;

// The answer of every online service while the console has no connection.
inline constexpr uint32_t kNoConnection = 1229;

// The title id of the running image (0 when none is loaded).
uint32_t OwnTitleId();

// --- Sessions used to post statistics
// -------------------------------------------------------------
uint32_t XSessionCreate(Guest g, uint32_t flags, uint32_t user, uint32_t public_slots,
                        uint32_t private_slots, GuestAddr nonce, GuestAddr info,
                        GuestAddr overlapped, GuestAddr handle);
uint32_t XSessionJoinRemote(Guest g, uint32_t handle, uint32_t count, GuestAddr xuids,
                            GuestAddr private_flags, GuestAddr overlapped);
uint32_t XSessionStart(Guest g, uint32_t handle, uint32_t flags, GuestAddr overlapped);
// Writes `views` views ({u32 view id, u32 property count, u32 properties}) for one user.
uint32_t XSessionWriteStats(Guest g, uint32_t handle, uint64_t xuid, uint32_t views, GuestAddr view,
                            GuestAddr overlapped);
uint32_t XSessionEnd(Guest g, uint32_t handle, GuestAddr overlapped);
uint32_t XSessionDelete(Guest g, uint32_t handle, GuestAddr overlapped);
// Estimates the ranks of `count` requests ({u32 view id, s64 rating}, 12 bytes each) into the
// results record {u32 count, u32 ranks} of `size` bytes; the ranks follow the record.
uint32_t XUserEstimateRankForRating(Guest g, uint32_t count, GuestAddr requests, uint32_t size,
                                    GuestAddr results, GuestAddr overlapped);
// The storage server path of an item: 0, 87, 122 or 1627 (see the game's callers).
uint32_t XStorageBuildServerPath(Guest g, uint32_t user, uint32_t facility, GuestAddr facility_info,
                                 uint32_t info_size, GuestAddr item_name, GuestAddr out,
                                 GuestAddr capacity);

// --- Reads ---------------------------------------------------------------------------------------
// Results buffers: {u32 views, u32 first view}; a view {u32 id, u32 total rows, u32 rows, u32 first
// row}; a row of 48 bytes {u64 xuid, u32 rank, pad, s64 rating, 16-byte gamertag, u32 columns,
// u32 first column}; a column of 24 bytes {u16 id, pad, u8 type at +8, value at +16}.
inline constexpr uint32_t kResultsHeaderSize = 8, kResultsViewSize = 16;
inline constexpr uint32_t kResultsRowSize = 48, kResultsColumnSize = 24;
inline constexpr uint32_t kFriendRecordSize = 196;

// Enumerators: the size word gets the buffer size XamEnumerate needs, the handle word the handle.
uint32_t XUserCreateStatsEnumeratorByRank(Guest g, uint32_t title, uint32_t rank, uint32_t rows,
                                          uint32_t specs, GuestAddr spec, GuestAddr size,
                                          GuestAddr handle);
uint32_t XUserCreateStatsEnumeratorByXuid(Guest g, uint32_t title, uint64_t xuid, uint32_t rows,
                                          uint32_t specs, GuestAddr spec, GuestAddr size,
                                          GuestAddr handle);
uint32_t XFriendsCreateEnumerator(Guest g, uint32_t user, uint32_t first, uint32_t count,
                                  GuestAddr size, GuestAddr handle);
// The statistics of `count` users (u64 ids). Without a results buffer: 122 with the size needed.
uint32_t XUserReadStats(Guest g, uint32_t title, uint32_t count, GuestAddr xuids, uint32_t specs,
                        GuestAddr spec, GuestAddr size, GuestAddr results, GuestAddr overlapped);
// XamEnumerate on a handle of this layer; nullopt when the handle is not one of its enumerators.
std::optional<uint32_t> EnumerateStatsHandle(Guest g, uint32_t handle, GuestAddr buffer,
                                             uint32_t size, GuestAddr item_count,
                                             GuestAddr overlapped);

// --- The scripted service ------------------------------------------------------------------------
enum class StatsCall : uint8_t {
  kCreate,
  kJoin,
  kStart,
  kWrite,
  kEnd,
  kDelete,
  kEstimate,
  kPath,
  kEnumByRank,
  kEnumByXuid,
  kEnumFriends,
  kEnumerate,
  kReadStats,
};

struct StatsAnswer {
  uint32_t code = 997;          // the call's own answer; 997 starts the operation
  uint32_t extended_error = 0;  // the operation's result when it started
};

struct LeaderboardRow {
  uint64_t xuid = 0;
  uint32_t rank = 0;
  int64_t rating = 0;
  std::string gamertag;  // at most 16 bytes are kept
  std::vector<int32_t> columns;
};

struct FriendEntry {
  uint64_t xuid = 0;
  uint32_t state = 0;
};

struct RecordedStatsCall {
  StatsCall call;
  std::vector<uint64_t> args;  // the call's arguments in order
  // For writes: the properties of the first view as (id, type, value).
  std::vector<std::tuple<uint32_t, uint8_t, int64_t>> properties;
};

class ScriptedStats {
 public:
  ScriptedStats();
  ~ScriptedStats();
  ScriptedStats(const ScriptedStats&) = delete;
  ScriptedStats& operator=(const ScriptedStats&) = delete;

  // How each kind of call answers (default: started and succeeding).
  void Answer(StatsCall call, StatsAnswer answer);
  // The ranks that the estimates give, one per call in order; the last repeats.
  void SetEstimatedRanks(std::vector<uint32_t> ranks);
  // The rows a read returns and the view's total on the service.
  void SetRows(std::vector<LeaderboardRow> rows, uint32_t total_rows);
  void SetFriends(std::vector<FriendEntry> friends);
  // The path text a storage path request writes.
  void SetPath(std::u16string path);

  std::vector<RecordedStatsCall> calls() const;
  size_t Count(StatsCall call) const;

  struct Impl;

 private:
  friend struct Impl;
  mutable std::mutex lock_;
  std::map<StatsCall, StatsAnswer> answers_;
  std::vector<uint32_t> ranks_;
  size_t rank_calls_ = 0;
  std::vector<LeaderboardRow> rows_;
  uint32_t total_rows_ = 0;
  std::vector<FriendEntry> friends_;
  std::u16string path_ = u"path";
  std::vector<RecordedStatsCall> calls_;
};

}  // namespace qf::xam
