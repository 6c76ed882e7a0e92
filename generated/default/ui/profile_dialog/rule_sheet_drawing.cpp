/*
 * Lays out the sheet from the font's scaled line height, queues each label and value through one
 * shared work string, then sets up and registers the grid cells. On the way it writes the
 * highlight's position for the element or cell under the sheet cursor. The highlight is built from
 * that position and the two bars from the highlight's vertices, so the order sheet, highlight,
 * bars, overlay has to stay. Text scale, highlight position and overlay alpha live in the view and
 * carry over between draws.
 */
#include "quillfang_pch.h"

// The profile dialog's rule sheet on screen: the sheet's texts and kind grid for the designated
// record, the highlight and its two frame bars under the sheet cursor, and the overlay that dims
// the sheet while one of its sub-pages is open.

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_text.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/text/string_format.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"
#include "world/display/display_object.h"

namespace qf {
namespace {

using View = SystemDialogView;
using namespace rule_sheet;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kSheetTextFlags = 4, kGridNumberFlags = 2;
constexpr uint8_t kGameModeCurrentRules = 3;

// The 8-bit channel of a colour component: saturated to an integer, its low byte kept.
uint32_t Channel(float c) {
  // 0.5 gives 127.5 and so 127. The mask wraps rather than clamps: a component of 2.0 gives 510,
  // whose low byte is 254.
  return uint32_t(rex::ppc::ToInt32(MulS(c, kChannelScale))) & 0xFF;
}

// Whether the element shows for this record and game mode.
bool Shown(const SheetElement& e, bool variant, bool current_rules) {
  switch (e.shown) {
    case SheetShown::kAlways:
      return true;
    case SheetShown::kNotCurrentRules:
      return !current_rules;
    case SheetShown::kVariantClear:
      return !variant;
    case SheetShown::kVariantSet:
      return variant;
  }
  return false;
}

// The per-frame state of one sheet draw: its text object, colours, the work string, and where
// the highlight goes.
class SheetPainter {
 public:
  SheetPainter(Guest g, GuestAddr view)
      : g_(g),
        view_(view),
        text_(AddrOf(view, &View::sheetText)),
        work_(g),
        at_(g),
        label_(g),
        value_(g),
        dim_(g) {
    float one = g.f32(addr::kCoordHigh);
    label_.SetAll(one);
    value_.SetAll(one);
    value_.SetRgb(kValueTint[0], kValueTint[1], kValueTint[2]);
    dim_.SetAll(one);
    dim_.SetRgb(kDimLevel, kDimLevel, kDimLevel);
  }

  // Every caller gets the same string, emptied, so a text must be queued and measured before the
  // next call.
  GuestAddr Work() {
    dialog::MakeEmpty(g_, work_.addr());
    return work_.addr();
  }
  // Queues the work string at (x, y).
  void Queue(float x, float y, GuestAddr colour) {
    dialog::DrawWString(g_, text_, at_.Set(x, y), colour, work_.addr(), kSheetTextFlags);
  }
  float Width() { return GetTextWidth(g_, text_, stl::WString::Data(g_, work_.addr())); }
  // Moves the highlight only for the element under the cursor; calls for other elements leave its
  // position as it was.
  void Place(int32_t cursor, float x, float y) {
    if (DialogView(g_, view_).sheetCursor != cursor) return;
    Set2Floats(g_, HighlightPosition(), x, y);
  }
  GuestAddr HighlightPosition() const {
    return AddrOf(AddrOf(AddrOf(view_, &View::sheetHighlight), &QuadSpriteA::rectangle),
                  &QuadRectangle::position);
  }
  GuestAddr label() const { return label_.addr(); }
  GuestAddr value() const { return value_.addr(); }
  GuestAddr dim() const { return dim_.addr(); }
  GuestAddr work() const { return work_.addr(); }

