/*
 * Posts a list of results through a state machine that is stepped repeatedly. StartSessionRequest
 * copies the list, resets the shared request words and sets the latch to kBegin;
 * SessionRequestMachine then commits the pending state, starts that state's platform call on entry
 * and polls it on later steps. The asynchronous calls share one completion record, so one must
 * finish before the next begins. A failure passes through kError into kEnd, kDelete and kClose, so
 * an opened session is still torn down before the request slot is freed.
 */
#include "quillfang_pch.h"

#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "platform/xam/xstats.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kNoHandle = 0xFFFFFFFFu;
constexpr uint32_t kStatsContext = 0x800A;
constexpr uint32_t kSessionFlagsStatsOnly = 4;
constexpr uint32_t kPropertyRating = 0x2000000D;
constexpr uint32_t kPropertyValue1 = 0x1000000E, kPropertyValue2 = 0x1000000F;
constexpr uint16_t kNoConnectionLow = 1229;
// A session delete that keeps failing is tried this many times; then the handle is closed.
constexpr uint32_t kMaxDeleteAttempts = 2;

// The delete attempts of the running request (main thread only; reset with each request).
uint32_t g_delete_attempts = 0;

// The order matters: next() adds 1 to the current state, so moving or inserting a state changes
// where a finished call leads. kBegin must stay 0, the value StartSessionRequest gives the latch.
enum State : int16_t {
  kBegin,
  kCreate,
  kJoin,
  kStartSession,
  kCooldown,
  kPath,
  kWrite,
  kEstimate,
  kExtraStats,
  kEstimateAgain,
  kNextEntry,
  kError,
  kEnd,
  kDelete,
  kClose,
  kFinish,
  kIdle,
};

bool Accepted(uint32_t code) {
  return code == 0 || (code >= 995 && code <= 997);
}

uint32_t ActiveUser(Guest g) {
  return uint32_t(GetActivePadWord(g));
}

// Does not check the index. Within the machine, kPath comes first and refuses an index of 46 or
// more, so the later states of that entry can look it up.
uint32_t ViewId(Guest g, uint32_t view_index) {
  return g.u32(kLeaderboardViewTable + 4 * view_index);
}

// Slots are 24 bytes apart, so slot 2 starts at byte 48. The type byte sits at +8 and the value at
// +16, where type 2 stores 64 bits and other types 32.
void SetProperty(Guest g, uint32_t i, uint32_t id, uint8_t type, int64_t value) {
  GuestAddr p = kStatsProperties + 24 * i;
  g.set_u32(p, id);
  g.set_u8(p + 8, type);
  if (type == 2) {
    rex::StoreU64(g.base, p + 16, uint64_t(value));
  } else {
    g.set_u32(p + 16, uint32_t(value));
  }
}

// Expects the first `properties` slots to be filled already, since the view holds just their count
// and address. View, slots and completion record lie at fixed addresses, so they stay valid while
// the call is pending.
uint32_t WriteView(Guest g, GuestAddr entry, uint32_t properties) {
  g.set_u32(kStatsView, ViewId(g, g.ref<SessionRequestEntry>(entry).viewIndex));
  g.set_u32(kStatsView + 4, properties);
  g.set_u32(kStatsView + 8, kStatsProperties);
  uint64_t xuid = ActiveUserXuidFromSystem(g);
  ZeroPlatformOverlapped(g);
  return xam::XSessionWriteStats(g, g.u32(kStatsSessionHandle), xuid, 1, kStatsView,
                                 kPlatformOverlapped);
}

uint32_t StartRankEstimate(Guest g) {
  ZeroPlatformOverlapped(g);
  return xam::XUserEstimateRankForRating(g, 1, kRankRequest, kRankResultSize,
                                         g.u32(kRankResultPointer), kPlatformOverlapped);
}

