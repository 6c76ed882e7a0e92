// Hosting a session and searching for one: the properties and contexts the game publishes for a
// session it hosts, the default search filters built from the same values, and the two readers
// that decode names from a search result. Main thread; each call into the library holds the
// session mutex.
#pragma once

#include <cstdint>

#include "core/session/session_layer.h"  // kSessionLayerStarted
#include "core/session/session_service.h"
#include "rex/ppc/routine.h"

namespace qf {

// The slot counts of the last hosting call.
inline constexpr GuestAddr kHostSlotCountA = 0x829A18E8;  // u32
inline constexpr GuestAddr kHostSlotCountB = 0x829A18EC;  // u32
// Cleared by hosting and by every search.
inline constexpr GuestAddr kSessionSearchByte = 0x829A07DF;  // u8
// The values of the two default search contexts.
inline constexpr GuestAddr kSearchContextValue800B = 0x829A18F0;  // u32
inline constexpr GuestAddr kSearchContextValue800A = 0x829A18F4;  // u32

inline constexpr uint32_t kHostedProperties = 16;
inline constexpr uint32_t kDefaultSearchProperties = 4;
inline constexpr uint32_t kPropertyPackedName0 = 0x20000010;
inline constexpr uint32_t kPropertyNatType = 0x1000001C;
inline constexpr uint32_t kPropertyAllowsJoin = 0x10000009;
inline constexpr uint32_t kContextSearch800A = 0x800A, kContextSearch800B = 0x800B;

// Publishes the hosted session's sixteen properties with `contexts` (`context_count` pairs) and
// asks the library to create it with slot counts `a` and `b`; 1 when it did.
QF_ROUTINE(0x8242FD38, uint32_t, HostSession, GuestAddr contexts, uint32_t context_count,
           uint32_t a, uint32_t b);
// Starts search `query` with the caller's contexts and properties, or the defaults for a null
// array (whose count is then ignored); 1 when the library started it.
QF_ROUTINE(0x8242FB20, uint32_t, StartSessionSearch, uint32_t query, GuestAddr contexts,
           uint32_t context_count, GuestAddr properties, uint32_t property_count);
// Empties the property vector `array` and appends the four default search filters.
QF_ROUTINE(0x82434C08, void, FillDefaultSearchProperties, GuestAddr array);
// The packed name of search result `index` into the wide string `out` (empty when none); 1 when
// the name is not empty.
QF_ROUTINE(0x82433D40, uint32_t, GetSearchResultPackedName, uint32_t index, GuestAddr out);
// The host name text of search result `index` into `out`; 1 when found, else 0 (`out` untouched).
QF_ROUTINE(0x824341D8, uint32_t, GetSearchResultHostName, GuestAddr out, uint32_t index);

}  // namespace qf
