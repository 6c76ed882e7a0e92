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

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::xam {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The answer of every online service while the console has no connection.
inline constexpr uint32_t kNoConnection = 1229;

// The title id of the running image (0 when none is loaded).
uint32_t OwnTitleId();

// --- Sessions used to post statistics ------------------------------------------------------------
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
// results record (RankEstimates) of `size` bytes; the ranks follow the record.
struct RankEstimates {
  be<uint32_t> count;
  be<uint32_t> ranks;  // the first of `count` u32 ranks
};
static_assert(sizeof(RankEstimates) == 8);
uint32_t XUserEstimateRankForRating(Guest g, uint32_t count, GuestAddr requests, uint32_t size,
                                    GuestAddr results, GuestAddr overlapped);
// The storage server path of an item: 0, 87, 122 or 1627 (see the game's callers).
uint32_t XStorageBuildServerPath(Guest g, uint32_t user, uint32_t facility, GuestAddr facility_info,
                                 uint32_t info_size, GuestAddr item_name, GuestAddr out,
                                 GuestAddr capacity);

// --- Reads ---------------------------------------------------------------------------------------
// What a read asks for: one view and up to 64 of its columns.
inline constexpr uint32_t kMaxSpecColumns = 64;
struct StatsSpec {
  be<uint32_t> view;
  be<uint32_t> column_count;
  be<uint16_t> columns[kMaxSpecColumns];
};
static_assert(offsetof(StatsSpec, columns) == 8 && sizeof(StatsSpec) == 136);

// A typed value: a 32-bit integer (type 1) or a 64-bit one (type 2), in the same 8 bytes.
inline constexpr uint8_t kStatsValueLong = 1, kStatsValueLongLong = 2;
struct StatsData {
  uint8_t type;
  uint8_t pad[7];
  union {
    be<int32_t> long_value;
    be<int64_t> long_long_value;
  };
  int64_t Value() const {
    return type == kStatsValueLongLong ? long_long_value.get() : long_value.get();
  }
};
static_assert(offsetof(StatsData, long_value) == 8 && sizeof(StatsData) == 16);

// A results buffer: a count of views and the first; a view holds its rows, a row its columns, all
// of them inside the buffer.
struct StatsResults {
  be<uint32_t> view_count;
  be<uint32_t> views;  // the first StatsView
};
struct StatsView {
  be<uint32_t> view;
  be<uint32_t> total_rows;  // on the service
  be<uint32_t> row_count;   // in this buffer
  be<uint32_t> rows;        // the first StatsRow, 0 without rows
};
inline constexpr uint32_t kGamertagBytes = 16;
struct StatsRow {
  be<uint64_t> xuid;
  be<uint32_t> rank;
  uint8_t pad[4];
  be<int64_t> rating;
  char gamertag[kGamertagBytes];  // not terminated when all 16 bytes are used
  be<uint32_t> column_count;
  be<uint32_t> columns;  // the first StatsColumn, 0 without columns
};
struct StatsColumn {
  be<uint16_t> id;
  uint8_t pad[6];
  StatsData data;
};
static_assert(sizeof(StatsResults) == 8 && sizeof(StatsView) == 16);
static_assert(offsetof(StatsRow, rating) == 16 && offsetof(StatsRow, gamertag) == 24);
static_assert(offsetof(StatsRow, column_count) == 40 && sizeof(StatsRow) == 48);
static_assert(offsetof(StatsColumn, data) == 8 && sizeof(StatsColumn) == 24);

// What a statistics write hands over per view: its properties, each an id and a typed value.
struct StatsWriteView {
  be<uint32_t> view;
  be<uint32_t> property_count;
  be<uint32_t> properties;  // the first StatsProperty
};
struct StatsProperty {
  be<uint32_t> id;
  uint8_t pad[4];
  StatsData data;
};
static_assert(sizeof(StatsWriteView) == 12 && sizeof(StatsProperty) == 24);

// One friend as the friends enumerator hands it out. The records lie 196 bytes apart, so only at
// 4-byte alignment: the 64-bit id is kept as two words.
inline constexpr uint32_t kFriendRecordSize = 196;
struct FriendRecord {
  be<uint32_t> xuid_high;
  be<uint32_t> xuid_low;
  char gamertag[kGamertagBytes];
  be<uint32_t> state;  // the friend's state bits
  uint8_t rest[kFriendRecordSize - 28];
  uint64_t Xuid() const { return uint64_t(xuid_high.get()) << 32 | xuid_low.get(); }
  void SetXuid(uint64_t xuid) {
    xuid_high = uint32_t(xuid >> 32);
    xuid_low = uint32_t(xuid);
  }
};
static_assert(offsetof(FriendRecord, state) == 24 && sizeof(FriendRecord) == kFriendRecordSize);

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
