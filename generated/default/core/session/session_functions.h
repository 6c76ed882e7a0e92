// Function-table entries of the session layer: the service wrappers, the session state words, the
// member table, member records, search results and joining, link quality and game messages, the
// listener, the two workers and the layer's start-up and shutdown.
#pragma once

#include <array>

#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/qos_worker.h"
#include "core/session/session_hosting.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/session/session_worker.h"
#include "core/system/service_overlays.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Each entry names a routine that an included header declares with QF_ROUTINE, where its guest
// address is given. Plain functions such as QosWorkerPass, RefreshQosSessionInfo and QosListen
// have no such declaration and so have no place here. The entries are not in ascending address
// order: QosLookupMachine follows FillDefaultSearchProperties although its address is lower. The
// array takes its length from the list, so adding or removing an entry needs no count to be
// changed. A renamed routine must be renamed here too, or the table no longer compiles.
inline constexpr auto kSessionRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(SessionServiceGetState),
    QF_ROUTINE_ENTRY(SessionServiceCallSlot5Locked),
    QF_ROUTINE_ENTRY(SetSessionSlot5Flag),
    QF_ROUTINE_ENTRY(ReleaseSessionSearch),
    QF_ROUTINE_ENTRY(ClearSessionCreateValues64),
    QF_ROUTINE_ENTRY(SetSessionCreateValue16),
    QF_ROUTINE_ENTRY(SetSessionCreateValue18),
    QF_ROUTINE_ENTRY(SetSessionCreateValue19),
    QF_ROUTINE_ENTRY(IsLastJoinResultCode80155202),
    QF_ROUTINE_ENTRY(SetSessionSearchLimit),
    QF_ROUTINE_ENTRY(SessionServiceSlot11IsOne),
    QF_ROUTINE_ENTRY(SessionServiceGetMemberCount),
    QF_ROUTINE_ENTRY(SessionServiceSlot20IsOne),
    QF_ROUTINE_ENTRY(SessionServiceRunSlot6WhenReady),
    QF_ROUTINE_ENTRY(SessionMemberGetName),
    QF_ROUTINE_ENTRY(SessionFindLocalUserMemberIndex),
    QF_ROUTINE_ENTRY(SetSessionModeTwo),
    QF_ROUTINE_ENTRY(SetSessionModeOne),
    QF_ROUTINE_ENTRY(SessionListUnmarkedCount),
    QF_ROUTINE_ENTRY(SessionServiceCallSlot33),
    QF_ROUTINE_ENTRY(SessionServiceGetMember),
    QF_ROUTINE_ENTRY(SessionServiceGetMemberByXuid),
    QF_ROUTINE_ENTRY(SessionMemberSlot17IsOne),
    QF_ROUTINE_ENTRY(CountMembersWithSlot17ForXuid),
    QF_ROUTINE_ENTRY(SessionMemberSlot14IsOne),
    QF_ROUTINE_ENTRY(SessionMemberSlot12IsOne),
    QF_ROUTINE_ENTRY(SessionServiceMemberReady),
    QF_ROUTINE_ENTRY(SessionMemberSlot20IsZero),
    QF_ROUTINE_ENTRY(SessionMemberByXuidSlot20IsZero),
    QF_ROUTINE_ENTRY(SessionMemberGetSlot6),
    QF_ROUTINE_ENTRY(SessionMemberSlot11IsOne),
    QF_ROUTINE_ENTRY(SessionMemberGetXuid),
    QF_ROUTINE_ENTRY(SessionFindMemberIndexByXuid),
    QF_ROUTINE_ENTRY(SessionServiceGetSlot12MemberIndex),
    QF_ROUTINE_ENTRY(SessionServiceSetIntProperty),
    QF_ROUTINE_ENTRY(SessionServiceGetProperty1FThunk),
    QF_ROUTINE_ENTRY(GetProperty1FByte0),
    QF_ROUTINE_ENTRY(GetProperty1FByte1),
    QF_ROUTINE_ENTRY(IsProperty1FByte3Two),
    QF_ROUTINE_ENTRY(SessionServiceIsState6),
    QF_ROUTINE_ENTRY(GetSessionMemberCount),
    QF_ROUTINE_ENTRY(IsUserBitSetInLocalMask),
    QF_ROUTINE_ENTRY(TableMemberSlot15IsOne),
    QF_ROUTINE_ENTRY(GetSessionMemberXuid),
    QF_ROUTINE_ENTRY(GetCachedSlot11IsOne),
    QF_ROUTINE_ENTRY(IsSlot12MemberPresent),
    QF_ROUTINE_ENTRY(GetSessionEventFlagA),
    QF_ROUTINE_ENTRY(ClearSessionEventFlagA),
    QF_ROUTINE_ENTRY(GetSessionRecordByte),
    QF_ROUTINE_ENTRY(ClearSessionEventFlagB),
    QF_ROUTINE_ENTRY(IndexedMemberSlot15IsOne),
    QF_ROUTINE_ENTRY(JoinSessionFromInvite),
    QF_ROUTINE_ENTRY(JoinSessionFromSearchResult),
    QF_ROUTINE_ENTRY(SessionSearchGetCount),
    QF_ROUTINE_ENTRY(SessionSearchGetResult),
    QF_ROUTINE_ENTRY(SessionSearchResultGetContext),
    QF_ROUTINE_ENTRY(SessionSearchGetProbeRecord),
    QF_ROUTINE_ENTRY(SessionSearchSlot2IsZero),
    QF_ROUTINE_ENTRY(ShowSearchResultHostGamerCard),
    QF_ROUTINE_ENTRY(IsSearchResultHostFriend),
    QF_ROUTINE_ENTRY(SessionSearchResultGetRtt),
    QF_ROUTINE_ENTRY(SearchResultContext5),
    QF_ROUTINE_ENTRY(SearchResultContext8),
    QF_ROUTINE_ENTRY(SearchResultContext6),
    QF_ROUTINE_ENTRY(SearchResultContext7),
    QF_ROUTINE_ENTRY(SearchResultProperty16),
    QF_ROUTINE_ENTRY(SearchResultProperty17),
    QF_ROUTINE_ENTRY(SearchResultContext9IsOne),
    QF_ROUTINE_ENTRY(SearchResultFilledSlots),
    QF_ROUTINE_ENTRY(SearchResultTotalSlots),
    QF_ROUTINE_ENTRY(SetProperty1FTopByte),
    QF_ROUTINE_ENTRY(GetContextRecord4IsOne),
    QF_ROUTINE_ENTRY(SessionServiceGetSlot22Value),
    QF_ROUTINE_ENTRY(SessionServiceSlot22Check),
    QF_ROUTINE_ENTRY(SessionServiceMemberLookupSlot14),
    QF_ROUTINE_ENTRY(SessionServiceMemberLookupSlot15),
    QF_ROUTINE_ENTRY(SessionServiceQuery26State),
    QF_ROUTINE_ENTRY(IsSlot27ResultExpected),
    QF_ROUTINE_ENTRY(GetSessionOptionValue1),
    QF_ROUTINE_ENTRY(GetSessionOptionValue2),
    QF_ROUTINE_ENTRY(ClearSessionOption17),
    QF_ROUTINE_ENTRY(SumSessionOptions1And2),
    QF_ROUTINE_ENTRY(IsConnectionMeasured),
    QF_ROUTINE_ENTRY(GetUpstreamRate),
    QF_ROUTINE_ENTRY(GetUpstreamBars),
    QF_ROUTINE_ENTRY(GetDownstreamRate),
    QF_ROUTINE_ENTRY(GetDownstreamBars),
    QF_ROUTINE_ENTRY(GetConnectionRate),
    QF_ROUTINE_ENTRY(CountLocalSessionMembers),
    QF_ROUTINE_ENTRY(SetLocalMembersSlot18),
    QF_ROUTINE_ENTRY(SessionServiceSlot11Then),
    QF_ROUTINE_ENTRY(GetSearchResultPingBars),
    QF_ROUTINE_ENTRY(GetMemberPingBars),
    QF_ROUTINE_ENTRY(GetMemberUpstreamBars),
    QF_ROUTINE_ENTRY(GetMemberDownstreamRate),
    QF_ROUTINE_ENTRY(GetMemberDownstreamBars),
    QF_ROUTINE_ENTRY(GetMemberConnectionBars),
    QF_ROUTINE_ENTRY(SendMessageToMemberIndexFlags3),
    QF_ROUTINE_ENTRY(RefreshSessionMemberTable),
    QF_ROUTINE_ENTRY(StartSessionSearch),
    QF_ROUTINE_ENTRY(HostSession),
    QF_ROUTINE_ENTRY(AreSessionBytesSetAndReady),
    QF_ROUTINE_ENTRY(ShowMemberGamerCard),
    QF_ROUTINE_ENTRY(ShowRemoteGroupEntryGamerCard),
    QF_ROUTINE_ENTRY(IsRemoteGroupEntryInThisTitle),
    QF_ROUTINE_ENTRY(GetRemoteGroupEntryPair),
    QF_ROUTINE_ENTRY(SearchRemoteGroupEntrySession),
    QF_ROUTINE_ENTRY(SetPackedSessionName),
    QF_ROUTINE_ENTRY(ShowFriendsOrSessionUi),
    QF_ROUTINE_ENTRY(GetSessionPlayerName),
    QF_ROUTINE_ENTRY(GetSearchResultPackedName),
    QF_ROUTINE_ENTRY(GetSearchResultHostName),
    QF_ROUTINE_ENTRY(PushBackSessionProperty),
    QF_ROUTINE_ENTRY(FillDefaultSearchProperties),
    QF_ROUTINE_ENTRY(GetNatType),
    QF_ROUTINE_ENTRY(IsNatTypeOpen),
    QF_ROUTINE_ENTRY(NatTypesCompatible),
    QF_ROUTINE_ENTRY(IsEthernetLinkUp),
    QF_ROUTINE_ENTRY(RegisterSessionEventHandler),
    QF_ROUTINE_ENTRY(ShutdownOnlineSession),
    QF_ROUTINE_ENTRY(SessionWorkerThread),
    QF_ROUTINE_ENTRY(QosLookupMachine),
    QF_ROUTINE_ENTRY(SessionLayerInit),
    QF_ROUTINE_ENTRY(QosWorkerThread),
    QF_ROUTINE_ENTRY(StartQosWorker),
    QF_ROUTINE_ENTRY(StartSessionLayer),
});

// Puts the hand-written entries first and appends five families of small accessors, each made from
// a function template and the table of rows it is given. These accessors are therefore not
// repeated in kSessionRoutines: the table passed here decides which of them exist as entries. The
// getter and setter families are separate lists, and setters by member index and by XUID are
// separate too, so a property or byte that needs several accessors needs a row in each table
// concerned.
inline constexpr auto kSessionFunctions = rex::JoinFunctionLists(
    kSessionRoutines, rex::RowEntries<IntPropertyGetter, kIntPropertyGetters>(),
    rex::RowEntries<IntPropertySetter, kIntPropertySetters>(),
    rex::RowEntries<MemberByteGetter, kMemberByteGetters>(),
    rex::RowEntries<MemberByteSetter, kMemberByteSetters>(),
    rex::RowEntries<MemberByteSetterByXuid, kMemberByteSettersByXuid>());

// Holds pointers and not copies, so each class table named here must be an object with static
// storage for this constant to compile. The session listener is the one entry. The length follows
// from the list, as it does for the routines above.
inline constexpr auto kSessionClassTables = std::to_array<const rex::ClassTable*>({
    &kSessionListenerClass,
});

}  // namespace qf
