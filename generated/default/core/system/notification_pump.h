// The system notification pump: once a frame it takes one system notification, updates the
// sign-in block from it, hands it to every routine the session layer registered, opens the
// sign-in UI when one was asked for, and finishes a sign-out one second after the last user left.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/system/award_queue.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kNotificationListenerHandle = 0x829A21E4;  // u32
inline constexpr GuestAddr kKnownUserXuids = 0x829A2218;              // u64[4]
inline constexpr GuestAddr kKnownUserSigninResults = 0x829A2238;      // u32[4]
inline constexpr GuestAddr kSignOutTimerRunning = 0x829A21E8;         // u8
inline constexpr GuestAddr kSignOutTick = 0x829A21EC;                 // u32, milliseconds
// {u32 first, u32 last, u32 end}: guest routines called (id, parameter) for every notification.
inline constexpr GuestAddr kNotificationListenerList = 0x829A2248;

// The guest routine that empties the pending award queue (its owner is the platform frame step).

inline constexpr uint32_t kNotificationAreas = 0x83;
inline constexpr uint32_t kSignOutDelayMs = 1000;

// Start-up: the sign-in block's start values, an empty routine list, the listener and the first
// sign-in state.
void CreateNotificationListener(Guest g);
void NotificationPump(Guest g);

}  // namespace qf
