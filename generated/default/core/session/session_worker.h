// The session worker: pumps the network session library every 5 ms under the session mutex, lets
// this console's members refresh, keeps a snapshot of the members' ids and reaps the hand-off
// thread. And the notification routine that passes system notifications on to the service, the
// sign-in change one second late through the hand-off thread.
//
// Threads: the worker runs on hardware thread 4; `ForwardSessionNotification` on the main thread
// (the notification pump). The hand-off handle is written and read under the hand-off mutex.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kHandOffThreadHandle = 0x829A0718;  // u32, 0 = none
inline constexpr GuestAddr kDeferredEventCode = 0x829A0714;    // u32
inline constexpr GuestAddr kDeferredEventValue = 0x829A0710;   // u32
inline constexpr GuestAddr kMemberXuidSnapshot = 0x829A1848;   // 12 x u64
inline constexpr uint32_t kMemberXuidSnapshotEntries = 12;
inline constexpr GuestAddr kServiceIdleMark = 0x829A07DD;  // u8

// The sign-in change: the notification passed on one second late.
inline constexpr uint32_t kNotificationSignInChanged = 10;
inline constexpr uint32_t kHandOffDelayMs = 1000;
inline constexpr uint32_t kWorkerSleepMs = 5;
inline constexpr int32_t kServiceStateIdle = 0, kServiceStateInSession = 5;

QF_ROUTINE(0x82430B28, uint32_t, SessionWorkerThread, uint32_t parameter);
// One pass of the worker without its sleep (the thread's loop body).
void SessionWorkerPass(Guest g);
uint32_t RefreshLocalMembers(Guest g);
void SnapshotMemberXuids(Guest g);
uint32_t IsHandOffThreadRunning(Guest g);
// Also called CreateWorkerThreadOnProcessor.
void ForwardSessionNotification(Guest g, uint32_t id, uint32_t value);
// The guest address of ForwardSessionNotification in the notification routines (a host thunk).
GuestAddr ForwardSessionNotificationEntry(Guest g);

}  // namespace qf
