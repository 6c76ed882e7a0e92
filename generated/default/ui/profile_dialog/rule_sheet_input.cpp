/*
 * Sends each input step to the handler of the page that is open, with sheetSubState as the switch.
 * On the sheet itself a direction walks the cursor through the neighbour tables, and confirm flips
 * a bit or builds a page, opens it and clears sheetFocus. The value list's handler writes the
 * choice back and returns sub-state and focus to the sheet. Record changes made here go through
 * EditableRecord, which yields 0 when the record is not in the table. FillSheetNeighbourTables has
 * to fill the tables before the first cursor move.
 */
#include "quillfang_pch.h"

// The profile dialog's rule sheet under the pad: the sheet cursor over the elements and the
// kind grid, the on/off options and the kinds' enable bits, the value lists that confirm opens
// and their write-back, the hand-over between the sheet and its sub-pages.

#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "ui/menus/menu_items.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/profile_dialog/rule_sheet.h"
#include "ui/profile_dialog/rule_sheet_constants.h"

namespace qf {
namespace {

using View = SystemDialogView;

// Each direction owns two bits: vertical 0x33 is down 0x22 plus up 0x11, horizontal 0xCC is right
// 0x88 plus left 0x44.
constexpr uint32_t kDirectionBits = 0xFF, kVerticalBits = 0x33, kDownBits = 0x22,
                   kHorizontalBits = 0xCC, kRightBits = 0x88, kX = 0x4000;
constexpr int32_t kSoundCursor = 0, kSoundOpen = 69, kSoundToggled = 338, kSoundRefused = 339,
                  kSoundBack = 333;
constexpr int32_t kFirstReserved = 20;
// Bounds the search in MoveSheetCursor, which could otherwise circle for ever when no index on its
// path is allowed.
constexpr uint32_t kMaxCursorPasses = 10000;
constexpr uint32_t kSubPageLayer = 12;
constexpr int32_t kSubStateSheet = 0, kSubStateValueList = 1, kSubStateKindValue = 3,
                  kSubStateKindMoves = 4;
constexpr uint32_t kGridColumns = 15;

void Sound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}

GuestAddr SubPage(GuestAddr view, size_t member) {
  return view + uint32_t(member);
}

bool Unlocked(Guest g, uint32_t kind) {
  return TestBit(GameStateView(g).flagWords, kind);
}

// Opens a sub-page over the sheet and hands it the input.
void OpenSubPage(Guest g, GuestAddr page) {
  rex::CallVirtual<void>(g, page, Widget::kSlotOpen);
  Widget::SetInputEnabled(g, page, 1);
}

// The default neighbours: the elements in their order (left/right and up/down alike), the grid
// by its rows of fifteen; the reserved indexes lead onto the grid or back to the last element.
int16_t DefaultNeighbour(SheetDirection d, int32_t i) {
  constexpr int32_t first = kSheetFirstGridCell, last = kSheetCursors - 1;
  constexpr int32_t cells = kSheetCursors - kSheetFirstGridCell;
  auto grid_step = [&](int32_t step) {
    // Adding the cell count before the remainder keeps the result from going negative: from the
    // first cell a step of -15 gives (0 - 15 + cells) % cells, which is cell number cells - 15.
    return int16_t(first + (i - first + step + cells) % cells);
  };
  bool grid = i >= first;
  bool forward =
      d == SheetDirection::kRight || d == SheetDirection::kDown || d == SheetDirection::kGridDown;
  bool vertical = d != SheetDirection::kLeft && d != SheetDirection::kRight;
  if (!grid) {
    if (d == SheetDirection::kGridUp || d == SheetDirection::kGridDown) return int16_t(first);
    if (i >= kFirstReserved) return int16_t(forward ? first : kSheetRows - 1);
    // Elements and cells form one ring: the last element leads on to the first cell, and element 0
    // leads back to the last cell. The left and right steps on the grid below close the ring from
    // the other side.
    if (forward) return int16_t(i + 1 < kSheetRows ? i + 1 : first);
    return int16_t(i > 0 ? i - 1 : last);
  }
  if (!vertical) {
    if (forward) return int16_t(i < last ? i + 1 : 0);
    return int16_t(i > first ? i - 1 : kSheetRows - 1);
  }
  // The grid directions wrap inside the grid and never leave it, unlike plain up and down below.
  if (d == SheetDirection::kGridUp || d == SheetDirection::kGridDown) {
    return grid_step(forward ? int32_t(kGridColumns) : -int32_t(kGridColumns));
  }
  // Plain up and down move by a whole row and leave the grid at its ends. Up from the fourth cell
  // gives first + 3 - 15, which is below first, so the cursor goes to the last element; down past
  // the last cell goes to element 0.
  int32_t next = i + (forward ? int32_t(kGridColumns) : -int32_t(kGridColumns));
  if (next < first) return int16_t(kSheetRows - 1);
  if (next > last) return 0;
  return int16_t(next);
}

// The record a write may change: a table record only (below 90), else none.
GuestAddr EditableRecord(Guest g, GuestAddr view) {
  if (GetProfileIndexForPage(g, view) < 0) return 0;
  return GetProfileRecordForPage(g, view);
}

}  // namespace

