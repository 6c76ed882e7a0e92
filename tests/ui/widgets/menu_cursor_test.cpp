#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/guest_containers.h"
#include "core/image_constants.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/core/support/session_services.h"
#include "tests/ui/support/widget_fixture.h"
#include "ui/menus/menu_widget.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// A menu on the plain widget (as its own constructor leaves it: empty lists, counts 0) with a
// table of its own: the widget's words, then recording list operations.
class MenuCursorTest : public SessionServices<WidgetTest> {
 protected:
  MenuCursorTest() {
    InstallVoiceBank();
    image().F32(addr::kFloat82000D9C, 0.125f);
    menu_ = Alloc(sizeof(MenuWidget));
    Widget::Construct(g(), menu_);
    GuestAddr table = CopyWidgetTable();
    other_ = NextFakeAddress();
    Fake(other_, [](rex::Guest) {});
    GuestAddr wraps = NextFakeAddress(), can_select = NextFakeAddress();
    Fake(wraps, [this](rex::Guest t) { t.ctx.r3.u64 = wraps_; });
    Fake(can_select, [this](rex::Guest t) { t.ctx.r3.u64 = !refused_.count(t.ctx.r4.s32); });
    step_count_ = NextFakeAddress();
    on_step_ = NextFakeAddress();
    after_ = NextFakeAddress();
    Fake(step_count_, [this](rex::Guest t) { t.ctx.r3.u64 = uint32_t(shoulder_count_); });
    Fake(on_step_, [](rex::Guest) {});
    Fake(after_, [](rex::Guest) {});
    g().set_u32(table + 4 * Widget::kSlotHandleOtherInput, other_);
    g().set_u32(table + 4 * Widget::kSlotCursorWraps, wraps);
    g().set_u32(table + 4 * Widget::kSlotCanSelect, can_select);
    g().set_u32(table + 4 * Widget::kSlotGetShoulderStepCount, step_count_);
    g().set_u32(table + 4 * Widget::kSlotOnShoulderStep, on_step_);
    g().set_u32(table + 4 * Widget::kSlotAfterShoulderInput, after_);
    M().widget.vtable = table;
  }

  MenuWidget& M() { return g().ref<MenuWidget>(menu_); }
  Widget& W() { return M().widget; }
  // Entries of the given kinds; the selection ids of the Selectable and Greyed ones.
  void SetItems(const std::vector<int32_t>& kinds) {
    GuestAddr item = Alloc(sizeof(TextItem));
    TextItem::Construct(g(), item);
    uint32_t selectable = 0;
    for (uint32_t i = 0; i < kinds.size(); ++i) {
      g().ref<TextItem>(item).kind = kinds[i];
      GuestVectorPush(g(), AddrOf(menu_, &MenuWidget::items), item, sizeof(TextItem));
      if (kinds[i] == kTextItemSelectable || kinds[i] == kTextItemGreyed) {
        GuestVectorPushWord(g(), AddrOf(menu_, &MenuWidget::itemIds), i);
        ++selectable;
      }
    }
    M().selectableCount = int32_t(selectable);
  }
  uint32_t Input(uint32_t pressed) {
    W().input.pad.pressed = pressed;
    return MenuWidget::HandleCursorInput(g(), menu_);
  }

  GuestAddr menu_ = 0, other_ = 0, step_count_ = 0, on_step_ = 0, after_ = 0;
  uint32_t wraps_ = 0;
  std::set<int32_t> refused_;
  int32_t shoulder_count_ = 3;
};

TEST_F(MenuCursorTest, AcceptBackAndRefusal) {
  SetItems({kTextItemPlain, kTextItemSelectable, kTextItemGreyed});
  // Back beats accept.
  EXPECT_EQ(Input(0x1000 | 0x2000), 0u);
  EXPECT_EQ(W().closedByBack, 1);
  EXPECT_EQ(W().closedByAccept, 0);
  W().closedByBack = 0;
  W().state.pending = kWidgetActive;
  // A Selectable entry accepts.
  EXPECT_EQ(Input(0x1000), 0u);
  EXPECT_EQ(W().closedByAccept, 1);
  EXPECT_EQ(W().state.pending, kWidgetClosing);
  // A Greyed entry, and a position outside the ids, refuse with 339 and stay open.
  for (int32_t position : {1, 2, -1}) {
    W().closedByAccept = 0;
    W().state.pending = kWidgetActive;
    W().selectedIndex = position;
    ClearSounds();
    EXPECT_EQ(Input(0x1000), 1u) << position;
    EXPECT_EQ(W().closedByAccept, 0) << position;
    EXPECT_EQ(W().state.pending, kWidgetActive) << position;
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{339})) << position;
  }
  // An id that names no entry selects nothing either.
  g().set_u32(M().itemIds.first + 4, 9);
  W().selectedIndex = 1;
  ClearSounds();
  EXPECT_EQ(Input(0x1000), 1u);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{339}));
}

