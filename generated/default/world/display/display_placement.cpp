#include "world/display/display_placement.h"

#include <cstring>

#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_geometry.h"
#include "world/display/display_object.h"
#include "world/display/frame_animators.h"

#if QF_FMA_CLONES
#include <immintrin.h>
#endif

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

struct Vec2Value {
  float x, y;
};

GuestAddr Cell(GuestAddr table, int32_t index) {
  return table + 32u * uint32_t(index);
}
int32_t Word(Guest g, GuestAddr a) {
  return int32_t(g.u32(a));
}

// The object's scale and a cell's own anchor, as values.
Vec2Value ScaleOf(Guest g, GuestAddr display) {
  const auto& s = g.ref<DisplayObject>(display).scale;
  return {s.x, s.y};
}
Vec2Value AnchorOf(Guest g, GuestAddr cell) {
  const auto& a = g.ref<SpriteCell>(cell).offset;
  return {a.x, a.y};
}

// One rectangle at +160 (or `out`) of `cell` at scale `s` and anchor `a`.
void Rect(Guest g, GuestAddr display, GuestAddr cell, Vec2Value s, Vec2Value a, GuestAddr out = 0) {
  PlaceCellRect(g, display, out ? out : display + kDisplayVertices, cell, s.x, s.y, a.x, a.y);
}
void Quad(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, Vec2Value s, float angle,
          Vec2Value a) {
  PlaceCellQuad(g, display, out, cell, s.x, s.y, angle, a.x, a.y);
}

// The frame of animator `base` and its cell, with the cell's anchor plus the frame's offset; no
// cell (0) when the animation has no frames, and then nothing is placed.
struct FramePick {
  GuestAddr cell;
  float ax, ay;
};
// Inline: the frame-offset placement of every animated sprite runs it each frame.
[[gnu::always_inline]] inline FramePick PickFrame(Guest g, GuestAddr display, uint32_t base,
                                                  GuestAddr animation_table, GuestAddr cell_table) {
  const auto& a = g.ref<DisplayAnimator>(display + base);
  const auto& entry =
      g.ref<AnimationTableEntry>(animation_table + 8u * uint32_t(a.animation.get()));
  if (!HasFrames(entry)) return {0, 0, 0};
  const auto& frame = g.ref<AnimationFrame>(entry.frames + 12u * uint32_t(a.frame.get()));
  GuestAddr cell = Cell(cell_table, frame.cell);
  const auto& c = g.ref<SpriteCell>(cell);
  return {cell, AddS(c.offset.x, frame.offset.x), AddS(frame.offset.y, c.offset.y)};
}

void CopyPositionAndScale(Guest g, GuestAddr display, GuestAddr member) {
  for (uint32_t k = 0; k < 16; k += 4) g.set_u32(member + 132 + k, g.u32(display + 132 + k));
}

// The colour's alpha (+52) from a float word elsewhere, copied as it stands.
void SetAlpha(Guest g, GuestAddr display, GuestAddr from) {
  g.ref<GraphicsObject>(display).colourA[3] = g.ref<be<float>>(from);
}

}  // namespace

namespace {

[[gnu::always_inline]] inline void PlaceFrameOffsetIn(Guest g, GuestAddr display,
                                                      GuestAddr animation_table,
                                                      GuestAddr cell_table) {
  FramePick p = PickFrame(g, display, kAnimatorAt208, animation_table, cell_table);
  if (p.cell == 0) return;
  Rect(g, display, p.cell, ScaleOf(g, display), {p.ax, p.ay});
}

}  // namespace

void PlaceFrameOffsetPlain(Guest g, GuestAddr display, GuestAddr animation_table,
                           GuestAddr cell_table) {
  PlaceFrameOffsetIn(g, display, animation_table, cell_table);
}

