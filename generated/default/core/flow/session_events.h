// What the other consoles of an online session tell this one. The session layer delivers each
// message of type n as session event n to the handler registered for n; these handlers only store
// what arrives into the globals below and into the session's member records, and the flow states
// poll them.
//
// Thread-safety: the handlers run on whichever thread pumps the session library (the session
// worker or the main thread) while the flow states read and clear the same globals on the main
// thread, without a lock. Each received flag is stored with release after its record is complete
// and must be read with SessionEventReceived (acquire); PeerSyncMask is changed only by atomic
// read-modify-write or whole stores. Everything else here is written by one side only.
#pragma once

#include <cstdint>

#include "core/flow/system_flow.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The block of event globals. The 524-byte profile record of event 4 is the flow's shared record
// (kSystemFlowShared).
inline constexpr GuestAddr kPeerSyncMask = 0x829B2198;  // u32, bit i: entry i confirmed its sync
struct SessionEventGlobals {
  be<uint32_t> peerSyncMask;
  be<uint32_t> propertyMaskA;  // last known value of session property 0x1000001A
  be<uint32_t> propertyMaskB;  // last known value of session property 0x1000001B
  uint8_t pad12[4];
  uint8_t record4[524];  // ProfileRecord
  uint8_t pad540[4];
  uint8_t record3[160];  // the match setup block of the last event 3
  uint8_t event3Received;
  uint8_t event4Received;
  uint8_t event5Received;
};
static_assert(kPeerSyncMask + offsetof(SessionEventGlobals, record4) == kSystemFlowShared);
static_assert(kPeerSyncMask + offsetof(SessionEventGlobals, record3) == 0x829B23B8);
static_assert(kPeerSyncMask + offsetof(SessionEventGlobals, event3Received) == 0x829B2458);
static_assert(offsetof(SessionEventGlobals, event5Received) == 706);

inline constexpr GuestAddr kSessionEventRecord3 =
    kPeerSyncMask + offsetof(SessionEventGlobals, record3);
inline constexpr uint32_t kSessionEventRecord3Size = 160;
inline constexpr uint32_t kSessionEventRecord4Size = 524;
inline constexpr uint32_t kPeerSyncAll = 0xFFFF;

// The received flags, by event.
enum class SessionEvent : uint32_t { k3 = 0, k4 = 1, k5 = 2 };

SessionEventGlobals& SessionEventGlobalsView(Guest g);
// The flag as the handler published it: once it reads 1, the event's record is complete.
uint8_t SessionEventReceived(Guest g, SessionEvent event);
// A state that fills a record itself marks it as received the same way.
void SetSessionEventReceived(Guest g, SessionEvent event);
// One flag back to 0, for a state that waits for that event afresh.
void ClearSessionEventReceived(Guest g, SessionEvent event);
// The three flags back to 0 (each session start).
void ClearSessionEventsReceived(Guest g);
uint32_t LoadPeerSyncMask(Guest g);
// Replaces the mask whole; a handler's concurrent OR lands either before or after.
void StorePeerSyncMask(Guest g, uint32_t mask);

// Registers the input exchange's handlers, then the nine below, and clears PeerSyncMask. Once at
// start-up, after the session layer's listener exists.
QF_ROUTINE(0x8248C668, void, RegisterSessionEventHandlers);

// The payloads of the events whose words the handlers read (big-endian, after the type word).
// Event 5: the sender's two masks, its GameState +1936 and +1940, merged into session properties.
struct SessionMasksPayload {
  be<uint32_t> maskA;
  be<uint32_t> maskB;
};
static_assert(sizeof(SessionMasksPayload) == 8);
// Event 6: the member's report word (its low 16 bits kept) and its bandwidth figure.
struct MemberReportPayload {
  be<uint32_t> report;
  be<uint32_t> bandwidth;
};
static_assert(sizeof(MemberReportPayload) == 8);
// Event 11: the member's measured link.
struct LinkRatesPayload {
  be<uint32_t> upstreamRate;
  be<uint32_t> downstreamRate;
  be<uint16_t> roundTrip;
  be<uint16_t> linkClass;  // read signed
};
static_assert(offsetof(LinkRatesPayload, roundTrip) == 8);
static_assert(sizeof(LinkRatesPayload) == 12);

// The guest addresses the handlers below are registered by.

// The handlers: `key` is the sender's member key, `payload` a zero-filled copy of the message after
// its type word, `size` the number of bytes the message carried there. A message shorter than its
// type's payload, or from a console that may not send its type, is dropped with a log line.
QF_ROUTINE(0x8248AB40, void, OnSessionEvent3, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248AB78, void, OnSessionEvent4, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248ABC0, void, OnSessionEvent5, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248AC80, void, OnSessionEvent6, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248AED0, void, OnSessionEvent7, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248AF18, void, OnSessionEvent8, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248AF60, void, OnSessionEvent10, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248BA78, void, OnSessionEvent11, uint64_t key, GuestAddr payload, uint32_t size);
QF_ROUTINE(0x8248BBA0, void, OnSessionEvent12, uint64_t key, GuestAddr payload, uint32_t size);

}  // namespace qf
