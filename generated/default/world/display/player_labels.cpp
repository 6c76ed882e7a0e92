// The name label and the tag label: their slot tests, their slot-9 rebuilds and the tag label's
// three parts.
#include "world/display/player_labels.h"

#include <algorithm>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_construction.h"
#include "world/display/number_layouts.h"
#include "world/display/status_plate.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;
using rex::ppc::SubS;
using LocalWString = stl::LocalString<stl::WString>;

namespace {

// Image constants of the label layouts. The pooled words keep their one name:
// kBannerLabelGapMode1 (0x820123B4, mode 1: the pen starts length x this on),
// addr::kOverlayPanelMarginY (0x820024F8, mode 1: the text width per character),
// comp::kRectOrigin (0x8200FAF4, the plate's anchor factor), addr::kFixedPitchWide (0x820123B0,
// a table text's indent), display_build::kStageY (0x82012EFC, a table part's fixed width),
// kGlowCoefficientB (0x8201239C, the tag plate's margin).
constexpr GuestAddr kPenLift = 0x82013290;      // f64, mode 1: the pen's y offset, floored
constexpr GuestAddr kPlateHeight = 0x820122FC;  // also the tag plate's extra width

constexpr int32_t kLabelPlacementTable = 6;  // DrawString's placement word at an indented pen
constexpr int32_t kLabelPlacementName = 4;   // the tag's name part at the pen itself

float F(Guest g, GuestAddr a) {
  return g.f32(a);
}
float FloorS(Guest g, double v) {
  return RoundSingle(crt::Floor(g, v));
}
float PenLift(Guest g) {
  return FloorS(g, g.ref<be<double>>(kPenLift));
}

GuestAddr PlateCell(int32_t index) {
  return kLabelPlateCells + uint32_t(std::clamp(index, 0, kLabelPlates - 1)) * sizeof(SpriteCell);
}

// The steps every rebuild starts with: the glyph vector emptied, the object's colour on the
// glyphs, no plate.
void ResetLabel(Guest g, GuestAddr object, GuestAddr glyphs) {
  EmptyGlyphString(g, glyphs);
  const auto& from = g.ref<GraphicsObject>(object).colourA;
  auto& to = g.ref<GraphicsObject>(glyphs).colourA;
  for (int i = 0; i < 4; ++i) to[i] = from[i];
  g.ref<DisplayObject62>(object).count = 0;  // +208 in both classes
}

// The object's colour as a Vec4 in `frame`.
GuestAddr ColourRecord(Guest g, GuestAddr object, const rex::GuestStackFrame& frame) {
  const auto& c = g.ref<GraphicsObject>(object).colourA;
  Set4Floats(g, frame.addr(), c[0], c[1], c[2], c[3]);
  return frame.addr();
}

}  // namespace

uint32_t RunSlotLabelTest(Guest g, int32_t slot, const SlotLabelTestRow& row) {
  // The pad test bounds the slot only below; above 11 it would read past the pads and the
  // fighter handles.
  if (slot >= int32_t(kPlayerSlots)) return 0;
  if (PlayerSetup::HasPad(g, GetPlayerSetup(g), slot) == 0) return 0;
  if (SessionServiceIsState6(g) != 0) {
    if (TableMemberSlot15IsOne(g, slot) == 0) return 0;  // the user is known to the session
    if (row.local && IsUserBitSetInLocalMask(g, uint32_t(slot)) == 0) return 0;
  }
  GuestAddr fighter = SlotFighter(g, uint32_t(slot));
  if (fighter == 0) return 1;
  return g.ref<Fighter>(fighter).input.source == 1 ? 1 : 0;
}

void DisplayObject62::BuildNameLabel(Guest g, GuestAddr object) {
  auto& o = g.ref<DisplayObject62>(object);
  GuestAddr glyphs = AddrOf(object, &DisplayObject62::glyphs);
  ResetLabel(g, object, glyphs);
  int32_t slot = o.slot;
  if (slot < 0) return;
  if (IsSlotLabelShownLocal(g, object, slot) == 0) return;
  LocalWString s(g);
  GetPlayerDisplayName(g, object, s.addr(), slot);
  uint32_t length = stl::WString::Length(g, s.addr());
  if (length == 0) return;
  int32_t depth = o.base.base.sortKey - 1;
  FloorVec2InPlace(g, AddrOf(object, &DisplayObject::position));
  float x = o.base.position.x, y = o.base.position.y;
  float w;
  if (DisplayModeIs1(g)) {
    float n = float(length);
    rex::GuestStackFrame frame(g, 16);
    Set2Floats(g, frame.addr(), AddS(x, FloorS(g, MulS(n, F(g, kBannerLabelGapMode1)))),
               AddS(y, PenLift(g)));
    DisplayObject60::AppendStringLeftward(g, glyphs, frame.addr(), s.addr());
    o.glyphs.vertices.base.base.sortKey = depth;
    RegisterDrawable(g, glyphs);
    w = MulS(n, F(g, addr::kOverlayPanelMarginY));
  } else {
    rex::GuestStackFrame frame(g, 32);
    GuestAddr colour = ColourRecord(g, object, frame), pen = frame.addr() + 16;
    Set2Floats(g, pen, x, y);
    GuestAddr text = AddrOf(object, &DisplayObject62::textA);
    TextObjectDrawString(g, text, pen, colour, s.data(), kLabelPlacementTable);
    w = GetTextWidth(g, text, s.data());
  }
  GuestAddr cell = PlateCell(o.plate);
  // The plate's width beyond the text: the pooled word of the menus' value column margin.
  float width = AddS(w, F(g, addr::kValueColumnMargin));
  float height = FmaddS(g.ref<SpriteCell>(cell).size.y, o.base.scale.y, F(g, kPlateHeight));
  float x0 = FmaddS(width, F(g, comp::kRectOrigin), x),
        y0 = FmaddS(height, F(g, comp::kRectOrigin), y);
  AppendRectUpTo1(g, object, object + kDisplayVertices, x0, AddS(width, x0), y0, AddS(height, y0),
                  cell);
  o.textA.sortKey = depth;
  o.textB.sortKey = depth;
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject62::textA));
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject62::textB));
}

