// Function-table entries of the console services layer's users, system dialogs and group calls:
// the routines that guest code reaches by address.
#pragma once

#include <array>

#include "core/system/leaderboards.h"
#include "core/system/notification_pump.h"
#include "core/system/online_group.h"
#include "core/system/platform_request.h"
#include "core/system/system_dialogs.h"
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
});

}  // namespace qf
