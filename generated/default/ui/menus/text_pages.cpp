/*
 * Lays out a framed menu's text page from constant tables and queues its lines.
 * FramedMenuWidget::Draw fades the frame quad first; with closedByAccept set it then draws the
 * selector row and makes a virtual call to the class's DrawPage. That picks a PageDef by the
 * widget's selectedIndex and hands it to DrawPageRows, which moves a running y down the page and
 * calls back through the menu's slots for status and label-value lines. Page and selector row
 * write into the same primaryText, so its quad list is registered last, once both have added their
 * strings.
 */
#include "quillfang_pch.h"

#include "ui/menus/text_pages.h"

#include <initializer_list>
#include <iterator>
#include <type_traits>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/panel_values.h"
#include "world/display/display_placement.h"
#include "world/fighter_services/view_projection.h"

namespace qf {

using dialog::LocalWString;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {
// The row of bank 3's getter of `map`.
constexpr size_t Bank3(int16_t map) {
  return dialog::TextGetterRow(3, map);
}
}  // namespace

namespace pages {

namespace {

// A counted page never has this many entries; a count word beyond it is damaged.
constexpr int32_t kMaxCountedEntries = 10000;

GuestAddr Primary(GuestAddr menu) {
  return AddrOf(menu, &Widget::primaryText);
}

// The text of one operand: a single piece as it stands, joined pieces in `temp`.
GuestAddr PieceText(Guest g, size_t getter, uint32_t part) {
  // Table operands mix two kinds of number: 0x820187F0 is already the address of a wide literal
  // and is returned as it stands, while 1 is looked up as entry 1 of the page's map.
  if (part >= rex::kImageBase) return part;
  return LookupText(g, text_getters::kTextGetters[getter], int32_t(part));
}
// The result may point into temp, so temp has to outlive the draw call that uses it. Pieces are
// appended, which means temp must be empty on entry. An operand without pieces gives 0, which
// DrawStatusLine takes as no text.
GuestAddr OperandText(Guest g, size_t getter, const PageText& t, const LocalWString& temp) {
  if (t.count == 0) return 0;
  if (t.count == 1) return PieceText(g, getter, t.parts[0]);
  for (uint8_t i = 0; i < t.count; ++i) {
    GuestAddr piece = PieceText(g, getter, t.parts[i]);
    // A piece whose lookup gives 0 is left out, and the remaining pieces still join in their
    // order.
    if (piece) stl::WString::AppendText(g, temp.addr(), piece);
  }
  return temp.data();
}

struct Metrics {
  float step, indent, half;
};

}  // namespace

// Gaps are added to y before a row and the line step after it, so a row's gap never moves the rows
// above. A page with a counted part is drawn from that alone and its rows are not looked at.
void DrawPageRows(Guest g, GuestAddr menu, const PageDef& page) {
  auto& w = g.ref<Widget>(menu);
  GuestAddr text = Primary(menu);
  float lh = FontGetLineHeight(g, text);
  // Despite its name, the scale constant is a term here, not a factor: it is extra spacing added
  // to the scaled line height.
  float step = AddS(MulS(lh, w.primaryText.scaleY), g.f32(addr::kProfilerDisplayScale));
  const float indent_factor = g.f32(comp::kStartCompositeX);
  const float indent = MulS(MulS(indent_factor, lh), w.primaryText.scaleX);
  const float half_factor = g.f32(addr::kHalf);
  float half = MulS(step, half_factor);
  const float x0 = g.f32(addr::kOverlayTextX);
  const float group = g.f32(ui::kPageGroupGap), section = g.f32(ui::kPageSectionGap);
  float y = g.f32(ui::kPageFirstRowY);
  // The deep indent is the single indent times the factor once more, not twice the single one. If
  // the factor were 3, the two levels would lie 3 and 9 scaled line heights to the right of x0.
  auto x_for = [&](uint8_t in) {
    return in == 0 ? x0 : AddS(x0, in == 1 ? indent : MulS(indent, indent_factor));
  };

  if (page.counted) {
    const CountedPage& c = *page.counted;
    // The word is read as signed, so one with its top bit set becomes negative, passes the limit
    // check below and draws no entries.
    int32_t count = int32_t(g.u32(c.countWord));
    if (count > kMaxCountedEntries) {
      REX_LOG_ONCE(rex::UiLog(), warn, "a text page's entry count {} at 0x{:08X}; {} drawn", count,
                   c.countWord, kMaxCountedEntries);
      count = kMaxCountedEntries;
    }
    for (int32_t k = 0; k < count; ++k) {
      // The masks hold 32 entries, and shifting 1u by 32 or more is undefined. Entries from 32 on
      // therefore get no bit and are drawn plain, without gap or indent.
      uint32_t bit = k < 32 ? 1u << k : 0u;
      if (c.halfGaps & bit) y = AddS(y, half);
      int32_t status = (c.alarms & bit) ? kPageStatusAlarm : kPageStatusPlain;
      GuestAddr label = LookupText(g, text_getters::kTextGetters[page.getter], k);
      // The call goes through the menu's slot, so a class that replaces the status line is
      // respected here too. The zero address stands for a line without a value.
      rex::CallVirtual<void>(g, menu, FramedMenuWidget::kSlotDrawStatusLine, label, GuestAddr(0),
                             status, x_for((c.indents & bit) ? 1 : 0), y);
      y = AddS(y, step);
    }
    return;
  }

  // The draw calls take guest addresses, so position and colour live in one guest stack frame, the
  // Vec4 directly after the Vec2.
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), white = frame.addr() + sizeof(Vec2);
  const float full = g.f32(addr::kCoordHigh);
  for (size_t i = 0; i < page.rows.size(); ++i) {
    const PageRow& row = page.rows[i];
    // The gap bits are independent and add up: a row marked with Gs carries 1 | 2 = 3 and moves
    // down by the group gap and then the section gap.
    if (row.gap & kGapGroup) y = AddS(y, group);
    if (row.gap & kGapSection) y = AddS(y, section);
    if (row.gap & kGapHalf) y = AddS(y, half);
    float x = x_for(row.indent);
    // Both strings are made anew for each row because OperandText appends to them. They are
    // separate because label and value are in use during the same draw call.
    LocalWString label_temp(g), value_temp(g);
    GuestAddr label = OperandText(g, page.getter, row.label, label_temp);
    switch (row.kind) {
      case RowKind::kHeading:
        // A heading without text draws nothing but still takes up its line, since the step after
        // the switch is added regardless.
        if (label) {
          Set2Floats(g, at, x, y);
          Set4Floats(g, white, full, full, full, full);
          TextObjectDrawString(g, text, at, white, label, 0);
        }
        break;
      case RowKind::kStatus:
        rex::CallVirtual<void>(g, menu, FramedMenuWidget::kSlotDrawStatusLine, label,
                               OperandText(g, page.getter, row.value, value_temp), row.status, x,
                               y);
        break;
      case RowKind::kLabelValue:
        rex::CallVirtual<void>(g, menu, FramedMenuWidget::kSlotDrawLabelValueLine, label,
                               OperandText(g, page.getter, row.value, value_temp), x, y);
        break;
    }
    // The shrink comes before the step below is added, so the distance under this very row is
    // already the compact one. With compactAfter 1, the step from row 0 to row 1 is full and the
    // step from row 1 to row 2 is compact. The half gap is worked out again from the new step,
    // while the indents keep their size.
    if (int32_t(i) == page.compactAfter) {
      step = MulS(step, g.f32(addr::kFloat82008814));
      half = MulS(step, half_factor);
    }
    y = AddS(y, step);
  }
}

}  // namespace pages

