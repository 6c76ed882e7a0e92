/*
 * Turns the page, cursor and purpose stored in the dialog view into list rows, into a profile
 * record, and into what a confirm or back press does. RefreshProfileList counts the pages and
 * picks one of two page builders; HandlePageFlip reuses that stored count, so a refresh has to
 * follow a change in the number of records. ResolveRecord is the shared path from page and cursor
 * to a record, behind both the copying and the in-place getter. While the rule sheet is in use,
 * closedByAccept is set and the other rows are greyed, until LeaveSheet undoes both. HandleConfirm
 * and HandleBack answer 1 while the list goes on.
 */
#include "quillfang_pch.h"

// The profile dialog view's list: the pages of presets and of saved profiles, their flipping,
// the record a page and cursor designate, the confirm and back steps, and the text-entry
// scene's profile menu and confirmation page.

#include <cstring>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/system/system_dialogs.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_items.h"
#include "ui/profile_dialog/profile_dialog.h"

namespace qf {
namespace {

using View = SystemDialogView;

constexpr int32_t kTableRecords = int32_t(ProfileTable::kRecords);
constexpr uint32_t kLB = 0x10000, kRB = 0x20000, kX = 0x4000;
constexpr int32_t kSoundPageTurn = 0, kSoundExchanged = 1, kSoundConfirm = 69, kSoundBack = 333,
                  kSoundRefused = 339;
constexpr uint32_t kNoticeLayer = 12;
// The notice line's lead (game data: the image's string is not known here).
constexpr char16_t kNoticePrefix[] = u"\u203B ";

int32_t CursorOf(const View& v) {
  return v.menu.widget.selectedIndex;
}
void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}

// For these purposes a preset is no valid choice, so refreshing moves off the preset pages and
// flipping wraps without touching them.
bool PicksFromTable(int32_t purpose) {
  return purpose == kProfileRuleSheet || purpose == kProfilePickAndStay ||
         purpose == kProfileExchange;
}
// Does no range check: pass an index that TableIndex accepted or that was compared with
// kTableRecords.
GuestAddr TableRecord(Guest g, int32_t index) {
  return GetProfileTable(g) + uint32_t(index) * sizeof(ProfileRecord);
}
// The table index of a page and cursor, or -1 when they name no table record (a preset page,
// or a damaged saved page or cursor).
int32_t TableIndex(int32_t page, int32_t cursor) {
  if (page < kPresetPages) return -1;
  // The product is taken in 64 bits so that a damaged page number cannot overflow before the range
  // test. With nine rows a page and two preset pages, page 3 and cursor 4 give 9 * 1 + 4 = record
  // 13.
  int64_t index = int64_t(kProfilesPerPage) * (page - kPresetPages) + cursor;
  return index >= 0 && index < kTableRecords ? int32_t(index) : -1;
}
// The number of records in use (the first free one), 90 with a full table.
int32_t RecordsInUse(Guest g) {
  int32_t free = FindFreeProfile(g, GetProfileTable(g));
  return free < 0 ? kTableRecords : free;
}

float C1(Guest g) {
  return g.f32(addr::kCoordHigh);
}
float C2(Guest g) {
  return g.f32(addr::kHalf);
}

void SetStyleAt(Guest g, GuestAddr menu, int32_t position, int32_t style) {
  // A position without an entry gives 0 and is skipped, so a stored cursor past the rows does no
  // harm. The kind is changed in place, without rebuilding the list.
  GuestAddr entry = ListWidgetEntryAt(g, menu, position);
  if (entry) g.ref<TextItem>(entry).kind = style;
}
// Every listed row greyed but the one under the cursor, or every one selectable again.
void GreyOthers(Guest g, GuestAddr view) {
  int32_t count = DialogView(g, view).menu.selectableCount, cursor = CursorOf(DialogView(g, view));
  for (int32_t p = 0; p < count; ++p) {
    if (p != cursor) SetStyleAt(g, view, p, kTextItemGreyed);
  }
}
// Earlier greying is not remembered. Nothing is lost by that, because LeaveSheet runs only for the
// rule sheet, while the page builder greys rows only for kProfilePick and for a pending exchange.
void RestoreRows(Guest g, GuestAddr view) {
  int32_t count = DialogView(g, view).menu.selectableCount;
  for (int32_t p = 0; p < count; ++p) SetStyleAt(g, view, p, kTextItemSelectable);
}

// The end of both page builders: the cursor onto the rows, blank rows up to nine, the layout.
void FinishPage(Guest g, GuestAddr view, WorkItem& item, int32_t rows) {
  auto& cursor = DialogView(g, view).menu.widget.selectedIndex;
  // As an unsigned number a negative cursor becomes huge, so one comparison catches both ends.
  // With 4 rows, cursors 7 and -1 both become 3; with no rows the cursor becomes 0.
  if (uint32_t(int32_t(cursor)) >= uint32_t(rows)) cursor = rows > 0 ? rows - 1 : 0;
  item.Kind(kTextItemBlank);
  for (int32_t r = rows; r < kProfilesPerPage; ++r) item.AppendTo(view);
  ListWidgetRebuildLayout(g, view);
}

// The current game's record: GameState's in game mode 3, else the flow's shared record.
GuestAddr CurrentRecord(Guest g) {
  constexpr uint8_t kGameModeWithOwnRecord = 3;
  if (GameStateView(g).gameMode == kGameModeWithOwnRecord) {
    return AddrOf(GetGameState(g), &GameState::profile);
  }
  return GetSystemFlowShared(g);
}

// Resolves the designated record into `target` (presets and damaged indexes) or answers the
// record itself.
GuestAddr ResolveRecord(Guest g, GuestAddr view, GuestAddr target) {
  const View& v = DialogView(g, view);
  // Page and cursor play no part in this source mode; the caller gets the live record, not a copy.
  if (v.sourceMode == kSourceCurrentRecord) return CurrentRecord(g);
  int32_t page = v.page, cursor = CursorOf(v);
  if (page < kPresetPages) {
    // The second preset page continues the numbering of the first: cursor 2 there applies preset
    // 8.
    bool valid = cursor >= 0 && cursor < kPresetsPerPage;
    // A cursor off the page applies no preset: the defaults.
    ApplyProfilePreset(g, target, valid ? uint32_t(page == 0 ? cursor : cursor + 6) : ~0u);
    return target;
  }
  int32_t index = TableIndex(page, cursor);
  if (index < 0) {
    InitProfileRecord(g, target);
    return target;
  }
  return TableRecord(g, index);
}

// Whether any kind unlocked in the progress record can be enabled at all (is unlocked in the
// game state too); without one no record passes the sheet's check.
bool AnyEnableableKind(Guest g) {
  const auto& progress = ProgressDataView(g);
  const auto& state = GameStateView(g);
  for (uint32_t id = 0; id < kKindIds; ++id) {
    if (TestBit(progress.kindBits, id) && TestBit(state.flagWords, id)) return true;
  }
  return false;
}

// Reverses what HandleConfirm did on entering the sheet: the list takes input again and the greyed
// rows come back.
void LeaveSheet(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  v.menu.widget.closedByAccept = 0;
  v.menu.widget.claimUiPadOnActivate = 1;
  RestoreRows(g, view);
  Sound(g, kSoundBack);
}

// The two pages of one title: emptied, then the centred title and a spacer.
void StartTitledList(Guest g, GuestAddr page, WorkItem& item, GuestAddr title) {
  // The item comes back as a spacer that still has the title's colour and centring. Callers go on
  // with the same item, so they must set the kind and colour they need, and the alignment too if
  // their rows are not centred.
  MenuWidget::ClearItems(g, page);
  item.Kind(kTextItemPlain);
  item.Align(kTextItemCentre);
  item.Rgb(C1(g), C2(g), C2(g));
  item.SetText(title);
  item.AppendTo(page);
  item.Kind(kTextItemSpacer);
  item.AppendTo(page);
}

uint32_t BackPressed(Guest g, GuestAddr view) {
  const Widget& w = DialogView(g, view).menu.widget;
  return Widget::GetPadPressedBits(g, view) & (w.backMask | w.altBackMask);
}

}  // namespace

