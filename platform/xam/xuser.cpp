/*
 * Answers the guest's questions about users, privileges, friends and invites from one table in
 * memory, which the setters change. At first only slot 0 is set up, signed in locally under the
 * host's login name. The guest calls and the setters and getters take g_mutex themselves, while
 * State() and Present() expect it to be held already. Sign-in, gamer card, friends UI, context and
 * privilege calls are also counted or recorded, for the getters to report.
 */
#include "platform/xam/xuser.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/xam/xnotify.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf::xam {
namespace {

constexpr uint32_t kUsers = 4;

struct PrivilegeAnswer {
  uint32_t result;
  bool granted;
};

// Everything g_mutex guards sits in one struct, so ResetUsers can replace it all, counters and
// recorded calls included, with one assignment.
struct Users {
  std::array<LocalUser, kUsers> users;
  // Keyed by (user, privilege); a pair without an entry gets the default answer.
  std::map<std::pair<uint32_t, uint32_t>, PrivilegeAnswer> privileges;
  uint32_t signin_ui_result = rex::kErrorAccessDenied;
  std::optional<uint64_t> invite;
  uint32_t privilege_checks = 0;
  uint32_t signin_ui_calls = 0;
  std::vector<uint64_t> friends;
  uint32_t friends_failure = 0;
  std::vector<GamerCardCall> gamer_cards;
  std::vector<ContextCall> contexts;
  uint32_t friends_ui_calls = 0;
};

std::mutex g_mutex;

Users Defaults() {
  Users u;
  u.users[0] = {kSigninStateSignedInLocally, kLocalProfileXuid, HostLoginName(), 0};
  return u;
}

Users& State() {
  // Built on first use while the caller holds g_mutex, so HostLoginName, which Defaults calls,
  // must not take that lock.
  static Users users = Defaults();
  return users;
}

// The user's profile when signed in; nullopt for an index above 3 or an absent user.
std::optional<LocalUser> Present(uint32_t user) {
  // Comes before the array access, which an index of 4 or more would overrun.
  if (user >= kUsers) return std::nullopt;
  const LocalUser& u = State().users[user];
  if (u.signin_state == kSigninStateNotSignedIn) return std::nullopt;
  return u;
}

}  // namespace

std::string HostLoginName() {
  std::string name;
  if (const char* env = std::getenv("USER"); env && *env) {
    name = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) {
    // Copied at once, because getpwuid returns storage that a later call may overwrite.
    name = pw->pw_name;
  }
  if (name.empty()) name = "Player";
  // The cut counts bytes, not characters.
  if (name.size() > kProfileNameLength) name.resize(kProfileNameLength);
  return name;
}

uint32_t XamUserGetSigninState(Guest g, uint32_t user) {
  (void)g;
  std::lock_guard lock(g_mutex);
  auto u = Present(user);
  return u ? u->signin_state : kSigninStateNotSignedIn;
}

uint32_t XUserGetSigninInfo(Guest g, uint32_t user, uint32_t flags, GuestAddr info) {
  (void)flags;
  std::lock_guard lock(g_mutex);
  // Cleared before the user check, so an absent user leaves a zeroed record. It also supplies the
  // zeros after a short name, as the copy below adds no terminator.
  std::memset(g.host(info), 0, kSigninInfoSize);
  auto u = Present(user);
  if (!u) return rex::kErrorNoSuchUser;
  rex::StoreU64(g.base, info + kSigninInfoXuid, u->xuid);
  g.set_u32(info + kSigninInfoFlags, u->info_flags);
  g.set_u32(info + kSigninInfoState, u->signin_state);
  // The limit is applied again here because SetUser stores names of any length.
  std::memcpy(g.host(info + kSigninInfoName), u->name.data(),
              std::min<size_t>(u->name.size(), kProfileNameLength));
  return rex::kErrorSuccess;
}

