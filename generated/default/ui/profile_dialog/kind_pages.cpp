/*
 * Fills and operates the two pages that edit one kind's entry in a profile record. Each builder
 * stores the kind id and appends the rows; the input and drawing methods later use that id to find
 * the entry again through the owning view. The record's variant flag picks both the move table and
 * one of two 16-bit masks, and a move's running number serves as its row and as its mask bit. The
 * view's two handlers watch the pages' close flags and move sheetSubState between the sheet (0),
 * the value page (3) and the move page (4).
 */
#include "quillfang_pch.h"

// The rule sheet's two pages of one fighter kind: the value page (the level bounds, the rate
// and the row that leads to the moves) and the move page (one on/off row per move of the kind's
// command table), their filling, their value drawing and toggles, and the hand-over between
// them and the sheet.

#include "core/flow/dialog_text.h"
#include "core/records/profile_records.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/label_text.h"
#include "ui/menu_pages/command_tables.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/row_values.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"

namespace qf {
namespace {

using View = SystemDialogView;
using namespace rule_sheet;

constexpr int32_t kSoundOpen = 69, kSoundToggled = 338, kSoundBack = 333;
constexpr uint32_t kSubPageLayer = 12;
// The view's cursor input chooses the open page by these numbers, so they must agree with the
// sub-states listed for it in the header.
constexpr int32_t kSubStateSheet = 0, kSubStateKindValue = 3, kSubStateKindMoves = 4;
constexpr uint32_t kValueRows = KindValuePage::kValueRows;
constexpr uint32_t kMaxMoves = 10000;

void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}

int32_t KindCode(Guest g, uint32_t kind) {
  // A kind id is a position in this table of 16-bit codes. Texts and move tables are looked up by
  // the code, not by the id.
  return g.s16(kKindIdTable + 2 * kind);
}
// Table and mask must be chosen with the same variant value, or the bits would be read against
// another table's moves.
bool Variant(Guest g, GuestAddr record) {
  return g.ref<ProfileRecord>(record).flags & ProfileRecord::kCollidable;
}
// The command table entry of a kind code under a variant, or 0 for a code outside the tables.
GuestAddr MoveTable(Guest g, int32_t code, bool variant) {
  if (code < 0 || code >= CommandTableEntry::kKinds) return 0;
  return GetTextTableEntry8BC(g, uint32_t(code), variant ? 1 : 0);
}
uint16_t Mask(const KindEntry& e, bool variant) {
  return variant ? e.halfwordB : e.halfwordA;
}

// Calls `fn(group, last_group, move, n)` for every move of the table in order, n counting from
// 0; `fn` answers false to stop. A walk over a damaged table stops after 10,000 moves.
template <class Fn>
void ForEachMove(Guest g, GuestAddr table, Fn fn) {
  if (!table) return;
  const auto& t = g.ref<CommandTableEntry>(table);
  if (!t.groups) return;
  uint32_t n = 0;
  // The number n runs on across groups, and each group ends with an extra call whose move is 0.
  // Groups of 3 and 2 moves give n 0, 1, 2, an end call with 3, then 3, 4 and an end call with 5,
  // the only one where `last` is true.
  for (int32_t gi = 0; gi < t.groupCount; ++gi) {
    const auto& group = g.ref<CommandGroup>(t.groups + sizeof(CommandGroup) * uint32_t(gi));
    bool last = gi + 1 >= t.groupCount;
    // A group without a record array counts as empty but still gets its end call.
    for (int32_t m = 0; m < group.recordCount && group.records; ++m, ++n) {
      if (n >= kMaxMoves) {
        REX_LOG_ONCE(rex::UiLog(), warn, "a kind's move table ends past {} moves", kMaxMoves);
        return;
      }
      if (!fn(gi, false, group.records + sizeof(MoveRecord) * uint32_t(m), n)) return;
    }
    if (!fn(gi, last, 0, n)) return;  // the end of group gi
  }
}

// The row label of a move: its mark and its name.
void MoveLabel(Guest g, GuestAddr s, bool on, GuestAddr move) {
  // The string may hold an earlier label, either from the reused work item or from the row being
  // toggled, so it is emptied before the mark is appended.
  dialog::MakeEmpty(g, s);
  if (on) {
    dialog::AppendLiteral(g, s, kMoveOnMark);
  } else {
    dialog::AppendLiteral(g, s, kMoveOffMark);
  }
  GuestAddr name = dialog::Text<6, -1>(g, g.ref<MoveRecord>(move).nameId);
  if (name) stl::WString::AppendText(g, s, name);
}

// Old rows are cleared first, so a page can be filled again for another kind. The work item keeps
// its settings from one row to the next: the tint is put back at the end, but the kind is left at
// spacer, and the caller must set it before adding rows.
void StartKindPage(Guest g, GuestAddr page, WorkItem& item, uint32_t kind) {
  MenuWidget::ClearItems(g, page);
  float one = g.f32(addr::kCoordHigh);
  item.Kind(kTextItemPlain);
  item.Align(kTextItemCentre);
  item.Rgb(kTitleTint, kTitleTint, one);
  item.SetText(dialog::Text<2, 1>(g, KindCode(g, kind)));
  item.AppendTo(page);
  item.Kind(kTextItemSpacer);
  item.AppendTo(page);
  item.Rgb(one, one, one);
}
void FinishKindPage(Guest g, GuestAddr page) {
  ListWidgetRebuildLayout(g, page);
  rex::CallVirtual<void>(g, page, Widget::kSlotSetDrawLayer, kSubPageLayer);
}

// The record is looked up on each call because the view's page and cursor decide which one it is.
// The page's owner must already be set, which BuildMenuPanelLayout does.
GuestAddr OwnerRecord(Guest g, GuestAddr page) {
  return GetProfileRecordForPage(g, g.ref<KindValuePage>(page).owner);
}

}  // namespace

