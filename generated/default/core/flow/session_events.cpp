/*
 * Checks and stores what the other consoles of a session send. RegisterSessionEventHandlers ties
 * the handlers to their event numbers. Events 3, 4 and 5 fill the globals at kPeerSyncMask and
 * raise a received flag, event 10 sets the play order or adds bits to the sync mask, and the rest
 * write member records, from which the session upkeep decides what to send again. A message is
 * refused when it is shorter than the payload to be read, and a host-only one also when it comes
 * from another console.
 */
#include "core/flow/session_events.h"

#include <cstring>

#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/session/member_queries.h"
#include "core/session/session_listener.h"
#include "core/session/session_service.h"
#include "platform/net/xsession.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

namespace xs = xsession;

// The session layer's word that SessionLayerInit also sets to this value.
constexpr uint32_t kSessionLayerSetting = 20;

// Payload sizes the handlers decode.
constexpr uint32_t kEvent5Size = 8, kEvent6Size = 8, kEvent10Size = 13, kEvent11Size = 12;
// The kind byte and these 12 bytes make up the 13 of kEvent10Size.
constexpr uint32_t kSlotOrderBytes = 12;
constexpr uint8_t kSyncKindSlotOrder = 0, kSyncKindEntries = 1;
constexpr uint32_t kSyncEntryBits = 16;

// Indexed by the value of SessionEvent, so the order here has to follow that enum: k3, k4, k5.
constexpr uint32_t kFlagOffset[] = {offsetof(SessionEventGlobals, event3Received),
                                    offsetof(SessionEventGlobals, event4Received),
                                    offsetof(SessionEventGlobals, event5Received)};

GuestAddr FlagAddress(SessionEvent event) {
  return kPeerSyncMask + kFlagOffset[uint32_t(event)];
}

// A bounded set of (type, sender) pairs already reported, so that a peer repeating a refused
// message does not fill the log.
rex::OnceKeys<std::pair<uint32_t, uint64_t>> g_reported_drops(256);

void ReportDrop(uint32_t type, uint64_t key, const char* why) {
  // The reason is not part of the key: a sender's second refusal for the same type goes unlogged
  // even when it fails another check.
  if (g_reported_drops.First(std::pair{type, key})) {
    rex::SessionLog().warn("session message {} from {:016X} dropped: {}", type, key, why);
  }
}

bool LongEnough(uint32_t type, uint64_t key, uint32_t size, uint32_t needed) {
  if (size >= needed) return true;
  ReportDrop(type, key, "shorter than its payload");
  return false;
}

bool OnThisConsole(Guest g, GuestAddr member) {
  return rex::CallVirtual<uint32_t>(g, member, xs::kMemberOnThisConsole) != 0;
}

// `member` plays on the console of `other` (the same member included).
bool SameConsole(Guest g, GuestAddr member, GuestAddr other) {
  return member == other || SessionMemberSlot17IsOne(g, member, other) != 0;
}

// Only the host's console sends the match setup, its profile record and the slot order.
bool FromHostConsole(Guest g, uint32_t type, uint64_t key) {
  GuestAddr sender = SessionServiceGetMemberByXuid(g, key);
  uint8_t host_index = SessionServiceGetSlot12MemberIndex(g);
  // kNoMember is tested first so that it is not used as an index; without a host or a known sender
  // the message is refused.
  GuestAddr host = host_index == kNoMember ? 0 : SessionServiceGetMember(g, host_index);
  if (sender && host && SameConsole(g, host, sender)) return true;
  ReportDrop(type, key, "not from the host's console");
  return false;
}

// The bits of `bits` whose entries play on the sender's console.
uint32_t BitsOfSenderConsole(Guest g, uint64_t key, uint32_t bits) {
  GuestAddr sender = SessionServiceGetMemberByXuid(g, key);
  uint32_t kept = 0;
  // An unknown sender skips the loop, so none of its bits count. With bits 0b0110, entry 1 on the
  // sender's console and entry 2 elsewhere, kept becomes 0b0010 and the drop is reported.
  for (uint32_t i = 0; sender && i < kSyncEntryBits; ++i) {
    if (!(bits & (1u << i))) continue;
    GuestAddr entry = SessionServiceGetMember(g, int32_t(i));
    if (entry && SameConsole(g, entry, sender)) kept |= 1u << i;
  }
  if (kept != bits) ReportDrop(10, key, "entries of another console");
  return kept;
}

