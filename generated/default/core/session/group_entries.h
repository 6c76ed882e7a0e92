// Small console-service routines about other people: questions about the remote entries of the
// online group list (the entries whose user is not on this console), the search for such an
// entry's session, the friends or group UI, member gamer cards and names, and the packed name a
// hosted session publishes. Main thread; only the search takes the session mutex.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"
#include "rex/ppc/routine.h"

namespace qf {

// Fields of an online group entry read here.
inline constexpr uint32_t kGroupEntryTitleId = 0x20;     // u32
inline constexpr uint32_t kGroupEntrySessionId = 0x28;   // u64
inline constexpr uint32_t kGroupEntryPairFirst = 0x68;   // u64
inline constexpr uint32_t kGroupEntryPairSecond = 0x70;  // u64
// Factor j puts a character into bits 16j..16j+15 of a packed name word (four u64, game data).
inline constexpr GuestAddr kPackedNameFactors = 0x8200A898;
inline constexpr uint32_t kPackedNameCharacters = 16;

QF_ROUTINE(0x824320D0, uint32_t, IsRemoteGroupEntryInThisTitle, int32_t k);
// The address of the entry's session id when the k-th remote entry plays this game, else 0.
GuestAddr GetRemoteGroupEntrySessionId(Guest g, int32_t k);
QF_ROUTINE(0x82432138, uint32_t, GetRemoteGroupEntryPair, GuestAddr a, GuestAddr b, int32_t k);
// The k-th remote entry's gamer card, when the active user may view it (as ShowGamerCardForXuid).
QF_ROUTINE(0x82432058, uint32_t, ShowRemoteGroupEntryGamerCard, int32_t k);
QF_ROUTINE(0x824324C8, uint32_t, SearchRemoteGroupEntrySession, int32_t k);
QF_ROUTINE(0x82431430, uint32_t, AreSessionBytesSetAndReady);
QF_ROUTINE(0x82432658, uint32_t, ShowFriendsOrSessionUi);
QF_ROUTINE(0x82431488, uint32_t, ShowMemberGamerCard, uint32_t index);
// The name text of member name slot `index`, or the shared empty text.
QF_ROUTINE(0x824326F8, GuestAddr, GetSessionPlayerName, uint32_t index);
// Packs the first 16 characters of the wide string `text` into the session's name words.
QF_ROUTINE(0x824325A8, void, SetPackedSessionName, GuestAddr text);
// std::vector<SessionProperty>::push_back.
QF_ROUTINE(0x82434AF8, void, PushBackSessionProperty, GuestAddr vector, GuestAddr property);

}  // namespace qf
