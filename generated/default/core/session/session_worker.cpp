/*
 * A worker thread repeats a pass that pumps the session service, refreshes the members on this
 * console and copies member ids into a fixed table, while a notification routine passes system
 * events to the same service. The two sides meet in the hand-off handle: the notification side
 * stores it, and either side may close it once its thread has ended. That word is read and written
 * only under the hand-off mutex.
 */
#include "core/session/session_worker.h"

#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "platform/guest_string.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xthread.h"
#include "rex/logging.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

namespace xs = xsession;

// The hand-off thread's exit code; false when it cannot be read.
bool HandOffExitCode(Guest g, uint32_t handle, uint32_t& code) {
  rex::GuestStackFrame frame(g, 16);
  if (!xapi::GetExitCodeThread(g, handle, frame.addr())) return false;
  code = g.u32(frame.addr());
  return true;
}

// Under the hand-off mutex: closes the handle of an ended hand-off thread. 1 while it runs.
uint32_t ReapHandOffThread(Guest g) {
  const uint32_t handle = g.u32(kHandOffThreadHandle);
  uint32_t code = 0;
  // A failed exit-code query also answers 0 but leaves the handle word in place, so a later call
  // tries again.
  if (!handle || !HandOffExitCode(g, handle, code)) return 0;
  if (code == xapi::kStillActive) return 1;
  xapi::CloseHandle(g, handle);
  // Cleared within the same locked section, so the next caller cannot close the handle a second
  // time.
  g.set_u32(kHandOffThreadHandle, 0);
  return 0;
}

}  // namespace

uint32_t SessionWorkerThread(Guest g, uint32_t parameter) {
  (void)parameter;
  if (!rex::ppc::LoadAcquireU8(g.base, kSessionWorkerRunFlag)) return 0;
  for (;;) {
    SessionWorkerPass(g);
    xapi::SleepEx(g, kWorkerSleepMs, 1);
    if (!rex::ppc::LoadAcquireU8(g.base, kSessionWorkerRunFlag)) return 0;
  }
}

void SessionWorkerPass(Guest g) {
  if (SessionLayerRunning(g)) {
    SessionServicePump(g);
    RefreshLocalMembers(g);
  }
  if (GuestAddr s = g.u32(kSessionService)) {
    // In states other than these two the id table keeps its last contents, neither cleared nor
    // refilled.
    const int32_t state = rex::CallVirtual<int32_t>(g, s, xs::kServiceState);
    if (state == kServiceStateIdle) {
      GuestMemset(g.base, kMemberXuidSnapshot, 0, 8 * kMemberXuidSnapshotEntries);
      g.set_u8(kServiceIdleMark, 1);
    } else if (state == kServiceStateInSession) {
      SnapshotMemberXuids(g);
    }
  }
  SessionLock lock(g, kHandOffMutex);
  ReapHandOffThread(g);
}

uint32_t RefreshLocalMembers(Guest g) {
  const GuestAddr s = g.u32(kSessionService);
  if (!s) return 1;
  // The count is asked again on each turn, so a list that shrinks during the loop ends it early.
  for (int32_t i = 0; i < rex::CallVirtual<int32_t>(g, s, xs::kServiceMemberCount); ++i) {
    GuestAddr m = rex::CallVirtual<GuestAddr>(g, s, xs::kServiceMemberByIndex, i);
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) != 0) {
      rex::CallVirtual<void>(g, m, xs::kMemberSetFigures, -1, -1, -1, -1);
    }
  }
  return 1;
}

void SnapshotMemberXuids(Guest g) {
  GuestMemset(g.base, kMemberXuidSnapshot, 0, 8 * kMemberXuidSnapshotEntries);
  const GuestAddr s = g.u32(kSessionService);
  if (!s) return;
  for (int32_t i = 0; i < rex::CallVirtual<int32_t>(g, s, xs::kServiceMemberCount); ++i) {
    GuestAddr m = rex::CallVirtual<GuestAddr>(g, s, xs::kServiceMemberByIndex, i);
    // Ids are placed by member index: index 3 goes to byte 24 and index 11 to byte 88, the last
    // entry. A null member leaves its entry 0.
    if (!m || uint32_t(i) >= kMemberXuidSnapshotEntries) continue;
    rex::StoreU64(g.base, kMemberXuidSnapshot + 8 * uint32_t(i),
                  rex::CallVirtual<uint64_t>(g, m, xs::kMemberXuid));
  }
}

uint32_t IsHandOffThreadRunning(Guest g) {
  SessionLock lock(g, kHandOffMutex);
  return ReapHandOffThread(g);
}

void ForwardSessionNotification(Guest g, uint32_t id, uint32_t value) {
  const GuestAddr s = g.u32(kSessionService);
  if (!SessionLayerRunning(g) || !s) return;
  // While a hand-off is in progress any notification is dropped, not queued.
  if (IsHandOffThreadRunning(g)) return;
  if (id != kNotificationSignInChanged) {
    rex::CallVirtual<void>(g, s, xs::kServicePostEvent, id, value);
    return;
  }
  // Created suspended so that the handle is recorded and the processor chosen before the thread
  // runs. A failed creation stores 0, which the reaper takes as no thread.
  const uint32_t handle =
      xapi::CreateThread(g, 0, 0, DeferredSessionEventThreadEntry(g), 0, xapi::kCreateSuspended, 0);
  {
    SessionLock lock(g, kHandOffMutex);
    g.set_u32(kHandOffThreadHandle, handle);
  }
  if (!handle) {
    rex::SessionLog().warn("the sign-in change could not be handed to the service");
    return;
  }
  xapi::XSetThreadProcessor(g, handle, kSessionWorkerProcessor);
  xapi::ResumeThread(g, handle);
  // Read by the thread after its one-second sleep.
  rex::ppc::StoreReleaseU32(g.base, kDeferredEventValue, value);
  rex::ppc::StoreReleaseU32(g.base, kDeferredEventCode, kNotificationSignInChanged);
}

}  // namespace qf