void BuildKindValuePage(Guest g, GuestAddr page, uint32_t kind) {
  auto& p = g.ref<KindValuePage>(page);
  p.kindId = kind;
  WorkItem item(g);
  StartKindPage(g, page, item, kind);
  bool current = DialogView(g, p.owner).sourceMode == kSourceCurrentRecord;
  // The moves row is greyed when the move page would list no move: the first group of the
  // table that the designated record's variant chooses is empty.
  GuestAddr table = MoveTable(g, KindCode(g, kind), Variant(g, OwnerRecord(g, page)));
  int32_t first_moves = 0;
  if (table && g.ref<CommandTableEntry>(table).groups &&
      g.ref<CommandTableEntry>(table).groupCount > 0) {
    first_moves = g.ref<CommandGroup>(g.ref<CommandTableEntry>(table).groups).recordCount;
  }
  // KindValuePage::PollConfirm accepts only this row number, so the two constants must change
  // together.
  constexpr int32_t kMoveRow = 3;
  for (int32_t v = 0; v <= kMoveRow; ++v) {
    if (v == kMoveRow) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(page);
    }
    item.Kind(v == kMoveRow && first_moves <= 0 ? kTextItemGreyed : kTextItemSelectable);
    item.Align(v == kMoveRow ? kTextItemCentre : kTextItemLeft);
    item.SetText(dialog::Text<0, 49>(g, v));
    // In the current record's mode the values cannot be edited, so the rows take their help from
    // another set of texts.
    item.SetHelp(current ? dialog::Text<1, 59>(g, v) : dialog::Text<1, 56>(g, v));
    item.AppendTo(page);
  }
  float h = GetScaledTextLineHeight(g, page);
  // Rows 0 and 1 hold the level bounds and row 2 the rate. Each width is kept because LayoutValue
  // passes it on when drawing and GetValueColumnWidth adds it to the column.
  for (uint32_t r = 0; r < kValueRows; ++r) {
    float w = rex::ppc::MulS(h, r < 2 ? kLevelColumnLines : kRateColumnLines);
    p.valueWidths[r] = w;
    RaiseValueColumnWidth(g, page, w);
  }
  FinishKindPage(g, page);
}

void BuildKindMovePage(Guest g, GuestAddr page, uint32_t kind) {
  auto& p = g.ref<KindMovePage>(page);
  p.kindId = kind;
  // Another kind may have fewer moves, so the cursor starts again at the first row.
  p.menu.widget.selectedIndex = 0;
  WorkItem item(g);
  StartKindPage(g, page, item, kind);
  item.Kind(kTextItemSelectable);
  item.Align(kTextItemLeft);
  GuestAddr record = GetProfileRecordForPage(g, p.owner);
  bool variant = Variant(g, record);
  uint16_t mask = Mask(g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, kind)), variant);
  dialog::LocalWString input(g);
  ForEachMove(g, MoveTable(g, KindCode(g, kind), variant),
              [&](int32_t, bool last, GuestAddr move, uint32_t n) {
                // The end of a group adds a blank row, except after the last group. The kind then
                // goes back to selectable, since the work item would otherwise make the next move
                // a spacer.
                if (!move) {
                  if (!last) {
                    item.Kind(kTextItemSpacer);
                    item.AppendTo(page);
                  }
                  item.Kind(kTextItemSelectable);
                  return true;
                }
                const auto& m = g.ref<MoveRecord>(move);
                // Move n is switched on by bit n: a mask of 0x0005 marks moves 0 and 2.
                MoveLabel(g, item.text(), rex::ppc::Srw(mask, n % 32) & 1, move);
                dialog::MakeEmpty(g, item.help());
                item.AddHelp(dialog::Text<6, -1>(g, m.nameId));
                dialog::AppendLiteral(g, item.help(), kMoveSeparator);
                ComposeLabelText(g, input.addr(), m.firstCode, m.secondCode);
                stl::WString::AppendText(g, item.help(), stl::WString::Data(g, input.addr()));
                item.AddHelp(dialog::Text<6, 0>(g, m.descriptionId));
                item.AppendTo(page);
                return true;
              });
  FinishKindPage(g, page);
}

