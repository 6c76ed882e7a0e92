// Packed-resource bundles (XPR2): a bundle object over the loaded image of a bundle file, with its
// resources found by name. Creating a bundle copies the image's header block, turns each entry's
// name offset into the address of the name in the copy and relocates each texture header to the
// image's data block; the image itself stays where it was loaded and is owned by the bundle from
// then on. The image is loaded data: one that does not fit its loaded block (see xpr2_format.h) is
// refused and stays the caller's.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Also called FontBundle and PackedResource.
struct Xpr2Bundle {
  be<uint32_t> copy;        // +0  copy of the header block (operator new[]), 0 = none
  be<uint32_t> headerSize;  // +4
  be<uint32_t> data;        // +8  data block inside the source image
  be<uint32_t> dataSize;    // +12
  be<uint32_t> table;       // +16 resource entries (copy + 4)
  be<uint32_t> count;       // +20
  be<uint32_t> created;     // +24 1 once created
  be<uint32_t> source;      // +28 the source image (GPU memory), 0 = none

  // Words +0 to +24 to 0.
  QF_STATIC_ROUTINE(0x82422FB0, void, Construct, GuestAddr bundle);
  // 0 on success; 0x80004005 for no image, an image that is not a bundle or does not fit its
  // loaded block, or no memory for the copy. A refused image is left to the caller.
  QF_STATIC_ROUTINE(0x82423128, uint32_t, CreateFromMemory, GuestAddr bundle, GuestAddr source);
  // The named resource's header in the copy, or 0. Names compare with ASCII case folded; the
  // first match in table order wins.
  QF_STATIC_ROUTINE(0x82422FD8, GuestAddr, FindResource, GuestAddr bundle, GuestAddr name);
  // The entry of the named resource, or 0 (same rule as FindResource).
  static GuestAddr FindEntry(Guest g, GuestAddr bundle, GuestAddr name);
  // Frees the copy and the image (or, for a bundle without a source, the data block through the
  // system allocator) and clears all eight words.
  QF_STATIC_ROUTINE(0x82423070, void, Destroy, GuestAddr bundle);
  // `Xpr2Bundle::~Xpr2Bundle`: the same as Destroy.
  QF_STATIC_ROUTINE(0x82423120, void, Destruct, GuestAddr bundle);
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

inline constexpr uint32_t kXpr2Failed = 0x80004005;
// The attribute word the data block of a bundle without a source is freed with.
inline constexpr uint32_t kXpr2DataAttributes = 0x807F0000;

}  // namespace qf
