/*
 * Builds the property and context arrays that the session service needs to host or search, and
 * reads names back out of search results. HostSession and StartSessionSearch lay their arrays out
 * in a guest stack frame, since the service reads them through guest addresses, and make the call
 * under SessionLock. WriteDefaultFilters supplies the same four filters to StartSessionSearch and
 * FillDefaultSearchProperties. The packed name goes out as four 64-bit properties in HostSession
 * and is put together again in GetSearchResultPackedName.
 */
#include "quillfang_pch.h"

#include "core/random/primary_random.h"
#include "core/random/random_generator.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/xam/xuser.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/shared_word.h"

namespace qf {
namespace {

namespace xs = xsession;

// A result lists at most this many properties; more is taken as corrupt.
constexpr uint32_t kMaxResultProperties = 10000;
// Four words of four 16-bit characters each, so a packed name holds at most 16 characters.
constexpr uint32_t kPackedNameWords = 4;
constexpr uint32_t kSessionMode1 = 1;

// Sets only the id, type and value. The other bytes of the property keep what they held, so
// callers clear the array first.
void SetInt32(Guest g, GuestAddr p, uint32_t id, uint32_t value) {
  auto& prop = g.ref<SessionProperty>(p);
  prop.id = id;
  prop.type = kPropertyTypeInt32;
  prop.value = value;
}

void SetInt64(Guest g, GuestAddr p, uint32_t id, uint64_t value) {
  auto& prop = g.ref<SessionProperty>(p);
  prop.id = id;
  prop.type = kPropertyTypeInt64;
  rex::StoreU64(g.base, AddrOf(p, &SessionProperty::value), value);
}

// The session user's id into the 8 bytes at `buffer`; 0 when the system has none.
uint64_t SessionUserXuid(Guest g, GuestAddr buffer) {
  // The result of the call below is not checked; clearing the buffer first is what makes a failure
  // read as 0.
  rex::StoreU64(g.base, buffer, 0);
  xam::XUserGetXUID(g, g.u32(kSessionUserIndex), buffer);
  return rex::LoadU64(g.base, buffer);
}

// The four default search filters into `out` (four consecutive properties).
void WriteDefaultFilters(Guest g, GuestAddr out, GuestAddr xuid_buffer) {
  constexpr uint32_t kStride = sizeof(SessionProperty);
  std::memset(g.host(out), 0, kDefaultSearchProperties * kStride);
  SetInt64(g, out, kPropertyHostXuid, SessionUserXuid(g, xuid_buffer));
  SetInt32(g, out + kStride, kPropertyInt08, 7);
  SetInt32(g, out + 2 * kStride, kPropertyAllowsJoin, 0);
  // The filter holds 4 minus the local NAT type, so type 1 asks for 3, type 2 for 2 and type 3 for
  // 1. HostSession publishes the type itself.
  SetInt32(g, out + 3 * kStride, kPropertyNatType, 4 - GetNatType(g));
}

// The properties of search result `r`, bounded; 0 entries when it lists none.
uint32_t ResultPropertyCount(Guest g, GuestAddr r) {
  const auto& result = g.ref<SessionSearchResult>(r);
  // A zero count also protects the callers, which form entry addresses from the properties pointer
  // only inside their loops.
  if (!result.properties) return 0;
  uint32_t n = result.propertyCount;
  if (n > kMaxResultProperties) {
    REX_LOG_ONCE(rex::SessionLog(), warn, "a search result lists {} properties; read as none", n);
    return 0;
  }
  return n;
}

}  // namespace

uint32_t HostSession(Guest g, GuestAddr contexts, uint32_t context_count, uint32_t a, uint32_t b) {
  // This test comes before any state is changed. A later failure leaves the search byte, the
  // random seed and the slot counts already updated.
  if (g.u8(kSessionLayerStarted) == 0) return 0;
  constexpr uint32_t kStride = sizeof(SessionProperty);
  // Sixteen properties, followed by 8 bytes used as the buffer for the user's XUID.
  rex::GuestStackFrame frame(g, kHostedProperties * kStride + 8);
  const GuestAddr props = frame.addr();
  const GuestAddr xuid = props + kHostedProperties * kStride;
  std::memset(g.host(props), 0, kHostedProperties * kStride);
  g.set_u8(kSessionSearchByte, 0);
  auto at = [&](uint32_t i) { return props + i * kStride; };

  SetInt64(g, at(0), kPropertyHostXuid, SessionUserXuid(g, xuid));
  SetInt32(g, at(1), kPropertyInt08, 7);
  // One seed is both published with the session and given to the primary generator, so the two
  // must stay the same value.
  uint32_t seed = GetTimeSeed(g);
  SetInt32(g, at(2), kPropertyInt0A, seed);
  SetPrimaryRandomSeed(g, seed);
  // Joining is published as allowed only when slot count b is 0.
  SetInt32(g, at(3), kPropertyAllowsJoin, b == 0 ? 1 : 0);
  for (uint32_t k = 0; k < kPackedNameWords; ++k) {
    // Words 0 to 3 go to entries 4 to 7 under consecutive ids, which GetSearchResultPackedName
    // uses to restore their order.
    SetInt64(g, at(4 + k), kPropertyPackedName0 + k,
             rex::LoadU64(g.base, kSessionCreateValues64 + 8 * k));
  }
  SetInt32(g, at(8), kPropertyInt16, g.u32(kSessionCreateValue16));
  SetInt32(g, at(9), kPropertyInt17, GetRegionAndLanguageThunk(g));
  SetInt32(g, at(10), kPropertyInt18, g.u32(kSessionCreateValue18));
  SetInt32(g, at(11), kPropertyInt19, g.u32(kSessionCreateValue19));
  // Create values 18 and 19 are each published twice, under ids 18 and 19 and again under 1A and
  // 1B.
  SetInt32(g, at(12), kPropertyInt1A, g.u32(kSessionCreateValue18));
  SetInt32(g, at(13), kPropertyInt1B, g.u32(kSessionCreateValue19));
  SetInt32(g, at(14), kPropertyNatType, GetNatType(g));
  // Four bytes in memory order: 0xFF, m, m, 0.
  uint8_t m = rex::LoadSharedU32(g.base, kSessionModeWord) == kSessionMode1 ? 0 : 1;
  // Session mode 1 gives 0xFF000000, and any other mode gives 0xFF010100.
  SetInt32(g, at(15), kPropertyInt1F, 0xFF000000u | uint32_t(m) << 16 | uint32_t(m) << 8);

  g.set_u32(kHostSlotCountA, a);
  g.set_u32(kHostSlotCountB, b);
  int32_t r;
  {
    // The lock covers only the service call and is released at the end of this block, before the
    // result is looked at.
    SessionLock lock(g);
    r = rex::CallVirtual<int32_t>(g, g.u32(kSessionService), xs::kServiceHost,
                                  g.u32(kSessionUserIndex), g.u32(kSessionCreateFlags),
                                  g.u32(kHostSlotCountB), g.u32(kHostSlotCountA), kHostedProperties,
                                  props, context_count, contexts);
  }
  // A negative result is a failure, and the two event bytes then keep their values.
  if (r < 0) return 0;
  g.set_u8(kSessionEventByteA, 0);
  g.set_u8(kSessionEventByteB, 0);
  return 1;
}

uint32_t StartSessionSearch(Guest g, uint32_t query, GuestAddr contexts, uint32_t context_count,
                            GuestAddr properties, uint32_t property_count) {
  if (g.u32(kSessionService) == 0) return 0;
  // The earlier search is released before the new one is requested, so it is gone even when the
  // new one fails to start.
  ReleaseSessionSearch(g);
  g.set_u8(kSessionSearchByte, 0);
  constexpr uint32_t kStride = sizeof(SessionProperty);
  // Room for four default properties, two contexts of 8 bytes and the XUID buffer. The frame must
  // last until the service call, because the default arrays live in it.
  rex::GuestStackFrame frame(g, kDefaultSearchProperties * kStride + 2 * 8 + 8);
  const GuestAddr default_props = frame.addr();
  const GuestAddr default_contexts = default_props + kDefaultSearchProperties * kStride;
  const GuestAddr xuid = default_contexts + 16;
  // Contexts and properties fall back to the defaults independently, so a caller may supply just
  // one of them.
  if (!contexts) {
    g.ref<SessionContextEntry>(default_contexts) = {kContextSearch800A,
                                                    g.u32(kSearchContextValue800A)};
    g.ref<SessionContextEntry>(default_contexts + 8) = {kContextSearch800B,
                                                        g.u32(kSearchContextValue800B)};
    contexts = default_contexts;
    context_count = 2;
  }
  if (!properties) {
    WriteDefaultFilters(g, default_props, xuid);
    properties = default_props;
    property_count = kDefaultSearchProperties;
  }
  int32_t r;
  {
    SessionLock lock(g);
    r = rex::CallVirtual<int32_t>(g, g.u32(kSessionService), xs::kServiceSearch,
                                  g.u32(kSessionUserIndex), g.u32(kSessionCreateFlags), query,
                                  g.u32(kSessionSearchLimit), property_count, properties,
                                  context_count, contexts, kSessionSearch);
  }
  return r < 0 ? 0 : 1;
}

void FillDefaultSearchProperties(Guest g, GuestAddr array) {
  auto& v = g.ref<stl::Vector>(array);
  // Moving the end back to the start empties the vector but keeps its storage for the entries
  // appended below.
  v.last = uint32_t(v.first);
  constexpr uint32_t kStride = sizeof(SessionProperty);
  rex::GuestStackFrame frame(g, kDefaultSearchProperties * kStride + 8);
  WriteDefaultFilters(g, frame.addr(), frame.addr() + kDefaultSearchProperties * kStride);
  for (uint32_t i = 0; i < kDefaultSearchProperties; ++i) {
    stl::VectorAppend(g, array, frame.addr() + i * kStride, kStride);
  }
}

uint32_t GetSearchResultPackedName(Guest g, uint32_t index, GuestAddr out) {
  // Emptied before the lookup, so a missing result also leaves an empty string.
  stl::WString::Assign(g, out, 0, 0);
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  uint64_t words[kPackedNameWords] = {};
  GuestAddr props = g.ref<SessionSearchResult>(r).properties;
  for (uint32_t i = 0, n = ResultPropertyCount(g, r); i < n; ++i) {
    GuestAddr p = props + i * sizeof(SessionProperty);
    // The unsigned subtraction lets one comparison check both ends: an id just below the base
    // wraps to 0xFFFFFFFF and is rejected like one past the fourth word. The entries may come in
    // any order, and the last of a repeated id wins.
    uint32_t k = g.u32(p) - kPropertyPackedName0;
    if (k < kPackedNameWords) words[k] = rex::LoadU64(g.base, AddrOf(p, &SessionProperty::value));
  }
  for (uint64_t w : words) {
    // The first zero word ends the name, and words after it are ignored.
    if (w == 0) break;
    for (uint32_t j = 0; j < 4; ++j) {
      // The lowest 16 bits come first: 0x0064006300620061 appends a, b, c, d.
      stl::WString::AppendRepeated(g, out, 1, char16_t(w >> (16 * j)));
    }
  }
  return stl::WString::Length(g, out) != 0 ? 1 : 0;
}

uint32_t GetSearchResultHostName(Guest g, GuestAddr out, uint32_t index) {
  GuestAddr r = SessionSearchGetResult(g, index);
  if (!r) return 0;
  GuestAddr props = g.ref<SessionSearchResult>(r).properties;
  for (uint32_t i = 0, n = ResultPropertyCount(g, r); i < n; ++i) {
    const auto& p = g.ref<SessionProperty>(props + i * sizeof(SessionProperty));
    // The first property with either id decides the result; later ones are not read.
    if (p.id != kPropertyHostNameA && p.id != kPropertyHostNameB) continue;
    // The text is the service's: read no further than the byte length it gives.
    GuestAddr text = p.text;
    // The length is in bytes, so 9 bytes allow 4 whole characters. A zero character ends the text
    // sooner, and a null text gives an empty name that still counts as found.
    uint32_t limit = p.value / 2, n_chars = 0;
    while (text && n_chars < limit && g.u16(text + 2 * n_chars) != 0) ++n_chars;
    stl::WString::Assign(g, out, text, n_chars);
    return 1;
  }
  return 0;
}

}  // namespace qf
