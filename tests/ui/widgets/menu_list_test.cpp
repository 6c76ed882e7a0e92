#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/containers/guest_containers.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/menus/menu_widget.h"
#include "ui/option_pages/paged_menus.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// A menu on the plain widget with the fixture's font (a row's pitch is its line spacing plus the
// row spacing) and recording value-width and fixed-width operations.
class MenuListTest : public WidgetTest {
 protected:
  static constexpr float kCentring = 0.5f;
  static constexpr float kPitch = TestFont::kLineSpacing + ui::kRowSpacing;

  MenuListTest() {
    image().F32(comp::kRectOrigin, kCentring);
    menu_ = Alloc(sizeof(FramedMenuWidget));  // room for a framed menu's fields
    Widget::Construct(g(), menu_);
    GuestAddr table = CopyWidgetTable();
    value_width_ = NextFakeAddress();
    GuestAddr fixed = NextFakeAddress();
    Fake(value_width_, [](rex::Guest t) { t.ctx.f[1].f64 = 10.0 * (t.ctx.r4.s32 + 1); });
    Fake(fixed, [this](rex::Guest t) { t.ctx.f[1].f64 = fixed_width_; });
    g().set_u32(table + 4 * Widget::kSlotGetValueWidth, value_width_);
    g().set_u32(table + 4 * Widget::kSlotGetFixedWidth, fixed);
    M().widget.vtable = table;
    M().helpLineVisible = 1;  // the start values of the menu constructor
    M().entriesVisible = 1;
  }

  MenuWidget& M() { return g().ref<MenuWidget>(menu_); }
  struct Entry {
    int32_t kind;
    std::u16string text, help;
    int32_t align = kTextItemLeft;
  };
  void SetItems(const std::vector<Entry>& entries) {
    g().ref<GuestVector>(AddrOf(menu_, &MenuWidget::items)).last =
        g().ref<GuestVector>(AddrOf(menu_, &MenuWidget::items)).first.get();
    for (const Entry& e : entries) {
      // A fresh item each: the vector takes a shallow copy, so a text on the heap stays the
      // entry's own.
      GuestAddr item = Alloc(sizeof(TextItem));
      TextItem::Construct(g(), item);
      auto& t = g().ref<TextItem>(item);
      t.kind = e.kind;
      t.align = e.align;
      Assign(AddrOf(item, &TextItem::text), e.text);
      Assign(AddrOf(item, &TextItem::helpText), e.help);
      GuestVectorPush(g(), AddrOf(menu_, &MenuWidget::items), item, sizeof(TextItem));
    }
  }
  void Assign(GuestAddr s, const std::u16string& text) {
    GuestAddr src = Alloc(2 * uint32_t(text.size()) + 2);
    image().WideString(src, text);
    stl::WString::Assign(g(), s, src, uint32_t(text.size()));
  }
  std::vector<uint32_t> Ids() {
    std::vector<uint32_t> ids;
    for (GuestAddr a = M().itemIds.first; a < M().itemIds.last; a += 4) ids.push_back(g().u32(a));
    return ids;
  }
  std::u16string ReadText(GuestAddr chars) {
    std::u16string s;
    for (; chars && g().u16(chars); chars += 2) s.push_back(char16_t(g().u16(chars)));
    return s;
  }

  GuestAddr menu_ = 0, value_width_ = 0;
  double fixed_width_ = -1.0;
};