// --- the line primitives -----------------------------------------------------------------------

namespace {

using pages::CountedPage;
using pages::PageDef;
using pages::PageRow;
using pages::PageText;
using pages::RowKind;

// The suffix of a status line: its text (bank 3 map 4, 2 or 3) and its red, green and blue, E
// the half factor and W the full level.
struct StatusSuffix {
  // A row number in text_getters::kTextGetters; DrawStatusLine looks up entry 0 of that map.
  size_t getter;
  bool red, green, blue;  // true: W, false: E
};
// Indexed directly by PageLineStatus, so the order has to stay blue, red, green for statuses 0, 1
// and 2. Statuses 3 and 4 have no element because DrawStatusLine returns before it gets here.
constexpr StatusSuffix kStatusSuffixes[] = {
    {.getter = Bank3(4), .red = false, .green = false, .blue = true},
    {.getter = Bank3(2), .red = true, .green = false, .blue = false},
    {.getter = Bank3(3), .red = false, .green = true, .blue = false},
};

}  // namespace

// Draws up to three strings side by side: the label, the value behind its lead, and the coloured
// suffix. The variable width adds up what has been drawn so far, so each string starts where the
// one before it ended, and a missing one leaves no hole.
void FramedMenuWidget::DrawStatusLine(Guest g, GuestAddr menu, GuestAddr label, GuestAddr value,
                                      int32_t status, float x, float y) {
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  const float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set4Floats(g, colour, full, full, full, full);
  // The alarm colour replaces white for label and value alike. The other statuses keep those two
  // white and colour their suffix alone.
  if (status == kPageStatusAlarm) Set4Floats(g, colour, full, dim, dim, full);
  float width = g.f32(addr::kCoordLow);
  if (label) {
    TextObjectDrawString(g, text, Set2(g, at, x, y), colour, label, 0);
    width = GetTextWidth(g, text, label);
  }
  LocalWString temp(g);
  if (value) {
    // The lead is joined to the value before drawing, so one measurement covers both and the
    // suffix starts after the pair.
    stl::WString::AppendText(g, temp.addr(), panel_values::kProfileLineLead);
    stl::WString::AppendText(g, temp.addr(), value);
    TextObjectDrawString(g, text, Set2(g, at, AddS(x, width), y), colour, temp.data(), 0);
    width = AddS(width, GetTextWidth(g, text, temp.data()));
  }
  if (status == kPageStatusPlain || status == kPageStatusAlarm) return;
  LocalWString suffix_text(g);
  stl::WString::AppendText(g, suffix_text.addr(), ui::kPageStatusPrefix);
  // The unsigned comparison also turns away negative numbers: -1 becomes 4294967295. A status
  // outside the enum then draws the bare prefix in the colour already set.
  if (uint32_t(status) < std::size(kStatusSuffixes)) {
    const StatusSuffix& s = kStatusSuffixes[uint32_t(status)];
    GuestAddr suffix = LookupText(g, text_getters::kTextGetters[s.getter], 0);
    if (suffix) stl::WString::AppendText(g, suffix_text.addr(), suffix);
    // Sets red, green and blue and leaves the alpha written by Set4Floats above. Status 1, for
    // example, gives (full, dim, dim).
    Set3Floats(g, colour, s.red ? full : dim, s.green ? full : dim, s.blue ? full : dim);
  }
  TextObjectDrawString(g, text, Set2(g, at, AddS(x, width), y), colour, suffix_text.data(), 0);
}

