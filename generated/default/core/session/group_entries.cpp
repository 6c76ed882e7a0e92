/*
 * Answers questions about the remote entries of the online group list and acts on them: it opens
 * gamer cards, starts a search for an entry's session, and reads or packs names. A caller's k
 * counts remote entries only, so Remote first turns it into an index of the whole list and Entry
 * turns that index into an address. The index is looked up anew on each call, because it holds
 * only as long as the list stays unchanged. Most routines answer 0 when an entry or service is
 * absent.
 */
#include "quillfang_pch.h"

#include "core/session/group_entries.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/system/online_group.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/xam/xstats.h"
#include "platform/xam/xuser.h"

namespace qf {
namespace {

namespace xs = xsession;

GuestAddr Entry(int32_t i) {
  return kOnlineGroupList + kGroupEntryFirst + kGroupEntryStride * uint32_t(i);
}

// The entry index of the k-th remote entry, -1 when there is none.
int32_t Remote(Guest g, int32_t k) {
  // The sign test must come before the cast, which would turn -1 into 0xFFFFFFFF.
  return k < 0 ? -1 : FindRemoteGroupEntry(g, uint32_t(k));
}

}  // namespace

uint32_t IsRemoteGroupEntryInThisTitle(Guest g, int32_t k) {
  int32_t i = Remote(g, k);
  if (i < 0) return 0;
  // Entries of another title fail here, which also keeps GetRemoteGroupEntrySessionId from handing
  // out their session ids.
  return g.u32(Entry(i) + kGroupEntryTitleId) == xam::OwnTitleId() ? 1 : 0;
}

GuestAddr GetRemoteGroupEntrySessionId(Guest g, int32_t k) {
  if (!IsRemoteGroupEntryInThisTitle(g, k)) return 0;
  return Entry(Remote(g, k)) + kGroupEntrySessionId;
}

uint32_t GetRemoteGroupEntryPair(Guest g, GuestAddr a, GuestAddr b, int32_t k) {
  int32_t i = Remote(g, k);
  if (i < 0) return 0;
  rex::StoreU64(g.base, a, rex::LoadU64(g.base, Entry(i) + kGroupEntryPairFirst));
  rex::StoreU64(g.base, b, rex::LoadU64(g.base, Entry(i) + kGroupEntryPairSecond));
  return 1;
}

uint32_t ShowRemoteGroupEntryGamerCard(Guest g, int32_t k) {
  int32_t i = Remote(g, k);
  if (i < 0) return 0;
  // The user id is the first field of the entry, so no offset is added.
  uint64_t xuid = rex::LoadU64(g.base, Entry(i));
  if (xuid == 0) return 0;
  // The gamer card of someone else is shown only when the active user may view it.
  if (!MayShowGamerCard(g, xuid)) return 0;
  // The system call answers 0 for success, which is turned into 1 here.
  return xam::XamShowGamerCardUIForXUID(g, uint32_t(GetActivePadWord(g)), xuid) == 0 ? 1 : 0;
}

uint32_t SearchRemoteGroupEntrySession(Guest g, int32_t k) {
  if (g.u32(kSessionService) == 0) return 0;
  // The refresh comes before the lookup, so k is resolved against the new list.
  RefreshOnlineGroupList(g);
  GuestAddr session_id = GetRemoteGroupEntrySessionId(g, k);
  if (!session_id) return 0;
  // The earlier search is released before the service is given kSessionSearch for the new one.
  // This happens only once a session id is found, so a failed lookup leaves the earlier search in
  // place.
  ReleaseSessionSearch(g);
  g.set_u8(kSessionSearchByte, 0);
  int32_t r;
  {
    // The lock covers just the service call and is dropped at the end of the block.
    SessionLock lock(g);
    r = rex::CallVirtual<int32_t>(g, g.u32(kSessionService), xs::kServiceSearchOne,
                                  g.u32(kSessionUserIndex), rex::LoadU64(g.base, session_id),
                                  kSessionSearch);
  }
  return r < 0 ? 0 : 1;
}

uint32_t AreSessionBytesSetAndReady(Guest g) {
  if (g.u8(kGroupLocalUserCount) == 0 || g.u8(kGroupHasActiveUser) == 0) return 0;
  // Besides the two bytes, the first word of the group list must be at least 2.
  return g.u32(kOnlineGroupList) >= 2 ? 1 : 0;
}

uint32_t ShowFriendsOrSessionUi(Guest g) {
  if (AreSessionBytesSetAndReady(g)) {
    ShowGroupUiForActiveUser(g);
  } else {
    xam::XamShowFriendsUI(g, uint32_t(GetActivePadWord(g)));
  }
  // The answer is 1 whichever screen was asked for and whatever that call returned.
  return 1;
}

uint32_t ShowMemberGamerCard(Guest g, uint32_t index) {
  GuestAddr service = g.u32(kSessionService);
  if (!service) return 0;
  GuestAddr member = rex::CallVirtual<uint32_t>(g, service, xs::kServiceMemberByIndex, index);
  if (!member) return 0;
  return ShowGamerCardForXuid(g, rex::CallVirtual<uint64_t>(g, member, xs::kMemberXuid));
}

GuestAddr GetSessionPlayerName(Guest g, uint32_t index) {
  // Callers keep the slot below 12; any other slot reads as empty.
  if (index >= kSessionMembers) return kDefaultMemberName;
  GuestAddr s = kSessionMemberNames + kSessionMemberNameStride * index;
  if (stl::WString::Length(g, s) == 0) return kDefaultMemberName;
  return stl::WString::Data(g, s);
}

void SetPackedSessionName(Guest g, GuestAddr text) {
  // Starting from zero leaves the places after a short name empty.
  uint64_t words[4] = {};
  uint32_t n = std::min(stl::WString::Length(g, text), kPackedNameCharacters);
  GuestAddr chars = stl::WString::Data(g, text);
  for (uint32_t k = 0; k < n; ++k) {
    uint64_t factor = rex::LoadU64(g.base, kPackedNameFactors + 8 * (k % 4));
    // Four characters share a word: character 5 goes to word 1 with factor 1, which is bits 16 to
    // 31.
    words[k / 4] |= uint64_t(g.u16(chars + 2 * k)) * factor;
  }
  // All four words are written even for a short name, so nothing of a longer earlier name remains.
  for (uint32_t w = 0; w < 4; ++w) rex::StoreU64(g.base, kSessionCreateValues64 + 8 * w, words[w]);
}

void PushBackSessionProperty(Guest g, GuestAddr vector, GuestAddr property) {
  stl::VectorAppend(g, vector, property, sizeof(SessionProperty));
}

}  // namespace qf
