/*
 * Lays out and draws a menu's list of text items, and finds the item behind a selection position.
 * The rebuild fills `itemIds` with the item numbers of the selectable and greyed rows, measures
 * the texts and sizes the frame. A lookup goes from position to id to item, so the rebuild has to
 * follow a change to the items. Drawing walks the same items downwards from `rowOffset`, moves the
 * cursor bar to the selected row and leaves row colours and values to virtual calls.
 */
#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/containers/guest_containers.h"
#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

GuestAddr Ids(GuestAddr menu) {
  return AddrOf(menu, &MenuWidget::itemIds);
}
GuestAddr Items(GuestAddr menu) {
  return AddrOf(menu, &MenuWidget::items);
}
uint32_t IdCount(Guest g, GuestAddr menu) {
  return GuestVectorCount(g, Ids(menu), 4);
}
uint32_t ItemCount(Guest g, GuestAddr menu) {
  return GuestVectorCount(g, Items(menu), sizeof(TextItem));
}

// `field` is the byte offset of a string within the entry, which lets one routine serve both the
// label and the help text. A missing entry and an empty string both give 0, so callers need a
// single test.
GuestAddr NonEmptyText(Guest g, GuestAddr entry, size_t field) {
  if (!entry) return 0;
  GuestAddr s = entry + uint32_t(field);
  return stl::WString::Length(g, s) == 0 ? 0 : stl::WString::Data(g, s);
}

}  // namespace

GuestAddr ListWidgetEntryAt(Guest g, GuestAddr menu, int32_t position) {
  int32_t id = ListWidgetGetItemIdAt(g, menu, position);
  // Catches the -1 of a position out of range, and an id left over from a longer item list.
  if (id < 0 || uint32_t(id) >= ItemCount(g, menu)) return 0;
  return g.ref<MenuWidget>(menu).items.first + uint32_t(id) * sizeof(TextItem);
}

void ListWidgetRebuildLayout(Guest g, GuestAddr menu) {
  auto& m = g.ref<MenuWidget>(menu);
  Widget& w = m.widget;
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  // DrawEntries computes the same pitch and the same spacer fraction; change them together, or the
  // rows no longer fit the frame sized here.
  float pitch = AddS(MulS(FontGetLineHeight(g, text), w.primaryText.scaleY), ui::kRowSpacing);
  GuestVectorClear(g, Ids(menu));
  m.plainItemCount = 0;
  m.selectableCount = 0;
  m.rowOffset = 0.0f;
  float max_plain = 0.0f, max_label = 0.0f, max_value = 0.0f, content = 0.0f;
  float spacer = g.f32(ui::kPanelAlpha);
  for (uint32_t i = 0; i < ItemCount(g, menu); ++i) {
    GuestAddr entry = m.items.first + i * sizeof(TextItem);
    int32_t kind = g.ref<TextItem>(entry).kind;
    if (kind == kTextItemPlain) {
      m.plainItemCount = m.plainItemCount + 1;
    } else if (kind == kTextItemSelectable || kind == kTextItemGreyed) {
      m.selectableCount = m.selectableCount + 1;
      // The id is the item's index, spacers and blanks included: for items plain, selectable,
      // spacer, greyed the ids are 1 and 3.
      GuestVectorPushWord(g, Ids(menu), i);
    } else if (kind == kTextItemSpacer) {
      content = AddS(content, MulS(pitch, spacer));
      continue;
    } else if (kind == kTextItemBlank) {
      content = AddS(content, pitch);
      continue;
    }
    GuestAddr s = AddrOf(entry, &TextItem::text);
    if (stl::WString::Length(g, s) == 0) continue;
    float width = GetTextWidth(g, text, stl::WString::Data(g, s));
    if ((kind == kTextItemSelectable || kind == kTextItemGreyed) &&
        g.ref<TextItem>(entry).align == kTextItemLeft) {
      if (width > max_label) max_label = width;
      // The counter already includes this row, so its position is one less.
      float v = rex::CallVirtual<float>(g, menu, Widget::kSlotGetValueWidth,
                                        int32_t(m.selectableCount) - 1);
      if (v > max_value) max_value = v;
      // A left-aligned row is measured as label and value apart, so its width must not count as a
      // plain one as well.
      width = 0.0f;
    }
    if (width > max_plain) max_plain = width;
    content = AddS(content, pitch);
  }
  // The widest label and the widest value may come from different rows: labels of 120 and 90 with
  // values of 40 and 60 need 180, which beats a plain text of 170.
  float labelled = AddS(max_label, max_value);
  float frame_width = labelled > max_plain ? labelled : max_plain;
  // The content less one pitch is the distance from the first row to the last: three rows span two
  // pitches.
  m.rowOffset = MulS(SubS(content, pitch), g.f32(comp::kRectOrigin));
  frame_width = AddS(frame_width, ui::kFrameExtraWidth);
  float frame_height = AddS(content, ui::kFrameInset);
  if (ui::kMinFrameWidth > frame_width) frame_width = ui::kMinFrameWidth;
  // Zero or more is a fixed width and replaces even the minimum applied above; a negative answer
  // keeps the measured width.
  if (!(rex::CallVirtual<float>(g, menu, Widget::kSlotGetFixedWidth) < 0.0f)) {
    frame_width = rex::CallVirtual<float>(g, menu, Widget::kSlotGetFixedWidth);
  }
  // The last argument is 0 for a list without selectable or greyed rows, which has nothing for a
  // cursor to stand on.
  Widget::SetupFrameVisuals(g, menu, frame_width, pitch, m.selectableCount != 0 ? 1 : 0);
  UiQuadPairUpdate(g, menu, frame_width, frame_height, uint8_t(GetUiPad(g)));
}

