/*
 * Constructs, destroys and fills the menus that extend FramedMenuWidget. Construction works
 * outwards: the framed part, a zeroed tail, the class's own table, then the member objects.
 * Destruction undoes the members in reverse order and ends with the MenuWidget. Each BuildItems
 * appends its rows and calls ResetListState to lay them out, setting its own members before or
 * after that call where it has any to set.
 */
#include "quillfang_pch.h"

#include "ui/menus/menu_family.h"

#include <type_traits>

#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/menus/save_data_panel.h"
#include "ui/option_pages/small_operations.h"
#include "ui/widgets/element_states.h"
#include "world/display/display_construction.h"

namespace qf {

namespace {

// One framed menu's rows: the text and help maps of bank 0 and bank 1 (entry i for row i).
struct FramedItemsRow {
  size_t text;  // rows of the text getters
  size_t help;
  uint32_t rows;
};
constexpr FramedItemsRow Items(int16_t text_map, int16_t help_map, uint32_t rows) {
  return {dialog::TextGetterRow(0, text_map), dialog::TextGetterRow(1, help_map), rows};
}
constexpr FramedItemsRow kFourCellItems = Items(51, 61, 8);
constexpr FramedItemsRow kDecoratedItems = Items(52, 62, 6);
constexpr FramedItemsRow kSixCellItems = Items(53, 63, 5);
constexpr FramedItemsRow kTextOnlyItems = Items(54, 64, 6);

// The rows, each text measured into the widest width; the caller's own step and the tail follow.
void FillFramedItems(Guest g, GuestAddr menu, const FramedItemsRow& row) {
  // The true asks for the texts to be measured; the plain lists pass false here.
  AppendCentredRows(g, menu, row.text, row.help, row.rows, true);
}

}  // namespace

// --- the decorated menu ----------------------------------------------------------------------

GuestAddr DecoratedMenuWidget::Construct(Guest g, GuestAddr menu) {
  FramedMenuWidget::Construct(g, menu);
  // Clears only the part behind the framed menu, which is already built, and must run before the
  // members below are constructed in it.
  GuestMemset(g.base, menu + sizeof(FramedMenuWidget), 0,
              sizeof(DecoratedMenuWidget) - sizeof(FramedMenuWidget));
  g.ref<FramedMenuWidget>(menu).menu.widget.vtable = DecoratedMenuWidget::kVTable;
  // PanelDestroyGraphicsMembers repeats this count of 8, so the two have to change together.
  for (uint32_t i = 0; i < 8; ++i) {
    StatefulSprite::Construct(
        g, AddrOf(menu, &DecoratedMenuWidget::sprites) + i * sizeof(StatefulSprite));
  }
  DisplayObject46::Construct(g, AddrOf(menu, &DecoratedMenuWidget::circleEffect), 0);
  ConstructDisplayClass<47>(g, AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads), 0);
  ConstructDisplayClass<44>(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectA), 0);
  ConstructDisplayClass<45>(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectB), 0);
  TimedCallbackSlot::Init(g, AddrOf(menu, &DecoratedMenuWidget::effectTimer));
  return menu;
}

// Undoes what the sprite menus share: the sprites from last to first, the frame quad, then the
// base. The test comes before the decrement, so a count of 6 visits 5 down to 0 and a count of 0
// visits none.
void DestroyCellMenu(Guest g, GuestAddr menu, GuestAddr cells, uint32_t count) {
  for (uint32_t i = count; i-- > 0;)
    StatefulSprite::Destruct(g, cells + i * sizeof(StatefulSprite));
  QuadSprite::Destruct(g, AddrOf(menu, &FramedMenuWidget::frameQuad));
  MenuWidgetDestruct(g, menu);
}

void PanelDestroyGraphicsMembers(Guest g, GuestAddr menu) {
  // Classes 44 to 47 keep their arrays inline: their graphics bases are all there is to undo.
  GraphicsObject::Destruct(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectB));
  GraphicsObject::Destruct(g, AddrOf(menu, &DecoratedMenuWidget::timedEffectA));
  GraphicsObject::Destruct(g, AddrOf(menu, &DecoratedMenuWidget::circleEffectQuads));
  GraphicsObject::Destruct(g, AddrOf(menu, &DecoratedMenuWidget::circleEffect));
  // Comes last because it also destructs the base, after which the menu is no longer a live
  // object.
  DestroyCellMenu(g, menu, AddrOf(menu, &DecoratedMenuWidget::sprites), 8);
}

GuestAddr DecoratedMenuWidget::Destroy(Guest g, GuestAddr menu, uint32_t flags) {
  PanelDestroyGraphicsMembers(g, menu);
  // Bit 0 of the flags frees the memory; otherwise it stays with the caller. The address is
  // returned either way, so after a free it must not be dereferenced.
  if (flags & 1) crt::OperatorDelete(g, menu);
  return menu;
}

