// Thin questions to the session library about one member or the whole session: the game's record
// attached to a member, state and member scans, the start step, session contexts, options and a
// send to one member. Each answers a neutral value when the service, the member or the record is
// missing. Main thread only, no lock.
#pragma once

#include <cstdint>

#include "core/session/session_service.h"
#include "rex/ppc/routine.h"

namespace qf {

// The record the game attaches to a library member (48 bytes; a pool of 36).
// Other names: SessionMemberData, SessionRequestSlot.
inline constexpr GuestAddr kMemberRecords = 0x829A1AC8;
inline constexpr uint32_t kMemberRecordCount = 36;
struct MemberRecord {
  be<uint32_t> member;          // +0 the SessionMember, 0 when the record is free
  be<uint32_t> joinTick;        // +4
  be<uint32_t> probeRetryTick;  // +8
  be<int16_t> tieBreak;         // +12
  uint8_t pad14[2];
  be<uint32_t> bandwidthFigure;  // +16
  uint8_t sentMarkA;             // +20
  uint8_t sentMarkB;             // +21
  uint8_t sentMarkC;             // +22
  uint8_t lastSlot15;            // +23
  be<uint32_t> linkClass;        // +24
  be<int16_t> roundTrip;         // +28 ms, -1 = no result
  uint8_t probeDone;             // +30
  uint8_t probeFailed;           // +31
  be<uint32_t> upstreamRate;     // +32 bits per second
  be<uint32_t> downstreamRate;   // +36
  uint8_t ratesKnown;            // +40
  uint8_t ratesKnown2;           // +41
  uint8_t pad42[2];
  be<uint32_t> spare;  // +44
};
static_assert(offsetof(MemberRecord, tieBreak) == 12 && offsetof(MemberRecord, sentMarkA) == 20);
static_assert(offsetof(MemberRecord, linkClass) == 24 && offsetof(MemberRecord, roundTrip) == 28);
static_assert(offsetof(MemberRecord, upstreamRate) == 32 &&
              offsetof(MemberRecord, ratesKnown) == 40);
static_assert(sizeof(MemberRecord) == 48);
static_assert(kMemberRecords + kMemberRecordCount * sizeof(MemberRecord) == 0x829A2188);

// The values of a free record, of a new remote member's and of a new member on this console
// (rates of the latter aside: they come from the console's own figures).
inline constexpr int16_t kTieBreakFree = -1, kTieBreakRemote = -1, kTieBreakLocal = 0;
inline constexpr uint32_t kLinkClassFree = 0xFFFFFFFF, kLinkClassRemote = 0xFFFFFFFF;
inline constexpr uint32_t kLinkClassLocal = 7;
inline constexpr int16_t kRoundTripNone = -1, kRoundTripLocal = 0;
inline constexpr uint8_t kSentMarksLocal = 1, kProbeDoneLocal = 1;

QF_ROUTINE(0x8242E998, GuestAddr, SessionServiceMemberLookupSlot14, int32_t index);
QF_ROUTINE(0x8242EA30, GuestAddr, SessionServiceMemberLookupSlot15, uint64_t xuid);
// The bytes +20, +22 and +23 of a member's record: one getter and one setter shape by member
// index and one setter shape by XUID, over rows {address, field}. A getter answers 0 and a setter
// does nothing when the member has no record.
struct MemberByteRow {
  GuestAddr address;
  uint32_t field;  // offset in MemberRecord
};
inline constexpr MemberByteRow kMemberByteGetters[] = {
    {0x8242EAC8, offsetof(MemberRecord, sentMarkA)},
    {0x8242EB78, offsetof(MemberRecord, sentMarkC)},
    {0x8242EC28, offsetof(MemberRecord, lastSlot15)},
};
inline constexpr MemberByteRow kMemberByteSetters[] = {
    {0x8242EB08, offsetof(MemberRecord, sentMarkA)},
    {0x8242EBB8, offsetof(MemberRecord, sentMarkC)},
    {0x8242EC68, offsetof(MemberRecord, lastSlot15)},
};
inline constexpr MemberByteRow kMemberByteSettersByXuid[] = {
    {0x8242EB40, offsetof(MemberRecord, sentMarkA)},
    {0x8242EBF0, offsetof(MemberRecord, sentMarkC)},
};
static_assert(offsetof(MemberRecord, sentMarkA) == 20);
static_assert(offsetof(MemberRecord, sentMarkC) == 22);
static_assert(offsetof(MemberRecord, lastSlot15) == 23);
// Each by-XUID setter writes the field of the setter by index in the same row.
static_assert(kMemberByteSettersByXuid[0].field == kMemberByteSetters[0].field &&
              kMemberByteSettersByXuid[1].field == kMemberByteSetters[1].field);

uint8_t MemberRecordByte(Guest g, GuestAddr record, uint32_t field);
void SetMemberRecordByte(Guest g, GuestAddr record, uint32_t field, uint8_t value);
template <const auto& Rows, size_t I>
struct MemberByteGetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint8_t Run(Guest g, int32_t index) {
    return MemberRecordByte(g, SessionServiceMemberLookupSlot14(g, index), Rows[I].field);
  }
};
template <const auto& Rows, size_t I>
struct MemberByteSetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, int32_t index, uint8_t value) {
    SetMemberRecordByte(g, SessionServiceMemberLookupSlot14(g, index), Rows[I].field, value);
  }
};
template <const auto& Rows, size_t I>
struct MemberByteSetterByXuid {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, uint64_t xuid, uint8_t value) {
    SetMemberRecordByte(g, SessionServiceMemberLookupSlot15(g, xuid), Rows[I].field, value);
  }
};
QF_ROW_ROUTINE(GetMemberRecordByte20, MemberByteGetter, kMemberByteGetters, 0);
QF_ROW_ROUTINE(GetMemberRecordByte22, MemberByteGetter, kMemberByteGetters, 1);
QF_ROW_ROUTINE(GetMemberRecordByte23, MemberByteGetter, kMemberByteGetters, 2);
QF_ROW_ROUTINE(SetMemberRecordByte20, MemberByteSetter, kMemberByteSetters, 0);
QF_ROW_ROUTINE(SetMemberRecordByte22, MemberByteSetter, kMemberByteSetters, 1);
QF_ROW_ROUTINE(SetMemberRecordByte23, MemberByteSetter, kMemberByteSetters, 2);
QF_ROW_ROUTINE(SetMemberRecordByte20ByXuid, MemberByteSetterByXuid, kMemberByteSettersByXuid, 0);
QF_ROW_ROUTINE(SetMemberRecordByte22ByXuid, MemberByteSetterByXuid, kMemberByteSettersByXuid, 1);