uint32_t XUserGetXUID(Guest g, uint32_t user, GuestAddr xuid) {
  std::lock_guard lock(g_mutex);
  auto u = Present(user);
  if (!u) return rex::kErrorNoSuchUser;
  rex::StoreU64(g.base, xuid, u->xuid);
  return rex::kErrorSuccess;
}

uint32_t XUserCheckPrivilege(Guest g, uint32_t user, uint32_t privilege, GuestAddr granted) {
  std::lock_guard lock(g_mutex);
  Users& s = State();
  ++s.privilege_checks;
  // A configured answer wins even over the check for an absent user. `granted` is written only
  // when its result is success.
  if (auto it = s.privileges.find({user, privilege}); it != s.privileges.end()) {
    if (it->second.result == rex::kErrorSuccess) g.set_u32(granted, it->second.granted ? 1 : 0);
    return it->second.result;
  }
  if (!Present(user)) return rex::kErrorNoSuchUser;
  REX_LOG_ONCE(rex::SystemLog(), info, "online services are offline: privileges not granted");
  // The check itself succeeds and the answer is no, which differs from an error code.
  g.set_u32(granted, 0);
  return rex::kErrorSuccess;
}

uint32_t XamUserGetName(Guest g, uint32_t user, GuestAddr buffer, uint32_t size) {
  std::lock_guard lock(g_mutex);
  auto u = Present(user);
  if (!u) return rex::kErrorNoSuchUser;
  if (size == 0) return rex::kErrorInsufficientBuffer;
  // A long name is cut and still reported as success: "Player" with size 5 gives n = 4, so "Play"
  // and a zero at offset 4.
  size_t n = std::min<size_t>(u->name.size(), size - 1);
  std::memcpy(g.host(buffer), u->name.data(), n);
  g.set_u8(buffer + uint32_t(n), 0);
  return rex::kErrorSuccess;
}

uint32_t XamShowSigninUI(Guest g, uint32_t panes, uint32_t flags) {
  (void)g;
  uint32_t result;
  {
    // The lock ends with this block, so the notifications below are posted without holding it.
    std::lock_guard lock(g_mutex);
    ++State().signin_ui_calls;
    result = State().signin_ui_result;
  }
  if (result != rex::kErrorSuccess) {
    REX_LOG_ONCE(rex::SystemLog(), info,
                 "the sign-in UI cannot open here (panes {}, flags {:#x}): one local profile",
                 panes, flags);
    return result;
  }
  // Nothing is shown, but a guest that waits for the UI to open and close sees both steps. Reached
  // only once SetSigninUiResult has set success.
  PostNotification(kNotifySystemUi, 1);
  PostNotification(kNotifySystemUi, 0);
  return rex::kErrorSuccess;
}

uint32_t XUserSetContext(Guest g, uint32_t user, uint32_t context, uint32_t value) {
  (void)g;
  {
    std::lock_guard lock(g_mutex);
    State().contexts.push_back({user, context, value});
  }
  REX_LOG_ONCE(rex::SystemLog(), info, "user contexts are ignored (user {}, context {:#x} = {})",
               user, context, value);
  return rex::kErrorSuccess;
}

uint32_t XInviteGetAcceptedInfo(Guest g, uint32_t user, GuestAddr info) {
  std::lock_guard lock(g_mutex);
  Users& s = State();
  auto u = Present(user);
  // An absent user gets the same code as a missing invite.
  if (!s.invite || !u) return rex::kErrorNotFound;
  // Two 64-bit ids are written: the user's own at offset 0 and the inviter's at offset 8.
  rex::StoreU64(g.base, info, u->xuid);
  rex::StoreU64(g.base, info + 8, *s.invite);
  return rex::kErrorSuccess;
}

