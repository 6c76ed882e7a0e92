// The texture-file loader of the game image: makes a texture from a texture file that is already
// in memory. The stand-in reads DDS files (32-bit colour, 8-bit single channel, DXT1/3/5 blocks);
// it keeps level 0 only and copies its texels into memory the device owns.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::d3d {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// What the loader reports about the file: 28 bytes.
struct TextureFileInfo {
  be<uint32_t> width;
  be<uint32_t> height;
  be<uint32_t> depth;
  be<uint32_t> levels;
  be<uint32_t> format;  // the platform's format word the texture was created with
  be<uint32_t> resource_type;
  be<uint32_t> file_format;  // 4: DDS
};
static_assert(sizeof(TextureFileInfo) == 28);

inline constexpr int32_t kLoaderBadFile = int32_t(0x80004005u);
inline constexpr int32_t kLoaderOutOfMemory = int32_t(0x8007000Eu);

// Reads the file at `image` (`image_size` bytes; 0 when the caller does not know, in which case
// the size of the guest heap block that holds it bounds the reads when there is one). On success
// answers 0, stores the new texture at `out_texture` and fills `info` (either may be 0); on a file
// it cannot read or a texture it cannot create it answers a negative code and writes nothing.
int32_t TextureLoader_CreateTextureFromImage(Guest g, GuestAddr device, GuestAddr image,
                                             uint32_t image_size, GuestAddr info,
                                             GuestAddr out_texture);

}  // namespace qf::d3d
