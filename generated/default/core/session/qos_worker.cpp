/*
 * Drives a small state machine that measures the network link to the platform service and to other
 * members. StartQosWorker resets the shared guest words and starts QosWorkerThread, which runs
 * QosWorkerPass and sleeps until the run flag is cleared. The idle state picks the next piece of
 * work, and the two probe states start one lookup, poll it on later passes and return to idle. One
 * lookup at most is outstanding, because its event, result pointer and pending flag are single
 * shared words. kQosProbeXuid carries the chosen member from the idle state to the probe and on to
 * QosRecordResult.
 */
#include "core/session/qos_worker.h"

#include <algorithm>
#include <cstring>

#include "core/initialisers/initialisers.h"
#include "core/main_loop/thread_start.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/session/session_worker.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "platform/net/xnet.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xthread.h"
#include "platform/xapi/xtime.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/shared_word.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

namespace xs = xsession;

inline constexpr uint8_t kGo = 0, kDone = 1;
// Bounds the loop in QosWorkerPass, so a state that kept answering kGo could not keep the thread
// from sleeping and testing its run flag.
inline constexpr uint32_t kMaxMachineRuns = 10'000;
inline constexpr uint32_t kMaxResultEntries = 10'000;
// The member's address record that member slot 7 fills (the platform's address record).
inline constexpr uint32_t kAddressRecordBytes = 36;
// In these two service states IdleState starts no probe of either kind.
inline constexpr uint32_t kServiceStateReadyLow = 8, kServiceStateReadyHigh = 9;

StateLatch& Latch(Guest g) {
  return g.ref<StateLatch>(kQosStateLatch);
}

// The new state takes effect at the next QosLookupMachine call, which commits the latch before it
// reads the current state; the rest of the present call still belongs to the old state.
void SetPending(Guest g, int16_t state) {
  Latch(g).pending = state;
}

// Session mode 1 counts as ready without a measurement, so in that mode IdleState requests no
// service probe.
bool ServiceReady(Guest g) {
  return rex::LoadSharedU32(g.base, kSessionModeWord) == 1 ||
         (g.ref<xnet::QosInfo>(kQosServiceResult).flags & xnet::kQosEntryComplete) != 0;
}

// A zero stamp means never and has expired at once. The unsigned subtraction stays right when the
// tick counter wraps: now 5 and since 0xFFFFFFFB give 10 ms. With a limit of 10000, a stamp of
// 1000 expires at tick 11000 and not at 10999.
bool Expired(uint32_t now, uint32_t since, uint32_t ms) {
  return since == 0 || now - since >= ms;
}

bool ServiceProbeDue(Guest g) {
  return Expired(xapi::GetTickCount(g), g.u32(kQosServiceLookupTick), kQosServiceProbeMs);
}

// Closes the lookup's event and releases its block (when one is held).
void EndLookup(Guest g) {
  // Both words are zeroed after use, so a second call does nothing; the thread relies on this when
  // it cleans up on exit whether or not a lookup is running.
  if (uint32_t e = g.u32(kQosEvent)) xapi::CloseHandle(g, e);
  g.set_u32(kQosEvent, 0);
  // The pending flag is raised only after a lookup has started, so a failed start closes its event
  // but releases no block.
  if (g.u8(kQosLookupPending)) xnet::XNetQosRelease(g, g.u32(kQosResultPointer));
  g.set_u8(kQosLookupPending, 0);
}

// The event is auto-reset, unsignalled and unnamed. The states here poll the block's pending count
// and do not wait on it.
uint32_t NewEvent(Guest g) {
  return xapi::CreateEventA(g, 0, 0, 0, 0);
}

// The result block's entry count, bounded (the platform fills it).
uint32_t EntryCount(Guest g, GuestAddr block) {
  const uint32_t n = g.ref<xnet::QosBlock>(block).count;
  if (n > kMaxResultEntries) {
    REX_LOG_ONCE(rex::SessionLog(), warn, "QoS result block with {} entries cut", n);
    return kMaxResultEntries;
  }
  return n;
}

// With retry set, only the tick is stamped and the previous figures stay, so IdleState takes the
// member up again after kQosRetryMs. Otherwise the result is final: a negative round trip marks a
// failure, and probeDone keeps IdleState from choosing the member again.
void StoreResult(Guest g, GuestAddr record, int16_t round_trip, uint8_t retry) {
  MemberRecord& r = g.ref<MemberRecord>(record);
  if (retry) {
    r.probeRetryTick = xapi::GetTickCount(g);
    return;
  }
  r.roundTrip = round_trip;
  r.probeFailed = round_trip < 0 ? 1 : 0;
  r.probeDone = 1;
  r.probeRetryTick = 0;
}

