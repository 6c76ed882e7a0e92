/*
 * Forwards the game's session requests to a library object that lives in guest memory. A request
 * loads the object's address from a guest word, calls one numbered virtual slot on it, and folds
 * the answer into a plain 0 or 1, a number or an address. Member requests take two steps: the
 * service turns an index or xuid into a member object, then a slot of that object is called.
 * Property reads copy a word out of the library's record, while writes go through an edited stack
 * copy. Values passed by address use guest stack frames, because the library can only be given
 * guest addresses.
 */
#include "quillfang_pch.h"

#include "core/session/session_service.h"
#include "core/system/online_group.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "rex/logging.h"
#include "rex/ppc/shared_word.h"
#include "rex/ppc/sync.h"

namespace qf {
namespace {

namespace xs = xsession;
// The Win32 INFINITE time-out: the wait ends only when the mutex is obtained or the wait itself
// fails.
constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Loads the word afresh on each call, so a wrapper that also goes through MemberByIndex reads it
// twice.
GuestAddr Service(Guest g) {
  return g.u32(kSessionService);
}

// Member `index` of slot 14; 0 without a service.
GuestAddr MemberByIndex(Guest g, int32_t index) {
  GuestAddr s = Service(g);
  return s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceMemberByIndex, index) : 0;
}

// Member slot `slot` of member `index` tested against 1; `absent` without a service or member.
uint32_t IndexedMemberIsOne(Guest g, int32_t index, uint32_t slot, uint32_t absent) {
  // Only an answer of exactly 1 counts; any other non-zero value gives 0. `absent` is returned as
  // it stands, which lets each caller choose what a missing member means.
  GuestAddr m = MemberByIndex(g, index);
  if (!m) return absent;
  return rex::CallVirtual<uint32_t>(g, m, slot) == 1 ? 1 : 0;
}

uint8_t MemberId(Guest g, GuestAddr member) {
  return rex::CallVirtual<uint8_t>(g, member, xs::kMemberId);
}

// The byte `shift` bits up of property 0x1000001F into `out`.
uint32_t Property1FByte(Guest g, GuestAddr out, uint32_t shift) {
  // The property lands in a scratch word first, so `out` is written only once the read has
  // succeeded. With 0x01050302, shift 24 gives 0x01 and shift 16 gives 0x05.
  rex::GuestStackFrame frame(g, 4);
  if (!SessionServiceGetIntProperty1F(g, frame.addr())) return 0;
  g.set_u8(out, uint8_t(g.u32(frame.addr()) >> shift));
  return 1;
}

}  // namespace

// The handle is read once and kept, so the destructor releases the mutex that was waited on even
// if the guest word has changed since.
SessionLock::SessionLock(Guest g, GuestAddr mutex_word) : g_(g), handle_(g.u32(mutex_word)) {
  xapi::WaitForSingleObject(g_, handle_, kWaitForever);
}

// A Win32 mutex belongs to the thread that acquired it, so the lock object must be destroyed on
// the thread that built it.
SessionLock::~SessionLock() {
  xapi::ReleaseMutex(g_, handle_);
}

// --- Session state words -------------------------------------------------------------------------

void SetSessionModeOne(Guest g) {
  rex::StoreSharedU32(g.base, kSessionModeWord, 1);
}
void SetSessionModeTwo(Guest g) {
  rex::StoreSharedU32(g.base, kSessionModeWord, 2);
}
uint32_t IsSessionModeOne(Guest g) {
  return rex::LoadSharedU32(g.base, kSessionModeWord) == 1 ? 1 : 0;
}
void SetSessionSlot5Flag(Guest g, uint8_t flag) {
  g.set_u8(kSessionSlot5Flag, flag);
}
void ClearSessionCreateValues64(Guest g) {
  // Zero bytes read the same in either byte order, so the four values can be cleared without
  // swapping.
  std::memset(g.host(kSessionCreateValues64), 0, kSessionCreateValues64Size);
}
void SetSessionCreateValue16(Guest g, uint32_t value) {
  g.set_u32(kSessionCreateValue16, value);
}
void SetSessionCreateValue18(Guest g, uint32_t value) {
  g.set_u32(kSessionCreateValue18, value);
}
void SetSessionCreateValue19(Guest g, uint32_t value) {
  g.set_u32(kSessionCreateValue19, value);
}
void SetSessionSearchLimit(Guest g, uint32_t value) {
  g.set_u32(kSessionSearchLimit, value);
}
uint32_t IsLastJoinResultCode80155202(Guest g) {
  return g.s32(kLastJoinResult) == kJoinResultSessionFull ? 1 : 0;
}
int32_t SessionListUnmarkedCount(Guest g) {
  // The subtraction is unsigned and wraps; the cast turns it back into a signed difference. With 2
  // entries and 3 marked, 0xFFFFFFFF becomes -1.
  return int32_t(g.u32(kOnlineGroupList) - g.u8(kGroupLocalUserCount));
}

