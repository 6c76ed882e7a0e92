/*
 * Answers the session library's callbacks and turns them into the game's own state. A joining
 * member is given a free record from a fixed table, a leaving one hands it back, and either may
 * lead to a notice for the player. A message carries its event id in its first four bytes and goes
 * to the handler that RegisterSessionEventHandler put in the listener's table. An accepted invite
 * is copied to a fixed place for the join code to read later. Beside these stand a delayed event
 * post and small queries on NAT type and cable state.
 */
#include "core/session/session_listener.h"

#include <algorithm>

#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_layer.h"
#include "core/session/session_service.h"
#include "core/session/session_worker.h"
#include "core/system/session_notice_overlay.h"
#include "core/system/user_signin.h"
#include "core/text/string_format.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "platform/net/xnet.h"
#include "platform/xapi/xthread.h"
#include "platform/xapi/xtime.h"
#include "rex/logging.h"
#include "rex/ppc/shared_word.h"
#include "rex/ppc/sync.h"
#include "rex/runtime.h"

namespace qf {
namespace {

namespace xs = xsession;

inline constexpr uint32_t kAcceptedInviteRecordSize = 84;
inline constexpr uint32_t kLocalPads = 4;

SessionListener* ListenerView(Guest g, GuestAddr listener) {
  return listener ? &g.ref<SessionListener>(listener) : nullptr;
}

// A new record for `member`, with this console's values when it plays here.
void InitMemberRecord(Guest g, GuestAddr at, GuestAddr member, bool local) {
  MemberRecord& r = g.ref<MemberRecord>(at);
  r = {};
  r.member = member;
  r.joinTick = xapi::GetTickCount(g);
  r.tieBreak = local ? kTieBreakLocal : kTieBreakRemote;
  r.linkClass = local ? kLinkClassLocal : kLinkClassRemote;
  r.roundTrip = local ? kRoundTripLocal : kRoundTripNone;
  if (!local) return;
  // Only a local record gets these marks at once; a remote one keeps the zeros from the clearing
  // above.
  r.sentMarkA = r.sentMarkB = r.sentMarkC = kSentMarksLocal;
  r.probeDone = kProbeDoneLocal;
  // In mode 1 the rates are a constant and count as known without any QoS result.
  if (rex::LoadSharedU32(g.base, kSessionModeWord) == 1) {
    r.upstreamRate = r.downstreamRate = kModeOneRate;
    r.ratesKnown = r.ratesKnown2 = 1;
    return;
  }
  const auto& qos = g.ref<xnet::QosInfo>(kQosServiceResult);
  // Rates are taken only from a completed QoS result. Otherwise they stay 0 with ratesKnown at 0,
  // so a reader can tell "not measured" from a measured value.
  const bool known = (qos.flags & xnet::kQosEntryComplete) != 0;
  r.upstreamRate = known ? uint32_t(qos.upstream) : 0;
  r.downstreamRate = known ? uint32_t(qos.downstream) : 0;
  r.ratesKnown = r.ratesKnown2 = known ? 1 : 0;
}

void PostMemberNotice(Guest g, GuestAddr member, bool joined) {
  GuestAddr name = rex::CallVirtual<GuestAddr>(g, member, xs::kMemberName);
  uint64_t xuid = rex::CallVirtual<uint64_t>(g, member, xs::kMemberXuid);
  PostSessionNotice(g, name, xuid, joined);
}

bool OnThisConsole(Guest g, GuestAddr member) {
  return rex::CallVirtual<uint32_t>(g, member, xs::kMemberOnThisConsole) != 0;
}

}  // namespace

void SessionListenerSetHandler(Guest g, GuestAddr listener, int32_t id, GuestAddr handler) {
  SessionListener* l = ListenerView(g, listener);
  // Valid ids are 0 to 12. A negative id is refused here, although SessionListenerClearHandler
  // takes it to mean all of them.
  if (!l || id < 0 || uint32_t(id) >= kSessionEventIds) {
    rex::SessionLog().warn("session event handler {:#x} for id {} not registered", handler, id);
    return;
  }
  l->handlers[id] = handler;
}

void SessionListenerClearHandler(Guest g, GuestAddr listener, int32_t id) {
  SessionListener* l = ListenerView(g, listener);
  if (!l) return;
  // A negative id empties the whole table; an id of 13 or more changes nothing.
  if (id < 0) {
    for (auto& h : l->handlers) h = 0;
  } else if (uint32_t(id) < kSessionEventIds) {
    l->handlers[id] = 0;
  }
}

void SessionListenerOnStatus(Guest g, GuestAddr listener, uint32_t ignored, uint32_t code) {
  (void)listener, (void)ignored;
  // Any status renews the tick; codes 5 and 6 have a further effect.
  g.set_u32(kListenerStatusTick, xapi::GetTickCount(g));
  if (code == kStatusClearsWord) {
    g.set_u32(kListenerStatusWord, 0);
  } else if (code == kStatusCounted) {
    g.set_u32(kListenerStatusCount, g.u32(kListenerStatusCount) + 1);
  }
}

void SessionListenerNoOp(Guest g, GuestAddr listener) {
  (void)g, (void)listener;
}

void SessionListenerOnMemberJoined(Guest g, GuestAddr listener, GuestAddr member) {
  (void)listener;
  if (!member) return;
  GuestAddr record = 0;
  for (uint32_t i = 0; i < kMemberRecordCount; ++i) {
    GuestAddr at = kMemberRecords + i * sizeof(MemberRecord);
    if (g.ref<MemberRecord>(at).member == 0u) {
      record = at;
      break;
    }
  }
  // With the table full the member stays without a record, and neither the event byte nor a notice
  // follows.
  if (!record) {
    rex::SessionLog().warn("no free member record for member {:#x}", member);
    return;
  }
  const bool local = OnThisConsole(g, member);
  // The record is filled before it is attached, so the member never holds one with stale values.
  InitMemberRecord(g, record, member, local);
  rex::CallVirtual<void>(g, member, xs::kMemberAttachRecord, record);
  if (local) return;
  g.set_u8(kSessionEventByteA, 1);
  const uint8_t own = SessionFindLocalUserMemberIndex(g);
  const uint64_t xuid = rex::CallVirtual<uint64_t>(g, member, xs::kMemberXuid);
  const uint8_t index = SessionFindMemberIndexByXuid(g, xuid);
  // Only members listed after the local user are announced: with the user at index 2, a member at
  // 3 gets a notice and one at 1 does not. No notice is posted when either index is missing.
  if (own == kNoMember || index == kNoMember || own >= index) return;
  PostMemberNotice(g, member, true);
}

void SessionListenerOnMemberLeft(Guest g, GuestAddr listener, GuestAddr member) {
  (void)listener;
  if (!member) return;
  // The member lets go of the record before the record is marked free, so it cannot be given out
  // again while still attached. A member that found the table full has none.
  if (GuestAddr r = rex::CallVirtual<GuestAddr>(g, member, xs::kMemberRecord)) {
    rex::CallVirtual<void>(g, member, xs::kMemberAttachRecord, 0u);
    g.ref<MemberRecord>(r).member = 0;
  }
  // Raised for local members too, unlike the join byte, which only remote members raise.
  g.set_u8(kSessionEventByteB, 1);
  if (OnThisConsole(g, member)) return;
  MarkSessionNoticesLeft(g, rex::CallVirtual<uint64_t>(g, member, xs::kMemberXuid));
  PostMemberNotice(g, member, false);
}

void SessionListenerOnMessage(Guest g, GuestAddr listener, GuestAddr sender, uint32_t count,
                              GuestAddr recipients, GuestAddr data, uint32_t size) {
  SessionListener* l = ListenerView(g, listener);
  if (!l || !sender) return;
  const uint64_t xuid = rex::CallVirtual<uint64_t>(g, sender, xs::kMemberXuid);
  // The handler runs once for each recipient on this console, so a message to two local players is
  // handled twice, each time with a fresh copy.
  for (uint32_t k = 0; k < count; ++k) {
    GuestAddr r = g.u32(recipients + 4 * k);
    if (!r || !OnThisConsole(g, r)) continue;
    if (size < 4 || !data) continue;
    uint32_t id = 0;
    // Builds the id from single bytes, highest first, so the data needs no alignment: 00 00 00 07
    // gives 7.
    for (uint32_t b = 0; b < 4; ++b) id = (id << 8) | g.u8(data + b);
    if (id >= kSessionEventIds) continue;
    const GuestAddr handler = l->handlers[id];
    if (!handler) continue;
    const uint32_t payload = size - 4;
    // The copy is the payload rounded up to whole words, but at least 524 bytes: a 14-byte message
    // has a payload of 10, rounded to 12, and gets 524; a payload of 601 gets 604.
    const uint32_t padded = (payload + 3) & ~3u;
    const uint32_t bytes = std::max(padded, kSessionMessageCopyMin);
    if (padded < payload) continue;  // a size near 4 GiB: no such block
    GuestAddr copy = crt::OperatorNewArray(g, bytes);
    if (!copy) continue;
    GuestMemset(g.base, copy, 0, bytes);
    GuestMemmove(g.base, copy, data + 4, payload);
    rex::CallGuest<void>(g, handler, xuid, copy, payload);
    // The copy ends with the call, so a handler must take what it needs before it returns.
    crt::OperatorDeleteArray(g, copy);
  }
}

void SessionListenerOnInviteAccepted(Guest g, GuestAddr listener, uint32_t pad, GuestAddr record) {
  (void)listener;
  SetInvitePad(g, pad);
  StoreAcceptedInvite(g, record);
}

void RegisterSessionEventHandler(Guest g, int32_t id, GuestAddr handler) {
  if (GuestAddr l = g.u32(kSessionListener)) {
    // Going through the listener's table leads to SessionListenerSetHandler and its range check.
    // Before the listener exists the request is dropped.
    rex::CallVirtual<void>(g, l, kListenerSetHandler, id, handler);
  }
}

void SetInvitePad(Guest g, uint32_t pad) {
  // The comparison is unsigned, so a negative pad number is also stored as -1.
  g.set_u32(kInvitePad, pad < kLocalPads ? pad : uint32_t(-1));
}

void StoreAcceptedInvite(Guest g, GuestAddr record) {
  if (record) GuestMemmove(g.base, kAcceptedInviteRecord, record, kAcceptedInviteRecordSize);
  g.set_u8(kInviteFetched, 1);
}

uint32_t DeferredSessionEventThread(Guest g, uint32_t parameter) {
  (void)parameter;
  xapi::SleepEx(g, kHandOffDelayMs, 1);
  // The service, code and value are all read after the sleep, so the post reflects what they hold
  // then and is dropped if the service has gone.
  if (GuestAddr s = g.u32(kSessionService)) {
    const uint32_t code = rex::ppc::LoadAcquireU32(g.base, kDeferredEventCode);
    rex::CallVirtual<void>(g, s, xs::kServicePostEvent, code,
                           rex::ppc::LoadAcquireU32(g.base, kDeferredEventValue));
  }
  return 0;
}

GuestAddr DeferredSessionEventThreadEntry(Guest g) {
  return rex::HostRoutineAddress(&rex::GuestEntry<&DeferredSessionEventThread>);
}

GuestAddr ForwardSessionNotificationEntry(Guest g) {
  return rex::HostRoutineAddress(&rex::GuestEntry<&ForwardSessionNotification>);
}

uint32_t GetNatType(Guest g) {
  rex::GuestStackFrame frame(g, 16);
  const GuestAddr out = frame.addr();
  if (xnet::XMsgInProcessCall(g, xnet::kNatApplication, xnet::kNatMessage, out, 0) != 0) {
    return kNatOpen;
  }
  return g.u32(out);
}

uint32_t IsNatTypeOpen(Guest g) {
  return GetNatType(g) == kNatOpen ? 1 : 0;
}

uint32_t NatTypesCompatible(Guest g, uint32_t own, uint32_t other) {
  (void)g;
  // Open goes with every type, moderate with all but strict, strict only with open. For types 1 to
  // 3 the answer is the same with the two sides exchanged; an unknown own type gives 0.
  switch (own) {
    case kNatOpen:
      return 1;
    case kNatModerate:
      return other != kNatStrict ? 1 : 0;
    case kNatStrict:
      return other == kNatOpen ? 1 : 0;
    default:
      return 0;
  }
}

void FormatNatTypeText(Guest g, uint32_t type, GuestAddr out, uint32_t a, uint32_t b) {
  // The types count from 1 and the texts from 0, so type 2 takes entry 1; the check keeps the
  // index within 0 to 2.
  if (type < kNatOpen || type > kNatStrict) return;
  FormatWideString(g, out, kNatTypeTexts[type - 1], a, b);
}

uint32_t IsEthernetLinkUp(Guest g) {
  // Keeping only bit 0 makes the answer 0 or 1, whatever other status bits are set.
  return xnet::XNetGetEthernetLinkStatus(g) & 1;
}

}  // namespace qf