// Chooses the next work and returns kGo only after a probe state has been set pending. The service
// probe comes before member probes whenever it is due.
uint8_t IdleState(Guest g) {
  const uint32_t s = uint32_t(SessionServiceGetState(g));
  switch (s) {
    // In these service states only the service probe can be started; the member search below is
    // not reached.
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
      if (ServiceReady(g)) return kDone;
      if (!ServiceProbeDue(g)) return kDone;
      SetPending(g, kQosServiceProbe);
      return kGo;
    case kServiceStateReadyLow:
    case kServiceStateReadyHigh:
      return kDone;
    default:
      break;
  }
  // A different slot 12 member means the stored details may no longer apply. The refresh must run
  // first, because QosListen acts only on the changed flag that it sets.
  if (SessionServiceGetSlot12MemberXuid(g) != rex::LoadU64(g.base, kQosInfoHostXuid)) {
    RefreshQosSessionInfo(g);
    QosListen(g);
  }
  if (!g.u8(kQosSessionInfoChanged)) return kDone;
  if (!ServiceReady(g) && ServiceProbeDue(g)) {
    SetPending(g, kQosServiceProbe);
    return kGo;
  }
  // Only slots below the local user's are probed: at index 3 the candidates are 0, 1 and 2. With
  // no local member the count becomes 0 and the loop does not run.
  uint32_t n = SessionFindLocalUserMemberIndex(g);
  if (n == kNoMember) n = 0;
  int32_t cursor = g.s32(kQosProbeCursor);
  if (int32_t(n) <= cursor) cursor = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const GuestAddr record = SessionServiceMemberLookupSlot14(g, cursor);
    // The cursor is advanced and stored before the record is examined, so a return from the loop
    // resumes at the following slot next time. With n at 3 and the cursor at 2, the slots are
    // visited as 2, 0, 1.
    cursor = cursor + 1 == int32_t(n) ? 0 : cursor + 1;
    g.set_u32(kQosProbeCursor, uint32_t(cursor));
    if (!record) continue;
    const MemberRecord& r = g.ref<MemberRecord>(record);
    if (r.probeDone) continue;
    const uint32_t retry = r.probeRetryTick;
    // A zero retry tick means no retry is waiting; otherwise the member is passed over until 10
    // seconds have gone by.
    if (retry != 0 && !Expired(xapi::GetTickCount(g), retry, kQosRetryMs)) continue;
    const GuestAddr member = r.member;
    const uint64_t xuid = member ? rex::CallVirtual<uint64_t>(g, member, xs::kMemberXuid) : 0;
    // This must be stored before either outcome below, since both StartMemberProbe and
    // QosRecordResult read the member from this word.
    rex::StoreU64(g.base, kQosProbeXuid, xuid);
    const uint32_t own = GetNatType(g);
    const int32_t theirs = GetMemberNatType(g, xuid);
    if (NatTypesCompatible(g, own, uint32_t(theirs))) {
      SetPending(g, kQosMemberProbe);
      return kGo;
    }
    // An incompatible pair is recorded as a final failure without any lookup, and the search goes
    // on to the next slot.
    QosRecordResult(g, -1, 0, 0, 0);
  }
  g.set_u32(kQosProbeCursor, uint32_t(cursor));
  return kDone;
}

// Looks the member up again by XUID, because it may have left since IdleState chose it. False
// means that no lookup is running and nothing is held.
bool StartMemberProbe(Guest g) {
  const uint64_t xuid = rex::LoadU64(g.base, kQosProbeXuid);
  const GuestAddr member = SessionServiceGetMemberByXuid(g, xuid);
  if (!member) return false;
  g.set_u8(kQosLookupPending, 0);
  g.set_u32(kQosEvent, NewEvent(g));
  // The frame is 64 bytes: the address record at 0 to 35, four bytes of padding, the key at 40 to
  // 55 and the id at 56 to 63.
  rex::GuestStackFrame frame(g, kAddressRecordBytes + 16 + 8 + 4);
  const GuestAddr address = frame.addr(), key = frame.addr(40), id = frame.addr(56);
  rex::CallVirtual<uint32_t>(g, member, xs::kMemberQuery7, address);
  if (GuestAddr details = g.u32(kSessionDetailsBuffer)) {
    GuestMemmove(g.base, key, AddrOf(details, &xnet::SessionDetails::key_exchange_key), 16);
    GuestMemmove(g.base, id, AddrOf(details, &xnet::SessionDetails::session_id), 8);
  }
  // The lookup takes arrays of pointers. With a count of 1, each of these guest words serves as a
  // one-element array.
  g.set_u32(kQosLookupKeyList, key);
  g.set_u32(kQosLookupIdList, id);
  g.set_u32(kQosLookupAddressList, address);
  const int32_t r =
      xnet::XNetQosLookup(g, 1, kQosLookupAddressList, kQosLookupIdList, kQosLookupKeyList, 0, 0, 0,
                          kQosProbes, 0, 0, g.u32(kQosEvent), kQosResultPointer);
  if (r != 0) {
    EndLookup(g);
    return false;
  }
  g.set_u8(kQosLookupPending, 1);
  return true;
}