// --- Service-level wrappers ----------------------------------------------------------------------

uint32_t SessionServicePump(Guest g) {
  // Held over the count as well as the library call: the load and store below are two separate
  // steps, and the mutex keeps two pumps from losing an increment.
  SessionLock lock(g);
  // Others read the count without the mutex.
  rex::ppc::StoreReleaseU32(g.base, kSessionPumpCount,
                            rex::ppc::LoadAcquireU32(g.base, kSessionPumpCount) + 1);
  // The count above has already advanced by now, so it also moves when there is no service.
  if (GuestAddr s = Service(g)) rex::CallVirtual<void>(g, s, xs::kServicePump);
  return 1;
}

int32_t SessionServiceGetState(Guest g) {
  GuestAddr s = Service(g);
  return s ? rex::CallVirtual<int32_t>(g, s, xs::kServiceState) : -1;
}

uint32_t SessionServiceIsState6(Guest g) {
  return SessionServiceGetState(g) == kSessionStatePlaying ? 1 : 0;
}

uint32_t SessionServiceCallSlot5Locked(Guest g) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  int32_t state = rex::CallVirtual<int32_t>(g, s, xs::kServiceState);
  // Accepts states 1 to 6. Anything else returns 0 before the mutex is touched.
  if (state < int32_t(kSessionSlot5MinState) || state > int32_t(kSessionSlot5MaxState)) return 0;
  SessionLock lock(g);
  rex::CallVirtual<void>(g, s, xs::kServiceApplyFlag, g.u8(kSessionSlot5Flag));
  return 1;
}

uint32_t SessionServiceSlot11IsOne(Guest g) {
  GuestAddr s = Service(g);
  // Parsed as (s && answer == 1) ? 1 : 0, so the slot is not called without a service.
  return s && rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery11) == 1 ? 1 : 0;
}

int32_t SessionServiceGetMemberCount(Guest g) {
  GuestAddr s = Service(g);
  return s ? rex::CallVirtual<int32_t>(g, s, xs::kServiceMemberCount) : 0;
}

uint32_t SessionServiceSlot20IsOne(Guest g) {
  GuestAddr s = Service(g);
  return s && rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery20) == 1 ? 1 : 0;
}

uint32_t SessionServiceCallSlot33(Guest g) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  rex::GuestStackFrame frame(g, 4);
  // The operation gets the address of this zeroed word as its last argument. Whatever it leaves
  // there is dropped with the frame; only a return of 0 is reported as success.
  g.set_u32(frame.addr(), 0);
  int32_t r =
      rex::CallVirtual<int32_t>(g, s, xs::kServiceOperation33, 0u, 0u, 0u, 0u, frame.addr());
  return r == 0 ? 1 : 0;
}

void SessionServiceRunSlot6WhenReady(Guest g) {
  GuestAddr s = Service(g);
  // Three conditions must hold before slot 6 runs: query 11 answers exactly 1, there are at least
  // two members, and query 20 is non-zero. Query 20 is looser here than in
  // SessionServiceSlot20IsOne, which wants exactly 1.
  if (!s || rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery11) != 1) return;
  if (rex::CallVirtual<uint32_t>(g, s, xs::kServiceMemberCount) < 2) return;
  if (rex::CallVirtual<uint32_t>(g, s, xs::kServiceQuery20) == 0) return;
  int32_t r = rex::CallVirtual<int32_t>(g, s, xs::kServiceOperation6);
  // A negative result is only logged; the caller gets no sign of it.
  if (r < 0) rex::SessionLog().warn("the session did not start its match ({:#x})", uint32_t(r));
}

void ReleaseSessionSearch(Guest g) {
  // This first look avoids taking the mutex when there is nothing to release.
  if (!Service(g) || !g.u32(kSessionSearch)) return;
  SessionLock lock(g);
  // The word is read again under the mutex, since another thread may have released the search
  // while this one waited. Clearing it before the mutex is let go keeps the same object from being
  // released twice.
  if (GuestAddr search = g.u32(kSessionSearch)) {
    rex::CallVirtual<void>(g, search, xs::kSearchRelease);
  }
  g.set_u32(kSessionSearch, 0);
}

