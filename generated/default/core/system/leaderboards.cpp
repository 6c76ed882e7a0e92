#include "quillfang_pch.h"

#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/text/string_routines.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xcontent.h"
#include "platform/xam/xstats.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kThisTitle = 0;
constexpr uint32_t kSpecColumns = 3;
constexpr uint16_t kSpecColumnIds[kSpecColumns] = {1, 2, 0xFFFA};
constexpr uint32_t kFriendNotConfirmed = 0x80000000u | 0x40000000u;
using xam::StatsColumn;
using xam::StatsResults;
using xam::StatsRow;
using xam::StatsView;

// The results buffer, read only where its size allows, and only where its records lie on their
// alignment (they are read through their views).
class Results {
 public:
  explicit Results(Guest g)
      : g_(g), base_(g.u32(kLeaderboardResults)), size_(g.u32(kLeaderboardResultsSize)) {}

  // `count` records of type T from `a` in the buffer.
  template <class T>
  bool Holds(GuestAddr a, uint64_t count) const {
    return base_ && a >= base_ && a % alignof(T) == 0 &&
           uint64_t(a - base_) + count * sizeof(T) <= size_;
  }
  uint32_t Views() const {
    if (!Holds<StatsResults>(base_, 1)) return 0;
    const StatsResults& results = g_.ref<StatsResults>(base_);
    int32_t n = int32_t(results.view_count.get());
    if (n <= 0) return 0;
    return Holds<StatsView>(results.views, uint64_t(n)) ? uint32_t(n) : 0;
  }
  // View `v`, or 0 when there is none.
  GuestAddr View(uint32_t v) const {
    return v < Views() ? g_.ref<StatsResults>(base_).views + uint32_t(sizeof(StatsView)) * v : 0;
  }
  // The rows of a view that lie in the buffer (0 when its rows do not all fit).
  uint32_t Rows(GuestAddr view) const {
    const StatsView& v = g_.ref<StatsView>(view);
    uint32_t n = v.row_count;
    return Holds<StatsRow>(v.rows, n) ? n : 0;
  }
  // Column `c` of a row; 0 when the row has no such column.
  int32_t Column(GuestAddr row, uint32_t c) const {
    const StatsRow& r = g_.ref<StatsRow>(row);
    GuestAddr column = r.columns + uint32_t(sizeof(StatsColumn)) * c;
    if (c >= r.column_count || !Holds<StatsColumn>(column, 1)) return 0;
    return g_.ref<StatsColumn>(column).data.long_value;
  }

 private:
  Guest g_;
  GuestAddr base_;
  uint32_t size_;
};

void FreeBuffer(Guest g, GuestAddr word) {
  if (GuestAddr block = g.u32(word)) crt::OperatorDeleteArray(g, block);
  g.set_u32(word, 0);
}

void FreeResults(Guest g) {
  FreeBuffer(g, kLeaderboardResults);
}

void CloseEnumeration(Guest g) {
  if (uint32_t handle = g.u32(kReadEnumeration)) xapi::CloseHandle(g, handle);
  g.set_u32(kReadEnumeration, 0);
}

// A buffer of `size` bytes whose first word is 0; 0 when the heap has none.
GuestAddr NewResults(Guest g, uint32_t size) {
  GuestAddr block = crt::OperatorNewArray(g, size);
  if (!block) {
    REX_LOG_ONCE(rex::SystemLog(), warn, "no memory for a leaderboard read of {} bytes", size);
    return 0;
  }
  if (size >= 4) g.set_u32(block, 0);
  return block;
}

void FillSpec(Guest g) {
  uint32_t selection = g.u32(kStoragePathArg);
  uint32_t view = 0;
  if (selection < kLeaderboardViews) {
    view = g.u32(kLeaderboardViewTable + 4 * selection);
  } else {
    REX_LOG_ONCE(rex::SystemLog(), warn, "leaderboard selection {} is out of range", selection);
  }
  auto& spec = g.ref<xam::StatsSpec>(kLeaderboardSpec);
  spec.view = view;
  spec.column_count = kSpecColumns;
  for (uint32_t i = 0; i < kSpecColumns; ++i) spec.columns[i] = kSpecColumnIds[i];
}

void SwapRows(Guest g, GuestAddr a, GuestAddr b) {
  std::swap(g.ref<StatsRow>(a), g.ref<StatsRow>(b));
}