// --- the list pages ------------------------------------------------------------------------------

void ProfileDialog::RefreshProfileList(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  // The first free index doubles as the record count, which holds only while the used records lie
  // together at the front of the table. A negative answer means a full table.
  int32_t free = FindFreeProfile(g, GetProfileTable(g));
  if (free == 0) {
    v.pageCount = kPresetPages;
  } else {
    int32_t n = free < 0 ? kTableRecords : free;
    // Rounds up to whole pages: 10 records need (10 + 8) / 9 = 2 table pages, and 90 need 10.
    v.pageCount = kPresetPages + (n + kProfilesPerPage - 1) / kProfilesPerPage;
  }
  // The order of these two limits matters when the table is empty: a table-only purpose is first
  // moved to the first table page, then the clamp brings it back to the last preset page, since no
  // table page exists. TableIndex then answers -1 for it.
  if (PicksFromTable(v.purpose) && v.page < kPresetPages) v.page = kPresetPages;
  if (v.page >= v.pageCount) v.page = v.pageCount - 1;
  if (v.page < kPresetPages) {
    BuildPresetPage(g, view);
  } else {
    BuildProfilePage(g, view);
  }
}

void ProfileDialog::BuildPresetPage(Guest g, GuestAddr view) {
  MenuWidget::ClearItems(g, view);
  WorkItem item(g);
  bool first = DialogView(g, view).page == 0;
  float c1 = C1(g), c2 = C2(g);
  for (int32_t i = 0; i < kPresetsPerPage; ++i) {
    item.Kind(kTextItemSelectable);
    item.Align(kTextItemLeft);
    item.Rgb(c2, c2, c1);
    item.SetText(first ? dialog::Text<0, 34>(g, i) : dialog::Text<0, 35>(g, i));
    item.SetHelp(first ? dialog::Text<1, 23>(g, i) : dialog::Text<1, 24>(g, i));
    item.AppendTo(view);
  }
  FinishPage(g, view, item, kPresetsPerPage);
}

