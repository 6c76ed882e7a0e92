/*
 * Reads the results of the current session search and joins a session from one of them or from an
 * accepted invite. The readers take the search object from a shared word, check the index against
 * its result count and answer 0 or -1 when something is missing. Contexts and properties are
 * looked up by id in the lists a result points to. Both joins store the library's code in
 * kLastJoinResult while holding the session lock, and clear the two event bytes on success. The
 * gamer card routines decide by the active user's privileges and friendships.
 */
#include "quillfang_pch.h"

#include "core/session/member_table.h"
#include "core/session/session_search.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/xam/xuser.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

namespace xs = xsession;

// Entries of a result are the library's data: a count past this is taken as corrupt.
constexpr uint32_t kMaxResultEntries = 10000;

GuestAddr Search(Guest g) {
  return g.u32(kSessionSearch);
}

uint32_t ResultCount(Guest g, GuestAddr search) {
  return rex::CallVirtual<uint32_t>(g, search, xs::kSearchResultCount);
}

// The first property of the result whose id is `id` (or `other`), copied to `copy`; false when
// none.
bool FindResultProperty(Guest g, GuestAddr result, uint32_t id, uint32_t other, GuestAddr copy) {
  const auto& r = g.ref<SessionSearchResult>(result);
  if (!r.properties) return false;
  // The count is taken as signed, so a negative one ends the search at once. Past 10000 entries
  // the result is given up with a single log line.
  for (int32_t i = 0; i < int32_t(r.propertyCount); ++i) {
    if (uint32_t(i) >= kMaxResultEntries) {
      REX_LOG_ONCE(rex::SessionLog(), warn, "a search result lists too many properties");
      return false;
    }
    // The entry is copied before its id is read, so the id tested and the value the caller uses
    // come from the same copy. After a false return the copy may hold an entry that did not match.
    std::memcpy(g.host(copy), g.host(r.properties + sizeof(SessionProperty) * uint32_t(i)),
                sizeof(SessionProperty));
    uint32_t found = g.ref<SessionProperty>(copy).id;
    if (found == id || found == other) return true;
  }
  return false;
}

uint32_t ResultProperty32(Guest g, uint32_t index, uint32_t id) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  rex::GuestStackFrame frame(g, sizeof(SessionProperty));
  // Passing the id twice turns the two-id search into a search for one. A missing property gives
  // 0, the same as a stored 0.
  if (!FindResultProperty(g, r, id, id, frame.addr())) return 0;
  return g.ref<SessionProperty>(frame.addr()).value;
}

// The host's id from result `index`; nullopt when the result or the property is missing.
std::optional<uint64_t> ResultHostXuid(Guest g, uint32_t index) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return std::nullopt;
  rex::GuestStackFrame frame(g, sizeof(SessionProperty));
  if (!FindResultProperty(g, r, kPropertyHostXuid, kPropertyHostXuid, frame.addr())) {
    return std::nullopt;
  }
  // The 64-bit id starts at the address where the smaller properties keep their 32-bit value.
  return rex::LoadU64(g.base, AddrOf(frame.addr(), &SessionProperty::value));
}

bool CheckPrivilege(Guest g, uint32_t privilege) {
  rex::GuestStackFrame frame(g, 4);
  // The answer is cleared first and must come back as exactly 1, so a failed query counts as a
  // refusal.
  g.set_u32(frame.addr(), 0);
  uint32_t r = xam::XUserCheckPrivilege(g, uint32_t(GetActivePadWord(g)), privilege, frame.addr());
  return r == 0 && g.u32(frame.addr()) == 1;
}

// Whether `xuid` is a friend of the active user; a failed query counts as a stranger.
bool IsFriend(Guest g, uint64_t xuid) {
  // The frame holds a list of one id at offset 0 and the system's answer at offset 8.
  rex::GuestStackFrame frame(g, 16);
  rex::StoreU64(g.base, frame.addr(), xuid);
  g.set_u32(frame.addr() + 8, 0);
  uint32_t r = xam::XamUserAreUsersFriends(g, uint32_t(GetActivePadWord(g)), frame.addr(), 1,
                                           frame.addr() + 8, 0);
  return r == 0 && g.u32(frame.addr() + 8) != 0;
}

// Shows the card when the privileges allow it: the full one, or the friends-only one for a
// friend.
uint32_t ShowCardWithPrivileges(Guest g, uint64_t xuid, bool profiles, bool friends) {
  if (!profiles && !friends) return 0;
  // Friendship is asked about only when the wider privilege is missing, which saves the query
  // otherwise.
  if (!profiles && !IsFriend(g, xuid)) return 0;
  xam::XamShowGamerCardUIForXUID(g, uint32_t(GetActivePadWord(g)), xuid);
  return 1;
}

