// Function-table entries of the console services layer's users, system dialogs and group calls,
// the start-up platform set-up and the per-frame platform step, the award queue, text
// verification and the stopwatch: the routines that guest code reaches by address.
#pragma once

#include <array>

#include "core/system/award_queue.h"
#include "core/system/leaderboards.h"
#include "core/system/notification_pump.h"
#include "core/system/online_group.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/text_verify.h"
#include "core/system/user_signin.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers guest-callable routines into one constexpr array of function records. QF_ROUTINE_ENTRY
// takes just a name, as for the routines that user_signin.h and text_verify.h declare with
// QF_ROUTINE and an address; QF_ENTRY spells the address out, as for XGetGameRegion. Plain
// functions such as SetActivePad are declared without an address and have no entry. std::to_array
// takes the length from the list, so a new line needs no count but changes the array's type. The
// entries are not sorted as a whole: GetUserName at 0x82435FA8 stands before XGetGameRegion at
// 0x82429D50, so a search that relies on ascending addresses must sort them first.
inline constexpr auto kSystemFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(CopyWideTextToString),
    QF_ROUTINE_ENTRY(SessionServiceExists),
    QF_ROUTINE_ENTRY(GroupCallWithPair),
    QF_ROUTINE_ENTRY(IsSystemUiBusy),
    QF_ROUTINE_ENTRY(ClearInviteAcceptedRequest),
    QF_ROUTINE_ENTRY(ClearInviteInfoReady),
    QF_ROUTINE_ENTRY(IsActivePadSignedIn),
    QF_ROUTINE_ENTRY(GetActivePadWord),
    QF_ROUTINE_ENTRY(GetUserEventFlag),
    QF_ROUTINE_ENTRY(ClearUserEventFlag),
    QF_ROUTINE_ENTRY(RefreshActivePadUserMask),
    QF_ROUTINE_ENTRY(SetPresenceForActiveUser),
    QF_ROUTINE_ENTRY(CheckPrivilege247),
    QF_ROUTINE_ENTRY(CheckPrivilege246),
    QF_ROUTINE_ENTRY(FetchAcceptedInvite),
    QF_ROUTINE_ENTRY(GetUserName),
    QF_ROUTINE_ENTRY(PlatformOverlaysCreate),
    QF_ROUTINE_ENTRY(PlatformFrameUpdate),
    QF_ROUTINE_ENTRY(PlatformOverlaysDraw),
    QF_ROUTINE_ENTRY(DebugHooksStep),
    QF_ROUTINE_ENTRY(GetLanguageIndex),
    QF_ROUTINE_ENTRY(GetRegionAndLanguageThunk),
    QF_ENTRY(0x82429D50, XGetGameRegion),
    QF_ROUTINE_ENTRY(SelectLanguageFromSystem),
    QF_ROUTINE_ENTRY(ShowAchievementsForActivePad),
    QF_ROUTINE_ENTRY(IsSystemUiBusyThunk),
    QF_ROUTINE_ENTRY(AwardQueueInit),
    QF_ROUTINE_ENTRY(AwardQueueClear),
    QF_ROUTINE_ENTRY(AwardListPopFront),
    QF_ROUTINE_ENTRY(AwardListPushBack),
    QF_ROUTINE_ENTRY(AwardQueueAdd),
    QF_ROUTINE_ENTRY(AwardEmptyFunction),
    QF_ROUTINE_ENTRY(QueueAwardKind0),
    QF_ROUTINE_ENTRY(QueueAwardKind1),
    QF_ROUTINE_ENTRY(QueueAwardKind2),
    QF_ROUTINE_ENTRY(AwardQueueStep),
    QF_ROUTINE_ENTRY(TextVerifyInit),
    QF_ROUTINE_ENTRY(TextVerifyThread),
    QF_ROUTINE_ENTRY(TextVerifyFinish),
    QF_ROUTINE_ENTRY(TextVerifyPoll),
    QF_ROUTINE_ENTRY(TextVerifyPassed),
    QF_ROUTINE_ENTRY(TextVerifyStart),
    QF_ROUTINE_ENTRY(StopwatchStart),
    QF_ROUTINE_ENTRY(StopwatchStop),
    QF_ROUTINE_ENTRY(StopwatchRead),
    QF_ROUTINE_ENTRY(StopwatchSeconds),
});

}  // namespace qf
