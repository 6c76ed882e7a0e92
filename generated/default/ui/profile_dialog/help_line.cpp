/*
 * Composes a short text in a guest string and draws it on one of the view's two text objects. The
 * purpose, and within the rule sheet the sheet cursor, choose which dialog texts go into the help
 * line; DrawLines then places one line, or two when a second text is given. The page number is
 * built the same way, with the pulsing arrows drawn over it in a second pass. Everything is worked
 * out again on each call from the view's fields, and nothing here changes the view.
 */
#include "quillfang_pch.h"

// The profile dialog's help line (what the purpose asks for, or what the rule sheet element
// under the sheet cursor does) and its page indicator with the page-flip arrows.

#include "core/flow/dialog_text.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"
#include "ui/widgets/widget_constants.h"

namespace qf {
namespace {

using View = SystemDialogView;
using namespace rule_sheet;

constexpr uint32_t kHelpFlags = 6;

// A zero address adds nothing, so a text that cannot be found leaves the line shorter instead of
// being read.
void Add(Guest g, GuestAddr s, GuestAddr text) {
  if (text) stl::WString::AppendText(g, s, text);
}

// The help line of kind id `c` under the sheet cursor.
void KindLine(Guest g, GuestAddr view, int32_t c, GuestAddr s) {
  // A kind whose bit is clear shows the locked name alone, so neither its real name nor the key
  // hints appear.
  if (!TestBit(GameStateView(g).flagWords, uint32_t(c))) {
    dialog::AppendLiteral(g, s, kLockedName);
    return;
  }
  Add(g, s, dialog::Text<2, 1>(g, g.s16(kKindIdTable + 2 * uint32_t(c))));
  dialog::AppendLiteral(g, s, kHelpSpace);
  // Outside the current record's mode both hints are shown, texts 53 and 55. In that mode only
  // text 53 remains, and only for a kind the record enables.
  if (DialogView(g, view).sourceMode != kSourceCurrentRecord) {
    dialog::AppendLiteral(g, s, kHelpLead);
    Add(g, s, dialog::Text<1, 53>(g));
    dialog::AppendLiteral(g, s, kHelpSeparator);
    Add(g, s, dialog::Text<1, 55>(g));
    dialog::AppendLiteral(g, s, kHelpTrail);
    return;
  }
  GuestAddr record = GetProfileRecordForPage(g, view);
  const auto& e = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, uint32_t(c)));
  if (e.flags & KindEntry::kEnabled) {
    dialog::AppendLiteral(g, s, kHelpLead);
    Add(g, s, dialog::Text<1, 53>(g));
    dialog::AppendLiteral(g, s, kHelpTrail);
  }
}

// The help text of the sheet cursor into `s`; whether the row has a second line.
bool SheetHelp(Guest g, GuestAddr view, GuestAddr s) {
  int32_t cursor = DialogView(g, view).sheetCursor;
  for (const SheetHelpRow& r : kSheetHelpRows) {
    // Both ends of a row's range belong to it, and the first row that matches wins. The text
    // follows the offset into the range: with first 4 and map 20, cursor 6 reads text row 22.
    if (cursor < r.first || cursor > r.last) continue;
    Add(g, s, dialog::TextByRow(g, 1, int16_t(r.map + (cursor - r.first)), 0));
    return r.note;
  }
  // Grid cells follow the other sheet elements, so cursor 44 is kind 0 and cursor 50 is kind 6.
  if (cursor >= kSheetFirstGridCell && cursor < kSheetCursors) {
    KindLine(g, view, cursor - kSheetFirstGridCell, s);
  }
  return false;
}

// One or two lines at the help line's place on the view's first text object.
void DrawLines(Guest g, GuestAddr view, GuestAddr first, GuestAddr second) {
  GuestAddr text = AddrOf(view, &Widget::primaryText);
  float one = g.f32(addr::kCoordHigh);
  float line = rex::ppc::MulS(FontGetLineHeight(g, text),
                              DialogView(g, view).menu.widget.primaryText.scaleY);
  float y = ui::kHelpLineY;
  // With a second line the first moves up, and the second is placed one line height below that
  // raised position, not below kHelpLineY.
  if (second) y = rex::ppc::SubS(y, rex::ppc::MulS(line, kGapFactor));
  dialog::Vec2Record at(g);
  dialog::Vec4Record colour(g);
  colour.SetAll(one);
  TextObjectDrawString(g, text, at.Set(ui::kLayoutX, y), colour.addr(), first, kHelpFlags);
  if (!second) return;
  // The colour record is reused, so the tint may only be set after the first line is drawn. Alpha
  // stays as SetAll left it.
  colour.SetRgb(one, kHelpTint, kHelpTint);
  TextObjectDrawString(g, text, at.Set(ui::kLayoutX, rex::ppc::AddS(y, line)), colour.addr(),
                       second, kHelpFlags);
}

}  // namespace

