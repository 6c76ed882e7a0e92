#include "world/display/display_placement.h"

#include "core/initialisers/sprite_cell.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/system/platform_services.h"
#include "generated/default/core/image_constants.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"
#include "world/display/frame_animators.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kAnchorOf = offsetof(SpriteCell, offset);
constexpr uint32_t kScaleOf = offsetof(DisplayObject, scale);

// Image constants read only here.
constexpr GuestAddr kPulseFactor = 0x82011A84;
constexpr GuestAddr kPulseFactorLarge = 0x82012714;
constexpr GuestAddr kMirrorShrink = 0x8200ECB4;

GuestAddr Cell(GuestAddr table, int32_t index) { return table + 32u * uint32_t(index); }
int32_t Word(Guest g, GuestAddr a) { return int32_t(g.u32(a)); }

// Two floats on the guest stack for the callee, freed on return.
class StackVec2 {
 public:
  StackVec2(Guest g, float x, float y) : frame_(g, 8) { Set2Floats(g, frame_.addr(), x, y); }
  GuestAddr addr() const { return frame_.addr(); }

 private:
  rex::GuestStackFrame frame_;
};

// The frame of animator `base` and its cell, with the cell's anchor plus the frame's offset.
struct FramePick {
  GuestAddr cell;
  float ax, ay;
};
FramePick PickFrame(Guest g, GuestAddr display, uint32_t base, GuestAddr animation_table,
                    GuestAddr cell_table) {
  const auto& a = g.ref<DisplayAnimator>(display + base);
  const auto& entry = g.ref<AnimationTableEntry>(animation_table + 8u * uint32_t(a.animation.get()));
  const auto& frame = g.ref<AnimationFrame>(entry.frames + 12u * uint32_t(a.frame.get()));
  GuestAddr cell = Cell(cell_table, frame.cell);
  const auto& c = g.ref<SpriteCell>(cell);
  return {cell, AddS(c.offset.x, frame.offset.x), AddS(frame.offset.y, c.offset.y)};
}

void PlaceFixedCell(Guest g, GuestAddr display, GuestAddr cell, GuestAddr scale) {
  FlipOffset2D(g, display, display + kDisplayVertices, cell, scale, cell + kAnchorOf);
}

void CopyPositionAndScale(Guest g, GuestAddr display, GuestAddr member) {
  for (uint32_t k = 0; k < 16; k += 4) g.set_u32(member + 132 + k, g.u32(display + 132 + k));
}

// The colour's alpha (+52) from a float word elsewhere, copied as it stands.
void SetAlpha(Guest g, GuestAddr display, GuestAddr from) {
  g.ref<GraphicsObject>(display).colour_a[3] = g.ref<be<float>>(from);
}

bool DisplayModeIs1(Guest g) { return Settings::GetDisplayMode(g, GetSettings(g)) == 1; }

}  // namespace

void PlaceFrameOffset(Guest g, GuestAddr display, GuestAddr animation_table, GuestAddr cell_table) {
  FramePick p = PickFrame(g, display, kAnimatorAt208, animation_table, cell_table);
  StackVec2 anchor(g, p.ax, p.ay);
  FlipOffset2D(g, display, display + kDisplayVertices, p.cell, display + kScaleOf, anchor.addr());
}

void PlaceCell(Guest g, GuestAddr display, CellChoice choice, GuestAddr cells) {
  GuestAddr cell = choice == CellChoice::kFixed ? cells : Cell(cells, Word(g, display + 208));
  GuestAddr out = display + kDisplayVertices;
  switch (choice) {
    case CellChoice::kIndexedFadeAt228:
      SetAlpha(g, display, display + 228);
      break;
    case CellChoice::kIndexedUpsideDown: {
      const auto& s = g.ref<DisplayObject>(display).scale;
      StackVec2 scale(g, s.x, -s.y);
      FlipOffset2D(g, display, out, cell, scale.addr(), cell + kAnchorOf);
      return;
    }
    default:
      break;
  }
  FlipOffset2D(g, display, out, cell, display + kScaleOf, cell + kAnchorOf);
}

