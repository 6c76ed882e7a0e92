// A fighter setup panel's drawing: the portraits (the current fighter, and its neighbours while
// the player chooses), and in stat allocation and once ready the backing quad, the six rows of
// stat pips (rewritten in place every frame), the row texts and the points left; and the render,
// which draws the backing quad and every pip in one rectangle-list draw.
#include <algorithm>
#include <array>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/initialisers/initialisers.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/crt/std_string.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_setup/fighter_setup_panel.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_placement.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint8_t kRaisedMaxima = ProfileRecord::kCollidable;
// The texts of the panel: bank 4, map 29; ids 0..5 the stat names, 6 and 7 around the points left.
constexpr int32_t kPointsLeftBefore = 6, kPointsLeftAfter = 7;
constexpr uint32_t kPointsFlags = 2, kLabelFlags = 4, kTotalFlags = 5;
// Sort keys of the neighbours. The current portrait takes 0, so the three quads keep distinct keys
// whatever order they are registered in.
constexpr int32_t kNeighbourBefore = 1, kNeighbourAfter = 2;

// The pip kinds and their u origins in the panel's texture; every kind shares one v origin.
enum class Pip : uint8_t { kEmpty, kBase, kBonus, kSpentBefore, kSpentNow };
struct PipKindRow {
  Pip kind;
  GuestAddr u;
};
// WritePips indexes its u arrays by the kind's numeric value, so the rows must stay in enum order.
// The addresses are shared float constants named after other uses; here only the float each one
// holds counts.
constexpr auto kPipKinds = std::to_array<PipKindRow>({
    {Pip::kEmpty, addr::kCoordLow},
    {Pip::kBase, addr::kFloat820011E4},
    {Pip::kBonus, display_effects::kSparkSpacing},
    {Pip::kSpentBefore, addr::kFixedPitchWide},
    {Pip::kSpentNow, display_build::kStageY},
});
constexpr bool PipRowsInKindOrder() {
  for (size_t i = 0; i < kPipKinds.size(); ++i) {
    if (size_t(kPipKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(PipRowsInKindOrder());

FighterSetupPanel& View(Guest g, GuestAddr panel) {
  return g.ref<FighterSetupPanel>(panel);
}
const SlotRecord& Record(Guest g, GuestAddr panel) {
  return g.ref<SlotRecord>(FighterSetupPanel::RecordOf(g, panel));
}
GuestAddr Portrait(GuestAddr panel, uint32_t k) {
  return FighterSetupPanel::PortraitAt(panel, k);
}

void SetScale(GraphicsObjectQuad& q, float x, float y) {
  q.scale.x = x;
  q.scale.y = y;
}

// The neighbour `item` dimmed at `offset` from the panel's x; `order` 1 before, 2 after.
void DrawNeighbour(Guest g, GuestAddr panel, int32_t item, float x, float y, int32_t order) {
  const GuestAddr quad = Portrait(panel, uint32_t(item));
  GraphicsObjectQuad& q = View(g, panel).portraits[item];
  q.position.x = x;
  q.position.y = y;
  q.base.sortKey = order;
  const float grey = g.f32(kSetupNeighbourGrey);
  Set4Floats(g, AddrOf(quad, &GraphicsObject::colourA), grey, grey, grey,
             View(g, panel).neighbourFade);
  const float s = g.f32(kSetupNeighbourScale);
  SetScale(q, s, s);
  rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, quad);
}

void DrawPortraits(Guest g, GuestAddr panel, int16_t state) {
  FighterSetupPanel& p = View(g, panel);
  const float x = p.position.x, y = p.position.y;
  const GuestAddr current = Portrait(panel, uint32_t(p.cursor));
  GraphicsObjectQuad& q = p.portraits[p.cursor];
  q.position.x = x;
  q.position.y = y;
  q.base.sortKey = 0;
  SetScale(q, p.scale.x, p.scale.y);
  // The alpha goes in separately because Set3Floats below writes red, green and blue only: the
  // fade drives the opacity while the brightness drives the colour.
  q.base.colourA[3] = float(p.portraitFade);
  const float b = p.brightness;
  Set3Floats(g, AddrOf(current, &GraphicsObject::colourA), b, b, b);
  rex::CallVirtual<void>(g, current, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, current);

  // The neighbours show in kChoose, kSwitch and kConfirm, and during kSlide only for player index
  // 1. Index 0 slides with its current portrait alone.
  const bool choosing =
      (state >= FighterSetupPanel::kChoose && state <= FighterSetupPanel::kConfirm) ||
      (state == FighterSetupPanel::kSlide && p.player != 0);
  if (!choosing) return;
  const GuestAddr owner = p.owner;
  const uint32_t player = p.player;
  const int32_t cursor = p.cursor;
  // These calls compute items without moving the panel's cursor. With cursor 2 and the other panel
  // on 3, going back gives 1, while going forward reaches 3, finds it taken and gives 4, or 0 when
  // the fifth fighter is locked. The three items must differ, since each has a single quad to
  // place.
  const int32_t before = Scene5Or6::MoveCursorAvoidingOther(g, owner, player, cursor, 0, 1);
  const int32_t after = Scene5Or6::MoveCursorAvoidingOther(g, owner, player, cursor, 1, 1);
  const float d = g.f32(kSetupNeighbourOffset);
  DrawNeighbour(g, panel, before, SubS(x, d), y, kNeighbourBefore);
  DrawNeighbour(g, panel, after, AddS(x, d), y, kNeighbourAfter);
}

// The pips of the six rows from the array's first vertex, three vertices a pip: a row shows its
// maximum's pips, each of the kind its place falls in (base, bonus, points spent before this
// screen, points spent on it, empty). Nothing is written past the array's end.
void WritePips(Guest g, GuestAddr panel, float left, float y) {
  FighterSetupPanel& p = View(g, panel);
  const SlotRecord& r = Record(g, panel);
  const bool raised = (GameStateView(g).profile.flags & kRaisedMaxima) != 0;
  const float h = g.f32(kSetupRowHeight);
  const float w = g.f32(raised ? kGlowCoefficientB : addr::kFloat820011E4);
  const float v0 = raised ? h : g.f32(addr::kCoordLow);
  // Cell edges are moved inwards by the inset and then scaled to texture coordinates, so filtering
  // at a pip's border does not pick up the adjoining cell.
  const float inset = g.f32(addr::kHalf);
  const float su = g.f32(kSpriteSizeFactor), sv = g.f32(addr::kSpanFullFactor);
  const float vA = MulS(AddS(v0, inset), sv);
  const float vB = MulS(SubS(AddS(v0, h), inset), sv);
  std::array<float, kPipKinds.size()> uA, uB;
  for (size_t k = 0; k < kPipKinds.size(); ++k) {
    const float u = g.f32(kPipKinds[k].u);
    uA[k] = MulS(AddS(u, inset), su);
    uB[k] = MulS(SubS(AddS(u, w), inset), su);
  }
  SpriteVertex* out = &g.ref<SpriteVertex>(p.pips.first);
  SpriteVertex* const end = out + (p.pips.last - p.pips.first) / sizeof(SpriteVertex);
  const float x0 = SubS(left, g.f32(kSetupPipsLeft));
  const float top = AddS(y, g.f32(kSetupRowsTop));
  for (uint32_t row = 0; row < FighterSetupPanel::kRows; ++row) {
    // bonusA counts all points spent, including those from before this screen, so before and spent
    // are both measured from a + b and are not added together. With a 4, b 2, before 3, spent 5
    // and a maximum of 20, pips 0 to 3 are base, 4 and 5 bonus, 6 to 8 spent before, 9 and 10
    // spent now, and 11 to 19 empty.
    const int32_t a = r.stats[row], b = r.bonusB[row];
    const int32_t before = p.statMinimum[row], spent = r.bonusA[row];
    const float yA = AddS(top, MulS(float(row), h));
    const float yB = AddS(yA, h);
    float xA = x0;
    for (int32_t j = 0; j < p.maxima[row]; ++j) {
      // Leaves the whole function, not only this row. Render draws the array's full length and not
      // the number written here, so the array has to be sized for the same maxima: six rows of 32
      // need 576 vertices.
      if (end - out < FighterSetupPanel::kVerticesPerPip) return;
      Pip kind = Pip::kEmpty;
      if (j < a) {
        kind = Pip::kBase;
      } else if (j < a + b) {
        kind = Pip::kBonus;
      } else if (j < a + b + before) {
        kind = Pip::kSpentBefore;
      } else if (j < a + b + spent) {
        kind = Pip::kSpentNow;
      }
      const size_t k = size_t(kind);
      // A rectangle list takes three corners, here top left, top right and bottom left, and the
      // hardware derives the fourth. The order of the vertices therefore matters.
      const float xB = AddS(xA, w);
      *out++ = {xA, yA, uA[k], vA};
      *out++ = {xB, yA, uB[k], vA};
      *out++ = {xA, yB, uA[k], vB};
      xA = xB;
    }
  }
}

// The colour `vec4` of the image with red, green and blue times the brightness.
void ShadedColour(Guest g, dialog::Vec4Record& out, GuestAddr vec4, float brightness) {
  const Vec4& c = g.ref<Vec4>(vec4);
  // Alpha passes through unscaled: a lower brightness darkens the text without making it more
  // transparent.
  Set4Floats(g, out.addr(), MulS(c.r, brightness), MulS(c.g, brightness), MulS(c.b, brightness),
             c.a);
}

void DrawTexts(Guest g, GuestAddr panel, float left, float y) {
  const FighterSetupPanel& p = View(g, panel);
  const SlotRecord& r = Record(g, panel);
  const float brightness = p.brightness;
  const GuestAddr labels = AddrOf(panel, &FighterSetupPanel::labels);
  const GuestAddr numbers = AddrOf(panel, &FighterSetupPanel::numbers);
  dialog::Vec2Record position(g);
  dialog::Vec4Record colour(g);

  {
    dialog::LocalWString line(g);
    stl::WString::AppendText(g, line.addr(), dialog::Text<4, 29>(g, kPointsLeftBefore));
    FormatWideString(g, line.addr(), kSetupPointsFormat, FighterSetupPanel::PointsLeft(g, panel));
    stl::WString::AppendText(g, line.addr(), dialog::Text<4, 29>(g, kPointsLeftAfter));
    position.Set(left, AddS(y, g.f32(kSetupPointsLineY)));
    ShadedColour(g, colour, kFullColour, brightness);
    dialog::DrawWString(g, numbers, position.addr(), colour.addr(), line.addr(), kPointsFlags);
  }

  const float h = g.f32(kSetupRowHeight);
  // Uses the same top and row height as WritePips, so row 3 of the texts starts from top + 3h just
  // like row 3 of the pips; the extra gap only shifts the text relative to its row.
  const float top = AddS(y, g.f32(kSetupRowsTop));
  const float labelX = AddS(SubS(left, g.f32(kSetupLabelsLeft)), g.f32(addr::kFloat820011E4));
  const float totalX = AddS(labelX, g.f32(addr::kSlideStart));
  for (uint32_t row = 0; row < FighterSetupPanel::kRows; ++row) {
    const float rowY =
        AddS(AddS(top, MulS(float(row), h)), g.f32(addr::kGapAfterSeparatorBAlternative));
    const bool selected = int32_t(row) == p.row && !p.ready;
    ShadedColour(g, colour, selected ? kPaletteVec4Red : kFullColour, brightness);
    position.Set(labelX, rowY);
    TextObjectDrawString(g, labels, position.addr(), colour.addr(),
                         dialog::Text<4, 29>(g, int32_t(row)), kLabelFlags);
    dialog::LocalWString total(g);
    // The total matches the filled pips: base 4, spent 5 and bonus 2 give 11, which is pips 0 to
    // 10. Points from before this screen are already in bonusA.
    FormatWideString(g, total.addr(), kGroupedNumberFormat,
                     int32_t(r.stats[row]) + r.bonusA[row] + r.bonusB[row]);
    position.Set(totalX, rowY);
    dialog::DrawWString(g, numbers, position.addr(), colour.addr(), total.addr(), kTotalFlags);
  }
}

}  // namespace

void FighterSetupPanel::Draw(Guest g, GuestAddr panel) {
  const int16_t state = View(g, panel).state.current;
  // The brightness is fed back through a multiply-add, so it eases by one step per drawn frame. It
  // changes before anything is drawn, so that portrait, pips and texts share one value in the
  // frame.
  if (state == kReady) {
    FighterSetupPanel& p = View(g, panel);
    p.brightness = FmaddS(p.brightness, g.f32(addr::kFloat8200F544), g.f32(kSlowBlinkFadeOutStep));
  }
  DrawPortraits(g, panel, state);
  // Only kAllocate and kReady go on to the stats. Render repeats this test, because the pips are
  // not rewritten in the other states and would show old content.
  if (state >= kSlide && state <= kConfirm) return;

  FighterSetupPanel& p = View(g, panel);
  const float x = p.position.x, y = p.position.y;
  // The portraits stay at x; only the stat block moves, by plus the offset in the left panel,
  // minus the offset in the right one, and not at all in a single one.
  float left = x;
  if (p.layout == kLeftOfTwo) left = AddS(x, g.f32(addr::kFixedPitchWide));
  if (p.layout == kRightOfTwo) left = SubS(x, g.f32(addr::kFixedPitchWide));
  p.backing.rectangle.position.x = left;
  p.backing.rectangle.position.y = AddS(y, g.f32(kSetupBackingY));
  // The backing is not registered by itself: its vertices are built here and Render draws it.
  rex::CallVirtual<void>(g, AddrOf(panel, &FighterSetupPanel::backing),
                         kQuadSpriteSlotBuildVertices);
  WritePips(g, panel, left, y);
  // Render uploads this colour as pixel shader constant 0, so the pips dim with the portrait.
  // Alpha is left as it was.
  const float b = View(g, panel).brightness;
  Set3Floats(g, AddrOf(panel, &GraphicsObject::colourA), b, b, b);
  DrawTexts(g, panel, left, y);
  RegisterQuadListIfAny(g, AddrOf(panel, &FighterSetupPanel::labels));
  RegisterQuadListIfAny(g, AddrOf(panel, &FighterSetupPanel::numbers));
}

void FighterSetupPanel::Render(Guest g, GuestAddr panel) {
  const FighterSetupPanel& p = View(g, panel);
  if (p.base.texture.resource == 0u) return;
  if (p.state.current >= kSlide && p.state.current <= kConfirm) return;
  // The backing is drawn first so that it lies behind the pips. The states, constants and texture
  // are set after it, so those in force for the pip draw are the panel's own.
  rex::CallVirtual<void>(g, AddrOf(panel, &FighterSetupPanel::backing), GraphicsObject::kSlotDraw);
  ApplyGraphicsObjectRenderStates(g, panel);
  const GuestAddr device = GetD3DDevice(g);
  d3d::WriteFloatConstant(g, device, d3d::PixelShaderConstant(0),
                          AddrOf(panel, &GraphicsObject::colourA));
  d3d::WriteFloatConstant(g, device, d3d::PixelShaderConstant(1),
                          AddrOf(panel, &GraphicsObject::colourB));
  BindTextureToStage(g, 0, AddrOf(panel, &GraphicsObject::texture));
  const FighterSetupPanel& q = View(g, panel);
  const uint32_t n = (q.pips.last - q.pips.first) / uint32_t(sizeof(SpriteVertex));
  // The count is rounded down to whole pips, so 577 vertices would draw 576 and an incomplete
  // rectangle is not submitted. The call reads the vertices straight from the array WritePips
  // filled.
  d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList,
                                kVerticesPerPip * (n / kVerticesPerPip), q.pips.first,
                                sizeof(SpriteVertex));
}

}  // namespace qf
