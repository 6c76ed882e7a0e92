/*
 * Puts questions and small commands to the session service through virtual calls on it and on the
 * members it hands out. The service address is read from guest memory on each use, so nothing is
 * cached here between calls. Member scans walk indexes 0 to count-1 and skip an index that yields
 * no member. Context and option values travel through a guest stack frame, because the library
 * reads and writes them by guest address. The context getters share ContextValue and the first two
 * option getters share OptionValue, while each caller decides what a missing value means.
 */
#include "quillfang_pch.h"

#include "core/session/member_queries.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

namespace xs = xsession;

GuestAddr Service(Guest g) {
  return g.u32(kSessionService);
}

// The test comes before the virtual call, so a failed lookup by index or XUID gives record 0
// instead of a call through a null object.
GuestAddr RecordOf(Guest g, GuestAddr member) {
  return member ? rex::CallVirtual<GuestAddr>(g, member, xs::kMemberRecord) : 0;
}

// Context `index` of slot 22: its value, or nullopt when there is none.
std::optional<uint32_t> ContextValue(Guest g, uint32_t index) {
  GuestAddr s = Service(g);
  // A missing entry stays distinct from a stored 0, and callers rely on that:
  // SessionServiceSlot22Check treats a missing context 10 as a yes.
  GuestAddr e = s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceContextByIndex, index) : 0;
  if (!e) return std::nullopt;
  return uint32_t(g.ref<SessionContextEntry>(e).value);
}

uint32_t OptionValue(Guest g, uint32_t id) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  rex::GuestStackFrame frame(g, 8);
  // The frame holds two words: the value at +0, then the buffer size, 4, which is passed by
  // address. A failed read returns 0, the same as an option whose value is 0.
  g.set_u32(frame.addr(), 0);
  g.set_u32(frame.addr() + 4, 4);
  int32_t r =
      rex::CallVirtual<int32_t>(g, s, xs::kServiceReadOption, id, frame.addr(), frame.addr() + 4);
  return r == 0 ? g.u32(frame.addr()) : 0;
}

}  // namespace

GuestAddr SessionServiceMemberLookupSlot14(Guest g, int32_t index) {
  GuestAddr r = RecordOf(g, SessionServiceGetMember(g, index));
  if (!r) REX_LOG_ONCE(rex::SessionLog(), debug, "member {} has no record", index);
  return r;
}

GuestAddr SessionServiceMemberLookupSlot15(Guest g, uint64_t xuid) {
  return RecordOf(g, SessionServiceGetMemberByXuid(g, xuid));
}

uint8_t MemberRecordByte(Guest g, GuestAddr record, uint32_t field) {
  return record ? g.u8(record + field) : 0;
}

void SetMemberRecordByte(Guest g, GuestAddr record, uint32_t field, uint8_t value) {
  if (record) g.set_u8(record + field, value);
}

uint32_t SessionServiceQuery26State(Guest g) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  int32_t state = rex::CallVirtual<int32_t>(g, s, xs::kServiceState);
  if (state == 0) return 1;
  if (state == 3) return 0;
  int32_t n = SessionServiceGetMemberCount(g);
  // These are the first-pass tests of BuildRemoteMemberMask, without its grouping. The first match
  // ends the scan with 0; an empty session, or one with local members only, falls through to 1.
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) == 0 &&
        rex::CallVirtual<uint32_t>(g, m, xs::kMemberQuery15) != 0)
      return 0;
  }
  return 1;
}

uint32_t CountLocalSessionMembers(Guest g) {
  int32_t n = SessionServiceGetMemberCount(g);
  uint32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) != 0) ++count;
  }
  return count;
}

void SetLocalMembersSlot18(Guest g, uint8_t flag) {
  int32_t n = SessionServiceGetMemberCount(g);
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) != 0) {
      rex::CallVirtual<void>(g, m, xs::kMemberSetReady, flag);
    }
  }
}

// A negative result of slot 7 goes back unchanged and leaves the property alone. 0 means either
// that slot 11 was not 1 and nothing ran, or that slot 7 did not fail.
int32_t SessionServiceSlot11Then(Guest g) {
  GuestAddr s = Service(g);
  if (!s || rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery11) != 1) return 0;
  int32_t r = rex::CallVirtual<int32_t>(g, s, xs::kServiceOperation7);
  if (r < 0) return r;
  SetProperty1FTopByte(g, 0xFF);
  return 0;
}

// Read, change one byte, write back, so the lower 24 bits survive: 0x00123456 with value 0xFF
// becomes 0xFF123456. If the read fails, nothing is written.
uint32_t SetProperty1FTopByte(Guest g, uint8_t value) {
  rex::GuestStackFrame frame(g, 4);
  if (!SessionServiceGetIntProperty1F(g, frame.addr())) return 0;
  g.set_u8(frame.addr(), value);  // the most significant byte comes first in memory
  return SessionServiceSetIntProperty(g, kPropertyInt1F, g.u32(frame.addr()));
}