void ProfileDialog::BuildProfilePage(Guest g, GuestAddr view) {
  MenuWidget::ClearItems(g, view);
  WorkItem item(g);
  const View& v = DialogView(g, view);
  // Only called for table pages, so the first index is zero or more; page 2 starts at record 0
  // when there are two preset pages.
  int32_t first = kProfilesPerPage * (int32_t(v.page) - kPresetPages);
  int32_t rows = 0;
  for (int32_t k = 0; k < kProfilesPerPage; ++k) {
    int32_t index = first + k;
    if (index < 0 || index >= kTableRecords) break;
    GuestAddr record = TableRecord(g, index);
    // The first unused record ends the page, so a used record behind a gap would not be listed.
    if (!(g.ref<ProfileRecord>(record).flags & ProfileRecord::kInUse)) break;
    item.Reset();
    item.Kind(kTextItemSelectable);
    item.Align(kTextItemLeft);
    // Replaces the selectable kind set just above: when picking a profile, a record for which
    // HasAnyProgressBitSet answers true is shown but greyed.
    if (v.purpose == kProfilePick && HasAnyProgressBitSet(g, record)) item.Kind(kTextItemGreyed);
    CopyWideTextToString(g, AddrOf(record, &ProfileRecord::name), ProfileRecord::kNameUnits,
                         item.text());
    item.AppendTo(view);
    ++rows;
  }
  FinishPage(g, view, item, rows);
  // Rebuilding the rows drops their greying, so the first pick of an exchange is marked again
  // whenever its page is shown, for example after flipping away and back.
  if (v.purpose == kProfileExchange && v.firstPickPending && v.firstPickPage == v.page) {
    SetStyleAt(g, view, v.firstPickCursor, kTextItemGreyed);
  }
}

void ProfileDialog::HandlePageFlip(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  bool table_only = PicksFromTable(v.purpose);
  int32_t count = v.pageCount;
  // Counts just the pages this purpose may show; with one or none there is nothing to flip to and
  // the buttons are ignored.
  int32_t flippable = table_only ? count - kPresetPages : count;
  if (flippable <= 1) return;
  uint32_t pressed = Widget::GetPadPressedBits(g, view);
  if (!(pressed & (kLB | kRB))) return;
  int32_t lowest = table_only ? kPresetPages : 0, last = count - 1;
  // RB wins when both are pressed. The step wraps within the allowed pages: with pageCount 4 and a
  // table-only purpose, RB on page 3 gives 4, past the last, and so page 2.
  int32_t q = int32_t(v.page) + ((pressed & kRB) ? 1 : -1);
  if (q > last) {
    q = lowest;
  } else if (q < lowest) {
    q = last;
  }
  // The cursor keeps its row across the flip; FinishPage pulls it back if the new page has fewer
  // rows.
  v.page = q;
  if (q < kPresetPages) {
    BuildPresetPage(g, view);
  } else {
    BuildProfilePage(g, view);
  }
  Sound(g, kSoundPageTurn);
}

// --- the designated record -----------------------------------------------------------------------

