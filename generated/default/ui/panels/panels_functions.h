// Function-table entries of the menu and dialog panels: the routines that guest code reaches by
// address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/extras_panels.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/message_boxes.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/ranking_panels.h"
#include "ui/panels/session_prompt_panel.h"

namespace qf {

// Each entry names a free routine or a class's own method declared in one of the headers included
// above, so a new entry needs its header here as well. std::to_array takes the array's length from
// the list, and no count has to be kept in step with it. The array is constexpr, so whatever an
// entry expands to must be a constant expression.
inline constexpr auto kPanelsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(PanelBuildItemsFromTableJ),
    QF_ROUTINE_ENTRY(PanelBuildItemsFromTableK),
    QF_ROUTINE_ENTRY(BuildSessionMenuItemsA),
    QF_ROUTINE_ENTRY(BuildSessionMenuItemsB),
    QF_ROUTINE_ENTRY(BuildTintedDialogItems),
    QF_ROUTINE_ENTRY(BuildPlainDialogItems),
    QF_ROUTINE_ENTRY(MessagePanel::BuildItems),
    QF_ROUTINE_ENTRY(BuildSessionValueItems),
    QF_ROUTINE_ENTRY(CheckOnlineConnectionAndWarn),
    QF_ROUTINE_ENTRY(ShowLocalizedMessageBox),
    QF_ROUTINE_ENTRY(MessagePanel::SetSender),
    QF_ROUTINE_ENTRY(JoinPanel::SetUp),
    QF_ROUTINE_ENTRY(SetPanelFlagByte),
    QF_ROUTINE_ENTRY(FindSlotOfPanelPad),
    QF_ROUTINE_ENTRY(CountAssignedPadsBelow),
    QF_ROUTINE_ENTRY(BuildSessionPromptItems),
    QF_ROUTINE_ENTRY(SessionPromptPanel::SetName),
    QF_ROUTINE_ENTRY(SessionPromptPanel::SetLinkQuality),
});

// Holds the addresses of the class tables, not copies, so the tables must be objects with static
// storage. The element type is spelled out because a bare braced list gives std::to_array nothing
// to deduce it from. A class may stand in both lists, as MessagePanel does: its table here, its
// directly reached methods above.
inline constexpr auto kPanelsClassTables = std::to_array<const rex::ClassTable*>({
    &kJoinPanelClass,          &kSoundTestPanelClass,       &kFighterPickerPanelClass,
    &kPageCounterPanelClass,   &kEntryPickerPanelClass,     &kPlayerListOptionsMenuClass,
    &kSessionSetupMenuClass,   &kSessionSetupMenuLongClass, &kLobbyGameOptionsMenuClass,
    &kLobbyMenuPanelAClass,    &kOptionListClass,           &kSettingsListClass,
    &kSessionValueListClass,   &kPlayerCountMenuClass,      &kMessagePanelClass,
    &kWaitingListClass,        &kLocalRankingPanelClass,    &kLeaderboardPanelClass,
    &kSessionPromptPanelClass,
});

}  // namespace qf