// --- the cursor steps ----------------------------------------------------------------------------

void FillSheetNeighbourTables(Guest g, GuestAddr tables) {
  for (uint32_t d = 0; d < kSheetDirections; ++d) {
    for (int32_t i = 0; i < kSheetCursors; ++i) {
      g.set_u16(SheetNeighbourEntry(tables, SheetDirection(d), i),
                uint16_t(DefaultNeighbour(SheetDirection(d), i)));
    }
  }
}

void MoveSheetCursor(Guest g, GuestAddr view, SheetDirection d) {
  GuestAddr tables = rex::DataBlockAddress(g, kSheetNeighbourTables);
  if (!tables) return;
  View& v = DialogView(g, view);
  int32_t before = v.sheetCursor;
  // Follows the table in one direction until the record allows the index, so one press can skip
  // several elements.
  for (uint32_t pass = 0; pass < kMaxCursorPasses; ++pass) {
    int32_t at = v.sheetCursor;
    // An index outside the tables (a damaged table entry) restarts from the first element.
    int32_t next =
        at >= 0 && at < kSheetCursors ? int16_t(g.u16(SheetNeighbourEntry(tables, d, at))) : 0;
    // The candidate is stored in the view before the check, because the check is handed only the
    // view and not an index.
    v.sheetCursor = next >= 0 && next < kSheetCursors ? next : 0;
    if (IsSheetCursorAllowedForRecord(g, view)) return;
  }
  REX_LOG_ONCE(rex::UiLog(), warn,
               "the rule sheet cursor found no allowed index in {} steps; it stays at {}",
               kMaxCursorPasses, before);
  // Puts the starting index back, so the caller sees an unchanged cursor and plays no sound.
  v.sheetCursor = before;
}

// --- the view's input ----------------------------------------------------------------------------

uint32_t ProfileDialog::HandleCursorInput(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  if (v.purpose != kProfileRuleSheet || !v.menu.widget.closedByAccept) {
    return MenuWidget::HandleCursorInput(g, view);
  }
  switch (v.sheetSubState) {
    case kSubStateValueList:
      return HandleValueListPage(g, view);
    case kSubStateKindValue:
      return HandleKindValuePage(g, view);
    case kSubStateKindMoves:
      HandleKindMovePage(g, view);
      return 1;
    case kSheetNoticeOpen:
      HandleNoticePage(g, view);
      return 1;
    default:
      return HandleSheetInput(g, view);
  }
}

