/*
 * Brings the network session layer up and down and writes the guest memory words its parts share.
 * SessionLayerInit puts those words in their idle state and makes the mutexes, the audio engine
 * and the listener. StartSessionLayer first shuts down what still runs, settles which users take
 * part, hands the engine and listener to the session library and then starts the two workers.
 * ShutdownOnlineSession takes this apart again: search, workers, service, started byte. Zero in a
 * handle or pointer word means "not there", and the later steps test for it, so init has to run
 * first.
 */
#include "core/session/session_layer.h"

#include "core/files/memory_kinds.h"
#include "core/initialisers/initialisers.h"
#include "core/input/input_globals.h"
#include "core/input/player_slots.h"
#include "core/main_loop/thread_start.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/qos_worker.h"
#include "core/session/session_hosting.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "core/session/session_worker.h"
#include "core/system/notification_pump.h"
#include "core/system/online_group.h"
#include "core/system/session_notice_overlay.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/audio/xaudio2.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xthread.h"
#include "platform/xapi/xtime.h"
#include "rex/logging.h"
#include "rex/ppc/shared_word.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

namespace xs = xsession;

inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
inline constexpr uint32_t kSigninLocal = 1, kSigninOnline = 2;
// The QoS block starts at its lookup tick, then the result.
inline constexpr uint32_t kQosBlockBytes = 28;
// Ties the byte count to the layout: the block cleared at start-up must end exactly where the
// QosInfo result ends, so a size change on either side stops the build.
static_assert(kQosServiceLookupTick + kQosBlockBytes == kQosServiceResult + sizeof(xnet::QosInfo));

// A member name slot emptied in place: capacity and heap buffer stay.
void EmptyNameSlot(Guest g, GuestAddr slot) {
  // Both the length and the first character are cleared, so a reader going by length and one going
  // by the terminator agree that the name is empty.
  g.ref<stl::WString>(slot).length = 0;
  if (const GuestAddr text = stl::WString::Data(g, slot)) g.set_u16(text, 0);
}

// Stops one worker: clears its run flag, waits for its thread to end, closes the handle.
void StopWorker(Guest g, GuestAddr handle_word, GuestAddr run_flag, const char* name) {
  // A zero handle means no thread was started, which makes a repeated stop harmless.
  const uint32_t handle = g.u32(handle_word);
  if (!handle) return;
  // The flag must drop before the wait: the wait has no time limit and relies on the worker seeing
  // it.
  rex::ppc::StoreReleaseU8(g.base, run_flag, 0);
  xapi::WaitForSingleObject(g, handle, kWaitForever);
  rex::GuestStackFrame frame(g, 16);
  // The exit code itself is dropped; the call only shows whether the handle still answers, and the
  // handle is closed either way.
  if (!xapi::GetExitCodeThread(g, handle, frame.addr())) {
    rex::SessionLog().warn("the {} thread cannot be queried; taken as ended", name);
  }
  xapi::CloseHandle(g, handle);
  // StartSessionLayer starts a session worker only when its word is 0, so a closed handle must not
  // stay here.
  g.set_u32(handle_word, 0);
}

// The second audio engine and its mastering voice; both 0 when either cannot be made.
void CreateSessionAudio(Guest g) {
  const int32_t hr = rex::CallGuest<int32_t>(g, addr::kXAudio2Create, kSessionAudioEngine, 0u,
                                             kSessionAudioProcessor);
  const GuestAddr engine = g.u32(kSessionAudioEngine);
  if (hr < 0 || !engine) {
    g.set_u32(kSessionAudioEngine, 0);
    rex::SessionLog().warn("the session audio engine could not be made ({:#x})", uint32_t(hr));
    return;
  }
  const int32_t voice = rex::CallVirtual<int32_t>(g, engine, xaudio2::kEngineCreateMasteringVoice,
                                                  kSessionMasteringVoice, 0u, 0u, 0u, 0u, 0u);
  // An engine without a mastering voice is released again, so a non-zero engine word means that
  // both were made.
  if (voice < 0) {
    rex::CallVirtual<void>(g, engine, xaudio2::kEngineRelease);
    g.set_u32(kSessionAudioEngine, 0);
    rex::SessionLog().warn("the session mastering voice could not be made ({:#x})",
                           uint32_t(voice));
  }
}

