/*
 * Follows the menu widgets through their life in guest memory: construction, appending entries,
 * layout, input, clearing and teardown. Operations are reached either by direct call or through
 * the class's table; for the latter a test writes fresh addresses into the table's slots, runs
 * BindClasses and then calls the slot. Entries are filled in a WorkItem and copied into the menu,
 * and a layout rebuild afterwards derives the ids of the selectable ones. Teardown is judged by
 * its traces: the release list, the count of live heap blocks and the table words left in the
 * members.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_family.h"
#include "ui/menus/menu_items.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

class MenuFamilyTest : public MenuTest {
 protected:
  // Appends a work item per text, each a long text (its characters on the heap).
  void Append(GuestAddr menu, const std::vector<std::u16string>& texts, int32_t kind = 1) {
    // One work item serves all the texts, which works because an append copies it. With the
    // default kind of 1 the entries are listed in the ids once the layout is rebuilt.
    WorkItem item(g());
    for (const auto& t : texts) {
      item.Kind(kind);
      item.SetText(Wide(t));
      item.AppendTo(menu);
    }
  }
};

// The plain menu's table, each of its list operations at a fresh word the class pass binds: the
// list opens through its opening slot, its Active input moves the cursor one position a press
// over every position and stops at the ends, and its queries keep the measured frame.
TEST_F(MenuFamilyTest, ThePlainMenusTableOpensTheListAndMovesItsCursorToTheEnds) {
  // The words have to be in the table before BindClasses runs, since that pass gives them their
  // functions; the virtual calls below go through these slots.
  for (const rex::SlotRow& row : kMenuWidgetSlots) {
    image().U32(MenuWidget::kVTable + 4 * row.slot, NextFakeAddress());
  }
  BindClasses();
  GuestAddr menu = NewMenu();
  Append(menu, {u"one", u"two", u"three"});
  ListWidgetRebuildLayout(g(), menu);
  EXPECT_LT(rex::CallVirtual<float>(g(), menu, Widget::kSlotGetFixedWidth), 0.0f);
  EXPECT_EQ(rex::CallVirtual<float>(g(), menu, Widget::kSlotGetValueWidth, 0), 0.0f);
  rex::CallVirtual<void>(g(), menu, Widget::kSlotOpen);
  EXPECT_EQ(W(menu).state.pending, kWidgetOpeningFromZero);
  // Opening only requests a state, so the test puts the widget into the active state by hand
  // instead of running the opening through. Input is then enabled so that presses are acted on.
  W(menu).state.current = W(menu).state.pending = kWidgetActive;
  W(menu).inputEnabled = 1;
  // Bit 0x2 moves the cursor forward and 0x1 back. The third press finds it on the last of three
  // entries and leaves it at 2, and the sixth leaves it at 0, so the list does not wrap round.
  const struct {
    uint32_t pressed;
    int32_t expected;
  } presses[] = {{0x2, 1}, {0x2, 2}, {0x2, 2}, {0x1, 1}, {0x1, 0}, {0x1, 0}};
  for (const auto& p : presses) {
    W(menu).input.pad.pressed = p.pressed;
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu, Widget::kSlotUpdateActive), 1u);
    EXPECT_EQ(W(menu).selectedIndex, p.expected) << p.pressed;
  }
  // Accept on an entry closes the list with it chosen.
  W(menu).input.pad.pressed = 0x1000;
  // The update answers 0 on the press that closes the list, where it answered 1 for cursor moves.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu, Widget::kSlotUpdateActive), 0u);
  EXPECT_EQ(W(menu).closedByAccept, 1);
}

TEST_F(MenuFamilyTest, FreshMenusReadTheImageZeroAndSetTheirFlags) {
  image().F32(addr::kCoordLow, 0.25f);  // the image's zero, made visible
  GuestAddr menu = NewMenu();
  const MenuWidget& m = M(menu);
  EXPECT_EQ(m.widget.vtable, MenuWidget::kVTable);
  EXPECT_EQ(m.items.first, 0u);
  EXPECT_EQ(m.items.end, 0u);
  EXPECT_EQ(m.itemIds.last, 0u);
  EXPECT_EQ(m.spare1676, 0u) << "words no one writes read zero";
  EXPECT_EQ(m.plainItemCount, 0);
  EXPECT_EQ(m.selectableCount, 0);
  EXPECT_EQ(m.rowOffset, 0.25f);
  EXPECT_EQ(m.valueColumnWidth, 0.25f);
  EXPECT_EQ(m.entriesVisible, 1);
  EXPECT_EQ(m.helpLineVisible, 1);

  // Back to a true zero before the next constructions, whose colours are expected to be 0.0f.
  image().F32(addr::kCoordLow, 0.0f);
  GuestAddr framed = Junk(sizeof(FramedMenuWidget));
  FramedMenuWidget::Construct(g(), framed);
  const auto& f = g().ref<FramedMenuWidget>(framed);
  EXPECT_EQ(f.menu.widget.vtable, FramedMenuWidget::kVTable);
  EXPECT_EQ(f.dimOnPaging, 0);
  EXPECT_EQ(f.textBoxList, 0u);
  EXPECT_EQ(f.frameQuad.header.layer, 7u);
  EXPECT_EQ(f.frameQuad.rectangle.pivot.x, 0.5f);
  EXPECT_EQ(f.frameQuad.rectangle.pivot.y, 0.5f);
  for (const auto& c : f.frameQuad.header.colour) EXPECT_EQ(c, 0.0f);
  // The frame's quad covers the whole screen: its pivot is the middle, so it is placed at the
  // screen centre with the full screen size. The expected values are read from the image rather
  // than written out, so they follow it.
  EXPECT_EQ(f.frameQuad.rectangle.position.x, g().f32(addr::kScreenCentreX));
  EXPECT_EQ(f.frameQuad.rectangle.position.y, g().f32(addr::kScreenCentreY));
  EXPECT_EQ(f.frameQuad.rectangle.size.x, g().f32(addr::kScreenWidth));
  EXPECT_EQ(f.frameQuad.rectangle.size.y, g().f32(addr::kScreenHeight));
  EXPECT_EQ(f.hintLinesVisible, 1);

  GuestAddr decorated = Junk(sizeof(DecoratedMenuWidget));
  EXPECT_EQ(DecoratedMenuWidget::Construct(g(), decorated), decorated);
  const auto& d = g().ref<DecoratedMenuWidget>(decorated);
  EXPECT_EQ(d.framed.menu.widget.vtable, DecoratedMenuWidget::kVTable);
  EXPECT_EQ(d.framed.hintLinesVisible, 1);
  for (const StatefulSprite& s : d.sprites) {
    EXPECT_EQ(s.state.current, 0);
    EXPECT_EQ(s.steps.first, 0u);
  }
  // The first word of a display object is its table. The three addresses differ, so a member
  // constructed as the wrong class shows here. The teardown test reads the same words again and
  // expects the base class's table in them.
  EXPECT_EQ(g().u32(AddrOf(decorated, &DecoratedMenuWidget::circleEffectQuads)), 0x82012E1Cu);
  EXPECT_EQ(g().u32(AddrOf(decorated, &DecoratedMenuWidget::timedEffectA)), 0x82012D74u);
  EXPECT_EQ(g().u32(AddrOf(decorated, &DecoratedMenuWidget::timedEffectB)), 0x82012DACu);
  EXPECT_EQ(g().u8(AddrOf(decorated, &DecoratedMenuWidget::circleEffect) + DisplayObject46::kMode),
            0);
  EXPECT_EQ(d.effectTimer.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(d.effectTimer.count, 0);
  EXPECT_EQ(d.circleEffectStarted, 0) << "left unwritten: zero";
}

TEST_F(MenuFamilyTest, AppendsCopyAndGrowThroughTheirOwnElements) {
  GuestAddr menu = NewMenu();
  WorkItem item(g());
  item.Kind(kTextItemSelectable);
  item.SetText(Wide(u"first entry, on the heap"));
  item.SetHelp(Wide(u"help"));
  item.AppendTo(menu);
  // The work item changes after the append: the entry keeps what it was given.
  item.Kind(kTextItemSpacer);
  item.SetText(Wide(u"second"));
  item.Rgb(0.5f, 0.5f, 0.5f);
  item.AppendTo(menu);
  // An entry of the list itself appended while the storage is full moves with the growth.
  for (int i = 0; i < 5; ++i) {
    // The source is the list's own first element, so growth moves the storage it lies in; a copy
    // taken after the old storage is released would read freed memory. The address is read again
    // on each pass because the storage may have moved. One entry, a spacer and five copies make
    // seven.
    TextItemVectorPushBack(g(), AddrOf(menu, &MenuWidget::items), M(menu).items.first);
  }
  auto items = Items(menu);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].kind, kTextItemSelectable);
  EXPECT_EQ(items[0].text, u"first entry, on the heap");
  EXPECT_EQ(items[0].r, 1.0f);
  EXPECT_EQ(items[1].kind, kTextItemSpacer);
  EXPECT_EQ(items[1].text, u"second");
  EXPECT_EQ(items[1].r, 0.5f);
  EXPECT_EQ(items[1].a, 1.0f) << "Set3Floats keeps the alpha";
  for (size_t i = 2; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, u"first entry, on the heap") << i;
    EXPECT_EQ(items[i].help, u"help") << i;
  }
}

TEST_F(MenuFamilyTest, AnExhaustedHeapDropsTheEntryAndKeepsTheList) {
  GuestAddr menu = NewMenu();
  Append(menu, {u"one"});
  // A copy and not a reference, so that it still holds the old addresses after the failed append.
  const stl::Vector before = M(menu).items;
  WorkItem item(g());
  item.SetText(Wide(u"two"));
  // Allocation fails for the append alone. The work item is filled beforehand and the heap
  // restored before the checks, so nothing else in the test runs without memory.
  heap().FailAll(true);
  item.AppendTo(menu);
  heap().FailAll(false);
  EXPECT_EQ(M(menu).items.first, before.first);
  EXPECT_EQ(M(menu).items.last, before.last);
  ASSERT_EQ(Items(menu).size(), 1u);
  EXPECT_EQ(Items(menu)[0].text, u"one");
  EXPECT_TRUE(logs().Contains("the entry is dropped"));
}

TEST_F(MenuFamilyTest, ClearItemsKeepsTheWidestWidthAndTheFlags) {
  GuestAddr menu = NewMenu();
  Append(menu, {u"a long first text", u"a long second text"});
  ListWidgetRebuildLayout(g(), menu);
  // This width, the visibility flag and the selected index get values other than the defaults, so
  // that the checks below can tell a kept field from one that was reset. Builders rely on the
  // width being kept: a list filled again never narrows its value column.
  M(menu).valueColumnWidth = 42.0f;
  M(menu).entriesVisible = 0;
  M(menu).widget.selectedIndex = 1;
  // Counted after the layout rebuild, so that the only change measured is what clearing releases.
  size_t live = heap().live_blocks();
  MenuWidget::ClearItems(g(), menu);
  EXPECT_LT(heap().live_blocks(), live) << "the entries' strings are released";
  EXPECT_TRUE(Items(menu).empty());
  EXPECT_TRUE(Ids(menu).empty());
  EXPECT_NE(M(menu).items.first, 0u) << "the storage stays";
  EXPECT_EQ(M(menu).plainItemCount, 0);
  EXPECT_EQ(M(menu).selectableCount, 0);
  EXPECT_EQ(M(menu).rowOffset, 0.0f);
  EXPECT_EQ(M(menu).valueColumnWidth, 42.0f);
  EXPECT_EQ(M(menu).entriesVisible, 0);
  EXPECT_EQ(M(menu).helpLineVisible, 1);
  EXPECT_EQ(M(menu).widget.selectedIndex, 1);
}

TEST_F(MenuFamilyTest, TeardownReleasesTheDisplaysThenThePicturesLastFirst) {
  GuestAddr menu = Junk(sizeof(DecoratedMenuWidget));
  DecoratedMenuWidget::Construct(g(), menu);
  // Gives a node a resource number and kind 1, so that its release leaves that number in the
  // deferred release list. Each node gets a different number, which turns the list into a record
  // of the order.
  auto plant = [&](GuestAddr node, uint32_t resource) {
    auto& n = g().ref<ResourceNode>(node);
    n.resource = resource;
    n.kind = 1;
  };
  // Listed in the order checked against: teardown must go through them backwards, so the release
  // list should begin with 45, 44, 47, 46, each plus 0x200.
  const std::pair<size_t, uint32_t> displays[] = {
      {offsetof(DecoratedMenuWidget, circleEffect), 46},
      {offsetof(DecoratedMenuWidget, circleEffectQuads), 47},
      {offsetof(DecoratedMenuWidget, timedEffectA), 44},
      {offsetof(DecoratedMenuWidget, timedEffectB), 45}};
  for (auto [at, number] : displays) {
    plant(menu + uint32_t(at) + offsetof(GraphicsObject, texture), 0x200 + number);
  }
  for (uint32_t i = 0; i < 8; ++i) {
    GuestAddr sprite = AddrOf(menu, &DecoratedMenuWidget::sprites) + i * sizeof(StatefulSprite);
    // Each sprite has its own block of sixteen numbers: sprite 7 uses 0x170 and 0x171, sprite 0
    // uses 0x100 and 0x101.
    plant(AddrOf(sprite, &SpriteObjectA::altPalette), 0x100 + 16 * i);   // released first
    plant(AddrOf(sprite, &SpriteObjectA::tintPalette), 0x101 + 16 * i);  // and last
  }
  const auto& list = g().ref<stl::Vector>(gfx::kDeferredReleaseList);
  // Kept as a byte distance from the start, not as an address, because the list's storage may move
  // when it grows during teardown. The loop below adds it to the current start and so reads just
  // the entries added since.
  const uint32_t before = list.last - list.first;
  PanelDestroyGraphicsMembers(g(), menu);
  std::vector<uint32_t> released;
  for (GuestAddr w = list.first + before; w < list.last; w += 4) {
    released.push_back(g().u32(w));
  }
  std::vector<uint32_t> expected = {0x200 + 45, 0x200 + 44, 0x200 + 47, 0x200 + 46};
  // Counts from 7 down to 0. The test comes before the decrement, so the unsigned index never
  // enters the body after wrapping.
  for (uint32_t i = 8; i-- > 0;) {
    expected.push_back(0x100 + 16 * i);
    expected.push_back(0x101 + 16 * i);
  }
  EXPECT_EQ(released, expected);
}

// Destroyed through its class's deleting-destructor slot, as an owner that deletes it does.
TEST_F(MenuFamilyTest, TeardownUndoesEveryMemberAndDestroyFreesOnBitZero) {
  image().U32(DecoratedMenuWidget::kVTable + 4 * Widget::kSlotDeletingDestructor,
              NextFakeAddress());
  BindClasses();
  for (uint32_t flags : {0u, 1u}) {
    // Taken from the heap because the destructor frees the object itself when bit 0 is set, and
    // the block has to be one the live count covers.
    GuestAddr menu = heap().Alloc(sizeof(DecoratedMenuWidget));
    ASSERT_NE(menu, 0u);
    DecoratedMenuWidget::Construct(g(), menu);
    Append(menu, {u"an entry with a heap text"});
    ListWidgetRebuildLayout(g(), menu);
    for (uint32_t i = 0; i < 8; ++i) {
      GuestAddr steps = AddrOf(menu, &DecoratedMenuWidget::sprites) + i * sizeof(StatefulSprite) +
                        offsetof(StatefulSprite, steps);
      // Gives each sprite's step list storage of its own. Without an element there would be no
      // block to release, and the count below would not show whether teardown reaches all eight
      // sprites.
      stl::VectorAppend(g(), steps, Alloc(8), 8);
    }
    size_t live = heap().live_blocks();
    // The object's address comes back in both cases, even when its memory has just been freed, so
    // it must not be read through after a call with bit 0 set.
    EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), menu, Widget::kSlotDeletingDestructor, flags), menu);
    // The eight step lists, the items' storage, their string and the ids' storage go; bit 0
    // frees the object too.
    EXPECT_EQ(heap().live_blocks(), live - 11 - flags) << flags;
    // With bit 0 set the object's memory is gone, so the member checks below apply only to the
    // pass with flags 0.
    if (flags) continue;
    const auto& d = g().ref<DecoratedMenuWidget>(menu);
    for (size_t at : {offsetof(DecoratedMenuWidget, circleEffect),
                      offsetof(DecoratedMenuWidget, circleEffectQuads),
                      offsetof(DecoratedMenuWidget, timedEffectA),
                      offsetof(DecoratedMenuWidget, timedEffectB)}) {
      // As each destructor hands over to its base, it puts the base's table in place; the base
      // table left here shows that the whole chain ran for that member.
      EXPECT_EQ(g().u32(menu + uint32_t(at)), GraphicsObject::kVTable) << at;
    }
    for (const StatefulSprite& s : d.sprites) EXPECT_EQ(s.steps.first, 0u);
    EXPECT_EQ(d.framed.frameQuad.header.vtable, QuadSprite::kVTable);
    EXPECT_EQ(d.framed.menu.items.first, 0u);
    EXPECT_EQ(d.framed.menu.itemIds.first, 0u);
  }
}

TEST_F(MenuFamilyTest, ItemBuildersFillSlot27AndResetTheListState) {
  // Three actions of the image's action table: a direction, LB, and A (not a list input).
  image().Words(kActionTable, {0x1, 0x10000, 0x1000});
  struct Case {
    GuestAddr table;
    uint32_t size;
    int16_t textMap, helpMap;
    uint32_t rows;
    uint8_t hintsAfter;
  };
  const Case cases[] = {
      {FourSpriteMenuWidget::kVTable, sizeof(FourSpriteMenuWidget), 51, 61, 8, 1},
      {DecoratedMenuWidget::kVTable, sizeof(DecoratedMenuWidget), 52, 62, 6, 1},
      {SixSpriteMenuWidget::kVTable, sizeof(SixSpriteMenuWidget), 53, 63, 5, 1},
      {TextOnlyMenuWidget::kVTable, sizeof(TextOnlyMenuWidget), 54, 64, 6, 0},
  };
  for (const Case& c : cases) {
    for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
      // Zeroes the other slots, so that only the setup operation is bound for each class. The
      // tables of all four classes are prepared first and then bound in one pass.
      image().U32(c.table + 4 * slot, slot == Widget::kSlotSetupContents ? NextFakeAddress() : 0);
    }
  }
  BindClasses();
  for (const Case& c : cases) {
    PlantMap(0, c.textMap);
    PlantMap(1, c.helpMap);
    GuestAddr menu = Junk(c.size);
    if (c.table == DecoratedMenuWidget::kVTable) {
      DecoratedMenuWidget::Construct(g(), menu);
      g().ref<DecoratedMenuWidget>(menu).circleEffectStarted = 1;
    } else {
      // Classes other than the decorated one are built as a framed menu in memory of their own
      // size. Construction writes the framed table, so the class's table has to be put in
      // afterwards for the virtual call to reach its builder.
      FramedMenuWidget::Construct(g(), menu);
    }
    auto& f = g().ref<FramedMenuWidget>(menu);
    f.menu.widget.vtable = c.table;
    // Stale values that the setup must reset, like the sprite states and circleEffectStarted where
    // the class has them.
    f.dimOnPaging = 1;
    f.textBoxList = 0x1234;
    if (c.table == FourSpriteMenuWidget::kVTable) {
      for (StatefulSprite& s : g().ref<FourSpriteMenuWidget>(menu).sprites) {
        s.state.pending = 3;
        s.state.first = 0;
      }
    }
    rex::CallVirtual<void>(g(), menu, Widget::kSlotSetupContents);
    auto items = Items(menu);
    ASSERT_EQ(items.size(), c.rows) << c.textMap;
    float widest = 0.0f;
    for (uint32_t i = 0; i < c.rows; ++i) {
      EXPECT_EQ(items[i].kind, kTextItemSelectable);
      EXPECT_EQ(items[i].align, kTextItemCentre);
      EXPECT_EQ(items[i].text, Named(0, c.textMap, int32_t(i)));
      EXPECT_EQ(items[i].help, Named(1, c.helpMap, int32_t(i)));
      widest = std::max(widest, WidthOf(menu, items[i].text));
    }
    // In these menus the column width is the widest entry text, unlike the option lists, where it
    // comes from the values beside the entries.
    EXPECT_EQ(f.menu.valueColumnWidth, widest);
    EXPECT_EQ(Ids(menu).size(), c.rows) << "the layout was rebuilt";
    EXPECT_EQ(f.dimOnPaging, 0);
    EXPECT_EQ(f.textBoxList, 0u);
    // Construction leaves the hint lines visible; among these four only the text-only menu's
    // builder turns them off.
    EXPECT_EQ(f.hintLinesVisible, c.hintsAfter) << c.textMap;
    const InputListener& in = f.menu.widget.input;
    // These stop the test before the lines below follow a null guest pointer. The planted
    // direction and LB words fill the first two actions in table order, and the third stays null.
    ASSERT_NE(in.actions[0].get().addr(), 0u);
    ASSERT_NE(in.actions[1].get().addr(), 0u);
    EXPECT_EQ(in.actions[0].get().ref(g()).delay, 32);
    EXPECT_EQ(in.actions[1].get().ref(g()).interval, 2);
    EXPECT_EQ(in.actions[2].get().addr(), 0u) << "A is not a list input";
    if (c.table == FourSpriteMenuWidget::kVTable) {
      for (const StatefulSprite& s : g().ref<FourSpriteMenuWidget>(menu).sprites) {
        EXPECT_EQ(s.state.pending, 0);
        EXPECT_EQ(s.state.first, 1);
      }
    }
    if (c.table == DecoratedMenuWidget::kVTable) {
      EXPECT_EQ(g().ref<DecoratedMenuWidget>(menu).circleEffectStarted, 0);
    }
  }
}

TEST_F(MenuFamilyTest, TheFramedTableAnswersWithThePagedViewAndTheListStateReset) {
  for (uint32_t slot :
       {Widget::kSlotPollAccept, Widget::kSlotPollBack, Widget::kSlotSetupContents}) {
    image().U32(FramedMenuWidget::kVTable + 4 * slot, NextFakeAddress());
  }
  BindClasses();
  GuestAddr menu = Junk(sizeof(FramedMenuWidget));
  FramedMenuWidget::Construct(g(), menu);
  // No layout rebuild follows here, so the ids checked below can only come from the setup slot.
  // That slot adds no entries of its own: the two appended ones remain the whole list.
  Append(menu, {u"one", u"two"});
  auto& f = g().ref<FramedMenuWidget>(menu);
  f.dimOnPaging = 1;
  f.textBoxList = 0x1234;
  rex::CallVirtual<void>(g(), menu, Widget::kSlotSetupContents);
  EXPECT_EQ(f.dimOnPaging, 0);
  EXPECT_EQ(f.textBoxList, 0u);
  EXPECT_EQ(Ids(menu), (std::vector<uint32_t>{0, 1})) << "the layout was rebuilt";
  // No pad pressed: the paged view's polls answer 1 (a word no one answers gives 0).
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu, Widget::kSlotPollAccept), 1u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), menu, Widget::kSlotPollBack), 1u);
}

}  // namespace
}  // namespace qf::test