uint32_t ProfileDialog::HandleSheetInput(Guest g, GuestAddr view) {
  // A zero from the back poll ends the step before any pad bit is read, so neither cursor nor
  // record is changed below.
  if (rex::CallVirtual<uint32_t>(g, view, Widget::kSlotPollBack) == 0) return 1;
  View& v = DialogView(g, view);
  uint32_t p = Widget::GetPadPressedBits(g, view);
  bool current = v.sourceMode == kSourceCurrentRecord;
  GuestAddr ease = AddrOf(view, &View::sheetHighlight) + kHighlightEase;
  if ((p & kDirectionBits) == 0) {
    // The ease settles at 1: after a reset to 0 it goes 0.25, 0.4375, 0.578 and so on.
    g.set_f32(ease,
              rex::ppc::MulAddS(g.f32(ease), rule_sheet::kEaseFactor, rule_sheet::kEaseAddend));
  } else {
    int32_t before = v.sheetCursor;
    // Vertical bits win over horizontal ones, so a diagonal press moves the cursor in one
    // direction only.
    if (p & kVerticalBits) {
      bool down = p & kDownBits;
      // For the current record up and down use the grid directions, which with the default tables
      // jump from the elements to the first cell and then stay on the grid.
      MoveSheetCursor(g, view,
                      current ? (down ? SheetDirection::kGridDown : SheetDirection::kGridUp)
                              : (down ? SheetDirection::kDown : SheetDirection::kUp));
    } else if (p & kHorizontalBits) {
      MoveSheetCursor(g, view, (p & kRightBits) ? SheetDirection::kRight : SheetDirection::kLeft);
    }
    if (v.sheetCursor != before) {
      Sound(g, kSoundCursor);
      g.set_f32(ease, g.f32(addr::kCoordLow));
    }
  }

  if (!current) {
    GuestAddr record = EditableRecord(g, view);
    // Leaves before the accept handling too, so confirm opens no list or kind page for such a
    // record.
    if (!record) return 1;  // presets are shown, never changed
    int32_t cursor = v.sheetCursor;
    if ((p & kX) && cursor >= kSheetFirstGridCell && cursor < kSheetCursors) {
      uint32_t kind = uint32_t(cursor - kSheetFirstGridCell);
      if (!Unlocked(g, kind)) {
        Sound(g, kSoundRefused);
      } else {
        Sound(g, kSoundToggled);
        auto& e = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, kind));
        e.flags = uint8_t(e.flags ^ KindEntry::kEnabled);
      }
    }
  }

  if (!(p & v.menu.widget.acceptMask)) return 1;
  // Starts from the sheet state, so that the ending below can tell whether a list was built.
  v.sheetSubState = kSubStateSheet;
  bool ok = true;
  int32_t cursor = v.sheetCursor;
  const SheetElement* element = SheetElementAt(cursor);
  const SheetValueList* list = SheetValueListAt(cursor);
  GuestAddr list_page = SubPage(view, offsetof(View, valueListPage));
  if (cursor >= kSheetFirstGridCell && cursor < kSheetCursors) {
    uint32_t kind = uint32_t(cursor - kSheetFirstGridCell);
    // A locked kind is refused; for the current record a kind that is not enabled is refused as
    // well.
    ok = Unlocked(g, kind);
    if (ok && current) {
      GuestAddr record = GetProfileRecordForPage(g, view);
      ok = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, kind)).flags &
           KindEntry::kEnabled;
    }
    if (ok) {
      GuestAddr value_page = SubPage(view, offsetof(View, kindValuePage));
      BuildKindValuePage(g, value_page, kind);
      OpenSubPage(g, value_page);
      BuildKindMovePage(g, SubPage(view, offsetof(View, kindMovePage)), kind);
      v.menu.helpLineVisible = 0;
      v.sheetSubState = kSubStateKindValue;
      v.sheetFocus = 0;
      Sound(g, kSoundOpen);
      return 1;
    }
  } else if (list) {
    // Option3 is fixed while option1 is 1. The sub-state then stays on the sheet, and the ending
    // plays the refused sound.
    if (cursor == kSheetOption3 &&
        g.ref<ProfileRecord>(GetProfileRecordForPage(g, view)).option1 == 1) {
      ok = false;
    } else {
      BuildSheetValueList(g, list_page, *list);
      v.sheetSubState = kSubStateValueList;
    }
  } else if (element && element->bitSource != SheetBit::kNone) {
    // Toggles change only a table record (the sheet's own checks already returned for presets).
    GuestAddr record = EditableRecord(g, view);
    if (record) {
      auto& r = g.ref<ProfileRecord>(record);
      if (element->bitSource == SheetBit::kFlags) {
        r.flags = uint8_t(r.flags ^ element->bit);
      } else {
        r.flagWord = uint16_t(r.flagWord ^ element->bit);
      }
    }
  }

  // A freshly built list is opened and takes the focus. If the sub-state is still the sheet, no
  // page was opened and ok picks the sound.
  if (v.sheetSubState == kSubStateValueList) {
    Sound(g, kSoundOpen);
    OpenSubPage(g, list_page);
    v.sheetFocus = 0;
  } else if (v.sheetSubState == kSubStateSheet) {
    Sound(g, ok ? kSoundToggled : kSoundRefused);
  }
  return 1;
}

// --- the value lists -----------------------------------------------------------------------------