// The first estimated rank; a missing results record, no estimate or no ranks read as a rank
// above every limit.
uint32_t FirstEstimatedRank(Guest g) {
  GuestAddr results = g.u32(kRankResultPointer);
  if (!results) return 0xFFFFFFFFu;
  const auto& estimates = g.ref<xam::RankEstimates>(results);
  if (estimates.count == 0 || estimates.ranks == 0) return 0xFFFFFFFFu;
  return g.u32(estimates.ranks);
}

// A list of 72 bytes holds 3 entries: cursor 2 gives first + 48, cursor 3 gives 0.
GuestAddr CurrentEntry(Guest g) {
  const auto& list = g.ref<stl::Vector>(kSessionRequestList);
  uint32_t n = (list.last - list.first) / sizeof(SessionRequestEntry);
  uint32_t cursor = g.u32(kSessionRequestCursor);
  return cursor < n ? list.first + cursor * uint32_t(sizeof(SessionRequestEntry)) : 0;
}

// Copy assignment of the entry vector `list` into the request's vector. False (nothing changed)
// when no storage can be had for it.
bool CopyList(Guest g, GuestAddr list) {
  if (list == kSessionRequestList) return true;
  const auto& src = g.ref<stl::Vector>(list);
  auto& dst = g.ref<stl::Vector>(kSessionRequestList);
  uint32_t bytes = src.last - src.first;
  // A block that is large enough is reused, even for a shorter list: `end` marks the capacity and
  // `last` the part in use.
  if (uint32_t(dst.end - dst.first) < bytes || !dst.first) {
    GuestAddr block = crt::OperatorNew(g, bytes);
    if (!block) {
      REX_LOG_ONCE(rex::SystemLog(), warn, "no memory for {} results to post", bytes / 24);
      return false;
    }
    if (dst.first) crt::OperatorDelete(g, dst.first);
    dst.first = block;
    dst.end = block + bytes;
  }
  crt::Memmove(g, dst.first, src.first, bytes);
  dst.last = dst.first + bytes;
  return true;
}

}  // namespace

uint32_t StartSessionRequest(Guest g, uint32_t first, uint32_t second, GuestAddr list) {
  if (g.u32(kPlatformRequestKind) != kRequestNone) return 0;
  const auto& v = g.ref<stl::Vector>(list);
  if ((v.last - v.first) / sizeof(SessionRequestEntry) == 0) return 0;
  // The checks and the copy come before the first write to the request words, so a refused call
  // leaves a running request and the last result alone. A failed copy also answers 0.
  if (!CopyList(g, list)) return 0;
  g.set_u32(kPlatformResult, 0);
  g.set_u32(kSessionRequestError, 0);
  // With no handle and no started flag, the cleanup states skip their platform calls when the
  // request fails before a session exists.
  g.set_u32(kStatsSessionHandle, kNoHandle);
  g.set_u8(kStatsSessionStarted, 0);
  g.set_u32(kSessionRequestCursor, 0);
  g.set_u32(kSessionRequestArg1, first);
  g.set_u32(kSessionRequestArg2, second);
  g.set_u32(kPlatformRequestKind, kRequestSession);
  g.set_u8(kSessionRequestRunning, 1);
  StateLatchInit(g, kPlatformLatch, 0);
  return 1;
}

uint32_t StartSessionRequestWithList(Guest g, GuestAddr list) {
  return StartSessionRequest(g, 0, 0, list);
}

