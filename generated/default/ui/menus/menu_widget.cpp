/*
 * Creates and empties a menu's list of text items and appends to it. Entries travel by copy:
 * AppendCentredRows changes one WorkItem per row, and TextItemVectorPushBack copies it into the
 * vector, which owns its elements' strings. Appending touches neither the selection ids nor the
 * counts, so ListWidgetRebuildLayout has to follow the last append.
 */
#include "quillfang_pch.h"

#include "ui/menus/menu_widget.h"

#include <algorithm>
#include "core/containers/guest_containers.h"
#include "core/flow/system_flow.h"
#include "core/shared/deleting_destructor.h"

#include "core/packs/text_getter_rows.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/logging.h"
#include "ui/menus/menu_items.h"

namespace qf {

GuestAddr MenuWidget::Construct(Guest g, GuestAddr menu) {
  // Zeroing the part after the widget leaves both vectors without storage (first, last and end at
  // 0), a state the push back treats as full, so the first append allocates.
  GuestMemset(g.base, menu + sizeof(Widget), 0, sizeof(MenuWidget) - sizeof(Widget));
  Widget::Construct(g, menu);
  auto& m = g.ref<MenuWidget>(menu);
  m.widget.vtable = MenuWidget::kVTable;
  float zero = g.f32(addr::kCoordLow);
  m.rowOffset = zero;
  m.valueColumnWidth = zero;
  m.entriesVisible = 1;
  m.helpLineVisible = 1;
  return menu;
}

GuestAddr MenuWidget::DeletingDestructor(Guest g, GuestAddr menu, uint32_t flags) {
  return DeleteThrough<&MenuWidgetDestruct>(g, menu, flags);
}

void MenuWidget::ClearItems(Guest g, GuestAddr menu) {
  auto& m = g.ref<MenuWidget>(menu);
  for (GuestAddr item = m.items.first; item < m.items.last; item += sizeof(TextItem)) {
    DestroyTextItemStrings(g, item);
  }
  // The block and its end stay, so later appends reuse the storage. The strings had to be released
  // first, because those appends copy-construct over the old elements.
  m.items.last = m.items.first.get();
  GuestVectorClear(g, AddrOf(menu, &MenuWidget::itemIds));
  m.plainItemCount = 0;
  m.selectableCount = 0;
  m.rowOffset = g.f32(addr::kCoordLow);
}

void TextItemVectorPushBack(Guest g, GuestAddr vector, GuestAddr item) {
  constexpr uint32_t kSize = sizeof(TextItem);
  auto& v = g.ref<stl::Vector>(vector);
  if (v.last != v.end) {
    TextItemCopyConstruct(g, v.last, item);
    v.last = v.last + kSize;
    return;
  }
  uint64_t count = (v.last - v.first) / kSize;
  uint64_t capacity = (v.end - v.first) / kSize;
  // One entry more or half as much again, whichever is larger: full capacities of 0, 1 and 4 grow
  // to 1, 2 and 6. The 64-bit size is checked against the limit before it is cut to 32 bits, so it
  // cannot wrap into a small block.
  uint64_t grown = std::max(count + 1, capacity + capacity / 2);
  GuestAddr storage =
      grown * kSize <= stl::kMaxVectorBytes ? crt::OperatorNew(g, uint32_t(grown * kSize)) : 0;
  if (!storage) {
    rex::CrtLog().error(
        "no memory to grow the text items at 0x{:08X} to {} entries; the entry is dropped", vector,
        grown);
    return;
  }
  // The new entry first: `item` may be one of the old elements.
  TextItemCopyConstruct(g, storage + uint32_t(count) * kSize, item);
  for (uint32_t i = 0; i < count; ++i) {
    TextItemCopyConstruct(g, storage + i * kSize, v.first + i * kSize);
    DestroyTextItemStrings(g, v.first + i * kSize);
  }
  if (v.first) crt::OperatorDelete(g, v.first);
  v.first = storage;
  v.last = storage + uint32_t(count + 1) * kSize;
  v.end = storage + uint32_t(grown) * kSize;
}

void RaiseValueColumnWidth(Guest g, GuestAddr menu, float width) {
  auto& m = g.ref<MenuWidget>(menu);
  if (width > m.valueColumnWidth) m.valueColumnWidth = width;
}

void AppendCentredRows(Guest g, GuestAddr menu, size_t text, size_t help, uint32_t rows,
                       bool measure, int32_t greyed) {
  WorkItem item(g);
  item.Align(kTextItemCentre);
  for (uint32_t i = 0; i < rows; ++i) {
    item.Kind(int32_t(i) == greyed ? kTextItemGreyed : kTextItemSelectable);
    GuestAddr s = LookupText(g, text_getters::kTextGetters[text], int32_t(i));
    // Replaces the previous row's text; a missing text (0) clears it, so a row does not inherit
    // the one before.
    item.SetText(s);
    item.SetHelp(LookupText(g, text_getters::kTextGetters[help], int32_t(i)));
    item.AppendTo(menu);
    if (measure)
      RaiseValueColumnWidth(g, menu, GetTextWidth(g, AddrOf(menu, &Widget::primaryText), s));
  }
}

}  // namespace qf