void DisplayObject20::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829ABAD8;
  CopyPositionAndScale(g, display, display + kMember);
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotUpdateVertices);
  GuestAddr cell = Cell(kCells, Word(g, display + 208));
  FlipOffset2D(g, display, display + kDisplayVertices, cell, display + kScaleOf, cell + kAnchorOf);
}

void DisplayObject21::UpdateGeometry(Guest g, GuestAddr display) {
  CopyPositionAndScale(g, display, display + kMember);
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotUpdateVertices);
  PlaceFrameOffset(g, display, 0x82013C58, 0x829ABBD8);
}

void DisplayObject3::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kFrameCell = 0x829ADDB8, kDigitCells = 0x829ADB18, kMarkCell = 0x829ADC58;
  g.set_u32(display + 312, 0u);
  GuestAddr out = display + kDisplayVertices;
  auto rect = [&](GuestAddr cell) {
    FlipOffset2D(g, display, out, cell, display + kScaleOf, cell + kAnchorOf);
    out += 48;
    g.set_u32(display + 312, g.u32(display + 312) + 1u);
  };
  rect(kFrameCell);
  if (g.u8(display + 308)) rect(Cell(kDigitCells, Word(g, display + 304)));
  if (g.u8(display + 309)) rect(kMarkCell);
}

void DisplayObject7::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829ADDF8;
  static_assert(kCellPlacements[4].cells == kCells);  // DisplayObject4 shows cell 0 of it
  GuestAddr cell = Cell(kCells, g.u8(display + 208) ? 22 : 23);
  FlipOffset2D(g, display, display + kDisplayVertices, cell, display + kScaleOf, cell + kAnchorOf);
}

void DisplayObject16::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCell = 0x829ABA58;
  const auto& s = g.ref<DisplayObject>(display).scale;
  float sx = s.x, sy = s.y;
  if (Word(g, display + 208) == 1) {
    float f = g.f32(kPulseFactor);
    sx = MulS(sx, f);
    sy = MulS(sy, f);
  }
  StackVec2 scale(g, sx, sy);
  FlipOffset2D(g, display, display + kDisplayVertices, kCell, scale.addr(), kCell + kAnchorOf);
}

void DisplayObject15::UpdateGeometry(Guest g, GuestAddr display) {
  const auto& s = g.ref<DisplayObject>(display).scale;
  float sx = s.x, sy = s.y;
  if (Word(g, display + 208) == 1) {
    float factor = g.f32(kPulseFactorLarge);
    if (sx < g.f32(addr::kProfilerDisplayScale)) {
      float t = MulS(g.f32(kSoundLevelStep), sx);
      float rest = MulS(SubS(g.f32(addr::kCoordHigh), t), g.f32(kPulseFactor));
      factor = FmaddS(t, g.f32(kPulseFactorLarge), rest);
    }
    sx = MulS(sx, factor);
    sy = MulS(sy, factor);
  }
  StackVec2 scale(g, sx, sy);
  PlaceFixedCell(g, display, 0x829ABA78, scale.addr());
}

void DisplayObject43::UpdateGeometry(Guest g, GuestAddr display) {
  constexpr GuestAddr kCell = 0x829AD898 + 32;  // cell 1 of its table
  SetAlpha(g, display, display + 220);
  const auto& c = g.ref<SpriteCell>(kCell);
  StackVec2 anchor(g, c.offset.x, c.offset.y);
  const auto& s = g.ref<DisplayObject>(display).scale;
  StackVec2 scale(g, MulS(s.x, g.f32(display + 212)), MulS(s.y, g.f32(display + 216)));
  FlipOffset2D(g, display, display + kDisplayVertices, kCell, scale.addr(), anchor.addr());
}

void DisplayObject51::UpdateGeometry(Guest g, GuestAddr display) {
  GuestAddr table = DisplayModeIs1(g) ? 0x829AE718 : 0x829AE198;
  int32_t index = 30;
  if (Word(g, display + 220) == 1) {
    switch (GetLanguageIndex(g)) {
      case 2: index = 26; break;
      case 3: index = 27; break;
      case 4: index = 28; break;
      case 5:
      case 6: index = 29; break;
      default: index = 25; break;
    }
  }
  GuestAddr cell = Cell(table, index);
  FlipOffset2D(g, display, display + kDisplayVertices, cell, display + kScaleOf, cell + kAnchorOf);
}