void CopyProfileRecordForPage(Guest g, GuestAddr view, GuestAddr destination) {
  // A preset or a damaged index is built straight into the destination, and then the copy is
  // skipped. Otherwise the answer is the live record and must be copied, so the caller can change
  // the result freely.
  GuestAddr record = ResolveRecord(g, view, destination);
  if (record != destination)
    std::memmove(g.host(destination), g.host(record), sizeof(ProfileRecord));
}

// The answer may be live data: writing through it changes the current record or the table record
// itself. For presets and damaged indexes it is the view's workRecord, which is filled anew on
// each such call, so edits made there do not last.
GuestAddr GetProfileRecordForPage(Guest g, GuestAddr view) {
  return ResolveRecord(g, view, AddrOf(view, &View::workRecord));
}

// Does not look at sourceMode, so a view that shows the current record still gets the index its
// page and cursor name.
int32_t GetProfileIndexForPage(Guest g, GuestAddr view) {
  const View& v = DialogView(g, view);
  return TableIndex(v.page, CursorOf(v));
}

void SelectProfileBeforeFirstFree(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  int32_t f = RecordsInUse(g);
  // With 10 records in use this gives 4 pages, page 3 and cursor 9 % 9 = 0, which TableIndex turns
  // back into record 9, the last one used. Only the fields are set here; the rows are not rebuilt.
  v.pageCount = (f + 8) / kProfilesPerPage + kPresetPages;
  v.page = (f + 8) / kProfilesPerPage + 1;
  // With record 0 free the formula gives -1: the first row instead.
  v.menu.widget.selectedIndex = f > 0 ? (f - 1) % kProfilesPerPage : 0;
  // Makes the next HandleConfirm for the rule sheet enter the sheet without a button press.
  v.forcedClose = 1;
}

uint32_t IsSheetCursorAllowedForRecord(Guest g, GuestAddr view) {
  constexpr int32_t kFirstReserved = 20, kLastReserved = 43;
  const View& v = DialogView(g, view);
  int32_t s = v.sheetCursor;
  // For the current record the elements before the grid cannot be selected, which leaves the grid
  // cells.
  if (v.sourceMode == kSourceCurrentRecord && s < kSheetFirstGridCell) return 0;
  // Works on a stack copy so that the check does not overwrite the view's workRecord when a preset
  // is designated.
  rex::GuestStackFrame local(g, sizeof(ProfileRecord));
  CopyProfileRecordForPage(g, view, local.addr());
  if (s >= kFirstReserved && s <= kLastReserved) return 0;
  // The flag decides which toggles exist: when set, cursor 12 is refused; when clear, 13 and 14
  // are. The sheet's element table marks the same cursors kVariantClear and kVariantSet.
  if (g.ref<ProfileRecord>(local.addr()).flags & ProfileRecord::kCollidable) return s == 12 ? 0 : 1;
  return s == 13 || s == 14 ? 0 : 1;
}

void SetKindEntryFlagBit(Guest g, GuestAddr entry, uint32_t bit, uint32_t set, uint32_t second) {
  // The target words have 16 bits, so bit 3 gives mask 0x0008, while bits 16 to 31 are cut off by
  // the cast and change nothing.
  uint32_t mask = rex::ppc::Slw(1, bit);
  auto& e = g.ref<KindEntry>(entry);
  be<uint16_t>& word = second ? e.halfwordB : e.halfwordA;
  word = uint16_t(set ? (word | mask) : (word & ~mask));
}

// --- confirm and back ----------------------------------------------------------------------------

