// The game's side of the network session library: the words that hold the service object, the
// search object and the session mutex, the session state words the online flow prepares, the
// records the library hands out, and the wrapper routines through which the rest of the game
// reaches the service. The library's slots are named in platform/xsession.h.
//
// Every wrapper reads `kSessionService` first and answers its fixed default when there is no
// service or no member; only the pump, slot 5 and the release of the search object take the
// session mutex, each around its one library call. The rest run on the main thread without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/net/xsession.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- Service words ------------------------------------------------------------------------------
inline constexpr GuestAddr kSessionService = 0x829A08F8;      // service object, 0 when none
inline constexpr GuestAddr kSessionSearch = 0x829A08DC;       // search object, 0 when none
inline constexpr GuestAddr kSessionMutex = 0x829A1914;        // mutex handle
inline constexpr GuestAddr kSessionPumpCount = 0x829A1920;    // u32
inline constexpr GuestAddr kSessionUserIndex = 0x829A08EC;    // u32, 254 = none
inline constexpr GuestAddr kSessionCreateFlags = 0x829A08E8;  // u32
inline constexpr GuestAddr kLastJoinResult = 0x829A1930;      // s32

// --- Session state words -------------------------------------------------------------------------
// The QoS worker polls the mode while the main thread sets it: whole-word access only
// (rex/ppc/shared_word.h).
inline constexpr GuestAddr kSessionModeWord = 0x829A18F8;        // u32, 1 or 2
inline constexpr GuestAddr kSessionSlot5Flag = 0x82911E50;       // u8
inline constexpr GuestAddr kSessionCreateValue16 = 0x829A1924;   // u32
inline constexpr GuestAddr kSessionCreateValue18 = 0x829A1928;   // u32
inline constexpr GuestAddr kSessionCreateValue19 = 0x829A192C;   // u32
inline constexpr GuestAddr kSessionCreateValues64 = 0x829A18C8;  // 4 x u64
inline constexpr uint32_t kSessionCreateValues64Size = 32;
inline constexpr GuestAddr kSessionSearchLimit = 0x829A1844;       // u32
inline constexpr GuestAddr kJoinedSearchResultIndex = 0x829A190C;  // s32, -1 for an invite
inline constexpr GuestAddr kSessionHostNameText = 0x829A18A8;      // 32 bytes of UTF-16
inline constexpr uint32_t kSessionHostNameBytes = 32;
inline constexpr GuestAddr kInviteJoinPending = 0x829A07DE;  // u8

// The text a member without a name shows (guest data).
inline constexpr GuestAddr kDefaultMemberName = 0x82009650;

inline constexpr int32_t kSessionStatePlaying = 6;
inline constexpr int32_t kJoinResultSessionFull = int32_t(0x80155202);
inline constexpr uint8_t kNoMember = 0xFF;
inline constexpr uint32_t kNoSessionUser = 254;
inline constexpr uint32_t kSessionSlot5MinState = 1, kSessionSlot5MaxState = 6;
// Every session has at most this many members; finders by id walk exactly these.
inline constexpr uint32_t kSessionMembers = 12;

// --- Records of the library -------------------------------------------------------------------
// A session property. The value is a 32-bit integer at +16, a 64-bit integer over +16 and +20, or
// for text the byte length at +16 and the text's address at +20.
struct SessionProperty {
  be<uint32_t> id;  // top nibble: 0x1 32-bit, 0x2 64-bit, 0x4 text
  uint8_t pad0[4];
  uint8_t type;  // 1 a 32-bit integer, 2 a 64-bit integer
  uint8_t pad1[7];
  be<uint32_t> value;  // the 32-bit value, the high word of a 64-bit one, or the text's length
  be<uint32_t> text;   // the low word of a 64-bit value, or the text's address
};
static_assert(offsetof(SessionProperty, type) == 8 && offsetof(SessionProperty, value) == 16);
static_assert(offsetof(SessionProperty, text) == 20 && sizeof(SessionProperty) == 24);
inline constexpr uint8_t kPropertyTypeInt32 = 1;
inline constexpr uint8_t kPropertyTypeInt64 = 2;

