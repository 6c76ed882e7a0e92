/*
 * Sets up the state that the framed menus share on top of a MenuWidget, and puts part of it back
 * each time a list is filled. Construct runs first, before a derived constructor adds its own
 * members. ResetListState belongs after the rows have been appended, because it rebuilds the
 * layout from them.
 */
#include "quillfang_pch.h"

#include "ui/menus/framed_menu_widget.h"

#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "ui/widgets/element_states.h"

namespace qf {

namespace {

constexpr uint32_t kFrameLayer = 7;

}  // namespace

GuestAddr FramedMenuWidget::Construct(Guest g, GuestAddr menu) {
  MenuWidget::Construct(g, menu);
  // Clears just the bytes behind the MenuWidget, and has to precede QuadSpriteA::Construct, whose
  // work on frameQuad it would wipe.
  GuestMemset(g.base, menu + sizeof(MenuWidget), 0, sizeof(FramedMenuWidget) - sizeof(MenuWidget));
  auto& f = g.ref<FramedMenuWidget>(menu);
  f.menu.widget.vtable = FramedMenuWidget::kVTable;
  GuestAddr frame = AddrOf(menu, &FramedMenuWidget::frameQuad);
  QuadSpriteA::Construct(g, frame);
  f.dimOnPaging = 0;
  f.textBoxList = 0;
  f.frameQuad.header.layer = kFrameLayer;
  float half = g.f32(addr::kHalf), zero = g.f32(addr::kCoordLow);
  ui::SetPair(f.frameQuad.rectangle.pivot, half, half);
  Set4Floats(g, ui::QuadColour(frame), zero, zero, zero, zero);
  SetBlendAlphaAt48(g, frame);
  Vec2 at;
  ui::SetPair(at, g.f32(addr::kScreenCentreX), g.f32(addr::kScreenCentreY));
  ui::PlaceQuad(f.frameQuad.rectangle, at, g.f32(addr::kScreenWidth), g.f32(addr::kScreenHeight));
  // The zero fill above left this flag off, so it is turned on explicitly.
  f.hintLinesVisible = 1;
  return menu;
}

void FramedMenuWidget::ResetListState(Guest g, GuestAddr menu) {
  g.ref<FramedMenuWidget>(menu).dimOnPaging = 0;
  InputListener::BindActions(g, AddrOf(menu, &Widget::input), kFramedListActions, kFramedListDelay,
                             kFramedListRepeat);
  ListWidgetRebuildLayout(g, menu);
  g.ref<FramedMenuWidget>(menu).textBoxList = 0;
}

}  // namespace qf
