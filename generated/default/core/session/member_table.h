// The game's copy of the session's member list: member i of every per-member table of the game is
// position i here. Rebuilt only by RefreshSessionMemberTable; between refreshes the accessors give
// the last refresh's values, and entries at and above the count keep what members that left had.
// Main thread only, no lock.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"
#include "rex/ppc/routine.h"

namespace qf {

// A 64-bit id at a 4-byte boundary of a view.
struct SessionXuid {
  be<uint32_t> high;
  be<uint32_t> low;
  uint64_t get() const { return uint64_t(high.get()) << 32 | low.get(); }
  void set(uint64_t v) {
    high = uint32_t(v >> 32);
    low = uint32_t(v);
  }
};

inline constexpr GuestAddr kSessionMemberTable = 0x829A07DC;
struct SessionMemberTable {
  uint8_t cachedSlot11IsOne;  // +0
  uint8_t others[3];          // +1 .. +3: other words (+2 is kInviteJoinPending)
  SessionXuid slot12MemberXuid;
  SessionXuid memberXuids[kSessionMembers];
  be<uint32_t> localMemberCount;
  be<uint32_t> localMemberMask;
  be<uint32_t> lastSendMask;
  be<uint32_t> remoteMemberMask;
  be<uint32_t> activeUserMemberIndex;  // 0xFF when the session user is not a member
  be<uint32_t> memberCount;            // 0 .. 12
};
static_assert(offsetof(SessionMemberTable, slot12MemberXuid) == 0x829A07E0 - kSessionMemberTable);
static_assert(offsetof(SessionMemberTable, memberXuids) == 0x829A07E8 - kSessionMemberTable);
static_assert(offsetof(SessionMemberTable, localMemberCount) == 0x829A0848 - kSessionMemberTable);
static_assert(offsetof(SessionMemberTable, activeUserMemberIndex) ==
              0x829A0858 - kSessionMemberTable);
static_assert(sizeof(SessionMemberTable) == 0x829A0860 - kSessionMemberTable);

// Names of the members: 12 wide strings of 28 bytes.
inline constexpr GuestAddr kSessionMemberNames = 0x829A1978;
inline constexpr uint32_t kSessionMemberNameStride = 28;

// The paced send of the synchronised input, reset by each refresh.
inline constexpr GuestAddr kSendCursor = 0x829A0750;         // u32
inline constexpr GuestAddr kInputSendSpacing = 0x829A0754;   // u32
inline constexpr GuestAddr kSendPauseCounters = 0x829A0758;  // 32 x u32
inline constexpr uint32_t kSendPauseCounterCount = 32;
inline constexpr GuestAddr kInputSendClass = 0x829A07D8;  // u32
inline constexpr uint32_t kInputSendClassDefault = 12;

// One-shot marks of the session listener.
inline constexpr GuestAddr kSessionEventByteA = 0x829A1951;
inline constexpr GuestAddr kSessionEventByteB = 0x829A1952;

QF_ROUTINE(0x82434290, void, RefreshSessionMemberTable);
// Bit i: member i is on another console and in the session, one member per group.
uint32_t BuildRemoteMemberMask(Guest g);
// Also called GetLocalUserCount.
QF_ROUTINE(0x8242ECF0, uint32_t, GetSessionMemberCount);
QF_ROUTINE(0x8242ED10, uint32_t, IsUserBitSetInLocalMask, uint32_t member);
uint32_t GetLocalSessionMemberCount(Guest g);
// Not bounded: callers pass an index below the count.
QF_ROUTINE(0x8242EE70, uint64_t, GetSessionMemberXuid, uint32_t member);
// Also called GetSessionInitByte.
QF_ROUTINE(0x8242EEE8, uint8_t, GetCachedSlot11IsOne);
QF_ROUTINE(0x8242EEF8, uint32_t, IsSlot12MemberPresent);
// The member predicates through the table's XUIDs, 0 outside 0 .. count-1. The front end calls
// them with a local user's index: slot 15 answers whether the session knows the user, slot 10 its
// state query (the fighter selection's controlling player), slots 14 and 12 its flags A and B.
// Also called IsLocalUserKnownToSession.
QF_ROUTINE(0x8242ED40, uint32_t, TableMemberSlot15IsOne, int32_t member);
// Also called LocalUserSessionStateIsOne.
uint32_t TableMemberSlot10IsOne(Guest g, int32_t member);
// Also called IsLocalUserSessionFlagA.
uint32_t TableMemberSlot14IsOne(Guest g, int32_t member);
// Also called IsLocalUserSessionFlagB.
uint32_t TableMemberSlot12IsOne(Guest g, int32_t member);
uint32_t XuidMemberSlot14IsOne(Guest g, uint64_t xuid);
uint32_t XuidMemberSlot12IsOne(Guest g, uint64_t xuid);
QF_ROUTINE(0x82430490, uint32_t, IndexedMemberSlot15IsOne, int32_t index);
QF_ROUTINE(0x8242F858, uint8_t, GetSessionEventFlagA);
QF_ROUTINE(0x8242F868, void, ClearSessionEventFlagA);
QF_ROUTINE(0x8242F878, uint8_t, GetSessionRecordByte);
QF_ROUTINE(0x8242F888, void, ClearSessionEventFlagB);

}  // namespace qf
