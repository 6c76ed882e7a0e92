#include <array>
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
    std::array<float, 4> colour = {1.0f, 1.0f, 1.0f, 1.0f};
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
      t.colour.r = e.colour[0];
      t.colour.g = e.colour[1];
      t.colour.b = e.colour[2];
      t.colour.a = e.colour[3];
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

// The list's own colours: the selected row's (red, then green and blue alike, full alpha) and the
// greyed rows' (the panel image's grey in red, green and blue, full alpha); the frame's inset
// from its edges.
using Colour = std::array<float, 4>;
constexpr Colour kSelectedRow = {1.0f, 0.75f, 0.75f, 1.0f};
constexpr Colour kGreyedRow = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kInset = 32.0f;

// A list whose subclass records the row values it is asked to draw and changes the green of
// selection position 3's colour.
class MenuEntriesTest : public MenuListTest {
 protected:
  static constexpr float kX = 600.0f, kY = 100.0f, kAdjustedGreen = 0.125f;

  MenuEntriesTest() {
    GuestAddr adjust = NextFakeAddress(), row_value = NextFakeAddress();
    Fake(adjust, [this](rex::Guest t) {
      adjusted_.push_back(t.ctx.r4.s32);
      if (t.ctx.r4.s32 == 3) t.ref<Vec4>(t.ctx.r5.u32).g = kAdjustedGreen;
    });
    Fake(row_value, [this](rex::Guest t) {
      const Vec4& c = t.ref<Vec4>(t.ctx.r5.u32);
      values_.push_back({t.ref<Vec2>(t.ctx.r4.u32).x, t.ref<Vec2>(t.ctx.r4.u32).y,
                         Colour{c.r, c.g, c.b, c.a}, t.ctx.r6.s32});
    });
    GuestAddr table = M().widget.vtable;
    g().set_u32(table + 4 * Widget::kSlotAdjustRowColour, adjust);
    g().set_u32(table + 4 * Widget::kSlotDrawRowValue, row_value);
    M().widget.primaryText.shadow = 0;
    M().widget.primaryText.outline = 0;
    M().widget.position.x = kX;
    M().widget.position.y = kY;
  }
  struct Value {
    float x, y;
    Colour colour;
    int32_t position;
  };
  struct Drawn {
    std::u16string text;
    float x, y;
    uint32_t flags;
    Colour colour;
  };
  std::vector<Drawn> Nodes() {
    std::vector<Drawn> nodes;
    const TextObject& t = M().widget.primaryText;
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const TextNode& node = g().ref<TextNode>(n);
      nodes.push_back({stl::WString::Read(g(), n + kTextNodeText), node.anchorX, node.anchorY,
                       node.flags,
                       Colour{node.colour[0], node.colour[1], node.colour[2], node.colour[3]}});
    }
    return nodes;
  }
  void Draw(int32_t selected) {
    M().widget.primaryText.nodesEnd = M().widget.primaryText.nodesBegin.get();
    adjusted_.clear();
    values_.clear();
    M().widget.selectedIndex = selected;
    MenuWidget::DrawEntries(g(), menu_);
  }
  std::vector<int32_t> adjusted_;
  std::vector<Value> values_;
};

