// The menu widget: a widget with a list of text items, the base of every menu, dialog list and
// panel of the menu family. Owners embed it (never on the heap of its own), fill its items by
// appending copies of one work item, then lay it out once with ListWidgetRebuildLayout. Main
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/std_vector.h"
#include "rex/ppc/routine.h"
#include "ui/widgets/text_item.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 1,716 bytes.
struct MenuWidget {
  static constexpr GuestAddr kVTable = 0x82018BF0;  // the plain menu's table
  Widget widget;
  stl::Vector items;  // +1664: TextItem, in display order
  be<uint32_t> spare1676;
  stl::Vector itemIds;  // +1680: u32, the index in `items` of each selectable entry
  be<uint32_t> spare1692;
  be<int32_t> plainItemCount;   // +1696
  be<int32_t> selectableCount;  // +1700
  be<float> rowOffset;          // +1704: from the widget's position to the first row
  be<float> valueColumnWidth;   // +1708
  uint8_t entriesVisible;       // +1712
  uint8_t helpLineVisible;      // +1713
  uint8_t pad1714[2];

  // The widget, the plain menu table, no items and no ids, both counts 0, the offset and the
  // widest width at the image's zero, both flags 1. Answers the menu.
  QF_STATIC_ROUTINE(0x824B30A8, GuestAddr, Construct, GuestAddr menu);
  // Destroys every item (both strings) and empties the items and the ids, the counts 0 and the
  // offset back to the image's zero; the widest width, the flags and the widget stay.
  static void ClearItems(Guest g, GuestAddr menu);

  // Slot 12 of the lists: the layers, and while Active with entries the draw hooks and the texts.
  static void Draw(Guest g, GuestAddr menu);
  // Slot 0: MenuWidgetDestruct, then the object freed when bit 0 of `flags` is set. Answers it.
  static GuestAddr DeletingDestructor(Guest g, GuestAddr menu, uint32_t flags);
  // Queues the text of every entry on the primary text, row by row, and moves the cursor bar onto
  // the selected row; the value columns through AdjustRowColour and DrawRowValue (whose colour
  // argument is the address of a copy on the stack: chosen).
  static void DrawEntries(Guest g, GuestAddr menu);
  // The Active input of a list: back, accept (refused on entries that cannot be chosen) and the
  // cursor moved over the selection positions. 0 when a poll asked for Closing, else 1.
  static uint32_t HandleCursorInput(Guest g, GuestAddr menu);
  // As HandleCursorInput; while `closedByAccept` is set (the shoulder mode) LB and RB step
  // `selectedIndex` instead.
  static uint32_t UpdateActivePaged(Guest g, GuestAddr menu);
  // Opening request of the lists (instead of Widget::RequestState1): nothing while Active; an
  // empty list opens at once (Active, no panel, no animation), any other one from nothing.
  static void RequestState1(Guest g, GuestAddr menu);
  // Slot 14 of the lists: Widget::SetDrawLayer, and the cursor bar and its two edges too.
  static void SetDrawLayer(Guest g, GuestAddr menu, uint32_t layer);
  // The plain list's answers to the queries its subclasses replace: no fixed frame width (a
  // negative width: the measured one stands), no value column, every position selectable, and a
  // cursor that stops at the ends of the list.
  static float GetFixedWidth(Guest g, GuestAddr menu);
  static float GetValueWidth(Guest g, GuestAddr menu, int32_t position);
  static uint32_t CanSelect(Guest g, GuestAddr menu, int32_t position);
  static uint32_t CursorWraps(Guest g, GuestAddr menu);

  // The entry drawing of every list (DrawEntries). Chosen (the widget core leaves the hooks'
  // contents open): the first draw hook, which runs before the cursor bar's (DrawActiveHook3), so
  // the bar is drawn on the row the entries placed it on in the same frame.
  static constexpr uint32_t kSlotDrawEntries = Widget::kSlotDrawActiveHook1;
  // The description step of the menus that note the row under the cursor (the storage and hint
  // note menus, the sound test, the session set-up menus' help line). Chosen (the widget core
  // leaves the hooks' contents open): the draw hook after the header, whose plain version is
  // ListWidgetDrawSelectedHelp.
  static constexpr uint32_t kSlotDrawDescription = Widget::kSlotDrawActiveHook2;
};

// std::vector<TextItem>::push_back: appends a copy of the item at `item` (which may be an element
// of the vector itself). Growth as the standard vector's; the elements move by copy construction
// and the old strings are released. With no memory for the larger storage the vector keeps its
// block and elements and the item is dropped, with one log line.
void TextItemVectorPushBack(Guest g, GuestAddr vector, GuestAddr item);
// Raises the menu's widest width to `width` (it is never lowered).
void RaiseValueColumnWidth(Guest g, GuestAddr menu, float width);

// Rebuilds the selection ids, the counts and the frame from the items.
void ListWidgetRebuildLayout(Guest g, GuestAddr menu);
// The characters of the selected entry's text, or 0 when the position, its id or the text is
// outside or empty.
GuestAddr ListWidgetGetSelectedValue(Guest g, GuestAddr menu);
GuestAddr ListWidgetGetItemTextAt(Guest g, GuestAddr menu, int32_t position);
// The entry of the items that ListWidgetGetItemIdAt gives for a selection position, or 0 when the
// position or its id is outside the lists.
GuestAddr ListWidgetEntryAt(Guest g, GuestAddr menu, int32_t position);
// The id at a selection position, or -1 outside the ids.
int32_t ListWidgetGetItemIdAt(Guest g, GuestAddr menu, int32_t position);
// Queues the selected entry's help line on the primary text.
void ListWidgetDrawSelectedHelp(Guest g, GuestAddr menu);

// Steps the signed byte at `value` by one, up or down, clamped to [low, high].
void StepByteWithinRange(Guest g, GuestAddr value, int32_t low, int32_t high, uint8_t up);
static_assert(offsetof(MenuWidget, items) == 1664);
static_assert(offsetof(MenuWidget, itemIds) == 1680);
static_assert(offsetof(MenuWidget, plainItemCount) == 1696);
static_assert(offsetof(MenuWidget, rowOffset) == 1704);
static_assert(offsetof(MenuWidget, valueColumnWidth) == 1708);
static_assert(offsetof(MenuWidget, entriesVisible) == 1712);
static_assert(offsetof(MenuWidget, helpLineVisible) == 1713);
static_assert(sizeof(MenuWidget) == 1716);

}  // namespace qf
