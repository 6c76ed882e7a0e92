#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/containers/guest_containers.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/menus/menu_widget.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// A menu on the plain widget with no font loaded (text measures 0, lines have no height, so the
// row pitch is the row spacing) and recording value-width and fixed-width operations.
class MenuListTest : public WidgetTest {
 protected:
  static constexpr float kCentring = 0.5f;

  MenuListTest() {
    image().F32(comp::kRectOrigin, kCentring);
    menu_ = Alloc(sizeof(MenuWidget));
    Widget::Construct(g(), menu_);
    GuestAddr table = CopyWidgetTable();
    value_width_ = NextFakeAddress();
    GuestAddr fixed = NextFakeAddress();
    Fake(value_width_, [](rex::Guest t) { t.ctx.f[1].f64 = 10.0 * (t.ctx.r4.s32 + 1); });
    Fake(fixed, [this](rex::Guest t) { t.ctx.f[1].f64 = fixed_width_; });
    g().set_u32(table + 4 * Widget::kSlotGetValueWidth, value_width_);
    g().set_u32(table + 4 * Widget::kSlotGetFixedWidth, fixed);
    M().widget.vtable = table;
    M().helpLineVisible = 1;
  }

  MenuWidget& M() { return g().ref<MenuWidget>(menu_); }
  struct Entry {
    int32_t kind;
    std::u16string text, help;
    int32_t align = kTextItemLeft;
  };
  void SetItems(const std::vector<Entry>& entries) {
    g().ref<GuestVector>(menu_ + offsetof(MenuWidget, items)).last =
        g().ref<GuestVector>(menu_ + offsetof(MenuWidget, items)).first.get();
    GuestAddr item = Alloc(sizeof(TextItem));
    TextItem::Construct(g(), item);
    for (const Entry& e : entries) {
      auto& t = g().ref<TextItem>(item);
      t.kind = e.kind;
      t.align = e.align;
      Assign(item + offsetof(TextItem, text), e.text);
      Assign(item + offsetof(TextItem, helpText), e.help);
      GuestVectorPush(g(), menu_ + offsetof(MenuWidget, items), item, sizeof(TextItem));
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
  SetItems({{kTextItemSelectable, u"a"},
            {kTextItemPlain, u"b"},
            {kTextItemGreyed, u"c"},
            {kTextItemSpacer, u""},
            {kTextItemBlank, u""}});
  g().set_u32(kUiPadWord, 2);
  ListWidgetRebuildLayout(g(), menu_);
  const float pitch = ui::kRowSpacing;
  const float content = 4 * pitch + pitch * kPanelAlphaValue;
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{0, 2}));
  EXPECT_EQ(M().plainItemCount, 1);
  EXPECT_EQ(M().selectableCount, 2);
  EXPECT_FLOAT_EQ(M().rowOffset, (content - pitch) * kCentring);
  // Labels measure 0 here; the widest value column (position 1: 20) sets the width.
  EXPECT_FLOAT_EQ(M().widget.width, std::max(20.0f + ui::kFrameExtraWidth, ui::kMinFrameWidth));
  EXPECT_FLOAT_EQ(M().widget.height, content + ui::kFrameInset);
  EXPECT_EQ(M().widget.panelQuad.rectangle.size.x, M().widget.width.get());
  EXPECT_EQ(M().widget.cursorBar.rectangle.size.y, pitch);
  EXPECT_EQ(M().widget.cursorBar.header.colour[3], kPanelAlphaValue);  // shown
  EXPECT_EQ(M().widget.input.member_index, 2);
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
  EXPECT_NE(M().widget.primaryText.nodes_begin, M().widget.primaryText.nodes_end);
}

TEST_F(MenuListTest, EmptyListAndFixedWidth) {
  SetItems({});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(M().selectableCount, 0);
  EXPECT_FLOAT_EQ(M().rowOffset, -ui::kRowSpacing * kCentring);
  EXPECT_EQ(M().widget.width, std::max(ui::kFrameExtraWidth, ui::kMinFrameWidth));
  EXPECT_EQ(M().widget.height, ui::kFrameInset);
  EXPECT_EQ(M().widget.cursorBar.header.colour[3], 0.0f);  // hidden
  EXPECT_EQ(ListWidgetGetSelectedValue(g(), menu_), 0u);
  ListWidgetDrawSelectedHelp(g(), menu_);
  EXPECT_EQ(M().widget.primaryText.nodes_begin, M().widget.primaryText.nodes_end);

  fixed_width_ = 0.0;  // zero is not negative: it overrides
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_EQ(M().widget.width, 0.0f);
}

TEST_F(MenuListTest, QueriesOnEmptyTextsAndCentredEntries) {
  SetItems({{kTextItemSelectable, u"", u""},
            {kTextItemSelectable, u"centred", u"", kTextItemCentre},
            {kTextItemPlain, u""}});
  ListWidgetRebuildLayout(g(), menu_);
  EXPECT_EQ(M().plainItemCount, 1);
  EXPECT_EQ(CallCount(value_width_), 0u);  // an empty label and a centred one: no value column
  EXPECT_FLOAT_EQ(M().widget.height, ui::kRowSpacing + ui::kFrameInset);  // one row of height
  EXPECT_EQ(ListWidgetGetItemTextAt(g(), menu_, 0), 0u);
  EXPECT_EQ(ReadText(ListWidgetGetItemTextAt(g(), menu_, 1)), u"centred");
  // A selected position whose id names no entry gives nothing.
  g().set_u32(M().itemIds.first + 4, 7);
  M().widget.selectedIndex = 1;
  EXPECT_EQ(ListWidgetGetSelectedValue(g(), menu_), 0u);
}

}  // namespace
}  // namespace qf::test
