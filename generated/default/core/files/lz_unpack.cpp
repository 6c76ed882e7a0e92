#include "quillfang_pch.h"

#include "core/files/lz_unpack.h"

#include <vector>

#include "core/files/loaded_extent.h"
#include "core/files/lz_stream.h"
#include "core/files/memory_kinds.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint64_t kAddressSpace = uint64_t(1) << 32;

// True when [a, a + n) runs over 0xE0000000, where the host mapping shifts by 4 KiB.
bool CrossesShift(GuestAddr a, uint64_t n) {
  return a < rex::kGuestShiftedBase && a + n > rex::kGuestShiftedBase;
}

void Refuse(GuestAddr stream, GuestAddr dst, const char* why) {
  rex::FileLog().error("LZ stream at 0x{:08X} refused ({}); output at 0x{:08X}", stream, why, dst);
}

}  // namespace

bool LzUnpackInto(Guest g, GuestAddr stream, uint32_t length, GuestAddr dst, uint64_t capacity) {
  if (length == 0) return true;
  if (!stream || stream + uint64_t(length) > kAddressSpace) {
    Refuse(stream, dst, "the stream lies outside guest memory");
    return false;
  }
  if (!dst || dst + capacity > kAddressSpace) {
    Refuse(stream, dst, "the output lies outside guest memory");
    return false;
  }
  const uint8_t* src = g.host(stream);
  std::vector<uint8_t> joined;  // only for a stream that runs over the shifted boundary
  if (CrossesShift(stream, length)) {
    joined.resize(length);
    for (uint32_t i = 0; i < length; ++i) joined[i] = g.u8(stream + i);
    src = joined.data();
  }
  lz::Result r;
  if (CrossesShift(dst, capacity)) {
    r = lz::Decode(src, length, capacity, [&](uint64_t offset, const uint8_t* window, uint32_t n) {
      for (uint32_t i = 0; i < n; ++i) g.set_u8(dst + uint32_t(offset) + i, window[i]);
    });
  } else {
    r = lz::DecodeTo(src, length, g.host(dst), capacity);
  }
  if (r.status != lz::Status::kOk) {
    Refuse(stream, dst, lz::StatusText(r.status));
    return false;
  }
  return true;
}

void LzUnpack(Guest g, GuestAddr stream, GuestAddr dst, uint32_t length) {
  if (length == 0) return;
  if (stream < kPackedBlobStream) {
    Refuse(stream, dst, "no blob header before the stream");
    return;
  }
  // Read as a number, not through the view: the stream handed in may lie on any byte.
  uint32_t unpacked = g.u32(stream - kPackedBlobStream);
  LzUnpackInto(g, stream, length, dst, lz::OutputSize(unpacked));
}

bool PackedBlobFits(Guest g, GuestAddr blob) {
  // The header is read as words, and so is the stream by the workers.
  if (blob % alignof(PackedBlob) != 0) {
    rex::FileLog().error("the packed blob at 0x{:08X} is off a word boundary; refused", blob);
    return false;
  }
  // Only the image's own data lies outside the heap; a blob in the heap that no loaded file holds
  // (an empty file's block, a block freed since) has no bytes to read.
  LoadedExtent e;
  if (!FindReadableExtent(blob, e)) {
    rex::FileLog().error("the packed blob at 0x{:08X} lies in no loaded file; refused", blob);
    return false;
  }
  if (!e.Holds(blob, kPackedBlobStream)) {
    rex::FileLog().error(
        "the packed blob at 0x{:08X} is {} bytes, shorter than its {}-byte header; refused", blob,
        e.After(blob), kPackedBlobStream);
    return false;
  }
  const uint64_t bytes = kPackedBlobStream + uint64_t(g.ref<PackedBlob>(blob).packedSize);
  if (e.Holds(blob, bytes)) return true;
  rex::FileLog().error(
      "the packed blob at 0x{:08X} claims {} bytes, {} more than its loaded file "
      "holds; refused",
      blob, bytes, bytes - e.After(blob));
  return false;
}

GuestAddr UnpackToGpuMemory(Guest g, GuestAddr blob) {
  if (!blob) {
    rex::FileLog().error("no packed blob to unpack");
    return 0;
  }
  if (!PackedBlobFits(g, blob)) return 0;
  const auto& b = g.ref<PackedBlob>(blob);
  uint64_t size = lz::OutputSize(b.unpackedSize);
  GuestAddr block = size < kAddressSpace ? AllocMemoryOfKind(g, uint32_t(size), kMemoryKindGpu) : 0;
  if (!block) {
    rex::FileLog().error("no GPU memory of {} bytes to unpack the blob at 0x{:08X}", size, blob);
    return 0;
  }
  if (!LzUnpackInto(g, blob + kPackedBlobStream, b.packedSize, block, size)) {
    FreeMemoryOfKind(g, block, kMemoryKindGpu);
    return 0;
  }
  return block;
}

}  // namespace qf
