// The console's message box and on-screen keyboard as the game uses them: one request record
// each, the routine that opens the dialog, and the polling routines with which a caller's state
// machine waits for the answer. Also the test for a system interface over the game, the small
// accessors of the accepted-invite request, and the text copy used for player and profile names.
// Main thread only; the system completes the records asynchronously.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The keyboard's completion record, directly followed by the message box's state.
inline constexpr GuestAddr kKeyboardRequest = 0x829925C0;
inline constexpr GuestAddr kMessageBoxState = 0x829925DC;

struct MessageBoxState {
  be<uint32_t> buttonTexts[3];
  be<uint32_t> buttonChosen;  // 0xFFFFFFFF: no button
  be<uint32_t> resultRest;
  be<uint32_t> overlapped[7];  // status +0, extended error +24
};
static_assert(offsetof(MessageBoxState, buttonChosen) == 12);
static_assert(offsetof(MessageBoxState, overlapped) == 20);
static_assert(sizeof(MessageBoxState) == 48);
static_assert(kKeyboardRequest + 28 == kMessageBoxState);

// The wide texts that stand for a reverse solidus and a currency sign in displayed names.
inline constexpr GuestAddr kReverseSolidusText = 0x820093FC;
inline constexpr GuestAddr kCurrencySignText = 0x82009400;

inline constexpr uint32_t kKeyboardStyleFull = 0x1000;
inline constexpr uint32_t kKeyboardStyleDefault = 1;

// Opens the box with the first three captions of the list {first, end}; 1 when it is pending.
uint32_t ShowMessageBox(Guest g, GuestAddr title, GuestAddr message, GuestAddr buttons,
                        uint32_t focus, uint32_t flags);
uint32_t IsMessageBoxDone(Guest g);
uint32_t HasMessageBoxFailed(Guest g);
uint32_t HasMessageBoxResult(Guest g);
uint32_t GetMessageBoxButton(Guest g);
QF_ROUTINE(0x82435018, uint32_t, IsSystemUiBusy);
// Drops the pending invite: its byte and its user word cleared. Also called ClearMessageBoxRequest.
QF_ROUTINE(0x82435098, void, ClearInviteAcceptedRequest);
uint32_t GetInviteAcceptedUser(Guest g);
QF_ROUTINE(0x824350B8, void, ClearInviteInfoReady);
QF_ROUTINE(0x8242B990, uint32_t, SessionServiceExists);

// Opens the keyboard into `buffer` of `length` characters; 1 when it is pending.
uint32_t ShowKeyboard(Guest g, GuestAddr buffer, uint32_t length, GuestAddr default_text,
                      GuestAddr title, GuestAddr description, uint32_t user, uint32_t flags);
uint32_t ShowKeyboardForLanguage(Guest g, GuestAddr buffer, uint32_t length, GuestAddr default_text,
                                 GuestAddr title, GuestAddr description, uint32_t user);
uint32_t IsKeyboardDone(Guest g);
uint32_t HasKeyboardFailed(Guest g);
void ResetKeyboardRequest(Guest g);
// Replaces the wide string `out` with at most `max` characters of `source`, each reverse solidus
// and currency sign replaced by its display text. Also called CopyWideStringToBuffer.
QF_ROUTINE(0x8242B710, void, CopyWideTextToString, GuestAddr source, int32_t max, GuestAddr out);

}  // namespace qf
