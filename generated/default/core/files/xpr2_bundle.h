// Packed-resource bundles (XPR2): the loaded image of a bundle file and lookup of its resources by
// name.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Xpr2Bundle {
  be<uint32_t> copy;         // +0  copy of the header block
  be<uint32_t> header_size;  // +4
  be<uint32_t> data;         // +8  data block inside the source image
  be<uint32_t> data_size;    // +12
  be<uint32_t> table;        // +16 resource entries (copy + 4)
  be<uint32_t> count;        // +20
  be<uint32_t> created;      // +24
  be<uint32_t> source;       // +28 the source image
};
static_assert(sizeof(Xpr2Bundle) == 32);

// One resource entry: type, offset of its header in the header block, size, name (an address once
// the bundle is created).
struct Xpr2Entry {
  be<uint32_t> type;
  be<uint32_t> offset;
  be<uint32_t> size;
  be<uint32_t> name;
};
static_assert(sizeof(Xpr2Entry) == 16);

inline constexpr GuestAddr kXpr2BundleFindResourceEntry = 0x82422FD8;

void Xpr2BundleConstruct(Guest g, GuestAddr bundle);
// 0 on success, 0x80004005 on failure.
uint32_t Xpr2BundleCreateFromMemory(Guest g, GuestAddr bundle, GuestAddr source);
// The named resource's header in the copy, or 0. Names compare with ASCII case folded.
GuestAddr Xpr2BundleFindResource(Guest g, GuestAddr bundle, GuestAddr name);
// The entry of the named resource, or 0 (same rule as Xpr2BundleFindResource).
GuestAddr Xpr2BundleFindEntry(Guest g, GuestAddr bundle, GuestAddr name);

}  // namespace qf
