// The five fonts of the game: loaded once at start-up from one packed bundle file, each a texture
// and a glyph-data resource (format version 5) of the bundle.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct GlyphRecord;

struct FontRecord {
  be<float> cellHeight;                   // +0 glyph quad height in texels
  be<float> baseline;                     // +4 baseline offset (rotation centre height)
  be<float> thirdMetric;                  // +8
  be<float> lineSpacing;                  // +12
  be<uint32_t> highestCode;               // +16
  be<uint32_t> charMap;                   // +20 u16 glyph index per code 0..highest
  be<uint32_t> glyphCount;                // +24
  be<rex::GuestPtr<GlyphRecord>> glyphs;  // +28
  be<uint32_t> texture;                   // +32
};
static_assert(offsetof(FontRecord, highestCode) == 16);
static_assert(offsetof(FontRecord, texture) == 32);
static_assert(sizeof(FontRecord) == 36);

struct GlyphRecord {
  be<uint16_t> left, top, right, bottom;  // texel rectangle
  be<int16_t> leftOffset;                 // +8
  be<int16_t> width;                      // +10
  be<int16_t> rightValue;                 // +12
  be<uint16_t> channelMask;               // +14
};
static_assert(sizeof(GlyphRecord) == 16);

inline constexpr GuestAddr kFontTable = 0x8297EC90;  // five FontRecord pointers
inline constexpr uint32_t kFontCount = 5;
inline constexpr GuestAddr kFontBundle = 0x8297ECA4;  // Xpr2Bundle
inline constexpr uint32_t kGlyphDataVersion = 5;
inline constexpr uint32_t kFontSetupFailed = 0x80004005;

void LoadFontBundle(Guest g);
// Clears the record, finds both resources in the font bundle and sets the font up from them. The
// texture is taken only from an entry of the texture type (else the font has none, with a log
// line); glyph data may lie on any byte.
GuestAddr FontInit(Guest g, GuestAddr record, GuestAddr texture_name, GuestAddr glyph_name);
// Sets the record up from a texture and glyph data of `glyph_size` bytes. Glyph data that is not
// version 5, or whose character map or glyph table would reach past its size, is refused with a log
// line (0x80004005) and leaves the font without glyphs.
uint32_t FontSetup(Guest g, GuestAddr record, GuestAddr texture, GuestAddr glyph_data,
                   uint32_t glyph_size);

// The font at `index` of the font table, or 0 when the index is out of range or the font is
// missing.
GuestAddr FontTableEntry(Guest g, uint32_t index);
// The glyph record for character `code` (codes above the highest code use glyph 0), or 0 when the
// font has no such glyph (its index is not below the glyph count, or the font has no tables).
GuestAddr FontGlyph(Guest g, GuestAddr font, uint32_t code);

}  // namespace qf