uint32_t ProfileDialog::HandleConfirm(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  Widget& w = v.menu.widget;
  uint32_t pressed = Widget::GetPadPressedBits(g, view);
  bool confirm = pressed & w.acceptMask;
  switch (v.purpose) {
    case kProfileRuleSheet: {
      // The sheet already has the input, so a further confirm must not start it again.
      if (w.closedByAccept) return 1;
      if (!confirm && !v.forcedClose) {
        // X closes the whole view instead of entering the sheet; closedByX lets the outcome be
        // told apart from an ordinary accept, which sets closedByAccept too.
        if (!(pressed & kX)) return 1;
        w.closedByAccept = 1;
        w.state.pending = kWidgetClosing;
        v.closedByX = 1;
        return 0;
      }
      // A forced entry makes no confirm sound. The flag is cleared right after, so it works once.
      if (!v.forcedClose) Sound(g, kSoundConfirm);
      v.forcedClose = 0;
      g.set_f32(AddrOf(view, &View::sheetHighlight) + kHighlightEase, g.f32(addr::kCoordLow));
      w.closedByAccept = 1;
      w.claimUiPadOnActivate = 0;
      // The sheet cursor may be left from another record. If it stood on 13 and this record has
      // kCollidable clear, it starts again at 0.
      if (!IsSheetCursorAllowedForRecord(g, view)) v.sheetCursor = 0;
      GreyOthers(g, view);
      return 1;
    }
    case kProfilePickAndStay:
      // Testing closedByAccept first makes the pick happen once; the list then stays on screen
      // with its input off and just the chosen row not greyed.
      if (!w.closedByAccept && confirm) {
        w.closedByAccept = 1;
        Widget::SetInputEnabled(g, view, 0);
        w.claimUiPadOnActivate = 0;
        v.menu.helpLineVisible = 0;
        GreyOthers(g, view);
      }
      return 1;
    case kProfileExchange: {
      if (!confirm) return 1;
      // The first confirm only remembers a row, the second exchanges it with the row then under
      // the cursor. Here a is the current row and b the remembered one.
      int32_t a = TableIndex(v.page, CursorOf(v));
      if (!v.firstPickPending) {
        if (a < 0) {  // no table record under the cursor: nothing to exchange
          Sound(g, kSoundRefused);
          return 1;
        }
        // Page and cursor are kept rather than the index, because BuildProfilePage needs both to
        // grey the row again.
        v.firstPickPending = 1;
        v.firstPickCursor = CursorOf(v);
        v.firstPickPage = v.page;
        SetStyleAt(g, view, CursorOf(v), kTextItemGreyed);
        Sound(g, kSoundConfirm);
        return 1;
      }
      int32_t b = TableIndex(v.firstPickPage, v.firstPickCursor);
      if (a < 0 || b < 0) {
        Sound(g, kSoundRefused);
        return 1;
      }
      ProfileRecord temp;
      std::memcpy(&temp, g.host(TableRecord(g, b)), sizeof temp);
      // a and b can be the same record, and memcpy must not be given overlapping ranges; memmove
      // may, and the exchange then leaves the record as it was.
      std::memmove(g.host(TableRecord(g, b)), g.host(TableRecord(g, a)), sizeof temp);
      std::memcpy(g.host(TableRecord(g, a)), &temp, sizeof temp);
      // Must be cleared before the refresh, or BuildProfilePage would grey the first pick's row
      // again.
      v.firstPickPending = 0;
      RefreshProfileList(g, view);
      Sound(g, kSoundExchanged);
      return 1;
    }
    default:
      return Widget::PollAcceptInput(g, view);
  }
}

uint32_t ProfileDialog::HandleBack(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  switch (v.purpose) {
    case kProfileRuleSheet: {
      // Outside the sheet, or with the current record shown, back is the widget's ordinary back
      // step. Otherwise it leads from the sheet to the list.
      if (v.sourceMode == kSourceCurrentRecord || !v.menu.widget.closedByAccept) {
        return Widget::PollBackInput(g, view);
      }
      if (!BackPressed(g, view)) return 1;
      int32_t index = TableIndex(v.page, CursorOf(v));
      // Only table records are held back by this check; a preset page gives index -1 and the sheet
      // is left at once.
      if (index >= 0 && HasAnyProgressBitSet(g, TableRecord(g, index))) {
        if (!AnyEnableableKind(g)) {
          // No unlocked kind can be enabled, so no edit would let the sheet go: leave it.
          rex::UiLog().warn("profile {}: no unlocked character can be enabled; the sheet closes",
                            index);
          LeaveSheet(g, view);
          return 1;
        }
        // The notice is filled before it is opened, and it reads its record through its owner
        // field, so that must already point at this view.
        GuestAddr notice = AddrOf(view, &View::noticePage);
        BuildRecordNoticeList(g, notice);
        rex::CallVirtual<void>(g, notice, Widget::kSlotOpen);
        Widget::SetInputEnabled(g, notice, 1);
        v.sheetSubState = kSheetNoticeOpen;
        Sound(g, kSoundRefused);
        v.menu.helpLineVisible = 0;
        v.sheetFocus = 0;
        return 1;
      }
      LeaveSheet(g, view);
      return 1;
    }
    case kProfileExchange:
      if (!v.firstPickPending) return Widget::PollBackInput(g, view);
      if (BackPressed(g, view)) {
        // Back drops just the first pick and keeps the list open; a second press then reaches the
        // ordinary back step. As in the exchange, the flag is cleared before the rebuild.
        v.firstPickPending = 0;
        RefreshProfileList(g, view);
        Sound(g, kSoundBack);
      }
      return 1;
    default:
      return Widget::PollBackInput(g, view);
  }
}

