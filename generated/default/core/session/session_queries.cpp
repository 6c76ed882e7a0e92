#include "quillfang_pch.h"

#include "core/input/input_globals.h"
#include "core/session/member_table.h"
#include "core/session/session_queries.h"

#include "rex/ppc/placeholder.h"

namespace qf {

uint32_t SessionMemberCount(Guest g) {
  uint32_t count = GetSessionMemberCount(g);
  return count < kMembers ? count : kMembers;
}

bool IsLocalSessionMember(Guest g, uint32_t member) {
  return IsUserBitSetInLocalMask(g, member) != 0;
}

bool IsMemberInSession(Guest g, uint32_t member) {
  return TableMemberSlot15IsOne(g, int32_t(member)) != 0;
}

QF_PLACEHOLDER(uint32_t, SessionServiceNeedsCheck, Guest g)
QF_PLACEHOLDER(void, SessionServiceCollectMembers, Guest g, GuestAddr record)
QF_PLACEHOLDER(void, SessionServiceReadStatusProperty, Guest g)

QF_PLACEHOLDER(uint32_t, GetLocalUserCount, Guest g)
QF_PLACEHOLDER(uint32_t, LocalUserSessionStateIsOne, Guest g, uint32_t user)
QF_PLACEHOLDER(void, RefreshSessionPlayerSlots, Guest g)

}  // namespace qf