 private:
  Guest g_;
  GuestAddr view_, text_;
  dialog::LocalWString work_;
  dialog::Vec2Record at_;
  dialog::Vec4Record label_, value_, dim_;
};

// The value text of an element with a value column, appended to `out`. A saved byte outside its
// text map shows an empty text; a rate byte outside the word table reads word 0.
void AppendValue(Guest g, const SheetElement& e, GuestAddr record, GuestAddr out) {
  const auto& r = g.ref<ProfileRecord>(record);
  int32_t id = 0;
  switch (e.value) {
    case SheetValue::kNone:
      return;
    case SheetValue::kRate: {
      // A word of 150 times 0.01 is shown as x1.50.
      uint32_t index = r.rate < kRateWords ? r.rate : 0;
      float w = MulS(float(int32_t(LookupWordTableB(g, index))), kRateScale);
      dialog::StackLiteral format(g, kRateFormat);
      FormatWideString(g, out, format.addr(), double(w));
      return;
    }
    case SheetValue::kVariant:
      id = (r.flags & ProfileRecord::kCollidable) ? 1 : 0;
      break;
    case SheetValue::kByte:
      // The saved byte is read as signed, so 0xFF becomes -1 and must pass the map check below
      // like any other id.
      id = int8_t(g.u8(record + e.byte));
      break;
    case SheetValue::kByteInModeOne:
      id = int8_t(uint8_t(GetByteIfGameModeOne(g, record)));
      break;
  }
  if (!dialog::TextIdInMap(g, e.values, id)) return;
  stl::WString::AppendText(g, out, LookupText(g, text_getters::kTextGetters[e.values], id));
}

// Any source other than kFlags reads flagWord, so callers must rule out kNone first, as
// DrawRuleSheet does.
bool BitSet(const SheetElement& e, const ProfileRecord& r) {
  return e.bitSource == SheetBit::kFlags ? (r.flags & e.bit) != 0 : (r.flagWord & e.bit) != 0;
}

}  // namespace

void ProfileDialog::DrawRuleSheet(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  rex::GuestStackFrame local(g, sizeof(ProfileRecord));
  GuestAddr record = local.addr();
  CopyProfileRecordForPage(g, view, record);
  const auto& r = g.ref<ProfileRecord>(record);
  bool variant = r.flags & ProfileRecord::kCollidable;
  bool current_rules = GameStateView(g).gameMode == kGameModeCurrentRules;

  GuestAddr text = AddrOf(view, &View::sheetText);
  // With a font height of 16 after scaling, line is 16 + 4 = 20 and gap is 10. The header then
  // sits at 130 + 10 = 140, the toggles start at 140 + 20 + 10 = 170, the options at 170 + 5 x 20
  // + 10 = 280 and the second options at 280 + 20 + 10 = 310.
  float line = AddS(MulS(FontGetLineHeight(g, text), v.sheetText.scaleY), kLineSpacing);
  float gap = MulS(line, kGapFactor);
  float header_y = AddS(kTop, gap);
  float toggle_top = AddS(AddS(header_y, line), gap);
  float option_y = AddS(AddS(toggle_top, MulS(line, kOptionLineRows)), gap);
  float second_y = AddS(AddS(option_y, line), gap);
  // The toggle columns start at 120, 340 and 540. The index is the group's distance from
  // kTogglesA, so the three toggle groups must stay consecutive in the enum.
  const float column_x[] = {kColumnX, kToggleColumnB, AddS(kToggleColumnB, kColumnStep)};
  // While option1 is 1, HandleSheetInput refuses to open the list of option3; the dim label shows
  // this on the sheet.
  bool dims_option3 =
      v.purpose == kProfileRuleSheet && v.menu.widget.closedByAccept && r.option1 == 1;
  uint32_t language = GetLanguageIndex(g);

  SheetPainter p(g, view);
  for (const SheetElement& e : kSheetElements) {
    if (!Shown(e, variant, current_rules)) continue;
    float x = 0.0f, y = 0.0f;
    switch (e.group) {
      case SheetGroup::kHeader:
        x = AddS(kColumnX, MulS(float(e.position), kColumnStep));
        y = header_y;
        break;
      case SheetGroup::kTogglesA:
      case SheetGroup::kTogglesB:
      case SheetGroup::kTogglesC:
        x = column_x[uint32_t(e.group) - uint32_t(SheetGroup::kTogglesA)];
        y = AddS(toggle_top, MulS(float(e.position), line));
        break;
      case SheetGroup::kOptions:
      case SheetGroup::kSecondOptions:
        x = AddS(kColumnX, MulS(float(e.position), kColumnStep));
        y = e.group == SheetGroup::kOptions ? option_y : second_y;
        break;
    }
    GuestAddr label = LookupText(g, text_getters::kTextGetters[e.label], e.labelId);
    if (e.bitSource != SheetBit::kNone) {
      GuestAddr s = p.Work();
      dialog::AppendLiteral(g, s, BitSet(e, r) ? kOnMark : kOffMark);
      if (label) stl::WString::AppendText(g, s, label);
      p.Queue(x, y, p.label());
      p.Place(e.cursor, x, y);
      continue;
    }
    bool scaled = e.group == SheetGroup::kSecondOptions && e.position == 0;
    // The narrower scale must be set before the label is queued and stay until the value is
    // queued: Width measures with the same text object, and the value starts where the label ends.
    if (scaled) {
      v.sheetText.scaleX = language == 2 || language == 3 ? kScaleLanguages23
                           : language == 5                ? kScaleLanguage5
                                                          : kDefaultScale;
    }
    GuestAddr s = p.Work();
    if (label) stl::WString::AppendText(g, s, label);
    bool dim = dims_option3 && e.cursor == kSheetOption3;
    p.Queue(x, y, dim ? p.dim() : p.label());
    p.Place(e.cursor, x, y);
    float width = p.Width();
    s = p.Work();
    dialog::AppendLiteral(g, s, kSeparator);
    AppendValue(g, e, record, s);
    p.Queue(AddS(x, width), y, p.value());
    if (scaled) v.sheetText.scaleX = kDefaultScale;
  }

  // The kind grid.
  float one = g.f32(addr::kCoordHigh), zero = g.f32(addr::kCoordLow);
  GuestAddr grid_text = AddrOf(view, &View::gridText);
  dialog::Vec4Record number_colour(g);
  number_colour.SetAll(one);
  dialog::Vec2Record at(g);
  const auto& state = GameStateView(g);
  // The cursor's cell gets the additive pass only while the sheet itself has focus, which it loses
  // when a sub-page opens.
  bool sheet_active =
      v.purpose == kProfileRuleSheet && v.menu.widget.closedByAccept && v.sheetFocus;
  for (uint32_t i = 0; i < View::kGridCells; ++i) {
    GuestAddr cell = AddrOf(view, &View::gridCells) + i * View::kElementSize;
    auto& d = g.ref<DisplayObject>(cell);
    GuestAddr entry_at = ProfileRecord::GetKindEntryById(g, record, i);
    const auto& entry = g.ref<KindEntry>(entry_at);
    GuestAddr colour = AddrOf(cell, &GraphicsObject::colourA);
    // Three looks per cell: a kind whose flag bit is clear is black, an enabled one is white with
    // its two levels written on it, and a disabled one is dimmed without numbers.
    if (!TestBit(state.flagWords, i)) {
      Set3Floats(g, colour, zero, zero, zero);
      g.set_u8(cell + DisplayObject50::kVariant, 1);
      g.set_u32(cell + DisplayObject50::kVariantB, 1);
    } else if (entry.flags & KindEntry::kEnabled) {
      Set3Floats(g, colour, one, one, one);
      GuestAddr s = p.Work();
      dialog::StackLiteral format(g, kLevelPairFormat);
      FormatWideString(g, s, format.addr(), int32_t(entry.valueA), int32_t(entry.valueB));
      // For a cell at y 200 with vertical scale 1 this gives 200 + 24 x 0.5 - 6 = 206. The rise
      // grows with the cell's scale, the lift does not.
      float y = SubS(AddS(d.position.y, MulS(MulS(d.scale.y, kGridNumberRise), kGapFactor)),
                     kGridNumberLift);
      dialog::DrawWString(g, grid_text, at.Set(d.position.x, y), number_colour.addr(), s,
                          kGridNumberFlags);
      g.set_u8(cell + DisplayObject50::kVariant,
               uint8_t(KindEntryCheck(g, entry_at, variant ? 1 : 0)));
      g.set_u32(cell + DisplayObject50::kVariantB, 0);
    } else {
      Set3Floats(g, colour, kDimLevel, kDimLevel, kDimLevel);
      g.set_u8(cell + DisplayObject50::kVariant, 0);
    }
    // Cleared on every cell first, so the cell the cursor has left loses the pass.
    g.set_u8(cell + DisplayObject50::kAdditivePass, 0);
    if (v.sheetCursor == int32_t(kSheetFirstGridCell + i)) {
      if (sheet_active) g.set_u8(cell + DisplayObject50::kAdditivePass, v.sheetFocus);
      Set2Floats(g, p.HighlightPosition(), kGridHighlightX, kGridHighlightY);
    }
    DisplayObject50::UpdateGeometry(g, cell);
    RegisterDrawable(g, cell);
  }

  RegisterQuadListIfAny(g, text);
  RegisterQuadListIfAny(g, AddrOf(view, &View::sheetText2));
  RegisterQuadListIfAny(g, grid_text);
}

// Sets the quad's size but not its place, which DrawRuleSheet must have written before this runs.
void ProfileDialog::DrawSheetHighlight(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  if (v.purpose != kProfileRuleSheet || !v.menu.widget.closedByAccept || !v.sheetFocus) return;
  GuestAddr highlight = AddrOf(view, &View::sheetHighlight);
  QuadRectangle& rect = v.sheetHighlight.rectangle;
  int32_t cursor = v.sheetCursor;
  // A cursor between the rows and the grid would match neither range and keep the last size.
  if (cursor >= 0 && cursor < kSheetRows) {
    rect.pivot.x = kRowOffset;
    rect.size.x = kRowExtentA;
    rect.size.y = kRowExtentB;
  } else if (cursor >= kSheetFirstGridCell && cursor < kSheetCursors) {
    rect.pivot.x = kCellOffset;
    rect.size.x = kCellExtentA;
    rect.size.y = kCellExtentB;
  }
  // Must come before the bars, whose ends are taken from the vertices this call builds.
  rex::CallVirtual<void>(g, highlight, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, highlight);

  // The bars along the highlight's top and bottom edges; the bottom one mirrors the gradient.
  const QuadVertex* q = v.sheetHighlight.vertex;
  const Vec4& a = v.menu.widget.cursorColourA;
  const Vec4& b = v.menu.widget.cursorColourB;
  auto pack = [](const Vec4& c) {
    // Alpha goes in the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 packs to
    // 0xFFFF7F00.
    return Channel(c.a) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
  };
  for (uint32_t i = 0; i < 2; ++i) {
    QuadSpriteC& bar = v.sheetFrames[i];
    // The bottom bar is moved up by its own width: with the lower edge at 124 and a width of 4 its
    // y is 120.
    float y = i == 0 ? float(q[0].y) : SubS(q[2].y, bar.width);
    bar.first.x = q[0].x;
    bar.first.y = y;
    bar.second.x = q[1].x;
    bar.second.y = y;
    // The first end takes colour A on the top bar and colour B on the bottom one, the second end
    // the reverse.
    bar.vertex[0].colour = pack(i == 0 ? a : b);
    bar.vertex[1].colour = pack(i == 0 ? b : a);
    GuestAddr at = AddrOf(view, &View::sheetFrames) + i * sizeof(QuadSpriteC);
    rex::CallVirtual<void>(g, at, kQuadSpriteSlotBuildVertices);
    RegisterDrawable(g, at);
  }
}

void ProfileDialog::DrawListAndSheet(Guest g, GuestAddr view) {
  MenuWidget::DrawEntries(g, view);
  DrawSheetStep(g, view);
}

void ProfileDialog::DrawSheetStep(Guest g, GuestAddr view) {
  DrawRuleSheet(g, view);
  DrawSheetHighlight(g, view);
  View& v = DialogView(g, view);
  float target = v.sheetSubState == 0 ? g.f32(addr::kCoordLow) : kFadeOpen;
  be<float>& alpha = v.dimOverlay.header.colour[3];
  // The two factors add up to 1, so alpha settles at the target instead of drifting past it. From
  // 0 with a sub-page open it goes 0.12, 0.216 and on towards 0.6; back on the sheet it shrinks by
  // a fifth per draw. The speed therefore depends on how often this runs.
  alpha = AddS(MulS(alpha, kFadeDecay), MulS(target, kFadeGain));
  GuestAddr overlay = AddrOf(view, &View::dimOverlay);
  rex::CallVirtual<void>(g, overlay, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, overlay);
}

}  // namespace qf