void JoinSucceeded(Guest g) {
  g.set_u8(kSessionEventByteA, 0);
  g.set_u8(kSessionEventByteB, 0);
}

}  // namespace

uint32_t SessionSearchGetCount(Guest g) {
  GuestAddr s = Search(g);
  return g.u32(kSessionService) && s ? ResultCount(g, s) : 0;
}

uint32_t SessionSearchSlot2IsZero(Guest g) {
  GuestAddr s = Search(g);
  // 0 also stands for "no search", so it does not prove that the query returned something else.
  if (!g.u32(kSessionService) || !s) return 0;
  return rex::CallVirtual<uint32_t>(g, s, xs::kSearchQuery2) == 0 ? 1 : 0;
}

GuestAddr SessionSearchGetResult(Guest g, uint32_t index) {
  GuestAddr s = Search(g);
  // The count is read again on each call, so an index kept from an earlier, longer list is turned
  // away here.
  if (!g.u32(kSessionService) || !s || index >= ResultCount(g, s)) return 0;
  return rex::CallVirtual<GuestAddr>(g, s, xs::kSearchResult, index);
}

GuestAddr SessionSearchGetProbeRecord(Guest g, uint32_t index) {
  GuestAddr s = Search(g);
  if (!s || index >= ResultCount(g, s)) return 0;
  return rex::CallVirtual<GuestAddr>(g, s, xs::kSearchProbeRecord, index);
}

uint32_t SessionSearchResultGetContext(Guest g, uint32_t index, uint32_t id) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  const auto& result = g.ref<SessionSearchResult>(r);
  if (!result.contexts) return 0;
  // A longer list is cut to its first 10000 entries and still searched, where the property search
  // would give up.
  uint32_t n = std::min<uint32_t>(result.contextCount, kMaxResultEntries);
  for (uint32_t i = 0; i < n; ++i) {
    const auto& e = g.ref<SessionContextEntry>(result.contexts + sizeof(SessionContextEntry) * i);
    // The first match wins. A context that is not there gives 0, so callers cannot tell it from a
    // stored 0.
    if (e.id == id) return e.value;
  }
  return 0;
}

uint32_t SearchResultContext5(Guest g, uint32_t index) {
  return SessionSearchResultGetContext(g, index, 5);
}
uint32_t SearchResultContext6(Guest g, uint32_t index) {
  return SessionSearchResultGetContext(g, index, 6);
}
uint32_t SearchResultContext7(Guest g, uint32_t index) {
  return SessionSearchResultGetContext(g, index, 7);
}
uint32_t SearchResultContext8(Guest g, uint32_t index) {
  return SessionSearchResultGetContext(g, index, 8);
}
uint32_t SearchResultContext9IsOne(Guest g, uint32_t index) {
  // Any other value, and a missing context, gives 0.
  return SessionSearchResultGetContext(g, index, 9) == 1 ? 1 : 0;
}

uint32_t SearchResultProperty16(Guest g, uint32_t index) {
  return ResultProperty32(g, index, kPropertyInt16);
}
uint32_t SearchResultProperty17(Guest g, uint32_t index) {
  return ResultProperty32(g, index, kPropertyInt17);
}

uint32_t SearchResultFilledSlots(Guest g, uint32_t index) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  const auto& result = g.ref<SessionSearchResult>(r);
  return result.filledPublic + result.filledPrivate;
}

uint32_t SearchResultTotalSlots(Guest g, uint32_t index) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  const auto& result = g.ref<SessionSearchResult>(r);
  // The size of the session is its open and filled slots together: 3 open public, 1 open private
  // and 2 filled public make 6.
  return result.openPublic + result.openPrivate + result.filledPublic + result.filledPrivate;
}

int32_t SessionSearchResultGetRtt(Guest g, uint32_t index) {
  GuestAddr p = SessionSearchGetProbeRecord(g, index);
  if (!p) return -1;
  const auto& probe = g.ref<SessionProbeRecord>(p);
  // Without an answer from the host the round trip is unknown, and -1 keeps it apart from a
  // measured 0.
  return probe.flags & kProbeHostReached ? int32_t(probe.rtt.get()) : -1;
}

