#include "quillfang_pch.h"

#include "core/files/file_loading.h"
#include "core/files/loaded_extent.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/xpr2_bundle.h"
#include "core/files/xpr2_format.h"
#include "core/system/platform_services.h"
#include "core/text/font_table.h"
#include "platform/guest_string.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Header of the glyph data: version, four metrics, the highest code; the character map (one u16
// glyph index per code) follows the highest code at +22, then the glyph count and the glyphs.
struct GlyphDataHeader {
  be<uint32_t> version;      // +0
  be<float> cellHeight;      // +4
  be<float> baseline;        // +8
  be<float> thirdMetric;     // +12
  be<float> lineSpacing;     // +16
  be<uint16_t> highestCode;  // +20
};
static_assert(offsetof(GlyphDataHeader, cellHeight) == 4);
static_assert(offsetof(GlyphDataHeader, highestCode) == 20);
constexpr uint32_t kMapOffset = offsetof(GlyphDataHeader, highestCode) + 2;

std::string NameOf(Guest g, GuestAddr name) {
  return name ? ReadGuestString(g.base, name, 256) : std::string("(none)");
}

}  // namespace

uint32_t FontSetup(Guest g, GuestAddr record, GuestAddr texture, GuestAddr glyph_data,
                   uint32_t glyph_size) {
  auto& f = g.ref<FontRecord>(record);
  f.texture = texture;
  // Every glyph data holds its header and at least one code and the count after it.
  if (!glyph_data || glyph_size < sizeof(GlyphDataHeader)) {
    rex::FontLog().warn("glyph data missing or too short ({} bytes); font has no glyphs",
                        glyph_size);
    return kFontSetupFailed;
  }
  // A bundle places its resources on any byte: the header is copied out, not viewed in place.
  const auto header = CopyRecord<GlyphDataHeader>(g, glyph_data);
  uint32_t version = header.version;
  if (version != kGlyphDataVersion) {
    rex::FontLog().warn("glyph data version {} is not {}; font has no glyphs", version,
                        kGlyphDataVersion);
    return kFontSetupFailed;
  }
  uint32_t highest = header.highestCode;
  uint64_t count_at = kMapOffset + 2ull * (highest + 1);
  if (count_at + 4 > glyph_size) {
    rex::FontLog().warn("character map of {} codes does not fit {} bytes of glyph data",
                        highest + 1, glyph_size);
    return kFontSetupFailed;
  }
  uint32_t count = g.u32(glyph_data + uint32_t(count_at));
  uint64_t glyphs_at = count_at + 4;
  if (glyphs_at + 16ull * count > glyph_size) {
    rex::FontLog().warn("{} glyph records do not fit {} bytes of glyph data", count, glyph_size);
    return kFontSetupFailed;
  }
  f.cellHeight = header.cellHeight;
  f.baseline = header.baseline;
  f.thirdMetric = header.thirdMetric;
  f.lineSpacing = header.lineSpacing;
  f.highestCode = highest;
  f.charMap = glyph_data + kMapOffset;
  f.glyphCount = count;
  f.glyphs = rex::GuestPtr<GlyphRecord>(glyph_data + uint32_t(glyphs_at));
  return 0;
}

