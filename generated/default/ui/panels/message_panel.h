// The panel that shows a message from another player: a MenuWidget with the sender's id and name.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kMessagePanelVTable = 0x82018E80;
inline constexpr uint32_t kMessagePanelSenderName = 1728;  // wide string

GuestAddr MessagePanelConstruct(Guest g, GuestAddr panel);

}  // namespace qf