// Removes the unranked rows of one view and orders the rest by rank.
void TidyView(Guest g, const Results& results, GuestAddr view, uint64_t player) {
  StatsView& v = g.ref<StatsView>(view);
  const GuestAddr first = v.rows;
  uint32_t n = results.Rows(view), kept = 0;
  auto row = [&](uint32_t i) { return first + uint32_t(sizeof(StatsRow)) * i; };
  auto rank = [&](uint32_t i) { return g.ref<StatsRow>(row(i)).rank.get(); };
  for (uint32_t i = 0; i < n;) {
    if (rank(i) != 0) {
      ++kept, ++i;
      continue;
    }
    std::memmove(g.host(row(i)), g.host(row(i + 1)), sizeof(StatsRow) * (n - i - 1));
    --n;
  }
  if (kept == 1 && g.ref<StatsRow>(row(0)).xuid == player) kept = 0;
  v.row_count = kept;
  for (uint32_t pass = 0; pass + 1 < kept; ++pass) {
    for (uint32_t j = kept - 1; j > pass; --j) {
      if (rank(j - 1) >= rank(j)) SwapRows(g, row(j - 1), row(j));
    }
  }
}

// Makes the started read the running platform request.
void BeginRead(Guest g, PlatformRequestKind kind, GuestAddr error_word) {
  g.set_u32(kPlatformResult, 0);
  g.set_u32(error_word, 0);
  g.set_u32(kPlatformRequestKind, kind);
  g.set_u8(kLeaderboardReadRunning, 1);
  StateLatchInit(g, kPlatformLatch, 0);
}

// The view a screen reads; 0 when there are no results to show.
GuestAddr ShownView(Guest g, const Results& results, uint32_t view) {
  if (!g.u32(kLeaderboardResults) || g.u8(kLeaderboardReadRunning)) return 0;
  return results.View(view);
}

}  // namespace

uint32_t IsUserOnline(Guest g, int32_t user) {
  if (user < 0 || user >= 32) return 0;
  return (g.u32(kOnlineSignedInMask) >> user) & 1;
}

uint32_t StatsEnumerate(Guest g, uint32_t rank, uint32_t rows, uint64_t xuid) {
  // A read takes over the shared completion record: never while another request runs.
  if (g.u32(kPlatformRequestKind) != kRequestNone) return 0;
  FreeResults(g);
  g.set_u32(kLeaderboardResultsSize, 0);
  if (!IsUserOnline(g, GetActivePadWord(g))) return 0;
  FillSpec(g);
  rex::GuestStackFrame frame(g, 8);
  const GuestAddr size = frame.addr(), handle = frame.addr() + 4;
  g.set_u32(size, 0);
  g.set_u32(handle, 0);
  uint32_t r = xuid ? xam::XUserCreateStatsEnumeratorByXuid(g, kThisTitle, xuid, rows, 1,
                                                            kLeaderboardSpec, size, handle)
                    : xam::XUserCreateStatsEnumeratorByRank(g, kThisTitle, rank, rows, 1,
                                                            kLeaderboardSpec, size, handle);
  if (r != 0) return 0;
  g.set_u32(kReadEnumeration, g.u32(handle));
  GuestAddr results = NewResults(g, g.u32(size));
  if (!results) {
    CloseEnumeration(g);
    return 0;
  }
  g.set_u32(kLeaderboardResultsSize, g.u32(size));
  g.set_u32(kLeaderboardResults, results);
  g.set_u32(kLeaderboardRankStart, rank);
  ZeroPlatformOverlapped(g);
  r = xam::XamEnumerate(g, g.u32(kReadEnumeration), 0, results, g.u32(size), 0,
                        kPlatformOverlapped);
  if (r != rex::kErrorIoPending) {
    CloseEnumeration(g);
    return 0;
  }
  BeginRead(g, kRequestLeaderboardRead, kPageReadError);
  return 1;
}

uint32_t StatsEnumerateByRank(Guest g, uint32_t rank, uint32_t rows) {
  return StatsEnumerate(g, rank, rows, 0);
}

uint32_t StatsEnumerateForActiveUser(Guest g, uint32_t rows) {
  if (!IsUserOnline(g, GetActivePadWord(g))) return 0;
  return StatsEnumerate(g, 0, rows, ActiveUserXuidFromSystem(g));
}

uint32_t StatsEnumerateForActiveUserThunk(Guest g, uint32_t rows) {
  return StatsEnumerateForActiveUser(g, rows);
}

