/*
 * Gives widgets a few short operations: replacing button masks, testing the state, fetching texts,
 * sizing the panel and asking a list to open. An opening request writes state.pending and leaves
 * state.current alone, so IsStateActive keeps answering 0 until the pending state has been taken
 * over.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/small_operations.h"

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget.h"

namespace qf {

void SetAcceptAOnly(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  w.acceptMask = kAcceptAOnly;
  w.altBackMask = kStartAsAltBack;
}

uint8_t IsStateActive(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget).state.current == kWidgetActive ? 1 : 0;
}

uint32_t ShowCursorAndForward(Guest g, GuestAddr widget) {
  g.ref<Widget>(widget).cursorVisible = 1;
  return rex::CallVirtual<uint32_t>(g, widget, Widget::kSlotOnShoulderStep);
}

template <int16_t Map>
GuestAddr GetTextFromMap(Guest g, GuestAddr, int32_t id) {
  return dialog::Text<0, Map>(g, id);
}
// The template's body stands in this file alone, so the header's four aliases link through these
// instantiations; a further map needs a line here too.
template GuestAddr GetTextFromMap<51>(Guest, GuestAddr, int32_t);
template GuestAddr GetTextFromMap<52>(Guest, GuestAddr, int32_t);
template GuestAddr GetTextFromMap<53>(Guest, GuestAddr, int32_t);
template GuestAddr GetTextFromMap<54>(Guest, GuestAddr, int32_t);

void Widget::SetPanelSize(Guest g, GuestAddr widget, float width, float height) {
  UiQuadPairUpdate(g, widget, width, height, uint8_t(g.ref<Widget>(widget).input.memberIndex));
}

void MenuWidget::RequestState1(Guest g, GuestAddr menu) {
  auto& m = g.ref<MenuWidget>(menu);
  Widget& w = m.widget;
  if (w.state.current == kWidgetActive) return;
  // A list with neither kind of item has nothing to unfold: its panel is sized at once and goes
  // straight to Active, without the opening state.
  if (m.plainItemCount == 0 && m.selectableCount == 0) {
    float z = g.f32(addr::kCoordLow);
    Widget::SetPanelSize(g, menu, z, z);
    w.state.pending = kWidgetActive;
  } else {
    w.state.pending = kWidgetOpeningFromZero;
  }
  w.closedByBack = 0;
  w.closedByAltBack = 0;
  w.closedByAccept = 0;
  w.closedFlag = 0;
  w.pulseTimer = g.f32(addr::kCoordHigh);
}

void MenuWidget::SetDrawLayer(Guest g, GuestAddr menu, uint32_t layer) {
  Widget::SetDrawLayer(g, menu, layer);
  Widget& w = g.ref<Widget>(menu);
  // The cursor's three parts carry layers of their own; left out, they would stay on the old layer
  // while the panel moved.
  w.cursorBar.header.layer = layer;
  w.cursorEdgeB.header.layer = layer;
  w.cursorEdgeA.header.layer = layer;
}

}  // namespace qf
