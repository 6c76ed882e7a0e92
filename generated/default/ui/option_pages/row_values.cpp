/*
 * Draws the value at the right end of a menu row: a text, a number, a pair of numbers or a button
 * glyph. Geometry derives the positions from the row's place, the panel width and the line height,
 * and the other routines queue strings at them. DrawRowValueText is the shared core, which adds
 * the left and right markers; the number, pair and sound level routines decide which markers show,
 * so that a marker means the value can still move that way.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/row_values.h"

#include "core/composition/composition_area.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/option_pages_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

constexpr uint32_t kCentred = 6, kRightEnd = 5, kLeftEnd = 4;
// These limits repeat those of the editors: 200 and 32 in fighter_editors.cpp, 5 in
// option_menus.cpp. Changing one side alone would make the markers disagree with the input.
constexpr int32_t kNumberTop = 200;
constexpr uint32_t kPairSpan = 32;
constexpr int32_t kLevelTop = 5;

// Where a row's value area lies: the glyph box (a square one line high) at the right end, the
// value column directly left of it.
struct RowGeometry {
  float y, glyphBox, valueCentre, glyphCentre;
};

RowGeometry Geometry(Guest g, GuestAddr widget, GuestAddr row) {
  const auto& m = g.ref<MenuWidget>(widget);
  const Vec2& at = g.ref<Vec2>(row);
  float half = g.f32(addr::kHalf);
  float box = GetScaledTextLineHeight(g, widget);
  // The row's x is the panel's centre, so half the width leads to the right edge. With x 400,
  // width 600, margin 20, line height 30, column width 100 and a half of 0.5: anchor 680, box from
  // 650, value centre 600, glyph centre 665.
  float anchor = SubS(AddS(at.x, MulS(m.widget.panelQuad.rectangle.size.x, half)),
                      g.f32(addr::kValueColumnMargin));
  float left_of_box = SubS(anchor, box);
  return {at.y, box, SubS(left_of_box, MulS(m.valueColumnWidth, half)),
          AddS(left_of_box, MulS(box, half))};
}

GuestAddr PrimaryText(GuestAddr widget) {
  return AddrOf(widget, &Widget::primaryText);
}
GuestAddr SecondaryText(GuestAddr widget) {
  return AddrOf(widget, &Widget::secondaryText);
}

void Queue(Guest g, GuestAddr object, float x, float y, GuestAddr colour, GuestAddr text,
           uint32_t flags) {
  // The draw call takes the position as a guest address, so it is built on the guest stack.
  rex::GuestStackFrame frame(g, sizeof(Vec2));
  Set2Floats(g, frame.addr(), x, y);
  TextObjectDrawString(g, object, frame.addr(), colour, text, flags);
}

// A text of one character (none for 0) on the guest stack.
class CharText {
 public:
  // Four bytes hold one 16-bit character and its terminator. The address is valid while this
  // object lives.
  CharText(Guest g, char16_t c) : frame_(g, 4) {
    g.set_u16(frame_.addr(), uint16_t(c));
    g.set_u16(frame_.addr() + 2, 0);
  }
  GuestAddr addr() const { return frame_.addr(); }

 private:
  rex::GuestStackFrame frame_;
};

// A number formatted with the image's integer format.
class NumberText {
 public:
  NumberText(Guest g, int32_t value) : s_(g) {
    FormatWideString(g, s_.addr(), kGroupedNumberFormat, value);
  }
  // Points into the local string, so the NumberText must outlive the draw that uses it.
  GuestAddr data() const { return s_.data(); }

 private:
  stl::LocalString<stl::WString> s_;
};

}  // namespace

void DrawRowValueText(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, GuestAddr text,
                      int32_t, uint8_t left, uint8_t right, float span, uint8_t use_secondary) {
  RowGeometry at = Geometry(g, widget, row);
  rex::GuestStackFrame frame(g, sizeof(Vec4));
  GuestAddr own = frame.addr();
  // A local copy lets the markers below take another alpha without altering the caller's colour.
  g.ref<Vec4>(own) = g.ref<Vec4>(colour);
  Queue(g, use_secondary ? SecondaryText(widget) : PrimaryText(widget), at.valueCentre, at.y, own,
        text, kCentred);
  // The markers pulse with the widget's pulse timer.
  g.ref<Vec4>(own).a = g.ref<Widget>(widget).pulseTimer;
  if (left) {
    float x = AddS(at.valueCentre, MulS(span, g.f32(comp::kRectOrigin)));
    Queue(g, PrimaryText(widget), x, at.y, own, ui::kLeftMarkerText, kRightEnd);
  }
  if (right) {
    // The right marker is anchored by its left end and the left one by its right end, so both
    // extend away from the value. With centre 600, span 80 and a half of 0.5 this one starts at
    // 640.
    float x = AddS(at.valueCentre, MulS(span, g.f32(addr::kHalf)));
    Queue(g, PrimaryText(widget), x, at.y, own, ui::kRightMarkerText, kLeftEnd);
  }
}

void DrawRowValueNumber(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, uint32_t,
                        int32_t value, uint8_t markers, float span) {
  NumberText text(g, value);
  // At 0 the left marker is dropped, at 200 the right one; with markers 0 neither shows.
  DrawRowValueText(g, widget, row, colour, text.data(), 0, markers && value > 0,
                   markers && value < kNumberTop, span, 1);
}

void DrawRowValuePair(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, uint32_t,
                      uint8_t current, uint8_t base, float span) {
  // The same upper bound as in EditFighterStatByte. For base 10 and current 15 the row reads 10 /
  // 5 with both markers, as 15 is above 10 and below 32 (42 under the rule flag).
  uint8_t limit = GameRuleFlagBit(g) ? uint8_t(base + kPairSpan) : uint8_t(kPairSpan);
  {
    CharText separator(g, ui::kPairSeparatorChar);
    // The separator sits at the value centre and carries the markers for the whole pair; the two
    // numbers then go one glyph box to its left and right.
    DrawRowValueText(g, widget, row, colour, separator.addr(), 0, base < current, current < limit,
                     span, 0);
  }
  RowGeometry at = Geometry(g, widget, row);
  rex::GuestStackFrame frame(g, sizeof(Vec4));
  g.ref<Vec4>(frame.addr()) = g.ref<Vec4>(colour);
  {
    NumberText text(g, base);
    Queue(g, SecondaryText(widget), SubS(at.valueCentre, at.glyphBox), at.y, frame.addr(),
          text.data(), kCentred);
  }
  // Widened to int before subtracting, so a current value below the base shows as negative: 8 over
  // base 10 gives -2.
  NumberText gain(g, int32_t(current) - int32_t(base));
  Queue(g, SecondaryText(widget), AddS(at.valueCentre, at.glyphBox), at.y, frame.addr(),
        gain.data(), kCentred);
}

void DrawRowButtonGlyph(Guest g, GuestAddr widget, GuestAddr row, uint32_t, uint32_t index) {
  RowGeometry at = Geometry(g, widget, row);
  // Index 3 gives 0xE003; an index of 10 or more gives an empty text instead of a character beyond
  // the button glyphs.
  CharText glyph(g, index < ui::kButtonGlyphs ? char16_t(ui::kFirstButtonGlyph + index) : 0);
  Queue(g, PrimaryText(widget), at.glyphCentre, at.y, kFullColour, glyph.addr(), kCentred);
}

void LevelSettingsMenu::DrawRowValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                     int32_t position) {
  // The unsigned cast rejects negative positions along with the restore row, before position
  // indexes the two arrays.
  if (uint32_t(position) >= kLevelRows) return;
  int32_t level = SettingsView(g).soundLevels[position];
  NumberText text(g, level);
  float span = g.ref<LevelSettingsMenu>(menu).markerSpans[position];
  DrawRowValueText(g, menu, row, colour, text.data(), 0, level > 0, level < kLevelTop, span, 0);
}

}  // namespace qf