TEST_F(MenuListTest, RebuildCountsMeasuresAndPlacesTheFrame) {
  const std::u16string wide_title(20, u'b');
  SetItems({{kTextItemSelectable, u"a"},
            {kTextItemPlain, wide_title},
            {kTextItemGreyed, u"c"},
            {kTextItemSpacer, u""},
            {kTextItemBlank, u""}});
  g().set_u32(kUiPadWord, 2);
  ListWidgetRebuildLayout(g(), menu_);
  const float pitch = kPitch;
  const float content = 4 * pitch + pitch * kPanelAlphaValue;
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(M().plainItemCount, 1);
  EXPECT_EQ(M().selectableCount, 2);
  EXPECT_FLOAT_EQ(M().rowOffset, (content - pitch) * kCentring);
  // The plain title is wider than a label and its value column (11 + 20).
  EXPECT_FLOAT_EQ(M().widget.width, 20 * TestFont::kAdvanceOther + ui::kFrameExtraWidth);
  EXPECT_FLOAT_EQ(M().widget.height, content + ui::kFrameInset);
  EXPECT_EQ(M().widget.panelQuad.rectangle.size.x, M().widget.width.get());
  EXPECT_EQ(M().widget.cursorBar.rectangle.size.y, pitch);
  EXPECT_EQ(M().widget.cursorBar.header.colour[3], kPanelAlphaValue);  // shown
  EXPECT_EQ(M().widget.input.memberIndex, 2);
  EXPECT_EQ(CallCount(value_width_), 2u);

  // A shorter rebuild keeps nothing of the longer one.
  SetItems({{kTextItemGreyed, u"x", u"help"}});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(M().plainItemCount, 0);
  EXPECT_EQ(M().selectableCount, 1);
  EXPECT_EQ(ListWidgetGetItemIdAt(g(), menu_, 0), 0);
  EXPECT_EQ(ListWidgetGetItemIdAt(g(), menu_, 1), -1);  // the size of itemIds
  EXPECT_EQ(ListWidgetGetItemIdAt(g(), menu_, -1), -1);
  EXPECT_EQ(ReadText(ListWidgetGetSelectedValue(g(), menu_)), u"x");
  ListWidgetDrawSelectedHelp(g(), menu_);
  EXPECT_NE(M().widget.primaryText.nodesBegin, M().widget.primaryText.nodesEnd);

  // A label and its value column side by side: 25 glyphs and 10.
  SetItems({{kTextItemSelectable, std::u16string(25, u'a')}});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_FLOAT_EQ(M().widget.width, 25 * TestFont::kAdvanceOther + 10.0f + ui::kFrameExtraWidth);
}

TEST_F(MenuListTest, EmptyListAndFixedWidth) {
  SetItems({});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(M().selectableCount, 0);
  EXPECT_FLOAT_EQ(M().rowOffset, -kPitch * kCentring);
  EXPECT_EQ(M().widget.width, std::max(ui::kFrameExtraWidth, ui::kMinFrameWidth));
  EXPECT_EQ(M().widget.height, ui::kFrameInset);
  EXPECT_EQ(M().widget.cursorBar.header.colour[3], 0.0f);  // hidden
  EXPECT_EQ(ListWidgetGetSelectedValue(g(), menu_), 0u);
  ListWidgetDrawSelectedHelp(g(), menu_);
  EXPECT_EQ(M().widget.primaryText.nodesBegin, M().widget.primaryText.nodesEnd);

  fixed_width_ = 0.0;  // zero is not negative: it overrides
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_EQ(M().widget.width, 0.0f);
}

// A framed menu back to a plain list: no dimming, no text box row, the layout rebuilt.
TEST_F(MenuListTest, ResetListStateClearsTheFramedFieldsAndRebuilds) {
  auto& f = g().ref<FramedMenuWidget>(menu_);
  f.dimOnPaging = 1;
  f.textBoxList = 0x12345678u;
  SetItems({{kTextItemSelectable, u"a"}, {kTextItemGreyed, u"b"}});
  FramedMenuWidget::ResetListState(g(), menu_);
  EXPECT_EQ(f.dimOnPaging, 0);
  EXPECT_EQ(f.textBoxList, 0u);
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(M().selectableCount, 2);
  EXPECT_FLOAT_EQ(M().widget.height, 2 * kPitch + ui::kFrameInset);
}