// An existing listener is kept, and with it the handlers already registered. Zeroing a new one
// leaves every handler entry at "none"; a failed allocation stores 0, which
// RegisterSessionEventHandler tests for.
void CreateSessionListener(Guest g) {
  if (g.u32(kSessionListener)) return;
  const GuestAddr l = crt::OperatorNew(g, sizeof(SessionListener));
  if (l) {
    GuestMemset(g.base, l, 0, sizeof(SessionListener));
    g.ref<SessionListener>(l).vtable = SessionListener::kVTable;
  }
  g.set_u32(kSessionListener, l);
}

}  // namespace

// A record counts as free when its member is 0, which is what SessionListenerOnMemberJoined looks
// for. The three fields set after the clearing have free values of their own.
void ResetMemberRecords(Guest g) {
  for (uint32_t i = 0; i < kMemberRecordCount; ++i) {
    MemberRecord& r = g.ref<MemberRecord>(kMemberRecords + i * sizeof(MemberRecord));
    r = {};
    r.tieBreak = kTieBreakFree;
    r.linkClass = kLinkClassFree;
    r.roundTrip = kRoundTripNone;
  }
}

// The service, search and thread words are overwritten without releasing what they name, so none
// of them may be live when this runs.
void SessionLayerInit(Guest g) {
  rex::CallGuest<uint32_t>(g, addr::kOnlineStartup, kOnlineStartupRecord);
  g.set_u8(kSessionLayerStarted, 0);
  g.set_u32(kSessionAudioEngine, 0);
  g.set_u32(kSessionMasteringVoice, 0);
  g.set_u32(kSessionService, 0);
  g.set_u32(kSessionSearch, 0);
  g.set_u32(kSessionUserIndex, kNoSessionUser);
  g.set_u32(kSessionCreateFlags, 0);
  g.set_u32(kListenerStatusTick, xapi::GetTickCount(g));
  g.set_u32(kListenerStatusCount, 0);
  GuestMemset(g.base, kSessionSpareBlock, 0, kSessionSpareBlockSize);

  g.set_u8(kServiceIdleMark, 0);
  g.set_u8(kInviteJoinPending, 0);
  rex::StoreSharedU32(g.base, kSessionModeWord, kSessionModeDefault);
  g.set_u8(kSessionWorkerRunFlag, 0);
  g.set_u32(kSearchContextValue800B, 1);
  g.set_u32(kSearchContextValue800A, 1);
  g.set_u32(kSessionPumpCount, 0);
  g.set_u32(kSessionSearchLimit, kSessionSearchLimitDefault);
  GuestMemset(g.base, kSessionCreateValues64, 0, kSessionCreateValues64Size);
  g.set_u32(kHostSlotCountB, 2);
  g.set_u32(kHostSlotCountA, 0);
  g.set_u32(kSessionCreateValue16, 0);
  g.set_u32(kSessionCreateValue18, 0);
  g.set_u32(kSessionCreateValue19, 0);
  g.set_u32(kSessionWorkerThreadHandle, 0);
  SessionMemberTable& table = g.ref<SessionMemberTable>(kSessionMemberTable);
  table.memberCount = 0;
  table.activeUserMemberIndex = 0;
  table.remoteMemberMask = 0;
  table.lastSendMask = 0;
  table.localMemberMask = 0;
  table.localMemberCount = 0;
  // The names are strings that own heap buffers, so they are emptied one by one; zeroing their
  // memory would lose the buffers.
  for (uint32_t i = 0; i < kSessionMembers; ++i) {
    EmptyNameSlot(g, kSessionMemberNames + kSessionMemberNameStride * i);
    table.memberXuids[i] = {};
  }
  table.slot12MemberXuid = {};
  table.cachedSlot11IsOne = 0;
  g.set_u32(kInputSendSpacing, 0);
  g.set_u32(kInputSendClass, kInputSendClassDefault);
  GuestMemset(g.base, kSendPauseCounters, 0, 4 * kSendPauseCounterCount);
  g.set_u32(kSendCursor, 0);
  ResetMemberRecords(g);

  // The old buffer is freed before a new one is asked for, and the word is 0 in between, so it
  // never names freed memory.
  if (GuestAddr old = g.u32(kSessionDetailsBuffer)) FreeMemoryOfKind(g, old, kMemoryKindGpu);
  g.set_u32(kSessionDetailsBuffer, 0);
  g.set_u32(kSessionDetailsBuffer, AllocMemoryOfKind(g, kSessionDetailsBytes, kMemoryKindGpu));
  g.set_u8(kQosSessionInfoChanged, 0);
  g.set_u8(kQosListening, 0);
  rex::StoreU64(g.base, kQosInfoHostXuid, 0);
  GuestMemset(g.base, kQosListenSessionId, 0, 8);
  GuestMemset(g.base, kQosServiceLookupTick, 0, kQosBlockBytes);
  g.set_u8(kQosRunFlag, 0);
  g.set_u32(kQosThreadHandle, 0);
  StateLatchInit(g, kQosStateLatch, kQosIdle);
  g.set_u8(kSessionEventByteA, 0);
  g.set_u8(kSessionEventByteB, 0);
  g.set_u32(kHandOffThreadHandle, 0);
  g.set_u32(kListenerStatusWord, 0);
  ResetSessionNoticeQueue(g);

  // Neither mutex has an owner at creation, so the first thread to lock one gets it at once.
  g.set_u32(kSessionMutex, xapi::CreateMutexA(g, 0, 0, 0));
  g.set_u32(kHandOffMutex, xapi::CreateMutexA(g, 0, 0, 0));
  // The listener and the group list do not depend on the audio engine: without them no handler
  // could ever be registered.
  CreateSessionAudio(g);
  CreateSessionListener(g);
  GuestMemset(g.base, kOnlineGroupList, 0, kOnlineGroupListSize);
  g.set_u8(kGroupLocalUserCount, 0);
  g.set_u8(kGroupHasActiveUser, 0);
  RefreshOnlineGroupList(g);
}

