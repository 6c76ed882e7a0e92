// The status plate: its setters, its teardown, its geometry (pictures, then texts) and the
// display name of a player slot.
#include "world/display/status_plate.h"

#include <algorithm>
#include <array>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/group_entries.h"
#include "core/session/session_service.h"
#include "core/sprites/sprite_object_a.h"
#include "core/system/user_signin.h"
#include "core/text/string_format.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;
using rex::ppc::SubS;
using LocalWString = stl::LocalString<stl::WString>;

namespace {

// Compares against the upper bound first, then the lower. A NaN fill fails both tests and is
// returned as it came, so a caller dividing by a maximum must keep zero out of the divisor.
float ClampFill(Guest g, float fill) {
  float upper = g.f32(addr::kCoordHigh), lower = g.f32(addr::kCoordLow);
  if (upper < fill) return upper;
  if (lower > fill) return lower;
  return fill;
}
// One call moves a bar by one fixed step, so the pace of the easing depends on how often the
// setters run, not on elapsed time.
float Ease(Guest g, float fill, float bar) {
  // The bars ease towards a new ratio by two pooled image weights: ratio x F[0x820123C0] +
  // bar x F[0x82011A84].
  return FmaddS(bar, g.f32(kPulseFactor), MulS(fill, g.f32(kSlowBlinkFadeOutStep)));
}
// The pair of bars of one number: `drops` follows a falling ratio at once, `rises` a rising one.
void MoveBars(Guest g, be<float>& drops, be<float>& rises, float fill) {
  // Clamping comes before the comparisons, so both bars chase a ratio within the bounds even when
  // the caller's is outside them.
  float f = ClampFill(g, fill);
  // With both bars at 0.8 and a new ratio of 0.5, `drops` becomes 0.5 at once while `rises` eases
  // down from 0.8. The gap between them shows what was just lost. A rise from 0.5 to 0.8 works the
  // other way round.
  drops = drops > f ? f : Ease(g, f, drops);
  rises = rises < f ? f : Ease(g, f, rises);
}

}  // namespace

// --- Setters and teardown ----------------------------------------------------------------------

void DisplayObject61::SetKind(Guest g, GuestAddr object, int32_t kind) {
  // Kinds 0 and 3 are both accepted and share the "other" row in the layout tables; just 1 and 2
  // have rows of their own.
  g.ref<DisplayObject61>(object).kind = uint32_t(std::clamp(kind, 0, 3));
}

// The value and its fill are independent: the number is stored at once, while the ratio goes
// through the bars. Bar 2 is the one that drops at once and bar 1 the one that rises at once.
void DisplayObject61::SetNumberA(Guest g, GuestAddr object, int32_t value, float fill) {
  auto& p = g.ref<DisplayObject61>(object);
  // The ceiling of 9999 matches the four digits that UpdateGeometry draws for this number.
  p.numberA = value > 9999 ? 9999 : value <= 0 ? 0 : value;
  MoveBars(g, p.bar2, p.bar1, fill);
}

// Works like SetNumberA on bars 4 and 3, but the number may go below zero unless the profile flag
// forbids it. The sign has no effect on the bars, which follow `fill` alone.
void DisplayObject61::SetNumberB(Guest g, GuestAddr object, int32_t value, float fill) {
  auto& p = g.ref<DisplayObject61>(object);
  bool positive_only = (GameStateView(g).profile.flagWord & 0x0020) != 0;
  // Both ranges keep the magnitude to four digits. UpdateGeometry relies on this for its rectangle
  // budget, because a negative number also needs a minus picture.
  p.numberB = positive_only ? std::clamp(value, 0, 9999) : std::clamp(value, -9999, 9999);
  MoveBars(g, p.bar4, p.bar3, fill);
}