// Starts the lookup on the first run after the state is entered, then polls once per pass. Every
// path returns kDone, so waiting never spins the machine.
uint8_t MemberProbeState(Guest g) {
  if (Latch(g).changed && !StartMemberProbe(g)) {
    SetPending(g, kQosIdle);
    return kDone;
  }
  const GuestAddr block = g.u32(kQosResultPointer);
  const uint64_t xuid = rex::LoadU64(g.base, kQosProbeXuid);
  if (g.ref<xnet::QosBlock>(block).pending != 0) {
    // Waiting goes on only while the member is still present and the slot 12 member is the one the
    // details were read for. Otherwise the lookup is dropped and no result is recorded.
    if (SessionServiceGetMemberByXuid(g, xuid) &&
        SessionServiceGetSlot12MemberXuid(g) == rex::LoadU64(g.base, kQosInfoHostXuid)) {
      return kDone;
    }
    EndLookup(g);
    SetPending(g, kQosIdle);
    return kDone;
  }
  // This stays at -1 when no entry is complete, which is how a failed probe is recognised below.
  int16_t round_trip = -1;
  uint32_t up = 0, down = 0;
  const uint32_t n = EntryCount(g, block);
  for (uint32_t i = 0; i < n; ++i) {
    const xnet::QosInfo& e = xnet::QosBlockEntry(block, i).ref(g);
    if (!(e.flags & xnet::kQosEntryComplete)) continue;
    round_trip = int16_t(e.rtt_median.get());
    up = e.upstream;
    down = e.downstream;
  }
  // The figures were copied out above because this call gives the result block back to the
  // platform.
  EndLookup(g);
  uint8_t retry = 0;
  if (round_trip < 0) {
    const uint8_t j = SessionFindMemberIndexByXuid(g, xuid);
    // A failed probe is retried only if the member is still listed and now sits above the local
    // user: local index 1 and member index 3 retry, while 3 and 1 record a final failure.
    if (j != kNoMember && SessionFindLocalUserMemberIndex(g) < j) retry = 1;
  }
  QosRecordResult(g, round_trip, retry, up, down);
  SetPending(g, kQosIdle);
  return kDone;
}

// Keeps the first entry of the service's answer in kQosServiceResult and passes its rates on to
// the member records. Like the member probe, it polls once per pass.
uint8_t ServiceProbeState(Guest g) {
  if (Latch(g).changed) {
    g.set_u8(kQosLookupPending, 0);
    g.set_u32(kQosEvent, NewEvent(g));
    if (xnet::XNetQosServiceLookup(g, 0, g.u32(kQosEvent), kQosResultPointer) != 0) {
      EndLookup(g);
      SetPending(g, kQosIdle);
      return kDone;
    }
    g.set_u8(kQosLookupPending, 1);
  }
  const GuestAddr block = g.u32(kQosResultPointer);
  if (g.ref<xnet::QosBlock>(block).pending != 0) return kDone;
  // An empty answer leaves the earlier service result in place. The entry is copied, as the block
  // is released further down.
  if (EntryCount(g, block) >= 1) {
    g.ref<xnet::QosInfo>(kQosServiceResult) = xnet::QosBlockEntry(block, 0).ref(g);
  }
  if (ServiceReady(g)) {
    const auto& result = g.ref<xnet::QosInfo>(kQosServiceResult);
    for (int32_t i = 0; i < SessionServiceGetMemberCount(g); ++i) {
      if (!SessionServiceMemberReady(g, i)) continue;
      const GuestAddr record = SessionServiceMemberLookupSlot14(g, i);
      if (!record) continue;
      MemberRecord& r = g.ref<MemberRecord>(record);
      r.upstreamRate = uint32_t(result.upstream);
      r.downstreamRate = uint32_t(result.downstream);
      r.ratesKnown = r.ratesKnown2 = 1;
    }
  }
  EndLookup(g);
  SetPending(g, kQosIdle);
  // Stamped when the lookup ends, so the 10 seconds until the next service probe count from its
  // completion and not from its start.
  g.set_u32(kQosServiceLookupTick, xapi::GetTickCount(g));
  return kDone;
}

}  // namespace

