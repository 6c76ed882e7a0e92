#include "ui/panels/message_panel.h"

#include "rex/ppc/placeholder.h"

namespace qf {

QF_PLACEHOLDER(GuestAddr, MessagePanelConstruct, Guest g, GuestAddr panel)

}  // namespace qf
