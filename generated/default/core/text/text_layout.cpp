// Text layout: measuring strings and turning one queued string into glyph quads. All arithmetic is
// single precision, each operation rounded as the guest rounds it; positions and sizes are made
// whole pixels by floor after adding the rounding constant R.
#include "quillfang_pch.h"

#include <bit>
#include <cstring>

#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "platform/d3d/d3d_device.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FloorS;
using rex::ppc::FmaddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The constants of the game image the layout reads, fetched once per call.
struct Constants {
  float r, u, n, w, z;
  explicit Constants(Guest g)
      : r(g.f32(addr::kHalf)),
        u(g.f32(addr::kCoordHigh)),
        n(g.f32(addr::kFloat820011E4)),
        w(g.f32(addr::kFixedPitchWide)),
        z(g.f32(addr::kCoordLow)) {}
};

// The font and glyph table of one string, read once.
struct Font {
  GuestAddr record = 0;
  float cellHeight = 0, baseline = 0, lineSpacing = 0;
  uint32_t highest = 0, map = 0, count = 0;
  rex::GuestPtr<GlyphRecord> glyphs;

  Font(Guest g, GuestAddr font) : record(font) {
    if (!font) return;
    const auto& f = g.ref<FontRecord>(font);
    cellHeight = f.cellHeight;
    baseline = f.baseline;
    lineSpacing = f.lineSpacing;
    highest = f.highestCode;
    map = f.charMap;
    count = f.glyphCount;
    glyphs = f.glyphs;
  }
  // The glyph of a code, or 0 when the font has none for it.
  GuestAddr Glyph(Guest g, uint32_t code) const {
    if (!map || !glyphs) return 0;
    uint32_t index = code > highest ? 0 : g.u16(map + 2 * code);
    return index < count ? (glyphs + index).addr() : 0;
  }
};

// The horizontal advance of one character while measuring; 0 for a glyph the font lacks.
float MeasureAdvance(Guest g, const Constants& k, const Font& font, bool fixed, float sx,
                     uint32_t c) {
  GuestAddr glyph = font.Glyph(g, c);
  if (!glyph) return 0.0f;
  if (fixed) return FloorS(AddS(MulS(c < 128 ? k.n : k.w, sx), k.r));
  // Glyph records lie where the font file put them, on any byte: copied, as the draw does.
  GlyphRecord gr;
  std::memcpy(&gr, g.host(glyph), sizeof gr);
  float width = FloorS(AddS(MulS(float(gr.width.get()), sx), k.r));
  float bearing = FloorS(SubS(AddS(MulS(float(gr.leftOffset.get()), sx), k.r), k.u));
  return SubS(width, bearing);
}

TextSize Measure(Guest g, const Constants& k, const Font& font, const TextObject& t, GuestAddr text,
                 bool stop) {
  if (!font.record) return {k.z, k.z};
  float sx = t.scaleX, sy = t.scaleY;
  bool fixed = t.fixedPitch != 0;
  float line_height = FloorS(FmaddS(font.cellHeight, sy, k.r));
  float max_width = k.z, max_height = k.z;
  if (!text) return {max_width, max_height};
  float line_width = k.z, total_height = line_height;
  if (line_height > max_height) max_height = line_height;
  for (GuestAddr p = text;; p += 2) {
    uint32_t c = g.u16(p);
    if (!c) break;
    if (c == 13) continue;
    if (c == 10) {
      if (stop) break;
      line_width = k.z;
      total_height = AddS(total_height, font.lineSpacing);
      if (total_height > max_height) max_height = total_height;
    }
    line_width = AddS(line_width, MeasureAdvance(g, k, font, fixed, sx, c));
    if (line_width > max_width) max_width = line_width;
  }
  return {max_width, max_height};
}

// Each 4-bit field of the glyph's mask fills both halves of one byte, highest field first: the
// fields are spread one to a byte, and times 17 never carries out of a byte.
uint32_t ExpandMask(uint16_t m) {
  uint32_t spread = (uint32_t(m & 0xFF00) << 8) | (m & 0x00FF);
  spread = (spread | (spread << 4)) & 0x0F0F0F0Fu;
  return spread * 17u;
}

