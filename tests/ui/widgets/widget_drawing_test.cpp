/*
 * Checks what a widget hands to the draw layer and when a menu calls its drawing hooks. The first
 * three tests set fields directly in guest memory, run DrawLayers, and inspect the layer's
 * registered addresses or the geometry written back into the widget. The last one replaces entries
 * of a virtual table with recording fakes and compares the order of calls made by Draw.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/menus/menu_widget.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// These give the guest addresses of the widget's embedded parts, which is the form in which the
// layer lists them.
class WidgetDrawingTest : public WidgetTest {
 protected:
  static GuestAddr Panel(GuestAddr w) { return AddrOf(w, &Widget::panelQuad); }
  static GuestAddr Frame(GuestAddr w) { return AddrOf(w, &Widget::frameQuad); }
  static GuestAddr Image(GuestAddr w) { return AddrOf(w, &Widget::panelImage); }
};

TEST_F(WidgetDrawingTest, IdleOrInvisibleRegistersNothingClosedRegistersBoth) {
  GuestAddr a = NewWidget();
  Widget::DrawLayers(g(), a);
  EXPECT_TRUE(Layer11().empty());
  W(a).state.current = kWidgetActive;
  W(a).visible = 0;
  Widget::DrawLayers(g(), a);
  EXPECT_TRUE(Layer11().empty());
  W(a).visible = 1;
  W(a).state.current = kWidgetClosed;
  // Set after construction, so the quads can only show 123 if DrawLayers itself passes the
  // position on to them.
  W(a).position.x = 123.0f;
  Widget::DrawLayers(g(), a);
  std::vector<uint32_t> layer = Layer11();
  ASSERT_EQ(layer.size(), 2u);
  EXPECT_NE(std::find(layer.begin(), layer.end(), Panel(a)), layer.end());
  EXPECT_NE(std::find(layer.begin(), layer.end(), Frame(a)), layer.end());
  EXPECT_EQ(W(a).panelQuad.rectangle.position.x, 123.0f);
  EXPECT_EQ(W(a).frameQuad.rectangle.position.x, 123.0f);
}

TEST_F(WidgetDrawingTest, PanelImageShowsAWindowOfThePanelsSize) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  // A 256 x 128 picture bound through the image's own slot 6, as a slot panel binds its picture.
  const GuestAddr picture = Alloc(uint32_t(PictureFile(256, 128).size()));
  PlacePictureFile(g(), picture, 256, 128);
  rex::CallVirtual<void>(g(), Image(a), GraphicsObject::kSlotCreateTexturesFromImageFile, picture);
  ASSERT_EQ(BoundTextureWidth(g(), Image(a)), 256);
  w.panelImageEnabled = 1;
  w.state.current = kWidgetActive;
  // The image takes its alpha from the panel's: 0.5 times the factor, limited by the cap, as the
  // loop below expects.
  w.panelQuad.header.colour[3] = 0.5f;
  struct Case {
    float width, height, scale;
    int32_t pixelsW, pixelsH;
    float left, top, right, bottom;
  };
  // The window keeps the picture's size while the drawn size follows the panel's.
  const Case cases[] = {
      {100.0f, 50.0f, 1.0f, 100, 50, 78.5f / 256, 39.5f / 128, 177.5f / 256, 88.5f / 128},
      {100.0f, 50.0f, 0.5f, 50, 25, 103.5f / 256, 52.0f / 128, 152.5f / 256, 76.0f / 128},
      {0.0f, 0.0f, 1.0f, 0, 0, 128.5f / 256, 64.5f / 128, 127.5f / 256, 63.5f / 128},
  };
  for (const Case& c : cases) {
    w.panelQuad.rectangle.size.x = c.width;
    w.panelQuad.rectangle.size.y = c.height;
    w.panelQuad.rectangle.scale.x = c.scale;
    w.panelQuad.rectangle.scale.y = c.scale;
    Widget::DrawLayers(g(), a);
    EXPECT_EQ(w.panelImage.base.width, c.pixelsW) << c.width << " x" << c.scale;
    EXPECT_EQ(w.panelImage.base.height, c.pixelsH);
    EXPECT_FLOAT_EQ(w.panelImage.uv0.x, c.left);
    EXPECT_FLOAT_EQ(w.panelImage.uv0.y, c.top);
    EXPECT_FLOAT_EQ(w.panelImage.uv1.x, c.right);
    EXPECT_FLOAT_EQ(w.panelImage.uv1.y, c.bottom);
    EXPECT_EQ(w.panelImage.base.colourA[3],
              std::min(0.5f * ui::kImageAlphaFactor, ui::kImageAlphaCap));
  }
  // An enabled image takes the panel quad's place in the layer; the two are not registered
  // together.
  std::vector<uint32_t> layer = Layer11();
  EXPECT_NE(std::find(layer.begin(), layer.end(), Image(a)), layer.end());
  EXPECT_EQ(std::find(layer.begin(), layer.end(), Panel(a)), layer.end());
}

TEST_F(WidgetDrawingTest, APanelImageWithoutAPictureKeepsItsWindow) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  w.panelImageEnabled = 1;
  w.state.current = kWidgetActive;
  w.panelQuad.rectangle.size = {100.0f, 50.0f};
  w.panelQuad.rectangle.scale = {1.0f, 1.0f};
  // Copied by value, because w refers to live guest memory and would show any change DrawLayers
  // made.
  const Vec2 uv0 = w.panelImage.uv0, uv1 = w.panelImage.uv1;
  Widget::DrawLayers(g(), a);
  EXPECT_EQ(w.panelImage.base.width, 100) << "the drawn size is still set";
  EXPECT_EQ(w.panelImage.uv0.x, uv0.x) << "no picture, no window";
  EXPECT_EQ(w.panelImage.uv0.y, uv0.y);
  EXPECT_EQ(w.panelImage.uv1.x, uv1.x);
  EXPECT_EQ(w.panelImage.uv1.y, uv1.y);
}

TEST_F(WidgetDrawingTest, MenuDrawRunsItsHooksOnlyWhileActiveWithEntries) {
  GuestAddr menu = Alloc(sizeof(MenuWidget));
  Widget::Construct(g(), menu);
  auto& m = g().ref<MenuWidget>(menu);
  // The hooks go into a table made for this test, and the menu is pointed at it below.
  GuestAddr table = CopyWidgetTable();
  std::vector<GuestAddr> hooks;
  float header_x = 0.0f, header_y = 0.0f;
  // The order of this list is the expected call order, since the recorded addresses are compared
  // with it element by element.
  for (uint32_t slot :
       {Widget::kSlotDrawActiveHook1, Widget::kSlotDrawHeaderAt, Widget::kSlotDrawActiveHook2,
        Widget::kSlotDrawActiveHook3, Widget::kSlotDrawActiveHook4}) {
    GuestAddr hook = NextFakeAddress();
    // The slot is captured by value because each fake runs after its loop pass has ended. Only the
    // header hook reads r4, the second argument register, which holds the guest address of the
    // point.
    Fake(hook, [&, slot](rex::Guest t) {
      if (slot != Widget::kSlotDrawHeaderAt) return;
      header_x = t.ref<Vec2>(t.ctx.r4.u32).x;
      header_y = t.ref<Vec2>(t.ctx.r4.u32).y;
    });
    // Table entries are four-byte guest addresses, hence the factor of 4.
    g().set_u32(table + 4 * slot, hook);
    hooks.push_back(hook);
  }
  m.widget.vtable = table;
  m.widget.position.y = 300.0f;
  m.widget.height = 100.0f;

  struct Case {
    int16_t state;
    int32_t plain, selectable;
    bool hooks;
  };
  // Both conditions are needed: entries alone do not run the hooks while opening, nor does Active
  // with no entries. Either count is enough, plain or selectable.
  const Case cases[] = {
      {kWidgetActive, 0, 0, false},  // an empty Active menu
      {kWidgetOpeningFromZero, 2, 1, false},
      {kWidgetActive, 0, 2, true},
      {kWidgetActive, 1, 0, true},
  };
  for (const Case& c : cases) {
    m.widget.state.current = c.state;
    m.plainItemCount = c.plain;
    m.selectableCount = c.selectable;
    // The call record grows across cases, so only entries from this index on belong to the current
    // Draw.
    size_t before = calls().size();
    MenuWidget::Draw(g(), menu);
    std::vector<uint32_t> order;
    for (size_t i = before; i < calls().size(); ++i) order.push_back(calls()[i].address);
    EXPECT_EQ(order, c.hooks ? hooks : std::vector<GuestAddr>{}) << c.state << " " << c.plain;
  }
  // The header point: above the panel by half its height and the margin.
  EXPECT_EQ(header_x, m.widget.position.x);
  // Half of the height 100 is 50, so the point lies at 250 less the margin. The values come from
  // the last case, which runs the hooks.
  EXPECT_EQ(header_y, 300.0f - 50.0f - ui::kHeaderMargin);
}

}  // namespace
}  // namespace qf::test
