// The dialog page set of the flow and of four scenes, and the destructors of the menus and text
// items of this module.
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/sprites/quad_sprite.h"
#include "platform/crt/crt.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget.h"
#include "world/display/transition_panel.h"

namespace qf {
namespace {

using View = SystemDialogView;

// One 684-byte element: its second graphics object first.
void DestructElement(Guest g, GuestAddr element) {
  GraphicsObject::Destruct(g, element + View::kElementSecondObject);
  GraphicsObject::Destruct(g, element);
}

// `count` elements from `first`, the last one first.
void DestructElements(Guest g, GuestAddr first, uint32_t count) {
  // Testing i before the decrement lets the unsigned index run from count - 1 down to 0, and a
  // count of 0 does nothing. With 47 cells the first one destroyed sits at first + 46 * 684 =
  // first + 31464.
  for (uint32_t i = count; i-- > 0;) {
    DestructElement(g, first + i * View::kElementSize);
  }
}

// Frees the block but runs no element destructors, so elements that own memory must be emptied
// before this call. Clearing the header afterwards leaves first at 0, which makes a second call
// skip the free.
void FreeVector(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  if (v.first != 0) crt::OperatorDelete(g, v.first);
  v = {};
}

// Listed in construction order; Destruct indexes the table backwards.
constexpr uint32_t kTexts[] = {offsetof(View, sheetText), offsetof(View, sheetText2),
                               offsetof(View, gridText)};

}  // namespace

// Builds the members in address order. The base constructor runs first because kVTable has to
// replace the table it stores.
GuestAddr SystemDialogView::Construct(Guest g, GuestAddr view) {
  MenuWidget::Construct(g, view);
  g.set_u32(view, SystemDialogView::kVTable);
  for (uint32_t i = 0; i < 12; ++i) {
    DisplayObject50::Construct(g, AddrOf(view, &View::unusedCells) + i * kElementSize);
  }
  for (uint32_t i = 0; i < kGridCells; ++i) {
    DisplayObject50::Construct(g, AddrOf(view, &View::gridCells) + i * kElementSize);
  }
  for (uint32_t text : kTexts) TextObjectConstruct(g, view + text);
  QuadSpriteA::Construct(g, AddrOf(view, &View::sheetHighlight));
  QuadSpriteC::Construct(g, AddrOf(view, &View::sheetFrames));
  QuadSpriteC::Construct(g, AddrOf(view, &View::sheetFrames) + sizeof(QuadSpriteC));
  QuadSpriteA::Construct(g, AddrOf(view, &View::dimOverlay));
  ValueListPage::Construct(g, AddrOf(view, &View::valueListPage));
  KindGridPage::Construct(g, AddrOf(view, &View::kindGridPage));
  KindValuePage::Construct(g, AddrOf(view, &View::kindValuePage));
  KindMovePage::Construct(g, AddrOf(view, &View::kindMovePage));
  ValueListPage::Construct(g, AddrOf(view, &View::noticePage));
  return view;
}

// Undoes Construct in reverse: pages, quads, texts, cells, and the menu base last. kindGridPage
// takes its own routine because it holds 47 cells beyond its menu, which the plain menu destructor
// would not reach.
void SystemDialogView::Destruct(Guest g, GuestAddr view) {
  MenuWidgetDestruct(g, AddrOf(view, &View::noticePage));
  MenuWidgetDestruct(g, AddrOf(view, &View::kindMovePage));
  MenuWidgetDestruct(g, AddrOf(view, &View::kindValuePage));
  DialogPageSetPanelDestruct(g, AddrOf(view, &View::kindGridPage));
  MenuWidgetDestruct(g, AddrOf(view, &View::valueListPage));
  for (uint32_t quad :
       {offsetof(View, dimOverlay), offsetof(View, sheetFrames) + sizeof(QuadSpriteC),
        offsetof(View, sheetFrames), offsetof(View, sheetHighlight)}) {
    QuadSprite::Destruct(g, view + uint32_t(quad));
  }
  for (uint32_t i = 3; i-- > 0;) TextObjectDestruct(g, view + kTexts[i]);
  DestructElements(g, AddrOf(view, &View::gridCells), kGridCells);
  DestructElements(g, AddrOf(view, &View::unusedCells), 12);
  MenuWidgetDestruct(g, view);
}

// KindGridPage's destructor: the 47 cells from the last, then the menu.
void DialogPageSetPanelDestruct(Guest g, GuestAddr panel) {
  DestructElements(g, AddrOf(panel, &KindGridPage::cells), KindGridPage::kCells);
  MenuWidgetDestruct(g, panel);
}

// Bit 0 of flags asks for the memory to be freed too; without it the block stays with the caller.
// With the bit set, the returned address no longer points to a live menu.
GuestAddr FlowMenuWidgetDestroy(Guest g, GuestAddr menu, uint32_t flags) {
  stl::WString::Destruct(g, AddrOf(menu, &SessionPromptPanel::name));
  MenuWidgetDestruct(g, menu);
  if (flags & 1) crt::OperatorDelete(g, menu);
  return menu;
}

// The item strings go before the item block, since the range walk reads the string objects inside
// that block. A menu with no item storage has first at 0 and skips the walk.
void MenuWidgetDestruct(Guest g, GuestAddr menu) {
  FreeVector(g, AddrOf(menu, &MenuWidget::itemIds));
  auto& items = g.ref<GuestVector>(AddrOf(menu, &MenuWidget::items));
  if (items.first != 0) DestroyWideStringRange(g, items.first, items.last);
  FreeVector(g, AddrOf(menu, &MenuWidget::items));
  Widget::Destruct(g, menu);
}

// The end is exclusive, so first == end touches nothing.
void DestroyWideStringRange(Guest g, GuestAddr first, GuestAddr end) {
  for (GuestAddr item = first; item < end; item += sizeof(TextItem))
    DestroyTextItemStrings(g, item);
}

void DestroyTextItemStrings(Guest g, GuestAddr item) {
  stl::WString::Destruct(g, AddrOf(item, &TextItem::helpText));
  stl::WString::Destruct(g, AddrOf(item, &TextItem::text));
}

}  // namespace qf