struct SessionContextEntry {
  be<uint32_t> id;
  be<uint32_t> value;
};
static_assert(sizeof(SessionContextEntry) == 8);

struct SessionSearchResult {
  uint8_t description[60];  // the library's; handed back whole to join
  be<uint32_t> openPublic;
  be<uint32_t> openPrivate;
  be<uint32_t> filledPublic;
  be<uint32_t> filledPrivate;
  be<uint32_t> propertyCount;
  be<uint32_t> contextCount;
  be<uint32_t> properties;  // SessionProperty[property_count]
  be<uint32_t> contexts;    // SessionContextEntry[context_count]
};
static_assert(offsetof(SessionSearchResult, openPublic) == 60);
static_assert(offsetof(SessionSearchResult, properties) == 84 && sizeof(SessionSearchResult) == 92);

struct SessionProbeRecord {
  uint8_t flags;  // kProbeHostReached
  uint8_t pad[11];
  be<uint16_t> rttA;
  be<uint16_t> rtt;  // the median round trip the game shows
  be<uint32_t> rateA;
  be<uint32_t> rateB;
};
static_assert(offsetof(SessionProbeRecord, rtt) == 14 && sizeof(SessionProbeRecord) == 24);
inline constexpr uint8_t kProbeHostReached = 0x02;

// Holds the session mutex (no time-out) for one library call; released on every way out.
class SessionLock {
 public:
  // `mutex_word`: the guest word holding the mutex (the session mutex, or the hand-off mutex).
  explicit SessionLock(Guest g, GuestAddr mutex_word = kSessionMutex);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

 private:
  Guest g_;
  uint32_t handle_;
};

// --- Session state words -------------------------------------------------------------------------
QF_ROUTINE(0x8242C868, void, SetSessionModeOne);
QF_ROUTINE(0x8242C858, void, SetSessionModeTwo);
uint32_t IsSessionModeOne(Guest g);
QF_ROUTINE(0x8242BBB0, void, SetSessionSlot5Flag, uint8_t flag);
QF_ROUTINE(0x8242BC58, void, ClearSessionCreateValues64);
QF_ROUTINE(0x8242BC88, void, SetSessionCreateValue16, uint32_t value);
QF_ROUTINE(0x8242BC98, void, SetSessionCreateValue18, uint32_t value);
QF_ROUTINE(0x8242BCA8, void, SetSessionCreateValue19, uint32_t value);
QF_ROUTINE(0x8242C0C0, void, SetSessionSearchLimit, uint32_t value);
QF_ROUTINE(0x8242C068, uint32_t, IsLastJoinResultCode80155202);
// Entries of the online group list minus its marked entries (may be negative).
QF_ROUTINE(0x8242C918, int32_t, SessionListUnmarkedCount);

// --- Service-level wrappers ----------------------------------------------------------------------
uint32_t SessionServicePump(Guest g);
// The service's state number; -1 without a service.
QF_ROUTINE(0x8242BAD0, int32_t, SessionServiceGetState);
QF_ROUTINE(0x8242ECA0, uint32_t, SessionServiceIsState6);
QF_ROUTINE(0x8242BAF8, uint32_t, SessionServiceCallSlot5Locked);
QF_ROUTINE(0x8242C390, uint32_t, SessionServiceSlot11IsOne);
// Also called SessionServiceCallSlot13.
QF_ROUTINE(0x8242C3E8, int32_t, SessionServiceGetMemberCount);
QF_ROUTINE(0x8242C410, uint32_t, SessionServiceSlot20IsOne);
QF_ROUTINE(0x8242C9B8, uint32_t, SessionServiceCallSlot33);
QF_ROUTINE(0x8242C468, void, SessionServiceRunSlot6WhenReady);
QF_ROUTINE(0x8242BBC0, void, ReleaseSessionSearch);

