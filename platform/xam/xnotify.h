// System notifications: one queue that the game's listener reads, one notification at a time. The
// platform's own stand-ins post to it (a system UI opening and closing, sign-in changes); tests
// post whatever they need. Thread-safe.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::xam {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kNotifySystemUi = 9;         // parameter 1 opened, 0 closed
inline constexpr uint32_t kNotifySigninChanged = 0xA;  // parameter: mask of users
inline constexpr uint32_t kNotifyLiveConnectionChanged = 0x02000001;
inline constexpr uint32_t kNotifyInviteAccepted = 0x02000002;
inline constexpr uint32_t kNotifyFriendsGroupChanged = 0x0E040002;

// A listener handle (never 0 or 0xFFFFFFFF). Every listener reads the one queue; the area mask is
// recorded and not used to filter.
uint32_t XamNotifyCreateListener(Guest g, uint64_t areas);
// Takes the oldest notification (the oldest with id `match` when `match` is not 0) into `id` and
// `parameter`; 1 when one was taken, 0 when none waits or `listener` is not a listener.
uint32_t XNotifyGetNext(Guest g, uint32_t listener, uint32_t match, GuestAddr id,
                        GuestAddr parameter);

void PostNotification(uint32_t id, uint32_t parameter);
// Empties the queue.
void ResetNotifications();
size_t PendingNotifications();

}  // namespace qf::xam
