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

namespace qf {

inline constexpr auto kSystemFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8242B710, CopyWideTextToString),
    QF_ENTRY(0x8242B990, SessionServiceExists),
    QF_ENTRY(0x8242F198, GroupCallWithPair),
    QF_ENTRY(0x82435018, IsSystemUiBusy),
    QF_ENTRY(0x82435098, ClearInviteAcceptedRequest),
    QF_ENTRY(0x824350B8, ClearInviteInfoReady),
    QF_ENTRY(0x82435150, IsActivePadSignedIn),
    QF_ENTRY(kGetActivePadWordEntry, GetActivePadWord),
    QF_ENTRY(0x82435200, GetUserEventFlag),
    QF_ENTRY(0x82435210, ClearUserEventFlag),
    QF_ENTRY(0x824352F0, RefreshActivePadUserMask),
    QF_ENTRY(0x824356B8, SetPresenceForActiveUser),
    QF_ENTRY(0x82435538, CheckPrivilege247),
    QF_ENTRY(0x82435598, CheckPrivilege246),
    QF_ENTRY(0x82435868, FetchAcceptedInvite),
    QF_ENTRY(0x82435FA8, GetUserName),
    QF_ENTRY(0x82429C88, PlatformOverlaysCreate),
    QF_ENTRY(0x82429CB0, PlatformFrameUpdate),
    QF_ENTRY(0x82429CD8, PlatformOverlaysDraw),
    QF_ENTRY(0x82429D00, DebugHooksStep),
    QF_ENTRY(kGetLanguageIndexEntry, GetLanguageIndex),
    QF_RAW_ENTRY(0x82429D48, GetRegionAndLanguageThunk),
    QF_ENTRY(0x82429D50, XGetGameRegion),
    QF_ENTRY(0x82429E80, SelectLanguageFromSystem),
    QF_ENTRY(0x82429F58, ShowAchievementsForActivePad),
    QF_ENTRY(0x82429FA8, IsSystemUiBusyThunk),
    QF_ENTRY(0x82429FB0, AwardQueueInit),
    QF_ENTRY(0x8242A030, AwardQueueClear),
    QF_ENTRY(0x8242A088, AwardListPopFront),
    QF_ENTRY(0x8242A0E8, AwardListPushBack),
    QF_ENTRY(0x8242A190, AwardQueueAdd),
    QF_ENTRY(0x8242A1DC, AwardEmptyFunction),
    QF_ENTRY(0x8242A1E0, QueueAwardKind0),
    QF_ENTRY(0x8242A268, QueueAwardKind1),
    QF_ENTRY(0x8242A2F0, QueueAwardKind2),
    QF_ENTRY(0x8242A378, AwardQueueStep),
    QF_ENTRY(0x82427D28, TextVerifyInit),
    QF_ENTRY(kTextVerifyThreadEntry, TextVerifyThread),
    QF_ENTRY(0x82427EB0, TextVerifyFinish),
    QF_ENTRY(0x82427F30, TextVerifyPoll),
    QF_ENTRY(0x82427F90, TextVerifyPassed),
    QF_ENTRY(0x82428020, TextVerifyStart),
    QF_ENTRY(kStopwatchStartEntry, StopwatchStart),
    QF_ENTRY(kStopwatchStopEntry, StopwatchStop),
    QF_ENTRY(kStopwatchReadEntry, StopwatchRead),
    QF_ENTRY(kStopwatchSecondsEntry, StopwatchSeconds),
});

}  // namespace qf