// --- Member wrappers (member N from slot 14, member X from slot 15) ------------------------------
QF_ROUTINE(0x8242D660, GuestAddr, SessionServiceGetMember, int32_t index);
QF_ROUTINE(0x8242D690, GuestAddr, SessionServiceGetMemberByXuid, uint64_t xuid);
QF_ROUTINE(0x8242DD28, uint64_t, SessionMemberGetXuid, int32_t index);
QF_ROUTINE(0x8242C570, GuestAddr, SessionMemberGetName, int32_t index);
QF_ROUTINE(0x8242DBC8, int32_t, SessionMemberGetSlot6, int32_t index);
QF_ROUTINE(0x8242DA58, uint32_t, SessionServiceMemberReady, int32_t index);
QF_ROUTINE(0x8242DCA8, uint32_t, SessionMemberSlot11IsOne, int32_t index);
QF_ROUTINE(0x8242D958, uint32_t, SessionMemberSlot12IsOne, int32_t index);
QF_ROUTINE(0x8242D858, uint32_t, SessionMemberSlot14IsOne, int32_t index);
QF_ROUTINE(0x8242DAD8, uint32_t, SessionMemberSlot20IsZero, int32_t index);
QF_ROUTINE(0x8242DB50, uint32_t, SessionMemberByXuidSlot20IsZero, uint64_t xuid);
QF_ROUTINE(0x8242D6C0, uint32_t, SessionMemberSlot17IsOne, GuestAddr a, GuestAddr b);

// --- Member-index finders and counts ---------------------------------------------------------
uint8_t SessionFindMemberIndex(Guest g, GuestAddr member);
QF_ROUTINE(0x8242DD98, uint8_t, SessionFindMemberIndexByXuid, uint64_t xuid);
QF_ROUTINE(0x8242C710, uint8_t, SessionFindLocalUserMemberIndex);
uint64_t SessionServiceGetSlot12MemberXuid(Guest g);
QF_ROUTINE(0x8242DEA0, uint8_t, SessionServiceGetSlot12MemberIndex);
uint32_t CountMembersWithSlot17(Guest g, GuestAddr member);
QF_ROUTINE(0x8242D7F8, uint32_t, CountMembersWithSlot17ForXuid, uint64_t xuid);

// --- Session properties -------------------------------------------------------------------------
inline constexpr uint32_t kPropertyInt08 = 0x10000008, kPropertyInt0A = 0x1000000A;
inline constexpr uint32_t kPropertyInt16 = 0x10000016, kPropertyInt17 = 0x10000017;
inline constexpr uint32_t kPropertyInt18 = 0x10000018, kPropertyInt19 = 0x10000019;
inline constexpr uint32_t kPropertyInt1A = 0x1000001A, kPropertyInt1B = 0x1000001B;
inline constexpr uint32_t kPropertyInt1F = 0x1000001F;