// Tears the members down from the last to the first and the base at the end. The vertex buffer is
// the one block handed to OperatorDelete here; the plate's own storage is not.
void DisplayObject61::DestroyMembers(Guest g, GuestAddr object) {
  GuestAddr glyphs = AddrOf(object, &DisplayObject61::glyphs);
  auto& v = g.ref<DisplayObject61>(object).glyphs.vertices;
  if (v.first != 0) crt::OperatorDelete(g, v.first);
  // All three vector pointers are cleared before the glyph member's base is destructed, so nothing
  // that runs later can find the freed buffer through them.
  v.first = 0;
  v.last = 0;
  v.end = 0;
  GraphicsObject::Destruct(g, glyphs);
  TextObjectDestruct(g, AddrOf(object, &DisplayObject61::valueText));
  TextObjectDestruct(g, AddrOf(object, &DisplayObject61::nameText));
  stl::WString::Destruct(g, AddrOf(object, &DisplayObject61::name));
  GraphicsObject::Destruct(g, object);
}

// --- The display name --------------------------------------------------------------------------

void GetPlayerDisplayName(Guest g, GuestAddr, GuestAddr name, int32_t slot) {
  // `name` must already be a constructed string, since every path assigns to it. An empty result
  // is how the label builders recognise that there is nothing to draw.
  if (slot < 0) {  // no such player: the fallback lookup would read before its map
    stl::WString::AssignText(g, name, 0);
    return;
  }
  GuestAddr text;
  if (SessionServiceIsState6(g) != 0) {
    text = GetSessionPlayerName(g, uint32_t(slot));
  } else {
    // The user lookup goes by pad, not by slot, so the slot is translated first. A non-zero answer
    // means that `name` has already been filled; otherwise the text for the slot stands in.
    int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), slot);
    if (GetUserName(g, pad, name) != 0) return;
    text = dialog::Text<4, 30>(g, slot);  // LookupTextBank4Map30
  }
  stl::WString::Assign(g, name, text, crt::Wcslen(g, text));
}

// --- Geometry ------------------------------------------------------------------------------------