// --- the cell menus and the text-only menu ----------------------------------------------------

namespace {

// Takes the count from the array's own type, so construction and destruction both follow a change
// of its size.
template <class Menu>
constexpr uint32_t kCells = uint32_t(std::extent_v<decltype(Menu::sprites)>);

template <class Menu>
GuestAddr ConstructCellMenu(Guest g, GuestAddr menu, GuestAddr table) {
  FramedMenuWidget::Construct(g, menu);
  GuestMemset(g.base, menu + sizeof(FramedMenuWidget), 0, sizeof(Menu) - sizeof(FramedMenuWidget));
  g.ref<FramedMenuWidget>(menu).menu.widget.vtable = table;
  for (uint32_t i = 0; i < kCells<Menu>; ++i) {
    StatefulSprite::Construct(g, AddrOf(menu, &Menu::sprites) + i * sizeof(StatefulSprite));
  }
  return menu;
}

template <class Menu>
void DestructCellMenu(Guest g, GuestAddr menu) {
  DestroyCellMenu(g, menu, AddrOf(menu, &Menu::sprites), kCells<Menu>);
}

GuestAddr FreeIfAsked(Guest g, GuestAddr menu, uint32_t flags) {
  if (flags & 1) crt::OperatorDelete(g, menu);
  return menu;
}

}  // namespace

GuestAddr FourSpriteMenuWidget::Construct(Guest g, GuestAddr menu) {
  return ConstructCellMenu<FourSpriteMenuWidget>(g, menu, FourSpriteMenuWidget::kVTable);
}
// Leaves the memory in place; Destroy adds the optional free.
void FourSpriteMenuWidget::Destruct(Guest g, GuestAddr menu) {
  DestructCellMenu<FourSpriteMenuWidget>(g, menu);
}
GuestAddr FourSpriteMenuWidget::Destroy(Guest g, GuestAddr menu, uint32_t flags) {
  Destruct(g, menu);
  return FreeIfAsked(g, menu, flags);
}

GuestAddr SixSpriteMenuWidget::Construct(Guest g, GuestAddr menu) {
  return ConstructCellMenu<SixSpriteMenuWidget>(g, menu, SixSpriteMenuWidget::kVTable);
}
void SixSpriteMenuWidget::Destruct(Guest g, GuestAddr menu) {
  DestructCellMenu<SixSpriteMenuWidget>(g, menu);
}
GuestAddr SixSpriteMenuWidget::Destroy(Guest g, GuestAddr menu, uint32_t flags) {
  Destruct(g, menu);
  return FreeIfAsked(g, menu, flags);
}

// There are no sprites to undo: the count of 0 skips the loop, so the address 0 is never used, and
// only the frame quad and the base are destructed.
GuestAddr TextOnlyMenuWidget::Destroy(Guest g, GuestAddr menu, uint32_t flags) {
  DestroyCellMenu(g, menu, 0, 0);
  return FreeIfAsked(g, menu, flags);
}

// --- the item builders -----------------------------------------------------------------------

void FourSpriteMenuWidget::BuildItems(Guest g, GuestAddr menu) {
  FillFramedItems(g, menu, kFourCellItems);
  auto& m = g.ref<FourSpriteMenuWidget>(menu);
  // Every fill makes the idle sequence pending on each sprite, so a refilled menu does not keep an
  // earlier request.
  for (StatefulSprite& sprite : m.sprites) {
    sprite.state.pending = int16_t(kSequenceIdle);
    sprite.state.first = 1;
  }
  FramedMenuWidget::ResetListState(g, menu);
}

void DecoratedMenuWidget::BuildItems(Guest g, GuestAddr menu) {
  FillFramedItems(g, menu, kDecoratedItems);
  // Cleared on every fill, so a rebuilt menu does not carry over the mark from its previous
  // showing.
  g.ref<DecoratedMenuWidget>(menu).circleEffectStarted = 0;
  FramedMenuWidget::ResetListState(g, menu);
}

void SixSpriteMenuWidget::BuildItems(Guest g, GuestAddr menu) {
  FillFramedItems(g, menu, kSixCellItems);
  FramedMenuWidget::ResetListState(g, menu);
}

void TextOnlyMenuWidget::BuildItems(Guest g, GuestAddr menu) {
  FillFramedItems(g, menu, kTextOnlyItems);
  FramedMenuWidget::ResetListState(g, menu);
  // FramedMenuWidget::Construct turns the hint lines on and ResetListState leaves them alone, so
  // this menu has to switch them off itself.
  g.ref<TextOnlyMenuWidget>(menu).framed.hintLinesVisible = 0;
}

}  // namespace qf