// Answers at once through the return value and `result`; the completion record is not touched.
uint32_t XamUserAreUsersFriends(Guest g, uint32_t user, GuestAddr xuids, uint32_t count,
                                GuestAddr result, GuestAddr overlapped) {
  (void)overlapped;
  std::lock_guard lock(g_mutex);
  Users& s = State();
  if (!Present(user)) return rex::kErrorNoSuchUser;
  if (s.friends_failure) return s.friends_failure;
  // An empty list answers 0, not the "all" that a loop without steps would give.
  bool all = count != 0;
  // At most 100 ids are read, whatever the count. With friends {1, 2}, asking for 1 and 2 gives 1,
  // asking for 1 and 3 gives 0.
  for (uint32_t i = 0; i < count && i < 100; ++i) {
    uint64_t x = rex::LoadU64(g.base, xuids + 8 * i);
    all = all && std::find(s.friends.begin(), s.friends.end(), x) != s.friends.end();
  }
  if (result) g.set_u32(result, all ? 1 : 0);
  return rex::kErrorSuccess;
}

uint32_t XamShowGamerCardUIForXUID(Guest g, uint32_t user, uint64_t xuid) {
  (void)g;
  std::lock_guard lock(g_mutex);
  State().gamer_cards.push_back({user, xuid});
  REX_LOG_ONCE(rex::SystemLog(), info, "the gamer card UI cannot open here");
  return rex::kErrorAccessDenied;
}

uint32_t XamShowFriendsUI(Guest g, uint32_t user) {
  (void)g;
  (void)user;
  std::lock_guard lock(g_mutex);
  ++State().friends_ui_calls;
  REX_LOG_ONCE(rex::SystemLog(), info, "the friends UI cannot open here");
  return rex::kErrorAccessDenied;
}

std::vector<ContextCall> ContextCalls() {
  std::lock_guard lock(g_mutex);
  return State().contexts;
}

uint32_t FriendsUiCalls() {
  std::lock_guard lock(g_mutex);
  return State().friends_ui_calls;
}

// A non-zero `failure` is returned to present users in place of any friends answer; 0 brings the
// list back into use.
void SetFriends(std::vector<uint64_t> xuids, uint32_t failure) {
  std::lock_guard lock(g_mutex);
  State().friends = std::move(xuids);
  State().friends_failure = failure;
}

std::vector<GamerCardCall> GamerCardCalls() {
  std::lock_guard lock(g_mutex);
  return State().gamer_cards;
}

void ResetUsers() {
  std::lock_guard lock(g_mutex);
  // Defaults runs again, so the login name is read afresh.
  State() = Defaults();
}

void SetUser(uint32_t user, LocalUser profile) {
  std::lock_guard lock(g_mutex);
  // An index above 3 is ignored. Storing a profile whose state is not signed in makes the user
  // absent.
  if (user < kUsers) State().users[user] = std::move(profile);
}

LocalUser GetUser(uint32_t user) {
  std::lock_guard lock(g_mutex);
  // Unlike Present, hands out the slot even when nobody is signed in there.
  return user < kUsers ? State().users[user] : LocalUser{};
}

void SetPrivilegeAnswer(uint32_t user, uint32_t privilege, uint32_t result, bool granted) {
  std::lock_guard lock(g_mutex);
  // Replaces an earlier answer for the same pair; `granted` matters only when `result` is success.
  State().privileges[{user, privilege}] = {result, granted};
}

void SetSigninUiResult(uint32_t result) {
  std::lock_guard lock(g_mutex);
  State().signin_ui_result = result;
}

void SetAcceptedInvite(std::optional<uint64_t> inviter_xuid) {
  std::lock_guard lock(g_mutex);
  // nullopt withdraws the invite.
  State().invite = inviter_xuid;
}

uint32_t PrivilegeChecks() {
  std::lock_guard lock(g_mutex);
  return State().privilege_checks;
}

uint32_t SigninUiCalls() {
  std::lock_guard lock(g_mutex);
  return State().signin_ui_calls;
}

}  // namespace qf::xam