namespace {

// One layout of the plate, by display mode (1 or other) and kind (1, 2 or other): the cell
// indices and the image floats of its offsets (each an {x, y} pair of addresses).
struct PlateLayout {
  // The sprite cell table that every index in this row counts into. An index from a mode 1 row
  // therefore means a different picture in the other table.
  GuestAddr table;
  int32_t frame;
  int32_t second;  // mode 1: this cell, only with a badge; other modes: this + (badge != 0)
  int32_t badge;   // + 1 when the badge selector is not 1
  // First of four cells: +0 and +1 are the fast-dropping bars of numbers A and B, +2 and +3 their
  // fast-rising partners.
  int32_t bar;
  // First of ten consecutive cells for the digits 0 to 9; the digit is simply added to it.
  int32_t digits;
  int32_t minus;
  int32_t indicator;
  // The offsets have different origins: `f` starts at the object's position, `q` at the frame's
  // right edge, `b` at the second picture's corner, and `r1`, `r2`, `na` and `nb` at the frame's
  // corner.
  std::array<GuestAddr, 2> f, q, b, r1, r2, na, nb;
  // An x offset alone, from the frame's corner. It places the indicator and is also the x origin
  // of the texts; the indicator's y comes from its own height.
  GuestAddr i;
};
// Rows: mode 1 kind 1, kind 2, other kinds; other modes kind 1, kind 2, other kinds.
// clang-format off
constexpr auto kPlateLayouts = std::to_array<PlateLayout>({
    {.table = kSecondBlock, .frame = 37, .second = 39, .badge = 276, .bar = 44, .digits = 12, .minus = 23, .indicator = 64, .f = {0x8201326C, 0x820123C8},
     .q = {0x82000B44, 0x82000E78}, .b = {0x82000DA4, 0x82000DA4}, .r1 = {0x82000DA4, 0x82000DA4}, .r2 = {0x82000DA4, 0x820024F4},
     .na = {0x82013268, 0x82000DA4}, .nb = {0x82013268, 0x820024F4}, .i = 0x82013270},
    {.table = kSecondBlock, .frame = 38, .second = 39, .badge = 276, .bar = 48, .digits = 24, .minus = 35, .indicator = 76, .f = {0x82013280, 0x82012340},
     .q = {0x82000B44, 0x82000E7C}, .b = {0x82000DA4, 0x82000DA4}, .r1 = {0x82000DA4, 0x82000DA4}, .r2 = {0x82000DA4, 0x82012390},
     .na = {0x82013274, 0x82000DA4}, .nb = {0x82013274, 0x82012390}, .i = 0x82000B48},
    {.table = kSecondBlock, .frame = 36, .second = 39, .badge = 276, .bar = 40, .digits = 0, .minus = 11, .indicator = 52, .f = {0x8201327C, 0x820123C8},
     .q = {0x82000B44, 0x820123B4}, .b = {0x82000DA4, 0x82000DA4}, .r1 = {0x82000DA4, 0x82000DA4}, .r2 = {0x82000DA4, 0x82013288},
     .na = {0x82013278, 0x82000DA4}, .nb = {0x82013278, 0x82013288}, .i = 0x8201238C},
    {.table = kTextQuadTable, .frame = 39, .second = 40, .badge = 131, .bar = 49, .digits = 12, .minus = 23, .indicator = 69, .f = {0x82013258, 0x820123C8},
     .q = {0x82000B48, 0x82000B48}, .b = {0x82000B48, 0x82008810}, .r1 = {0x820024F4, 0x820123B4}, .r2 = {0x820024F4, 0x82012338},
     .na = {0x82000B68, 0x82000DA4}, .nb = {0x82000B68, 0x820122FC}, .i = 0x820131E8},
    {.table = kTextQuadTable, .frame = 42, .second = 43, .badge = 133, .bar = 53, .digits = 24, .minus = 35, .indicator = 81, .f = {0x8201231C, 0x82012340},
     .q = {0x82000B48, 0x82000B48}, .b = {0x82000B48, 0x82000E78}, .r1 = {0x820122FC, 0x820123B4}, .r2 = {0x820122FC, 0x82013284},
     .na = {0x8201325C, 0x82000B44}, .nb = {0x8201325C, 0x82012320}, .i = 0x82000B48},
    {.table = kTextQuadTable, .frame = 36, .second = 37, .badge = 129, .bar = 45, .digits = 0, .minus = 11, .indicator = 57, .f = {0x82012EFC, 0x820123C8},
     .q = {0x82000B48, 0x82000B48}, .b = {0x82000B44, 0x82008818}, .r1 = {0x82013264, 0x82008810}, .r2 = {0x82013264, 0x820123B0},
     .na = {0x82013260, 0x82000E7C}, .nb = {0x82013260, 0x82013288}, .i = 0x82000B48},
});
// clang-format on
static_assert(kPlateLayouts.size() == 6);
// The other modes' second picture follows the frame; mode 1 has one second picture for all kinds.
static_assert(kPlateLayouts[3].second == kPlateLayouts[3].frame + 1 &&
              kPlateLayouts[4].second == kPlateLayouts[4].frame + 1 &&
              kPlateLayouts[5].second == kPlateLayouts[5].frame + 1);
// Twelve indicator states per base; the named ones 36 further on.
static_assert(kPlateLayouts[0].indicator + 12 == kPlateLayouts[1].indicator);

// Must follow the row order of the table above. For example, kind 2 outside mode 1 gives 3 + 1 =
// row 4.
constexpr size_t LayoutRow(bool mode1, uint32_t kind) {
  return (mode1 ? 0 : 3) + (kind == 1 ? 0 : kind == 2 ? 1 : 2);
}

// The texts of display mode 1, by kind (1, 2, other): the start pen from T0
// (x + a - b, y - c), and the name's factor k, back-off and lift.
struct GlyphTextLayout {
  GuestAddr a, b, c;
  // Strings are laid leftward from the pen, so the name's pen starts further right the longer the
  // name is: floor(length x k) minus `back`, measured from the start pen.
  GuestAddr k, back, lift;
};
// clang-format off
constexpr auto kGlyphTextLayouts = std::to_array<GlyphTextLayout>({
    {.a = 0x82012328, .b = 0x82000DA4, .c = 0x820122FC, .k = 0x82000E78, .back = 0x8201232C, .lift = 0x82012338},
    {.a = 0x82013234, .b = 0x82012340, .c = 0x82013284, .k = 0x82000E78, .back = 0x8201232C, .lift = 0x82012338},
    {.a = 0x82012324, .b = 0x82000DA4, .c = 0x82012390, .k = 0x820123B4, .back = 0x82013218, .lift = 0x82013288},
});
// clang-format on
// The gaps after a string (the pooled 0x82000E7C) and after separator C (the pooled 0x8201239C)
// are addr::kFloat82000E7C and kGlowCoefficientB; the alternative gap after separator B is the
// pooled addr::kGapAfterSeparatorBAlternative.
constexpr GuestAddr kGapAfterSeparatorBBase = 0x8201321C;

// The texts of the other modes, by kind: scale pair, width W (game data), x back-off (0: none),
// the line step's extra (0: none) and what the name's width limit takes off W.
struct ObjectTextLayout {
  // A zero in `back` or `extraStep` is tested before use and is not read as an address. The other
  // four are read unconditionally and must be real addresses.
  GuestAddr sx, sy, width, back, extraStep, limitLess;
};
// clang-format off
constexpr auto kObjectTextLayouts = std::to_array<ObjectTextLayout>({
    {.sx = 0x8200ECB4, .sy = 0x82000D90, .width = 0x829126CC, .back = 0x82000B44, .extraStep = 0x82000B44, .limitLess = 0x820024F4},
    {.sx = 0x8200ECB4, .sy = 0x8200ECB4, .width = 0x829126D0, .back = 0,          .extraStep = 0,          .limitLess = 0x8201239C},
    {.sx = 0x82000D90, .sy = 0x82008814, .width = 0x829126C8, .back = 0x82000E78, .extraStep = 0,          .limitLess = 0x82012390},
});
// clang-format on

size_t KindRow(uint32_t kind) {
  // Serves both text tables, whose rows must stay in the order kind 1, kind 2, others.
  return kind == 1 ? 0 : kind == 2 ? 1 : 2;
}

float F(Guest g, GuestAddr a) {
  return g.f32(a);
}

// The rectangles of the first half, all through the plate's append routine (the count caps them).
class PlateWriter {
 public:
  // Starts writing at the plate's first vertex, so the plate's count must be zero before the first
  // rectangle. A negative scale, from a flipped object, puts the far edge on the other side of the
  // origin and mirrors the picture.
  PlateWriter(Guest g, GuestAddr plate, GuestAddr table, float sx, float sy)
      : g_(g), plate_(plate), table_(table), sx_(sx), sy_(sy), w_(plate + kDisplayVertices) {}