// The kind and argument are recorded after success, so a failed build leaves the previous pair in
// place. An unknown kind makes no platform call but is still recorded.
uint32_t BuildStorageServerPath(Guest g, int32_t kind, uint32_t arg) {
  uint32_t facility = 0, value = 0;
  GuestAddr out = 0;
  switch (kind) {
    case 0:
      // The view index picks a word of the table: any index past it fails, negative ones too.
      if (arg >= kLeaderboardViews) {
        g.set_u32(kPlatformLastCode, 0xFFFFFFFFu);
        return 0;
      }
      facility = 1, value = ViewId(g, arg), out = kClipPathBuffer;
      break;
    case 1:
      facility = 2, out = kTitlePathBuffer;
      break;
    case 2:
      facility = 3, out = kUserTitlePathBuffer;
      break;
    default:
      break;
  }
  if (out) {
    // The first word is the 4-byte facility argument: the view id, or 0 for kinds 1 and 2. The
    // second holds the buffer's size in characters and is passed by address.
    rex::GuestStackFrame frame(g, 8);
    g.set_u32(frame.addr(), value);
    g.set_u32(frame.addr() + 4, kStoragePathCharacters);
    uint32_t r = xam::XStorageBuildServerPath(g, ActiveUser(g), facility, frame.addr(), 4,
                                              kStorageItemName, out, frame.addr() + 4);
    g.set_u32(kPlatformLastCode, r);
    if (r != 0) return 0;
  }
  g.set_u32(kStoragePathKind, uint32_t(kind));
  g.set_u32(kStoragePathArg, arg);
  return 1;
}

uint32_t BuildStorageServerPathThunk(Guest g, int32_t kind, uint32_t arg) {
  return BuildStorageServerPath(g, kind, arg);
}

uint32_t CreateSessionHandle(Guest g) {
  uint32_t user = ActiveUser(g);
  xam::XUserSetContext(g, user, kStatsContext, 1);
  rex::StoreU64(g.base, kStatsSessionNonce, 0);
  std::memset(g.host(kStatsSessionInfo), 0, kStatsSessionInfoSize);
  ZeroPlatformOverlapped(g);
  // Reset before the call, so that a create that fails at once leaves no old handle for kDelete
  // and kClose to act on.
  g.set_u32(kStatsSessionHandle, kNoHandle);
  return xam::XSessionCreate(g, kSessionFlagsStatsOnly, user, 1, 0, kStatsSessionNonce,
                             kStatsSessionInfo, kPlatformOverlapped, kStatsSessionHandle);
}

// Needs the handle of a completed create. The XUID and the flag are kept in fixed guest words, not
// on the stack, so they outlive this function while the join is pending.
uint32_t JoinActiveUserToStatsSession(Guest g) {
  rex::StoreU64(g.base, kStatsJoinXuid, 0);
  xam::XUserGetXUID(g, ActiveUser(g), kStatsJoinXuid);
  g.set_u32(kStatsJoinPrivateFlag, 0);
  ZeroPlatformOverlapped(g);
  return xam::XSessionJoinRemote(g, g.u32(kStatsSessionHandle), 1, kStatsJoinXuid,
                                 kStatsJoinPrivateFlag, kPlatformOverlapped);
}

uint32_t WriteEntryAllStats(Guest g, GuestAddr entry) {
  const auto& e = g.ref<SessionRequestEntry>(entry);
  SetProperty(g, 0, kPropertyRating, 2, e.rating);
  SetProperty(g, 1, kPropertyValue1, 1, e.value1);
  SetProperty(g, 2, kPropertyValue2, 1, e.value2);
  return WriteView(g, entry, 3);
}

uint32_t WriteEntryRating(Guest g, GuestAddr entry) {
  SetProperty(g, 0, kPropertyRating, 2, g.ref<SessionRequestEntry>(entry).rating);
  return WriteView(g, entry, 1);
}

uint32_t WriteEntryExtraStats(Guest g, GuestAddr entry) {
  const auto& e = g.ref<SessionRequestEntry>(entry);
  SetProperty(g, 0, kPropertyValue1, 1, e.value1);
  SetProperty(g, 1, kPropertyValue2, 1, e.value2);
  return WriteView(g, entry, 2);
}

