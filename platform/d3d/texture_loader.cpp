/*
 * Turns a DDS file held in guest memory into a single-level device texture. The header checks, the
 * format choice and the size check all come before the texture is created, so a refused file
 * leaves nothing to release and no output written. Refusals are logged through Refuse, while a
 * failed creation returns its own code.
 */
#include "platform/d3d/texture_loader.h"

#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"
#include "rex/block_data_length.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf::d3d {
namespace {

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS " read little-endian
constexpr uint32_t kDdsHeaderEnd = 128;     // magic + 124-byte header
// At this limit a 32-bit level is 8192 * 8192 * 4 = 2^28 bytes, so TextureLevelSize never has to
// clamp here.
constexpr uint32_t kMaxSide = 8192;

// DDS files are little-endian whatever the platform.
uint32_t Le32(Guest g, GuestAddr a) {
  // Reading byte by byte gives the same value on any host and at any alignment.
  const uint8_t* p = g.host(a);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  // Going through uint8_t stops a negative char from sign-extending over the other bytes; the
  // order matches Le32, so the two compare directly.
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}

int32_t Refuse(const char* why, GuestAddr image) {
  rex::D3DLog().warn("texture file at 0x{:08X} not loaded: {}", image, why);
  return kLoaderBadFile;
}

}  // namespace

int32_t TextureLoader_CreateTextureFromImage(Guest g, GuestAddr device, GuestAddr image,
                                             uint32_t image_size, GuestAddr info,
                                             GuestAddr out_texture) {
  if (!image) return Refuse("no file", image);
  uint64_t limit = image_size;
  // Given no size, the file is bounded by its block's kept length (the file's, not the sectors').
  if (!limit) limit = rex::BlockDataLength(rex::Runtime::current()->heap(), image);
  bool bounded = limit != 0;
  // Tested before the header is read; the last field used below ends at byte 92.
  if (bounded && limit < kDdsHeaderEnd) return Refuse("shorter than its header", image);
  if (Le32(g, image) != kDdsMagic || Le32(g, image + 4) != 124) {
    return Refuse("not a DDS file", image);
  }
  uint32_t height = Le32(g, image + 12), width = Le32(g, image + 16);
  uint32_t levels = Le32(g, image + 28);
  uint32_t pf_flags = Le32(g, image + 80), four_cc = Le32(g, image + 84);
  uint32_t bits = Le32(g, image + 88);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return Refuse("size out of range", image);
  }
  uint32_t format = 0;
  // This flag takes precedence: an unknown code leaves format 0 and is refused, even if the bit
  // count says 32.
  if (pf_flags & 0x4) {  // four-character code
    if (four_cc == FourCC('D', 'X', 'T', '1')) format = kFormatDxt1;
    if (four_cc == FourCC('D', 'X', 'T', '3')) format = kFormatDxt3;
    if (four_cc == FourCC('D', 'X', 'T', '5')) format = kFormatDxt5;
  } else if ((pf_flags & 0x40) && bits == 32) {  // RGB with 32 bits a texel
    format = kFormatLinearArgb8;
  } else if ((pf_flags & 0x20000) && bits == 8) {  // luminance
    format = kFormatL8;
  }
  if (!format) return Refuse("texel format not supported", image);
  uint32_t size = TextureLevelSize(format, width, height);
  // The sum is taken in 64 bits so it cannot wrap. A 256 x 256 DXT1 file needs 128 + 64 * 512 =
  // 32896 bytes; further data, such as smaller levels, is allowed and ignored.
  if (bounded && kDdsHeaderEnd + uint64_t(size) > limit) {
    return Refuse("texels run past the end of the file", image);
  }
  GuestAddr texture = D3DDevice_CreateTexture(g, width, height, 1, 0, format);
  if (!texture) return kLoaderOutOfMemory;
  GuestMemmove(g.base, g.ref<TextureRecord>(texture).base, image + kDdsHeaderEnd, size);
  if (info) {
    auto& i = g.ref<TextureFileInfo>(info);
    i.width = width;
    i.height = height;
    i.depth = 1;
    // Reports the count from the file header, with 0 read as 1, though the texture itself has one
    // level.
    i.levels = levels ? levels : 1;
    i.format = format;
    i.resource_type = uint32_t(ResourceType::kTexture);
    i.file_format = 4;
  }
  if (out_texture) g.set_u32(out_texture, texture);
  return 0;
}

}  // namespace qf::d3d
