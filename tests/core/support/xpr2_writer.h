// Xpr2Resource bundles (XPR2 images) written on the host, in the format the bundle loader reads:
// resources in the header block after the table, their names after them, then the data block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/xpr2_format.h"
#include "platform/d3d/d3d_device.h"

namespace qf::test {

struct Xpr2Resource {
  uint32_t type;
  std::string name;
  std::vector<uint8_t> header;  // the resource's header in the header block
};

struct Xpr2Image {
  std::vector<uint8_t> bytes;
  uint32_t headerSize = 0;
  std::vector<uint32_t> offsets, names;  // per resource, from the header block
};

inline void PutBigWord(std::vector<uint8_t>& v, size_t at, uint32_t w) {
  if (v.size() < at + 4) v.resize(at + 4);
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(w >> (24 - 8 * i));
}

inline Xpr2Image BuildXpr2Image(const std::vector<Xpr2Resource>& resources, uint32_t data_size,
                                uint32_t pad = 0) {
  Xpr2Image b;
  std::vector<uint8_t> block;
  PutBigWord(block, 0, uint32_t(resources.size()));
  block.resize(4 + 16 * resources.size());
  for (const Xpr2Resource& r : resources) {
    b.offsets.push_back(uint32_t(block.size()));
    block.insert(block.end(), r.header.begin(), r.header.end());
  }
  for (const Xpr2Resource& r : resources) {
    b.names.push_back(uint32_t(block.size()));
    block.insert(block.end(), r.name.begin(), r.name.end());
    block.push_back(0);
  }
  block.resize(block.size() + pad);
  for (size_t i = 0; i < resources.size(); ++i) {
    PutBigWord(block, 4 + 16 * i, resources[i].type);
    PutBigWord(block, 8 + 16 * i, b.offsets[i]);
    PutBigWord(block, 12 + 16 * i, uint32_t(resources[i].header.size()));
    PutBigWord(block, 16 + 16 * i, b.names[i]);
  }
  b.headerSize = uint32_t(block.size());
  PutBigWord(b.bytes, 0, xpr2::kMagic);
  PutBigWord(b.bytes, 4, b.headerSize);
  PutBigWord(b.bytes, 8, data_size);
  b.bytes.insert(b.bytes.end(), block.begin(), block.end());
  for (uint32_t i = 0; i < data_size; ++i) b.bytes.push_back(uint8_t(0xA0 + i));
  return b;
}

// A 52-byte texture header whose texels start at `base` and mips at `mips` in the data block.
inline std::vector<uint8_t> Xpr2TextureHeader(uint32_t base, uint32_t mips) {
  std::vector<uint8_t> h(sizeof(d3d::TextureRecord), 0);
  PutBigWord(h, 0, 1);
  PutBigWord(h, offsetof(d3d::TextureRecord, mip_base), mips);
  PutBigWord(h, offsetof(d3d::TextureRecord, base), base);
  PutBigWord(h, offsetof(d3d::TextureRecord, width), 64);
  return h;
}
// The same of `format`, `width` by `height`, rows of `pitch` bytes (0: none given).
inline std::vector<uint8_t> Xpr2TextureHeader(uint32_t base, uint32_t mips, uint32_t format,
                                              uint32_t width, uint32_t height, uint32_t pitch = 0) {
  std::vector<uint8_t> h = Xpr2TextureHeader(base, mips);
  PutBigWord(h, offsetof(d3d::TextureRecord, format), format);
  PutBigWord(h, offsetof(d3d::TextureRecord, width), width);
  PutBigWord(h, offsetof(d3d::TextureRecord, height), height);
  PutBigWord(h, offsetof(d3d::TextureRecord, pitch), pitch);
  return h;
}

}  // namespace qf::test
