// Function-table entries of the session layer: the service wrappers, the session state words, the
// member table, member records, search results and joining, link quality and game messages.
#pragma once

#include <array>

#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kSessionFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8242BAD0, SessionServiceGetState),
    QF_ENTRY(0x8242BAF8, SessionServiceCallSlot5Locked),
    QF_ENTRY(0x8242BBB0, SetSessionSlot5Flag),
    QF_ENTRY(0x8242BBC0, ReleaseSessionSearch),
    QF_ENTRY(0x8242BC58, ClearSessionCreateValues64),
    QF_ENTRY(0x8242BC88, SetSessionCreateValue16),
    QF_ENTRY(0x8242BC98, SetSessionCreateValue18),
    QF_ENTRY(0x8242BCA8, SetSessionCreateValue19),
    QF_ENTRY(0x8242C068, IsLastJoinResultCode80155202),
    QF_ENTRY(0x8242C0C0, SetSessionSearchLimit),
    QF_ENTRY(0x8242C390, SessionServiceSlot11IsOne),
    QF_ENTRY(0x8242C3E8, SessionServiceGetMemberCount),
    QF_ENTRY(0x8242C410, SessionServiceSlot20IsOne),
    QF_ENTRY(0x8242C468, SessionServiceRunSlot6WhenReady),
    QF_ENTRY(0x8242C570, SessionMemberGetName),
    QF_ENTRY(0x8242C710, SessionFindLocalUserMemberIndex),
    QF_ENTRY(0x8242C858, SetSessionModeTwo),
    QF_ENTRY(0x8242C868, SetSessionModeOne),
    QF_ENTRY(0x8242C918, SessionListUnmarkedCount),
    QF_ENTRY(0x8242C9B8, SessionServiceCallSlot33),
    QF_ENTRY(0x8242D660, SessionServiceGetMember),
    QF_ENTRY(0x8242D690, SessionServiceGetMemberByXuid),
    QF_ENTRY(0x8242D6C0, SessionMemberSlot17IsOne),
    QF_ENTRY(0x8242D7F8, CountMembersWithSlot17ForXuid),
    QF_ENTRY(0x8242D858, SessionMemberSlot14IsOne),
    QF_ENTRY(0x8242D958, SessionMemberSlot12IsOne),
    QF_ENTRY(0x8242DA58, SessionServiceMemberReady),
    QF_ENTRY(0x8242DAD8, SessionMemberSlot20IsZero),
    QF_ENTRY(0x8242DB50, SessionMemberByXuidSlot20IsZero),
    QF_ENTRY(0x8242DBC8, SessionMemberGetSlot6),
    QF_ENTRY(0x8242DCA8, SessionMemberSlot11IsOne),
    QF_ENTRY(0x8242DD28, SessionMemberGetXuid),
    QF_ENTRY(0x8242DD98, SessionFindMemberIndexByXuid),
    QF_ENTRY(0x8242DEA0, SessionServiceGetSlot12MemberIndex),
    QF_ENTRY(0x8242DF00, SessionServiceSetIntProperty),
    QF_ENTRY(0x8242DFD8, SessionServiceGetIntProperty0A),
    QF_ENTRY(0x8242E080, SessionServiceGetIntProperty18),
    QF_ENTRY(0x8242E128, SessionServiceGetIntProperty19),
    QF_ENTRY(0x8242E1D0, SessionServiceGetIntProperty1A),
    QF_ENTRY(0x8242E278, SessionServiceGetIntProperty1B),
    QF_ENTRY(0x8242E3C8, SessionServiceGetProperty1FThunk),
    QF_ENTRY(0x8242E3D0, GetProperty1FByte0),
    QF_ENTRY(0x8242E430, GetProperty1FByte1),
    QF_ENTRY(0x8242E490, IsProperty1FByte3Two),
    QF_ENTRY(0x8242E4E0, SessionServiceGetIntProperty08),
    QF_ENTRY(0x8242E588, SessionServiceSetIntProperty0A),
    QF_ENTRY(0x8242E5A8, SessionServiceSetIntProperty18),
    QF_ENTRY(0x8242E5B8, SessionServiceSetIntProperty19),
    QF_ENTRY(0x8242E5C8, SessionServiceSetIntProperty1A),
    QF_ENTRY(0x8242E5D8, SessionServiceSetIntProperty1B),
    QF_ENTRY(0x8242E5E8, SessionServiceSetIntProperty1F),
    QF_ENTRY(kSessionServiceIsState6Entry, SessionServiceIsState6),
    QF_ENTRY(kGetSessionMemberCountEntry, GetSessionMemberCount),
    QF_ENTRY(kIsUserBitSetInLocalMaskEntry, IsUserBitSetInLocalMask),
    QF_ENTRY(kTableMemberSlot15IsOneEntry, TableMemberSlot15IsOne),
    QF_ENTRY(0x8242EE70, GetSessionMemberXuid),
    QF_ENTRY(0x8242EEE8, GetCachedSlot11IsOne),
    QF_ENTRY(0x8242EEF8, IsSlot12MemberPresent),
    QF_ENTRY(0x8242F858, GetSessionEventFlagA),
    QF_ENTRY(0x8242F868, ClearSessionEventFlagA),
    QF_ENTRY(0x8242F878, GetSessionRecordByte),
    QF_ENTRY(0x8242F888, ClearSessionEventFlagB),
    QF_ENTRY(0x82430490, IndexedMemberSlot15IsOne),
    QF_ENTRY(0x82434290, RefreshSessionMemberTable),
});

}  // namespace qf
