// Picture files for the program's own binding of a graphics object (slot 6 of the graphics object
// classes, the texture-file loader): a DDS texture of 32-bit texels, one row unless asked for more,
// whose width tells the pictures apart, a pack of such pictures, and a reader of the width of the
// texture an object was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/graphics/graphics_object.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/guest.h"

namespace qf::test {

inline std::vector<uint8_t> PictureFile(uint32_t width, uint32_t height = 1) {
  std::vector<uint8_t> f(128 + 4 * size_t(width) * height, 0);
  const auto le = [&f](size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  // Magic, header size, height, width, one level, RGB of 32 bits a texel.
  for (const auto& [at, v] : {std::pair<size_t, uint32_t>{0, 0x20534444},
                              {4, 124},
                              {12, height},
                              {16, width},
                              {28, 1},
                              {80, 0x40},
                              {88, 32}}) {
    le(at, v);
  }
  return f;
}

// The picture file written into guest memory at `at`.
inline void PlacePictureFile(rex::Guest g, rex::GuestAddr at, uint32_t width, uint32_t height = 1) {
  const std::vector<uint8_t> f = PictureFile(width, height);
  for (size_t i = 0; i < f.size(); ++i) g.set_u8(at + uint32_t(i), f[i]);
}

// A pack's bytes: a directory of `blocks` entries of 32 bytes (each entry's first word the
// offset of its block), then the given pictures' files as the blocks they name; the other
// entries name the directory.
inline std::vector<uint8_t> PicturePack(
    uint32_t blocks, std::initializer_list<std::pair<uint32_t, std::vector<uint8_t>>> pictures) {
  std::vector<uint8_t> pack(32 * size_t(blocks), 0);
  for (const auto& [n, picture] : pictures) {
    const uint32_t offset = uint32_t(pack.size());
    for (size_t b = 0; b < 4; ++b) pack[32 * size_t(n) + b] = uint8_t(offset >> (24 - 8 * b));
    pack.insert(pack.end(), picture.begin(), picture.end());
    while (pack.size() % 4) pack.push_back(0);
  }
  return pack;
}

// The width of the texture that the graphics object at `object` holds; 0 when it holds none.
inline int32_t BoundTextureWidth(rex::Guest g, rex::GuestAddr object) {
  const rex::GuestAddr texture = g.ref<GraphicsObject>(object).texture.resource;
  return texture ? int32_t(g.ref<d3d::TextureRecord>(texture).width.get()) : 0;
}

}  // namespace qf::test
