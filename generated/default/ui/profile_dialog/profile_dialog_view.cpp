/*
 * Prepares the dialog view and its five member pages, and passes each frame's update and draw on
 * to them. The page constructors clear everything behind the menu part, the owner included, so
 * they must run before BuildMenuPanelLayout writes the owner addresses. That routine then resets
 * the view, restores the saved page and cursor, builds the list and places the sheet's drawables.
 * The value page's input also lives here: it writes straight into the designated record's kind
 * entry and keeps the lower level bound from passing the upper one.
 */
#include "quillfang_pch.h"

// The profile dialog view's set-up, its member pages and their tables, and the frame steps that
// carry the pages along.

#include <algorithm>

#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/font_table.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/profile_dialog/rule_sheet_constants.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget_constants.h"
#include "world/display/display_object.h"

namespace qf {
namespace {

using View = SystemDialogView;

// Layout of the list and of the rule sheet's drawables (chosen: the game's values are data of
// its image that no file here holds).
constexpr float kListX = 96.0f, kListY = 112.0f;
constexpr float kGridX = 120.0f, kGridY = 380.0f, kGridStep = 40.0f, kGridScale = 0.5f;
constexpr uint32_t kGridColumns = 15;
// The sheet's cells, texts, highlight and bars share layer 11 and are told apart by sort key; the
// dimming overlay has layer 12.
constexpr uint32_t kSheetLayer = 11, kOverlayLayer = 12;
constexpr int32_t kSheetSortKey = -10, kHighlightSortKey = -6, kFramesSortKey = -7,
                  kOverlaySortKey = -2;
constexpr float kSheetTextScale = rule_sheet::kDefaultScale, kGridTextScale = 0.6f;
constexpr float kHighlightWidth = 520.0f, kHighlightPad = 4.0f, kHighlightLineScale = 1.0f;
constexpr float kFrameLeft = 80.0f, kFrameRight = 640.0f, kFrameTop = 100.0f, kFrameBottom = 500.0f,
                kFrameThickness = 2.0f;
constexpr float kOverlayX = 0.0f, kOverlayY = 0.0f, kOverlayWidth = 1280.0f,
                kOverlayHeight = 720.0f, kOverlayFade = 0.0f;
// The value page's value column: the scaled line height times this, plus the row's own width.
constexpr float kValueColumnLines = 1.5f;
// A fixed value column: the scaled line height times kE plus kF.
constexpr float kFixedColumnLines = 2.0f, kFixedColumnAddend = 16.0f;

// The saved page and cursor bytes of each owner kind (source mode 3 reads none).
struct SavedCursorRow {
  int32_t sourceMode;
  size_t page;  // Settings offsets
  size_t cursor;
};
constexpr SavedCursorRow kSavedCursors[] = {
    {0, offsetof(Settings, textEntryProfilePage), offsetof(Settings, textEntryProfileCursor)},
    {2, offsetof(Settings, profileSource), offsetof(Settings, profileIndex)},
};
// Used for every mode without a row above. Its own sourceMode value is never compared.
constexpr SavedCursorRow kOtherOwners = {1, offsetof(Settings, playerListProfilePage),
                                         offsetof(Settings, playerListProfileCursor)};

// Owner set-up, Update and Draw all walk this list, so a new member page has to be added here to
// take part in them. The order is also the update and draw order.
constexpr size_t kPages[] = {offsetof(View, valueListPage), offsetof(View, kindGridPage),
                             offsetof(View, kindValuePage), offsetof(View, kindMovePage),
                             offsetof(View, noticePage)};

void SetDrawOrder(be<uint32_t>& layer, be<int32_t>& sort_key, uint32_t l, int32_t key) {
  layer = l;
  sort_key = key;
}

void SetUpText(TextObject& t, float scale) {
  SetDrawOrder(t.layer, t.sortKey, kSheetLayer, kSheetSortKey);
  t.shadow = 0;  // the two draw-mode bytes
  t.outline = 1;
  t.scaleX = scale;
  t.scaleY = scale;
}

void LayOutSheet(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  Set2Floats(g, AddrOf(view, &Widget::position), kListX, kListY);

  float x = kGridX, y = kGridY;
  // Cells fill row by row, fifteen to a row. Cell 14 is at x 120 + 14 * 40 = 680, y 380; cell 15
  // goes back to x 120 at y 420. The cell number is also its item block.
  for (uint32_t i = 0; i < View::kGridCells; ++i) {
    GuestAddr cell = AddrOf(view, &View::gridCells) + i * View::kElementSize;
    auto& d = g.ref<DisplayObject>(cell);
    SetDrawOrder(d.base.layer, d.base.sortKey, kSheetLayer, kSheetSortKey);
    Set2Floats(g, AddrOf(cell, &DisplayObject::position), x, y);
    Set2Floats(g, AddrOf(cell, &DisplayObject::scale), kGridScale, kGridScale);
    DisplayObject50::SetItemBlock(g, cell, int32_t(i));
    if (i % kGridColumns == kGridColumns - 1) {
      x = kGridX;
      y += kGridStep;
    } else {
      x += kGridStep;
    }
  }

  // The text scales must be set before the highlight is sized, because its height is taken from
  // sheetText.scaleY.
  SetUpText(v.sheetText, kSheetTextScale);
  SetUpText(v.sheetText2, kSheetTextScale);
  SetUpText(v.gridText, kGridTextScale);
  v.menu.widget.secondaryText.shadow = 0;
  v.menu.widget.secondaryText.outline = 1;

  float zero = g.f32(addr::kCoordLow), one = g.f32(addr::kCoordHigh);
  GuestAddr highlight = AddrOf(view, &View::sheetHighlight);
  SetDrawOrder(v.sheetHighlight.header.layer, v.sheetHighlight.header.sortKey, kSheetLayer,
               kHighlightSortKey);
  Set4Floats(g, AddrOf(highlight, &QuadSpriteHeader::colour), one, one, one, one);
  SetBlendAlphaAt48(g, highlight);
  float line = FontGetLineHeight(g, AddrOf(view, &View::sheetText)) * v.sheetText.scaleY;
  // The highlight is one scaled text line high plus 4: a line of 20 gives 24.
  Set2Floats(g, AddrOf(AddrOf(highlight, &QuadSpriteA::rectangle), &QuadRectangle::size),
             kHighlightWidth, line * kHighlightLineScale + kHighlightPad);

  // The bars above and below the sheet.
  {
    // SetPoints takes guest addresses, so the end points need guest memory. One pair serves both
    // bars, rewritten for each, and is released at the end of this block.
    rex::GuestStackFrame ends(g, 2 * sizeof(Vec2));
    const GuestAddr left = ends.addr(), right = ends.addr(sizeof(Vec2));
    for (uint32_t i = 0; i < 2; ++i) {
      GuestAddr frame = AddrOf(view, &View::sheetFrames) + i * sizeof(QuadSpriteC);
      QuadSpriteC& f = v.sheetFrames[i];
      SetDrawOrder(f.header.layer, f.header.sortKey, kSheetLayer, kFramesSortKey);
      float y = i == 0 ? kFrameTop : kFrameBottom;
      Set2Floats(g, left, kFrameLeft, y);
      Set2Floats(g, right, kFrameRight, y);
      QuadSpriteC::SetPoints(g, frame, left, right, kFrameThickness);
    }
  }

  GuestAddr overlay = AddrOf(view, &View::dimOverlay);
  SetDrawOrder(v.dimOverlay.header.layer, v.dimOverlay.header.sortKey, kOverlayLayer,
               kOverlaySortKey);
  // The overlay starts black with zero alpha, so it covers the whole 1280 by 720 area without
  // darkening anything yet.
  Set4Floats(g, AddrOf(overlay, &QuadSpriteHeader::colour), zero, zero, zero, zero);
  SetBlendAlphaAt48(g, overlay);
  Set2Floats(g, AddrOf(AddrOf(overlay, &QuadSpriteA::rectangle), &QuadRectangle::position),
             kOverlayX, kOverlayY);
  Set2Floats(g, AddrOf(AddrOf(overlay, &QuadSpriteA::rectangle), &QuadRectangle::size),
             kOverlayWidth, kOverlayHeight);
  v.dimOverlayFloats[0] = kOverlayFade;
  v.dimOverlayFloats[1] = kOverlayFade;
}

// The menu, the class's table, the rest of the block cleared (no owner).
void ConstructPage(Guest g, GuestAddr page, uint32_t size, GuestAddr table) {
  // The order matters: the menu part is constructed first, only the bytes behind it are cleared,
  // and the class table goes in last so that it replaces the menu's. `size` must be the size of
  // the whole page type, or later fields would keep old memory. A zero `table` leaves the vtable
  // as the menu's constructor set it.
  MenuWidget::Construct(g, page);
  GuestMemset(g.base, page + sizeof(MenuWidget), 0, size - sizeof(MenuWidget));
  if (table) g.ref<Widget>(page).vtable = table;
}

}  // namespace

// --- the member pages ----------------------------------------------------------------------------

GuestAddr ValueListPage::Construct(Guest g, GuestAddr page) {
  // This page has no class table of its own and runs with the plain menu's.
  ConstructPage(g, page, sizeof(ValueListPage), 0);
  return page;
}

GuestAddr KindGridPage::Construct(Guest g, GuestAddr page) {
  ConstructPage(g, page, sizeof(KindGridPage), rex::ClassTableAddress(g, kKindGridPageClass));
  // The cells lie in the block that ConstructPage clears, so they can only be constructed after
  // it.
  for (uint32_t i = 0; i < kCells; ++i) {
    DisplayObject50::Construct(g, AddrOf(page, &KindGridPage::cells) + i * DisplayObject50::kSize);
  }
  return page;
}

// Bit 0 of `flags` asks for the memory to be freed as well. The grid page inside the view is not
// an allocation of its own, so it must be destroyed without that bit.
GuestAddr KindGridPage::DeletingDestruct(Guest g, GuestAddr page, uint32_t flags) {
  DialogPageSetPanelDestruct(g, page);
  if (flags & 1) crt::OperatorDelete(g, page);
  return page;
}

void KindGridPage::Draw(Guest g, GuestAddr page) {
  Widget::DrawLayers(g, page);
}

GuestAddr KindValuePage::Construct(Guest g, GuestAddr page) {
  ConstructPage(g, page, sizeof(KindValuePage), rex::ClassTableAddress(g, kKindValuePageClass));
  return page;
}

GuestAddr KindMovePage::Construct(Guest g, GuestAddr page) {
  ConstructPage(g, page, sizeof(KindMovePage), rex::ClassTableAddress(g, kKindMovePageClass));
  return page;
}

void KindValuePage::HandleInput(Guest g, GuestAddr page) {
  auto& p = g.ref<KindValuePage>(page);
  GuestAddr view = p.owner;
  // Without an owner there is no record to find, and the current record's mode is read-only.
  if (!view || DialogView(g, view).sourceMode == kSourceCurrentRecord) return;
  GuestAddr record = GetProfileRecordForPage(g, view);
  auto& e = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(g, record, p.kindId));
  uint32_t pressed = Widget::GetPadPressedBits(g, page);
  bool sideways = (pressed & 0x0C) || (pressed & 0xC0);
  // Bits 0x08 and 0x80 step up, 0x04 and 0x40 step down. If both directions arrive in one frame,
  // up wins.
  int32_t step = (pressed & 0x88) ? 1 : -1;
  bool lb = pressed & 0x10000, rb = pressed & 0x20000;
  // A step stops at 0 and at `high` without wrapping, so a press at either end changes nothing and
  // makes no sound.
  auto stepped = [&](int32_t v, int32_t high) {
    return sideways ? std::clamp(v + step, 0, high) : v;
  };
  int32_t row = p.menu.widget.selectedIndex;
  // The lower bound. RB raises it to the upper bound and LB drops it to 0; both override a step,
  // and LB wins over RB. Going past the upper bound takes that along: from 10 and 10, one step up
  // gives 11 and 11.
  if (row == 0) {
    int32_t v = stepped(e.valueA, kKindLevelMax);
    if (rb) v = e.valueB;
    if (lb) v = 0;
    if (v != e.valueA) {
      RequestSoundById(g, 0, 0);
      e.valueA = uint8_t(v);
      if (e.valueB < v) e.valueB = uint8_t(v);
    }
  } else if (row == 1) {
    // The upper bound mirrors this: RB goes to the maximum, LB down to the lower bound. From 10
    // and 10, one step down gives 9 and 9.
    int32_t v = stepped(e.valueB, kKindLevelMax);
    if (rb) v = kKindLevelMax;
    if (lb) v = e.valueA;
    if (v != e.valueB) {
      RequestSoundById(g, 0, 0);
      e.valueB = uint8_t(v);
      if (v < e.valueA) e.valueA = uint8_t(v);
    }
  } else if (row == 2) {
    // The rate has no partner to keep in order and no LB or RB shortcut.
    int32_t v = stepped(e.state, kKindRateMax);
    if (v != e.state) {
      RequestSoundById(g, 0, 0);
      e.state = uint8_t(v);
    }
  }
}