// The record of the sender and of every entry the service reports on the sender's console get the
// same writes. Nothing is stored for a sender on this console.
template <class Writes>
void UpdateMemberAndConsole(Guest g, uint32_t type, uint64_t key, Writes writes) {
  GuestAddr record = SessionServiceMemberLookupSlot15(g, key);
  if (!record) return;
  GuestAddr sender = SessionServiceGetMemberByXuid(g, key);
  if (sender && OnThisConsole(g, sender)) {
    ReportDrop(type, key, "sender on this console");
    return;
  }
  // The loop below can reach this same record again, so writes has to give the same result when
  // run twice, as plain assignments do.
  writes(g.ref<MemberRecord>(record));
  int32_t n = SessionServiceGetMemberCount(g);
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr entry = SessionServiceGetMember(g, i);
    if (!entry) continue;
    GuestAddr keyed = SessionServiceGetMemberByXuid(g, key);
    if (!keyed || !SessionMemberSlot17IsOne(g, entry, keyed)) continue;
    GuestAddr r = SessionServiceMemberLookupSlot14(g, i);
    if (r) writes(g.ref<MemberRecord>(r));
  }
}

}  // namespace

SessionEventGlobals& SessionEventGlobalsView(Guest g) {
  return g.ref<SessionEventGlobals>(kPeerSyncMask);
}

uint8_t SessionEventReceived(Guest g, SessionEvent event) {
  return rex::ppc::LoadAcquireU8(g.base, FlagAddress(event));
}

void SetSessionEventReceived(Guest g, SessionEvent event) {
  rex::ppc::StoreReleaseU8(g.base, FlagAddress(event), 1);
}

void ClearSessionEventReceived(Guest g, SessionEvent event) {
  rex::ppc::StoreReleaseU8(g.base, FlagAddress(event), 0);
}

void ClearSessionEventsReceived(Guest g) {
  for (auto event : {SessionEvent::k4, SessionEvent::k3, SessionEvent::k5}) {
    rex::ppc::StoreReleaseU8(g.base, FlagAddress(event), 0);
  }
}

uint32_t LoadPeerSyncMask(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kPeerSyncMask);
}

void StorePeerSyncMask(Guest g, uint32_t mask) {
  rex::ppc::StoreReleaseU32(g.base, kPeerSyncMask, mask);
}

void RegisterSessionEventHandlers(Guest g) {
  RegisterSyncEventHandlers(g);
  auto add = [g](int32_t id, GuestAddr handler) { RegisterSessionEventHandler(g, id, handler); };
  add(3, OnSessionEvent3Address);
  add(4, OnSessionEvent4Address);
  add(5, OnSessionEvent5Address);
  add(6, OnSessionEvent6Address);
  add(7, OnSessionEvent7Address);
  add(8, OnSessionEvent8Address);
  add(10, OnSessionEvent10Address);
  StorePeerSyncMask(g, 0);
  add(11, OnSessionEvent11Address);
  add(12, OnSessionEvent12Address);
  SetSessionSearchLimit(g, kSessionLayerSetting);
}

void OnSessionEvent3(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  // The copy below has a fixed size, so the length is checked before anything else.
  if (!LongEnough(3, key, size, kSessionEventRecord3Size) || !FromHostConsole(g, 3, key)) return;
  std::memcpy(SessionEventGlobalsView(g).record3, g.host(payload), kSessionEventRecord3Size);
  SetSessionEventReceived(g, SessionEvent::k3);
}

void OnSessionEvent4(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  if (!LongEnough(4, key, size, kSessionEventRecord4Size) || !FromHostConsole(g, 4, key)) return;
  std::memcpy(SessionEventGlobalsView(g).record4, g.host(payload), kSessionEventRecord4Size);
  SetSessionEventReceived(g, SessionEvent::k4);
}