float RunTablePart(Guest g, GuestAddr object, GuestAddr pen, const TablePartRow& row) {
  int32_t k = std::clamp(int32_t(g.u32(object + row.indexAt)), 0, kLabelPlates - 1);
  auto& p = g.ref<Vec2>(pen);
  float x = p.x, y = p.y;
  LocalWString s(g);
  stl::WString::AssignText(g, s.addr(), g.u32(row.texts + 4 * uint32_t(k)));  // 0: empty
  if (DisplayModeIs1(g)) {
    float n = float(stl::WString::Length(g, s.addr()));
    rex::GuestStackFrame frame(g, 16);
    Set2Floats(
        g, frame.addr(),
        AddS(FloorS(g, MulS(n, F(g, kBannerLabelGapMode1))), AddS(F(g, addr::kFixedPitchWide), x)),
        AddS(PenLift(g), y));
    DisplayObject60::AppendStringLeftward(g, AddrOf(object, &DisplayObject63::glyphs), frame.addr(),
                                          s.addr());
  } else {
    rex::GuestStackFrame frame(g, 32);
    GuestAddr colour = ColourRecord(g, object, frame), at = frame.addr() + 16;
    Set2Floats(g, at, AddS(F(g, addr::kFixedPitchWide), x), y);
    TextObjectDrawString(g, AddrOf(object, &DisplayObject63::textB), at, colour, s.data(),
                         kLabelPlacementTable);
  }
  float advance = F(g, display_build::kStageY);
  p.x = AddS(p.x, advance);
  return advance;
}

float DisplayObject63::DrawNamePart(Guest g, GuestAddr object, GuestAddr pen) {
  int32_t slot = g.ref<DisplayObject63>(object).slot;
  if (IsSlotLabelShown(g, object, slot) == 0) return F(g, addr::kCoordLow);
  LocalWString s(g);
  GetPlayerDisplayName(g, object, s.addr(), slot);
  uint32_t length = stl::WString::Length(g, s.addr());
  if (length == 0) return F(g, addr::kCoordLow);
  const auto& p = g.ref<Vec2>(pen);
  float x = p.x, y = p.y;
  if (DisplayModeIs1(g)) {
    float n = float(length);
    float w = MulS(n, F(g, addr::kOverlayPanelMarginY));
    rex::GuestStackFrame frame(g, 16);
    Set2Floats(g, frame.addr(), AddS(x, FloorS(g, w)), AddS(y, PenLift(g)));
    DisplayObject60::AppendStringLeftward(g, AddrOf(object, &DisplayObject63::glyphs), frame.addr(),
                                          s.addr());
    return w;
  }
  rex::GuestStackFrame frame(g, 32);
  GuestAddr colour = ColourRecord(g, object, frame), at = frame.addr() + 16;
  Set2Floats(g, at, x, y);
  GuestAddr text = AddrOf(object, &DisplayObject63::textA);
  TextObjectDrawString(g, text, at, colour, s.data(), kLabelPlacementName);
  return GetTextWidth(g, text, s.data());
}

void DisplayObject63::BuildTagLabel(Guest g, GuestAddr object) {
  auto& o = g.ref<DisplayObject63>(object);
  GuestAddr glyphs = AddrOf(object, &DisplayObject63::glyphs);
  ResetLabel(g, object, glyphs);
  if (o.slot < 0) return;
  GuestAddr position = AddrOf(object, &DisplayObject::position);
  FloorVec2InPlace(g, position);
  float total;
  {
    rex::GuestStackFrame frame(g, 16);
    GuestAddr pen = frame.addr();
    Set2Floats(g, pen, o.base.position.x, o.base.position.y);
    float w1 = DrawTablePartA(g, object, pen);
    float w2 = DrawTablePartB(g, object, pen);
    float w3 = DrawNamePart(g, object, pen);
    total = AddS(w3, AddS(w2, w1));
  }
  GuestAddr cell = PlateCell(o.plate);
  float x = o.base.position.x, y = o.base.position.y;
  float margin = F(g, kGlowCoefficientB);
  float x0 = SubS(x, margin);
  float height = FmaddS(g.ref<SpriteCell>(cell).size.y, o.base.scale.y, margin);
  float y0 = FmaddS(height, F(g, comp::kRectOrigin), y);
  float x1 = AddS(AddS(F(g, kPlateHeight), total), x0);
  AppendRectUpTo1(g, object, object + kDisplayVertices, x0, x1, y0, AddS(height, y0), cell);
  int32_t depth = o.base.base.sortKey - 1;
  if (DisplayModeIs1(g)) {
    o.glyphs.vertices.base.base.sortKey = depth;
    RegisterDrawable(g, glyphs);
  }
  o.textA.sortKey = depth;
  o.textB.sortKey = depth;
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject63::textA));
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject63::textB));
}

}  // namespace qf
