// The menu widget family's classes beyond the plain and the framed menu: the decorated menu's
// construction and teardown (its views with the pictures are the sprite menus'), and the item
// builders of the three sprite menus and the text-only menu, which their owners call through
// slot 27 (SetupContents) right after construction. Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/small_operations.h"

namespace qf {

using rex::Guest;

// The family's classes, declared together (their rows reach across the family's headers): the
// image's tables of the plain, the framed, the three sprite menus and the text-only menu. Slot
// 27 of the sprite menus and the text-only menu answers their item builders; slots 8 and 9 of
// the framed menu its paged view, its active-state input the paged one (the shoulder buttons page
// in its paged view), its slot 27 FramedMenuWidget::ResetListState (chosen: no
// table of the image numbers its slots one by one).
// The plain menu answers the list operations: the cursor input while Active, the list draw and
// draw layer, the list-aware opening, and the plain list's queries; its entries are queued from
// its entry-drawing hook and the selected entry's help line from its description step, which
// every list that does not replace them inherits.
inline constexpr rex::SlotRow kMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, MenuWidget::DeletingDestructor),
    QF_SLOT(Widget::kSlotUpdateActive, MenuWidget::HandleCursorInput),
    QF_SLOT(Widget::kSlotDraw, MenuWidget::Draw),
    QF_SLOT(MenuWidget::kSlotDrawEntries, MenuWidget::DrawEntries),
    QF_SLOT(MenuWidget::kSlotDrawDescription, ListWidgetDrawSelectedHelp),
    QF_SLOT(Widget::kSlotSetDrawLayer, MenuWidget::SetDrawLayer),
    QF_SLOT(Widget::kSlotGetFixedWidth, MenuWidget::GetFixedWidth),
    QF_SLOT(Widget::kSlotOpen, MenuWidget::RequestState1),
    QF_SLOT(Widget::kSlotCursorWraps, MenuWidget::CursorWraps),
    QF_SLOT(Widget::kSlotCanSelect, MenuWidget::CanSelect),
    QF_SLOT(Widget::kSlotGetValueWidth, MenuWidget::GetValueWidth),
};
inline constexpr rex::SlotRow kFramedMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotUpdateActive, MenuWidget::UpdateActivePaged),
    QF_SLOT(Widget::kSlotPollAccept, FramedMenuWidget::PollAccept),
    QF_SLOT(Widget::kSlotPollBack, FramedMenuWidget::PollBack),
    QF_SLOT(Widget::kSlotSetupContents, FramedMenuWidget::ResetListState),
    QF_SLOT(Widget::kSlotDraw, FramedMenuWidget::Draw),
    QF_SLOT(FramedMenuWidget::kSlotDrawPage, FramedMenuWidget::DrawPage),
    QF_SLOT(FramedMenuWidget::kSlotDrawStatusLine, FramedMenuWidget::DrawStatusLine),
    QF_SLOT(FramedMenuWidget::kSlotDrawLabelValueLine, FramedMenuWidget::DrawLabelValueLine),
    QF_SLOT(FramedMenuWidget::kSlotPreparePageView, IsStateActive),
};
// The page classes: their builders, item texts, pages, and (the cell classes) the
// selection-changed operation and the per-frame decoration update of the paged view.
inline constexpr rex::SlotRow kFourSpriteMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, FourSpriteMenuWidget::Destroy),
    QF_SLOT(Widget::kSlotSetupContents, FourSpriteMenuWidget::BuildItems),
    QF_SLOT(FramedMenuWidget::kSlotGetItemText, GetTextFromMap51),
    QF_SLOT(FramedMenuWidget::kSlotDrawPage, FourSpriteMenuWidget::DrawPage),
    QF_SLOT(Widget::kSlotOnShoulderStep, FourSpriteMenuWidget::SetUpCellsForSelection),
    QF_SLOT(Widget::kSlotAfterShoulderInput, FourSpriteMenuWidget::UpdateSprites),
};
inline constexpr rex::SlotRow kSixSpriteMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, SixSpriteMenuWidget::Destroy),
    QF_SLOT(Widget::kSlotSetupContents, SixSpriteMenuWidget::BuildItems),
    QF_SLOT(FramedMenuWidget::kSlotGetItemText, GetTextFromMap53),
    QF_SLOT(FramedMenuWidget::kSlotDrawPage, SixSpriteMenuWidget::DrawPage),
    QF_SLOT(Widget::kSlotOnShoulderStep, SixSpriteMenuWidget::SetUpCellsForSelection),
    QF_SLOT(Widget::kSlotAfterShoulderInput, SixSpriteMenuWidget::UpdateSprites),
};
inline constexpr rex::SlotRow kDecoratedMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, DecoratedMenuWidget::Destroy),
    QF_SLOT(Widget::kSlotSetupContents, DecoratedMenuWidget::BuildItems),
    QF_SLOT(FramedMenuWidget::kSlotGetItemText, GetTextFromMap52),
    QF_SLOT(FramedMenuWidget::kSlotDrawPage, DecoratedMenuWidget::DrawPage),
    QF_SLOT(Widget::kSlotOnShoulderStep, DecoratedMenuWidget::SetUpCellsForSelection),
    QF_SLOT(Widget::kSlotAfterShoulderInput, DecoratedMenuWidget::UpdateDecorations),
};
inline constexpr rex::SlotRow kTextOnlyMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, TextOnlyMenuWidget::Destroy),
    QF_SLOT(Widget::kSlotSetupContents, TextOnlyMenuWidget::BuildItems),
    QF_SLOT(FramedMenuWidget::kSlotGetItemText, GetTextFromMap54),
    QF_SLOT(FramedMenuWidget::kSlotDrawPage, TextOnlyMenuWidget::DrawPage),
};
inline constexpr rex::ClassTable kMenuWidgetClass{
    .name = "MenuWidget", .image = MenuWidget::kVTable, .rows = kMenuWidgetSlots};
inline constexpr rex::ClassTable kFramedMenuWidgetClass{
    .name = "FramedMenuWidget", .image = FramedMenuWidget::kVTable, .rows = kFramedMenuWidgetSlots};
inline constexpr rex::ClassTable kFourSpriteMenuWidgetClass{.name = "FourSpriteMenuWidget",
                                                            .image = FourSpriteMenuWidget::kVTable,
                                                            .rows = kFourSpriteMenuWidgetSlots};
inline constexpr rex::ClassTable kSixSpriteMenuWidgetClass{.name = "SixSpriteMenuWidget",
                                                           .image = SixSpriteMenuWidget::kVTable,
                                                           .rows = kSixSpriteMenuWidgetSlots};
inline constexpr rex::ClassTable kDecoratedMenuWidgetClass{.name = "DecoratedMenuWidget",
                                                           .image = DecoratedMenuWidget::kVTable,
                                                           .rows = kDecoratedMenuWidgetSlots};
inline constexpr rex::ClassTable kTextOnlyMenuWidgetClass{.name = "TextOnlyMenuWidget",
                                                          .image = TextOnlyMenuWidget::kVTable,
                                                          .rows = kTextOnlyMenuWidgetSlots};

}  // namespace qf
