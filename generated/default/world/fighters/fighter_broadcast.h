// Two small families of fighter services. The broadcast hands one request to the fighters of
// slots 1 and 2 at once (through their slot 3), in game mode 0 only. The path builders make a data
// file's name from a resource name: the display mode's prefix, the name, the suffix. Main thread
// only; the string object is the caller's, built here and destroyed by the caller.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The path suffix of the game image (4 characters); the prefixes are the member packs' own.
inline constexpr GuestAddr kResourcePathSuffix = 0x8200E088;
inline constexpr uint32_t kResourcePathSuffixLength = 4;

inline constexpr uint32_t kBroadcastCount260 = 260;

// Slot 3 of the slot 1 and slot 2 fighters with (f1, f2, count) while the game mode is 0.
QF_ROUTINE(0x82441310, void, RequestGlobalEffect, float a, float b, uint32_t count);
// The same with both floats the image's broadcast float.
QF_ROUTINE(0x824413C0, void, RequestGlobalEffectDefault, uint32_t count);
QF_ROUTINE(0x82442268, void, RequestGlobalEffect260);

// Constructs `string` as prefix + name + suffix and answers it; `name` is zero-terminated (0 reads
// as empty). The second argument is not read.
QF_ROUTINE(0x82443648, GuestAddr, BuildResourcePath, GuestAddr string, GuestAddr unused,
           GuestAddr name);
// The same with the name of fighter kind `kind`'s data record.
QF_ROUTINE(0x8247AF60, GuestAddr, BuildResourcePathFromTable, GuestAddr string, uint32_t kind);

// BuildResourcePathFromTable's path composed as a zero-terminated text in the guest buffer `out` of
// `capacity` bytes, without a string object (for lookups made many times a frame); false, with
// nothing written, when it does not fit.
bool ComposeResourcePathFromTable(Guest g, GuestAddr out, uint32_t capacity, uint32_t kind);

}  // namespace qf
