// The profile dialog view's routines (the view is core/flow's SystemDialogView): its set-up, the
// list pages and their flipping, the record that page and cursor designate, the frame steps
// that carry the member pages along, the confirm and back steps, and the text-entry scene's
// profile menu and confirmation lists. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/widget.h"

namespace qf {

// The list's pages: two preset pages of six, then the profile table's pages of nine.
inline constexpr int32_t kPresetPages = 2;
inline constexpr int32_t kPresetsPerPage = 6;
inline constexpr int32_t kProfilesPerPage = 9;
inline constexpr int32_t kMaxProfilePages = 12;

// `purpose`: what the owner uses the view for.
enum ProfileDialogPurpose : int32_t {
  kProfilePick = 0,
  kProfileRuleSheet = 2,
  kProfilePickAndStay = 3,
  kProfileExchange = 4,
};
// `sourceMode`: 3 works on the current game's record and shows no list.
inline constexpr int32_t kSourceCurrentRecord = 3;
// `sheetCursor`: the first cell of the character grid; `sheetSubState` of the notice page.
inline constexpr int32_t kSheetFirstGridCell = 44;
inline constexpr int32_t kSheetNoticeOpen = 5;

// `highlightEase`: the float of the sheet highlight that the sheet input eases in (chosen: its
// place in the quad is not known; the vertical scale, as the menus' cursor bar eases its own).
inline constexpr uint32_t kHighlightEase =
    offsetof(QuadSpriteA, rectangle) + offsetof(QuadRectangle, scale) + offsetof(Vec2, y);

// The text-entry scene's confirmation page: a menu whose first own field names the table record
// it asks about (negative: none).
struct ProfileConfirmPage {
  static constexpr GuestAddr kVTable = 0x82089468;
  MenuWidget menu;
  be<int32_t> profileIndex;  // +1716
};
static_assert(offsetof(ProfileConfirmPage, profileIndex) == 1716);

// Binds the view's inputs (directions, LB, RB), resets its fields, restores the saved page and
// cursor of the owner kind, builds the list and lays the sheet's drawables out. Every owner runs
// it once after constructing the view; the flow's state 6 again.
QF_ROUTINE(0x824C9220, void, BuildMenuPanelLayout, GuestAddr view, uint32_t source_mode);

struct ProfileDialog {
  // The page count from the table, `page` pulled into the pages of the purpose, the page built.
  static void RefreshProfileList(Guest g, GuestAddr view);
  static void BuildPresetPage(Guest g, GuestAddr view);
  static void BuildProfilePage(Guest g, GuestAddr view);
  // Slot 17: LB and RB flip the page, wrapping within the purpose's pages.
  static void HandlePageFlip(Guest g, GuestAddr view);

  // Slot 8 and slot 9: 0 when the step closed the view, else 1.
  static uint32_t HandleConfirm(Guest g, GuestAddr view);
  static uint32_t HandleBack(Guest g, GuestAddr view);
  // Slot 10: the sheet state back to the list (in source mode 3 straight onto the grid).
  static void ResetSheetState(Guest g, GuestAddr view);
  // Slots 1 and 12: the view, then its five member pages.
  static void Update(Guest g, GuestAddr view);
  static void Draw(Guest g, GuestAddr view);

  // Slot 21: the list's rows (MenuWidget::DrawEntries: the profiles' names while the list is
  // shown), then the sheet (DrawSheetStep).
  static void DrawListAndSheet(Guest g, GuestAddr view);
  // The rule sheet of the designated record, the highlight under the sheet cursor and the overlay
  // that dims the sheet while a sub-page is open.
  static void DrawSheetStep(Guest g, GuestAddr view);
  // The header, the on/off options, the option lines and the kind grid; the highlight placed.
  static void DrawRuleSheet(Guest g, GuestAddr view);
  // The highlight and its two frame bars, only while the sheet itself is operated.
  static void DrawSheetHighlight(Guest g, GuestAddr view);

