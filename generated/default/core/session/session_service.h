// The game's side of the network session library: the words that hold the service object, the
// search object and the session mutex, the session state words the online flow prepares, the
// records the library hands out, and the wrapper routines through which the rest of the game
// reaches the service. The library's slots are named in platform/xsession.h.
//
// Every wrapper reads `kSessionService` first and answers its fixed default when there is no
// service or no member; only the pump, slot 5 and the release of the search object take the
// session mutex, each around its one library call. The rest run on the main thread without it.
#pragma once

#include <cstdint>

#include "platform/net/xsession.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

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

// --- Session state words
// --------------------------------------------------------------------------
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
  be<uint32_t> open_public;
  be<uint32_t> open_private;
  be<uint32_t> filled_public;
  be<uint32_t> filled_private;
  be<uint32_t> property_count;
  be<uint32_t> context_count;
  be<uint32_t> properties;  // SessionProperty[property_count]
  be<uint32_t> contexts;    // SessionContextEntry[context_count]
};
static_assert(offsetof(SessionSearchResult, open_public) == 60);
static_assert(offsetof(SessionSearchResult, properties) == 84 && sizeof(SessionSearchResult) == 92);

struct SessionProbeRecord {
  uint8_t flags;  // kProbeHostReached
  uint8_t pad[11];
  be<uint16_t> rtt_a;
  be<uint16_t> rtt;  // the median round trip the game shows
  be<uint32_t> rate_a;
  be<uint32_t> rate_b;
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
void SetSessionModeOne(Guest g);
void SetSessionModeTwo(Guest g);
uint32_t IsSessionModeOne(Guest g);
void SetSessionSlot5Flag(Guest g, uint8_t flag);
void ClearSessionCreateValues64(Guest g);
void SetSessionCreateValue16(Guest g, uint32_t value);
void SetSessionCreateValue18(Guest g, uint32_t value);
void SetSessionCreateValue19(Guest g, uint32_t value);
void SetSessionSearchLimit(Guest g, uint32_t value);
uint32_t IsLastJoinResultCode80155202(Guest g);
// Entries of the online group list minus its marked entries (may be negative).
int32_t SessionListUnmarkedCount(Guest g);

// --- Service-level wrappers ----------------------------------------------------------------------
inline constexpr GuestAddr kSessionServiceIsState6Entry = 0x8242ECA0;
uint32_t SessionServicePump(Guest g);
// The service's state number; -1 without a service.
int32_t SessionServiceGetState(Guest g);
uint32_t SessionServiceIsState6(Guest g);
uint32_t SessionServiceCallSlot5Locked(Guest g);
uint32_t SessionServiceSlot11IsOne(Guest g);
int32_t SessionServiceGetMemberCount(Guest g);
uint32_t SessionServiceSlot20IsOne(Guest g);
uint32_t SessionServiceCallSlot33(Guest g);
void SessionServiceRunSlot6WhenReady(Guest g);
void ReleaseSessionSearch(Guest g);

// --- Member wrappers (member N from slot 14, member X from slot 15) ------------------------------
GuestAddr SessionServiceGetMember(Guest g, int32_t index);
GuestAddr SessionServiceGetMemberByXuid(Guest g, uint64_t xuid);
uint64_t SessionMemberGetXuid(Guest g, int32_t index);
GuestAddr SessionMemberGetName(Guest g, int32_t index);
int32_t SessionMemberGetSlot6(Guest g, int32_t index);
uint32_t SessionServiceMemberReady(Guest g, int32_t index);
uint32_t SessionMemberSlot11IsOne(Guest g, int32_t index);
uint32_t SessionMemberSlot12IsOne(Guest g, int32_t index);
uint32_t SessionMemberSlot14IsOne(Guest g, int32_t index);
uint32_t SessionMemberSlot20IsZero(Guest g, int32_t index);
uint32_t SessionMemberByXuidSlot20IsZero(Guest g, uint64_t xuid);
uint32_t SessionMemberSlot17IsOne(Guest g, GuestAddr a, GuestAddr b);

// --- Member-index finders and counts ---------------------------------------------------------
uint8_t SessionFindMemberIndex(Guest g, GuestAddr member);
uint8_t SessionFindMemberIndexByXuid(Guest g, uint64_t xuid);
uint8_t SessionFindLocalUserMemberIndex(Guest g);
uint64_t SessionServiceGetSlot12MemberXuid(Guest g);
uint8_t SessionServiceGetSlot12MemberIndex(Guest g);
uint32_t CountMembersWithSlot17(Guest g, GuestAddr member);
uint32_t CountMembersWithSlot17ForXuid(Guest g, uint64_t xuid);

// --- Session properties -------------------------------------------------------------------------
inline constexpr uint32_t kPropertyInt08 = 0x10000008, kPropertyInt0A = 0x1000000A;
inline constexpr uint32_t kPropertyInt16 = 0x10000016, kPropertyInt17 = 0x10000017;
inline constexpr uint32_t kPropertyInt18 = 0x10000018, kPropertyInt19 = 0x10000019;
inline constexpr uint32_t kPropertyInt1A = 0x1000001A, kPropertyInt1B = 0x1000001B;
inline constexpr uint32_t kPropertyInt1F = 0x1000001F;

// Copies property `id`'s word +16 to `out`; 1, or 0 with `out` unchanged.
uint32_t SessionServiceGetIntProperty(Guest g, uint32_t id, GuestAddr out);
uint32_t SessionServiceGetIntProperty08(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty0A(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty18(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty19(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty1A(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty1B(Guest g, GuestAddr out);
uint32_t SessionServiceGetIntProperty1F(Guest g, GuestAddr out);
uint32_t SessionServiceGetProperty1FThunk(Guest g, GuestAddr out);
uint32_t GetProperty1FByte0(Guest g, GuestAddr out);
uint32_t GetProperty1FByte1(Guest g, GuestAddr out);
uint32_t IsProperty1FByte3Two(Guest g);

uint32_t SessionServiceSetIntProperty(Guest g, uint32_t id, uint32_t value);
uint32_t SessionServiceSetIntProperty0A(Guest g, uint32_t value);
uint32_t SessionServiceSetIntProperty16(Guest g, uint32_t value);
uint32_t SessionServiceSetIntProperty18(Guest g, uint32_t value);
uint32_t SessionServiceSetIntProperty19(Guest g, uint32_t value);
uint32_t SessionServiceSetIntProperty1A(Guest g, uint32_t value);
uint32_t SessionServiceSetIntProperty1B(Guest g, uint32_t value);
// Writes the 32-bit word at `value` as property 0x1000001F.
uint32_t SessionServiceSetIntProperty1F(Guest g, GuestAddr value);

}  // namespace qf