// Non-zero when the session is lost and the scenes must run their connection check: 0 without a
// service, 1 in state 0, 0 in state 3, else 1 unless a remote member is active.
// Also called SessionServiceNeedsCheck.
QF_ROUTINE(0x8242EF60, uint32_t, SessionServiceQuery26State);
// Also called SessionServiceQueryRecord.
QF_ROUTINE(0x824303E0, uint32_t, CountLocalSessionMembers);
// The scenes' connection check passes 0 when it leaves a lost session.
// Also called SessionServiceCountSlot13 and SessionServiceCollectMembers.
QF_ROUTINE(0x82430510, void, SetLocalMembersSlot18, uint8_t flag);

// While the service reports slot 11 as 1: slot 7, then the top byte of property 0x1000001F set to
// 0xFF (the session's status written back).
// Also called SessionServiceReadStatusProperty.
QF_ROUTINE(0x824305D8, int32_t, SessionServiceSlot11Then);
QF_ROUTINE(0x8242E5F8, uint32_t, SetProperty1FTopByte, uint8_t value);

inline constexpr uint32_t kContextSession8 = 8, kContextSession10 = 10;
uint32_t SetSessionContextValue(Guest g, uint32_t id, uint32_t value);
uint32_t SetSessionContext8(Guest g, uint32_t value);
uint32_t SessionServiceCall10(Guest g);
QF_ROUTINE(0x8242E788, uint32_t, SessionServiceGetSlot22Value, GuestAddr out);
QF_ROUTINE(0x8242E6D8, uint32_t, GetContextRecord4IsOne, GuestAddr out);
uint32_t GetContextRecord10Value(Guest g, GuestAddr out);
uint32_t IsContextRecord0Twelve(Guest g);
QF_ROUTINE(0x8242E930, uint32_t, SessionServiceSlot22Check);

QF_ROUTINE(0x8242F6D8, uint32_t, GetSessionOptionValue1);
QF_ROUTINE(0x8242F748, uint32_t, GetSessionOptionValue2);
QF_ROUTINE(0x8242F820, uint32_t, SumSessionOptions1And2);
QF_ROUTINE(0x8242F7B8, uint32_t, ClearSessionOption17);
QF_ROUTINE(0x8242F688, uint32_t, IsSlot27ResultExpected);

uint8_t SendToSessionMember(Guest g, uint8_t target, GuestAddr data, uint32_t size, uint32_t flags);
uint8_t GetMemberPeerKey(Guest g, int32_t index);
uint32_t SendBetweenPeers(Guest g, GuestAddr source, GuestAddr target, GuestAddr data,
                          uint32_t size, uint32_t flags);

}  // namespace qf
