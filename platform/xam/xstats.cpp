/*
 * Serves the session, statistics, friends and storage path calls from an installed ScriptedStats
 * object, and answers kNoConnection while there is none. A call records its arguments and fetches
 * its scripted answer in one step. Any code but pending is returned as it is; on pending, an
 * asynchronous call hands CompleteAsync a callback that writes the results into guest memory.
 * Enumeration takes two calls: the first stores the request in an object behind a handle and
 * reports the buffer size, the second, EnumerateStatsHandle, fills the buffer from the script's
 * current data.
 */
#include "platform/xam/xstats.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/kernel/kernel_state.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/memory.h"

namespace qf::xam {

// The installed scripted service (nullptr while the console is offline) and its script under its
// lock.
struct ScriptedStats::Impl {
  static inline std::atomic<ScriptedStats*> current{nullptr};

  // Logs the call and looks up its answer under one lock, so a script change on another thread
  // falls wholly before or after it. A kind with no scripted answer gets a default StatsAnswer.
  static StatsAnswer Record(ScriptedStats& s, RecordedStatsCall call) {
    std::lock_guard lock(s.lock_);
    // Taken before the move below, so the lookup does not depend on a moved-from object.
    StatsCall kind = call.call;
    s.calls_.push_back(std::move(call));
    auto it = s.answers_.find(kind);
    return it == s.answers_.end() ? StatsAnswer{} : it->second;
  }
  static uint32_t NextRank(ScriptedStats& s) {
    std::lock_guard lock(s.lock_);
    if (s.ranks_.empty()) return 0;
    // The last rank repeats once the list is used up: with ranks {5, 9}, call indices 0, 1, 2 give
    // 5, 9, 9. The empty test above keeps size() - 1 from wrapping.
    size_t i = std::min(s.rank_calls_++, s.ranks_.size() - 1);
    return s.ranks_[i];
  }
  static std::vector<LeaderboardRow> Rows(ScriptedStats& s, uint32_t& total) {
    std::lock_guard lock(s.lock_);
    // Total and rows are read under the same lock, so they come from the same SetRows call.
    total = s.total_rows_;
    return s.rows_;
  }
  static std::vector<FriendEntry> Friends(ScriptedStats& s) {
    std::lock_guard lock(s.lock_);
    return s.friends_;
  }
  static std::u16string Path(ScriptedStats& s) {
    std::lock_guard lock(s.lock_);
    return s.path_;
  }
};

namespace {

// A statistics session or an enumerator of this layer.
class StatsObject : public xapi::XObject {};

// Holds what was asked for, not the rows: those are read from the script at enumeration time, so a
// SetRows made after the handle was created still shows. It keeps no position.
class RowsEnumerator : public xapi::XObject {
 public:
  RowsEnumerator(uint32_t view, std::vector<uint16_t> columns, uint32_t rows)
      : view(view), columns(std::move(columns)), rows(rows) {}
  const uint32_t view;
  const std::vector<uint16_t> columns;
  const uint32_t rows;
};

class FriendsEnumerator : public xapi::XObject {
 public:
  explicit FriendsEnumerator(uint32_t count) : count(count) {}
  const uint32_t count;
};

ScriptedStats* Current() {
  return ScriptedStats::Impl::current.load();
}

uint32_t Offline(const char* what) {
  REX_LOG_ONCE(rex::SystemLog(), info, "online statistics are offline ({})", what);
  return kNoConnection;
}

struct Spec {
  uint32_t view = 0;
  std::vector<uint16_t> columns;
};

Spec ReadSpec(Guest g, GuestAddr spec) {
  Spec s;
  if (!spec) return s;
  const StatsSpec& in = g.ref<StatsSpec>(spec);
  s.view = in.view;
  // The count comes from guest memory; the cap bounds the loop whatever the game wrote there. A
  // null spec has already returned view 0 with no columns.
  uint32_t n = std::min(in.column_count.get(), kMaxSpecColumns);
  for (uint32_t i = 0; i < n; ++i) s.columns.push_back(in.columns[i]);
  return s;
}

// Must match the layout in WriteResults: header, one view, all rows, then the column cells of all
// rows. 2 rows of 3 columns take 2 row records and 6 cells.
uint32_t ResultsSize(uint32_t rows, size_t columns) {
  return uint32_t(sizeof(StatsResults) + sizeof(StatsView) +
                  rows * (sizeof(StatsRow) + columns * sizeof(StatsColumn)));
}

// For the completion callbacks, which receive the memory base and not a Guest.
template <class T>
T& At(uint8_t* base, GuestAddr a) {
  return *reinterpret_cast<T*>(rex::HostPtr(base, a));
}

// Lays one view of `rows` out in the buffer at `buffer`.
void WriteResults(uint8_t* base, GuestAddr buffer, const Spec& spec,
                  const std::vector<LeaderboardRow>& rows, uint32_t total) {
  const GuestAddr view = buffer + sizeof(StatsResults);
  const GuestAddr first_row = view + sizeof(StatsView);
  const uint32_t n = uint32_t(rows.size());
  // Cells start behind the last row and `column` runs on across rows: with 3 columns, row 0 owns
  // cells 0 to 2 and row 1 starts at cell 3.
  GuestAddr column = first_row + n * sizeof(StatsRow);
  At<StatsResults>(base, buffer) = {1, view};
  // With no rows the row address is 0, so the view does not point past the data.
  At<StatsView>(base, view) = {spec.view, total, n, n ? first_row : 0};
  for (uint32_t i = 0; i < n; ++i) {
    const LeaderboardRow& r = rows[i];
    StatsRow& row = At<StatsRow>(base, first_row + i * sizeof(StatsRow));
    // Clearing first zeroes what is not set below, including the tail of a gamertag shorter than
    // its field.
    row = {};
    row.xuid = r.xuid;
    row.rank = r.rank;
    row.rating = r.rating;
    std::memcpy(row.gamertag, r.gamertag.data(),
                std::min<size_t>(r.gamertag.size(), kGamertagBytes));
    row.column_count = uint32_t(spec.columns.size());
    // Stored before the inner loop moves `column` on, so it is the address of this row's first
    // cell.
    row.columns = spec.columns.empty() ? 0 : column;
    for (size_t c = 0; c < spec.columns.size(); ++c, column += sizeof(StatsColumn)) {
      StatsColumn& out = At<StatsColumn>(base, column);
      out = {};
      out.id = spec.columns[c];
      out.data.type = kStatsValueLong;
      // A scripted row may have fewer values than the spec has columns; the missing ones read as
      // 0.
      out.data.long_value = c < r.columns.size() ? r.columns[c] : 0;
    }
  }
}

// A failed completion: the same code serves as status and extended error, with length 0 and
// nothing written.
Completion Ended(uint32_t extended_error) {
  return Completion{extended_error, extended_error, 0, nullptr};
}

}  // namespace

uint32_t OwnTitleId() {
  rex::system::KernelState* kernel = rex::system::kernel_state();
  return kernel ? kernel->title_id() : 0;
}

// --- Scripted service ----------------------------------------------------------------------------

ScriptedStats::ScriptedStats() {
  Impl::current.store(this);
}

ScriptedStats::~ScriptedStats() {
  Impl::current.store(nullptr);
}

// Replaces any earlier answer for this kind of call. Looking an answer up does not consume it, so
// it holds until the next change.
void ScriptedStats::Answer(StatsCall call, StatsAnswer answer) {
  std::lock_guard lock(lock_);
  answers_[call] = answer;
}

void ScriptedStats::SetEstimatedRanks(std::vector<uint32_t> ranks) {
  std::lock_guard lock(lock_);
  ranks_ = std::move(ranks);
}

// `total_rows` is reported as the view's total and need not equal the number of rows: a script can
// give 10 rows of a board of 5000.
void ScriptedStats::SetRows(std::vector<LeaderboardRow> rows, uint32_t total_rows) {
  std::lock_guard lock(lock_);
  rows_ = std::move(rows);
  total_rows_ = total_rows;
}

void ScriptedStats::SetFriends(std::vector<FriendEntry> friends) {
  std::lock_guard lock(lock_);
  friends_ = std::move(friends);
}

void ScriptedStats::SetPath(std::u16string path) {
  std::lock_guard lock(lock_);
  path_ = std::move(path);
}

std::vector<RecordedStatsCall> ScriptedStats::calls() const {
  std::lock_guard lock(lock_);
  return calls_;
}

// Counts refused calls too, because recording comes before the answer code is examined. Calls made
// while no service is installed are not recorded.
size_t ScriptedStats::Count(StatsCall call) const {
  std::lock_guard lock(lock_);
  return size_t(std::count_if(calls_.begin(), calls_.end(),
                              [call](const RecordedStatsCall& c) { return c.call == call; }));
}

namespace {

StatsAnswer Record(ScriptedStats& s, RecordedStatsCall call) {
  return ScriptedStats::Impl::Record(s, std::move(call));
}

// Starts (or refuses) an asynchronous call as scripted; `write` stores its results on success.
uint32_t Run(Guest g, StatsAnswer a, GuestAddr overlapped,
             std::function<void(uint8_t*)> write = nullptr, uint32_t length = 0) {
  // A code other than pending is the whole answer: the caller's overlapped record is not touched
  // and `write` is dropped.
  if (a.code != rex::kErrorIoPending) return a.code;
  if (!overlapped) return rex::kErrorInvalidParameter;
  // A scripted failure of a started call arrives through the record, without `write`, so the
  // result buffers keep their contents.
  if (a.extended_error) return CompleteAsync(g, overlapped, Ended(a.extended_error));
  return CompleteAsync(g, overlapped, Completion{rex::kErrorSuccess, 0, length, std::move(write)});
}

// The common path of the session calls that return no data. `what` only names the call in the
// offline log.
uint32_t SessionCall(Guest g, StatsCall kind, std::vector<uint64_t> args, GuestAddr overlapped,
                     const char* what) {
  ScriptedStats* s = Current();
  if (!s) return Offline(what);
  return Run(g, Record(*s, {kind, std::move(args), {}}), overlapped);
}

}  // namespace

uint32_t XSessionCreate(Guest g, uint32_t flags, uint32_t user, uint32_t public_slots,
                        uint32_t private_slots, GuestAddr nonce, GuestAddr info,
                        GuestAddr overlapped, GuestAddr handle) {
  ScriptedStats* s = Current();
  if (!s) return Offline("session create");
  StatsAnswer a = Record(*s, {StatsCall::kCreate, {flags, user, public_slots, private_slots}, {}});
  // Pending and immediate success both go on to produce a handle; any other code returns before
  // guest memory is written.
  if (a.code != rex::kErrorIoPending && a.code != rex::kErrorSuccess) return a.code;
  // The handle exists from the call on, also when the operation later fails.
  if (handle) g.set_u32(handle, xapi::AddObject(std::make_shared<StatsObject>()));
  if (nonce) rex::StoreU64(g.base, nonce, 0x5E55'0000'0000'0001ull);
  (void)info;
  return Run(g, a, overlapped);
}

uint32_t XSessionJoinRemote(Guest g, uint32_t handle, uint32_t count, GuestAddr xuids,
                            GuestAddr private_flags, GuestAddr overlapped) {
  // Only the first XUID is recorded, as the third argument; it is 0 when the count is 0 or the
  // array is null.
  uint64_t first = count && xuids ? rex::LoadU64(g.base, xuids) : 0;
  (void)private_flags;
  return SessionCall(g, StatsCall::kJoin, {handle, count, first}, overlapped, "session join");
}

uint32_t XSessionStart(Guest g, uint32_t handle, uint32_t flags, GuestAddr overlapped) {
  return SessionCall(g, StatsCall::kStart, {handle, flags}, overlapped, "session start");
}

uint32_t XSessionWriteStats(Guest g, uint32_t handle, uint64_t xuid, uint32_t views, GuestAddr view,
                            GuestAddr overlapped) {
  ScriptedStats* s = Current();
  if (!s) return Offline("statistics write");
  RecordedStatsCall call{StatsCall::kWrite, {handle, xuid, views}, {}};
  // Only the first view is recorded. Its id becomes a fourth argument after handle, XUID and view
  // count, so a call without a view has just three.
  if (views && view) {
    const StatsWriteView& v = g.ref<StatsWriteView>(view);
    call.args.push_back(v.view);
    uint32_t n = std::min(v.property_count.get(), kMaxSpecColumns);
    GuestAddr p = v.properties;
    // A null property list ends the loop at once, whatever count the view states.
    for (uint32_t i = 0; p && i < n; ++i, p += sizeof(StatsProperty)) {
      const StatsProperty& property = g.ref<StatsProperty>(p);
      call.properties.emplace_back(property.id, property.data.type, property.data.Value());
    }
  }
  return Run(g, Record(*s, std::move(call)), overlapped);
}

uint32_t XSessionEnd(Guest g, uint32_t handle, GuestAddr overlapped) {
  return SessionCall(g, StatsCall::kEnd, {handle}, overlapped, "session end");
}

uint32_t XSessionDelete(Guest g, uint32_t handle, GuestAddr overlapped) {
  return SessionCall(g, StatsCall::kDelete, {handle}, overlapped, "session delete");
}

uint32_t XUserEstimateRankForRating(Guest g, uint32_t count, GuestAddr requests, uint32_t size,
                                    GuestAddr results, GuestAddr overlapped) {
  ScriptedStats* s = Current();
  if (!s) return Offline("rank estimate");
  uint64_t view = requests ? g.u32(requests) : 0;
  // A request is read as a 32-bit view id followed directly by the 64-bit rating at offset 4. Only
  // the first request is read.
  uint64_t rating = requests ? rex::LoadU64(g.base, requests + 4) : 0;
  StatsAnswer a = Record(*s, {StatsCall::kEstimate, {count, view, rating, size}, {}});
  // Refused before NextRank runs, so a call with too small a buffer is recorded but uses up no
  // scripted rank. A scripted failure skips this test, as it writes nothing.
  if (a.code == rex::kErrorIoPending && !a.extended_error && (!results || size < 12)) {
    return rex::kErrorInsufficientBuffer;
  }
  // Taken now and not in the callback, so ranks are given out in call order, whatever the order of
  // the completions.
  uint32_t rank =
      a.code == rex::kErrorIoPending && !a.extended_error ? ScriptedStats::Impl::NextRank(*s) : 0;
  return Run(g, a, overlapped, [results, rank](uint8_t* base) {
    const GuestAddr ranks = results + uint32_t(sizeof(RankEstimates));
    At<RankEstimates>(base, results) = {1, ranks};
    rex::StoreU32(base, ranks, rank);
  });
}

uint32_t XStorageBuildServerPath(Guest g, uint32_t user, uint32_t facility, GuestAddr facility_info,
                                 uint32_t info_size, GuestAddr item_name, GuestAddr out,
                                 GuestAddr capacity) {
  ScriptedStats* s = Current();
  if (!s) return Offline("storage path");
  // The facility info counts only when it is exactly 4 bytes long; otherwise 0 is recorded.
  uint64_t value = facility_info && info_size == 4 ? g.u32(facility_info) : 0;
  StatsAnswer a = Record(*s, {StatsCall::kPath, {user, facility, value, item_name}, {}});
  // This call has no overlapped record: a scripted pending means go ahead, and the path is written
  // before returning success.
  if (a.code != rex::kErrorIoPending) return a.code;
  if (!out || !capacity) return rex::kErrorInvalidParameter;
  std::u16string path = ScriptedStats::Impl::Path(*s);
  // Capacity is in UTF-16 units with the terminator: a 10-unit path needs 11, and a capacity of 10
  // is refused with nothing written. On success the 11 is stored back.
  if (path.size() + 1 > g.u32(capacity)) return rex::kErrorInsufficientBuffer;
  for (size_t i = 0; i < path.size(); ++i) g.set_u16(out + 2 * uint32_t(i), path[i]);
  g.set_u16(out + 2 * uint32_t(path.size()), 0);
  g.set_u32(capacity, uint32_t(path.size() + 1));
  return rex::kErrorSuccess;
}

// --- Reads -------------------------------------------------------------------------------------

namespace {

// Creates the enumerator at once, so a scripted pending turns into success here. The number of
// specs is among the recorded arguments, but one spec is read.
uint32_t CreateRows(Guest g, StatsCall kind, std::vector<uint64_t> args, uint32_t rows,
                    GuestAddr spec, GuestAddr size, GuestAddr handle) {
  ScriptedStats* s = Current();
  if (!s) return Offline("statistics enumerator");
  StatsAnswer a = Record(*s, {kind, std::move(args), {}});
  if (a.code != rex::kErrorIoPending) return a.code;
  if (!size || !handle) return rex::kErrorInvalidParameter;
  Spec sp = ReadSpec(g, spec);
  // Sized for the full row limit, so a buffer of this size also fits an enumeration that finds
  // fewer rows.
  g.set_u32(size, ResultsSize(rows, sp.columns.size()));
  g.set_u32(handle, xapi::AddObject(std::make_shared<RowsEnumerator>(sp.view, sp.columns, rows)));
  return rex::kErrorSuccess;
}

}  // namespace

uint32_t XUserCreateStatsEnumeratorByRank(Guest g, uint32_t title, uint32_t rank, uint32_t rows,
                                          uint32_t specs, GuestAddr spec, GuestAddr size,
                                          GuestAddr handle) {
  return CreateRows(g, StatsCall::kEnumByRank, {title, rank, rows, specs}, rows, spec, size,
                    handle);
}

uint32_t XUserCreateStatsEnumeratorByXuid(Guest g, uint32_t title, uint64_t xuid, uint32_t rows,
                                          uint32_t specs, GuestAddr spec, GuestAddr size,
                                          GuestAddr handle) {
  return CreateRows(g, StatsCall::kEnumByXuid, {title, xuid, rows, specs}, rows, spec, size,
                    handle);
}

uint32_t XFriendsCreateEnumerator(Guest g, uint32_t user, uint32_t first, uint32_t count,
                                  GuestAddr size, GuestAddr handle) {
  ScriptedStats* s = Current();
  if (!s) return Offline("friends enumerator");
  StatsAnswer a = Record(*s, {StatsCall::kEnumFriends, {user, first, count}, {}});
  if (a.code != rex::kErrorIoPending) return a.code;
  if (!size || !handle) return rex::kErrorInvalidParameter;
  g.set_u32(size, count * kFriendRecordSize);
  g.set_u32(handle, xapi::AddObject(std::make_shared<FriendsEnumerator>(count)));
  return rex::kErrorSuccess;
}

uint32_t XUserReadStats(Guest g, uint32_t title, uint32_t count, GuestAddr xuids, uint32_t specs,
                        GuestAddr spec, GuestAddr size, GuestAddr results, GuestAddr overlapped) {
  ScriptedStats* s = Current();
  if (!s) return Offline("statistics read");
  std::vector<uint64_t> args{title, count, specs, results};
  std::vector<uint64_t> ids;
  // A null array gives no ids, and so a result without rows.
  for (uint32_t i = 0; xuids && i < count; ++i) ids.push_back(rex::LoadU64(g.base, xuids + 8 * i));
  // The ids follow the four fixed arguments, so the first one is argument 4.
  args.insert(args.end(), ids.begin(), ids.end());
  StatsAnswer a = Record(*s, {StatsCall::kReadStats, std::move(args), {}});
  if (a.code != rex::kErrorIoPending) return a.code;
  if (!size) return rex::kErrorInvalidParameter;
  uint32_t total = 0;
  std::vector<LeaderboardRow> rows;
  // Rows come out in script order, not request order, and an id without a row adds nothing: ids
  // {7, 3} against rows 3 and 5 give row 3 alone.
  for (const LeaderboardRow& r : ScriptedStats::Impl::Rows(*s, total)) {
    if (std::find(ids.begin(), ids.end(), r.xuid) != ids.end()) rows.push_back(r);
  }
  Spec sp = ReadSpec(g, spec);
  uint32_t needed = ResultsSize(uint32_t(rows.size()), sp.columns.size());
  // Doubles as the size query: a null or short buffer gets the needed size stored and the call
  // refused, so the game can call again. This precedes any scripted extended error, which Run
  // delivers.
  if (!results || g.u32(size) < needed) {
    g.set_u32(size, needed);
    return rex::kErrorInsufficientBuffer;
  }
  // Captures copies by value, since the callback may run after this function has returned.
  return Run(g, a, overlapped, [results, sp, rows, total](uint8_t* base) {
    WriteResults(base, results, sp, rows, total);
  });
}

std::optional<uint32_t> EnumerateStatsHandle(Guest g, uint32_t handle, GuestAddr buffer,
                                             uint32_t size, GuestAddr item_count,
                                             GuestAddr overlapped) {
  auto rows = xapi::LookupObjectAs<RowsEnumerator>(handle);
  auto friends = xapi::LookupObjectAs<FriendsEnumerator>(handle);
  // An empty optional tells the caller that the handle is neither kind of enumerator here; such a
  // call is not recorded. The test comes before the offline answer, so foreign handles pass
  // through then too.
  if (!rows && !friends) return std::nullopt;
  (void)item_count;
  ScriptedStats* s = Current();
  if (!s) return Offline("enumeration");
  StatsAnswer a = Record(*s, {StatsCall::kEnumerate, {handle, size}, {}});
  // Scripted refusals and failures are settled before the buffer tests, since they write no
  // results.
  if (a.code != rex::kErrorIoPending || a.extended_error) return Run(g, a, overlapped);
  if (!buffer) return rex::kErrorInvalidParameter;
  if (rows) {
    uint32_t total = 0;
    std::vector<LeaderboardRow> all = ScriptedStats::Impl::Rows(*s, total);
    if (all.size() > rows->rows) all.resize(rows->rows);
    Spec sp{rows->view, rows->columns};
    // Measured on the rows actually returned: with a limit of 10 and 3 scripted rows, room for 3
    // is enough.
    if (size < ResultsSize(uint32_t(all.size()), sp.columns.size()))
      return rex::kErrorInsufficientBuffer;
    // Passed to Run as the completion's length, so the game learns the row count from its record.
    uint32_t n = uint32_t(all.size());
    return Run(
        g, a, overlapped,
        [buffer, sp, all, total](uint8_t* base) { WriteResults(base, buffer, sp, all, total); }, n);
  }
  std::vector<FriendEntry> list = ScriptedStats::Impl::Friends(*s);
  // A short buffer shortens the friends list where it would refuse rows: 5 friends, a limit of 10
  // and room for 3 records give 3. The division drops a partial record, and 0 friends still
  // completes with success.
  uint32_t n =
      std::min<uint32_t>({uint32_t(list.size()), friends->count, size / kFriendRecordSize});
  list.resize(n);
  return Run(
      g, a, overlapped,
      [buffer, list](uint8_t* base) {
        for (size_t i = 0; i < list.size(); ++i) {
          FriendRecord& r = At<FriendRecord>(base, buffer + uint32_t(i) * kFriendRecordSize);
          // Clears the record so that fields other than the XUID and state do not keep old buffer
          // contents.
          r = {};
          r.SetXuid(list[i].xuid);
          r.state = list[i].state;
        }
      },
      n);
}

}  // namespace qf::xam