// Accept is ignored on the value rows, with 1 meaning the page stays open. Only the moves row can
// close the page, which HandleKindValuePage takes as the request for the move page.
uint32_t KindValuePage::PollConfirm(Guest g, GuestAddr page) {
  constexpr int32_t kMoveRow = 3;
  if (g.ref<Widget>(page).selectedIndex != kMoveRow) return 1;
  return Widget::PollAcceptInput(g, page);
}

float KindValuePage::GetValueColumnWidth(Guest g, GuestAddr page, uint32_t row) {
  // A row without a value adds no width of its own. With a line height of 20, a row width of 60
  // gives 30 + 60 = 90, and the moves row gives 30.
  float width = row < kValueRows ? float(g.ref<KindValuePage>(page).valueWidths[row]) : 0.0f;
  return GetScaledTextLineHeight(g, page) * kValueColumnLines + width;
}

float GetFixedValueColumnWidth(Guest g, GuestAddr page, uint32_t) {
  // The row is not looked at, so every row gets the same width: a line height of 20 gives 40 + 16
  // = 56.
  return GetScaledTextLineHeight(g, page) * kFixedColumnLines + kFixedColumnAddend;
}

uint32_t TwoChoiceBackStep(Guest g, GuestAddr menu) {
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  auto& w = g.ref<Widget>(menu);
  if (!(pressed & (w.backMask | w.altBackMask))) return 1;
  // Back closes the menu only from row 1, returning 0. From any other row it just moves the cursor
  // to row 1, so it takes a second press to leave.
  if (w.selectedIndex == 1) {
    w.closedByBack = 1;
    w.state.pending = kWidgetClosing;
    return 0;
  }
  RequestSoundById(g, 0, 0);
  w.selectedIndex = 1;
  return 1;
}