float MenuWidget::GetFixedWidth(Guest, GuestAddr) {
  return -1.0f;
}

// By default rows have no value beside the label, so the value column adds no width.
float MenuWidget::GetValueWidth(Guest, GuestAddr, int32_t) {
  return 0.0f;
}

GuestAddr ListWidgetGetSelectedValue(Guest g, GuestAddr menu) {
  return ListWidgetGetItemTextAt(g, menu, g.ref<Widget>(menu).selectedIndex);
}

GuestAddr ListWidgetGetItemTextAt(Guest g, GuestAddr menu, int32_t position) {
  return NonEmptyText(g, ListWidgetEntryAt(g, menu, position), offsetof(TextItem, text));
}

int32_t ListWidgetGetItemIdAt(Guest g, GuestAddr menu, int32_t position) {
  // The unsigned comparison also rejects negative positions: -1 becomes 0xFFFFFFFF, which is
  // beyond the count.
  if (uint32_t(position) >= IdCount(g, menu)) return -1;
  return int32_t(g.u32(g.ref<MenuWidget>(menu).itemIds.first + 4 * uint32_t(position)));
}

void ListWidgetDrawSelectedHelp(Guest g, GuestAddr menu) {
  const auto& m = g.ref<MenuWidget>(menu);
  if (m.helpLineVisible == 0) return;
  // The row's kind is not looked at, so a greyed row shows its help too.
  GuestAddr help = NonEmptyText(g, ListWidgetEntryAt(g, menu, m.widget.selectedIndex),
                                offsetof(TextItem, helpText));
  if (!help) return;
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set2Floats(g, at, ui::kLayoutX, ui::kHelpLineY);
  float one = g.f32(addr::kCoordHigh);
  Set4Floats(g, colour, one, one, one, one);
  TextObjectDrawString(g, AddrOf(menu, &Widget::primaryText), at, colour, help, 6);
}

}  // namespace qf

