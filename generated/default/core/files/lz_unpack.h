// The game's LZ unpacker over guest memory: packed files in memory are a packed blob, a small
// header followed by the LZ stream (core/files/lz_stream.h). Reentrant: the window is local to each
// call, so the main thread and the unpack workers run it at once on different buffers.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct PackedBlob {
  be<uint32_t> unpackedSize;  // what the stream decodes to
  be<uint32_t> packedSize;    // bytes of stream from +8
};
static_assert(sizeof(PackedBlob) == 8);
inline constexpr uint32_t kPackedBlobStream = 8;

// Decodes `length` bytes of stream at `stream` into `dst`, which holds `capacity` bytes. A stream
// that would read past its end, copy from before its block or write past `capacity` is refused:
// false, with one log line; the blocks before the fault are written.
bool LzUnpackInto(Guest g, GuestAddr stream, uint32_t length, GuestAddr dst, uint64_t capacity);

// The game's entry: the stream of a packed blob (every caller hands blob + 8, so the blob's header
// stands just before it) into a destination of the blob's unpacked size rounded up to 4 bytes.
QF_ROUTINE(0x8242A9F0, void, LzUnpack, GuestAddr stream, GuestAddr dst, uint32_t length);

// Whether the blob lies on a word boundary (its header is read as words; a directory of a file may
// point anywhere) and its header and whole stream lie inside the loaded file that holds it (see
// loaded_extent.h): a packed size read from a file may claim more than the file holds, and the
// stream would then be read from whatever follows it. The header is checked against the file
// before it is read. A blob outside the heap (the image's own data) is taken as it is when it lies
// on a word; one in the heap that no loaded file holds (an empty file's block) is refused. Logs
// why when not. Main thread only.
bool PackedBlobFits(Guest g, GuestAddr blob);

// A new block of GPU memory (kind 1) of the blob's unpacked size rounded up to 4, with the blob
// unpacked into it; the caller owns it and frees it with FreeMemoryOfKind kind 1. The blob is
// neither changed nor freed. 0 when the memory cannot be had, the blob is off a word or does not
// fit its loaded file (PackedBlobFits) or the stream is refused (the block is freed again then).
// Main thread.
QF_ROUTINE(0x8242AB88, GuestAddr, UnpackToGpuMemory, GuestAddr blob);

}  // namespace qf