void LeaderboardReadMachine(Guest g) {
  auto& latch = g.ref<StateLatch>(kPlatformLatch);
  for (;;) {
    StateLatchCommit(g, kPlatformLatch);
    switch (latch.current) {
      case 0:
        latch.pending = 1;
        break;
      case 1: {
        if (PlatformOverlappedPending(g)) return;
        uint32_t error = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
        g.set_u32(kPlatformLastCode, error);
        if (error == 0 || error == rex::kErrorIoIncomplete || error == rex::kErrorIoPending) {
          g.set_u32(kLeaderboardRowsReturned, g.ref<xam::XOverlapped>(kPlatformOverlapped).length);
          ZeroPlatformOverlapped(g);
          latch.pending = 3;
        } else {
          latch.pending = 2;
        }
        break;
      }
      case 2:
        g.set_u32(kPlatformResult, kResultReadFailed);
        g.set_u32(kPageReadError, g.u32(kPlatformLastCode));
        latch.pending = 3;
        break;
      case 3:
        CloseEnumeration(g);
        g.set_u8(kLeaderboardReadRunning, 0);
        g.set_u32(kPlatformRequestKind, kRequestNone);
        latch.pending = 4;
        return;
      default:
        return;
    }
  }
}

uint32_t StartFriendsLeaderboardRead(Guest g) {
  if (g.u32(kPlatformRequestKind) != kRequestNone) return 0;
  FreeResults(g);
  g.set_u32(kLeaderboardResultsSize, 0);
  FreeBuffer(g, kFriendsBuffer);
  g.set_u32(kFriendsCount, 0);
  g.set_u8(kLeaderboardReadRunning, 0);
  g.set_u32(kLeaderboardRankStart, 1);
  g.set_u32(kLeaderboardRowsReturned, 0);
  g.set_u32(kReadEnumeration, 0);
  if (!IsUserOnline(g, GetActivePadWord(g))) return 0;
  rex::GuestStackFrame frame(g, 4);
  const GuestAddr size = frame.addr();
  g.set_u32(size, 0);
  uint32_t r = xam::XFriendsCreateEnumerator(g, uint32_t(GetActivePadWord(g)), 0, kMaxFriends, size,
                                             kReadEnumeration);
  if (r != 0 || g.u32(size) == 0) {
    CloseEnumeration(g);
    return 0;
  }
  ZeroPlatformOverlapped(g);
  GuestAddr friends = NewResults(g, g.u32(size));
  g.set_u32(kFriendsBuffer, friends);
  r = friends ? xam::XamEnumerate(g, g.u32(kReadEnumeration), 0, friends, g.u32(size), 0,
                                  kPlatformOverlapped)
              : 0;
  if (r == rex::kErrorIoPending) {
    BeginRead(g, kRequestFriendsLeaderboard, kFriendsReadError);
    return 1;
  }
  CloseEnumeration(g);
  FreeBuffer(g, kFriendsBuffer);
  return 0;
}

uint32_t StartFriendsLeaderboardReadEntry(Guest g) {
  return StartFriendsLeaderboardRead(g);
}

void FriendsLeaderboardMachine(Guest g) {
  auto& latch = g.ref<StateLatch>(kPlatformLatch);
  auto completed = [&](uint32_t& error) {
    if (PlatformOverlappedPending(g)) return false;
    error = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
    g.set_u32(kPlatformLastCode, error);
    return true;
  };
  for (;;) {
    StateLatchCommit(g, kPlatformLatch);
    uint32_t error = 0;
    switch (latch.current) {
      case 0:
        latch.pending = 1;
        break;
      case 1:
        if (!completed(error)) return;
        if (error == 0) {
          uint32_t count = g.ref<xam::XOverlapped>(kPlatformOverlapped).length;
          g.set_u32(kFriendsCount, std::min(count, kMaxFriends));
          ZeroPlatformOverlapped(g);
          latch.pending = ReadFriendsStats(g) ? 2 : 3;
        } else {
          latch.pending = 3;
        }
        break;
      case 2:
        if (!completed(error)) return;
        latch.pending = error == 0 && TidyLeaderboardResults(g) ? 4 : 3;
        break;
      case 3:
        g.set_u32(kPlatformResult, kResultReadFailed);
        g.set_u32(kFriendsReadError, g.u32(kPlatformLastCode));
        FreeResults(g);
        latch.pending = 4;
        break;
      case 4:
        CloseEnumeration(g);
        g.set_u8(kLeaderboardReadRunning, 0);
        latch.pending = 5;
        g.set_u32(kPlatformRequestKind, kRequestNone);
        return;
      default:
        return;
    }
  }
}