void ProfileDialog::DrawHelpLine(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  int32_t purpose = v.purpose;
  if (purpose == kProfilePick) {
    int32_t cursor = v.menu.widget.selectedIndex;
    // Rows 0 and 3 to 5 of the preset pages, and every row of the table pages, use the list's own
    // help line.
    bool described = v.page <= 1 && (cursor == 1 || cursor == 2 || cursor >= 6);
    GuestAddr entry = described ? ListWidgetEntryAt(g, view, cursor) : 0;
    GuestAddr help = entry ? AddrOf(entry, &TextItem::helpText) : 0;
    if (!help || stl::WString::Length(g, help) == 0) {
      ListWidgetDrawSelectedHelp(g, view);
      return;
    }
    DrawLines(g, view, stl::WString::Data(g, help), dialog::Text<1, -1>(g, kListHintId));
    return;
  }
  if (!v.menu.helpLineVisible || purpose < 1 || purpose > 4) return;
  dialog::LocalWString s(g);
  bool note = false;
  switch (purpose) {
    case 1:
      Add(g, s.addr(), dialog::Text<1, 26>(g));
      break;
    case kProfileRuleSheet:
      // closedByAccept also marks that the sheet itself is being operated. Until it is set, the
      // line prompts from the list.
      if (!v.menu.widget.closedByAccept) {
        Add(g, s.addr(), dialog::Text<1, 28>(g));
        dialog::AppendLiteral(g, s.addr(), kHelpSpace);
        dialog::AppendLiteral(g, s.addr(), kHelpLead);
        dialog::AppendLiteral(g, s.addr(), kHelpTrail);
        Add(g, s.addr(), dialog::Text<1, 29>(g));
      } else {
        note = SheetHelp(g, view, s.addr());
      }
      break;
    case kProfilePickAndStay:
      Add(g, s.addr(), dialog::Text<1, 30>(g));
      break;
    // Only purpose 4 gets here, because the check above has turned away everything outside 1 to 4.
    default:
      Add(g, s.addr(), v.firstPickPending ? dialog::Text<1, 32>(g) : dialog::Text<1, 31>(g));
      break;
  }
  DrawLines(g, view, stl::WString::Data(g, s.addr()), note ? dialog::Text<1, 54>(g) : 0);
}

void ProfileDialog::DrawPageIndicator(Guest g, GuestAddr view, GuestAddr position) {
  View& v = DialogView(g, view);
  if (v.sourceMode == kSourceCurrentRecord) return;
  bool table_pages = v.purpose == kProfileRuleSheet || v.purpose == kProfilePickAndStay ||
                     v.purpose == kProfileExchange;
  int32_t number = v.page + 1, count = v.pageCount;
  // These purposes leave the two preset pages out of the numbering: page 3 of a pageCount of 5 is
  // shown as 2 of 3. Fewer than two table pages show no indicator.
  if (table_pages) {
    if (v.pageCount < kPresetPages + 2) return;
    number = v.page - 1;
    count = v.pageCount - kPresetPages;
  } else if (v.pageCount < 2) {
    return;
  }
  GuestAddr text = AddrOf(view, &Widget::secondaryText);
  dialog::LocalWString s(g);
  dialog::AppendLiteral(g, s.addr(), kPageLead);
  dialog::AppendLiteral(g, s.addr(), kHelpSeparator);
  dialog::StackLiteral format(g, kPageFormat);
  FormatWideString(g, s.addr(), format.addr(), number, count);
  dialog::AppendLiteral(g, s.addr(), kHelpSeparator);
  dialog::AppendLiteral(g, s.addr(), kPageTrail);
  dialog::DrawWString(g, text, position, kFullColour, s.addr(), kHelpFlags);
  if (v.purpose == kProfileRuleSheet && v.menu.widget.closedByAccept) return;
  dialog::Vec4Record faded(g);
  // The colour is copied so that the pulsing alpha does not change the shared kFullColour.
  g.ref<Vec4>(faded.addr()) = g.ref<Vec4>(kFullColour);
  g.ref<Vec4>(faded.addr()).a = v.menu.widget.pulseTimer;
  dialog::StackLiteral arrows(g, kPageArrows);
  TextObjectDrawString(g, text, position, faded.addr(), arrows.addr(), kHelpFlags);
}

}  // namespace qf