uint32_t StartSessionLayer(Guest g, uint32_t user_index, uint32_t users_word) {
  // From here on no worker of an earlier session runs, so the user words can be changed.
  ShutdownOnlineSession(g);
  g.set_u32(kSessionUserIndex, user_index);
  g.set_u32(kSessionCreateFlags, 0);
  ResetSessionNoticeQueue(g);
  const uint32_t mode = rex::LoadSharedU32(g.base, kSessionModeWord);
  for (uint32_t i = 0; i < kLocalUsers; ++i) {
    const uint32_t state = xam::XamUserGetSigninState(g, i);
    // A user signed in only locally counts in modes 0 and 1; in the default mode, 2, the user must
    // be online.
    const bool usable = state == kSigninOnline || (state == kSigninLocal && mode <= 1);
    if (!usable) continue;
    if (g.u32(kSessionUserIndex) == kNoSessionUser) g.set_u32(kSessionUserIndex, i);
    g.set_u32(kSessionCreateFlags, g.u32(kSessionCreateFlags) | 1u << i);
  }
  // The failure exits share this, so a failed start leaves no invite pad behind.
  auto fail = [&] {
    g.set_u32(kInvitePad, uint32_t(-1));
    return 0u;
  };
  if (g.u32(kSessionUserIndex) == kNoSessionUser) return fail();
  FetchAcceptedInvite(g);
  const uint32_t shift = user_index & 63;
  // Shifting a 32-bit value by 32 or more is undefined, so shifts of 32 to 63 give 0 and fail the
  // test below. With pads 0 and 2 usable the mask is 5: user 2 gives bit value 4 and passes, user
  // 1 gives 2 and fails.
  const uint32_t bit = shift < 32 ? 1u << shift : 0;
  if ((g.u32(kSessionCreateFlags) & bit) == 0) return fail();
  g.set_u32(kSessionUserIndex, user_index);
  // A non-zero users_word replaces the collected mask outright.
  g.set_u32(kSessionCreateFlags, users_word ? users_word : g.u32(kSessionCreateFlags) | 1);

  if (!SessionLayerRunning(g)) {
    const int32_t r =
        rex::CallGuest<int32_t>(g, addr::kNetworkSessionStartup, mode, g.u32(kSessionListener), 0u,
                                g.u32(kSessionAudioEngine), kSessionService);
    if (r != 0) return fail();
    // Raised only after the library has started and filled in the service word, so a thread that
    // reads 1 with acquire also sees that pointer.
    rex::ppc::StoreReleaseU8(g.base, kSessionLayerStarted, 1);
    if (GuestAddr s = g.u32(kSessionService)) {
      rex::GuestStackFrame frame(g, 16);
      rex::CallVirtual<int32_t>(g, s, xs::kServiceWriteOption, 0u, frame.addr(), 4u);
    }
    // Repeated starts may ask for this again, since a routine already listed is not added twice.
    AddNotificationListener(g, ForwardSessionNotificationEntry(g));
  }
  g.set_u8(kSessionSearchByte, 0);
  g.ref<SessionMemberTable>(kSessionMemberTable).memberCount = 0;
  RefreshOnlineGroupList(g);
  ReleaseSessionSearch(g);
  if (!g.u32(kSessionWorkerThreadHandle)) {
    // The flag goes up before the thread exists; otherwise the worker could read 0 on its first
    // look. It is taken back when no thread was made.
    rex::ppc::StoreReleaseU8(g.base, kSessionWorkerRunFlag, 1);
    const uint32_t handle = ThreadStart(g, SessionWorkerThreadAddress, kSessionWorkerProcessor);
    g.set_u32(kSessionWorkerThreadHandle, handle);
    if (!handle) rex::ppc::StoreReleaseU8(g.base, kSessionWorkerRunFlag, 0);
  }
  StartQosWorker(g);
  // JoinSessionFromInvite takes this mark down again when it makes its attempt.
  if (FetchAcceptedInvite(g)) g.set_u8(kInviteJoinPending, 1);
  // The listener raises these bytes as members join and leave; what an earlier session left is
  // dropped.
  g.set_u8(kSessionEventByteA, 0);
  g.set_u8(kSessionEventByteB, 0);
  g.set_u32(kListenerStatusWord, 0);
  return 1;
}

