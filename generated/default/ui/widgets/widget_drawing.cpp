/*
 * Draws a widget as stacked layers by registering each finished quad with the draw lists.
 * DrawLayers places and registers the panel, or the picture that stands in for it, and then the
 * frame. MenuWidget::Draw runs that first and, for an active menu with content, goes on to the
 * virtual hooks and the two text lists. Registration therefore runs from background to text.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

void Refresh(Guest g, GuestAddr quad) {
  rex::CallVirtual<void>(g, quad, kQuadSpriteSlotBuildVertices);
}

// A window of the panel's size cut from the middle of the picture, inset by half a texel. The
// picture's size is that of the texture bound to the image: the drawn size has already replaced
// what the binding left at +72/+76. An image without a texture (or with one 0 wide or high) draws
// nothing, and gets no window.
void CutWindow(Guest g, GraphicsObjectQuad& image, float w, float h) {
  const GuestAddr texture = image.base.texture.resource;
  if (!texture) return;
  const auto& t = g.ref<d3d::TextureRecord>(texture);
  const float iw = float(int32_t(t.width.get())), ih = float(int32_t(t.height.get()));
  if (iw == 0.0f || ih == 0.0f) return;
  // With the constant at 0.5, a texture 256 wide and w = 128 give u from 64.5/256 to 191.5/256.
  float half = g.f32(addr::kHalf);
  float cx = MulS(iw, half), cy = MulS(ih, half), hw = MulS(w, half), hh = MulS(h, half);
  image.uv0.x = DivS(AddS(SubS(cx, hw), half), iw);
  image.uv0.y = DivS(AddS(SubS(cy, hh), half), ih);
  image.uv1.x = DivS(SubS(AddS(cx, hw), half), iw);
  image.uv1.y = DivS(SubS(AddS(cy, hh), half), ih);
}

}  // namespace

void Widget::DrawLayers(Guest g, GuestAddr widget) {
  auto& w = g.ref<Widget>(widget);
  if (w.state.current == kWidgetIdle || w.visible == 0) return;
  GuestAddr panel = AddrOf(widget, &Widget::panelQuad);
  // The position is written before the refresh, so the vertices are built from this frame's place.
  w.panelQuad.rectangle.position = w.position;
  Refresh(g, panel);
  if (w.panelImageEnabled == 0) {
    RegisterDrawable(g, panel);
  } else {
    GuestAddr image = AddrOf(widget, &Widget::panelImage);
    GraphicsObjectQuad& im = w.panelImage;
    im.position = w.panelQuad.rectangle.position;
    im.base.colourA[3] =
        std::min(MulS(w.panelQuad.header.colour[3], ui::kImageAlphaFactor), ui::kImageAlphaCap);
    const QuadRectangle& r = w.panelQuad.rectangle;
    float pw = MulS(r.size.x, r.scale.x), ph = MulS(r.size.y, r.scale.y);
    // The drawn size is converted to integers, while the window below is cut from the unconverted
    // floats.
    im.base.width = rex::ppc::ToInt32(pw);
    im.base.height = rex::ppc::ToInt32(ph);
    CutWindow(g, im, pw, ph);
    // Runs last, once position, alpha, size and texture window are all set.
    rex::CallVirtual<void>(g, image, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, image);
  }
  GuestAddr frame = AddrOf(widget, &Widget::frameQuad);
  w.frameQuad.rectangle.position = w.position;
  Refresh(g, frame);
  RegisterDrawable(g, frame);
}

void MenuWidget::Draw(Guest g, GuestAddr menu) {
  Widget::DrawLayers(g, menu);
  auto& m = g.ref<MenuWidget>(menu);
  Widget& w = m.widget;
  // Any other state, or both counts at zero, leaves the layers on screen without content.
  if (w.state.current != kWidgetActive || (m.plainItemCount == 0 && m.selectableCount == 0)) {
    return;
  }
  rex::CallVirtual<void>(g, menu, Widget::kSlotDrawActiveHook1);
  {
    rex::GuestStackFrame frame(g, sizeof(Vec2));
    auto& at = g.ref<Vec2>(frame.addr());
    at.x = w.position.x;
    // This is the negated centre-to-top sum: with y = 100, height 40 and a half of 0.5 it holds
    // -80, so at.y becomes 80 less the margin.
    float above = FmaddS(w.height, g.f32(addr::kHalf), -float(w.position.y));
    at.y = SubS(-above, ui::kHeaderMargin);
    rex::CallVirtual<void>(g, menu, Widget::kSlotDrawHeaderAt, frame.addr());
  }
  rex::CallVirtual<void>(g, menu, Widget::kSlotDrawActiveHook2);
  rex::CallVirtual<void>(g, menu, Widget::kSlotDrawActiveHook3);
  rex::CallVirtual<void>(g, menu, Widget::kSlotDrawActiveHook4);
  RegisterQuadListIfAny(g, AddrOf(menu, &Widget::primaryText));
  RegisterQuadListIfAny(g, AddrOf(menu, &Widget::secondaryText));
}

}  // namespace qf