// A non-zero handle means the worker was already started, and the call then returns 1 without
// touching its state.
uint32_t StartQosWorker(Guest g) {
  if (g.u32(kQosThreadHandle)) return 1;
  // The flag and all the state below must be set before the thread starts. The thread tests the
  // flag first and would leave at once if it were still 0.
  rex::ppc::StoreReleaseU8(g.base, kQosRunFlag, 1);
  StateLatchInit(g, kQosStateLatch, kQosIdle);
  g.set_u32(kQosProbeCursor, 0);
  rex::StoreU64(g.base, kQosProbeXuid, 0);
  g.set_u8(kQosLookupPending, 0);
  rex::StoreU64(g.base, kQosInfoHostXuid, 0);
  g.set_u32(kQosServiceLookupTick, 0);
  GuestMemset(g.base, kQosServiceResult, 0, sizeof(xnet::QosInfo));
  GuestMemset(g.base, kQosListenSessionId, 0, 8);
  const uint32_t handle = ThreadStart(g, QosWorkerThreadAddress, kQosWorkerProcessor);
  g.set_u32(kQosThreadHandle, handle);
  if (!handle) {
    // The handle word is 0 at this point, so a later call can try the start again.
    rex::ppc::StoreReleaseU8(g.base, kQosRunFlag, 0);
    return 0;
  }
  return 1;
}

// The run flag is tested only between passes, so a stop takes effect after the current pass and
// sleep. The cleanup then happens on this same thread, with no pass running beside it.
uint32_t QosWorkerThread(Guest g, uint32_t parameter) {
  (void)parameter;
  while (rex::ppc::LoadAcquireU8(g.base, kQosRunFlag)) {
    QosWorkerPass(g);
    xapi::SleepEx(g, kWorkerSleepMs, 1);
  }
  EndLookup(g);
  // Set only by a successful QosListen, so a listener that was never enabled is not released.
  if (g.u8(kQosListening)) {
    rex::GuestStackFrame frame(g, 8);
    if (GuestAddr details = g.u32(kSessionDetailsBuffer)) {
      GuestMemmove(g.base, frame.addr(), AddrOf(details, &xnet::SessionDetails::session_id), 8);
    }
    xnet::XNetQosListen(g, frame.addr(), 0, 0, 0, xnet::kQosListenRelease);
    g.set_u8(kQosListening, 0);
  }
  // Clearing these makes the next session look new, so that its details are fetched and listened
  // for again.
  g.set_u8(kQosSessionInfoChanged, 0);
  rex::StoreU64(g.base, kQosInfoHostXuid, 0);
  GuestMemset(g.base, kQosListenSessionId, 0, 8);
  return 0;
}

// Does nothing without a session service. Both probe states always return kDone, so a usual pass
// is one idle run, or an idle run followed by the probe it asked for.
void QosWorkerPass(Guest g) {
  if (!g.u32(kSessionService)) return;
  for (uint32_t n = 0; QosLookupMachine(g) == kGo;) {
    if (++n == kMaxMachineRuns) {
      REX_LOG_ONCE(rex::SessionLog(), warn, "QoS machine stopped after {} runs in one pass", n);
      return;
    }
  }
}

uint8_t QosLookupMachine(Guest g) {
  // The commit comes first so that a state requested by the previous run is the one dispatched
  // here.
  StateLatchCommit(g, kQosStateLatch);
  switch (int16_t(Latch(g).current)) {
    case kQosIdle:
      return IdleState(g);
    case kQosMemberProbe:
      return MemberProbeState(g);
    case kQosServiceProbe:
      return ServiceProbeState(g);
    default:
      return kDone;
  }
}

