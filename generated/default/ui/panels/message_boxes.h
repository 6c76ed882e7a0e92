// The system message boxes of localized texts: the connection check that gates online play, the
// fixed notices of the scene transition and of the front-end, lobby and in-game scenes, and the
// helper the panels' questions share. None waits for the user's answer. Main thread.
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Calls of the connection check left before it may show its box again (its start value is the
// image's; wraps as a signed word would).
inline constexpr GuestAddr kConnectionWarningCountdown = 0x829140A0;  // s32
inline constexpr int32_t kConnectionWarningInterval = 15;

// Shows the message box of every message box here: the title LookupTextBank8Map0(0), the wide
// string `message`, the given button texts (the first three shown), focus on the first button,
// style 2. 1 when the platform accepted it.
uint32_t ShowTitledMessageBox(Guest g, GuestAddr message, std::span<const GuestAddr> buttons);
// Appends to the wide string `message` entry 0 .. count - 1 of the text getter in `row` of the
// text getters' table (count its id map's signed entry count; nothing for 0 or below), each
// followed by `separator` when it is not 0.
void AppendMapEntries(Guest g, GuestAddr message, size_t row, GuestAddr separator);

// Every frame while the caller sees a connection problem: once every 15 calls the box telling
// why (reason 1 and 2 name two causes, any other value the general one). 1 when it was shown; a
// refused box is tried again on the next call.
QF_ROUTINE(0x824BFBD0, uint32_t, CheckOnlineConnectionAndWarn, int32_t reason);
// The notice of text bank 4 map 5, its entries each followed by the session legend's lead.
QF_ROUTINE(0x824BFAA8, uint32_t, ShowLocalizedMessageBox);
// The two further notices: the entries of map 24 (as above) and direct text 125. Which of them
// the routine at 0x824BFED8 is, is not known: that one stays a forwarder.
uint32_t ShowSessionNoticeMessageBox(Guest g);
uint32_t ShowFixedNoticeMessageBox(Guest g);
QF_FORWARDER(0x824BFED8, uint32_t, ShowLocalizedMessageBoxB);

}  // namespace qf
