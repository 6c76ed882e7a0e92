/*
 * Posts system notifications and checks what the pump makes of them. Each call takes at most one
 * notification, passes it to the registered routines and updates flags, user ids and timers. Some
 * work goes on without a notification: a sign-in request that had to wait, and the reset that
 * follows a sign-out after a delay. Tests therefore depend on the order of posts, clock changes
 * and pump calls.
 */
#include "core/system/notification_pump.h"
#include "core/system/award_queue.h"

#include <gtest/gtest.h>

#include "core/drawing/draw_lists.h"
#include "core/system/platform_request.h"
#include "core/system/user_signin.h"
#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

class NotificationPumpTest : public SystemTest {
 protected:
  NotificationPumpTest() {
    uint32_t list = Alloc(16);
    // First, end and limit of the routine list: equal first and end words make it empty, and 16
    // bytes leave room for four routine addresses.
    image().Words(kNotificationListenerList, {list, list, list + 16});
    CreateNotificationListener(g());
  }
  void Post(uint32_t id, uint32_t parameter) { xam::PostNotification(id, parameter); }
  // The awards still pending.
  uint32_t PendingAwards() { return g().u32(kAwardPendingList + 4); }
};

TEST_F(NotificationPumpTest, StartUpValues) {
  EXPECT_EQ(g().s32(kActivePadWord), -1);
  EXPECT_EQ(g().u32(kMaxSignedInUsers), 4u);
  EXPECT_EQ(g().u32(kSignInUiPanes), 1u);
  EXPECT_NE(g().u32(kNotificationListenerHandle), 0u);
  EXPECT_EQ(g().u32(kSignedInMask), 0x1u);  // the local profile
  EXPECT_EQ(g().u32(kNotificationListenerList + 4), g().u32(kNotificationListenerList));
}

TEST_F(NotificationPumpTest, RegisteredRoutinesSeeEachNotification) {
  uint32_t routine = NextFakeAddress();
  FakeReturning(routine, 0);
  uint32_t list = g().u32(kNotificationListenerList);
  image().U32(list, routine);
  // Moving the end one word past the start is what registers the routine stored there.
  g().set_u32(kNotificationListenerList + 4, list + 4);

  NotificationPump(g());  // nothing waits
  EXPECT_EQ(CallCount(routine), 0u);

  Post(0x12345, 7);
  Post(xam::kNotifyLiveConnectionChanged, 3);
  NotificationPump(g());
  ASSERT_EQ(CallCount(routine), 1u);
  EXPECT_EQ(calls().back().r3, 0x12345u);
  EXPECT_EQ(calls().back().r4, 7u);
  NotificationPump(g());
  EXPECT_EQ(g().u32(kLiveConnectionStatus), 3u);
  EXPECT_EQ(CallCount(routine), 2u);
}

TEST_F(NotificationPumpTest, SystemUiNotificationAndTheSignInRequest) {
  SignOut(0);
  RefreshSignInState(g());
  Post(xam::kNotifySystemUi, 1);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSystemUiVisible), 1u);
  // Being signed out asks for nothing here; the same notification does once the minimum number of
  // users is raised to 1 below.
  EXPECT_EQ(g().u8(kSignInUiRequested), 0u);

  // With at least one user wanted, the request waits while the UI shows, then opens it.
  g().set_u32(kMinSignedInUsers, 1);
  xam::SetSigninUiResult(0);
  Post(xam::kNotifySystemUi, 1);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSignInUiRequested), 1u);
  EXPECT_EQ(xam::SigninUiCalls(), 0u);
  Post(xam::kNotifySystemUi, 0);
  NotificationPump(g());
  EXPECT_EQ(xam::SigninUiCalls(), 1u);
  EXPECT_EQ(g().u8(kSignInUiRequested), 0u);
  // The posted 0 had cleared this flag, which let the request through; opening the sign-in UI set
  // it again within the same call.
  EXPECT_EQ(g().u8(kSystemUiVisible), 1u);
  EXPECT_EQ(g().u8(kSignInUiShown), 1u);

  // A UI that cannot open consumes the request all the same.
  xam::ResetNotifications();  // the opened UI's own open and closed notifications
  xam::SetSigninUiResult(rex::kErrorAccessDenied);
  // Cleared by hand because the notification that would have done it was discarded above; with the
  // flag set, the new request would only wait.
  g().set_u8(kSystemUiVisible, 0);
  RequestSignInUi(g(), 0, 1);
  NotificationPump(g());
  EXPECT_EQ(xam::SigninUiCalls(), 2u);
  EXPECT_EQ(g().u8(kSignInUiRequested), 0u);
  EXPECT_EQ(g().u8(kSystemUiVisible), 0u);
}