GuestAddr FontInit(Guest g, GuestAddr record, GuestAddr texture_name, GuestAddr glyph_name) {
  auto& f = g.ref<FontRecord>(record);
  float zero = g.f32(addr::kCoordLow);
  f.cellHeight = zero;
  f.baseline = zero;
  f.thirdMetric = zero;
  f.lineSpacing = zero;
  f.highestCode = 0u;
  f.charMap = 0u;
  f.glyphCount = 0u;
  f.glyphs = rex::GuestPtr<GlyphRecord>();
  f.texture = 0u;
  rex::FontLog().debug("font from \"{}\" and \"{}\"", rex::QuoteForLog(NameOf(g, texture_name)),
                       rex::QuoteForLog(NameOf(g, glyph_name)));

  // Both resources must lie inside the loaded header block of the bundle.
  const auto& bundle = g.ref<Xpr2Bundle>(kFontBundle);
  uint32_t loaded = bundle.headerSize;
  auto inside = [&](GuestAddr entry, bool whole) {
    const auto& e = g.ref<Xpr2Entry>(entry);
    uint64_t end = uint64_t(e.offset) + (whole ? uint64_t(e.size) : 1);
    return end <= loaded;
  };
  GuestAddr texture = 0, glyphs = 0;
  uint32_t glyph_size = 0;
  if (GuestAddr entry = Xpr2Bundle::FindEntry(g, kFontBundle, texture_name)) {
    // Only a texture's header was made a texture record when the bundle was opened.
    if (!xpr2::IsTexture(g.ref<Xpr2Entry>(entry).type)) {
      rex::FontLog().warn(
          "\"{}\" is a resource of type 0x{:08X}, not a texture; the font has no "
          "texture",
          rex::QuoteForLog(NameOf(g, texture_name)), g.ref<Xpr2Entry>(entry).type.get());
    } else if (inside(entry, false)) {
      texture = bundle.copy + g.ref<Xpr2Entry>(entry).offset;
    } else {
      rex::FontLog().warn("texture \"{}\" lies outside the loaded bundle",
                          rex::QuoteForLog(NameOf(g, texture_name)));
    }
  }
  if (GuestAddr entry = Xpr2Bundle::FindEntry(g, kFontBundle, glyph_name)) {
    if (inside(entry, true)) {
      glyphs = bundle.copy + g.ref<Xpr2Entry>(entry).offset;
      glyph_size = g.ref<Xpr2Entry>(entry).size;
    } else {
      rex::FontLog().warn("glyph data \"{}\" lies outside the loaded bundle",
                          rex::QuoteForLog(NameOf(g, glyph_name)));
    }
  }
  FontSetup(g, record, texture, glyphs, glyph_size);
  return record;
}

void LoadFontBundle(Guest g) {
  StopwatchStart(g);
  GuestAddr file_name = g.u32(addr::kFontFileTable);
  GuestAddr buffer = LoadFileSync(g, file_name, 0, kMemoryKindGpu);
  if (!buffer) {
    // Without the font file no text can be drawn; the game goes on and every string is skipped.
    rex::FontLog().warn("font file \"{}\" could not be loaded; no text will be drawn",
                        rex::QuoteForLog(NameOf(g, file_name)));
    return;
  }
  GuestAddr data = UnpackToGpuMemory(g, buffer);
  if (!data) {
    FreeMemoryOfKind(g, buffer, kMemoryKindGpu);
    rex::FontLog().warn("font file could not be unpacked");
    return;
  }
  if (int32_t(Xpr2Bundle::CreateFromMemory(g, kFontBundle, data)) < 0) {
    // A refused image stays ours; an opened one belongs to the bundle.
    FreeMemoryOfKind(g, data, kMemoryKindGpu);
    FreeMemoryOfKind(g, buffer, kMemoryKindGpu);
    rex::FontLog().warn("font file is not a resource bundle");
    return;
  }
  FreeMemoryOfKind(g, buffer, kMemoryKindGpu);
  StopwatchStop(g);
  for (uint32_t i = 0; i < kFontCount; ++i) {
    GuestAddr record = crt::OperatorNew(g, sizeof(FontRecord));
    if (record) {
      FontInit(g, record, g.u32(addr::kFontFileTable + 4 + 8 * i),
               g.u32(addr::kFontFileTable + 8 + 8 * i));
    }
    g.set_u32(kFontTable + 4 * i, record);
  }
}

GuestAddr FontTableEntry(Guest g, uint32_t index) {
  return index < kFontCount ? g.u32(kFontTable + 4 * index) : 0;
}

GuestAddr FontGlyph(Guest g, GuestAddr font, uint32_t code) {
  if (!font) return 0;
  const auto& f = g.ref<FontRecord>(font);
  GuestAddr map = f.charMap;
  rex::GuestPtr<GlyphRecord> glyphs = f.glyphs;
  if (!map || !glyphs) return 0;
  uint32_t index = code > f.highestCode ? 0 : g.u16(map + 2 * code);
  if (index >= f.glyphCount) return 0;
  return (glyphs + index).addr();
}

}  // namespace qf