// Draws the label with its blue dimmed, then the lead and the value in white. Lead and value are
// separate draws here, so the value's x is x plus the measured widths of label and lead.
void FramedMenuWidget::DrawLabelValueLine(Guest g, GuestAddr menu, GuestAddr label, GuestAddr value,
                                          float x, float y) {
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  const float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set4Floats(g, colour, full, full, dim, full);
  TextObjectDrawString(g, text, Set2(g, at, x, y), colour, label, 0);
  float w1 = GetTextWidth(g, text, label);
  Set3Floats(g, colour, full, full, full);
  float x1 = AddS(x, w1);
  TextObjectDrawString(g, text, Set2(g, at, x1, y), colour, panel_values::kProfileLineLead, 0);
  float w2 = GetTextWidth(g, text, panel_values::kProfileLineLead);
  TextObjectDrawString(g, text, Set2(g, at, AddS(x1, w2), y), colour, value, 0);
}

// Returns the address it has just filled so that a position can be written inside a draw call's
// argument list. Callers reuse the same slot for one string after another.
GuestAddr FramedMenuWidget::Set2(Guest g, GuestAddr at, float x, float y) {
  Set2Floats(g, at, x, y);
  return at;
}

// A framed menu without a page of its own gets this empty one, because Draw calls the slot in any
// case.
void FramedMenuWidget::DrawPage(Guest, GuestAddr) {}

// --- the page tables -----------------------------------------------------------------------------

