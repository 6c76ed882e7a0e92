// The online group list: the users grouped online with this console's user, fetched by the system
// into a fixed buffer and summarised in two bytes (how many entries are users of this console, and
// whether the active user is one of them). The system's group functions are reached through a
// table of entry points resolved at start-up; a zero entry means the function is unavailable.
// Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kOnlineGroupList = 0x829A0908;
inline constexpr uint32_t kOnlineGroupListSize = 3848;
inline constexpr uint32_t kGroupEntries = 32;
inline constexpr uint32_t kGroupEntryFirst = 8;
inline constexpr uint32_t kGroupEntryStride = 120;
inline constexpr uint32_t kGroupEntryName = 8;  // 16 bytes of narrow text
inline constexpr uint32_t kGroupEntryNameBytes = 16;
inline constexpr uint32_t kGroupEntryFlags = 0x24;
static_assert(kGroupEntryFirst + kGroupEntries * kGroupEntryStride == kOnlineGroupListSize);

inline constexpr GuestAddr kGroupLocalUserCount = 0x829A1912;  // u8
inline constexpr GuestAddr kGroupHasActiveUser = 0x829A1913;   // u8
// Six entry points of the system's group functions (+0 fetch, +4, +8, +12, +16 show, +20).
inline constexpr GuestAddr kOnlineGroupEntryTable = 0x829DCA70;
// The name given to a missing entry (narrow text, game data).
inline constexpr GuestAddr kDefaultGroupEntryName = 0x82009652;

inline constexpr uint32_t kGroupListGone = 0x807D0003;
inline constexpr uint32_t kGroupNotImplemented = 0x80004001;
inline constexpr uint32_t kGroupCallUnavailable = 0x78;

void RefreshOnlineGroupList(Guest g);
uint32_t IsGroupEntryLocalUser(Guest g, uint32_t entry);
int32_t FindRemoteGroupEntry(Guest g, uint32_t k);
uint32_t RemoteGroupEntryFlag3(Guest g, uint32_t k);
// The k-th remote entry's name, or the default name, into the wide string `out`; answers 1.
uint32_t GetRemoteGroupEntryName(Guest g, GuestAddr out, uint32_t k);
uint32_t IsGroupCallUnavailable(Guest g);
uint32_t ShowGroupUiForActiveUser(Guest g);
QF_ROUTINE(0x8242F198, uint32_t, GroupCallWithPair, uint64_t a, uint64_t b);
uint32_t GroupCallForActiveUser(Guest g);

// Routines of the group entries (player records) not built yet.
// The name of the key's record into the wide string `out`.
QF_FORWARDER(0x82434D50, uint32_t, PlayerRecordGetName, GuestAddr out, uint32_t key);
// Low byte 1 when the key's record exists and has flag 8.
QF_FORWARDER(0x82430888, uint32_t, PlayerRecordHasFlag8, uint32_t key);
// Opens the system interface for the active controller when the group bytes allow it.
QF_FORWARDER(0x8242F218, uint32_t, OpenSystemUiForActivePad);

}  // namespace qf