// Answers 0 when a next state has been chosen and 1 when waiting or finished. The choice takes
// effect at the StateLatchCommit of the following call.
uint32_t SessionRequestMachine(Guest g) {
  StateLatchCommit(g, kPlatformLatch);
  auto& latch = g.ref<StateLatch>(kPlatformLatch);
  const int16_t state = latch.current;
  // True on the first step in a state; without this test, each poll would issue the platform call
  // again.
  const bool entry = latch.changed == 1;
  auto go = [&](int16_t next) {
    latch.pending = next;
    return 0u;
  };
  auto error = [&] { return go(kError); };
  auto next = [&] { return go(int16_t(state + 1)); };
  // The cursor is past the list only when the list was changed under the request.
  auto missing_entry = [&] {
    g.set_u32(kPlatformLastCode, 0xFFFFFFFFu);
    return error();
  };
  // On entry, the state's call: its code is kept; false when it could not be started.
  auto start = [&](uint32_t code) {
    g.set_u32(kPlatformLastCode, code);
    return Accepted(code);
  };
  enum class Poll { kWait, kFailed, kDone };
  // The final code goes to kPlatformLastCode, where kError picks it up.
  auto poll = [&] {
    if (PlatformOverlappedPending(g)) return Poll::kWait;
    uint32_t code = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
    g.set_u32(kPlatformLastCode, code);
    return Accepted(code) ? Poll::kDone : Poll::kFailed;
  };
  // Poll, then `done` on success.
  auto poll_then = [&](auto done) -> uint32_t {
    switch (poll()) {
      case Poll::kWait:
        return 1;
      case Poll::kFailed:
        return error();
      case Poll::kDone:
        break;
    }
    return done();
  };

  switch (state) {
    case kBegin:
      g_delete_attempts = 0;
      return go(kCreate);
    case kCreate:
      if (entry && !start(CreateSessionHandle(g))) return error();
      return poll_then(next);
    case kJoin:
      if (entry && !start(JoinActiveUserToStatsSession(g))) return error();
      return poll_then(next);
    case kStartSession:
      if (entry) {
        ZeroPlatformOverlapped(g);
        if (!start(xam::XSessionStart(g, g.u32(kStatsSessionHandle), 0, kPlatformOverlapped))) {
          return error();
        }
      }
      return poll_then([&] {
        // Set once the start has completed, not when it is issued; kEnd reads it to decide whether
        // there is a started session to end.
        g.set_u8(kStatsSessionStarted, 1);
        return next();
      });
    case kCooldown:
      // Waits out the countdown armed by the previous request's kFinish. kNextEntry returns to
      // kPath, not here, so the wait comes once per request and not per entry.
      if (g.s32(AddrOf(kPlatformCountdown, &TimedCallbackSlot::count)) > 0) return 1;
      return go(kPath);
    case kPath: {
      GuestAddr e = CurrentEntry(g);
      if (!e) return missing_entry();
      return BuildStorageServerPath(g, 0, g.ref<SessionRequestEntry>(e).viewIndex) ? next()
                                                                                   : error();
    }
    case kWrite: {
      GuestAddr e = CurrentEntry(g);
      if (!e) return missing_entry();
      if (entry) {
        bool limited = g.ref<SessionRequestEntry>(e).rankLimit != 0;
        if (!start(limited ? WriteEntryRating(g, e) : WriteEntryAllStats(g, e))) return error();
      }
      return poll_then(next);
    }
    case kEstimate: {
      GuestAddr e = CurrentEntry(g);
      if (!e) return missing_entry();
      const auto& en = g.ref<SessionRequestEntry>(e);
      if (entry) {
        g.set_u32(kRankRequest, ViewId(g, en.viewIndex));
        rex::StoreU64(g.base, kRankRequest + 4, uint64_t(int64_t(en.rating)));
        if (!start(StartRankEstimate(g))) return error();
      }
      // The rank limit does not decide whether the estimate runs, just what follows it:
      // kExtraStats when nonzero, kNextEntry when 0.
      return poll_then([&] { return go(en.rankLimit != 0 ? kExtraStats : kNextEntry); });
    }
    case kExtraStats: {
      GuestAddr e = CurrentEntry(g);
      if (!e) return missing_entry();
      if (entry) {
        // With a limit of 100, an estimated rank of 100 still gets the two extra values and 101
        // skips them.
        if (FirstEstimatedRank(g) > g.ref<SessionRequestEntry>(e).rankLimit) return go(kNextEntry);
        if (!start(WriteEntryExtraStats(g, e))) return error();
      }
      return poll_then(next);
    }
    case kEstimateAgain:
      // Sends the request that kEstimate left in kRankRequest; it still matches the entry because
      // the cursor moves later, in kNextEntry.
      if (entry && !start(StartRankEstimate(g))) return error();
      return poll_then(next);
    case kNextEntry: {
      uint32_t cursor = g.u32(kSessionRequestCursor) + 1;
      g.set_u32(kSessionRequestCursor, cursor);
      const auto& list = g.ref<stl::Vector>(kSessionRequestList);
      uint32_t n = (list.last - list.first) / sizeof(SessionRequestEntry);
      // With 3 entries, cursors 1 and 2 go back to kPath and 3 goes to kEnd.
      return go(cursor < n ? kPath : kEnd);
    }
    case kError: {
      uint32_t code = g.u32(kPlatformLastCode);
      // Saved here because the cleanup calls overwrite kPlatformLastCode. A failure during cleanup
      // passes through here too and replaces the saved code.
      g.set_u32(kSessionRequestError, code);
      // The comparison takes the low 16 bits: 0x800704CD ends in 0x04CD, which is 1229.
      g.set_u32(kPlatformResult,
                uint16_t(code) == kNoConnectionLow ? kResultNoConnection : kResultFailed);
      return go(kEnd);
    }
    case kEnd:
      if (entry) {
        if (g.u32(kStatsSessionHandle) == kNoHandle || g.u8(kStatsSessionStarted) == 0) {
          return go(kDelete);
        }
        ZeroPlatformOverlapped(g);
        if (!start(xam::XSessionEnd(g, g.u32(kStatsSessionHandle), kPlatformOverlapped))) {
          // kError leads back to kEnd, so the flag must be cleared first; left set, a failing end
          // would be repeated without limit.
          g.set_u8(kStatsSessionStarted, 0);
          return error();
        }
      }
      switch (poll()) {
        case Poll::kWait:
          return 1;
        case Poll::kFailed:
          g.set_u8(kStatsSessionStarted, 0);
          return error();
        case Poll::kDone:
          break;
      }
      g.set_u8(kStatsSessionStarted, 0);
      return next();
    case kDelete:
      if (entry) {
        if (g.u32(kStatsSessionHandle) == kNoHandle) return go(kClose);
        // A failed delete comes back here through kError and kEnd. After two attempts, the third
        // entry finds the count at 2 and moves on to kClose, which breaks the cycle.
        if (g_delete_attempts >= kMaxDeleteAttempts) {
          REX_LOG_ONCE(rex::SystemLog(), warn, "the statistics session could not be deleted");
          return go(kClose);
        }
        ++g_delete_attempts;
        ZeroPlatformOverlapped(g);
        if (!start(xam::XSessionDelete(g, g.u32(kStatsSessionHandle), kPlatformOverlapped))) {
          return error();
        }
      }
      return poll_then(next);
    case kClose:
      if (g.u32(kStatsSessionHandle) != kNoHandle) {
        xapi::CloseHandle(g, g.u32(kStatsSessionHandle));
      }
      g.set_u32(kStatsSessionHandle, kNoHandle);
      return go(kFinish);
    case kFinish:
      // A failed request arrives here too and arms the same countdown. Clearing the kind lets
      // StartSessionRequest accept another list, while kPlatformResult keeps the outcome, 0 if
      // nothing failed.
      TimedCallbackSlot::Start(g, kPlatformCountdown, kCooldownFrames);
      g.set_u8(kSessionRequestRunning, 0);
      g.set_u32(kPlatformRequestKind, kRequestNone);
      latch.pending = kIdle;
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
