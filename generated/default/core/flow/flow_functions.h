// Function-table entries of the system-service flow: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/flow/dialog_pages.h"
#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/flow/system_flow.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kFlowRoutines = std::to_array<rex::GuestFunctionRecord>({
    // The flow and its driver.
    QF_ENTRY(0x824958B0, SystemFlow::Construct),
    QF_ENTRY(0x824956F8, SystemFlow::Destruct),
    QF_ENTRY(0x82495D50, SystemFlow::Destroy),
    QF_ENTRY(0x82495130, UpdateSystemFlow),
    QF_ENTRY(0x82494F00, RunSystemFlowStates),
    QF_ENTRY(0x8248B760, SystemFlow::CloseDialogs),
    QF_ENTRY(0x8248ABB0, GetSystemFlowShared),
    QF_ENTRY(0x8248B110, SystemFlowDialogWidgetDestroy),
    QF_ENTRY(0x82495420, GetFloatConstantA),
    QF_ENTRY(0x82495430, GetFloatConstantB),
    // The working states.
    QF_ENTRY(kFlowStateHandlers[1], SystemFlow::RunState1),
    QF_ENTRY(kFlowStateHandlers[2], SystemFlow::RunState2),
    QF_ENTRY(kFlowStateHandlers[3], SystemFlow::RunState3),
    QF_ENTRY(kFlowStateHandlers[4], SystemFlow::RunState4),
    QF_ENTRY(kFlowStateHandlers[5], SystemFlow::RunState5),
    QF_ENTRY(kFlowStateHandlers[6], SystemFlow::RunState6),
    QF_ENTRY(kFlowStateHandlers[7], SystemFlow::RunState7),
    QF_ENTRY(kFlowStateHandlers[8], SystemFlow::RunState8),
    QF_ENTRY(kFlowStateHandlers[9], SystemFlow::RunState9),
    QF_ENTRY(kFlowStateHandlers[10], SystemFlow::RunState10),
    QF_ENTRY(kFlowStateHandlers[11], SystemFlow::RunState11),
    // What the find, host and start states share, and the searches.
    QF_ENTRY(0x8248B258, StartSessionForFlow),
    QF_ENTRY(0x8248B508, TryBeginFlowDialogOnce),
    QF_ENTRY(0x8248F168, ClearWordVector),
    QF_ENTRY(0x82493A88, StartSessionSearchA),
    QF_ENTRY(0x82493C70, StartSessionSearchB),
    QF_ENTRY(0x8248FA28, CollectSearchResults),
    // Session membership and upkeep.
    QF_ENTRY(0x8248AD70, AllLocalMembersReported),
    QF_ENTRY(0x8248ADD8, InitMemberReportWords),
    QF_ENTRY(0x8248AE48, LatencyStepsFromReports),
    QF_ENTRY(0x8248B038, PeerSyncComplete),
    QF_ENTRY(0x8248B170, PrepareFlowForSession),
    QF_ENTRY(0x8248B498, SendMatchSetupToPlayer1),
    QF_ENTRY(0x8248B6A0, CheckMemberBandwidth),
    QF_ENTRY(0x8248C3D0, ComputeSyncPropertyBytes),
    QF_ENTRY(0x8248C5E0, RunSessionUpkeep),
    QF_ENTRY(0x8248B3E0, SendProfileToReadyMembers),
    QF_ENTRY(0x8248BF60, SendQosInfoToMembers),
    QF_ENTRY(0x8248C108, RequestQosInfoFromMembers),
    QF_ENTRY(0x8248C278, DropMembersWithOtherVersion),
    QF_ENTRY(0x8248C360, PlayMembershipSounds),
    QF_ENTRY(0x8248B5E8, SyncMemberFlagBWithSound),
    QF_ENTRY(0x8248B588, SyncMemberFlagB),
    // Dialog requests.
    QF_ENTRY(0x8248C630, InitDialogRequest),
    QF_ENTRY(0x8248B908, InitDialogRequestKind0),
    QF_ENTRY(0x8248B940, InitDialogRequestKind0Arg1),
    QF_ENTRY(0x8248B978, InitDialogRequestKind2),
    QF_ENTRY(0x8248B9B8, InitDialogRequestKind3),
    QF_ENTRY(0x8248B9F8, InitDialogRequestKind4),
    QF_ENTRY(0x8248BA38, InitDialogRequestKind5),
    QF_ENTRY(0x8248F1B0, SystemFlow::PostDialogRequest),
    // The dialog page set and the destructors of menus and text items.
    QF_ENTRY(0x82495448, SystemDialogView::Construct),
    QF_ENTRY(0x82495540, SystemDialogView::Destruct),
    QF_ENTRY(0x824956A8, SystemDialogView::Destroy),
    QF_ENTRY(0x824953D8, DialogPageSetPanelDestruct),
    QF_ENTRY(0x82495640, FlowMenuWidgetDestroy),
    QF_ENTRY(0x82495360, MenuWidgetDestruct),
    QF_ENTRY(0x82494108, DestroyWideStringRange),
    QF_ENTRY(0x8248F100, DestroyTextItemStrings),
    QF_ENTRY(0x82495440, EmptyFunction),
    // The system dialog: the draw slot, the shared routines and the page builders.
    QF_ENTRY(0x82494C28, DialogBuilder),
    QF_ENTRY(0x824904D0, DrawDialogTextLine),
    QF_ENTRY(0x8248F048, DrawDialogLegend),
    QF_ENTRY(0x82490968, AppendLegendBank4Map61),
    QF_ENTRY(0x82490758, AppendLegendBank4Map65),
    QF_ENTRY(0x82490808, AppendLegendBank4Map62),
    QF_ENTRY(0x824908B8, AppendLegendBank3Map5),
    QF_ENTRY(0x82490A18, AppendLegendBank4Map55),
    QF_ENTRY(0x82490AC8, AppendLegendBank4Map60),
    QF_ENTRY(0x82490B78, AppendLegendBank4Map66),
    QF_ENTRY(0x82490C28, AppendLegendBank4Map68),
    QF_ENTRY(0x82490CD8, AppendLegendBank4Map69),
    QF_ENTRY(0x82490690, AppendLegendBank4Map63Or64),
    QF_ENTRY(0x82490DC8, AppendSessionSlotIconsA),
    QF_ENTRY(0x82490EF0, AppendSessionSlotIconsB),
    QF_ENTRY(0x82490FB0, AppendIndexedIconA),
    QF_ENTRY(0x824910C8, AppendIndexedIconB),
    QF_ENTRY(0x824911E0, AppendIndexedIconC),
    QF_ENTRY(0x82493DB0, BuildDialogPage0),  // SystemFlow::BuildDialogPage0
    QF_ENTRY(0x824912F8, DrawDialogListRowA),
    QF_ENTRY(0x824917B8, DrawDialogListRowB),
    QF_ENTRY(0x82492340, BuildDialogPage2And3),         // SystemFlow::BuildDialogPage2And3
    QF_ENTRY(0x82492500, BuildDialogPage4And25),        // SystemFlow::BuildDialogPage4And25
    QF_ENTRY(0x82491D88, BuildDialogPage12),            // SystemFlow::BuildDialogPage12
    QF_ENTRY(0x824933A0, BuildDialogPage16),            // SystemFlow::BuildDialogPage16
    QF_ENTRY(0x82493908, BuildDialogPage18And23And24),  // SystemFlow::BuildDialogPage18And23And24
    // Session events from the other consoles.
    QF_ENTRY(0x8248C668, RegisterSessionEventHandlers),
    QF_ENTRY(kOnSessionEvent3Entry, OnSessionEvent3),
    QF_ENTRY(kOnSessionEvent4Entry, OnSessionEvent4),
    QF_ENTRY(kOnSessionEvent5Entry, OnSessionEvent5),
    QF_ENTRY(kOnSessionEvent6Entry, OnSessionEvent6),
    QF_ENTRY(kOnSessionEvent7Entry, OnSessionEvent7),
    QF_ENTRY(kOnSessionEvent8Entry, OnSessionEvent8),
    QF_ENTRY(kOnSessionEvent10Entry, OnSessionEvent10),
    QF_ENTRY(kOnSessionEvent11Entry, OnSessionEvent11),
    QF_ENTRY(kOnSessionEvent12Entry, OnSessionEvent12),
});

// The twelve single-text pages join at their own addresses.
inline constexpr auto kFlowFunctions =
    rex::JoinFunctionLists(kFlowRoutines, rex::RowEntries<SingleTextPageRow, kSingleTextPages>());

}  // namespace qf