  // Slot 22: the help line of the purpose, or of the sheet element under the sheet cursor; in
  // purpose 0 the list's own help line where the row has no description.
  static void DrawHelpLine(Guest g, GuestAddr view);
  // Slot 26: the page number of the list and, unless the sheet is being edited, the flip arrows.
  static void DrawPageIndicator(Guest g, GuestAddr view, GuestAddr position);

  // Slot 11: while the rule sheet is open, the sheet's input or the open sub-page's step by
  // `sheetSubState`; otherwise the list cursor of the menu.
  static uint32_t HandleCursorInput(Guest g, GuestAddr view);
  // The sheet itself: the cursor, X on a grid cell, confirm on an element or a cell. 1.
  static uint32_t HandleSheetInput(Guest g, GuestAddr view);
  // The sub-pages' steps: the value list (1), the kind value page (3), the kind move page (4)
  // and the notice page (5).
  static uint32_t HandleValueListPage(Guest g, GuestAddr view);
  static uint32_t HandleKindValuePage(Guest g, GuestAddr view);
  static void HandleKindMovePage(Guest g, GuestAddr view);
  static void HandleNoticePage(Guest g, GuestAddr view);
};

// The record that the view's page and cursor designate: the current record in source mode 3, a
// preset resolved into the destination (or `workRecord`) on pages 0 and 1, a table record on
// pages 2 and up. An index outside the table (a damaged saved page) designates the default record.
void CopyProfileRecordForPage(Guest g, GuestAddr view, GuestAddr destination);
GuestAddr GetProfileRecordForPage(Guest g, GuestAddr view);
// 9 (page - 2) + cursor on a table page, else -1.
int32_t GetProfileIndexForPage(Guest g, GuestAddr view);
// Page and cursor onto the newest record, and the next confirm forced.
void SelectProfileBeforeFirstFree(Guest g, GuestAddr view);
// 0 when the rule-sheet cursor may not stay where it is for the designated record.
uint32_t IsSheetCursorAllowedForRecord(Guest g, GuestAddr view);
// Entries 0 to 3 of the text-entry scene's profile menu selectable or greyed by table occupancy.
void UpdateProfileMenuEntryStyles(Guest g, GuestAddr menu);
// Bit `bit` of the entry's first (second when `second`) move mask set or cleared; 32 to 63 none.
void SetKindEntryFlagBit(Guest g, GuestAddr entry, uint32_t bit, uint32_t set, uint32_t second);

// The notice that a table record enables none of the unlocked characters (the view's noticePage).
void BuildRecordNoticeList(Guest g, GuestAddr page);
// The text-entry scene's profile menu (four entries) and its confirmation page on record `n`
// (none when negative); the page's first own field keeps `n`.
void BuildProfileMenuList(Guest g, GuestAddr menu);
void BuildProfileConfirmList(Guest g, GuestAddr page, int32_t n);

// The view's class: the system dialog view's table in the image, answered by the dialog's
// operations.
inline constexpr rex::SlotRow kProfileDialogSlots[] = {
    QF_SLOT(Widget::kSlotUpdate, ProfileDialog::Update),
    QF_SLOT(Widget::kSlotPollAccept, ProfileDialog::HandleConfirm),
    QF_SLOT(Widget::kSlotPollBack, ProfileDialog::HandleBack),
    QF_SLOT(Widget::kSlotOnActivated, ProfileDialog::ResetSheetState),
    QF_SLOT(Widget::kSlotDraw, ProfileDialog::Draw),
    QF_SLOT(Widget::kSlotHandleOtherInput, ProfileDialog::HandlePageFlip),
    QF_SLOT(Widget::kSlotUpdateActive, ProfileDialog::HandleCursorInput),
    QF_SLOT(Widget::kSlotDrawActiveHook1, ProfileDialog::DrawListAndSheet),
    QF_SLOT(Widget::kSlotDrawActiveHook2, ProfileDialog::DrawHelpLine),
    QF_SLOT(Widget::kSlotDrawHeaderAt, ProfileDialog::DrawPageIndicator),
};
inline constexpr rex::ClassTable kProfileDialogClass{
    .name = "ProfileDialog", .image = SystemDialogView::kVTable, .rows = kProfileDialogSlots};

}  // namespace qf
