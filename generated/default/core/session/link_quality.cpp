/*
 * Turns connection measurements into rates and counts of zero to four bars, and sends messages to
 * session members. Rates come from the local probe result or from a member's record; a figure that
 * is not known becomes rate 0 or ping -1, and both end as zero bars. Most send routines take a
 * bare payload, copy it behind a message id into a new block, send that block and delete it before
 * they return. SendMessageToMember differs: it expects a finished block and leaves it to its
 * caller.
 */
#include "quillfang_pch.h"

#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_search.h"

namespace qf {
namespace {

namespace xs = xsession;

// This refers to the record in guest memory and is no snapshot, so a caller sees the values as
// they stand at each read.
const xnet::QosInfo& Qos(Guest g) {
  return g.ref<xnet::QosInfo>(kQosServiceResult);
}

bool QosComplete(Guest g) {
  return Qos(g).flags & xnet::kQosEntryComplete;
}

// This console's figure: fixed in mode 1, else the probe's when it is complete.
uint32_t LocalRate(Guest g, bool upstream) {
  if (IsSessionModeOne(g)) return kModeOneRate;
  if (!QosComplete(g)) return 0;
  return upstream ? Qos(g).upstream : Qos(g).downstream;
}

uint32_t MemberRate(Guest g, uint32_t member, bool upstream) {
  // When this test holds, the member gets the console's own figure and no record is looked up.
  if (SessionServiceMemberReady(g, int32_t(member))) return LocalRate(g, upstream);
  GuestAddr r = SessionServiceMemberLookupSlot14(g, int32_t(member));
  if (!r) return 0;
  const auto& rec = g.ref<MemberRecord>(r);
  // Without this flag the stored rates are not used, and 0 stands for unknown.
  if (!rec.ratesKnown) return 0;
  return upstream ? rec.upstreamRate : rec.downstreamRate;
}

// A new block holding the message id and `size` payload bytes, padded to a multiple of 4.
GuestAddr BuildMessage(Guest g, uint32_t id, GuestAddr data, uint32_t size, uint32_t& padded) {
  // Adds 4 bytes for the id and rounds up: a size of 5 gives 12, and a size of 0 gives 4. The
  // padded length goes back to the caller, which must send that many bytes and delete the block.
  padded = (size + 4 + 3) & ~3u;
  GuestAddr b = crt::OperatorNewArray(g, padded);
  if (!b) return 0;
  if (size) std::memmove(g.host(b + 4), g.host(data), size);
  g.set_u32(b, id);
  return b;
}

}  // namespace

// Each limit belongs to the higher step: a rate equal to kRateTwoBars gives 2 bars. Any rate above
// 0 gives at least one.
uint32_t RateToBars(uint32_t rate) {
  if (rate == 0) return 0;
  if (rate < kRateTwoBars) return 1;
  if (rate < kRateThreeBars) return 2;
  if (rate < kRateFourBars) return 3;
  return 4;
}

// Limits count towards the better step here, so exactly kPingFourBars still gives 4. A negative
// time means no measurement and gives 0, while a very slow one still gives 1; 0 ms counts as
// measured.
uint32_t PingToBars(int32_t ms) {
  if (ms < 0) return 0;
  if (ms <= kPingFourBars) return 4;
  if (ms <= kPingThreeBars) return 3;
  if (ms <= kPingTwoBars) return 2;
  return 1;
}

uint32_t IsConnectionMeasured(Guest g) {
  // The conditional binds more loosely than the or, so it turns the whole test into 1 or 0.
  return IsSessionModeOne(g) || QosComplete(g) ? 1 : 0;
}
uint32_t GetUpstreamRate(Guest g) {
  return LocalRate(g, true);
}
uint32_t GetDownstreamRate(Guest g) {
  return LocalRate(g, false);
}
uint32_t GetUpstreamBars(Guest g) {
  return RateToBars(GetUpstreamRate(g));
}
uint32_t GetDownstreamBars(Guest g) {
  return RateToBars(GetDownstreamRate(g));
}

uint32_t GetConnectionRate(Guest g) {
  if (IsSessionModeOne(g)) return kModeOneRate;
  if (!QosComplete(g)) return 0;
  uint32_t up = Qos(g).upstream, down = Qos(g).downstream;
  // One missing direction makes the whole figure unknown; otherwise the slower direction decides.
  if (!up || !down) return 0;
  return down < up ? down : up;
}

uint32_t GetMemberPingBars(Guest g, uint32_t member) {
  GuestAddr r = SessionServiceMemberLookupSlot14(g, int32_t(member));
  // Stays -1, and so zero bars, when there is no record or its probe is not done.
  int32_t v = -1;
  if (r && g.ref<MemberRecord>(r).probeDone) v = g.ref<MemberRecord>(r).roundTrip;
  return PingToBars(v);
}

uint32_t GetSearchResultPingBars(Guest g, uint32_t result) {
  GuestAddr p = SessionSearchGetProbeRecord(g, result);
  int32_t v = -1;
  // The round-trip time counts only when the flag says the host was reached.
  if (p && g.ref<SessionProbeRecord>(p).flags & kProbeHostReached) {
    v = g.ref<SessionProbeRecord>(p).rtt;
  }
  return PingToBars(v);
}

uint32_t GetMemberUpstreamRate(Guest g, uint32_t member) {
  return MemberRate(g, member, true);
}
uint32_t GetMemberDownstreamRate(Guest g, uint32_t member) {
  return MemberRate(g, member, false);
}
uint32_t GetMemberUpstreamBars(Guest g, uint32_t member) {
  return RateToBars(GetMemberUpstreamRate(g, member));
}
uint32_t GetMemberDownstreamBars(Guest g, uint32_t member) {
  return RateToBars(GetMemberDownstreamRate(g, member));
}

uint32_t GetMemberConnectionBars(Guest g, uint32_t member) {
  uint32_t up = GetMemberUpstreamRate(g, member), down = GetMemberDownstreamRate(g, member);
  if (!up || !down) return 0;
  // The slower direction sets the bars, as in GetConnectionRate.
  return RateToBars(down < up ? down : up);
}

uint32_t SendClassForSelector(Guest g, GuestAddr record) {
  // The selector is the second byte of the record; values of 5 and more share the default.
  switch (g.u8(record + 1)) {
    case 0:
      return 12;
    case 1:
      return 6;
    case 2:
      return 4;
    case 3:
    case 4:
      return 3;
    default:
      return 2;
  }
}

// Sends one block to each member whose bit is set and answers a mask of those that reported
// success. A member SendMessageToMember has nothing to send to also reports 1, so its bit is set
// too. An answer of 0 can mean that no block could be allocated.
uint32_t SendMessageToMembers(Guest g, uint32_t mask, GuestAddr data, uint32_t size, uint32_t flags,
                              uint32_t id) {
  uint32_t n;
  GuestAddr b = BuildMessage(g, id, data, size, n);
  if (!b) return 0;
  uint32_t result = 0;
  // The limit of 32 is tested first, since a shift by 32 is undefined. The second test ends early:
  // mask 5 runs for i = 0, 1 and 2, then 5 >> 3 is 0.
  for (uint32_t i = 0; i < 32 && (mask >> i) != 0; ++i) {
    if ((mask >> i & 1) && SendMessageToMember(g, i, b, n, flags)) result |= 1u << i;
  }
  crt::OperatorDeleteArray(g, b);
  return result;
}

uint8_t SendMessageToMember(Guest g, uint32_t member, GuestAddr block, uint32_t size,
                            uint32_t flags) {
  if (!g.u32(kSessionService)) return 0;
  // Members past the table's twelve are not in the table: nothing to send them.
  if (member >= kSessionMembers) return 1;
  const auto& t = g.ref<SessionMemberTable>(kSessionMemberTable);
  GuestAddr target = SessionServiceGetMemberByXuid(g, t.memberXuids[member].get());
  // An absent target, or one whose query does not answer 1, counts as handled, so the caller does
  // not take it for a failed send.
  if (!target || rex::CallVirtual<uint32_t>(g, target, xs::kMemberQuery15) != 1) return 1;
  uint32_t self = t.activeUserMemberIndex;
  // The sender is this console's active user; without a valid index for it there is no source
  // peer, and the send is skipped with 1.
  if (self == kNoMember || self >= kSessionMembers) return 1;
  GuestAddr source = SessionServiceGetMemberByXuid(g, t.memberXuids[self].get());
  if (!source) return 1;
  return uint8_t(SendBetweenPeers(g, source, target, block, size, flags));
}

uint8_t SendMessageToMemberIndex(Guest g, uint8_t member, GuestAddr data, uint32_t size,
                                 uint32_t flags, uint32_t id) {
  uint32_t n;
  GuestAddr b = BuildMessage(g, id, data, size, n);
  // An allocation failure gives 0, the same answer as a failed send.
  if (!b) return 0;
  uint8_t r = SendToSessionMember(g, member, b, n, flags);
  crt::OperatorDeleteArray(g, b);
  return r;
}

uint8_t SendMessageToMemberIndexFlags3(Guest g, uint8_t member, GuestAddr data, uint32_t size,
                                       uint32_t id) {
  return SendMessageToMemberIndex(g, member, data, size, 3, id);
}

uint8_t SendGameData(Guest g, int32_t target, GuestAddr data, uint32_t size, uint8_t reliable,
                     uint8_t ordered) {
  GuestAddr s = g.u32(kSessionService);
  if (!s) return 0;
  // Refused before the block is built, so there is nothing to delete on this path.
  if (target == kSendToDesignatedMember && SessionServiceSlot11IsOne(g)) return 0;
  uint32_t options = (reliable ? kSendReliable : 0) | (ordered ? kSendOrdered : 0);
  uint32_t n;
  GuestAddr b = BuildMessage(g, kGameDataMessage, data, size, n);
  if (!b) return 0;
  // The member list lies in a guest stack frame because the service receives it as a guest
  // address.
  rex::GuestStackFrame frame(g, 4 * kSessionMembers);
  GuestAddr list = frame.addr();
  uint32_t count = 0;
  // From here the block exists, so each early exit must go through this to delete it.
  auto refuse = [&] {
    crt::OperatorDeleteArray(g, b);
    return uint8_t(0);
  };
  if (target == kSendToRemoteMembers) {
    for (int32_t i = 0; i < SessionServiceGetMemberCount(g); ++i) {
      GuestAddr m = SessionServiceGetMember(g, i);
      // The list has room for twelve; the library never reports more members.
      if (m && count < kSessionMembers &&
          rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) == 0) {
        // The count rises only for members that are kept, so the list has no gaps.
        g.set_u32(list + 4 * count++, m);
      }
    }
  } else if (target == kSendToDesignatedMember) {
    if (GuestAddr m = rex::CallVirtual<GuestAddr>(g, s, xs::kServiceDesignatedMember)) {
      g.set_u32(list + 4 * count++, m);
    }
  } else if (target >= 0) {
    // An index is accepted only below the current member count, and the member must not be on this
    // console.
    if (target >= SessionServiceGetMemberCount(g)) return refuse();
    GuestAddr m = SessionServiceGetMember(g, target);
    if (!m || rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) != 0) return refuse();
    g.set_u32(list + 4 * count++, m);
  } else {
    return refuse();
  }
  // Starting at a failure value lets the loop run its first attempt. It stops at the first 0, and
  // if no attempt gives 0 the last result leads to the answer 0.
  int32_t r = -1;
  for (uint32_t attempt = 0; attempt < kSendGameDataAttempts && r != 0; ++attempt) {
    // The same block and list serve each attempt, so the block is deleted only after the loop. An
    // empty list is passed on with count 0.
    r = rex::CallVirtual<int32_t>(g, s, xs::kServiceSendToMembers, 0u, list, count, b, n, 0u, 0u,
                                  options);
  }
  crt::OperatorDeleteArray(g, b);
  return r == 0 ? 1 : 0;
}

}  // namespace qf
