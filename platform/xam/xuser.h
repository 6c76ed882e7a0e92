// The console's users as the game asks for them. The program runs with one local profile signed in
// on user 0: signed in locally, not online-enabled, a fixed user id and the host user's login name
// (cut to the 15 characters a profile name holds); users 1-3 are absent. Online privileges are not
// granted, there is no accepted invite, and the sign-in UI cannot open. Tests script every answer.
// Thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace qf::xam {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kSigninStateNotSignedIn = 0;
inline constexpr uint32_t kSigninStateSignedInLocally = 1;
inline constexpr uint32_t kSigninStateSignedInToLive = 2;

// The local profile's user id.
inline constexpr uint64_t kLocalProfileXuid = 0xE000'0000'5146'0001ull;
inline constexpr size_t kProfileNameLength = 15;

// Sign-in information record: the fields this layer fills.
inline constexpr uint32_t kSigninInfoXuid = 0;    // u64
inline constexpr uint32_t kSigninInfoFlags = 8;   // u32; bit 0 online-enabled, bit 1 guest
inline constexpr uint32_t kSigninInfoState = 12;  // u32
inline constexpr uint32_t kSigninInfoName = 24;   // 16 narrow bytes, zero-terminated
inline constexpr uint32_t kSigninInfoSize = 40;

struct LocalUser {
  uint32_t signin_state = kSigninStateNotSignedIn;  // 0 = absent
  uint64_t xuid = 0;
  std::string name;
  uint32_t info_flags = 0;
};

// The host's login name, cut to kProfileNameLength; "Player" when it has none.
std::string HostLoginName();

// --- The system calls -------------------------------------------------------------------------
uint32_t XamUserGetSigninState(Guest g, uint32_t user);
// Fills the sign-in information record at `info` (kSigninInfoSize bytes); 0, or 0x525 for a user
// who is absent (the record is then zeroed). `flags` is not used.
uint32_t XUserGetSigninInfo(Guest g, uint32_t user, uint32_t flags, GuestAddr info);
// Stores the user's id at `xuid`; 0, or 0x525 for an absent user (nothing stored).
uint32_t XUserGetXUID(Guest g, uint32_t user, GuestAddr xuid);
// 0 with the answer (1 granted, 0 not) at `granted`; 0x525 for an absent user.
uint32_t XUserCheckPrivilege(Guest g, uint32_t user, uint32_t privilege, GuestAddr granted);
// The name, zero-terminated, into `buffer` of `size` bytes (cut to fit); 0, 0x525 for an absent
// user, 122 for a size of 0.
uint32_t XamUserGetName(Guest g, uint32_t user, GuestAddr buffer, uint32_t size);
// The sign-in UI: answers rex::kErrorAccessDenied (it cannot open) unless a test scripts it
// otherwise; when it opens, the system-UI notification is posted open and closed around it.
uint32_t XamShowSigninUI(Guest g, uint32_t panes, uint32_t flags);
// Accepted and recorded for tests; answers 0.
uint32_t XUserSetContext(Guest g, uint32_t user, uint32_t context, uint32_t value);
// The invite the user accepted in the system UI: +0 u64 the accepting user's id, +8 u64 the
// inviter's id. No invite: 1168 and nothing written.
inline constexpr uint32_t kAcceptedInviteSize = 16;
uint32_t XInviteGetAcceptedInfo(Guest g, uint32_t user, GuestAddr info);
// Whether `user` and each of the `count` ids at `xuids` are friends: 0 with 1 or 0 at `result`
// (1 when all are friends); 0x525 for an absent user. The local profile has no friends. Answers at
// once; an overlapped record is not used.
uint32_t XamUserAreUsersFriends(Guest g, uint32_t user, GuestAddr xuids, uint32_t count,
                                GuestAddr result, GuestAddr overlapped);
// The gamer card UI cannot open here: answers rex::kErrorAccessDenied (tests count the calls).
uint32_t XamShowGamerCardUIForXUID(Guest g, uint32_t user, uint64_t xuid);
// The friends list UI cannot open here either: answers rex::kErrorAccessDenied.
uint32_t XamShowFriendsUI(Guest g, uint32_t user);

// --- The scripted double -------------------------------------------------------------------
// Back to the one local profile, with nothing scripted.
void ResetUsers();
void SetUser(uint32_t user, LocalUser profile);
LocalUser GetUser(uint32_t user);
// The answer of privilege checks for one user and privilege: the call's result and, on 0, the
// granted word.
void SetPrivilegeAnswer(uint32_t user, uint32_t privilege, uint32_t result, bool granted);
void SetSigninUiResult(uint32_t result);
// Makes XInviteGetAcceptedInfo answer with this inviter (nullopt: no invite).
void SetAcceptedInvite(std::optional<uint64_t> inviter_xuid);
// The friends of every user, and the answer of a friends query that fails (0: it does not fail).
void SetFriends(std::vector<uint64_t> xuids, uint32_t failure = 0);
struct GamerCardCall {
  uint32_t user;
  uint64_t xuid;
};
std::vector<GamerCardCall> GamerCardCalls();
struct ContextCall {
  uint32_t user, context, value;
};
std::vector<ContextCall> ContextCalls();
uint32_t FriendsUiCalls();
// How often each was called (for tests that check a call was not made).
uint32_t PrivilegeChecks();
uint32_t SigninUiCalls();

}  // namespace qf::xam