TEST_F(MenuListTest, QueriesOnEmptyTextsAndCentredEntries) {
  SetItems({{kTextItemSelectable, u"", u""},
            {kTextItemSelectable, u"centred", u"", kTextItemCentre},
            {kTextItemPlain, u""}});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_EQ(M().plainItemCount, 1);
  EXPECT_EQ(CallCount(value_width_), 0u);  // an empty label and a centred one: no value column
  EXPECT_FLOAT_EQ(M().widget.height, kPitch + ui::kFrameInset);  // one row of height
  EXPECT_EQ(ListWidgetGetItemTextAt(g(), menu_, 0), 0u);
  EXPECT_EQ(ReadText(ListWidgetGetItemTextAt(g(), menu_, 1)), u"centred");
  // A selected position whose id names no entry gives nothing.
  g().set_u32(M().itemIds.first + 4, 7);
  M().widget.selectedIndex = 1;
  EXPECT_EQ(ListWidgetGetSelectedValue(g(), menu_), 0u);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

class MenuEntriesTest : public MenuListTest {
 protected:
  MenuEntriesTest() {
    GuestAddr adjust = NextFakeAddress(), row_value = NextFakeAddress();
    Fake(adjust, [this](rex::Guest t) {
      adjusted_.push_back(t.ctx.r4.s32);
      t.ref<Vec4>(t.ctx.r5.u32).b = 0.0f;  // the subclass may change the colour
    });
    Fake(row_value, [this](rex::Guest t) {
      values_.push_back({t.ref<Vec2>(t.ctx.r4.u32).y, t.ref<Vec4>(t.ctx.r5.u32).b, t.ctx.r6.s32});
    });
    GuestAddr table = M().widget.vtable;
    g().set_u32(table + 4 * Widget::kSlotAdjustRowColour, adjust);
    g().set_u32(table + 4 * Widget::kSlotDrawRowValue, row_value);
    M().widget.primaryText.shadow = 0;
    M().widget.primaryText.outline = 0;
    M().widget.position.x = 600.0f;
    M().widget.position.y = 100.0f;
  }
  struct Value {
    float y, blue;
    int32_t position;
  };
  std::vector<TextNode> Nodes() {
    std::vector<TextNode> nodes;
    const TextObject& t = M().widget.primaryText;
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      nodes.push_back(g().ref<TextNode>(n));
    }
    return nodes;
  }
  std::vector<int32_t> adjusted_;
  std::vector<Value> values_;
};

TEST_F(MenuEntriesTest, RowsColoursAndTheCursorBar) {
  SetItems({{kTextItemPlain, u"title", u"", kTextItemCentre},
            {kTextItemSelectable, u"left"},
            {kTextItemSpacer, u""},
            {kTextItemGreyed, u"right", u"", kTextItemRight},
            {kTextItemSelectable, u""},  // empty: not drawn, a full row
            {kTextItemSelectable, u"odd", u"", 3}});
  ListWidgetRebuildLayout(g(), menu_);
  M().widget.selectedIndex = 1;  // the Greyed row
  MenuWidget::DrawEntries(g(), menu_);
  const float pitch = kPitch, x = 600.0f, y0 = 100.0f + M().rowOffset;
  const float inner = M().widget.panelQuad.rectangle.size.x * 0.5f - ui::kFrameInset;
  const float y3 = y0 + 2 * pitch + pitch * kPanelAlphaValue, y5 = y3 + 2 * pitch;
  std::vector<TextNode> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  struct Row {
    float x, y;
    uint32_t flags;
    float red;
  };
  const Row rows[] = {{x, y0, 6, 1.0f},
                      {x - inner, y0 + pitch, 4, 1.0f},
                      {x + inner, y3, 5, ui::kImageGrey},
                      {x, y5, 4, 1.0f}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(nodes[k].anchorX, rows[k].x) << k;
    EXPECT_FLOAT_EQ(nodes[k].anchorY, rows[k].y) << k;
    EXPECT_EQ(nodes[k].flags, rows[k].flags) << k;
    EXPECT_EQ(nodes[k].colour[0], rows[k].red) << k;
  }
  // The cursor bar sits on the selected (Greyed) row; the value columns of the selectable rows
  // get the adjusted colour, the Plain row none.
  EXPECT_EQ(M().widget.cursorBar.rectangle.position.y, y3);
  EXPECT_EQ(adjusted_, (std::vector<int32_t>{0, 1, 3}));
  ASSERT_EQ(values_.size(), 3u);
  EXPECT_FLOAT_EQ(values_[1].y, y3);
  EXPECT_EQ(values_[1].blue, 0.0f);
  EXPECT_EQ(values_[2].position, 3);

  // A selected Selectable row takes the selected colour; a position that names no entry
  // highlights nothing.
  M().widget.primaryText.nodesEnd = M().widget.primaryText.nodesBegin.get();
  M().widget.selectedIndex = 0;
  MenuWidget::DrawEntries(g(), menu_);
  EXPECT_EQ(Nodes()[1].colour[1], ui::kSelectedRowGreenBlue);
  EXPECT_EQ(M().widget.cursorBar.rectangle.position.y, y0 + pitch);
  M().widget.selectedIndex = 9;
  M().widget.cursorBar.rectangle.position.y = -1.0f;
  MenuWidget::DrawEntries(g(), menu_);
  EXPECT_EQ(M().widget.cursorBar.rectangle.position.y, -1.0f);

  M().entriesVisible = 0;
  size_t before = Nodes().size();
  MenuWidget::DrawEntries(g(), menu_);
  EXPECT_EQ(Nodes().size(), before);
}

}  // namespace
}  // namespace qf::test