// The texel word of a vertex in guest byte order: the column's two guest bytes, then the row's.
uint32_t TexelWord(uint16_t guest_u, uint16_t guest_v) {
  uint8_t bytes[4];
  std::memcpy(bytes, &guest_u, 2);
  std::memcpy(bytes + 2, &guest_v, 2);
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

uint32_t GuestFloatWord(float v) {
  return rex::ByteSwap(std::bit_cast<uint32_t>(v));
}

}  // namespace

TextSize MeasureText(Guest g, GuestAddr object, GuestAddr text, bool stop_at_line_feed) {
  Constants k(g);
  Font font(g, TextObjectGetFont(g, object));
  return Measure(g, k, font, g.ref<TextObject>(object), text, stop_at_line_feed);
}

void TextObjectMeasure(Guest g, GuestAddr object, GuestAddr text, GuestAddr width, GuestAddr height,
                       bool stop_at_line_feed) {
  TextSize s = MeasureText(g, object, text, stop_at_line_feed);
  g.set_f32(width, s.width);
  g.set_f32(height, s.height);
}

void TextObjectEmitGlyphQuads(Guest g, GuestAddr object, float x, float y, GuestAddr colour,
                              GuestAddr text, uint32_t flags) {
  if (!text || !g.u16(text)) return;
  Font font(g, TextObjectGetFont(g, object));
  // Without a font there is nothing to draw with: the string is skipped.
  if (!font.record) return;
  Constants k(g);
  auto& t = g.ref<TextObject>(object);

  SetQuadRenderStates(g, object);
  GuestAddr device = GetD3DDevice(g);
  if (device) d3d::WriteFloatConstant(g, device, 1, colour);

  float pen_x = FloorS(x), pen_y = FloorS(y);
  float baseline_y = SubS(y, font.baseline);
  if (flags & kTextCentreVertically) {
    TextSize s = Measure(g, k, font, t, text, false);
    pen_y = FloorS(SubS(pen_y, MulS(s.height, k.r)));
  }
  float origin_x = t.originX, origin_y = t.originY;
  float line_start_x = AddS(x, origin_x);
  pen_x = AddS(pen_x, origin_x);
  float centre_y = AddS(baseline_y, origin_y);
  pen_y = AddS(pen_y, origin_y);

  uint32_t n = crt::Wcslen(g, text);
  GuestAddr vertices =
      device ? d3d::D3DDevice_BeginVertices(g, device, d3d::kPrimQuadList, 4 * n, 16) : 0;
  // The quads are written through one host pointer, so the block must not straddle the 4 KiB
  // shift of the guest mapping (device space never does; a block that would is not written).
  if (vertices && vertices < rex::kGuestShiftedBase &&
      uint64_t(vertices) + 64ull * n > rex::kGuestShiftedBase) {
    d3d::D3DDevice_EndVertices(g, device);
    vertices = 0;
  }
  if (!vertices) {
    // Nowhere to write the quads: the string is skipped and the state bracket stays balanced.
    REX_LOG_ONCE(rex::TextLog(), warn,
                 "the device has no vertex space (8007000E); strings are skipped");
    SetTextRenderStates(g, object);
    return;
  }

  // The block comes from the device's vertex space in the guest heap, one contiguous host range.
  uint8_t* out = g.host(vertices);
  float sx = t.scaleX, sy = t.scaleY, slant = t.slant;
  bool fixed = t.fixedPitch != 0, rotate = t.rotate != 0;
  float rc = t.rotCos, rs = t.rotSin;
  float ox = t.offsetX, oy = t.offsetY;
  // Unlike the measured line height, the drawn cell height is multiplied and added apart.
  float cell_height = FloorS(MulAddS(font.cellHeight, sy, k.r));
  // What fixed pitch computes from the scale alone, the same for every character of the string.
  const float narrow_advance = MulS(MulS(k.w, sx), k.r), wide_advance = MulS(k.w, sx);
  const float narrow_full_width = FloorS(AddS(MulS(k.n, sx), k.r));
  const float wide_full_width = FloorS(AddS(MulS(k.w, sx), k.r));
  const float full_bearing = FloorS(AddS(k.z, k.r));
  uint32_t written = 0;
  bool line_start = true;

  for (GuestAddr p = text;; p += 2) {
    if (line_start && (flags & (kTextAlignRight | kTextAlignCentre))) {
      float width = Measure(g, k, font, t, p, true).width;
      pen_x = (flags & kTextAlignRight) ? FloorS(SubS(line_start_x, width))
                                        : FloorS(SubS(line_start_x, MulS(width, k.r)));
    }
    line_start = false;
    uint32_t c = g.u16(p);
    if (!c) break;
    if (c == 10) {
      pen_x = line_start_x;
      pen_y = FmaddS(font.lineSpacing, sy, pen_y);
      line_start = true;
      continue;
    }
    if (c == 13) continue;
    GuestAddr glyph = font.Glyph(g, c);
    if (!glyph) continue;  // a glyph the font lacks draws nothing and does not advance
    GlyphRecord gr;
    std::memcpy(&gr, g.host(glyph), sizeof gr);
    float gw = float(gr.width.get());
    float width, bearing, fixed_advance = 0;
    if (!fixed) {
      bearing = FloorS(SubS(AddS(MulS(float(gr.leftOffset.get()), sx), k.r), k.u));
      width = FloorS(AddS(MulS(gw, sx), k.r));
    } else {
      bool narrow = c < 128;
      float cell = narrow ? 12.0f : 24.0f;
      fixed_advance = narrow ? narrow_advance : wide_advance;
      if (gw <= cell - 1) {
        width = FloorS(AddS(MulS(gw, sx), k.r));
        bearing = FloorS(SubS(k.r, MulS(MulS(SubS(cell, gw), k.r), sx)));
      } else {
        width = narrow ? narrow_full_width : wide_full_width;
        bearing = full_bearing;
      }
    }
    pen_x = SubS(pen_x, bearing);
    float x0 = pen_x, x1 = AddS(x0, width), y0 = pen_y, y1 = AddS(y0, cell_height);
    float cx[4] = {AddS(x0, slant), AddS(AddS(x0, slant), width), x1, x0};
    float cy[4] = {y0, y0, y1, y1};
    if (rotate) {
      for (int i = 0; i < 4; ++i) {
        float dx = SubS(cx[i], line_start_x), dy = SubS(cy[i], centre_y);
        float rx = FmaddS(dx, rc, -MulS(dy, rs));
        float ry = FmaddS(dx, rs, MulS(dy, rc));
        cx[i] = AddS(line_start_x, rx);
        cy[i] = AddS(centre_y, ry);
      }
    }
    // The texel corners (left, top), (right, top), (right, bottom), (left, bottom) are copied in
    // guest byte order straight from the record.
    uint16_t left, top, right, bottom;
    std::memcpy(&left, &gr.left, 2);
    std::memcpy(&top, &gr.top, 2);
    std::memcpy(&right, &gr.right, 2);
    std::memcpy(&bottom, &gr.bottom, 2);
    const uint32_t tex[4] = {TexelWord(left, top), TexelWord(right, top), TexelWord(right, bottom),
                             TexelWord(left, bottom)};
    const uint32_t mask = rex::ByteSwap(ExpandMask(gr.channelMask));
    // Stored word by word straight into the block (a copy through a local array would be read
    // back in wider pieces than it was written, which stalls store forwarding).
    uint8_t* quad = out + 64 * written;
    for (int i = 0; i < 4; ++i) {
      const uint32_t vertex[4] = {GuestFloatWord(AddS(cx[i], ox)), GuestFloatWord(AddS(cy[i], oy)),
                                  tex[i], mask};
      for (int w = 0; w < 4; ++w) std::memcpy(quad + 16 * i + 4 * w, &vertex[w], 4);
    }
    ++written;
    pen_x = fixed ? AddS(pen_x, AddS(bearing, fixed_advance)) : AddS(pen_x, width);
  }
  // Line feeds, carriage returns and missing glyphs leave quads of the block unused: they are
  // written as all-zero quads so that exactly n quads reach the device.
  uint32_t zero_raw = rex::ByteSwap(g.u32(addr::kCoordLow));
  for (uint32_t k = 64 * written; k < 64 * n; k += 4) std::memcpy(out + k, &zero_raw, 4);
  d3d::D3DDevice_EndVertices(g, device);

  t.penX = SubS(pen_x, origin_x);
  t.penY = SubS(pen_y, origin_y);
  SetTextRenderStates(g, object);
}

}  // namespace qf
