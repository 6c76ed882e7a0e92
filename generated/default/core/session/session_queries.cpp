#include "quillfang_pch.h"

#include "core/input/input_globals.h"
#include "core/session/member_table.h"
#include "core/session/session_queries.h"

namespace qf {

uint32_t SessionMemberCount(Guest g) {
  uint32_t count = rex::CallGuest<uint32_t>(g, GetSessionMemberCountAddress);
  return count < kMembers ? count : kMembers;
}

bool IsLocalSessionMember(Guest g, uint32_t member) {
  return rex::CallGuest<uint32_t>(g, IsUserBitSetInLocalMaskAddress, member) != 0;
}

bool IsMemberInSession(Guest g, uint32_t member) {
  return rex::CallGuest<uint32_t>(g, TableMemberSlot15IsOneAddress, member) != 0;
}

}  // namespace qf
