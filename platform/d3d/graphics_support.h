// The graphics support routines of the game image that sit beside the device: texture and
// surface descriptions built in memory the caller owns, texture formats, EDRAM tile arithmetic
// and the matrix helpers. None of them touches the device.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::d3d {

using rex::Guest;
using rex::GuestAddr;

// Texture formats: the low six bits of the platform's format word name the texel layout.
inline constexpr uint32_t kFormatLinearArgb8 = 0x18280086;  // 32-bit colour, linear
inline constexpr uint32_t kFormatArgb8 = 0x18280186;        // 32-bit colour, tiled
inline constexpr uint32_t kFormatDxt1 = 0x18280092;
inline constexpr uint32_t kFormatDxt3 = 0x18280093;
inline constexpr uint32_t kFormatDxt5 = 0x18280094;
inline constexpr uint32_t kFormatL8 = 0x28000102;  // 8-bit single channel, tiled

constexpr uint32_t FormatKind(uint32_t format) {
  return format & 0x3F;
}
// Bytes per pixel of a surface of this format in EDRAM: 8 for the 64-bit kinds 21, 32 and 37,
// else 4.
constexpr uint32_t EdramBytesPerPixel(uint32_t format) {
  uint32_t k = FormatKind(format);
  return (k == 21 || k == 32 || k == 37) ? 8 : 4;
}
// Bytes of level 0 of a width x height texture of this format, rows of `RowPitch` bytes.
// `TextureLevelBytes` counts them in 64 bits and answers `kTextureBytesPast64Bits` for a level of
// 2^64 bytes or more (no level counts exactly that: the word is odd, and a level of an odd count
// has one-byte texels, whose width times height stays below it); `TextureLevelSize` gives
// 0xFFFFFFFF for a level that does not fit in 32 bits, and `TextureSizeFits` says whether both the
// row pitch and the level's bytes do. `TextureRowPitch` is the pitch's low 32 bits: only a size
// that fits has its whole pitch there.
inline constexpr uint64_t kTextureBytesPast64Bits = UINT64_MAX;
uint32_t TextureRowPitch(uint32_t format, uint32_t width);
uint64_t TextureLevelBytes(uint32_t format, uint32_t width, uint32_t height);
// `rows` of `row_bytes` each, or `kTextureBytesPast64Bits` when the product reaches 2^64.
uint64_t SaturatedTexelBytes(uint64_t rows, uint64_t row_bytes);
uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height);
bool TextureSizeFits(uint32_t format, uint32_t width, uint32_t height);

// Number of 5120-byte EDRAM tiles a surface takes: the width is doubled for sample mode 2 and
// the height for any positive sample mode; ceil(width / 80) x 80 x (height rounded up to 16) x
// bytes per pixel / 5120.
uint32_t EdramTileCount(Guest g, uint32_t width, uint32_t height, uint32_t format,
                        int32_t sample_mode);

// Fills a 52-byte texture record as a `levels`-level width x height texture of `format` with rows
// of `pitch` bytes (0: the format's own pitch), reference count 1 and no texel memory yet.
void DescribeTexture(Guest g, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     uint32_t format, uint32_t pitch, GuestAddr texture);
// Points a texture record at its texels.
void SetTextureBaseAddress(Guest g, GuestAddr texture, GuestAddr data);
// Relocates a texture record read from a resource file, whose texel addresses are relative to the
// file's data: adds `base` to its level-0 address and `mip_base` to its mip address.
void InitTextureDescriptor(Guest g, GuestAddr texture, GuestAddr base, GuestAddr mip_base);
// Fills a 48-byte surface record from the size, format, sample mode and the 16-byte parameter
// block (its first word is the EDRAM base; a null block means base 0).
void DescribeSurface(Guest g, uint32_t width, uint32_t height, uint32_t format,
                     uint32_t multisample, GuestAddr params, GuestAddr surface);

// 4 x 4 float matrices, row-major, big-endian, at any (unaligned) address.
void MatrixPerspectiveFovLH(Guest g, GuestAddr out, float fov_y, float aspect, float z_near,
                            float z_far);
// Eye, target and up are three floats each.
void MatrixLookAtLH(Guest g, GuestAddr out, GuestAddr eye, GuestAddr at, GuestAddr up);

}  // namespace qf::d3d
