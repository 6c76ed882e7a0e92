// The once-a-frame controller step and its start-up: polling the four controllers into button
// words, handing the frame to the session-membership machine, deriving the twelve pad records and
// feeding the active input listeners on a played frame, and sending every port its vibration
// levels. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Start-up: the controller records, the listeners' active list, the button configurations and
// member languages, the system overlay's objects, then SyncInputInit.
void InputInit(Guest g);
// The synchronised-input records' start-up values and the layer's mutex.
QF_ROUTINE(0x8241A248, void, SyncInputInit);
// A profile message with a zero header and four entries: no user, the default button words and
// the current language.
void PrepareProfileMessage(Guest g, GuestAddr message);

// The pieces of the console layer's overlays (the system overlay and the session notice): a text
// object in the overlay layer with its outline on and no shadow, and a panel placed at the origin
// with unit size in the overlay layer, coloured (0, 0, 0, 1) with clear top and bottom edges. Both
// answer 0 when there is no memory.
GuestAddr CreateOverlayText(Guest g, bool fixed_pitch);
GuestAddr CreateOverlayPanel(Guest g);

void InputUpdate(Guest g);
// The address of the `pressed` word of a member's pad record (held is 4 bytes before it; released,
// changed and previous follow it).
QF_ROUTINE(0x8241B8D8, GuestAddr, GetPadRecord, uint32_t member);
// Bit 0 of the member's status word: the last poll read that controller.
QF_ROUTINE(0x82419D10, uint32_t, IsPadConnected, uint32_t member);

// The session-membership machine's frame run (lockstep.h): it may replace the members' words by
// the agreed ones and close the frame gate; offline play leaves the words and the gate as they are.
void RunSessionMembership(Guest g);

// Listener walks are cut after this many listeners in one frame, with one log line (only a broken
// list is that long).
inline constexpr uint32_t kListenerWalkLimit = 10000;

}  // namespace qf