#if QF_FMA_CLONES
namespace {

// The record of the frame-offset classes as their placement reads it: one rectangle, then the
// animator.
struct FrameOffsetSprite {
  DisplayObject base;
  SpriteVertex rect[3];      // +160
  DisplayAnimator animator;  // +208
};
static_assert(offsetof(FrameOffsetSprite, rect) == kDisplayVertices);
static_assert(offsetof(FrameOffsetSprite, animator) == kAnimatorAt208);
static_assert(offsetof(DisplayObject, scale) == offsetof(DisplayObject, position) + 8);
static_assert(offsetof(SpriteCell, offset) == offsetof(SpriteCell, size) + 8);

// Four guest words as host words and back: one byte shuffle for each 16 bytes.
[[gnu::always_inline]] inline QF_FMA_TARGET __m128 Swapped(__m128 v) {
  const __m128i kWordBytes = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  return _mm_castsi128_ps(_mm_shuffle_epi8(_mm_castps_si128(v), kWordBytes));
}
[[gnu::always_inline]] inline QF_FMA_TARGET __m128 Load4(const void* p) {
  return _mm_loadu_ps(static_cast<const float*>(p));
}

}  // namespace

// Every animated sprite runs this each frame, so the clone built for the host's fused multiply-add
// instructions also takes its vector instructions: PickFrame and PlaceCellRect lane by lane, each
// lane the same single-precision operation (the far corners one fused multiply-add each, the flips
// a negation), each 16 bytes of the cell and the object loaded and swapped once, the rectangle
// stored as three vertices with the cell's texture words as they stand. Every field is read before
// the first vertex is written: the cell tables lie in the image, the vertices in the object.
QF_FMA_TARGET void PlaceFrameOffsetFma(Guest g, GuestAddr display, GuestAddr animation_table,
                                       GuestAddr cell_table) {
  auto& o = g.ref<FrameOffsetSprite>(display);
  const auto& entry =
      g.ref<AnimationTableEntry>(animation_table + 8u * uint32_t(o.animator.animation.get()));
  if (!HasFrames(entry)) return;  // no frames: nothing placed
  const auto& frame = g.ref<AnimationFrame>(entry.frames + 12u * uint32_t(o.animator.frame.get()));
  const auto& c = g.ref<SpriteCell>(Cell(cell_table, frame.cell));
  __m128 uv = Load4(&c.uvTopLeft);                  // u0 v0 u1 v1, guest order
  __m128 cell = Swapped(Load4(&c.size));            // w h ax ay
  __m128 place = Swapped(Load4(&o.base.position));  // x y sx sy
  __m128 offset = Swapped(_mm_castsi128_ps(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&frame.offset))));  // ox oy 0 0
  __m128 anchor = _mm_add_ps(_mm_movehl_ps(cell, cell), offset);
  // The sign bit in each lane whose flip byte is non-zero.
  uint16_t flip_bytes;
  static_assert(offsetof(DisplayObject, flipY) == offsetof(DisplayObject, flipX) + 1);
  std::memcpy(&flip_bytes, &o.base.flipX, sizeof flip_bytes);
  __m128i flipped =
      _mm_cmpgt_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(flip_bytes)), _mm_setzero_si128());
  __m128 flips = _mm_castsi128_ps(_mm_slli_epi32(flipped, 31));
  __m128 scale = _mm_xor_ps(_mm_movehl_ps(place, place), flips);
  __m128 near_corner = _mm_mul_ps(anchor, scale);              // x0 y0
  __m128 far_corner = _mm_fmadd_ps(cell, scale, near_corner);  // x1 y1
  __m128 corners = _mm_movelh_ps(near_corner, far_corner);     // x0 y0 x1 y1
  // The four sums the three vertices take their positions from: x + x0, y + y0, x + x1, y + y1.
  __m128 sums = Swapped(_mm_add_ps(_mm_movelh_ps(place, place), corners));
  _mm_storeu_ps(reinterpret_cast<float*>(&o.rect[0]), _mm_movelh_ps(sums, uv));
  _mm_storeu_ps(reinterpret_cast<float*>(&o.rect[1]),
                _mm_shuffle_ps(sums, uv, _MM_SHUFFLE(1, 2, 1, 2)));
  _mm_storeu_ps(reinterpret_cast<float*>(&o.rect[2]),
                _mm_shuffle_ps(sums, uv, _MM_SHUFFLE(3, 0, 3, 0)));
}
#endif

