// The results of a session search as the online flow lists them (slot counts, host name, property
// and context values, probe times), joining a result or an accepted invite, and the gamer-card,
// friend and privilege checks around them. Main thread; only the two joins take the session mutex.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"

namespace qf {

inline constexpr uint32_t kPropertyHostXuid = 0x20000007;
inline constexpr uint32_t kPropertyHostNameA = 0x40008109, kPropertyHostNameB = 0x40008002;
inline constexpr uint32_t kPrivilegeViewProfiles = 249, kPrivilegeViewFriendProfiles = 248;
// Characters of a host name the game keeps (the 32-byte text keeps its terminator).
inline constexpr uint32_t kHostNameCharacters = 15;

uint32_t SessionSearchGetCount(Guest g);
uint32_t SessionSearchSlot2IsZero(Guest g);
GuestAddr SessionSearchGetResult(Guest g, uint32_t index);
GuestAddr SessionSearchGetProbeRecord(Guest g, uint32_t index);
uint32_t SessionSearchResultGetContext(Guest g, uint32_t index, uint32_t id);
uint32_t SearchResultContext5(Guest g, uint32_t index);
uint32_t SearchResultContext6(Guest g, uint32_t index);
uint32_t SearchResultContext7(Guest g, uint32_t index);
uint32_t SearchResultContext8(Guest g, uint32_t index);
uint32_t SearchResultContext9IsOne(Guest g, uint32_t index);
uint32_t SearchResultProperty16(Guest g, uint32_t index);
uint32_t SearchResultProperty17(Guest g, uint32_t index);
uint32_t SearchResultFilledSlots(Guest g, uint32_t index);
uint32_t SearchResultTotalSlots(Guest g, uint32_t index);
int32_t SessionSearchResultGetRtt(Guest g, uint32_t index);

uint32_t JoinSessionFromSearchResult(Guest g, uint32_t index);
uint32_t JoinSessionFromInvite(Guest g);
GuestAddr GetInviteInfoRecord(Guest g);

uint32_t CanViewProfiles(Guest g);
uint32_t CanViewFriendProfiles(Guest g);
uint32_t ShowGamerCardForXuid(Guest g, uint64_t xuid);
// Whether the active user may see the gamer card of `xuid` (profiles, or friends' profiles of a
// friend).
uint32_t MayShowGamerCard(Guest g, uint64_t xuid);
uint32_t ShowSearchResultHostGamerCard(Guest g, uint32_t index);
uint32_t IsSearchResultHostFriend(Guest g, uint32_t index);

}  // namespace qf
