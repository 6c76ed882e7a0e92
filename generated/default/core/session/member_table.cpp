/*
 * Keeps a copy of the session's member list in guest memory and answers questions by position in
 * it. RefreshSessionMemberTable fills the count, masks, XUIDs and names from the service, and the
 * plain getters then read that copy. The table predicates use it only to turn a position into an
 * XUID; they look that member up in the service again, so their answer is current even if the
 * service's order has changed since the refresh. IndexedMemberSlot15IsOne bypasses the table and
 * takes the service's own index.
 */
#include "quillfang_pch.h"

#include "core/session/member_table.h"
#include "platform/crt/std_string.h"

namespace qf {
namespace {

namespace xs = xsession;

SessionMemberTable& Table(Guest g) {
  return g.ref<SessionMemberTable>(kSessionMemberTable);
}

GuestAddr Service(Guest g) {
  return g.u32(kSessionService);
}

// Only exactly 1 counts; another non-zero answer gives 0, whereas the mask scans below accept any
// non-zero value.
uint32_t MemberSlotIsOne(Guest g, GuestAddr member, uint32_t slot) {
  return member && rex::CallVirtual<uint32_t>(g, member, slot) == 1 ? 1 : 0;
}

// Member slot `slot` == 1 for the member slot 15 finds for `xuid`.
uint32_t XuidMemberSlotIsOne(Guest g, uint64_t xuid, uint32_t slot) {
  return MemberSlotIsOne(g, SessionServiceGetMemberByXuid(g, xuid), slot);
}

// Entry `member` of the table, or nothing outside 0 .. count-1.
bool TableXuid(Guest g, int32_t member, uint64_t& xuid) {
  if (member < 0 || uint32_t(member) >= Table(g).memberCount) return false;
  xuid = Table(g).memberXuids[member].get();
  return true;
}

// The same for the table's entry `member`; 0 outside 0 .. count-1.
uint32_t TableMemberSlotIsOne(Guest g, int32_t member, uint32_t slot) {
  uint64_t xuid = 0;
  return TableXuid(g, member, xuid) ? XuidMemberSlotIsOne(g, xuid, slot) : 0;
}

}  // namespace

void RefreshSessionMemberTable(Guest g) {
  SessionMemberTable& t = Table(g);
  int32_t n = Service(g) ? SessionServiceGetMemberCount(g) : 0;
  // The clamp keeps the loops below inside the 12-entry arrays: -1 is stored as 0, and 15 as 12.
  // It must come first, because those loops and TableXuid use the stored count as their bound.
  t.memberCount = uint32_t(std::clamp<int32_t>(n, 0, int32_t(kSessionMembers)));
  t.activeUserMemberIndex = SessionFindLocalUserMemberIndex(g);
  uint32_t remote = BuildRemoteMemberMask(g);
  t.lastSendMask = 0;
  t.remoteMemberMask = remote;
  t.localMemberMask = 0;
  t.localMemberCount = 0;
  for (uint32_t i = 0; i < t.memberCount; ++i) {
    GuestAddr m = SessionServiceGetMember(g, int32_t(i));
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) != 0) {
      t.localMemberCount += 1;
      // With members 0 and 2 on this console the mask ends as 0b101 and the count as 2.
      t.localMemberMask |= 1u << i;
    }
  }
  for (uint32_t i = 0; i < t.memberCount; ++i) {
    t.memberXuids[i].set(SessionMemberGetXuid(g, int32_t(i)));
    GuestAddr name = SessionMemberGetName(g, int32_t(i));
    // Each name has its own 28-byte slot, so member 2 is written 56 bytes past
    // kSessionMemberNames.
    stl::WString::AssignText(g, kSessionMemberNames + kSessionMemberNameStride * i, name);
  }
  t.cachedSlot11IsOne = uint8_t(SessionServiceSlot11IsOne(g));
  t.slot12MemberXuid.set(SessionServiceGetSlot12MemberXuid(g));
  g.set_u32(kInputSendClass, kInputSendClassDefault);
  g.set_u32(kInputSendSpacing, 0);
  for (uint32_t i = 0; i < kSendPauseCounterCount; ++i) g.set_u32(kSendPauseCounters + 4 * i, 0);
  g.set_u32(kSendCursor, 0);
}

