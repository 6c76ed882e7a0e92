// Loaded files: a LoadRequest pairs a file's data (GPU memory, kind 1) with its name and owns
// both; whoever holds the pointer owns the record. The ResourcePackHandle holds the loaded packs in
// such records and its file set, the ResourceSet: a main file, a second file and a vector of
// further files looked up by name. Data blocks are always released through the deferred GPU-memory
// free list, since the frame being drawn may still read them. Main thread only.
#pragma once

#include <cstdint>

#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 36 bytes from operator new.
struct LoadRequest {
  be<uint32_t> data;  // may be 0
  stl::String name;
  uint8_t releaseOnClear;  // 1 after construction; ResourceSet::Clear releases flagged records
  uint8_t padding33[3];

  // Constructs the record in `memory`: `data`, the name copied from the C string `name`, the flag
  // 1. Answers `memory`. Without memory for a long name the name stays empty (logged).
  QF_STATIC_ROUTINE(0x8249BC78, GuestAddr, Construct, GuestAddr memory, GuestAddr data,
                    GuestAddr name);
};
static_assert(offsetof(LoadRequest, name) == 4);
static_assert(offsetof(LoadRequest, releaseOnClear) == 32);
static_assert(sizeof(LoadRequest) == 36);

// The global record of loaded packs and files (60 bytes).
struct ResourcePackHandle {
  be<uint32_t> mainPack;         // LoadRequest of the unpacked main pack
  be<uint32_t> languagePack;     // LoadRequest, as read
  be<uint32_t> memberPack;       // LoadRequest, display modes other than 1
  be<uint32_t> memberPackMode1;  // LoadRequest, display mode 1
  be<uint32_t> secondFile;       // ResourceSet: LoadRequest or 0
  be<uint32_t> mainFile;         // ResourceSet: LoadRequest or 0
  be<uint32_t> filesFirst;       // ResourceSet: vector of LoadRequest pointers, never null
  be<uint32_t> filesLast;
  be<uint32_t> filesEnd;
  be<uint32_t> mainPackSize;  // unused by the guest; chosen to bound reads of the main pack
  StateLatch loaderState;     // 9 bytes and the alignment byte
  uint8_t padding50[2];
  be<uint32_t> packedMainPack;  // between its read and its unpacking
  uint8_t ready;                // 1 once the main pack is in
  uint8_t padding57[3];
};
static_assert(offsetof(ResourcePackHandle, secondFile) == 16);
static_assert(offsetof(ResourcePackHandle, mainFile) == 20);
static_assert(offsetof(ResourcePackHandle, filesFirst) == 24);
static_assert(offsetof(ResourcePackHandle, filesEnd) == 32);
static_assert(offsetof(ResourcePackHandle, loaderState) == 40);
static_assert(offsetof(ResourcePackHandle, packedMainPack) == 52);
static_assert(offsetof(ResourcePackHandle, ready) == 56);
static_assert(sizeof(ResourcePackHandle) == 60);

// The record's ready byte: 1 once the pack loader has reached its final state, its loads done.
inline uint32_t IsResourcePackLoaded(Guest g, GuestAddr record) {
  return g.ref<ResourcePackHandle>(record).ready;
}

// The character appended to a composed file's name to get its path (image data).
inline constexpr GuestAddr kComposedFileSuffix = 0x82018304;

// A new record {data, name}; 0 when operator new fails, and the data is then handed to the
// deferred free (nothing else would ever free it).
GuestAddr NewLoadRequest(Guest g, GuestAddr data, GuestAddr name);
// Releases the record a slot holds (data to the deferred free, name text freed, record deleted)
// and leaves the slot 0.
QF_ROUTINE(0x8249B2A8, void, ReleaseLoadRequestSlot, GuestAddr slot);

// The file set's operations; the first argument of each is the ResourcePackHandle. Names match
// byte for byte (StringsEqual) and never match 0.
struct ResourceSet {
  // The loader's finished data of that name into the slot, replacing what it held; nothing when
  // the loader has none.
  QF_STATIC_ROUTINE(0x8249C248, void, SetMainFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249C1D8, void, SetSecondFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249C128, void, SetSecondFileData, GuestAddr pack, GuestAddr data,
                    GuestAddr name);
  // Loads the packed file "<name><suffix>" and unpacks it into the slot under `name`; a record
  // with data 0 when it cannot be read. Nothing when the slot already holds that name or the name
  // is 0.
  QF_STATIC_ROUTINE(0x8249C4B0, void, AddComposedFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249C3D0, void, AddComposedSecondFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249AF48, uint32_t, MainFileNameEquals, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249AF18, uint32_t, SecondFileNameEquals, GuestAddr pack, GuestAddr name);

  // Appends the named buffer's unpacked data under its name; nothing while it is absent or still
  // being unpacked.
  QF_STATIC_ROUTINE(0x8249C2B8, void, AddCachedFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249C180, void, AddFileData, GuestAddr pack, GuestAddr data, GuestAddr name);
  // Only the vector is searched; the first match counts.
  QF_STATIC_ROUTINE(0x8249B020, uint32_t, HasFile, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249AF78, GuestAddr, FindFileData, GuestAddr pack, GuestAddr name);
  QF_STATIC_ROUTINE(0x8249AE70, void, SetFileFlag, GuestAddr pack, GuestAddr name, uint8_t flag);

  // The flag into both slots (when set) and every record of the vector.
  QF_STATIC_ROUTINE(0x82499118, void, SetAllFlags, GuestAddr pack, uint8_t flag);
  // Releases the flagged records; the others stay, the vector's in their old order.
  QF_STATIC_ROUTINE(0x8249B968, void, Clear, GuestAddr pack);
};

}  // namespace qf