namespace {

// The count comes from the number of arguments, and a fifth piece does not compile because parts
// has room for four. T(0, 0x82018754, 1, 0x8201874C) joins entry 0, a literal, entry 1 and another
// literal, with count 4.
template <class... P>
constexpr PageText T(uint32_t first, P... rest) {
  return {{first, uint32_t(rest)...}, uint8_t(1 + sizeof...(P))};
}
// A heading is drawn by DrawPageRows itself, which reads neither its value nor its status.
constexpr PageRow H(PageText t) {
  return {RowKind::kHeading, 0, 0, t, {}, 0};
}
// The last argument is a PageLineStatus: 0, 1 and 2 add a coloured suffix, 3 and 4 do not.
constexpr PageRow S(PageText l, PageText v, int32_t s) {
  return {RowKind::kStatus, 0, 0, l, v, s};
}
// The form without a value: the empty PageText has count 0, so OperandText gives 0 and
// DrawStatusLine draws no lead either.
constexpr PageRow S(PageText t, int32_t s) {
  return {RowKind::kStatus, 0, 0, t, {}, s};
}
constexpr PageRow P(PageText l, PageText v) {
  return {RowKind::kLabelValue, 0, 0, l, v, 0};
}
// The marks of the tables: +g, +G, +h, > and >>.
constexpr PageRow Mark(PageRow r, uint8_t gap, uint8_t indent) {
  // Gap bits are added to those already set, so marks can be nested: Hf(Gp(r)) ends with 1 | 4 =
  // 5. An indent of 0 leaves the row's indent alone, which lets a gap mark go around an indented
  // row without moving it back.
  r.gap = uint8_t(r.gap | gap);
  if (indent) r.indent = indent;
  return r;
}
constexpr PageRow Gp(PageRow r) {
  return Mark(r, pages::kGapGroup, 0);
}
constexpr PageRow Gs(PageRow r) {
  return Mark(r, pages::kGapGroup | pages::kGapSection, 0);
}
constexpr PageRow Hf(PageRow r) {
  return Mark(r, pages::kGapHalf, 0);
}
constexpr PageRow In(PageRow r) {
  return Mark(r, 0, 1);
}
constexpr PageRow In2(PageRow r) {
  return Mark(r, 0, 2);
}

// FourCellMenuWidget, rows 0 to 7: bank 3 maps 6 to 13.
constexpr PageRow kFour0[] = {S(T(0x820187F0), T(0), 0), Gp(S(T(0x820187DC), T(1), 0)),
                              S(T(2), T(3), 0)};
// Entry numbers start again at 0 in each table because each page has its own map. Row 0 here pairs
// a literal label with entry 0, while the next two rows take both label and value from the map.
constexpr PageRow kFour1[] = {S(T(0x820187D0), T(0), 0), S(T(1), T(2), 2), Gp(S(T(3), T(4), 2))};
constexpr PageRow kFour2[] = {S(T(0x820173A4), T(0), 0),
                              Gp(S(T(0x82017384), T(1), 0)),
                              Hf(Gp(S(T(0x82017390), T(2), 1))),
                              S(T(0x82018720), T(3), 2),
                              In(S(T(4), 3)),
                              Hf(S(T(0x820187C8), T(5), 1)),
                              S(T(0x820187C0), T(6), 2),
                              In(S(T(7), 3))};
constexpr PageRow kFour3[] = {S(T(0x820187B8), T(0), 1), Gp(S(T(0x82018798), T(1), 1)),
                              Gp(S(T(0x82018788), T(2), 1)), Gp(S(T(0x8201877C), T(3), 2))};
// The same three literals label both indented groups, whose values are entries 1 to 3 and 5 to 7.
// The last row joins entry 8 with a literal as its label and stands apart by the group and section
// gaps.
constexpr PageRow kFour4[] = {
    S(T(0x82017394), T(0), 1),     In(S(T(0x820187F0), T(1), 3)), In(S(T(0x82018768), T(2), 3)),
    In(S(T(0x8201739C), T(3), 3)), S(T(0x8201871C), T(4), 2),     In(S(T(0x820187F0), T(5), 3)),
    In(S(T(0x82018768), T(6), 3)), In(S(T(0x8201739C), T(7), 3)), Gs(S(T(8, 0x8201875C), T(9), 0))};
constexpr PageRow kFour5[] = {S(T(0, 0x82018754, 1, 0x8201874C), T(2), 0),
                              Gp(S(T(3, 0x82018740), T(4), 1)), S(T(5, 0x8201872C), T(6), 2)};
constexpr PageRow kFour6[] = {S(T(0x8201739C), T(0), 0), Gp(S(T(1), T(2), 0))};
// The label-value lines use entries in pairs, label first: 5 and 6, 7 and 8, up to 15 and 16. An
// entry added before them shifts the pairs after it.
constexpr PageRow kFour7[] = {H(T(0)),
                              In(S(T(1), 0)),
                              In(S(T(2), 1)),
                              H(T(3)),
                              Gs(H(T(4))),
                              In(P(T(5), T(6))),
                              In(P(T(7), T(8))),
                              In(P(T(9), T(10))),
                              In(P(T(11), T(12))),
                              In(P(T(13), T(14))),
                              In(P(T(15), T(16)))};
// The position in the table is the menu's selectedIndex, and the maps follow it from 6 up: index 2
// gives map 8 with kFour2. Moving an element shows another row's page.
constexpr PageDef kFourPages[] = {
    {.getter = Bank3(6), .rows = kFour0},  {.getter = Bank3(7), .rows = kFour1},
    {.getter = Bank3(8), .rows = kFour2},  {.getter = Bank3(9), .rows = kFour3},
    {.getter = Bank3(10), .rows = kFour4}, {.getter = Bank3(11), .rows = kFour5},
    {.getter = Bank3(12), .rows = kFour6}, {.getter = Bank3(13), .rows = kFour7}};

// DecoratedMenuWidget, rows 0 to 5: maps 14 to 19.
constexpr PageRow kDeco0[] = {H(T(0)),
                              S(T(0x82017398), T(1), 0),
                              In(S(T(0x820187F0), T(2), 3)),
                              In(S(T(0x82018768), T(3), 3)),
                              In(S(T(0x8201739C), T(4), 3)),
                              Gs(H(T(5))),
                              In(P(T(6), T(7))),
                              In(P(T(8), T(9))),
                              In(P(T(10), T(11))),
                              In(P(T(12), T(13))),
                              In(P(T(14), T(15)))};
constexpr PageRow kDeco1[] = {H(T(0)),        In(S(T(1), 1)), In(S(T(2), 2)),
                              In(S(T(3), 2)), H(T(4)),        H(T(5))};
constexpr PageRow kDeco2[] = {S(T(0), 0),     H(T(1)), H(T(2)), H(T(3)),
                              Gp(S(T(4), 1)), H(T(5)), H(T(6))};
// The group gap sits on the heading, which separates the two status lines above from the heading
// and its four indented lines.
constexpr PageRow kDeco3[] = {S(T(0x82018818), T(0), 1),
                              S(T(0x82017390), T(1), 2),
                              Gp(H(T(2))),
                              In(S(T(3), 0)),
                              In(S(T(4), 2)),
                              In(S(T(5), 2)),
                              In(S(T(6), 2))};
// The labels of rows 0 and 2 are an entry followed by a literal. Rows 1 and 3 are single plain
// lines, each belonging to the line above it by position alone, without an indent.
constexpr PageRow kDeco4[] = {S(T(0, 0x82018810), T(1), 1), S(T(2), 3),
                              Gp(S(T(3, 0x82018804), T(4), 2)), S(T(5), 3)};
constexpr PageRow kDeco5[] = {S(T(0, 0x820187F8), T(1), 2), S(T(2), 3)};
// The order matters beyond the texts: DecoratedMenuWidget::DrawPage registers its effects by the
// same index, for pages 4 and 5.
constexpr PageDef kDecoratedPages[] = {
    {.getter = Bank3(14), .rows = kDeco0}, {.getter = Bank3(15), .rows = kDeco1},
    {.getter = Bank3(16), .rows = kDeco2}, {.getter = Bank3(17), .rows = kDeco3},
    {.getter = Bank3(18), .rows = kDeco4}, {.getter = Bank3(19), .rows = kDeco5}};

// SixCellMenuWidget, rows 0 to 4: maps 20 to 24.
constexpr PageRow kSix0[] = {S(T(0, 0x8201320C, 1), T(2), 1), S(T(3, 0x82018860), T(4), 2),
                             S(T(5, 0x82018844), T(6), 2), S(T(7, 0x82018828), T(8), 2),
                             S(T(9, 0x8201320C, 10), T(11), 2)};
constexpr PageRow kSix1[] = {S(T(0x82018820), T(0), 0), Gp(S(T(1, 0x8201872C), T(2), 2))};
// Status 3 throughout, so the lines are plain white text without a suffix; the structure comes
// from indents and gaps alone.
constexpr PageRow kSix2[] = {S(T(0), 3),     In(S(T(1), 3)), In(S(T(2), 3)), In(S(T(3), 3)),
                             In(S(T(4), 3)), Hf(S(T(5), 3)), In(S(T(6), 3)), In(S(T(7), 3)),
                             In(S(T(8), 3)), Gp(S(T(9), 3))};
constexpr PageRow kSix3[] = {S(T(0), 3),     In(S(T(1), 3)), In(S(T(2), 3)), In(S(T(3), 3)),
                             In(S(T(4), 3)), In(S(T(5), 3)), In(S(T(6), 3)), Hf(S(T(7), 3)),
                             S(T(8), 3),     Hf(S(T(9), 3)), Hf(S(T(10), 3))};
constexpr PageRow kSix4[] = {S(T(0), 3), In(S(T(1), 3)), In(S(T(2), 3)), In(S(T(3), 3)),
                             In(S(T(4), 3))};
constexpr PageDef kSixPages[] = {{.getter = Bank3(20), .rows = kSix0},
                                 {.getter = Bank3(21), .rows = kSix1},
                                 {.getter = Bank3(22), .rows = kSix2},
                                 {.getter = Bank3(23), .rows = kSix3},
                                 {.getter = Bank3(24), .rows = kSix4}};

// TextOnlyMenuWidget, rows 0 to 5: maps 25 to 30; rows 0 to 3 counted, row 5 by language.
constexpr uint32_t Bits(std::initializer_list<uint32_t> ks) {
  // Bits({2, 5}) gives 0x24. The numbers must be below 32, the width of the masks that
  // DrawPageRows tests.
  uint32_t m = 0;
  for (uint32_t k : ks) m |= 1u << k;
  return m;
}
// The fields are count word, half gaps, indents and alarms. Entries 2 and 5 of this page have a
// half gap before them, none is indented, and entries 4 and 7 are drawn with the alarm status
// (mask 0x90).
constexpr CountedPage kCounted0{0x8206B628, Bits({2, 5}), 0, Bits({4, 7})};
// Entries 4, 5 and 6 are indented (mask 0x70). Entries 2 and 3 each have their own half gap, so
// entry 3 lies a full step and a half below entry 2.
constexpr CountedPage kCounted1{0x8206B640, Bits({2, 3}), Bits({4, 5, 6}), 0};
constexpr CountedPage kCounted2{0x8206B650, Bits({1, 2}), 0, 0};
constexpr CountedPage kCounted3{0x8206B664, Bits({2, 3}), 0, Bits({4})};
// Rows 3, 7 and 11 are built from four literals and use no entry of the map, so row and entry
// numbers drift apart: row 4 shows entry 3 and row 8 shows entry 6.
constexpr PageRow kText4[] = {
    S(T(0), 3),     Hf(S(T(1), 3)),
    In(S(T(2), 3)), In(S(T(0x820188C8, 0x820188C0, 0x820188B8, 0x820188B0), 3)),
    Hf(S(T(3), 3)), In(S(T(4), 3)),
    In(S(T(5), 3)), In(S(T(0x820188A8, 0x820188A0, 0x82018898, 0x82018890), 3)),
    Hf(S(T(6), 3)), In(S(T(7), 3)),
    In(S(T(8), 3)), In(S(T(0x82018888, 0x82018880, 0x82018878, 0x82018870), 3))};
// The label-value lines sit at the first indent, and the lines that follow them at the deep one.
constexpr PageRow kText5First[] = {
    S(T(0), 3),        Hf(S(T(1), 3)),   In(P(T(2), T(3))), In2(S(T(4), 3)),     In2(S(T(5), 3)),
    In(P(T(6), T(7))), In2(S(T(8), 3)),  In2(S(T(9), 3)),   In(P(T(10), T(11))), In2(S(T(12), 3)),
    In2(S(T(13), 3)),  In2(S(T(14), 3)), Hf(S(T(15), 3)),   In(S(T(16), 3)),     In(S(T(17), 3))};
constexpr PageRow kText5Other[] = {
    S(T(0), 3),       Hf(S(T(1), 3)),   In(P(T(2), T(3))),   In2(S(T(4), 3)),
    In2(S(T(5), 3)),  In2(S(T(6), 3)),  In(P(T(7), T(8))),   In2(S(T(9), 3)),
    In2(S(T(10), 3)), In2(S(T(11), 3)), In(P(T(12), T(13))), In2(S(T(14), 3)),
    In2(S(T(15), 3)), Hf(S(T(16), 3)),  In(S(T(17), 3)),     In(S(T(18), 3))};
// The first four pages have no rows because their number of lines is read from a guest word at
// draw time. The last element serves language index 0; TextOnlyMenuWidget::DrawPage takes another
// page for the rest.
constexpr PageDef kTextPages[] = {{.getter = Bank3(25), .rows = {}, .counted = &kCounted0},
                                  {.getter = Bank3(26), .rows = {}, .counted = &kCounted1},
                                  {.getter = Bank3(27), .rows = {}, .counted = &kCounted2},
                                  {.getter = Bank3(28), .rows = {}, .counted = &kCounted3},
                                  {.getter = Bank3(29), .rows = kText4},
                                  {.getter = Bank3(30), .rows = kText5First}};
// Row 5 in any language but the first: one more entry, and the compact step after its row 1.
constexpr PageDef kText5OtherPage{Bank3(30), kText5Other, nullptr, 1};

// DrawSelectedPage takes its bound from the array, so a lost element would leave a menu row
// without its page and raise no error. These checks turn that into a build failure.
static_assert(std::size(kFourPages) == 8);
static_assert(std::size(kDecoratedPages) == 6);
static_assert(std::size(kSixPages) == 5);
static_assert(std::size(kTextPages) == 6);
static_assert(std::size(kFour7) == 11 && std::size(kDeco0) == 11,
              "six and five label-value lines end the pages");
// Three rows of each table use two entries: 15 rows plus 3 make the 18 entries 0 to 17, and 16
// plus 3 make the 19 entries 0 to 18.
static_assert(std::size(kText5First) == 15 && std::size(kText5Other) == 16,
              "entries 0 to 17, and 0 to 18 in the other languages");

template <size_t N>
void DrawSelectedPage(Guest g, GuestAddr menu, const PageDef (&table)[N]) {
  // A negative index turns into a large unsigned number and fails the comparison below, so no page
  // is drawn for it.
  uint32_t selected = uint32_t(int32_t(g.ref<Widget>(menu).selectedIndex));
  if (selected < N) pages::DrawPageRows(g, menu, table[selected]);
}

// The registration step: every cell that is not idle, prepared and registered.
template <class Menu>
void RegisterActiveCells(Guest g, GuestAddr menu) {
  // The count is the extent of the class's own sprites array, so one template serves menus with
  // different numbers of cells.
  constexpr uint32_t kCount = std::extent_v<decltype(Menu::sprites)>;
  for (uint32_t i = 0; i < kCount; ++i) {
    GuestAddr cell = AddrOf(menu, &Menu::sprites) + i * sizeof(StatefulSprite);
    if (g.ref<StatefulSprite>(cell).state.current == kSequenceIdle) continue;
    // The cell is prepared before it is registered; idle cells have been skipped and get neither
    // step.
    rex::CallVirtual<void>(g, cell, SpriteObjectA::kSlotPrepareDraw);
    RegisterDrawable(g, cell);
  }
}

void RegisterEffect(Guest g, GuestAddr display) {
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, display);
}

}  // namespace