namespace qf {

namespace {

// Moves only the rectangle; the bar's corners follow when DrawCursorQuads refreshes it, so the
// entries have to be drawn before the cursor for both to agree in one frame.
void PlaceBar(Widget& w, float x, float y) {
  w.cursorBar.rectangle.position.x = x;
  w.cursorBar.rectangle.position.y = y;
}

}  // namespace

void MenuWidget::DrawEntries(Guest g, GuestAddr menu) {
  auto& m = g.ref<MenuWidget>(menu);
  if (m.entriesVisible == 0) return;
  Widget& w = m.widget;
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  float pitch = AddS(MulS(FontGetLineHeight(g, text), w.primaryText.scaleY), ui::kRowSpacing);
  float x = w.position.x, y = AddS(w.position.y, m.rowOffset);
  // Half the panel's width less the inset: left-aligned text is placed this far left of the centre
  // x, right-aligned text this far right of it.
  float inner = SubS(MulS(w.panelQuad.rectangle.size.x, g.f32(addr::kHalf)), ui::kFrameInset);
  float spacer = g.f32(ui::kPanelAlpha), one = g.f32(addr::kCoordHigh);
  // This is 0 when the position names no entry, and then no row compares equal to it.
  GuestAddr selected = ListWidgetEntryAt(g, menu, w.selectedIndex);
  rex::GuestStackFrame frame(g, 2 * sizeof(Vec2) + 2 * sizeof(Vec4));
  GuestAddr at = frame.addr(), row = at + sizeof(Vec2);
  GuestAddr colour = row + sizeof(Vec2), copy = colour + sizeof(Vec4);
  uint32_t ids = GuestVectorCount(g, Ids(menu), 4);
  for (uint32_t i = 0; i < ItemCount(g, menu); ++i) {
    GuestAddr entry = m.items.first + i * sizeof(TextItem);
    const TextItem& item = g.ref<TextItem>(entry);
    int32_t kind = item.kind;
    GuestAddr s = AddrOf(entry, &TextItem::text);
    if (kind == kTextItemSpacer) {
      y = AddS(y, MulS(pitch, spacer));
      continue;
    }
    // Such a row takes up its height but never reaches the bar placement below.
    if (kind == kTextItemBlank || stl::WString::Length(g, s) == 0) {
      y = AddS(y, pitch);
      continue;
    }
    float tx = x;
    uint32_t flags = 4;
    if (item.align == kTextItemLeft) {
      tx = SubS(x, inner);
    } else if (item.align == kTextItemCentre) {
      flags = 6;
    } else if (item.align == kTextItemRight) {
      tx = AddS(x, inner);
      flags = 5;
    }
    Set2Floats(g, at, tx, y);
    // The item's own colour is the starting point; the highlight or the grey replaces it, and the
    // row colour call has the last word.
    g.ref<Vec4>(colour) = item.colour;
    bool is_selected = entry == selected;
    if (kind == kTextItemSelectable && is_selected) {
      PlaceBar(w, x, y);
      Set4Floats(g, colour, ui::kSelectedRowRed, ui::kSelectedRowGreenBlue,
                 ui::kSelectedRowGreenBlue, one);
    } else if (kind == kTextItemGreyed) {
      // A greyed row can hold the cursor but stays grey, without the highlight.
      if (is_selected) {
        PlaceBar(w, x, y);
      }
      Set4Floats(g, colour, ui::kImageGrey, ui::kImageGrey, ui::kImageGrey, one);
    }
    if (kind == kTextItemSelectable || kind == kTextItemGreyed) {
      // Searches for the selection position whose id is this item, since the virtual calls take
      // positions and not item numbers.
      for (uint32_t j = 0; j < ids; ++j) {
        if (g.u32(m.itemIds.first + 4 * j) != i) continue;
        rex::CallVirtual<void>(g, menu, Widget::kSlotAdjustRowColour, int32_t(j), colour);
        Set2Floats(g, row, x, y);
        // The value gets a copy of the adjusted colour, so whatever the call does to it cannot
        // alter the label drawn afterwards.
        g.ref<Vec4>(copy) = g.ref<Vec4>(colour);
        rex::CallVirtual<void>(g, menu, Widget::kSlotDrawRowValue, row, copy, int32_t(j));
        break;
      }
    }
    TextObjectDrawString(g, text, at, colour, stl::WString::Data(g, s), flags);
    y = AddS(y, pitch);
  }
}

}  // namespace qf