// --- Member wrappers -----------------------------------------------------------------------------

GuestAddr SessionServiceGetMember(Guest g, int32_t index) {
  return MemberByIndex(g, index);
}

GuestAddr SessionServiceGetMemberByXuid(Guest g, uint64_t xuid) {
  GuestAddr s = Service(g);
  return s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceMemberByXuid, xuid) : 0;
}

uint64_t SessionMemberGetXuid(Guest g, int32_t index) {
  GuestAddr m = MemberByIndex(g, index);
  return m ? rex::CallVirtual<uint64_t>(g, m, xs::kMemberXuid) : 0;
}

GuestAddr SessionMemberGetName(Guest g, int32_t index) {
  GuestAddr m = MemberByIndex(g, index);
  // A missing member yields the address of the default text rather than 0. A member that exists
  // has its own answer passed on unchecked.
  return m ? rex::CallVirtual<GuestAddr>(g, m, xs::kMemberName) : kDefaultMemberName;
}

int32_t SessionMemberGetSlot6(Guest g, int32_t index) {
  GuestAddr m = MemberByIndex(g, index);
  return m ? rex::CallVirtual<int32_t>(g, m, xs::kMemberQuery6) : -1;
}

uint32_t SessionServiceMemberReady(Guest g, int32_t index) {
  // A missing member counts as 1 here, whereas the three wrappers below answer 0 for it.
  return IndexedMemberIsOne(g, index, xs::kMemberOnThisConsole, 1);
}
uint32_t SessionMemberSlot11IsOne(Guest g, int32_t index) {
  return IndexedMemberIsOne(g, index, xs::kMemberQuery11, 0);
}
uint32_t SessionMemberSlot12IsOne(Guest g, int32_t index) {
  return IndexedMemberIsOne(g, index, xs::kMemberQuery12, 0);
}
uint32_t SessionMemberSlot14IsOne(Guest g, int32_t index) {
  return IndexedMemberIsOne(g, index, xs::kMemberQuery14, 0);
}

uint32_t SessionMemberSlot20IsZero(Guest g, int32_t index) {
  GuestAddr m = MemberByIndex(g, index);
  // No member and a zero answer both give 1, so a result of 1 does not prove that the member
  // exists.
  return !m || rex::CallVirtual<uint32_t>(g, m, xs::kMemberQuery20) == 0 ? 1 : 0;
}

uint32_t SessionMemberByXuidSlot20IsZero(Guest g, uint64_t xuid) {
  GuestAddr m = SessionServiceGetMemberByXuid(g, xuid);
  return !m || rex::CallVirtual<uint32_t>(g, m, xs::kMemberQuery20) == 0 ? 1 : 0;
}

uint32_t SessionMemberSlot17IsOne(Guest g, GuestAddr a, GuestAddr b) {
  if (!a || !b) return 0;
  // The question is put to `a` with `b` as the argument; the reverse is not asked.
  return rex::CallVirtual<uint32_t>(g, a, xs::kMemberSameGroup, b) == 1 ? 1 : 0;
}

// --- Finders and counts --------------------------------------------------------------------------

uint8_t SessionFindMemberIndex(Guest g, GuestAddr member) {
  for (uint32_t i = 0; i < kSessionMembers; ++i) {
    // Matching is by id, not by address, so another object carrying the same id is found too. The
    // first match wins, and an index without a member compares as 0xFF.
    GuestAddr m = MemberByIndex(g, int32_t(i));
    uint8_t id = m ? MemberId(g, m) : kNoMember;
    if (id == MemberId(g, member)) return uint8_t(i);
  }
  return kNoMember;
}

uint8_t SessionFindMemberIndexByXuid(Guest g, uint64_t xuid) {
  GuestAddr s = Service(g);
  if (!s) return kNoMember;
  // Walks the service's current count instead of the fixed twelve, and skips any index that yields
  // no member.
  int32_t n = rex::CallVirtual<int32_t>(g, s, xs::kServiceMemberCount);
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = MemberByIndex(g, i);
    if (m && rex::CallVirtual<uint64_t>(g, m, xs::kMemberXuid) == xuid) return uint8_t(i);
  }
  return kNoMember;
}