// Every row drawn: the label's place and flags by its alignment, all four components of its
// colour (its own, the selected row's, the greyed rows', and a subclass's change), the value
// column on the frame's centre line of the row in the same colour, and the cursor bar on the
// selected row.
TEST_F(MenuEntriesTest, EveryRowsPlaceColourAndValueColumn) {
  const Colour title = {0.1f, 0.2f, 0.3f, 0.4f}, own = {0.9f, 0.8f, 0.7f, 0.6f},
               right = {0.2f, 0.4f, 0.6f, 0.8f}, odd = {0.3f, 0.6f, 0.9f, 0.5f};
  SetItems({{kTextItemPlain, u"title", u"", kTextItemCentre, title},
            {kTextItemSelectable, u"left", u"", kTextItemLeft, own},  // position 0
            {kTextItemSpacer, u""},
            {kTextItemGreyed, u"right", u"", kTextItemRight, right},  // 1
            {kTextItemSelectable, u""},                  // 2: empty, not drawn, a full row
            {kTextItemSelectable, u"odd", u"", 3, odd},  // 3
            {kTextItemGreyed, u"dim", u"", kTextItemLeft, own}});  // 4
  ListWidgetRebuildLayout(g(), menu_);
  const float pitch = kPitch, y0 = kY + M().rowOffset, y1 = y0 + pitch;
  const float y3 = y1 + pitch + pitch * kPanelAlphaValue, y5 = y3 + 2 * pitch, y6 = y5 + pitch;
  const float inner = M().widget.panelQuad.rectangle.size.x * 0.5f - kInset;
  const float left = kX - inner, right_x = kX + inner;
  const Colour odd_adjusted = {odd[0], kAdjustedGreen, odd[2], odd[3]};
  const Colour selected_adjusted = {kSelectedRow[0], kAdjustedGreen, kSelectedRow[2], 1.0f};
  // Where each drawn row goes (its selection position, -1 for none); the value column of a
  // selectable row stands on the frame's centre line of the row.
  struct Place {
    std::u16string text;
    float x, y;
    uint32_t flags;
    int32_t position;
  };
  constexpr size_t kPlaces = 5;
  const Place places[kPlaces] = {{u"title", kX, y0, 6, -1},
                                 {u"left", left, y1, 4, 0},
                                 {u"right", right_x, y3, 5, 1},
                                 {u"odd", kX, y5, 4, 3},
                                 {u"dim", left, y6, 4, 4}};
  // The colour of each drawn row and its value column, by the selected position.
  struct Case {
    int32_t selected;
    float bar;
    std::array<Colour, kPlaces> colours;
  };
  const Case cases[] = {
      {0, y1, {title, kSelectedRow, kGreyedRow, odd_adjusted, kGreyedRow}},
      // A selected greyed row stays grey; the unselected selectable row takes its own colour.
      {1, y3, {title, own, kGreyedRow, odd_adjusted, kGreyedRow}},
      // The subclass changes the selected row's colour after the list chose it.
      {3, y5, {title, own, kGreyedRow, selected_adjusted, kGreyedRow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected);
    Draw(c.selected);
    const std::vector<Drawn> nodes = Nodes();
    ASSERT_EQ(nodes.size(), std::size(places));
    std::vector<Value> values;
    for (size_t k = 0; k < nodes.size(); ++k) {
      const Place& want = places[k];
      EXPECT_EQ(nodes[k].text, want.text) << "row " << k;
      EXPECT_FLOAT_EQ(nodes[k].x, want.x) << "row " << k;
      EXPECT_FLOAT_EQ(nodes[k].y, want.y) << "row " << k;
      EXPECT_EQ(nodes[k].flags, want.flags) << "row " << k;
      EXPECT_EQ(nodes[k].colour, c.colours[k]) << "row " << k;
      if (want.position >= 0) values.push_back({kX, want.y, c.colours[k], want.position});
    }
    // The Plain row calls neither operation; the empty row neither.
    EXPECT_EQ(adjusted_, (std::vector<int32_t>{0, 1, 3, 4}));
    ASSERT_EQ(values_.size(), values.size());
    for (size_t k = 0; k < values_.size(); ++k) {
      EXPECT_FLOAT_EQ(values_[k].x, values[k].x) << "value " << k;
      EXPECT_FLOAT_EQ(values_[k].y, values[k].y) << "value " << k;
      EXPECT_EQ(values_[k].colour, values[k].colour) << "value " << k;
      EXPECT_EQ(values_[k].position, values[k].position) << "value " << k;
    }
    EXPECT_EQ(M().widget.cursorBar.rectangle.position.x, kX);
    EXPECT_EQ(M().widget.cursorBar.rectangle.position.y, c.bar);
  }

  // A position that names no entry highlights nothing and leaves the bar; a hidden list draws
  // nothing.
  M().widget.cursorBar.rectangle.position.y = -1.0f;
  Draw(9);
  EXPECT_EQ(Nodes()[1].colour, own);
  EXPECT_EQ(M().widget.cursorBar.rectangle.position.y, -1.0f);
  M().entriesVisible = 0;
  Draw(0);
  EXPECT_TRUE(Nodes().empty());
  EXPECT_TRUE(values_.empty());
}

// The plain list's help line: the selected entry's second text, once, on the help line's row at
// the layout's centre, in white and centred; nothing for an entry without one or while the list
// hides its help line.
TEST_F(MenuEntriesTest, TheSelectedEntrysHelpLine) {
  SetItems({{kTextItemSelectable, u"a", u"about a"}, {kTextItemSelectable, u"b", u""}});
  ListWidgetRebuildLayout(g(), menu_);
  struct Case {
    int32_t selected;
    uint8_t shown;
    bool drawn;
  };
  for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " shown " << +c.shown);
    M().widget.primaryText.nodesEnd = M().widget.primaryText.nodesBegin.get();
    M().widget.selectedIndex = c.selected;
    M().helpLineVisible = c.shown;
    ListWidgetDrawSelectedHelp(g(), menu_);
    const std::vector<Drawn> nodes = Nodes();
    ASSERT_EQ(nodes.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(nodes[0].text, u"about a");
    EXPECT_EQ(nodes[0].x, ui::kLayoutX);
    EXPECT_EQ(nodes[0].y, ui::kHelpLineY);
    EXPECT_EQ(nodes[0].flags, 6u);
    EXPECT_EQ(nodes[0].colour, (Colour{1.0f, 1.0f, 1.0f, 1.0f}));
  }
}

}  // namespace
}  // namespace qf::test
