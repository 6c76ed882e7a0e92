// Function-table entries of the system-service flow: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/flow/dialog_pages.h"
#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/flow/system_flow.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kFlowRoutines = std::to_array<rex::GuestFunctionRecord>({
    // The flow and its driver.
    QF_ROUTINE_ENTRY(SystemFlow::Construct),
    QF_ROUTINE_ENTRY(SystemFlow::Destruct),
    QF_ROUTINE_ENTRY(UpdateSystemFlow),
    QF_ROUTINE_ENTRY(RunSystemFlowStates),
    QF_ROUTINE_ENTRY(SystemFlow::CloseDialogs),
    QF_ROUTINE_ENTRY(GetSystemFlowShared),
    QF_ROUTINE_ENTRY(SystemFlowDialogWidgetDestroy),
    QF_ROUTINE_ENTRY(GetFloatConstantA),
    QF_ROUTINE_ENTRY(GetFloatConstantB),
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
    QF_ROUTINE_ENTRY(StartSessionForFlow),
    QF_ROUTINE_ENTRY(TryBeginFlowDialogOnce),
    QF_ROUTINE_ENTRY(ClearWordVector),
    QF_ROUTINE_ENTRY(StartSessionSearchA),
    QF_ROUTINE_ENTRY(StartSessionSearchB),
    QF_ROUTINE_ENTRY(CollectSearchResults),
    // Session membership and upkeep.
    QF_ROUTINE_ENTRY(AllLocalMembersReported),
    QF_ROUTINE_ENTRY(InitMemberReportWords),
    QF_ROUTINE_ENTRY(LatencyStepsFromReports),
    QF_ROUTINE_ENTRY(PeerSyncComplete),
    QF_ROUTINE_ENTRY(PrepareFlowForSession),
    QF_ROUTINE_ENTRY(SendMatchSetupToPlayer1),
    QF_ROUTINE_ENTRY(CheckMemberBandwidth),
    QF_ROUTINE_ENTRY(ComputeSyncPropertyBytes),
    QF_ROUTINE_ENTRY(RunSessionUpkeep),
    QF_ROUTINE_ENTRY(SendProfileToReadyMembers),
    QF_ROUTINE_ENTRY(SendQosInfoToMembers),
    QF_ROUTINE_ENTRY(RequestQosInfoFromMembers),
    QF_ROUTINE_ENTRY(DropMembersWithOtherVersion),
    QF_ROUTINE_ENTRY(PlayMembershipSounds),
    QF_ROUTINE_ENTRY(SyncMemberFlagBWithSound),
    QF_ROUTINE_ENTRY(SyncMemberFlagB),
    // Dialog requests.
    QF_ROUTINE_ENTRY(InitDialogRequest),
    QF_ROUTINE_ENTRY(InitDialogRequestKind0),
    QF_ROUTINE_ENTRY(InitDialogRequestKind0Arg1),
    QF_ROUTINE_ENTRY(InitDialogRequestKind2),
    QF_ROUTINE_ENTRY(InitDialogRequestKind3),
    QF_ROUTINE_ENTRY(InitDialogRequestKind4),
    QF_ROUTINE_ENTRY(InitDialogRequestKind5),
    QF_ROUTINE_ENTRY(SystemFlow::PostDialogRequest),
    // The dialog page set and the destructors of menus and text items.
    QF_ROUTINE_ENTRY(SystemDialogView::Construct),
    QF_ROUTINE_ENTRY(SystemDialogView::Destruct),
    QF_ROUTINE_ENTRY(DialogPageSetPanelDestruct),
    QF_ROUTINE_ENTRY(FlowMenuWidgetDestroy),
    QF_ROUTINE_ENTRY(MenuWidgetDestruct),
    QF_ROUTINE_ENTRY(DestroyWideStringRange),
    QF_ROUTINE_ENTRY(DestroyTextItemStrings),
    // The system dialog: the draw slot, the shared routines and the page builders.
    QF_ROUTINE_ENTRY(DialogBuilder),
    QF_ROUTINE_ENTRY(DrawDialogTextLine),
    QF_ROUTINE_ENTRY(DrawDialogLegend),
    QF_ROUTINE_ENTRY(AppendLegendBank4Map63Or64),
    QF_ROUTINE_ENTRY(AppendSessionSlotIconsA),
    QF_ROUTINE_ENTRY(AppendSessionSlotIconsB),
    QF_ROUTINE_ENTRY(AppendIndexedIconA),
    QF_ROUTINE_ENTRY(AppendIndexedIconB),
    QF_ROUTINE_ENTRY(AppendIndexedIconC),
    QF_ROUTINE_ENTRY(BuildDialogPage0),  // SystemFlow::BuildDialogPage0
    QF_ROUTINE_ENTRY(DrawDialogListRowA),
    QF_ROUTINE_ENTRY(DrawDialogListRowB),
    QF_ROUTINE_ENTRY(BuildDialogPage2And3),         // SystemFlow::BuildDialogPage2And3
    QF_ROUTINE_ENTRY(BuildDialogPage4And25),        // SystemFlow::BuildDialogPage4And25
    QF_ROUTINE_ENTRY(BuildDialogPage12),            // SystemFlow::BuildDialogPage12
    QF_ROUTINE_ENTRY(BuildDialogPage16),            // SystemFlow::BuildDialogPage16
    QF_ROUTINE_ENTRY(BuildDialogPage18And23And24),  // SystemFlow::BuildDialogPage18And23And24
    // Session events from the other consoles.
    QF_ROUTINE_ENTRY(RegisterSessionEventHandlers),
    QF_ROUTINE_ENTRY(OnSessionEvent3),
    QF_ROUTINE_ENTRY(OnSessionEvent4),
    QF_ROUTINE_ENTRY(OnSessionEvent5),
    QF_ROUTINE_ENTRY(OnSessionEvent6),
    QF_ROUTINE_ENTRY(OnSessionEvent7),
    QF_ROUTINE_ENTRY(OnSessionEvent8),
    QF_ROUTINE_ENTRY(OnSessionEvent10),
    QF_ROUTINE_ENTRY(OnSessionEvent11),
    QF_ROUTINE_ENTRY(OnSessionEvent12),
});

// Deleting destructors of the flow and its dialog view: rows {address, destructor}.
inline constexpr DeletingDestructorOf kFlowDeletingDestructors[] = {
    {0x82495D50, &SystemFlow::Destruct},
    {0x824956A8, &SystemDialogView::Destruct},
};

// The twelve single-text pages join at their own addresses, as do the legend entries and the
// deleting destructors.
inline constexpr auto kFlowFunctions =
    rex::JoinFunctionLists(kFlowRoutines, rex::RowEntries<SingleTextPageRow, kSingleTextPages>(),
                           rex::RowEntries<LegendEntryRow, kLegendEntries>(),
                           rex::RowEntries<DeletingDestructorRow, kFlowDeletingDestructors>());

inline constexpr auto kFlowClassTables = std::to_array<const rex::ClassTable*>({
    &kSystemFlowClass,
    &kPlainMenuClass,
    &kFlowPanelGClass,
    &kSystemDialogViewClass,
});

}  // namespace qf