uint8_t SessionFindLocalUserMemberIndex(Guest g) {
  if (!Service(g)) return kNoMember;
  rex::GuestStackFrame frame(g, 8);
  // Without the user's id there is nothing to compare: none.
  if (xam::XUserGetXUID(g, g.u32(kSessionUserIndex), frame.addr()) != 0) return kNoMember;
  return SessionFindMemberIndexByXuid(g, rex::LoadU64(g.base, frame.addr()));
}

uint64_t SessionServiceGetSlot12MemberXuid(Guest g) {
  GuestAddr s = Service(g);
  GuestAddr m = s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceDesignatedMember) : 0;
  return m ? rex::CallVirtual<uint64_t>(g, m, xs::kMemberXuid) : 0;
}

uint8_t SessionServiceGetSlot12MemberIndex(Guest g) {
  GuestAddr s = Service(g);
  GuestAddr m = s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceDesignatedMember) : 0;
  // The service hands over a member object, not its position, so the index is recovered by a
  // search on its id.
  return m ? SessionFindMemberIndex(g, m) : kNoMember;
}

uint32_t CountMembersWithSlot17(Guest g, GuestAddr member) {
  GuestAddr s = Service(g);
  if (!member || !s) return 0;
  int32_t n = rex::CallVirtual<int32_t>(g, s, xs::kServiceMemberCount);
  uint32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = MemberByIndex(g, i);
    // `member` itself is not left out of the walk, so it is counted too if its slot answers 1 for
    // itself.
    if (m && SessionMemberSlot17IsOne(g, member, m)) ++count;
  }
  return count;
}

uint32_t CountMembersWithSlot17ForXuid(Guest g, uint64_t xuid) {
  // An unknown xuid gives member 0, for which the count is 0.
  return CountMembersWithSlot17(g, SessionServiceGetMemberByXuid(g, xuid));
}

// --- Properties ----------------------------------------------------------------------------------

uint32_t GetIntPropertyById(Guest g, uint32_t id, GuestAddr out) {
  GuestAddr s = Service(g);
  GuestAddr p = s ? rex::CallVirtual<GuestAddr>(g, s, xs::kServiceGetProperty, id) : 0;
  if (!p) return 0;
  // The type byte is not consulted, so the id must name a 32-bit property for this word to be the
  // whole value.
  g.set_u32(out, g.ref<SessionProperty>(p).value);
  return 1;
}

uint32_t SessionServiceGetIntProperty1F(Guest g, GuestAddr out) {
  return GetIntPropertyById(g, kPropertyInt1F, out);
}
uint32_t SessionServiceGetProperty1FThunk(Guest g, GuestAddr out) {
  return SessionServiceGetIntProperty1F(g, out);
}

uint32_t GetProperty1FByte0(Guest g, GuestAddr out) {
  return Property1FByte(g, out, 24);
}
uint32_t GetProperty1FByte1(Guest g, GuestAddr out) {
  return Property1FByte(g, out, 16);
}

uint32_t IsProperty1FByte3Two(Guest g) {
  rex::GuestStackFrame frame(g, 4);
  if (!SessionServiceGetIntProperty1F(g, frame.addr())) return 0;
  // Tests the lowest byte: 0x01050302 gives 1, 0x01050203 gives 0. A property that cannot be read
  // also gives 0.
  return (g.u32(frame.addr()) & 0xFF) == 2 ? 1 : 0;
}

uint32_t SessionServiceSetIntProperty(Guest g, uint32_t id, uint32_t value) {
  GuestAddr s = Service(g);
  if (!s) return 0;
  GuestAddr p = rex::CallVirtual<GuestAddr>(g, s, xs::kServiceGetProperty, id);
  if (!p) return 0;
  rex::GuestStackFrame frame(g, sizeof(SessionProperty));
  // The whole 24-byte record is copied so that id, type and the remaining bytes go back unchanged.
  // The library's own record is never edited here; the change reaches it only through the set call
  // below.
  std::memcpy(g.host(frame.addr()), g.host(p), sizeof(SessionProperty));
  auto& copy = g.ref<SessionProperty>(frame.addr());
  // Refuses properties of another type, where replacing this word alone would change half of a
  // 64-bit value or a text's length.
  if (copy.type != kPropertyTypeInt32) return 0;
  copy.value = value;
  // The library reports success as 0, which is turned round into 1 for the caller.
  return rex::CallVirtual<int32_t>(g, s, xs::kServiceSetProperty, frame.addr()) == 0 ? 1 : 0;
}

uint32_t SessionServiceSetIntProperty16(Guest g, uint32_t value) {
  return SessionServiceSetIntProperty(g, kPropertyInt16, value);
}

}  // namespace qf