// --- the view ------------------------------------------------------------------------------------

void BuildMenuPanelLayout(Guest g, GuestAddr view, uint32_t source_mode) {
  View& v = DialogView(g, view);
  InputListener::BindActions(g, AddrOf(view, &Widget::input), kFramedListActions, kFramedListDelay,
                             kFramedListRepeat);
  v.sourceMode = int32_t(source_mode);
  // The owner is written through ValueListPage's field offset for all five pages, so each page
  // type must keep its owner at that same offset.
  for (size_t page : kPages) g.set_u32(AddrOf(view + uint32_t(page), &ValueListPage::owner), view);
  v.page = 0;
  v.pageCount = 0;
  v.purpose = kProfilePick;
  v.sheetFocus = 1;
  v.firstPickPage = 0;
  v.firstPickCursor = 0;
  v.firstPickPending = 0;
  v.closedByX = 0;
  v.forcedClose = 0;
  v.sheetCursor = 0;
  v.sheetSubState = 0;
  // The work record must be valid before any page is shown, since a preset may be resolved into
  // it.
  InitProfileRecord(g, AddrOf(view, &View::workRecord));

  v.menu.widget.selectedIndex = 0;
  if (v.sourceMode != kSourceCurrentRecord) {
    const SavedCursorRow* row = &kOtherOwners;
    for (const SavedCursorRow& r : kSavedCursors) {
      if (r.sourceMode == v.sourceMode) row = &r;
    }
    GuestAddr settings = GetSettings(g);
    // The page byte is read as signed, so 0xFF becomes -1 and ends as page 0. The cursor byte is
    // read as unsigned.
    int32_t page = int8_t(g.u8(settings + uint32_t(row->page)));
    v.page = page < 0 ? 0 : page;  // a damaged save starts on the first page
    v.menu.widget.selectedIndex = int32_t(g.u8(settings + uint32_t(row->cursor)));
  }
  // The list is built after the saved page is restored, because the refresh also pulls that page
  // into the range the purpose allows.
  ProfileDialog::RefreshProfileList(g, view);
  LayOutSheet(g, view);
}

