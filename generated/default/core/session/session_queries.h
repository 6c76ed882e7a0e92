// What the controller layer asks of the session layer: the network session library's service
// state and the game's session member table (member count, which members are on this console,
// which are in the session). The member table's queries are reached through their guest entries:
// until the session layer answers them, they answer 0 (no members).
#pragma once

#include <cstdint>

#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The virtual slot of the service that reports its state number.
inline constexpr uint32_t kSessionServiceSlotState = xsession::kServiceState;

// The member table, through its guest entries. The count is taken as at most 12 (the table's
// size), so that a count from the library never walks past a per-member table.
uint32_t SessionMemberCount(Guest g);
bool IsLocalSessionMember(Guest g, uint32_t member);
bool IsMemberInSession(Guest g, uint32_t member);

// The session layer's queries that the stage's and scene 9's connection checks make and that no
// routine answers yet (no address is known for them): each logs once that it is not built and
// answers 0 (session_queries.cpp).
uint32_t SessionServiceNeedsCheck(Guest g);
void SessionServiceCollectMembers(Guest g, GuestAddr record);
void SessionServiceReadStatusProperty(Guest g);
// The local users the session layer knows, and whether local user `user`'s session member
// reports state 1 (0 for a user at or past the count).
uint32_t GetLocalUserCount(Guest g);
uint32_t LocalUserSessionStateIsOne(Guest g, uint32_t user);
// The session layer's player-slot routine, run as a match starts.
void RefreshSessionPlayerSlots(Guest g);

}  // namespace qf
