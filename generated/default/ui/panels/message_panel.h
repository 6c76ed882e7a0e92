// The panel that shows a message from another player: a MenuWidget with the sender's id and name.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kMessagePanelVTable = 0x82018E80;
inline constexpr uint32_t kMessagePanelSenderName = 1728;  // wide string

GuestAddr MessagePanelConstruct(Guest g, GuestAddr panel);

struct MessagePanel {
  // Empties the list, then the message's lines, a spacer, the sender's name (the image's
  // stand-in when it has none, kept in the panel), a spacer and the two choices. May run again.
  QF_STATIC_ROUTINE(0x824BF820, void, BuildItems, GuestAddr panel);
};

}  // namespace qf
