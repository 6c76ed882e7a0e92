// The online, player-join and message-box panels: the routines that other modules call, declared
// here until the panels are built (each call takes the table path).
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/message_boxes.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/session_prompt_panel.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Builders that fill a menu's or panel's text items.
QF_FORWARDER(0x824BF348, void, BuildFlowPanelC, GuestAddr panel);
QF_FORWARDER(0x824BF4A0, void, BuildFlowPanelD, GuestAddr panel);
// The system flow's message panel and session value list.
inline constexpr auto& BuildFlowPanelE = MessagePanel::BuildItems;
inline constexpr auto& BuildFlowPanelF = BuildSessionValueItems;

}  // namespace qf
