/*
 * Draws the value beside an option row and the two-line notes of two menus. A DrawItemValue checks
 * the position, reads the value from the panel or the saved settings, builds its text in a local
 * string and queues it with flags for the left and right markers. The notes share DrawNote, which
 * places both lines and takes the second one's words from a callable. The settings are read here
 * and not changed.
 */
#include "quillfang_pch.h"

#include "ui/menus/option_values.h"

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/settings.h"
#include "core/system/platform_request.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/row_values.h"
#include "ui/panels/panel_values.h"

namespace qf {

using dialog::LocalWString;

namespace {

// An on/off text (bank 0 map 33) with its markers: left while on, right while off.
void DrawOnOff(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour, uint32_t v, float span) {
  LocalWString text(g);
  // A missing text leaves the string empty, and the row is still drawn with its marker.
  if (GuestAddr s = dialog::Text<0, 33>(g, int32_t(v))) {
    stl::WString::AppendText(g, text.addr(), s);
  }
  DrawRowValueText(g, menu, row, colour, text.data(), 0, v != 0, v == 0, span, 0);
}

// The long lists: a choice glyph for positions 1 to `choices`, the on/off value one after.
template <class Panel>
void DrawLongListValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour, int32_t position,
                       uint32_t choices) {
  // Position 0 has no value. With 8 choices, positions 1 to 8 show glyphs, 9 the on/off text and
  // 10 nothing. The test also has to come before rowWidths is indexed.
  if (position <= 0 || uint32_t(position) > choices + 1) return;
  const auto& p = g.ref<Panel>(panel);
  float span = p.rowWidths[position];
  if (uint32_t(position) <= choices) {
    // The map 6 list keeps positions 1 to 8 from its first byte on, the map 7 list from its
    // second.
    int8_t choice = p.choices[uint32_t(position) - (sizeof(p.choices) == choices ? 1 : 0)];
    // The byte is widened with its sign, so 0xFF is passed on as 0xFFFFFFFF and not as 255.
    DrawRowButtonGlyph(g, panel, row, 0, uint32_t(int32_t(choice)));
    return;
  }
  DrawOnOff(g, panel, row, colour, p.rowsEndFlag, span);
}

}  // namespace

void OptionListMap6Panel::DrawItemValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                        int32_t position) {
  DrawLongListValue<OptionListMap6Panel>(g, panel, row, colour, position, 8);
}

void OptionListMap7Panel::DrawItemValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                        int32_t position) {
  DrawLongListValue<OptionListMap7Panel>(g, panel, row, colour, position, 10);
}

void GameOptionsMenu::DrawItemValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                    int32_t position) {
  // The unsigned comparison also turns away negative positions, which would otherwise index
  // valueWidths.
  if (uint32_t(position) > 3) return;
  const Settings& s = SettingsView(g);
  float span = g.ref<GameOptionsMenu>(menu).valueWidths[position];
  LocalWString text(g);
  GuestAddr t = text.addr();
  switch (position) {
    case 0:
    case 1: {
      // A saved switch outside 0 and 1 (a damaged save) shows no text.
      uint32_t v = position == 0 ? s.optionSwitchA : s.optionSwitchB;
      if (v <= 1) {
        DrawOnOff(g, menu, row, colour, v, span);
      } else {
        // The markers are those of a switch that is on: left shown, right hidden.
        DrawRowValueText(g, menu, row, colour, text.data(), 0, 1, 0, span, 0);
      }
      return;
    }
    case 2: {
      int32_t v = int8_t(s.scaleOption);
      if (v >= 0 && v <= 2) {
        if (GuestAddr choice = dialog::Text<0, 11>(g, v)) stl::WString::AppendText(g, t, choice);
      }
      // The markers show where the choice can still move: 0 has the right one, 1 both, 2 the left
      // one. A value outside the range has no text but keeps the marker that points back into it,
      // so -1 shows the right one.
      DrawRowValueText(g, menu, row, colour, text.data(), 0, v > 0, v < 2, span, 0);
      return;
    }
    default: {
      int32_t v = int8_t(uint8_t(Settings::GetByte126(g, GetSettings(g))));
      // The stored value counts from 0 and the shown one from 1: 0 reads as 1 with the right
      // marker alone, 4 as 5 with the left alone.
      FormatWideString(g, t, kGroupedNumberFormat, v + 1);
      DrawRowValueText(g, menu, row, colour, text.data(), 0, v > 0, v < 4, span, 0);
      return;
    }
  }
}

namespace {

// The note of `position`: the entry's help text, then `second` in the tint (red, green, blue:
// true full, false dim). Nothing, not even the list's own description, when the entry has no help.
template <class Second>
void DrawNote(Guest g, GuestAddr menu, int32_t position, bool red, bool green, bool blue,
              Second second) {
  const auto& w = g.ref<Widget>(menu);
  // This step replaces the plain description step, so the other rows' help lines have to be drawn
  // from here.
  if (w.selectedIndex != position) {
    ListWidgetDrawSelectedHelp(g, menu);
    return;
  }
  GuestAddr entry = ListWidgetEntryAt(g, menu, position);
  if (!entry) return;
  GuestAddr help = AddrOf(entry, &TextItem::helpText);
  if (stl::WString::Length(g, help) == 0) return;
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  float h = FontGetLineHeight(g, text);
  const float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  const float x = g.f32(addr::kScreenCentreX);
  // The lines sit on either side of the base height. With a factor of 0.5, a base of 600 and a
  // line height of 30, the help goes to 585 and the second line to 615.
  const float y0 = rex::ppc::SubS(g.f32(ui::kHintBaseY), rex::ppc::MulS(h, dim));
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set2Floats(g, at, x, y0);
  Set4Floats(g, colour, full, full, full, full);
  TextObjectDrawString(g, text, at, colour, stl::WString::Data(g, help), 6);
  LocalWString line(g);
  second(line.addr());
  Set2Floats(g, at, x, rex::ppc::AddS(y0, h));
  // Sets three components and keeps the full alpha from the first line's colour.
  Set3Floats(g, colour, red ? full : dim, green ? full : dim, blue ? full : dim);
  TextObjectDrawString(g, text, at, colour, line.data(), 6);
}

// A text at 0 is skipped, so a missing piece drops out and the rest of the line still shows.
void Append(Guest g, GuestAddr s, GuestAddr text) {
  if (text) stl::WString::AppendText(g, s, text);
}

}  // namespace

void StorageNoteMenu::DrawDescription(Guest g, GuestAddr menu) {
  DrawNote(g, menu, 2, false, false, true, [g](GuestAddr s) {
    Append(g, s, dialog::Text<8, 4>(g, 0));
    Append(g, s, panel_values::kProfileLineLead);
    // The order matters: the chosen flag is tested first, then whether a device is selected, and
    // the name is asked for once both hold.
    if (GetStorageDeviceChosenFlag(g) == 0) {
      Append(g, s, dialog::Text<8, 6>(g, 0));
    } else if (IsStorageDeviceSelected(g) == 0) {
      Append(g, s, dialog::Text<8, 5>(g, 0));
    } else {
      Append(g, s, GetStorageDeviceName(g));
    }
  });
}

void HintNoteMenu::DrawDescription(Guest g, GuestAddr menu) {
  // The hint has one fixed text, tinted red, and shows while the cursor is on position 3.
  DrawNote(g, menu, 3, true, false, false,
           [g](GuestAddr s) { Append(g, s, dialog::Text<1, 10>(g, 0)); });
}

}  // namespace qf