  // The index is not checked against the table; callers have to bound whatever they add to a
  // layout's base index.
  const SpriteCell& Cell(int32_t i) const { return g_.ref<SpriteCell>(CellAt(i)); }
  GuestAddr CellAt(int32_t i) const { return table_ + uint32_t(i) * sizeof(SpriteCell); }
  float ScaledW(int32_t i) const { return MulS(Cell(i).size.x, sx_); }
  float ScaledH(int32_t i) const { return MulS(Cell(i).size.y, sy_); }

  void Rect(int32_t i, float x0, float x1, float y0, float y1) {
    // The append routine answers the next write position, and keeping it is what places the
    // following rectangle after this one.
    w_ = AppendRectUpTo17(g_, plate_, w_, x0, x1, y0, y1, CellAt(i));
  }
  // Width and height fused onto the origin.
  void At(int32_t i, float x0, float y0) {
    const SpriteCell& c = Cell(i);
    // The fused form rounds once, while adding ScaledW or ScaledH to an origin rounds twice. The
    // two can differ in the last bit, so they are not interchangeable where exact positions
    // matter.
    Rect(i, x0, FmaddS(c.size.x, sx_, x0), y0, FmaddS(c.size.y, sy_, y0));
  }
  // The digits of `v`, units right-most at the pen, at most `most`; answers the pen after them.
  float Digits(int32_t v, int32_t base, float p, float y0, int32_t most, float spacing) {
    // The body runs before any test, so 0 still draws one digit. With v = 407 and base 12 the
    // cells are 19, 12 and 16, from right to left. `v` must not be negative, or the remainder
    // would select a cell below the base.
    for (int32_t k = 0;;) {
      int32_t d = v - 10 * (v / 10);
      int32_t cell = base + d;
      float w = ScaledW(cell);
      Rect(cell, p, AddS(p, w), y0, FmaddS(Cell(cell).size.y, sy_, y0));
      // The pen goes left by the width of the digit just drawn, less `spacing`, so a positive
      // spacing pulls the digits together.
      p = SubS(p, SubS(w, spacing));
      v /= 10;
      // `k` advances only while digits remain, so exactly `most` digits can be drawn; higher
      // digits are dropped.
      if (v <= 0 || ++k >= most) return p;
    }
  }

