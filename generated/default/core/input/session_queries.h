// What the controller layer asks of the session layer: the network session library's service
// state and the game's session member table (member count, which members are on this console,
// which are in the session). The member table's queries are reached through their guest entries:
// until the session layer answers them, they answer 0 (no members).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The network session library's service object (0 while the session layer is not started) and
// the virtual slot that reports its state number.
inline constexpr GuestAddr kSessionService = 0x829A08F8;
inline constexpr uint32_t kSessionServiceSlotState = 26;
inline constexpr int32_t kSessionStatePlaying = 6;

inline constexpr GuestAddr kSessionServiceIsState6Entry = 0x8242ECA0;
inline constexpr GuestAddr kGetSessionMemberCountEntry = 0x8242ECF0;
inline constexpr GuestAddr kIsUserBitSetInLocalMaskEntry = 0x8242ED10;
inline constexpr GuestAddr kTableMemberSlot15IsOneEntry = 0x8242ED40;

// The session service's state number, or -1 when there is no session service.
int32_t SessionServiceGetState(Guest g);
// 1 when the session service exists and is in its playing state (6).
uint32_t SessionServiceIsState6(Guest g);

// The member table, through its guest entries. The count is taken as at most 12 (the table's
// size), so that a count from the library never walks past a per-member table.
uint32_t SessionMemberCount(Guest g);
bool IsLocalSessionMember(Guest g, uint32_t member);
bool IsMemberInSession(Guest g, uint32_t member);

}  // namespace qf