uint32_t ReadFriendsStats(Guest g) {
  FreeResults(g);
  uint32_t count = 1;
  rex::StoreU64(g.base, kFriendsXuidList, ActiveUserXuidFromSystem(g));
  const GuestAddr friends = g.u32(kFriendsBuffer);
  const uint32_t listed = friends ? std::min(g.u32(kFriendsCount), kMaxFriends) : 0;
  for (uint32_t i = 0; i < listed; ++i) {
    const auto& f = g.ref<xam::FriendRecord>(friends + xam::kFriendRecordSize * i);
    if (f.state & kFriendNotConfirmed) continue;
    rex::StoreU64(g.base, kFriendsXuidList + 8 * count, f.Xuid());
    ++count;
  }
  g.set_u32(kFriendsXuidCount, count);
  FillSpec(g);
  g.set_u32(kLeaderboardResultsSize, 0);
  ZeroPlatformOverlapped(g);
  uint32_t r = xam::XUserReadStats(g, kThisTitle, count, kFriendsXuidList, 1, kLeaderboardSpec,
                                   kLeaderboardResultsSize, 0, 0);
  g.set_u32(kPlatformLastCode, r);
  uint32_t size = g.u32(kLeaderboardResultsSize);
  if (r != rex::kErrorInsufficientBuffer || size == 0) return 0;
  GuestAddr results = NewResults(g, size);
  if (!results) return 0;
  g.set_u32(kLeaderboardResults, results);
  ZeroPlatformOverlapped(g);
  r = xam::XUserReadStats(g, kThisTitle, count, kFriendsXuidList, 1, kLeaderboardSpec,
                          kLeaderboardResultsSize, results, kPlatformOverlapped);
  g.set_u32(kPlatformLastCode, r);
  return r == rex::kErrorIoPending ? 1 : 0;
}

uint32_t TidyLeaderboardResults(Guest g) {
  Results results(g);
  uint32_t views = results.Views();
  if (views == 0) return 0;
  uint64_t player = ActiveUserXuidFromSystem(g);
  for (uint32_t v = 0; v < views; ++v) TidyView(g, results, results.View(v), player);
  return 1;
}

uint32_t GetLeaderboardRowCount(Guest g, uint32_t view) {
  Results results(g);
  GuestAddr v = ShownView(g, results, view);
  return v ? results.Rows(v) : 0;
}

uint32_t GetLeaderboardTotalRows(Guest g, uint32_t view) {
  Results results(g);
  GuestAddr v = ShownView(g, results, view);
  return v ? g.ref<StatsView>(v).total_rows.get() : 0;
}

uint32_t ReadLeaderboardRow(Guest g, GuestAddr record, uint32_t row, uint32_t view) {
  Results results(g);
  GuestAddr v = ShownView(g, results, view);
  if (!v || row >= results.Rows(v) || g.ref<StatsView>(v).rows == 0) return 0;
  GuestAddr r = g.ref<StatsView>(v).rows + uint32_t(sizeof(StatsRow)) * row;
  const StatsRow& in = g.ref<StatsRow>(r);
  // The gamertag is read within its 16 bytes, terminated or not.
  uint32_t n = 0;
  while (n < xam::kGamertagBytes && in.gamertag[n] != 0) ++n;
  {
    stl::LocalString<stl::String> narrow(g);
    stl::String::Assign(g, narrow.addr(), AddrOf(r, &StatsRow::gamertag), n);
    stl::LocalString<stl::WString> wide(g);
    MultiByteToWideString(g, wide.addr(), narrow.addr(), 0, 0);
    stl::WString::Assign(g, AddrOf(record, &LeaderboardRowRecord::name), wide.data(),
                         stl::WString::Length(g, wide.addr()));
  }
  auto& out = g.ref<LeaderboardRowRecord>(record);
  out.xuid = in.xuid.get();
  out.rank = in.rank.get();
  out.rating = in.rating.get();
  out.column1 = results.Column(r, 0);
  out.column2 = results.Column(r, 1);
  return 1;
}

uint32_t ReadLeaderboardRowEntry(Guest g, GuestAddr record, uint32_t row, uint32_t view) {
  return ReadLeaderboardRow(g, record, row, view);
}

uint32_t SetPresenceForActiveUser(Guest g, int32_t mode) {
  if (mode < 0 || mode >= kPresenceModes) return 0;
  uint32_t value = g.u32(kPresenceModeTable + 4 * uint32_t(mode));
  uint32_t set = 0;
  for (uint32_t user = 0; user < kLocalUsers; ++user) {
    if (GetActivePadWord(g) == int32_t(user) && IsActivePadSignedInA(g) == 1) {
      xam::XUserSetContext(g, user, kPresenceContext, value);
      set = 1;
    } else {
      xam::XUserSetContext(g, user, kPresenceContext, 0);
    }
  }
  return set;
}

uint32_t SetPresenceForUser(Guest g, int32_t user, int32_t mode) {
  if (user < 0 || user > 3 || ((g.u32(kSignedInMask) >> user) & 1) == 0) return 0;
  if (mode < 0 || mode >= kPresenceModes) return 0;
  xam::XUserSetContext(g, uint32_t(user), kPresenceContext,
                       g.u32(kPresenceModeTable + 4 * uint32_t(mode)));
  return 1;
}

}  // namespace qf
