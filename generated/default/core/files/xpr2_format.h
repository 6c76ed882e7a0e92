// The XPR2 packed-resource format, and the check an image passes before the bundle routines read
// it. Self-contained (no guest memory, no runtime), so that a fuzz target can run it alone.
//
// An image (big-endian words): +0 magic "XPR2", +4 header size H, +8 data size, +12 the header
// block of H bytes, then the data block. The header block: +0 resource count N, +4 N entries of
// 16 bytes {type, offset of the resource's header in the block, size, offset of its name}, then
// the resource headers and the names (zero-terminated). Textures (type "TX..") keep a 52-byte
// texture header in the block whose texel addresses are relative to the data block.
//
// An image passes when everything the bundle routines read or write lies inside it: the header
// block and the data block inside the loaded bytes, the entry table inside the header block, every
// name starting and ending inside it, every resource header starting inside it and every texture
// header wholly inside it, on a word boundary, after the table (creating the bundle adds the data
// block's address to two words of each texture header in place; a name that shares those bytes may
// change, and name comparisons are bounded, so that stays safe).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qf::xpr2 {

inline constexpr uint32_t kMagic = 0x58505232;  // "XPR2"
inline constexpr uint32_t kImageHeaderBytes = 12;
inline constexpr uint32_t kEntryBytes = 16;
inline constexpr uint32_t kTypeMask = 0xFFFF0000;
inline constexpr uint32_t kTextureType = 0x54580000;  // "TX"
inline constexpr uint32_t kTextureHeaderBytes = 52;

enum class Verdict {
  kOk,
  kTooShort,
  kBadMagic,
  kHeaderOutside,
  kDataOutside,
  kTableOutside,
  kResourceOutside,
  kNameOutside,
  kTextureOutside,
  kTextureOffWord,
};

constexpr const char* VerdictText(Verdict v) {
  switch (v) {
    case Verdict::kOk:
      return "a valid bundle";
    case Verdict::kTooShort:
      return "shorter than the bundle header";
    case Verdict::kBadMagic:
      return "not a resource bundle (wrong magic)";
    case Verdict::kHeaderOutside:
      return "its header block runs past the loaded data";
    case Verdict::kDataOutside:
      return "its data block runs past the loaded data";
    case Verdict::kTableOutside:
      return "its resource table runs past the header block";
    case Verdict::kResourceOutside:
      return "a resource lies outside the header block";
    case Verdict::kNameOutside:
      return "a resource name lies outside the header block or is not terminated in it";
    case Verdict::kTextureOutside:
      return "a texture header overlaps the resource table or runs past the header block";
    case Verdict::kTextureOffWord:
      return "a texture header lies off a word boundary";
  }
  return "refused";
}

inline uint32_t LoadBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Layout {
  uint32_t headerSize = 0;
  uint32_t dataSize = 0;
  uint32_t count = 0;
};

struct Entry {
  uint32_t type, offset, size, name;
};
// Entry `i` of a header block (the caller has checked the table).
inline Entry ReadEntry(const uint8_t* header_block, uint32_t i) {
  const uint8_t* e = header_block + 4 + size_t(kEntryBytes) * i;
  return {LoadBe32(e), LoadBe32(e + 4), LoadBe32(e + 8), LoadBe32(e + 12)};
}

inline bool IsTexture(uint32_t type) {
  return (type & kTypeMask) == kTextureType;
}

// Checks the `size` bytes at `image`; fills `layout` when it passes.
inline Verdict Check(const uint8_t* image, size_t size, Layout* layout = nullptr) {
  if (!image || size < kImageHeaderBytes) return Verdict::kTooShort;
  if (LoadBe32(image) != kMagic) return Verdict::kBadMagic;
  uint64_t h = LoadBe32(image + 4), data = LoadBe32(image + 8);
  if (h < 4 || kImageHeaderBytes + h > size) return Verdict::kHeaderOutside;
  if (kImageHeaderBytes + h + data > size) return Verdict::kDataOutside;
  const uint8_t* block = image + kImageHeaderBytes;
  uint64_t count = LoadBe32(block);
  if (4 + kEntryBytes * count > h) return Verdict::kTableOutside;
  for (uint32_t i = 0; i < count; ++i) {
    Entry e = ReadEntry(block, i);
    if (e.offset >= h) return Verdict::kResourceOutside;
    // Creating the bundle rewrites the texture headers in place: one inside the table would
    // rewrite the entries still to be read.
    if (IsTexture(e.type) &&
        (e.offset < 4 + kEntryBytes * count || uint64_t(e.offset) + kTextureHeaderBytes > h)) {
      return Verdict::kTextureOutside;
    }
    // A texture header is a record of words, read and rewritten as one.
    if (IsTexture(e.type) && e.offset % 4 != 0) return Verdict::kTextureOffWord;
    if (e.name >= h || !std::memchr(block + e.name, 0, size_t(h - e.name))) {
      return Verdict::kNameOutside;
    }
  }
  if (layout) *layout = {uint32_t(h), uint32_t(data), uint32_t(count)};
  return Verdict::kOk;
}

}  // namespace qf::xpr2