uint32_t JoinSessionFromSearchResult(Guest g, uint32_t index) {
  // Cleared first, so an early return does not leave the code of an earlier join behind.
  g.set_u32(kLastJoinResult, 0);
  g.set_u32(kJoinedSearchResultIndex, index);
  GuestAddr s = Search(g);
  if (!s || index >= ResultCount(g, s)) return 0;
  GuestAddr r = rex::CallVirtual<GuestAddr>(g, s, xs::kSearchResult, index);
  // Wiped before the lookup, so a result without a name property leaves an empty name instead of
  // the last host's.
  std::memset(g.host(kSessionHostNameText), 0, kSessionHostNameBytes);
  rex::GuestStackFrame frame(g, sizeof(SessionProperty));
  if (r && FindResultProperty(g, r, kPropertyHostNameA, kPropertyHostNameB, frame.addr())) {
    // The host's text is outside data: read no further than its own length, and keep at most
    // 15 characters so the field stays terminated.
    const auto& p = g.ref<SessionProperty>(frame.addr());
    // For this property `value` is the text's length in bytes, at two bytes per character. A
    // length of 50 is cut to 30; an odd 9 becomes 8, so no half character is copied.
    uint32_t bytes = std::min<uint32_t>(p.value, 2 * kHostNameCharacters) & ~1u;
    if (p.text && bytes) std::memcpy(g.host(kSessionHostNameText), g.host(p.text), bytes);
  }
  int32_t code;
  {
    // The call and the storing of its code happen under one lock, which the end of the block
    // releases before the event bytes are cleared.
    SessionLock lock(g);
    GuestAddr service = g.u32(kSessionService);
    code = service
               ? rex::CallVirtual<int32_t>(g, service, xs::kServiceJoinSearchResult,
                                           g.u32(kSessionUserIndex), g.u32(kSessionCreateFlags), r)
               : xs::kOffline;
    g.set_u32(kLastJoinResult, uint32_t(code));
  }
  // Negative codes are failures; zero and above count as joined.
  if (code < 0) return 0;
  JoinSucceeded(g);
  return 1;
}

uint32_t JoinSessionFromInvite(Guest g) {
  g.set_u32(kLastJoinResult, 0);
  if (!g.u8(kInviteJoinPending)) return 0;
  // Taken down before anything can fail, so one pending mark leads to at most one attempt.
  g.set_u8(kInviteJoinPending, 0);
  GuestAddr service = g.u32(kSessionService);
  if (!service) return 0;
  // -1 says that this join did not come from a search result.
  g.set_u32(kJoinedSearchResultIndex, uint32_t(-1));
  GuestAddr invite = GetInviteInfoRecord(g);
  if (!invite) {
    ClearInviteAcceptedRequest(g);
    return 0;
  }
  int32_t code;
  {
    SessionLock lock(g);
    code = rex::CallVirtual<int32_t>(g, service, xs::kServiceJoinInvite, g.u32(kSessionUserIndex),
                                     g.u32(kSessionCreateFlags), invite);
    g.set_u32(kLastJoinResult, uint32_t(code));
  }
  // The request is cleared whether or not the join worked, so a failed invite is not left
  // standing.
  ClearInviteAcceptedRequest(g);
  if (code < 0) return 0;
  JoinSucceeded(g);
  return 1;
}

GuestAddr GetInviteInfoRecord(Guest g) {
  // A record already fetched is used as it is. Otherwise one fetch is tried and the flag is looked
  // at again, so 0 means there is no invite.
  if (g.u8(kInviteFetched)) return kAcceptedInviteRecord;
  FetchAcceptedInvite(g);
  return g.u8(kInviteFetched) ? kAcceptedInviteRecord : 0;
}

uint32_t CanViewProfiles(Guest g) {
  return CheckPrivilege(g, kPrivilegeViewProfiles) ? 1 : 0;
}
uint32_t CanViewFriendProfiles(Guest g) {
  return CheckPrivilege(g, kPrivilegeViewFriendProfiles) ? 1 : 0;
}

uint32_t ShowGamerCardForXuid(Guest g, uint64_t xuid) {
  bool profiles = CanViewProfiles(g), friends = CanViewFriendProfiles(g);
  return ShowCardWithPrivileges(g, xuid, profiles, friends);
}

uint32_t MayShowGamerCard(Guest g, uint64_t xuid) {
  bool profiles = CanViewProfiles(g), friends = CanViewFriendProfiles(g);
  if (!profiles && !friends) return 0;
  // Follows the same rule as ShowCardWithPrivileges but opens nothing, so a menu can ask before
  // offering the card.
  return profiles || IsFriend(g, xuid) ? 1 : 0;
}

uint32_t ShowSearchResultHostGamerCard(Guest g, uint32_t index) {
  bool profiles = CanViewProfiles(g), friends = CanViewFriendProfiles(g);
  // Refusing here spares the search lookup when neither privilege is held.
  if (!profiles && !friends) return 0;
  auto host = ResultHostXuid(g, index);
  return host ? ShowCardWithPrivileges(g, *host, profiles, friends) : 0;
}

uint32_t IsSearchResultHostFriend(Guest g, uint32_t index) {
  // A missing result or property is asked about as id 0.
  return IsFriend(g, ResultHostXuid(g, index).value_or(0)) ? 1 : 0;
}

}  // namespace qf