void ShutdownOnlineSession(Guest g) {
  if (SessionLayerRunning(g)) {
    ReleaseSessionSearch(g);
    StopSessionWorker(g);
    StopQosWorker(g);
    if (GuestAddr s = g.u32(kSessionService)) {
      rex::CallVirtual<void>(g, s, xs::kServiceRelease);
      g.set_u32(kSessionService, 0);
    }
    rex::ppc::StoreReleaseU8(g.base, kSessionLayerStarted, 0);
    // Frees the whole table at once instead of relying on one leave callback per member.
    ResetMemberRecords(g);
  }
  ResetSessionMembershipAndResume(g);
  ClearMembershipEndFlag(g);
}

void StopSessionWorker(Guest g) {
  StopWorker(g, kSessionWorkerThreadHandle, kSessionWorkerRunFlag, "session worker");
}

void StopQosWorker(Guest g) {
  StopWorker(g, kQosThreadHandle, kQosRunFlag, "QoS worker");
}

void ClearMembershipEndFlag(Guest g) {
  g.set_u8(kMembershipEndFlag, 0);
}

// Compares the stored guest addresses word by word; `last` is one past the end, so an empty list
// goes straight to the append.
void AddNotificationListener(Guest g, GuestAddr routine) {
  const auto& list = g.ref<stl::Vector>(kNotificationListenerList);
  for (GuestAddr at = list.first; at < list.last; at += 4) {
    if (g.u32(at) == routine) return;
  }
  stl::VectorAppendWord(g, kNotificationListenerList, routine);
}

}  // namespace qf
