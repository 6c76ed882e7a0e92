/*
 * Answers sign-in questions from two guest words: a mask with one bit per user, and the active
 * user's index, which feeds the same test.
 */
#include "quillfang_pch.h"

#include "core/console/console_services.h"

namespace qf {

QF_PLACEHOLDER(void, CreateNotificationListener, Guest g)
QF_PLACEHOLDER(void, NotificationPump, Guest g)
QF_PLACEHOLDER(void, PlatformStep, Guest g)
QF_PLACEHOLDER(void, ResetKeyboardRequest, Guest g)
QF_PLACEHOLDER(uint32_t, ShowMessageBox, Guest g, GuestAddr title, GuestAddr message,
               GuestAddr buttons, uint32_t focus, uint32_t flags)
QF_PLACEHOLDER(void, CreateStorageIndicator, Guest g)
QF_PLACEHOLDER(void, CreateSessionNoticeOverlay, Guest g)
QF_PLACEHOLDER(void, UpdateStorageIndicator, Guest g)
QF_PLACEHOLDER(void, UpdateSessionNoticeOverlay, Guest g)

uint32_t IsUserSignedIn(Guest g, int32_t user) {
  // The sign test comes first, so a negative index never becomes a shift count. With mask 5, user
  // 2 gives 1 and user 1 gives 0.
  return user >= 0 && (rex::ppc::Srw(g.u32(kSignedInMask), uint32_t(user)) & 1) ? 1 : 0;
}

uint32_t IsActivePadSignedInA(Guest g) {
  return IsUserSignedIn(g, g.s32(kActivePadWord));
}

}  // namespace qf