uint32_t SetSessionContextValue(Guest g, uint32_t id, uint32_t value) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  rex::GuestStackFrame frame(g, sizeof(SessionContextEntry));
  auto& e = g.ref<SessionContextEntry>(frame.addr());
  e.id = id;
  e.value = value;
  // Results 0 and 1 both count as success. The comparison is unsigned, so a code with its top bit
  // set counts as failure.
  return rex::CallVirtual<uint32_t>(g, s, xs::kServiceSetContext, frame.addr()) < 2 ? 1 : 0;
}

uint32_t SetSessionContext8(Guest g, uint32_t value) {
  return SetSessionContextValue(g, kContextSession8, value);
}
uint32_t SessionServiceCall10(Guest g) {
  return SetSessionContextValue(g, kContextSession10, 1);
}

// `out` is written only when the answer is 1; on 0 the caller's memory keeps its old content.
uint32_t SessionServiceGetSlot22Value(Guest g, GuestAddr out) {
  auto v = ContextValue(g, 0);
  if (!v) return 0;
  g.set_u32(out, *v);
  return 1;
}

uint32_t GetContextRecord4IsOne(Guest g, GuestAddr out) {
  auto v = ContextValue(g, 4);
  if (!v) return 0;
  // One byte is written here, not a word as in the getters of contexts 0 and 10.
  g.set_u8(out, *v == 1 ? 1 : 0);
  return 1;
}

uint32_t GetContextRecord10Value(Guest g, GuestAddr out) {
  auto v = ContextValue(g, 10);
  if (!v) return 0;
  g.set_u32(out, *v);
  return 1;
}

uint32_t IsContextRecord0Twelve(Guest g) {
  auto v = ContextValue(g, 0);
  return v && *v == 12 ? 1 : 0;
}

uint32_t SessionServiceSlot22Check(Guest g) {
  auto v = ContextValue(g, 10);
  // Context 10 missing or equal to 1 gives 1; any other value gives 0.
  return !v || *v == 1 ? 1 : 0;
}

uint32_t GetSessionOptionValue1(Guest g) {
  return OptionValue(g, 1);
}
uint32_t GetSessionOptionValue2(Guest g) {
  return OptionValue(g, 2);
}
uint32_t SumSessionOptions1And2(Guest g) {
  return GetSessionOptionValue1(g) + GetSessionOptionValue2(g);
}

uint32_t ClearSessionOption17(Guest g) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  rex::GuestStackFrame frame(g, 4);
  g.set_u32(frame.addr(), 0);
  // The size goes by value here, unlike the read in OptionValue, which takes its address.
  return rex::CallVirtual<int32_t>(g, s, xs::kServiceWriteOption, 17u, frame.addr(), 4u) == 0 ? 1
                                                                                              : 0;
}

uint32_t IsSlot27ResultExpected(Guest g) {
  GuestAddr s = Service(g);
  return s && rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery27) ==
                     uint32_t(kJoinResultSessionFull)
             ? 1
             : 0;
}

uint8_t GetMemberPeerKey(Guest g, int32_t index) {
  GuestAddr m = SessionServiceGetMember(g, index);
  return m ? rex::CallVirtual<uint8_t>(g, m, xs::kMemberId) : kNoMember;
}

// Turns the library's 0 for success into 1. `source` must not be null, since the virtual call is
// made on it.
uint32_t SendBetweenPeers(Guest g, GuestAddr source, GuestAddr target, GuestAddr data,
                          uint32_t size, uint32_t flags) {
  return rex::CallVirtual<int32_t>(g, source, xs::kPeerSend, target, data, size, flags) == 0 ? 1
                                                                                             : 0;
}

// 0 means that the session user is not a member or that the send itself failed. A send to oneself,
// or one with no service or peer, returns 1 without sending, so 1 does not prove that data went
// out.
uint8_t SendToSessionMember(Guest g, uint8_t target, GuestAddr data, uint32_t size,
                            uint32_t flags) {
  uint8_t self = SessionFindLocalUserMemberIndex(g);
  if (self == kNoMember) return 0;
  if (target == self) return 1;
  GuestAddr s = Service(g);
  if (!s) return 1;
  GuestAddr p =
      rex::CallVirtual<GuestAddr>(g, s, xs::kServicePeerOfMember, GetMemberPeerKey(g, self));
  if (!p) return 1;
  GuestAddr q =
      rex::CallVirtual<GuestAddr>(g, s, xs::kServicePeerOfMember, GetMemberPeerKey(g, target));
  if (!q) return 1;
  return uint8_t(SendBetweenPeers(g, p, q, data, size, flags));
}

}  // namespace qf
