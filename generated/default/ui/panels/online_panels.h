// The online, player-join and message-box panels: the headers of the routines that other modules
// call.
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

}  // namespace qf
