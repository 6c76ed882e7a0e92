// The game's listener object that the network session library reports to: a table of session
// event handlers (one per message id) and the library's callbacks (members joining and leaving,
// game messages, accepted invites, status). Beside it, the thread that passes the sign-in change
// on one second late, and the small network status routines of the online pages.
//
// Threads: the library calls the listener from whichever thread pumps it (the session worker or
// the main thread) while the main thread registers handlers; handler entries are single aligned
// words. A handler gets its own zero-filled copy of the payload.
#pragma once

#include <array>
#include <cstdint>

#include "platform/net/xsession.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kSessionEventIds = 13;
struct SessionListener {
  static constexpr GuestAddr kVTable = 0x82009BF8;  // game data; its slots are answered below
  be<uint32_t> vtable;
  be<uint32_t> handlers[kSessionEventIds];  // guest routine per event id, 0 = none
};
static_assert(offsetof(SessionListener, handlers) == 4 && sizeof(SessionListener) == 56);

inline constexpr GuestAddr kSessionListener = 0x829A1934;  // pointer, 0 before start-up

// Slots of the listener table: the library's listener interface (platform/xsession.h).
using xsession::kListenerClearHandler;
using xsession::kListenerInviteAccepted;
using xsession::kListenerMemberJoined;
using xsession::kListenerMemberLeft;
using xsession::kListenerMessage;
using xsession::kListenerSetHandler;
using xsession::kListenerSlots;
using xsession::kListenerStatus;

// Status words of the listener.
inline constexpr GuestAddr kListenerStatusTick = 0x829A08E4;   // u32 tick of the last status
inline constexpr GuestAddr kListenerStatusCount = 0x829A08E0;  // u32 statuses with code 6
inline constexpr GuestAddr kListenerStatusWord = 0x829A1960;   // u32, cleared by code 5
inline constexpr uint32_t kStatusClearsWord = 5, kStatusCounted = 6;

// A handler is handed a zero-filled copy of at least this many bytes, whatever the payload size
// (the largest payload any handler decodes), and the payload size itself.
inline constexpr uint32_t kSessionMessageCopyMin = 524;

// NAT types and their format texts (game data).
inline constexpr uint32_t kNatOpen = 1, kNatModerate = 2, kNatStrict = 3;
inline constexpr GuestAddr kNatTypeTexts[3] = {0x82009BC8, 0x82009BD4, 0x82009BE8};

void SessionListenerSetHandler(Guest g, GuestAddr listener, int32_t id, GuestAddr handler);
void SessionListenerClearHandler(Guest g, GuestAddr listener, int32_t id);
void SessionListenerOnStatus(Guest g, GuestAddr listener, uint32_t ignored, uint32_t code);
void SessionListenerNoOp(Guest g, GuestAddr listener);
void SessionListenerOnMemberJoined(Guest g, GuestAddr listener, GuestAddr member);
void SessionListenerOnMemberLeft(Guest g, GuestAddr listener, GuestAddr member);
void SessionListenerOnMessage(Guest g, GuestAddr listener, GuestAddr sender, uint32_t count,
                              GuestAddr recipients, GuestAddr data, uint32_t size);
void SessionListenerOnInviteAccepted(Guest g, GuestAddr listener, uint32_t pad, GuestAddr record);

// The listener's class: the library's callbacks at their slots, every other slot the no-op.
inline constexpr auto kSessionListenerSlots = [] {
  std::array<rex::SlotRow, kListenerSlots> rows{};
  for (uint32_t slot = 0; slot < kListenerSlots; ++slot) {
    rows[slot] = QF_SLOT(slot, SessionListenerNoOp);
  }
  rows[kListenerMemberJoined] = QF_SLOT(kListenerMemberJoined, SessionListenerOnMemberJoined);
  rows[kListenerMemberLeft] = QF_SLOT(kListenerMemberLeft, SessionListenerOnMemberLeft);
  rows[kListenerMessage] = QF_SLOT(kListenerMessage, SessionListenerOnMessage);
  rows[kListenerInviteAccepted] = QF_SLOT(kListenerInviteAccepted, SessionListenerOnInviteAccepted);
  rows[kListenerStatus] = QF_SLOT(kListenerStatus, SessionListenerOnStatus);
  rows[kListenerClearHandler] = QF_SLOT(kListenerClearHandler, SessionListenerClearHandler);
  rows[kListenerSetHandler] = QF_SLOT(kListenerSetHandler, SessionListenerSetHandler);
  return rows;
}();
inline constexpr rex::ClassTable kSessionListenerClass{
    .name = "SessionListener", .image = SessionListener::kVTable, .rows = kSessionListenerSlots};

// Calls the listener's slot 12 when the listener exists: (event id 0..12, handler address).
QF_ROUTINE(0x8242D120, void, RegisterSessionEventHandler, int32_t id, GuestAddr handler);
// `InvitePad` = pad when below 4, else -1.
void SetInvitePad(Guest g, uint32_t pad);
// Copies the 84-byte invite record; marks the invite fetched.
void StoreAcceptedInvite(Guest g, GuestAddr record);

// Thread body: one second (alertable), then the deferred event goes to service slot 28.
uint32_t DeferredSessionEventThread(Guest g, uint32_t parameter);
// The guest address that starts DeferredSessionEventThread (a host thunk).
GuestAddr DeferredSessionEventThreadEntry(Guest g);

// This console's NAT type: 1, 2 or 3; 1 when the system cannot tell. Also called
// ForwardSessionServiceCall.
QF_ROUTINE(0x8242CBD0, uint32_t, GetNatType);
QF_ROUTINE(0x8242CBD8, uint32_t, IsNatTypeOpen);
QF_ROUTINE(0x8242CC50, uint32_t, NatTypesCompatible, uint32_t own, uint32_t other);
// Appends the text naming NAT type `type` to the wide string `out` with two further format values;
// any other type appends nothing.
void FormatNatTypeText(Guest g, uint32_t type, GuestAddr out, uint32_t a, uint32_t b);
QF_ROUTINE(0x8242CC98, uint32_t, IsEthernetLinkUp);

}  // namespace qf