void FourSpriteMenuWidget::DrawPage(Guest g, GuestAddr menu) {
  DrawSelectedPage(g, menu, kFourPages);
  RegisterActiveCells<FourSpriteMenuWidget>(g, menu);
}

void DecoratedMenuWidget::DrawPage(Guest g, GuestAddr menu) {
  DrawSelectedPage(g, menu, kDecoratedPages);
  RegisterActiveCells<DecoratedMenuWidget>(g, menu);
  const auto& m = g.ref<DecoratedMenuWidget>(menu);
  int32_t selected = m.framed.menu.widget.selectedIndex;
  // The circle effects need both the page and the animation: on page 4 they are registered just
  // while sprite 1 plays kCircleEffectAnimation. The timed effects of page 5 depend on the page
  // alone.
  if (selected == 4 && m.sprites[1].sprite.base.animation == ui::kCircleEffectAnimation) {
    RegisterEffect(g, AddrOf(menu, &DecoratedMenuWidget::circleEffect));
    RegisterEffect(g, AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads));
  } else if (selected == 5) {
    RegisterEffect(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectA));
    RegisterEffect(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectB));
  }
}

void SixSpriteMenuWidget::DrawPage(Guest g, GuestAddr menu) {
  DrawSelectedPage(g, menu, kSixPages);
  RegisterActiveCells<SixSpriteMenuWidget>(g, menu);
}

