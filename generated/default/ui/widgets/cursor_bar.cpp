/*
 * Sets up, animates and draws the selection cursor, a bar and two edge lines held in one
 * guest-memory block. The set-up gives a shown bar a vertical scale of zero, and the menu's cursor
 * handling grows it from there. The colour step derives both gradient colours from counters in the
 * block, and the draw step packs them into the edge lines' vertices. Drawing also takes the lines'
 * positions from the bar's corners, so the points given at set-up are provisional. The set-up
 * leaves the visible flag and the cycle counters as the owner wrote them.
 */
#include "quillfang_pch.h"

#include "ui/widgets/cursor_bar.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/text/overlays.h"
#include "rex/ppc/numeric.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using ui::PlaceQuad;
using ui::QuadColour;
using ui::SetPair;

namespace {

// The UI colour table: eight Vec4 from white (kFullColour); the palettes copy five of them.
void FillPalette(Guest g, const CursorPaletteCopy& palette) {
  // The guard lets the copy happen once, so later changes to the UI table do not reach the
  // palette.
  uint32_t guard = g.u32(palette.guard);
  if (guard & 1u) return;
  g.set_u32(palette.guard, guard | 1u);
  for (uint32_t i = 0; i < kCursorPaletteSize; ++i) {
    g.ref<Vec4>(palette.colours + i * sizeof(Vec4)) =
        g.ref<Vec4>(kFullColour + kCursorPaletteEntries[i] * sizeof(Vec4));
  }
}

}  // namespace

void SetupCursorBar(Guest g, GuestAddr block, float width, float height, uint8_t shown,
                    const CursorZeroPoints& zeros) {
  auto& c = g.ref<CursorBarBlock>(block);
  float one = g.f32(addr::kCoordHigh), z = g.f32(addr::kCoordLow);
  GuestAddr bar = AddrOf(block, &CursorBarBlock::cursorBar);
  if (shown) {
    float half = g.f32(addr::kHalf), alpha = g.f32(ui::kPanelAlpha);
    c.cursorBar.header.layer = ui::kUiLayer;
    c.cursorBar.header.sortKey = ui::kOrderBar;
    SetPair(c.cursorBar.rectangle.pivot, half, half);
    Set4Floats(g, QuadColour(bar), ui::kCursorC1, ui::kCursorC1, ui::kCursorC2, alpha);
    SetBlendAlphaAt48(g, bar);
    SetPair(c.cursorBar.rectangle.scale, one, z);
    Vec2 at;
    SetPair(at, z, z);
    PlaceQuad(c.cursorBar.rectangle, at, width, height);
    // With a width of 200 and a half of 0.5, h is 100 and the points lie 100 to either side of
    // kLayoutX. They live in a guest stack frame because SetPoints takes guest addresses, and they
    // last only until this branch ends.
    float h = MulS(width, half);
    rex::GuestStackFrame frame(g, 2 * sizeof(Vec2));
    const GuestAddr p1 = frame.addr(), p2 = frame.addr(sizeof(Vec2));
    SetPair(g.ref<Vec2>(p1), SubS(ui::kLayoutX, h), ui::kLayoutY);
    SetPair(g.ref<Vec2>(p2), AddS(h, ui::kLayoutX), ui::kLayoutY);
    for (QuadSpriteC* e : {&c.cursorEdgeB, &c.cursorEdgeA}) {
      e->header.layer = ui::kUiLayer;
      e->header.sortKey = ui::kOrderEdge;
    }
    QuadSpriteC::SetPoints(g, AddrOf(block, &CursorBarBlock::cursorEdgeB), p1, p2, one);
    QuadSpriteC::SetPoints(g, AddrOf(block, &CursorBarBlock::cursorEdgeA), p1, p2, one);
  } else {
    c.cursorBar.header.colour[3] = z;
    SetPair(c.cursorBar.rectangle.scale, z, z);
    uint32_t guard = g.u32(zeros.guard);
    // Each point has its own guard bit: a guard word of 1 fills only `b` and becomes 3.
    for (uint32_t bit = 0; bit < 2; ++bit) {
      if (guard & (1u << bit)) continue;
      guard |= 1u << bit;
      g.set_u32(zeros.guard, guard);
      SetPair(g.ref<Vec2>(bit == 0 ? zeros.a : zeros.b), z, z);
    }
    for (auto edge : {&CursorBarBlock::cursorEdgeA, &CursorBarBlock::cursorEdgeB}) {
      QuadSpriteC::SetPoints(g, AddrOf(block, edge), zeros.a, zeros.b, z);
      (c.*edge).header.colour[3] = z;
    }
  }
  Set4Floats(g, AddrOf(block, &CursorBarBlock::cursorColourA), one, one, one, one);
  Set4Floats(g, AddrOf(block, &CursorBarBlock::cursorColourB), one, one, one, one);
}

