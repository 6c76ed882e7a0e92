// The results of a session search as the online flow lists them (slot counts, host name, property
// and context values, probe times), joining a result or an accepted invite, and the gamer-card,
// friend and privilege checks around them. Main thread; only the two joins take the session mutex.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr uint32_t kPropertyHostXuid = 0x20000007;
inline constexpr uint32_t kPropertyHostNameA = 0x40008109, kPropertyHostNameB = 0x40008002;
inline constexpr uint32_t kPrivilegeViewProfiles = 249, kPrivilegeViewFriendProfiles = 248;
// Characters of a host name the game keeps (the 32-byte text keeps its terminator).
inline constexpr uint32_t kHostNameCharacters = 15;

QF_ROUTINE(0x8242C088, uint32_t, SessionSearchGetCount);
QF_ROUTINE(0x8242C328, uint32_t, SessionSearchSlot2IsZero);
QF_ROUTINE(0x8242C0D0, GuestAddr, SessionSearchGetResult, uint32_t index);
QF_ROUTINE(0x8242C268, GuestAddr, SessionSearchGetProbeRecord, uint32_t index);
QF_ROUTINE(0x8242C1C0, uint32_t, SessionSearchResultGetContext, uint32_t index, uint32_t id);
QF_ROUTINE(0x8242D420, uint32_t, SearchResultContext5, uint32_t index);
QF_ROUTINE(0x8242D430, uint32_t, SearchResultContext6, uint32_t index);
QF_ROUTINE(0x8242D438, uint32_t, SearchResultContext7, uint32_t index);
QF_ROUTINE(0x8242D428, uint32_t, SearchResultContext8, uint32_t index);
QF_ROUTINE(0x8242D550, uint32_t, SearchResultContext9IsOne, uint32_t index);
QF_ROUTINE(0x8242D440, uint32_t, SearchResultProperty16, uint32_t index);
QF_ROUTINE(0x8242D4C8, uint32_t, SearchResultProperty17, uint32_t index);
QF_ROUTINE(0x8242D580, uint32_t, SearchResultFilledSlots, uint32_t index);
QF_ROUTINE(0x8242D5E0, uint32_t, SearchResultTotalSlots, uint32_t index);
QF_ROUTINE(0x8242D3D0, int32_t, SessionSearchResultGetRtt, uint32_t index);

QF_ROUTINE(0x8242BE40, uint32_t, JoinSessionFromSearchResult, uint32_t index);
QF_ROUTINE(0x8242BCB8, uint32_t, JoinSessionFromInvite);
GuestAddr GetInviteInfoRecord(Guest g);

uint32_t CanViewProfiles(Guest g);
uint32_t CanViewFriendProfiles(Guest g);
uint32_t ShowGamerCardForXuid(Guest g, uint64_t xuid);
// Whether the active user may see the gamer card of `xuid` (profiles, or friends' profiles of a
// friend).
uint32_t MayShowGamerCard(Guest g, uint64_t xuid);
QF_ROUTINE(0x8242D208, uint32_t, ShowSearchResultHostGamerCard, uint32_t index);
QF_ROUTINE(0x8242D320, uint32_t, IsSearchResultHostFriend, uint32_t index);

}  // namespace qf