uint32_t BuildRemoteMemberMask(Guest g) {
  int32_t n = SessionServiceGetMemberCount(g);
  uint32_t mask = 0;
  for (int32_t i = 0; i < n; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (m && rex::CallVirtual<uint32_t>(g, m, xs::kMemberOnThisConsole) == 0 &&
        rex::CallVirtual<uint32_t>(g, m, xs::kMemberQuery15) != 0) {
      // The count is not clamped here, so the index is reduced to 0 to 31 to keep the shift
      // defined; index 32 would share bit 0.
      mask |= 1u << (i & 31);
    }
  }
  // One member per group: the lowest index kept of each group survives.
  for (int32_t j = 0; j < n; ++j) {
    // A member already dropped is skipped, so only survivors remove others. From 0b1110, if slot
    // 17 pairs members 1 and 3, bit 3 is cleared and 0b0110 remains.
    if (!(mask & 1u << (j & 31))) continue;
    GuestAddr a = SessionServiceGetMember(g, j);
    for (int32_t k = j + 1; k < n; ++k) {
      if (!(mask & 1u << (k & 31))) continue;
      GuestAddr b = SessionServiceGetMember(g, k);
      if (SessionMemberSlot17IsOne(g, a, b)) mask &= ~(1u << (k & 31));
    }
  }
  return mask;
}

uint32_t GetSessionMemberCount(Guest g) {
  return Table(g).memberCount;
}

uint32_t IsUserBitSetInLocalMask(Guest g, uint32_t member) {
  // The bound also keeps the shift below the mask's width of 32 bits, beyond which it would be
  // undefined.
  return member < 32 ? (Table(g).localMemberMask >> member) & 1 : 0;
}

uint32_t GetLocalSessionMemberCount(Guest g) {
  return Table(g).localMemberCount;
}

uint64_t GetSessionMemberXuid(Guest g, uint32_t member) {
  // The XUIDs start 12 bytes into the table, so member 3 is read at +36.
  return g
      .ref<SessionXuid>(AddrOf(kSessionMemberTable, &SessionMemberTable::memberXuids) + 8 * member)
      .get();
}

uint8_t GetCachedSlot11IsOne(Guest g) {
  return Table(g).cachedSlot11IsOne;
}

uint32_t IsSlot12MemberPresent(Guest g) {
  // The XUID dates from the last refresh, but the lookup asks the service now, so the answer can
  // change between refreshes.
  return SessionServiceGetMemberByXuid(g, Table(g).slot12MemberXuid.get()) ? 1 : 0;
}

uint32_t TableMemberSlot15IsOne(Guest g, int32_t member) {
  return TableMemberSlotIsOne(g, member, xs::kMemberQuery15);
}
uint32_t TableMemberSlot10IsOne(Guest g, int32_t member) {
  return TableMemberSlotIsOne(g, member, xs::kMemberQuery10);
}
uint32_t TableMemberSlot14IsOne(Guest g, int32_t member) {
  uint64_t xuid = 0;
  return TableXuid(g, member, xuid) ? XuidMemberSlot14IsOne(g, xuid) : 0;
}
uint32_t TableMemberSlot12IsOne(Guest g, int32_t member) {
  uint64_t xuid = 0;
  return TableXuid(g, member, xuid) ? XuidMemberSlot12IsOne(g, xuid) : 0;
}
uint32_t XuidMemberSlot14IsOne(Guest g, uint64_t xuid) {
  return XuidMemberSlotIsOne(g, xuid, xs::kMemberQuery14);
}
uint32_t XuidMemberSlot12IsOne(Guest g, uint64_t xuid) {
  return XuidMemberSlotIsOne(g, xuid, xs::kMemberQuery12);
}
uint32_t IndexedMemberSlot15IsOne(Guest g, int32_t index) {
  return MemberSlotIsOne(g, SessionServiceGetMember(g, index), xs::kMemberQuery15);
}

// Reading leaves the mark set; the caller clears it with ClearSessionEventFlagA once it has
// handled it.
uint8_t GetSessionEventFlagA(Guest g) {
  return g.u8(kSessionEventByteA);
}
void ClearSessionEventFlagA(Guest g) {
  g.set_u8(kSessionEventByteA, 0);
}
// Reads the byte that ClearSessionEventFlagB resets, so the two belong together despite their
// names.
uint8_t GetSessionRecordByte(Guest g) {
  return g.u8(kSessionEventByteB);
}
void ClearSessionEventFlagB(Guest g) {
  g.set_u8(kSessionEventByteB, 0);
}

}  // namespace qf