void BuildRecordNoticeList(Guest g, GuestAddr page) {
  GuestAddr record = GetProfileRecordForPage(g, g.ref<ValueListPage>(page).owner);
  WorkItem item(g);
  float c1 = C1(g);
  StartTitledList(g, page, item, dialog::Text<4, 9>(g, 0));
  item.Rgb(c1, c1, c1);
  item.Kind(kTextItemPlain);
  item.Align(kTextItemLeft);
  if (RecordEnablesNoUnlockedCharacter(g, record)) {
    // SetText takes a guest address, so the host constant is first copied to guest stack space.
    // The size includes the closing zero: 3 units, 6 bytes.
    rex::GuestStackFrame prefix(g, sizeof kNoticePrefix);
    for (size_t i = 0; i < std::size(kNoticePrefix); ++i) {
      g.set_u16(prefix.addr() + 2 * uint32_t(i), kNoticePrefix[i]);
    }
    item.SetText(prefix.addr());
    item.AddText(dialog::Text<4, 12>(g, 0));
    item.AppendTo(page);
  }
  ListWidgetRebuildLayout(g, page);
  rex::CallVirtual<void>(g, page, Widget::kSlotSetDrawLayer, kNoticeLayer);
}

// --- the text-entry scene's lists ----------------------------------------------------------------

void UpdateProfileMenuEntryStyles(Guest g, GuestAddr menu) {
  GuestAddr table = GetProfileTable(g);
  for (int32_t p = 0; p < 4; ++p) {
    GuestAddr entry = ListWidgetEntryAt(g, menu, p);
    if (!entry) continue;
    auto& item = g.ref<TextItem>(entry);
    // Each row starts selectable again, so greying from an earlier call does not stay once the
    // table has changed.
    item.kind = kTextItemSelectable;
    int32_t free = FindFreeProfile(g, table);
    // Row 0 is greyed when the table is full, row 3 when fewer than two profiles are in use, and
    // rows 1 and 2 when the table is empty.
    bool grey = p == 0 ? free == -1 : p == 3 ? !HasTwoProfilesInUse(g, table) : free == 0;
    if (grey) item.kind = kTextItemGreyed;
  }
}

void BuildProfileMenuList(Guest g, GuestAddr menu) {
  // Nothing is cleared first, so the menu should come empty: the style update addresses positions
  // 0 to 3 and would otherwise hit older rows.
  WorkItem item(g);
  for (int32_t i = 0; i < 4; ++i) {
    item.Kind(kTextItemSelectable);
    item.Align(kTextItemCentre);
    item.SetText(dialog::Text<0, 37>(g, i));
    item.SetHelp(dialog::Text<1, 25>(g, i));
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
  // Has to come after the rows are appended, because it looks up the entries by position.
  UpdateProfileMenuEntryStyles(g, menu);
}

void BuildProfileConfirmList(Guest g, GuestAddr page, int32_t n) {
  // Stored before the range check below, so a reader of profileIndex may find a number that names
  // no record.
  g.ref<ProfileConfirmPage>(page).profileIndex = n;
  WorkItem item(g);
  float c1 = C1(g), c2 = C2(g);
  StartTitledList(g, page, item, dialog::Text<4, 36>(g, 0));
  if (n >= 0 && n < kTableRecords) {  // an index past the table names no record
    item.Kind(kTextItemPlain);
    item.Rgb(c2, c2, c1);
    CopyWideTextToString(g, AddrOf(TableRecord(g, n), &ProfileRecord::name),
                         ProfileRecord::kNameUnits, item.text());
    item.AppendTo(page);
  }
  item.Kind(kTextItemSpacer);
  item.AppendTo(page);
  // The name line above is plain, so the two choices are the only selectable rows. They keep the
  // centring set by StartTitledList.
  item.Kind(kTextItemSelectable);
  item.Rgb(c1, c1, c1);
  for (int32_t i = 0; i < 2; ++i) {
    item.SetText(dialog::Text<0, 32>(g, i));
    item.AppendTo(page);
  }
  ListWidgetRebuildLayout(g, page);
  rex::CallVirtual<void>(g, page, Widget::kSlotSetDrawLayer, kNoticeLayer);
}

}  // namespace qf