uint32_t ProfileDialog::HandleKindValuePage(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  GuestAddr value_page = AddrOf(view, &View::kindValuePage);
  const Widget& w = v.kindValuePage.menu.widget;
  // Accept can only come from the moves row, as PollConfirm ignores it on the others.
  if (w.closedByAccept) {
    Sound(g, kSoundOpen);
    // The value page is set aside, not rebuilt; HandleKindMovePage brings it back with
    // RequestState2. This step opens the move page without filling it.
    Widget::ForceState5(g, value_page);
    v.sheetSubState = kSubStateKindMoves;
    GuestAddr moves = AddrOf(view, &View::kindMovePage);
    rex::CallVirtual<void>(g, moves, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, moves, 1);
  } else if (w.closedByBack) {
    Sound(g, kSoundBack);
    // Leaving the value page gives the sheet its focus back and shows the help line again.
    v.menu.helpLineVisible = 1;
    v.sheetSubState = kSubStateSheet;
    v.sheetFocus = 1;
  }
  return 1;
}

void ProfileDialog::HandleKindMovePage(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  // Back is the only way out of the move page, because its PollConfirm never closes it.
  if (!v.kindMovePage.menu.widget.closedByBack) return;
  Sound(g, kSoundBack);
  Widget::ForceState5(g, AddrOf(view, &View::kindMovePage));
  v.sheetSubState = kSubStateKindValue;
  GuestAddr value_page = AddrOf(view, &View::kindValuePage);
  Widget::RequestState2(g, value_page);
  Widget::SetInputEnabled(g, value_page, 1);
}

void KindValuePage::LayoutValue(Guest g, GuestAddr page, GuestAddr row, GuestAddr colour,
                                int32_t position) {
  auto& p = g.ref<KindValuePage>(page);
  GuestAddr entry_at = ProfileRecord::GetKindEntryById(g, OwnerRecord(g, page), p.kindId);
  const auto& e = g.ref<KindEntry>(entry_at);
  uint8_t editable = DialogView(g, p.owner).sourceMode != kSourceCurrentRecord;
  switch (position) {
    case 0:
    case 1:
      DrawRowValueNumber(g, page, row, colour, uint32_t(position),
                         position == 0 ? e.valueA : e.valueB, editable, p.valueWidths[position]);
      return;
    case 2: {
      // A rate index outside the word table reads its first word.
      uint32_t word = e.state <= kKindRateMax ? LookupWordByByte2(g, entry_at) : g.u32(kWordTableA);
      dialog::LocalWString text(g);
      dialog::StackLiteral format(g, kRateFormat);
      // The table word is scaled to a single-precision float, then widened to the double that the
      // format call is given.
      FormatWideString(g, text.addr(), format.addr(),
                       double(rex::ppc::MulS(float(int32_t(word)), kRateScale)));
      // The two conditions mark whether the rate can still go down or up: at 0 the first is off,
      // at kKindRateMax the second is, and in the current record's mode both are.
      DrawRowValueText(g, page, row, colour, stl::WString::Data(g, text.addr()), position,
                       editable && e.state > 0, editable && e.state < kKindRateMax,
                       p.valueWidths[2], 1);
      return;
    }
    // The moves row has no value to draw.
    default:
      return;
  }
}

uint32_t KindMovePage::HandleInput(Guest g, GuestAddr page) {
  auto& p = g.ref<KindMovePage>(page);
  if (DialogView(g, p.owner).sourceMode == kSourceCurrentRecord) return 1;
  if (!(Widget::GetPadPressedBits(g, page) & p.menu.widget.acceptMask)) return 1;
  GuestAddr record = GetProfileRecordForPage(g, p.owner);
  GuestAddr entry = ProfileRecord::GetKindEntryById(g, record, p.kindId);
  bool variant = Variant(g, record);
  uint32_t row = uint32_t(int32_t(p.menu.widget.selectedIndex));
  // Accept flips one bit. With mask 0x0005, row 2 leaves 0x0001 and row 1 leaves 0x0007.
  bool was_set = Mask(g.ref<KindEntry>(entry), variant) & rex::ppc::Slw(1, row);
  SetKindEntryFlagBit(g, entry, row, was_set ? 0 : 1, variant ? 1 : 0);
  // The bit is read back so that the label shows what the record holds, even for a row whose bit
  // the setter leaves alone.
  bool now_set = Mask(g.ref<KindEntry>(entry), variant) & rex::ppc::Slw(1, row);
  GuestAddr item = ListWidgetEntryAt(g, page, int32_t(row));
  if (item) {
    ForEachMove(g, MoveTable(g, KindCode(g, p.kindId), variant),
                [&](int32_t, bool, GuestAddr move, uint32_t n) {
                  // The test for a zero move matters because a group's end call carries the number
                  // of the next group's first move. Without it, row 3 after a group of three moves
                  // would build its label from address 0.
                  if (!move || n != row) return true;
                  MoveLabel(g, AddrOf(item, &TextItem::text), now_set, move);
                  return false;
                });
  }
  Sound(g, kSoundToggled);
  return 1;
}

// Always answers that the page stays open; HandleInput uses the accept button to toggle the row.
uint32_t KindMovePage::PollConfirm(Guest, GuestAddr) {
  return 1;
}

}  // namespace qf