  float sx() const { return sx_; }
  float sy() const { return sy_; }

 private:
  Guest g_;
  GuestAddr plate_, table_;
  float sx_, sy_;
  GuestAddr w_;
};

struct Pair {
  float x, y;
};
Pair Read(Guest g, const std::array<GuestAddr, 2>& a) {
  return {F(g, a[0]), F(g, a[1])};
}

// The value line's condition G: game mode 1 and the profile's first option 1 there.
bool ShowsValueE(Guest g) {
  // The game mode is tested first, so the profile byte is fetched only in game mode 1.
  return GameStateView(g).gameMode == 1 &&
         GetByteIfGameModeOne(g, AddrOf(GameStateProfile(), &ProfileRecord::option0)) == 1;
}

// Value E as the value line shows it: its format, or the zero format with 0.
void FormatValueE(Guest g, GuestAddr s, int32_t e) {
  if (e != 0) {
    FormatWideString(g, s, kPlateValueEFormat, e);
  } else {
    FormatWideString(g, s, kPlateZeroEFormat, 0);
  }
}

void AppendLiteral(Guest g, GuestAddr s, GuestAddr text) {
  stl::WStringAppendEntry(g, s, text, crt::Wcslen(g, text));
}

// Builds the line from its right end: value E or D, a separator, value C, then separator A, which
// ends up left-most. Kind 2 has value C alone. The glyph vector must have been emptied beforehand,
// as everything here appends.
void PlaceGlyphTexts(Guest g, GuestAddr object, float t0x, float t0y, GuestAddr s1, GuestAddr s2) {
  auto& p = g.ref<DisplayObject61>(object);
  GuestAddr m = AddrOf(object, &DisplayObject61::glyphs);
  uint32_t kind = p.kind;
  const GlyphTextLayout& t = kGlyphTextLayouts[KindRow(kind)];
  // UpdateGeometry sets this selector for kinds 1 and 2 just before the call. Since kind 2 skips
  // the separator B branch, the alternative gap there applies to kind 1.
  bool alternative = p.glyphs.glyphSet != 0;
  int32_t set = alternative ? DisplayObject60::kAlternativeSet : 0;
  float start_x = SubS(AddS(t0x, F(g, t.a)), F(g, t.b));
  float start_y = SubS(t0y, F(g, t.c));
  rex::GuestStackFrame frame(g, 16);
  GuestAddr pen = frame.addr();
  Set2Floats(g, pen, start_x, start_y);
  auto& pv = g.ref<Vec2>(pen);
  // `pv` names the same guest words that the append calls receive as the pen, so each gap is taken
  // off wherever the last string or glyph left it.
  auto back = [&](GuestAddr gap) { pv.x = SubS(pv.x, F(g, gap)); };
  if (kind != 2) {
    if (ShowsValueE(g)) {
      {
        LocalWString s3(g);
        FormatValueE(g, s3.addr(), p.valueE);
        DisplayObject60::AppendStringLeftward(g, m, pen, s3.addr());
        back(addr::kFloat82000E7C);
      }
      DisplayObject60::AppendGlyph(g, m, pen, DisplayObject60::kSeparatorC + set);
      back(kGlowCoefficientB);
    } else {
      DisplayObject60::AppendStringLeftward(g, m, pen, s1);
      back(addr::kFloat82000E7C);
      DisplayObject60::AppendGlyph(g, m, pen, DisplayObject60::kSeparatorB + set);
      back(alternative ? addr::kGapAfterSeparatorBAlternative : kGapAfterSeparatorBBase);
    }
  }
  DisplayObject60::AppendStringLeftward(g, m, pen, s2);
  back(addr::kFloat82000E7C);
  DisplayObject60::AppendGlyph(g, m, pen, DisplayObject60::kSeparatorA + set);
  uint32_t n = p.name.length;
  if (n != 0) {
    // The name is measured from the saved start, not from the pen, which the value line has moved
    // by now.
    float x = SubS(AddS(start_x, float(crt::Floor(g, MulS(float(n), F(g, t.k))))), F(g, t.back));
    Set2Floats(g, pen, x, SubS(start_y, F(g, t.lift)));
    DisplayObject60::AppendStringLeftward(g, m, pen, AddrOf(object, &DisplayObject61::name));
  }
  RegisterDrawable(g, m);
}

// Joins the values into one string from left to right, unlike the glyph version, and gives both
// text holders the scale of the kind. Kind 2 gets the full line here too.
void QueueObjectTexts(Guest g, GuestAddr object, float t0x, float t0y, GuestAddr s1, GuestAddr s2) {
  auto& p = g.ref<DisplayObject61>(object);
  const ObjectTextLayout& t = kObjectTextLayouts[KindRow(p.kind)];
  GuestAddr n_text = AddrOf(object, &DisplayObject61::nameText);
  GuestAddr v_text = AddrOf(object, &DisplayObject61::valueText);
  float sx = F(g, t.sx), sy = F(g, t.sy);
  p.nameText.scaleX = sx;
  p.nameText.scaleY = sy;
  p.valueText.scaleX = sx;
  p.valueText.scaleY = sy;
  // The font's line height is unscaled, so it takes the vertical scale before it can serve as a
  // distance between lines.
  float step = MulS(FontGetLineHeight(g, n_text), sy);
  if (t.extraStep) step = AddS(step, F(g, t.extraStep));
  rex::GuestStackFrame frame(g, 32);
  GuestAddr colour = frame.addr(), pen = frame.addr() + 16;
  const auto& c = p.base.base.colourA;
  // The red, green and blue are those UpdateGeometry has just set, so a highlighted plate tints
  // these texts as well.
  Set4Floats(g, colour, c[0], c[1], c[2], p.alpha);

  LocalWString line(g);
  AppendLiteral(g, line.addr(), kPlateLineLead);
  stl::WStringAppendStringEntry(g, line.addr(), s2, 0, 0xFFFFFFFFu);
  if (ShowsValueE(g)) {
    AppendLiteral(g, line.addr(), kLegendTrailer);  // 0x8201320C
    AppendLiteral(g, line.addr(), kPlateLineBeforeEB);
    FormatValueE(g, line.addr(), p.valueE);
  } else {
    AppendLiteral(g, line.addr(), kPlateLineBeforeDA);
    AppendLiteral(g, line.addr(), kPlateLineBeforeDB);
    stl::WStringAppendStringEntry(g, line.addr(), s1, 0, 0xFFFFFFFFu);
  }
  float width = F(g, t.width);
  float x = FmaddS(width, F(g, addr::kHalf), t0x);
  if (t.back) x = SubS(x, F(g, t.back));
  // The value line sits one step above T0 and the name one step above that: with T0 at y = 100 and
  // a step of 20, they are drawn at 80 and 60.
  Set2Floats(g, pen, x, SubS(t0y, step));
  TextObjectDrawString(g, v_text, pen, colour, line.data(), 2);
  if (p.name.length != 0) {
    GuestAddr name = AddrOf(object, &DisplayObject61::name);
    float limit = SubS(width, F(g, t.limitLess));
    // The measuring call starts from the kind's scale and answers the horizontal scale for the
    // width limit. It has to be stored before the name is drawn; the vertical scale stays as set
    // above.
    p.nameText.scaleX = TextSetScaleAndMeasure(g, n_text, stl::WString::Data(g, name), limit, sx);
    auto& pv = g.ref<Vec2>(pen);
    pv.y = SubS(pv.y, step);
    TextObjectDrawString(g, n_text, pen, colour, stl::WString::Data(g, name), 2);
  }
}

}  // namespace