// The getters' shared body: copies property `id`'s word +16 to `out`; 1, or 0 with `out`
// unchanged. No guest routine of its own.
uint32_t GetIntPropertyById(Guest g, uint32_t id, GuestAddr out);
// Getters of one property each, at their own addresses: rows {address, property id}.
struct IntPropertyGetterRow {
  GuestAddr address;
  uint32_t id;
};
inline constexpr IntPropertyGetterRow kIntPropertyGetters[] = {
    {0x8242DFD8, kPropertyInt0A}, {0x8242E080, kPropertyInt18}, {0x8242E128, kPropertyInt19},
    {0x8242E1D0, kPropertyInt1A}, {0x8242E278, kPropertyInt1B}, {0x8242E4E0, kPropertyInt08},
};
static_assert(std::size(kIntPropertyGetters) == 6);
template <const auto& Rows, size_t I>
struct IntPropertyGetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr out) { return GetIntPropertyById(g, Rows[I].id, out); }
};
QF_ROW_ROUTINE(SessionServiceGetIntProperty0A, IntPropertyGetter, kIntPropertyGetters, 0);
QF_ROW_ROUTINE(SessionServiceGetIntProperty18, IntPropertyGetter, kIntPropertyGetters, 1);
QF_ROW_ROUTINE(SessionServiceGetIntProperty19, IntPropertyGetter, kIntPropertyGetters, 2);
QF_ROW_ROUTINE(SessionServiceGetIntProperty1A, IntPropertyGetter, kIntPropertyGetters, 3);
QF_ROW_ROUTINE(SessionServiceGetIntProperty1B, IntPropertyGetter, kIntPropertyGetters, 4);
QF_ROW_ROUTINE(SessionServiceGetIntProperty08, IntPropertyGetter, kIntPropertyGetters, 5);
// Reached by name only.
uint32_t SessionServiceGetIntProperty1F(Guest g, GuestAddr out);
QF_ROUTINE(0x8242E3C8, uint32_t, SessionServiceGetProperty1FThunk, GuestAddr out);
QF_ROUTINE(0x8242E3D0, uint32_t, GetProperty1FByte0, GuestAddr out);
QF_ROUTINE(0x8242E430, uint32_t, GetProperty1FByte1, GuestAddr out);
QF_ROUTINE(0x8242E490, uint32_t, IsProperty1FByte3Two);

// Also called SessionServiceGetIntProperty.
QF_ROUTINE(0x8242DF00, uint32_t, SessionServiceSetIntProperty, uint32_t id, uint32_t value);
// Setters of one property each, at their own addresses: rows {address, property id, value form}.
// The setter of 0x1000001F takes the address of the value's word.
enum class IntPropertyValue : uint8_t { kArgument, kWordAtArgument };
struct IntPropertySetterRow {
  GuestAddr address;
  uint32_t id;
  IntPropertyValue value;
};
inline constexpr IntPropertySetterRow kIntPropertySetters[] = {
    {0x8242E588, kPropertyInt0A, IntPropertyValue::kArgument},
    {0x8242E5A8, kPropertyInt18, IntPropertyValue::kArgument},
    {0x8242E5B8, kPropertyInt19, IntPropertyValue::kArgument},
    {0x8242E5C8, kPropertyInt1A, IntPropertyValue::kArgument},
    {0x8242E5D8, kPropertyInt1B, IntPropertyValue::kArgument},
    {0x8242E5E8, kPropertyInt1F, IntPropertyValue::kWordAtArgument},
};
static_assert(std::size(kIntPropertySetters) == 6);
template <const auto& Rows, size_t I>
struct IntPropertySetter {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, uint32_t value) {
    if constexpr (Rows[I].value == IntPropertyValue::kWordAtArgument) value = g.u32(value);
    return SessionServiceSetIntProperty(g, Rows[I].id, value);
  }
};
QF_ROW_ROUTINE(SessionServiceSetIntProperty0A, IntPropertySetter, kIntPropertySetters, 0);
QF_ROW_ROUTINE(SessionServiceSetIntProperty18, IntPropertySetter, kIntPropertySetters, 1);
QF_ROW_ROUTINE(SessionServiceSetIntProperty19, IntPropertySetter, kIntPropertySetters, 2);
QF_ROW_ROUTINE(SessionServiceSetIntProperty1A, IntPropertySetter, kIntPropertySetters, 3);
QF_ROW_ROUTINE(SessionServiceSetIntProperty1B, IntPropertySetter, kIntPropertySetters, 4);
QF_ROW_ROUTINE(SessionServiceSetIntProperty1F, IntPropertySetter, kIntPropertySetters, 5);
// Reached by name only. Also called SessionServiceGetIntProperty16.
uint32_t SessionServiceSetIntProperty16(Guest g, uint32_t value);

}  // namespace qf
