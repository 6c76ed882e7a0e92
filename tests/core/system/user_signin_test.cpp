/*
 * Checks how the sign-in layer turns the platform's users into guest state: signed-in masks, the
 * active pad's user, privileges, invites and names. Tests set up simulated users and platform
 * answers, call the layer, then read its guest words. The masks, count and first user are rebuilt
 * by the refresh call, so a test that changes users must refresh before reading them.
 */
#include "core/system/user_signin.h"

#include <gtest/gtest.h>

#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

class UserSignInTest : public SystemTest {};

TEST_F(UserSignInTest, TheLocalProfileIsSignedInOnUserZeroOnly) {
  xam::LocalUser user = xam::GetUser(0);
  EXPECT_EQ(user.signin_state, xam::kSigninStateSignedInLocally);
  EXPECT_NE(user.xuid, 0u);
  EXPECT_FALSE(user.name.empty());
  EXPECT_LE(user.name.size(), 15u);
  EXPECT_EQ(user.info_flags & 1, 0u);  // not online-enabled
  for (uint32_t u = 1; u < 4; ++u) {
    EXPECT_EQ(xam::XUserGetXUID(g(), u, Alloc(8)), rex::kErrorNoSuchUser) << u;
  }
  uint32_t granted = Alloc(4);
  // The return value says only that the query worked; the grant itself is in the output word,
  // which is 0 here.
  EXPECT_EQ(xam::XUserCheckPrivilege(g(), 0, kPrivilegeMultiplayer, granted), 0u);
  EXPECT_EQ(g().u32(granted), 0u);
  EXPECT_NE(xam::XamShowSigninUI(g(), 1, 0), 0u);
  EXPECT_NE(xam::XInviteGetAcceptedInfo(g(), 0, Alloc(16)), 0u);
}

TEST_F(UserSignInTest, RefreshBuildsMasksCountAndFirstUser) {
  struct Case {
    uint8_t onlineOnly;
    uint32_t mask, online, count;
    int32_t first;
  };
  SignIn(0, xam::kSigninStateSignedInLocally, 0x100);
  SignIn(2, xam::kSigninStateSignedInToLive, 0x300);
  // Users 0 and 2 give bits 1 and 4, so the mask is 5 and the first user 0. Counting online users
  // only leaves bit 4, a count of 1 and first user 2. The online mask is 4 either way.
  for (Case c : {Case{0, 0x5, 0x4, 2, 0}, Case{1, 0x4, 0x4, 1, 2}}) {
    g().set_u8(kOnlineOnlySignIn, c.onlineOnly);
    RefreshSignInState(g());
    EXPECT_EQ(g().u32(kSignedInMask), c.mask);
    EXPECT_EQ(g().u32(kOnlineSignedInMask), c.online);
    EXPECT_EQ(g().u32(kSignedInCount), c.count);
    EXPECT_EQ(g().s32(kFirstSignedInUser), c.first);
  }
  SignOut(0);
  SignOut(2);
  RefreshSignInState(g());
  EXPECT_EQ(g().u32(kSignedInMask), 0u);
  EXPECT_EQ(g().s32(kFirstSignedInUser), -1);
}

TEST_F(UserSignInTest, ActiveUserAndSignedInQueries) {
  SetActivePad(g(), 0);
  EXPECT_EQ(GetActivePadWord(g()), 0);
  EXPECT_EQ(GetActiveUserId64(g()), xam::kLocalProfileXuid);
  EXPECT_EQ(g().u32(kActivePadUserMask), 1u);

  // A user whose id cannot be fetched keeps the old id; 40 gives an empty mask.
  SetActivePad(g(), 40);
  EXPECT_EQ(GetActiveUserId64(g()), xam::kLocalProfileXuid);
  EXPECT_EQ(g().u32(kActivePadUserMask), 0u);

  g().set_u32(kActivePadWord, uint32_t(-1));
  RefreshSignInState(g());
  EXPECT_EQ(IsUserSignedIn(g(), -1), 0u);
  EXPECT_EQ(IsActivePadSignedInA(g()), 0u);
  // The return value is the address of the mask word, not the mask. Pad -1 yields an empty mask.
  EXPECT_EQ(RefreshActivePadUserMask(g()), kActivePadUserMask);
  EXPECT_EQ(g().u32(kActivePadUserMask), 0u);
  g().set_u32(kActivePadWord, 0);
  EXPECT_EQ(IsActivePadSignedInA(g()), 1u);
  EXPECT_EQ(IsActivePadSignedIn(g()), 0u);  // not online

  // Flags 3 set bit 0, online-enabled, and bit 1, guest. No refresh follows, so the queries below
  // must see this user without one.
  SignIn(1, xam::kSigninStateSignedInToLive, 0x200, 3);
  EXPECT_EQ(IsUserLiveEnabled(g(), 1), 1u);
  EXPECT_EQ(IsUserLiveEnabled(g(), -1), 0u);  // the active user 0
  EXPECT_EQ(IsUserLiveEnabled(g(), 4), 0u);
  EXPECT_EQ(IsGuestOrUnknownUser(g(), 1), 1u);
  EXPECT_EQ(IsGuestOrUnknownUser(g(), 0), 0u);
  EXPECT_EQ(IsGuestOrUnknownUser(g(), 3), 1u);  // absent
  EXPECT_EQ(IsLocalUserXuid(g(), 0x200), 1u);
  EXPECT_EQ(IsLocalUserXuid(g(), 0x201), 0u);
}