void PlaceCell(Guest g, GuestAddr display, CellChoice choice, GuestAddr cells) {
  GuestAddr cell = choice == CellChoice::kFixed ? cells : Cell(cells, Word(g, display + 208));
  Vec2Value scale = ScaleOf(g, display);
  if (choice == CellChoice::kIndexedFadeAt228) SetAlpha(g, display, display + 228);
  if (choice == CellChoice::kIndexedUpsideDown) scale.y = -scale.y;
  Rect(g, display, cell, scale, AnchorOf(g, cell));
}

void DisplayObject20::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829ABAD8;
  CopyPositionAndScale(g, display, display + kMember);
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotUpdateVertices);
  GuestAddr cell = Cell(kCells, Word(g, display + 208));
  Rect(g, display, cell, ScaleOf(g, display), AnchorOf(g, cell));
}

void DisplayObject21::UpdateGeometry(Guest g, GuestAddr display) {
  CopyPositionAndScale(g, display, display + kMember);
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotUpdateVertices);
  PlaceFrameOffset(g, display, 0x82013C58, 0x829ABBD8);
}

void DisplayObject3::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kFrameCell = 0x829ADDB8, kDigitCells = 0x829ADB18, kMarkCell = 0x829ADC58;
  auto& d = g.ref<DisplayObject3>(display);
  d.count = 0;
  GuestAddr out = AddrOf(display, &DisplayObject3::rects);
  auto rect = [&](GuestAddr cell) {
    Rect(g, display, cell, ScaleOf(g, display), AnchorOf(g, cell), out);
    out += 48;
    d.count = d.count + 1u;
  };
  rect(kFrameCell);
  if (d.showDigit) rect(Cell(kDigitCells, d.digit));
  if (d.showMark) rect(kMarkCell);
}

void DisplayObject7::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829ADDF8;
  static_assert(kCellPlacements[4].cells == kCells);  // DisplayObject4 shows cell 0 of it
  GuestAddr cell = Cell(kCells, g.u8(display + 208) ? 22 : 23);
  Rect(g, display, cell, ScaleOf(g, display), AnchorOf(g, cell));
}

void DisplayObject16::UpdateGeometry(Guest g, GuestAddr display) {
  using display_effects::kGlowCell;
  Vec2Value s = ScaleOf(g, display);
  if (Word(g, display + 208) == 1) {
    float f = g.f32(kPulseFactor);
    s = {MulS(s.x, f), MulS(s.y, f)};
  }
  Rect(g, display, kGlowCell, s, AnchorOf(g, kGlowCell));
}

void DisplayObject15::UpdateGeometry(Guest g, GuestAddr display) {
  Vec2Value s = ScaleOf(g, display);
  if (Word(g, display + 208) == 1) {
    float factor = g.f32(kPulseFactorLarge);
    if (s.x < g.f32(addr::kProfilerDisplayScale)) {
      float t = MulS(g.f32(kSoundLevelStep), s.x);
      float rest = MulS(SubS(g.f32(addr::kCoordHigh), t), g.f32(kPulseFactor));
      factor = FmaddS(t, g.f32(kPulseFactorLarge), rest);
    }
    s = {MulS(s.x, factor), MulS(s.y, factor)};
  }
  Rect(g, display, 0x829ABA78, s, AnchorOf(g, 0x829ABA78));
}

void DisplayObject43::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCell = 0x829AD898 + 32;  // cell 1 of its table
  SetAlpha(g, display, display + 220);
  Vec2Value s = ScaleOf(g, display);
  Rect(g, display, kCell, {MulS(s.x, g.f32(display + 212)), MulS(s.y, g.f32(display + 216))},
       AnchorOf(g, kCell));
}

void DisplayObject51::UpdateGeometry(Guest g, GuestAddr display) {
  GuestAddr table = DisplayModeIs1(g) ? 0x829AE718 : 0x829AE198;
  int32_t index = 30;
  if (Word(g, display + 220) == 1) {
    switch (GetLanguageIndex(g)) {
      case 2:
        index = 26;
        break;
      case 3:
        index = 27;
        break;
      case 4:
        index = 28;
        break;
      case 5:
      case 6:
        index = 29;
        break;
      default:
        index = 25;
        break;
    }
  }
  GuestAddr cell = Cell(table, index);
  Rect(g, display, cell, ScaleOf(g, display), AnchorOf(g, cell));
}

