#include "core/system/award_queue.h"
#include "quillfang_pch.h"

#include "core/system/notification_pump.h"
#include "core/system/online_group.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "platform/xam/xnotify.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kSigninUiOnlineOnly = 2;
constexpr uint32_t kSigninUiOption = 0x80000;
constexpr uint32_t kMaxListenerRoutines = 10000;

void SignInChanged(Guest g) {
  g.set_u8(kSignOutTimerRunning, 0);
  uint32_t present = 0;
  for (uint32_t u = 0; u < kLocalUsers; ++u)
    if (xam::XamUserGetSigninState(g, u) != xam::kSigninStateNotSignedIn) ++present;
  if (present == 0) {
    g.set_u8(kSignOutTimerRunning, 1);
    g.set_u32(kSignOutTick, TickCount(g));
    return;
  }
  rex::GuestStackFrame frame(g, xam::kSigninInfoSize);
  uint32_t mask = g.u32(kActivePadUserMask);
  for (uint32_t u = 0; u < kLocalUsers; ++u) {
    uint32_t r = xam::XUserGetSigninInfo(g, u, 2, frame.addr());
    uint64_t xuid = rex::LoadU64(g.base, frame.addr() + xam::kSigninInfoXuid);
    GuestAddr known_xuid = kKnownUserXuids + 8 * u;
    GuestAddr known_result = kKnownUserSigninResults + 4 * u;
    bool changed = r != g.u32(known_result) ||
                   (r != rex::kErrorNoSuchUser && xuid != rex::LoadU64(g.base, known_xuid));
    if (changed && (mask & (1u << u)) && GetActivePadWord(g) != -1) {
      g.set_u8(kUserEventFlag, 1);
      ForgetStorageDevice(g);
    }
    rex::StoreU64(g.base, known_xuid, xuid);
    g.set_u32(known_result, r);
  }
  RefreshSignInState(g);
}

void Dispatch(Guest g, uint32_t id, uint32_t parameter) {
  switch (id) {
    case xam::kNotifySystemUi: {
      g.set_u8(kSystemUiVisible, parameter != 0 ? 1 : 0);
      int32_t count = g.s32(kSignedInCount);
      bool out_of_bounds = count < g.s32(kMinSignedInUsers) || count > g.s32(kMaxSignedInUsers);
      g.set_u8(kSignInUiRequested, out_of_bounds ? 1 : 0);
      break;
    }
    case xam::kNotifySigninChanged:
      SignInChanged(g);
      break;
    case xam::kNotifyLiveConnectionChanged:
      g.set_u32(kLiveConnectionStatus, parameter);
      break;
    case xam::kNotifyInviteAccepted:
      g.set_u8(kInvitePending, 1);
      g.set_u32(kInviteUser, parameter);
      break;
    case xam::kNotifyFriendsGroupChanged:
      RefreshOnlineGroupList(g);
      break;
    default:
      break;
  }
}

void CallListenerRoutines(Guest g, uint32_t id, uint32_t parameter) {
  uint32_t n = 0;
  for (GuestAddr at = g.u32(kNotificationListenerList); at < g.u32(kNotificationListenerList + 4);
       at += 4) {
    if (++n > kMaxListenerRoutines) {
      REX_LOG_ONCE(rex::SystemLog(), warn, "notification routine list cut at {} entries",
                   kMaxListenerRoutines);
      return;
    }
    rex::CallGuest(g, g.u32(at), id, parameter);
  }
}

}  // namespace

void CreateNotificationListener(Guest g) {
  g.set_u32(kMinSignedInUsers, 0);
  g.set_u32(kMaxSignedInUsers, 4);
  g.set_u8(kOnlineOnlySignIn, 0);
  g.set_u32(kSignInUiPanes, 1);
  g.set_u32(kSignedInMask, 0);
  g.set_u32(kOnlineSignedInMask, 0);
  g.set_u32(kNotificationListenerHandle, 0);
  g.set_u32(kSignedInCount, 0);
  g.set_u32(kFirstSignedInUser, uint32_t(-1));
  g.set_u32(kActivePadWord, uint32_t(-1));
  rex::StoreU64(g.base, kActiveUserXuid, 0);
  for (GuestAddr flag : {kUserEventFlag, kSystemUiVisible, kSignInUiRequested, kSignInUiSuppressed,
                         kSignInUiShown, kSignInUiOption, kInvitePending, kSignInSpare})
    g.set_u8(flag, 0);
  g.set_u32(kInviteUser, 0);
  g.set_u32(kNotificationListenerList + 4, g.u32(kNotificationListenerList));
  uint32_t handle = xam::XamNotifyCreateListener(g, kNotificationAreas);
  g.set_u32(kNotificationListenerHandle, handle);
  if (handle == 0 || handle == 0xFFFFFFFFu)
    rex::SystemLog().warn("the system notification listener could not be created");
  RefreshSignInState(g);
}

void NotificationPump(Guest g) {
  {
    rex::GuestStackFrame frame(g, 8);
    if (xam::XNotifyGetNext(g, g.u32(kNotificationListenerHandle), 0, frame.addr(),
                            frame.addr() + 4)) {
      uint32_t id = g.u32(frame.addr());
      uint32_t parameter = g.u32(frame.addr() + 4);
      Dispatch(g, id, parameter);
      CallListenerRoutines(g, id, parameter);
    }
  }

  if (g.u8(kSignInUiSuppressed) == 0 && g.u8(kSignInUiRequested) == 1 &&
      g.u8(kSystemUiVisible) == 0) {
    g.set_u8(kSignInUiRequested, 0);
    uint32_t flags = g.u8(kOnlineOnlySignIn) ? kSigninUiOnlineOnly : 0;
    if (g.u8(kSignInUiOption)) flags |= kSigninUiOption;
    if (xam::XamShowSigninUI(g, g.u32(kSignInUiPanes), flags) == rex::kErrorSuccess) {
      g.set_u8(kSystemUiVisible, 1);
      g.set_u8(kSignInUiShown, 1);
    } else {
      rex::SystemLog().debug("the sign-in UI did not open");
    }
  }

  if (g.u8(kSignOutTimerRunning) == 1 && TickCount(g) - g.u32(kSignOutTick) >= kSignOutDelayMs) {
    for (uint32_t u = 0; u < kLocalUsers; ++u) {
      rex::StoreU64(g.base, kKnownUserXuids + 8 * u, 0);
      g.set_u32(kKnownUserSigninResults + 4 * u, 0);
    }
    g.set_u8(kSignOutTimerRunning, 0);
    g.set_u8(kUserEventFlag, 1);
    AwardQueueClear(g);
    SetStorageDeviceChosenFlag(g, 1);
    ForgetStorageDevice(g);
    RefreshSignInState(g);
    ForgetStorageDevice(g);
  }
}

}  // namespace qf
