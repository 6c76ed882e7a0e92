// The dialog page set of the flow and of four scenes, and the destructors of the menus and text
// items of this module.
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/sprites/quad_sprite.h"
#include "platform/crt/crt.h"
#include "ui/menus/menu_widget.h"
#include "ui/pages/menu_pages.h"
#include "ui/widgets/widget.h"
#include "world/display/transition_panel.h"

namespace qf {
namespace {

constexpr uint32_t kPageSetElements = 1720;
constexpr uint32_t kPageSetElementCount = 47;

// One 684-byte element: its second graphics object first.
void DestructElement(Guest g, GuestAddr element) {
  GraphicsObject::Destruct(g, element + SystemDialogView::kElementSecondObject);
  GraphicsObject::Destruct(g, element);
}

// `count` elements from `first`, the last one first.
void DestructElements(Guest g, GuestAddr first, uint32_t count) {
  for (uint32_t i = count; i-- > 0;) {
    DestructElement(g, first + i * SystemDialogView::kElementSize);
  }
}

void FreeVector(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  if (v.first != 0) crt::OperatorDelete(g, v.first);
  v = {};
}

}  // namespace

GuestAddr SystemDialogView::Construct(Guest g, GuestAddr view) {
  MenuWidget::Construct(g, view);
  g.set_u32(view, kSystemDialogViewVTable);
  for (uint32_t i = 0; i < 12; ++i) {
    DisplayObject50::Construct(g,
                              view + kFirstElements + i * kElementSize);
  }
  for (uint32_t i = 0; i < 45; ++i) {
    DisplayObject50::Construct(g,
                              view + kSecondElements + i * kElementSize);
  }
  for (uint32_t text : kTexts) TextObjectConstruct(g, view + text);
  QuadSpriteA::Construct(g, view + kQuadA1);
  QuadSpriteC::Construct(g, view + kQuadC1);
  QuadSpriteC::Construct(g, view + kQuadC2);
  QuadSpriteA::Construct(g, view + kQuadA2);
  DialogPanelConstruct(g, view + kPanel1);
  DialogPageSetPanelConstruct(g, view + kPageSet);
  DialogPanel3Construct(g, view + kPanel3);
  DialogPanel4Construct(g, view + kPanel4);
  DialogPanelConstruct(g, view + kPanel5);
  return view;
}

void SystemDialogView::Destruct(Guest g, GuestAddr view) {
  MenuWidgetDestruct(g, view + kPanel5);
  MenuWidgetDestruct(g, view + kPanel4);
  MenuWidgetDestruct(g, view + kPanel3);
  DialogPageSetPanelDestruct(g, view + kPageSet);
  MenuWidgetDestruct(g, view + kPanel1);
  for (uint32_t quad : {kQuadA2, kQuadC2, kQuadC1, kQuadA1}) QuadSprite::Destruct(g, view + quad);
  for (uint32_t i = 3; i-- > 0;) TextObjectDestruct(g, view + kTexts[i]);
  DestructElements(g, view + kSecondElements, 45);
  DestructElements(g, view + kFirstElements, 12);
  MenuWidgetDestruct(g, view);
}

void DialogPageSetPanelDestruct(Guest g, GuestAddr panel) {
  DestructElements(g, panel + kPageSetElements, kPageSetElementCount);
  MenuWidgetDestruct(g, panel);
}

GuestAddr FlowMenuWidgetDestroy(Guest g, GuestAddr menu, uint32_t flags) {
  stl::WString::Destruct(g, menu + kFlowMenuWidgetString);
  MenuWidgetDestruct(g, menu);
  if (flags & 1) crt::OperatorDelete(g, menu);
  return menu;
}

void MenuWidgetDestruct(Guest g, GuestAddr menu) {
  FreeVector(g, menu + offsetof(MenuWidget, itemIds));
  auto& items = g.ref<GuestVector>(menu + offsetof(MenuWidget, items));
  if (items.first != 0) DestroyWideStringRange(g, items.first, items.last);
  FreeVector(g, menu + offsetof(MenuWidget, items));
  Widget::Destruct(g, menu);
}

void DestroyWideStringRange(Guest g, GuestAddr first, GuestAddr end) {
  for (GuestAddr item = first; item < end; item += sizeof(TextItem)) DestroyTextItemStrings(g, item);
}

void DestroyTextItemStrings(Guest g, GuestAddr item) {
  stl::WString::Destruct(g, item + offsetof(TextItem, helpText));
  stl::WString::Destruct(g, item + offsetof(TextItem, text));
}

void EmptyFunction(Guest g) {}

}  // namespace qf