// Rebuilds the whole plate from its fields on each call: colours, then rectangles placed relative
// to the frame, then texts placed relative to the indicator. The two text passes depend on the
// colour, glyph set and origin worked out here.
void DisplayObject61::UpdateGeometry(Guest g, GuestAddr object) {
  auto& p = g.ref<DisplayObject61>(object);
  auto& colour = p.base.base.colourA;
  colour[3] = p.alpha;
  // The glyphs are emptied in every display mode, so strings do not pile up from call to call and
  // none remain after a change out of mode 1.
  EmptyGlyphString(g, AddrOf(object, &DisplayObject61::glyphs));
  auto& member_colour = p.glyphs.vertices.base.base.colourA;
  member_colour[0] = colour[0];
  member_colour[1] = colour[1];
  member_colour[2] = colour[2];
  member_colour[3] = p.alpha;
  const DisplayObject& o = p.base;
  float sx = o.flipX ? -float(o.scale.x) : float(o.scale.x);
  float sy = o.flipY ? -float(o.scale.y) : float(o.scale.y);

  bool mode1 = DisplayModeIs1(g);
  uint32_t kind = p.kind;
  const PlateLayout& l = kPlateLayouts[LayoutRow(mode1, kind)];
  if (mode1) p.glyphs.glyphSet = kind == 1 || kind == 2 ? 1u : 0u;
  Pair f = Read(g, l.f), q = Read(g, l.q), b = Read(g, l.b), r1 = Read(g, l.r1), r2 = Read(g, l.r2),
       na = Read(g, l.na), nb = Read(g, l.nb);
  float indicator_x = F(g, l.i);
  float spacing = F(g, mode1 ? addr::kCoordLow : 0x82000DA4);
  // Turns `q` into an offset from the object's position. The frame's scaled width is added further
  // down, once the writer can look up the cell.
  q = {AddS(f.x, q.x), AddS(f.y, q.y)};
  // The append routine counts rectangles in this field; without the reset a second call would find
  // the list already filled.
  p.count = 0;
  // A highlight lowers green and blue and leaves red high. Only three components are written, so
  // the alpha stored above survives.
  float tint = F(g, p.highlight ? addr::kCoordLow : addr::kCoordHigh);
  Set3Floats(g, AddrOf(object, &GraphicsObject::colourA), F(g, addr::kCoordHigh), tint, tint);

  PlateWriter out(g, object, l.table, sx, sy);
  float X = o.position.x, Y = o.position.y;
  float x0 = AddS(X, f.x), y0 = AddS(Y, f.y);
  out.Rect(l.frame, x0, AddS(x0, out.ScaledW(l.frame)), y0,
           FmaddS(out.Cell(l.frame).size.y, sy, y0));
  q.x = AddS(q.x, out.ScaledW(l.frame));
  // `p0` is the frame's corner, the origin for bars, numbers, indicator and texts; `p1` is the
  // second picture's corner, the origin for the badge.
  const Pair p0{x0, y0}, p1{AddS(X, q.x), AddS(Y, q.y)};

  uint32_t n = p.badge;
  if (DisplayModeIs1(g)) {
    if (n != 0) out.At(l.second, p1.x, p1.y);
  } else {
    out.At(l.second + (n != 0 ? 1 : 0), p1.x, p1.y);
  }
  // Selector 1 takes the first badge cell and any other non-zero value the second: 131 or 132 for
  // kind 1 outside mode 1.
  if (n != 0) out.At(l.badge + (n != 1 ? 1 : 0), AddS(p1.x, b.x), AddS(p1.y, b.y));

  struct Bar {
    int32_t cell;
    float ratio;
    Pair at;
  };
  // Within each pair the bar that lingers after a fall is appended first and the quick one second
  // at the same corner, so their order decides which overlies the other.
  const Bar bars[] = {{l.bar + 2, p.bar1, r1},
                      {l.bar, p.bar2, r1},
                      {l.bar + 3, p.bar3, r2},
                      {l.bar + 1, p.bar4, r2}};
  for (const Bar& bar : bars) {
    float bx = AddS(p0.x, bar.at.x), by = AddS(p0.y, bar.at.y);
    const SpriteCell& c = out.Cell(bar.cell);
    // The ratio shortens the width alone: a cell 100 wide at ratio 0.5 and scale 1, starting at x
    // = 20, ends at x = 70.
    out.Rect(bar.cell, bx, FmaddS(MulS(c.size.x, bar.ratio), sx, bx), by, FmaddS(c.size.y, sy, by));
  }

  out.Digits(p.numberA, l.digits, AddS(p0.x, na.x), AddS(p0.y, na.y), 4, spacing);
  int32_t vb = p.numberB;
  bool negative = vb < 0;
  if (negative) vb = rex::ppc::SubW(0, vb);
  float line_b = AddS(p0.y, nb.y);
  // The answered pen lies just beyond the leading digit, which is where the minus belongs, so the
  // digits must be drawn first. For -42 with base 12 the cells are 14, 16 and then the minus.
  float pen = out.Digits(vb, l.digits, AddS(p0.x, nb.x), line_b, 5, spacing);
  if (negative) out.At(l.minus, pen, line_b);

  // The state comes from a plain field and becomes part of a cell index, so it is held to the
  // twelve pictures that exist per kind.
  int32_t state = std::clamp(int32_t(p.indicator), 0, 11);
  // Three kinds of twelve states make the 36 cells that separate the unnamed set from the named
  // one. In mode 1, kind 1 with a name and state 3 gives 64 + 36 + 3 = 103.
  int32_t cell = l.indicator + (p.name.length != 0 ? 36 : 0) + state;
  float ix = AddS(p0.x, indicator_x), ih = out.ScaledH(cell);
  float iy = SubS(p0.y, ih);
  // This rectangle can be the seventeenth: frame, second picture, badge, four bars, four digits
  // for each number, and a minus come before it. That fills the list, so another picture would
  // need a larger capacity.
  out.Rect(cell, ix, FmaddS(out.Cell(cell).size.x, sx, ix), iy, AddS(iy, ih));

  // The texts, from T0 = (X + F.x + I, Y + F.y).
  float t0x = AddS(p0.x, indicator_x), t0y = p0.y;
  LocalWString s1(g);
  int32_t c_value = p.valueC;
  // Value D needs all three: value C at most 199, a game mode other than 2, and its show flag set.
  // Value C = 200 already switches to the fallback text, which takes no argument.
  if (c_value > 199 || GameStateView(g).gameMode == 2 || p.showsValueD == 0) {
    FormatWideString(g, s1.addr(), kPlateFallbackFormat);
  } else {
    FormatWideString(g, s1.addr(), kPlateValueDFormat, int32_t(p.valueD));
  }
  LocalWString s2(g);
  FormatWideString(g, s2.addr(), kPlateValueCFormat, c_value);
  // Both strings are locals of this call, so the text pass has to consume them before it returns.
  if (DisplayModeIs1(g)) {
    PlaceGlyphTexts(g, object, t0x, t0y, s1.addr(), s2.addr());
  } else {
    QueueObjectTexts(g, object, t0x, t0y, s1.addr(), s2.addr());
  }
  // The holders are registered after the text pass because, outside mode 1, that pass is what puts
  // text into them.
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject61::nameText));
  RegisterQuadListIfAny(g, AddrOf(object, &DisplayObject61::valueText));
}

}  // namespace qf