void BuildSheetValueList(Guest g, GuestAddr page, const SheetValueList& list) {
  // One work item is refilled for title, spacer and entries in turn, so a setting such as the
  // centring carries over until it is changed.
  MenuWidget::ClearItems(g, page);
  WorkItem item(g);
  float one = g.f32(addr::kCoordHigh);
  item.Kind(kTextItemPlain);
  item.Align(kTextItemCentre);
  item.Rgb(rule_sheet::kTitleTint, rule_sheet::kTitleTint, one);
  item.SetText(LookupText(g, text_getters::kTextGetters[list.title], list.titleId));
  item.AppendTo(page);
  item.Kind(kTextItemSpacer);
  item.AppendTo(page);
  item.Kind(kTextItemSelectable);
  item.Rgb(one, one, one);
  // Entries must be added in value order without gaps, since the index of the chosen one is stored
  // as the value.
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.numbers) {
      GuestAddr s = item.text();
      dialog::MakeEmpty(g, s);
      float w =
          rex::ppc::MulS(float(int32_t(LookupWordTableB(g, uint32_t(i)))), rule_sheet::kRateScale);
      dialog::StackLiteral format(g, rule_sheet::kRateFormat);
      FormatWideString(g, s, format.addr(), double(w));
    } else {
      item.SetText(LookupText(g, text_getters::kTextGetters[list.entries], i));
    }
    item.AppendTo(page);
  }
  ListWidgetRebuildLayout(g, page);
  rex::CallVirtual<void>(g, page, Widget::kSlotSetDrawLayer, kSubPageLayer);

  // The record is found through the page's owner, so that must already be the dialog's view when
  // this is called.
  GuestAddr record = GetProfileRecordForPage(g, g.ref<ValueListPage>(page).owner);
  const auto& r = g.ref<ProfileRecord>(record);
  int32_t selected = 0;
  switch (list.field) {
    case SheetListField::kVariant:
      selected = (r.flags & ProfileRecord::kCollidable) ? 1 : 0;
      break;
    case SheetListField::kByteInModeOne:
      selected = int8_t(uint8_t(GetByteIfGameModeOne(g, record)));
      break;
    case SheetListField::kByte:
    case SheetListField::kSlotLayout:
      selected = int8_t(g.u8(record + list.byte));
      break;
  }
  // The saved value doubles as the index: a byte of 2 preselects the third entry.
  g.ref<Widget>(page).selectedIndex = selected;
}

uint32_t ProfileDialog::HandleValueListPage(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  const Widget& page = v.valueListPage.menu.widget;
  if (page.closedByAccept) {
    Sound(g, kSoundOpen);
    v.sheetSubState = kSubStateSheet;
    v.sheetFocus = 1;
    // When this gives 0 the list still closes, but nothing is written.
    GuestAddr record = EditableRecord(g, view);
    // The list is looked up again from the sheet cursor, which this input path leaves alone while
    // the list page is open.
    const SheetValueList* list = SheetValueListAt(v.sheetCursor);
    if (record && list) {
      int32_t s = page.selectedIndex;
      auto& r = g.ref<ProfileRecord>(record);
      switch (list->field) {
        case SheetListField::kVariant:
          r.flags = uint8_t(s ? (r.flags | ProfileRecord::kCollidable)
                              : (r.flags & ~ProfileRecord::kCollidable));
          break;
        case SheetListField::kSlotLayout:
          SetProfileGroupMode(g, record, uint8_t(s));
          break;
        case SheetListField::kByte:
        case SheetListField::kByteInModeOne:
          g.set_u8(record + list->byte, uint8_t(s));
          // Choosing 1 for option1 also forces option3 to 1, and HandleSheetInput then refuses to
          // open the list of option3 until option1 changes.
          if (list->byte == offsetof(ProfileRecord, option1) && s == 1) r.option3 = 1;
          break;
      }
    }
  } else if (page.closedByBack) {
    // Back closes the list and leaves the record as it was.
    Sound(g, kSoundBack);
    v.sheetSubState = kSubStateSheet;
    v.sheetFocus = 1;
  }
  return 1;
}

void ProfileDialog::HandleNoticePage(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  const Widget& page = v.noticePage.menu.widget;
  if (!page.closedByAccept && !page.closedByBack) return;
  Sound(g, kSoundBack);
  v.menu.helpLineVisible = 1;
  v.sheetSubState = kSubStateSheet;
  v.sheetFocus = 1;
}

}  // namespace qf