TEST_F(UserSignInTest, SignInRequestClampsPanes) {
  // The pane count is kept within 1 to 4: 0 is raised to 1 here, and 7 is lowered to 4 below.
  EXPECT_EQ(RequestSignInUi(g(), 1, 0), 1u);
  EXPECT_EQ(g().u32(kSignInUiPanes), 1u);
  EXPECT_EQ(g().u8(kSignInUiRequested), 1u);
  EXPECT_EQ(g().u8(kSignInUiOption), 1u);
  RequestSignInUi(g(), 0, 7);
  EXPECT_EQ(g().u32(kSignInUiPanes), 4u);
}

TEST_F(UserSignInTest, PrivilegeChecks) {
  g().set_u32(kActivePadUserMask, 0);
  uint32_t before = xam::PrivilegeChecks();
  // An empty user mask passes without asking the platform, which the unchanged query counter
  // proves.
  EXPECT_EQ(CheckMultiplayerPrivilege(g()), 1u);
  EXPECT_EQ(xam::PrivilegeChecks(), before);

  g().set_u32(kActivePadUserMask, 0x1);
  EXPECT_EQ(CheckMultiplayerPrivilege(g()), 0u);  // offline: not granted
  xam::SetPrivilegeAnswer(0, kPrivilegeMultiplayer, 0, true);
  SignIn(1, xam::kSigninStateSignedInToLive, 0x200);
  xam::SetPrivilegeAnswer(1, kPrivilegeMultiplayer, 0, true);
  // Mask 3 covers users 0 and 1, and both must hold the privilege for the check to pass.
  g().set_u32(kActivePadUserMask, 0x3);
  EXPECT_EQ(CheckMultiplayerPrivilege(g()), 1u);
  // The query for user 1 now fails while its grant is still true; the error wins, so the whole
  // check answers 0.
  xam::SetPrivilegeAnswer(1, kPrivilegeMultiplayer, 0x80004005, true);
  EXPECT_EQ(CheckMultiplayerPrivilege(g()), 0u);

  // This check goes by the active pad's user, so the answer set for user 0 decides it. Granting
  // 247 leaves 246 refused.
  g().set_u32(kActivePadWord, 0);
  EXPECT_EQ(CheckPrivilege247(g()), 0u);
  xam::SetPrivilegeAnswer(0, 247, 0, true);
  EXPECT_EQ(CheckPrivilege247(g()), 1u);
  EXPECT_EQ(CheckPrivilege246(g()), 0u);
}

TEST_F(UserSignInTest, AcceptedInvite) {
  EXPECT_EQ(FetchAcceptedInvite(g()), 0u);  // none pending

  g().set_u8(kInvitePending, 1);
  g().set_u32(kInviteUser, 0);
  EXPECT_EQ(FetchAcceptedInvite(g()), 0u);  // the query fails: still pending, retried
  EXPECT_EQ(g().u8(kInvitePending), 1u);
  EXPECT_EQ(g().u8(kInviteFetched), 0u);

  xam::SetAcceptedInvite(0x9999);
  EXPECT_EQ(FetchAcceptedInvite(g()), 1u);
  EXPECT_EQ(g().u8(kInviteFetched), 1u);
  // The inviter's id is at offset 8 of the record, the value compared with the local users in the
  // case below.
  EXPECT_EQ(U64(kAcceptedInviteRecord + 8), 0x9999u);

  // An invite from a user of this console is dropped.
  SignIn(1, xam::kSigninStateSignedInLocally, 0x200);
  xam::SetAcceptedInvite(0x200);
  // Cleared by hand after the successful fetch, so the last expectation shows that a dropped
  // invite does not set it again.
  g().set_u8(kInviteFetched, 0);
  EXPECT_EQ(FetchAcceptedInvite(g()), 0u);
  EXPECT_EQ(g().u8(kInvitePending), 0u);
  EXPECT_EQ(g().u32(kInviteUser), 0u);
  EXPECT_EQ(g().u8(kInviteFetched), 0u);
}

TEST_F(UserSignInTest, UserName) {
  xam::SetUser(0, {xam::kSigninStateSignedInLocally, 0x100, "Quillfang", 0});
  RefreshSignInState(g());
  uint32_t s = NewWString();
  EXPECT_EQ(GetUserName(g(), 0, s), 1u);
  EXPECT_EQ(Text(s), u"Quillfang");

  // A failed lookup must leave the caller's string as it was, both for the absent user 2 and for
  // index -1.
  stl::WString::AssignText(g(), s, WideText(u"kept"));
  EXPECT_EQ(GetUserName(g(), 2, s), 0u);
  EXPECT_EQ(GetUserName(g(), -1, s), 0u);
  EXPECT_EQ(Text(s), u"kept");
}

}  // namespace
}  // namespace qf::test