// --- Rotated quads -----------------------------------------------------------------------------

void PlaceRotatedFrame(Guest g, GuestAddr display, GuestAddr animation_table,
                       GuestAddr cell_table) {
  FramePick p = PickFrame(g, display, kAnimatorAt224, animation_table, cell_table);
  StackVec2 anchor(g, p.ax, p.ay);
  FlipOffsetRotated2D(g, display, display + kDisplayVertices, p.cell, display + kScaleOf,
                      g.f32(display + 236), anchor.addr());
}

void PlaceRotatedCell(Guest g, GuestAddr display, GuestAddr cells, bool indexed) {
  GuestAddr cell = indexed ? Cell(cells, Word(g, display + 228)) : cells;
  FlipOffsetRotated2D(g, display, display + kDisplayVertices, cell, display + kScaleOf,
                      g.f32(display + 224), cell + kAnchorOf);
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
  const auto& c = g.ref<SpriteCell>(cell);
  StackVec2 anchor(g, c.offset.x, c.offset.y);
  StackVec2 scale(g, MulS(o.scale.x, g.f32(display + 292)),
                  MulS(g.f32(display + 296), o.scale.y));
  o.flip_x = 1;
  o.flip_y = 1;
  FlipOffsetRotated2D(g, display, display + kDisplayVertices, cell, scale.addr(),
                      g.f32(display + 304), anchor.addr());
  auto& s = g.ref<Vec2>(scale.addr());
  float shrink = g.f32(kMirrorShrink);
  s.x = MulS(s.x, shrink);
  s.y = MulS(s.y, shrink);
  o.flip_x = 0;
  o.flip_y = 0;
  FlipOffsetRotated2D(g, display, display + kDisplayVertices + 64, cell, scale.addr(),
                      g.f32(display + 308), anchor.addr());
}

void DisplayObject11::PlaceRotatedCellTrio(Guest g, GuestAddr display) {
  constexpr GuestAddr kCells = 0x829AB538;
  static_assert(kRotatedCellPlacements[0].cells == kCells);  // the block of DisplayObject10
  const auto& s = g.ref<DisplayObject>(display).scale;
  StackVec2 scale(g, s.x, s.y);
  auto& sv = g.ref<Vec2>(scale.addr());
  int32_t i = Word(g, display + 356);
  int32_t n = Word(g, kWrapCounterLimit);
  float shrink = g.f32(addr::kFloat8200F544);
  for (uint32_t p = 0; p < 3; ++p) {
    GuestAddr cell = Cell(kCells, i);
    FlipOffsetRotated2D(g, display, display + 288 - 64 * p, cell, scale.addr(), g.f32(display + 352),
                        cell + kAnchorOf);
    i = int32_t(uint32_t(i) + 1u);
    if (i >= n) i = 0;
    sv.x = MulS(sv.x, shrink);
    sv.y = MulS(sv.y, shrink);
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
  static_assert(kMirroredPairPlacements[1].cell_mode0 == 0x829AD958 &&
                kMirroredPairPlacements[1].cell_other == 0x829ADA38);
  const auto& s = g.ref<DisplayObject>(display).scale;
  StackVec2 scale(g, MulS(s.x, g.f32(display + 1604)), MulS(g.f32(display + 1608), s.y));
  for (uint32_t i = 0; i < 20; ++i) {
    GuestAddr cell = Cell(table, Word(g, display + 1776 + 4 * i));
    const auto& c = g.ref<SpriteCell>(cell);
    StackVec2 anchor(g, c.offset.x, c.offset.y);
    GuestAddr quad = display + kDisplayVertices + 64 * i;
    FlipOffsetRotated2D(g, display, quad, cell, scale.addr(), g.f32(display + 1616 + 4 * i),
                        anchor.addr());
    const auto& off = g.ref<Vec2>(display + 1444 + 8 * i);
    auto* v = &g.ref<SpriteVertex>(quad);
    for (int k = 0; k < 4; ++k) {
      v[k].x = AddS(v[k].x, off.x);
      v[k].y = AddS(off.y, v[k].y);
    }
  }
}

}  // namespace qf
