/*
 * Answers questions about the network session by calling the service object or the game's guest
 * routines, keeping no state of its own.
 */
#include "quillfang_pch.h"

#include "core/input/input_globals.h"
#include "core/input/session_queries.h"

namespace qf {

int32_t SessionServiceGetState(Guest g) {
  GuestAddr service = g.u32(kSessionService);
  return service ? rex::CallVirtual<int32_t>(g, service, kSessionServiceSlotState) : -1;
}

uint32_t SessionServiceIsState6(Guest g) {
  // Without a service the state is -1, which never matches, so the answer is 0.
  return SessionServiceGetState(g) == kSessionStatePlaying ? 1 : 0;
}

uint32_t SessionMemberCount(Guest g) {
  uint32_t count = rex::CallGuest<uint32_t>(g, kGetSessionMemberCountEntry);
  // The comparison is unsigned, so 0xFFFFFFFF is also cut to kMembers.
  return count < kMembers ? count : kMembers;
}

bool IsLocalSessionMember(Guest g, uint32_t member) {
  return rex::CallGuest<uint32_t>(g, kIsUserBitSetInLocalMaskEntry, member) != 0;
}

bool IsMemberInSession(Guest g, uint32_t member) {
  return rex::CallGuest<uint32_t>(g, kTableMemberSlot15IsOneEntry, member) != 0;
}

}  // namespace qf