void ProfileDialog::ResetSheetState(Guest g, GuestAddr view) {
  View& v = DialogView(g, view);
  v.closedByX = 0;
  v.sheetSubState = 0;
  // This mode has no list to choose from, so the view acts as if a record had already been
  // accepted: list parts hidden, sheet operated, cursor on the first grid cell.
  if (v.sourceMode == kSourceCurrentRecord) {
    v.menu.widget.cursorVisible = 0;  // the two list-cursor visibility bytes
    v.menu.entriesVisible = 0;
    v.menu.helpLineVisible = 0;  // the list flag byte
    v.purpose = kProfileRuleSheet;
    v.menu.widget.closedByAccept = 1;
    v.sheetCursor = kSheetFirstGridCell;
  }
  // The page arrows use this value as their alpha, so they start fully visible.
  v.menu.widget.pulseTimer = g.f32(addr::kCoordHigh);
}

void ProfileDialog::Update(Guest g, GuestAddr view) {
  // The base step is called directly, because the view's own update slot leads to this method and
  // a virtual call would never end. The member pages go through their slots, so each runs its own
  // class's version.
  Widget::Update(g, view);
  for (size_t page : kPages) rex::CallVirtual<void>(g, view + uint32_t(page), Widget::kSlotUpdate);
}

void ProfileDialog::Draw(Guest g, GuestAddr view) {
  // The view is drawn before its member pages, which puts their draw calls after those of the list
  // and the sheet.
  MenuWidget::Draw(g, view);
  for (size_t page : kPages) rex::CallVirtual<void>(g, view + uint32_t(page), Widget::kSlotDraw);
}

}  // namespace qf