void TextOnlyMenuWidget::DrawPage(Guest g, GuestAddr menu) {
  uint32_t selected = uint32_t(int32_t(g.ref<Widget>(menu).selectedIndex));
  // Row 5 has a different number of lines outside language index 0, so it is caught before the
  // common table lookup. This class registers no cells.
  if (selected == 5 && GetLanguageIndex(g) != 0) {
    pages::DrawPageRows(g, menu, kText5OtherPage);
    return;
  }
  DrawSelectedPage(g, menu, kTextPages);
}

// --- the framed draw -----------------------------------------------------------------------------

void FramedMenuWidget::Draw(Guest g, GuestAddr menu) {
  auto& f = g.ref<FramedMenuWidget>(menu);
  Widget& w = f.menu.widget;
  // A nonzero dimOnPaging turns this whole block off: the quad's alpha stays as it is and this
  // method does not register the quad.
  if (f.dimOnPaging == 0) {
    bool paged = w.state.current == kWidgetActive && w.closedByAccept != 0;
    float target = g.f32(paged ? kMirrorShrink : addr::kCoordLow);
    // Each draw mixes a share of the target with a share of the previous alpha, so the frame fades
    // over several frames. The factor on the old alpha is the same guest constant that shrinks the
    // compact line step.
    float alpha = AddS(MulS(target, g.f32(addr::kLevelWeight)),
                       MulS(f.frameQuad.header.colour[3], g.f32(addr::kFloat82008814)));
    // Stored even when the quad is too faint to be registered, because the next frame's mix starts
    // from it.
    f.frameQuad.header.colour[3] = alpha;
    if (alpha > g.f32(kSpanFullFactor)) {
      GuestAddr frame = AddrOf(menu, &FramedMenuWidget::frameQuad);
      rex::CallVirtual<void>(g, frame, kQuadSpriteSlotBuildVertices);
      RegisterDrawable(g, frame);
    }
  }
  // Without an accepted row the ordinary menu is drawn. The fade above has already run, so the
  // frame can still fade out while the list is showing.
  if (w.closedByAccept == 0) {
    MenuWidget::Draw(g, menu);
    return;
  }
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  rex::CallVirtual<void>(g, menu, kSlotPreparePageView);
  const float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  const float cx = g.f32(addr::kScreenCentreX), row_y = g.f32(addr::kStatusBoxExtraWidth);
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set4Floats(g, colour, full, full, full, full);
  uint32_t selected = uint32_t(int32_t(w.selectedIndex));
  {
    LocalWString row(g);
    GuestAddr row_text = rex::CallVirtual<GuestAddr>(g, menu, kSlotGetItemText, selected);
    // When the slot gives no text the row is left unassigned and is still drawn, so the icons and
    // arrows around it appear as usual.
    if (row_text) stl::WString::AssignText(g, row.addr(), row_text);
    TextObjectDrawString(g, text, Set2(g, at, cx, row_y), colour, row.data(), 6);

    float lh = FontGetLineHeight(g, text);
    float lw = MulS(lh, w.primaryText.scaleX);
    // The constant dim has two jobs in this method: a colour level, and here the factor that
    // halves the full width. The two icons sit this far to either side of cx.
    float half_width =
        MulS(AddS(MulS(lw, g.f32(addr::kKernelFactor)), f.menu.valueColumnWidth), dim);
    TextObjectDrawString(g, text, Set2(g, at, SubS(cx, half_width), row_y), colour, kDialogIcons,
                         5);
    TextObjectDrawString(g, text, Set2(g, at, AddS(cx, half_width), row_y), colour,
                         ui::kSelectorRightGlyph, 4);
    float arrows = AddS(half_width, MulS(lw, g.f32(comp::kStartCompositeX)));
    // The pulse is meant for the two arrows alone, so the alpha is put back to full after them;
    // otherwise the first hint line would pulse as well.
    g.ref<Vec4>(colour).a = w.pulseTimer;
    if (selected != 0) {
      TextObjectDrawString(g, text, Set2(g, at, SubS(cx, arrows), row_y), colour,
                           ui::kLeftMarkerText, 5);
    }
    uint32_t rows = rex::CallVirtual<uint32_t>(g, menu, Widget::kSlotGetShoulderStepCount);
    // The right arrow is left out on the last row: with 6 rows that is index 5. The left one is
    // left out on row 0 in the same way.
    if (selected != rows - 1u) {
      TextObjectDrawString(g, text, Set2(g, at, AddS(cx, arrows), row_y), colour,
                           ui::kRightMarkerText, 4);
    }
    g.ref<Vec4>(colour).a = full;

    if (f.hintLinesVisible) {
      float lv = MulS(lh, w.primaryText.scaleY);
      // Half a line above the base y, so that the two hint lines lie evenly on either side of it.
      // The second keeps its place when the first has no text.
      float yh = SubS(g.f32(ui::kHintBaseY), MulS(lv, dim));
      GuestAddr first = dialog::Text<3, 0>(g), second = dialog::Text<3, 1>(g);
      if (first) TextObjectDrawString(g, text, Set2(g, at, cx, yh), colour, first, 6);
      Set4Floats(g, colour, full, dim, dim, full);
      if (second) TextObjectDrawString(g, text, Set2(g, at, cx, AddS(yh, lv)), colour, second, 6);
    }
  }
  // The page adds its strings to the same primaryText, so registering the quad list has to stay
  // behind this call.
  rex::CallVirtual<void>(g, menu, kSlotDrawPage);
  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
