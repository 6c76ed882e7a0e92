/*
 * Keeps the local users' sign-in state in guest globals and answers questions from it or directly
 * from the platform. RefreshSignInState polls the four users and rebuilds the masks that
 * IsUserSignedIn and IsActivePadSignedIn read, so those answers are as old as the last refresh.
 * The privilege, id and sign-in information queries ask the platform on each call instead.
 * SetActivePad chooses the user that the calls without a user argument work on.
 */
#include "quillfang_pch.h"

#include "rex/logging.h"

#include "core/system/user_signin.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"

namespace qf {
namespace {

constexpr uint32_t kUserNameBytes = 17;

// The user's sign-in information flags, or nullopt when they cannot be read.
std::optional<uint32_t> SigninInfoFlags(Guest g, uint32_t user, uint32_t flags) {
  rex::GuestStackFrame frame(g, xam::kSigninInfoSize);
  if (xam::XUserGetSigninInfo(g, user, flags, frame.addr()) != rex::kErrorSuccess)
    return std::nullopt;
  return g.u32(frame.addr() + xam::kSigninInfoFlags);
}

uint32_t CheckActiveUserPrivilege(Guest g, uint32_t privilege) {
  rex::GuestStackFrame frame(g, 4);
  // Zeroed first, so a call that writes nothing reads as a refusal.
  g.set_u32(frame.addr(), 0);
  uint32_t r = xam::XUserCheckPrivilege(g, uint32_t(GetActivePadWord(g)), privilege, frame.addr());
  return r == rex::kErrorSuccess && g.u32(frame.addr()) == 1 ? 1 : 0;
}

}  // namespace

int32_t GetActivePadWord(Guest g) {
  return g.s32(kActivePadWord);
}

void SetActivePad(Guest g, uint32_t user) {
  g.set_u32(kActivePadWord, user);
  xam::XUserGetXUID(g, user, kActiveUserXuid);
  g.set_u8(kUserEventFlag, 0);
  // User 2 gives mask 4. The test keeps the shift below 32, beyond which C++ leaves it undefined;
  // -1 arrives as 0xFFFFFFFF and gives 0.
  g.set_u32(kActivePadUserMask, user < 32 ? 1u << user : 0);
}

uint64_t GetActiveUserId64(Guest g) {
  return rex::LoadU64(g.base, kActiveUserXuid);
}

uint64_t ActiveUserXuidFromSystem(Guest g) {
  rex::GuestStackFrame frame(g, 8);
  rex::StoreU64(g.base, frame.addr(), 0);
  xam::XUserGetXUID(g, uint32_t(GetActivePadWord(g)), frame.addr());
  return rex::LoadU64(g.base, frame.addr());
}

GuestAddr RefreshActivePadUserMask(Guest g) {
  int32_t pad = GetActivePadWord(g);
  // Negative values are sorted out first because the PowerPC shift looks only at the low six bits
  // of its amount: -64 would shift by 0 and give user 0's bit.
  g.set_u32(kActivePadUserMask, pad < 0 ? 0 : rex::ppc::Slw(1, uint32_t(pad)));
  return kActivePadUserMask;
}

void SetActivePadUserMask(Guest g, uint32_t mask) {
  g.set_u32(kActivePadUserMask, mask);
}

uint8_t GetUserEventFlag(Guest g) {
  return g.u8(kUserEventFlag);
}

void ClearUserEventFlag(Guest g) {
  g.set_u8(kUserEventFlag, 0);
}

uint32_t IsUserSignedIn(Guest g, int32_t user) {
  if (user < 0) return 0;
  return (rex::ppc::Srw(g.u32(kSignedInMask), uint32_t(user)) & 1) ? 1 : 0;
}

uint32_t IsActivePadSignedInA(Guest g) {
  return IsUserSignedIn(g, GetActivePadWord(g));
}

// Reads the online mask, while IsActivePadSignedInA reads the general one; a user signed in only
// locally can pass there and fail here.
uint32_t IsActivePadSignedIn(Guest g) {
  int32_t pad = GetActivePadWord(g);
  if (pad < 0) return 0;
  return (rex::ppc::Srw(g.u32(kOnlineSignedInMask), uint32_t(pad)) & 1) ? 1 : 0;
}

uint32_t IsUserLiveEnabled(Guest g, int32_t user) {
  // The range test comes after the replacement, so having no active user also ends in 0.
  if (user == -1) user = GetActivePadWord(g);
  if (user < 0 || user >= int32_t(kLocalUsers)) return 0;
  auto flags = SigninInfoFlags(g, uint32_t(user), 0);
  return flags ? (*flags & 1) : 0;
}

uint32_t IsGuestOrUnknownUser(Guest g, int32_t user) {
  auto flags = SigninInfoFlags(g, uint32_t(user), 1);
  // Flags of 2 give 1. Unlike IsUserLiveEnabled, -1 is not replaced by the active user here.
  return flags ? (*flags >> 1) & 1 : 1;
}

uint32_t IsLocalUserXuid(Guest g, uint64_t xuid) {
  rex::GuestStackFrame frame(g, 8);
  for (uint32_t u = 0; u < kLocalUsers; ++u) {
    if (xam::XUserGetXUID(g, u, frame.addr()) == rex::kErrorSuccess &&
        rex::LoadU64(g.base, frame.addr()) == xuid)
      return 1;
  }
  return 0;
}

// With user 0 signed in locally and user 2 online, the mask is 5, the online mask 4, the count 2
// and the first user 0. With the online-only byte set, the mask is 4, the count 1 and the first
// user 2.
void RefreshSignInState(Guest g) {
  uint32_t mask = 0, online = 0, count = 0;
  int32_t first = -1;
  bool online_only = g.u8(kOnlineOnlySignIn) != 0;
  for (uint32_t u = 0; u < kLocalUsers; ++u) {
    uint32_t state = xam::XamUserGetSigninState(g, u);
    if (state == xam::kSigninStateNotSignedIn) continue;
    if (state == xam::kSigninStateSignedInToLive) online |= 1u << u;
    if (online_only && state != xam::kSigninStateSignedInToLive) continue;
    mask |= 1u << u;
    if (first == -1) first = int32_t(u);
    ++count;
  }
  g.set_u32(kSignedInMask, mask);
  g.set_u32(kOnlineSignedInMask, online);
  g.set_u32(kSignedInCount, count);
  g.set_u32(kFirstSignedInUser, uint32_t(first));
}

uint32_t RequestSignInUi(Guest g, uint8_t option, uint32_t panes) {
  g.set_u8(kSignInUiRequested, 1);
  g.set_u8(kSignInUiOption, option);
  // 0 panes become 1 and 7 become 4; a later request overwrites an earlier one.
  g.set_u32(kSignInUiPanes, std::clamp<uint32_t>(panes, 1, 4));
  return 1;
}

uint32_t CheckMultiplayerPrivilege(Guest g) {
  uint32_t mask = g.u32(kActivePadUserMask);
  rex::GuestStackFrame frame(g, 4);
  for (uint32_t u = 0; u < kLocalUsers; ++u) {
    if (!(mask & (1u << u))) continue;
    // Cleared for each user, so that one user's grant cannot be read as the next one's.
    g.set_u32(frame.addr(), 0);
    if (xam::XUserCheckPrivilege(g, u, kPrivilegeMultiplayer, frame.addr()) != rex::kErrorSuccess ||
        g.u32(frame.addr()) == 0)
      return 0;
  }
  return 1;
}

uint32_t CheckPrivilege247(Guest g) {
  return CheckActiveUserPrivilege(g, kPrivilegeSocial);
}

uint32_t CheckPrivilege246(Guest g) {
  return CheckActiveUserPrivilege(g, kPrivilegeContent);
}

uint32_t FetchAcceptedInvite(Guest g) {
  if (g.u8(kInvitePending) == 0) return 0;
  if (g.u8(kInviteFetched) == 0) {
    // A failed fetch leaves the invite pending, so the next call tries again.
    if (xam::XInviteGetAcceptedInfo(g, g.u32(kInviteUser), kAcceptedInviteRecord) !=
        rex::kErrorSuccess)
      return 0;
    g.set_u8(kInviteFetched, 1);
  }
  if (IsLocalUserXuid(g, rex::LoadU64(g.base, kAcceptedInviteRecord + 8))) {
    // The three are reset together: a fetched byte left at 1 would make the next invite reuse this
    // record.
    g.set_u8(kInvitePending, 0);
    g.set_u32(kInviteUser, 0);
    g.set_u8(kInviteFetched, 0);
    return 0;
  }
  return 1;
}

uint32_t GetUserName(Guest g, int32_t user, GuestAddr out) {
  // In online-only mode a user signed in only locally has no bit in the mask, and so gets no name.
  if (!IsUserSignedIn(g, user)) return 0;
  // 17 + 3 makes 20 bytes, a whole number of words; the platform is still told 17.
  rex::GuestStackFrame buffer(g, kUserNameBytes + 3);
  if (xam::XamUserGetName(g, uint32_t(user), buffer.addr(), kUserNameBytes) != rex::kErrorSuccess)
    return 0;
  stl::LocalString<stl::String> narrow(g);
  stl::String::AssignText(g, narrow.addr(), buffer.addr());
  stl::LocalString<stl::WString> wide(g);
  MultiByteToWideString(g, wide.addr(), narrow.addr(), 0, 0);
  // The name goes from bytes to a narrow string to a wide one, and `out` is touched only in this
  // last step.
  bool stored = stl::WString::Assign(g, out, wide.data(), stl::WString::Length(g, wide.addr()));
  return stored ? 1 : 0;
}

}  // namespace qf