TEST_F(NotificationPumpTest, InviteAccepted) {
  Post(xam::kNotifyInviteAccepted, 3);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kInvitePending), 1u);
  EXPECT_EQ(g().u32(kInviteUser), 3u);
}

TEST_F(NotificationPumpTest, SignInChangeFlagsOnlyUsersOfTheActiveMask) {
  SignIn(1, xam::kSigninStateSignedInLocally, 0x200);
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());  // learns the users
  // From here only user 0 is in the active mask. The users had to be learnt first, since a change
  // is found by comparing with the stored ids.
  SetActivePad(g(), 0);
  g().set_u32(kStorageDeviceId, 5);

  // User 1 (outside the mask) changes profile: no flag.
  SignIn(1, xam::kSigninStateSignedInLocally, 0x201);
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kUserEventFlag), 0u);
  EXPECT_EQ(g().u32(kStorageDeviceId), 5u);

  // Absent users answer 0x525 twice: no change. User 0 changes: flag and device forgotten.
  SignIn(0, xam::kSigninStateSignedInLocally, 0x101);
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kUserEventFlag), 1u);
  EXPECT_EQ(g().u32(kStorageDeviceId), 0u);
  EXPECT_EQ(U64(kKnownUserXuids), 0x101u);
  // Offset 8 is the word of user 2, who is absent. The error is stored like any other answer, so
  // getting it again counts as no change.
  EXPECT_EQ(g().u32(kKnownUserSigninResults + 8), rex::kErrorNoSuchUser);

  // Clearing the flag first lets the repeated notification show that the new id 0x101 was stored
  // and is not reported twice.
  ClearUserEventFlag(g());
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kUserEventFlag), 0u);
}

TEST_F(NotificationPumpTest, SignOutResetsOneSecondLater) {
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  SignOut(0);
  tick = 5000;
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSignOutTimerRunning), 1u);
  EXPECT_EQ(g().u32(kSignOutTick), 5000u);

  // One award pending, which the sign-out drops.
  ListConstruct(g(), kAwardPendingList);
  GuestAddr pair = Alloc(sizeof(AwardPair));
  g().ref<AwardPair>(pair) = {kAwardKindAchievement, 3};
  AwardQueueAdd(g(), pair);
  ASSERT_EQ(PendingAwards(), 1u);
  g().set_u32(kStorageDeviceId, 5);
  // 5999 - 5000 = 999 ms is still short of the second, so the award and the timer must survive
  // this call.
  tick = 5999;
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSignOutTimerRunning), 1u);
  EXPECT_EQ(PendingAwards(), 1u);

  tick = 6000;
  // At 1000 ms the reset runs with no new notification posted. It does everything at once: drops
  // the awards, forgets the device and the known ids, and raises the user flag.
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSignOutTimerRunning), 0u);
  EXPECT_EQ(g().u8(kUserEventFlag), 1u);
  EXPECT_EQ(PendingAwards(), 0u);
  EXPECT_EQ(g().u8(kStorageDeviceChosen), 1u);
  EXPECT_EQ(g().u32(kStorageDeviceId), 0u);
  EXPECT_EQ(U64(kKnownUserXuids), 0u);
  EXPECT_EQ(g().u32(kSignedInMask), 0u);
}

TEST_F(NotificationPumpTest, SignInBeforeTheSecondCancelsTheReset) {
  SignOut(0);
  tick = 100;
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  // Brings the local profile back while the clock still reads 100, so it is the sign-in, not
  // elapsed time, that stops the timer.
  xam::ResetUsers();
  Post(xam::kNotifySigninChanged, 0);
  NotificationPump(g());
  EXPECT_EQ(g().u8(kSignOutTimerRunning), 0u);
}

}  // namespace
}  // namespace qf::test