// --- Rotated quads -----------------------------------------------------------------------------

void PlaceRotatedFrame(Guest g, GuestAddr display, GuestAddr animation_table,
                       GuestAddr cell_table) {
  FramePick p = PickFrame(g, display, kAnimatorAt224, animation_table, cell_table);
  if (p.cell == 0) return;
  Quad(g, display, display + kDisplayVertices, p.cell, ScaleOf(g, display), g.f32(display + 236),
       {p.ax, p.ay});
}

void PlaceRotatedCell(Guest g, GuestAddr display, GuestAddr cells, bool indexed) {
  GuestAddr cell = indexed ? Cell(cells, Word(g, display + 228)) : cells;
  Quad(g, display, display + kDisplayVertices, cell, ScaleOf(g, display), g.f32(display + 224),
       AnchorOf(g, cell));
}

void PlaceMirroredPair(Guest g, GuestAddr display, GuestAddr cell_mode0, GuestAddr cell_other) {
  auto& o = g.ref<DisplayObject>(display);
  GuestAddr cell = cell_other;
  if (g.u8(display + 329) == 0) {
    SetAlpha(g, display, display + 300);
    cell = cell_mode0;
  } else {
    SetAlpha(g, display, addr::kHalf);
  }
  Vec2Value anchor = AnchorOf(g, cell);
  Vec2Value s = {MulS(o.scale.x, g.f32(display + 292)), MulS(g.f32(display + 296), o.scale.y)};
  o.flipX = 1;
  o.flipY = 1;
  Quad(g, display, display + kDisplayVertices, cell, s, g.f32(display + 304), anchor);
  float shrink = g.f32(kMirrorShrink);
  s = {MulS(s.x, shrink), MulS(s.y, shrink)};
  o.flipX = 0;
  o.flipY = 0;
  Quad(g, display, display + kDisplayVertices + 64, cell, s, g.f32(display + 308), anchor);
}

void DisplayObject11::PlaceRotatedCellTrio(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829AB538;
  static_assert(kRotatedCellPlacements[0].cells == kCells);  // the block of DisplayObject10
  Vec2Value s = ScaleOf(g, display);
  int32_t i = Word(g, display + 356);
  int32_t n = Word(g, kWrapCounterLimit);
  float shrink = g.f32(addr::kFloat8200F544);
  for (uint32_t p = 0; p < 3; ++p) {
    GuestAddr cell = Cell(kCells, i);
    Quad(g, display, display + 288 - 64 * p, cell, s, g.f32(display + 352), AnchorOf(g, cell));
    i = int32_t(uint32_t(i) + 1u);
    if (i >= n) i = 0;
    s = {MulS(s.x, shrink), MulS(s.y, shrink)};
  }
}

void DisplayObject46::PlaceRotatedCellSet(Guest g, GuestAddr display) {
  GuestAddr table = 0x829ADA38;
  if (g.u8(display + 1873) == 0) {
    SetAlpha(g, display, display + 1612);
    table = 0x829AD958;
  } else {
    SetAlpha(g, display, addr::kHalf);
  }
  static_assert(kMirroredPairPlacements[1].cellMode0 == 0x829AD958 &&
                kMirroredPairPlacements[1].cellOther == 0x829ADA38);
  Vec2Value o = ScaleOf(g, display);
  Vec2Value s = {MulS(o.x, g.f32(display + 1604)), MulS(g.f32(display + 1608), o.y)};
  for (uint32_t i = 0; i < 20; ++i) {
    GuestAddr cell = Cell(table, Word(g, display + 1776 + 4 * i));
    GuestAddr quad = display + kDisplayVertices + 64 * i;
    Quad(g, display, quad, cell, s, g.f32(display + 1616 + 4 * i), AnchorOf(g, cell));
    const auto& off = g.ref<Vec2>(display + 1444 + 8 * i);
    auto* v = &g.ref<SpriteVertex>(quad);
    for (int k = 0; k < 4; ++k) {
      v[k].x = AddS(v[k].x, off.x);
      v[k].y = AddS(off.y, v[k].y);
    }
  }
}

}  // namespace qf
