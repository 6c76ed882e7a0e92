// The framed menu: a menu with a frame quad behind its list, a hint-line flag, and a paged view
// that accept enters and back leaves (its fade and the trail of text boxes it hides). The menu
// family's sprite menus, the text-only menu and the option pages derive from it. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sprites/quad_sprite.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"

namespace qf {

// 1,876 bytes.
struct FramedMenuWidget {
  static constexpr GuestAddr kVTable = 0x82018C60;
  MenuWidget menu;
  uint8_t dimOnPaging;  // +1716: entering and leaving the paged view dim screen fader 0
  uint8_t pad1717[3];
  be<uint32_t> textBoxList;  // +1720: UiTextBoxList, 0: none; told when the paged view opens
  QuadSpriteA frameQuad;     // +1724: drawn behind the list
  uint8_t hintLinesVisible;  // +1872: the framed draw queues its two hint lines while set
  uint8_t pad1873[3];

  // MenuWidget::Construct, the framed table, the frame quad on layer 7 covering the screen in the
  // image's zero colour (alpha blended, centred pivot), no dimming, no text boxes, hints shown.
  static GuestAddr Construct(Guest g, GuestAddr menu);
  // The tail of every item builder of the framed menus: no dimming, the list inputs bound (the
  // directions and both shoulders, delay 32, repeat 2), the layout rebuilt, no text boxes.
  static void ResetListState(Guest g, GuestAddr menu);

  // PollAccept (slot 8): accept in the list enters the paged view; the menu stays Active. 1.
  static uint32_t PollAccept(Guest g, GuestAddr menu);
  // PollBack (slot 9): in the list, Widget::PollBackInput; in the paged view back reopens the
  // list and the alternative back closes the menu. 0 when the menu left Active, else 1.
  static uint32_t PollBack(Guest g, GuestAddr menu);
  // The operation that follows DrawHeaderAt in the menu's table, then accept on A alone, START as
  // the alternative back, and the dimming on (a table operation whose slot is not known).
  static void ResetListAcceptAOnly(Guest g, GuestAddr menu);

  // Slot 12: the frame quad faded towards its target and registered above the threshold; then
  // the list (MenuWidget::Draw), or in the paged view the selected row between its glyphs and
  // arrows, the two hint lines while shown, and the page; the primary text registered.
  static void Draw(Guest g, GuestAddr menu);
  // The page of the selected row (slot kSlotDrawPage): nothing in the base.
  static void DrawPage(Guest g, GuestAddr menu);
  // The line primitives of the pages (slots kSlotDrawStatusLine, kSlotDrawLabelValueLine): a
  // label, a value after the separator and the status suffix; a label, the separator and a value.
  // Both queue on the primary text with placement 0. A label or value of 0 is skipped.
  static void DrawStatusLine(Guest g, GuestAddr menu, GuestAddr label, GuestAddr value,
                             int32_t status, float x, float y);
  static void DrawLabelValueLine(Guest g, GuestAddr menu, GuestAddr label, GuestAddr value, float x,
                                 float y);
  // Stores (x, y) at `at`; answers `at`.
  static GuestAddr Set2(Guest g, GuestAddr at, float x, float y);

  // Chosen (no table gives them): the page operation and its two line primitives follow the
  // paged menus' shoulder operations; then the paged view's preparation (its answer unused) and
  // the text of a row (id -> wide text).
  static constexpr uint32_t kSlotDrawPage = 31;
  static constexpr uint32_t kSlotDrawStatusLine = 32;
  static constexpr uint32_t kSlotDrawLabelValueLine = 33;
  static constexpr uint32_t kSlotPreparePageView = 34;
  static constexpr uint32_t kSlotGetItemText = 35;

  static constexpr rex::SlotRow kSlots[] = {
      {Widget::kSlotPollAccept, &rex::GuestEntry<&PollAccept>},
      {Widget::kSlotPollBack, &rex::GuestEntry<&PollBack>},
  };
};
static_assert(offsetof(FramedMenuWidget, dimOnPaging) == 1716);
static_assert(offsetof(FramedMenuWidget, textBoxList) == 1720);
static_assert(offsetof(FramedMenuWidget, frameQuad) == 1724);
static_assert(offsetof(FramedMenuWidget, hintLinesVisible) == 1872);
static_assert(sizeof(FramedMenuWidget) == 1876);

// The list inputs of the framed menus: the d-pad and left-stick directions, LB and RB.
inline constexpr uint32_t kFramedListActions = 0x000300FF;
inline constexpr uint16_t kFramedListDelay = 32, kFramedListRepeat = 2;

}  // namespace qf