// Reads the session handle, then the session details, and raises the changed flag only when the
// session id differs from the last one stored. Every failure leaves the flag at 0.
void RefreshQosSessionInfo(Guest g) {
  g.set_u8(kQosSessionInfoChanged, 0);
  const GuestAddr s = g.u32(kSessionService);
  if (!s) return;
  rex::StoreU64(g.base, kQosInfoHostXuid, SessionServiceGetSlot12MemberXuid(g));
  rex::GuestStackFrame frame(g, 8);
  const GuestAddr value = frame.addr(), size = frame.addr(4);
  // This word gives the buffer size to both calls: 4 for the handle, then 320 for the details.
  g.set_u32(size, 4);
  const GuestAddr details = g.u32(kSessionDetailsBuffer);
  bool ok = rex::CallVirtual<int32_t>(g, s, xs::kServiceReadOption, kSessionHandleOption, value,
                                      size) == 0;
  if (ok && !details) {
    REX_LOG_ONCE(rex::SessionLog(), warn, "no session details buffer: details not fetched");
    ok = false;
  }
  if (ok) {
    g.set_u32(size, kSessionDetailsBytes);
    ok = xnet::XSessionGetDetails(g, g.u32(value), size, details, 0) == 0;
  }
  if (!ok) {
    // Forgetting the XUID makes the comparison in IdleState fail again, so a later pass repeats
    // the fetch.
    rex::StoreU64(g.base, kQosInfoHostXuid, 0);
    return;
  }
  if (std::memcmp(g.base + details + offsetof(xnet::SessionDetails, session_id),
                  g.base + kQosListenSessionId, 8) != 0) {
    g.set_u8(kQosSessionInfoChanged, 1);
    GuestMemmove(g.base, kQosListenSessionId, AddrOf(details, &xnet::SessionDetails::session_id),
                 8);
  } else {
    // The same id as before is treated like a failed fetch: the XUID is cleared and the details
    // are read again on a later pass.
    rex::StoreU64(g.base, kQosInfoHostXuid, 0);
  }
}

void QosListen(Guest g) {
  if (!g.u8(kQosSessionInfoChanged)) return;
  const GuestAddr data = g.u32(kQosListenDataPointer);
  // The size is in bytes and leaves out the terminator: a text of 5 characters gives 10, and a
  // null pointer gives 0.
  const uint32_t size = data ? 2 * crt::Wcslen(g, data) : 0;
  rex::GuestStackFrame frame(g, 8);
  if (GuestAddr details = g.u32(kSessionDetailsBuffer)) {
    GuestMemmove(g.base, frame.addr(), AddrOf(details, &xnet::SessionDetails::session_id), 8);
  }
  if (xnet::XNetQosListen(g, frame.addr(), data, size, 0,
                          xnet::kQosListenEnable | xnet::kQosListenSetData) != 0) {
    return;
  }
  g.set_u8(kQosListening, 1);
  const uint8_t n = SessionFindLocalUserMemberIndex(g);
  // Probing begins just below the local user: index 3 sets the cursor to 2. A value beyond the
  // member range does no harm, as IdleState resets a cursor that is not below its count.
  if (n != 0) g.set_u32(kQosProbeCursor, uint32_t(n) - 1);
}

// Writes one probe's outcome to the probed member's record and to the record of each member for
// which the slot 17 check against it holds, so one lookup serves them all. If the probed member
// has no record, nothing is written.
void QosRecordResult(Guest g, int16_t round_trip, uint8_t retry, uint32_t up, uint32_t down) {
  (void)up, (void)down;
  const uint64_t xuid = rex::LoadU64(g.base, kQosProbeXuid);
  const GuestAddr record = SessionServiceMemberLookupSlot15(g, xuid);
  if (!record) return;
  StoreResult(g, record, round_trip, retry);
  for (int32_t i = 0; i < SessionServiceGetMemberCount(g); ++i) {
    const GuestAddr other = SessionServiceGetMember(g, i);
    const GuestAddr probed = SessionServiceGetMemberByXuid(g, xuid);
    if (!SessionMemberSlot17IsOne(g, other, probed)) continue;
    if (GuestAddr r = SessionServiceMemberLookupSlot14(g, i)) StoreResult(g, r, round_trip, retry);
  }
}

int32_t GetMemberNatType(Guest g, uint64_t xuid) {
  const GuestAddr m = SessionServiceGetMemberByXuid(g, xuid);
  // An unknown member gives -1, which IdleState passes on to NatTypesCompatible as an unsigned
  // value.
  return m ? rex::CallVirtual<int32_t>(g, m, xs::kMemberQuery6) : -1;
}

}  // namespace qf