void OnSessionEvent5(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  if (!LongEnough(5, key, size, kEvent5Size)) return;
  auto& e = SessionEventGlobalsView(g);
  const auto& in = g.ref<SessionMasksPayload>(payload);
  // Failed reads keep the saved masks; a peer's bits are merged, never removed.
  SessionServiceGetIntProperty1A(g, AddrOf(kPeerSyncMask, &SessionEventGlobals::propertyMaskA));
  SessionServiceGetIntProperty1B(g, AddrOf(kPeerSyncMask, &SessionEventGlobals::propertyMaskB));
  // With 0b0001 saved, 0b0101 read from the property and 0b0010 from the peer, the mask becomes
  // 0b0111, which is then written back to the property.
  e.propertyMaskA = uint32_t(in.maskA) | e.propertyMaskA;
  SetSessionEventReceived(g, SessionEvent::k5);
  e.propertyMaskB = uint32_t(in.maskB) | e.propertyMaskB;
  SessionServiceSetIntProperty1A(g, e.propertyMaskA);
  SessionServiceSetIntProperty1B(g, e.propertyMaskB);
}

void OnSessionEvent6(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  if (!LongEnough(6, key, size, kEvent6Size)) return;
  const auto& in = g.ref<MemberReportPayload>(payload);
  uint32_t report = in.report, bandwidth = in.bandwidth;
  UpdateMemberAndConsole(g, 6, key, [&](MemberRecord& r) {
    // Only the low 16 bits are kept, as a signed number: 0x00010005 gives 5, while 0xFFFF gives
    // -1, which AllLocalMembersReported takes as a report still owed.
    r.tieBreak = int16_t(report);
    r.bandwidthFigure = bandwidth;
  });
}

void OnSessionEvent7(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  // Byte 20 at 0 makes SendProfileToReadyMembers send to that member again. No payload is read,
  // hence no length check.
  if (SessionServiceSlot11IsOne(g) == 1) SetMemberRecordByte20ByXuid(g, key, 0);
}

void OnSessionEvent8(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  // Byte 22 at 0 lets SendMatchSetupToPlayer1 send again, if the sender is member 1.
  if (SessionServiceSlot11IsOne(g) == 1) SetMemberRecordByte22ByXuid(g, key, 0);
}

void OnSessionEvent10(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  if (!LongEnough(10, key, size, kEvent10Size)) return;
  uint8_t kind = g.u8(payload);
  if (kind == kSyncKindSlotOrder) {
    if (!FromHostConsole(g, 10, key)) return;
    // A full mask is what PeerSyncComplete waits for on a console that receives the order, so it
    // is stored only once SetPlayOrder has returned 1.
    if (SetPlayOrder(g, payload + 1, kSlotOrderBytes) == 1) StorePeerSyncMask(g, kPeerSyncAll);
  } else if (kind == kSyncKindEntries) {
    // The two bytes form a mask with the low byte first: 05 01 gives 0x0105, entries 0, 2 and 8.
    uint32_t bits = BitsOfSenderConsole(g, key, g.u8(payload + 1) | (g.u8(payload + 2) << 8));
    // An atomic OR keeps the bits that messages from other consoles added before or at the same
    // time.
    rex::ppc::FetchOrU32(g.base, kPeerSyncMask, bits);
  }
}

void OnSessionEvent11(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  if (!LongEnough(11, key, size, kEvent11Size)) return;
  const auto& in = g.ref<LinkRatesPayload>(payload);
  uint32_t a = in.upstreamRate, b = in.downstreamRate;
  uint16_t c = in.roundTrip;
  int16_t d = int16_t(uint16_t(in.linkClass));
  UpdateMemberAndConsole(g, 11, key, [&](MemberRecord& r) {
    r.probeFailed = 0;
    r.upstreamRate = a;
    r.downstreamRate = b;
    // ratesKnown stops RequestQosInfoFromMembers from asking this console again.
    r.ratesKnown = 1;
    r.roundTrip = int16_t(c);
    // probeDone without probeFailed is what SendQosInfoToMembers needs before it sends this
    // console's own figures to the entry.
    r.probeDone = 1;
    // Sign-extended: 0xFFFF in the message is stored as 0xFFFFFFFF.
    r.linkClass = uint32_t(int32_t(d));
  });
}

void OnSessionEvent12(Guest g, uint64_t key, GuestAddr payload, uint32_t size) {
  // With ratesKnown2 at 0, SendQosInfoToMembers can send its figures to the sender's console again
  // on a later run.
  UpdateMemberAndConsole(g, 12, key, [](MemberRecord& r) { r.ratesKnown2 = 0; });
}

}  // namespace qf