void StepCursorColours(Guest g, GuestAddr block, const CursorPaletteCopy& palette) {
  FillPalette(g, palette);
  auto& c = g.ref<CursorBarBlock>(block);
  int32_t frame = c.cursorCycleFrame + 1, index = c.cursorCycleIndex;
  // Frame 59 steps to 60, which becomes 0 and moves the index on; an index of 4 then becomes 0.
  if (frame >= kCursorCycleFrames) {
    frame = 0;
    if (++index > int32_t(kCursorPaletteSize) - 1) index = 0;
  }
  c.cursorCycleFrame = frame;
  c.cursorCycleIndex = index;
  float t = MulS(float(frame), ui::kFadeStep);
  // A negative index (written by an owner) wraps as the remainder does.
  auto colour = [&](int32_t k) {
    // At index 4 the three colours are palette entries 4, 0 and 1; an index of -7 leaves remainder
    // -2 and so picks entry 3.
    int32_t i = rex::ppc::RemS32(index + k, int32_t(kCursorPaletteSize));
    if (i < 0) i += int32_t(kCursorPaletteSize);
    return palette.colours + uint32_t(i) * sizeof(Vec4);
  };
  // A fades towards the colour B started from, so A carries on from there when the index moves on.
  // The alpha stays as SetupCursorBar left it.
  LerpVec3(g, AddrOf(block, &CursorBarBlock::cursorColourA), colour(0), colour(1), t);
  LerpVec3(g, AddrOf(block, &CursorBarBlock::cursorColourB), colour(1), colour(2), t);
}

void DrawCursorQuads(Guest g, GuestAddr block) {
  auto& c = g.ref<CursorBarBlock>(block);
  if (c.cursorVisible == 0) return;
  // This refresh must come first, because it rebuilds the corners from which both edge lines are
  // placed.
  ui::RefreshAndRegister(g, AddrOf(block, &CursorBarBlock::cursorBar));
  const QuadVertex* corner = c.cursorBar.vertex;
  uint32_t a = PackColour(g, AddrOf(block, &CursorBarBlock::cursorColourA));
  uint32_t b = PackColour(g, AddrOf(block, &CursorBarBlock::cursorColourB));

  QuadSpriteC& top = c.cursorEdgeA;
  SetPair(top.first, corner[0].x, corner[0].y);
  SetPair(top.second, corner[1].x, corner[0].y);
  top.vertex[0].colour = a;
  top.vertex[1].colour = b;
  ui::RefreshAndRegister(g, AddrOf(block, &CursorBarBlock::cursorEdgeA));

  QuadSpriteC& bottom = c.cursorEdgeB;
  // A corner at 300 and a line width of 2 give a y of 298.
  float y = SubS(corner[2].y, bottom.width);
  SetPair(bottom.first, corner[0].x, y);
  SetPair(bottom.second, corner[1].x, y);
  bottom.vertex[0].colour = b;
  bottom.vertex[1].colour = a;
  ui::RefreshAndRegister(g, AddrOf(block, &CursorBarBlock::cursorEdgeB));
}

}  // namespace qf