TEST_F(MenuCursorTest, EmptyListOnlyPolls) {
  SetItems({kTextItemPlain, kTextItemSpacer});
  EXPECT_EQ(Input(0x2), 1u);
  EXPECT_EQ(W().selectedIndex, 0);
  EXPECT_EQ(Input(0x1000), 0u);
  EXPECT_EQ(W().closedByAccept, 1);
}

TEST_F(MenuCursorTest, CursorMoves) {
  struct Case {
    int32_t start;
    uint32_t pressed, wraps;
    std::set<int32_t> refused;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0x2, 0, {}, 1},            // d-pad down
      {1, 0x10, 0, {}, 0},           // stick up
      {0, 0x1, 0, {}, 0},            // up at the top: clamped, no sound
      {0, 0x1, 1, {}, 3},            // up at the top with wrap
      {3, 0x20, 1, {}, 0},           // down at the bottom with wrap
      {0, 0x3, 0, {}, 1},            // up and down: down wins
      {0, 0x2, 0, {1, 2}, 3},        // refused positions skipped
      {1, 0x2, 0, {2, 3}, 3},        // all refused below: ends on the clamped end
      {0, 0x2, 1, {0, 1, 2, 3}, 0},  // all refused with wrap: n tries, back where it began
  };
  SetItems({kTextItemSelectable, kTextItemSelectable, kTextItemSelectable, kTextItemSelectable});
  for (const Case& c : cases) {
    W().selectedIndex = c.start;
    wraps_ = c.wraps;
    refused_ = c.refused;
    W().cursorBar.rectangle.scale.y = 0.5f;
    ClearSounds();
    EXPECT_EQ(Input(c.pressed), 1u);
    EXPECT_EQ(W().selectedIndex, c.expected) << c.start << " " << c.pressed;
    bool moved = c.expected != c.start;
    EXPECT_EQ(Sounds(), moved ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(W().cursorBar.rectangle.scale.y, moved ? 0.0f : 0.5f);
  }
  // No vertical press: the other input runs and the bar grows by scale x g + a.
  W().cursorBar.rectangle.scale.y = 0.5f;
  EXPECT_EQ(Input(0x4), 1u);
  EXPECT_EQ(CallCount(other_), 1u);
  EXPECT_EQ(W().cursorBar.rectangle.scale.y, std::fmaf(0.5f, kPanelAlphaValue, 0.125f));
}

TEST_F(MenuCursorTest, ShoulderMode) {
  SetItems({kTextItemSelectable});
  struct Case {
    int32_t count, start;
    uint32_t pressed;
    int32_t expected;
  };
  const Case cases[] = {
      {3, 0, 0x20000, 1}, {3, 2, 0x20000, 2}, {3, 0, 0x10000, 0},
      {3, 2, 0x10000, 1}, {0, 0, 0x20000, 0}, {-2, 0, 0x10000, 0},
  };
  for (const Case& c : cases) {
    W().closedByAccept = 1;  // the shoulder mode
    shoulder_count_ = c.count;
    W().selectedIndex = c.start;
    W().input.pad.pressed = c.pressed;
    size_t steps = CallCount(on_step_);
    EXPECT_EQ(MenuWidget::UpdateActivePaged(g(), menu_), 1u);
    EXPECT_EQ(W().selectedIndex, c.expected) << c.count << " " << c.start;
    EXPECT_EQ(CallCount(on_step_) - steps, c.expected != c.start ? 1u : 0u);
  }
  EXPECT_EQ(CallCount(after_), std::size(cases));
}

TEST_F(MenuCursorTest, StepByteWithinRange) {
  struct Case {
    int8_t start;
    int32_t low, high;
    uint8_t up;
    int8_t expected;
  };
  const Case cases[] = {
      {0, 0, 4, 1, 1},          {4, 0, 4, 1, 4}, {0, 0, 4, 0, 0}, {-128, -128, 127, 0, -128},
      {127, -128, 127, 1, 127}, {9, 0, 4, 0, 4},
  };
  GuestAddr value = Alloc(4);
  for (const Case& c : cases) {
    g().set_u8(value, uint8_t(c.start));
    StepByteWithinRange(g(), value, c.low, c.high, c.up);
    EXPECT_EQ(int8_t(g().u8(value)), c.expected) << int(c.start);
  }
}

}  // namespace
}  // namespace qf::test
